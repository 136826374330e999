#include "toolkit/TForm.h"

#include "toolkit/TApplication.h"
#include "toolkit/TPanel.h"
#include "toolkit/TStatusBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWindow>

namespace {

// The frame of a usual sizeable window until the real one is known: 4 px on each side,
// 19 px more for the caption.
constexpr int kUsualFrameWidth = 8;
constexpr int kUsualFrameHeight = 27;

} // namespace

TForm::TForm()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    TApplication::Instance();
    // The window's own colours whatever the desktop's theme; message boxes, windows of
    // their own, keep the desktop's.
    setPalette(FormPalette());
    setFont(MakeFont(MsSansSerif, 11, TFontStyle::Regular));
    setAutoFillBackground(true);
    frameCheck_.setInterval(50);
    QObject::connect(&frameCheck_, &QTimer::timeout, this, [this] { RefitIfFrameChanged(); });
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, this,
                                   [this](QWidget*, QWidget* now) { ShowFocusFrame(now); });
}

// Destroying the controls moves the focus; by then this part of the window is gone.
TForm::~TForm() {
    QObject::disconnect(focusWatch_);
    if (returnPanel_)
        qApp->removeEventFilter(this);
}

void TForm::SetColor(TColor color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(color));
    setPalette(colours);
}

void TForm::SetBounds(int left, int top, int outerWidth, int outerHeight) {
    outerLeft_ = left;
    outerTop_ = top;
    outerWidth_ = outerWidth;
    outerHeight_ = outerHeight;
    move(left, top);
    // Never smaller than the designed client area: shrinking the window must not hide a
    // control or let the status bar cover one.
    setMinimumSize(outerWidth - kUsualFrameWidth, outerHeight - kUsualFrameHeight);
    if (isVisible()) {
        FitFrame();
        return;
    }
    resize(outerWidth - kUsualFrameWidth, outerHeight - kUsualFrameHeight);
    frameFitted_ = false;
}

void TForm::AlignBottom(TStatusBar* bar) {
    bottomBar_ = bar;
    PlaceBottomBar();
}

void TForm::SetReturnPanel(TPanel* panel) {
    if (!returnPanel_)
        qApp->installEventFilter(this);
    returnPanel_ = panel;
}

// The key goes to whichever control has the focus; it is taken here, before that control
// sees it, whenever the control lies in this window and the panel shows.
bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !returnPanel_ || !returnPanel_->isVisible())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    returnPanel_->Click();
    return true;
}

// Qt's styles draw the focus frame only after the focus was moved by the keyboard; this
// window shows it always, from the first control that has the focus at start on.
void TForm::ShowFocusFrame(QWidget* focused) {
    if (!focused || focused->window() != this || testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    setAttribute(Qt::WA_KeyboardFocusChange);
    focused->update();
}

void TForm::DoCreate() {
    TApplication::Instance().HandleUserEvent([this] {
        if (OnCreate)
            OnCreate(this);
    });
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceBottomBar();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!frameFitted_ && outerWidth_ > 0) {
        FitFrame();
        // A window manager decorates the window only after it is shown and tells the
        // frame's margins later still, with no event to the window: look again a few times
        // in the first second.
        frameChecks_ = 20;
        frameCheck_.start();
    }
}

// Whenever the frame's margins turn out other than those the window was fitted to, the
// frame is put back in its place and size. The user's own moves and resizes keep the
// margins, so they are left alone.
void TForm::RefitIfFrameChanged() {
    if (--frameChecks_ <= 0)
        frameCheck_.stop();
    if (!frameFitted_ || FrameMargins() == fittedMargins_)
        return;
    move(outerLeft_, outerTop_);
    FitFrame();
}

QMargins TForm::FrameMargins() const {
    const QWindow* window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

void TForm::PlaceBottomBar() {
    if (!bottomBar_)
        return;
    const int barHeight = bottomBar_->height();
    bottomBar_->setGeometry(0, height() - barHeight, width(), barHeight);
}

// The frame is known once the window exists on the screen; the client then gets the size
// that makes the frame exactly as large as asked.
void TForm::FitFrame() {
    fittedMargins_ = FrameMargins();
    resize(outerWidth_ - fittedMargins_.left() - fittedMargins_.right(),
           outerHeight_ - fittedMargins_.top() - fittedMargins_.bottom());
    frameFitted_ = true;
}
