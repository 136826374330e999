#include "toolkit/TRadioButton.h"

#include "toolkit/TApplication.h"

#include <QSignalBlocker>

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent) {
    // Not a tab stop until it is checked.
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QAbstractButton::toggled, this, &TRadioButton::UserToggled);
}

std::string TRadioButton::Caption() const {
    return ToLatin1(text());
}

void TRadioButton::SetCaption(const std::string& caption) {
    QAbstractButton::setText(FromLatin1(caption));
}

void TRadioButton::SetChecked(bool checked) {
    if (checked == isChecked())
        return;
    if (!checked) {
        // An auto-exclusive button refuses to be unchecked directly.
        const QSignalBlocker blocker(this);
        setAutoExclusive(false);
        QAbstractButton::setChecked(false);
        setAutoExclusive(true);
        setFocusPolicy(Qt::ClickFocus);
        return;
    }
    {
        const QSignalBlocker blocker(this);
        QAbstractButton::setChecked(true);
    }
    MoveTabStop();
    if (OnClick)
        OnClick(this);
}

TFontStyle TRadioButton::FontStyle() const {
    return StyleOf(font());
}

void TRadioButton::SetFontStyle(TFontStyle style) {
    setFont(WithStyle(font(), style));
}

void TRadioButton::UserToggled(bool on) {
    // The button that loses the check reports it too; only the new one counts. A click
    // on the checked button toggles nothing and so runs nothing.
    if (!on)
        return;
    MoveTabStop();
    if (OnClick)
        TApplication::Instance().HandleUserEvent([this] { OnClick(this); });
}

void TRadioButton::MoveTabStop() {
    if (QWidget* parent = parentWidget()) {
        const auto siblings = parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
        for (QRadioButton* sibling : siblings)
            if (sibling != this)
                sibling->setFocusPolicy(Qt::ClickFocus);
    }
    setFocusPolicy(Qt::StrongFocus);
}
