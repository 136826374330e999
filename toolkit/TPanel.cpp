#include "toolkit/TPanel.h"

#include "toolkit/TApplication.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPalette>

namespace {

// A screen reader meets the panel as a button named by its caption, and can press it.
class AccessiblePanel : public QAccessibleWidget {
  public:
    explicit AccessiblePanel(TPanel* panel) : QAccessibleWidget(panel, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<TPanel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && widget()->isVisible())
            static_cast<TPanel*>(widget())->Click();
    }
};

QAccessibleInterface* PanelAccessibility(const QString& /*className*/, QObject* object) {
    if (auto* panel = dynamic_cast<TPanel*>(object))
        return new AccessiblePanel(panel);
    return nullptr;
}

} // namespace

TPanel::TPanel(QWidget* parent) : QLabel(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(PanelAccessibility);
        return true;
    }();
    (void)factoryInstalled;
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    SetColor(color_);
}

std::string TPanel::Caption() const {
    return ToLatin1(text());
}

void TPanel::SetCaption(const std::string& caption) {
    const QString text = FromLatin1(caption);
    if (text == this->text())
        return;
    QLabel::setText(text);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void TPanel::SetColor(TColor color) {
    if (color == color_ && colorSet_)
        return;
    color_ = color;
    colorSet_ = true;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(color));
    setPalette(colours);
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const bool clicked = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked)
        Click();
}

namespace {

// A click may disable or hide the control that had the focus, and Qt then leaves the
// window without one. The focus goes on to the first control of the tab order that can
// take it, so that the keyboard keeps working.
void KeepFocusInWindow(QWidget* window) {
    const QWidget* focused = window->focusWidget();
    if (focused && focused->isEnabled() && focused->isVisible())
        return;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

void TPanel::Click() {
    if (OnClick)
        TApplication::Instance().HandleUserEvent([this] { OnClick(this); });
    KeepFocusInWindow(window());
}
