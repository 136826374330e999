#include "toolkit/TEdit.h"

#include "toolkit/TApplication.h"

#include <QPalette>
#include <QSignalBlocker>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TEdit::UserChanged);
}

std::string TEdit::Text() const {
    return ToLatin1(text());
}

void TEdit::SetText(const std::string& text) {
    const QString newText = FromLatin1(text);
    if (newText == this->text())
        return;
    {
        const QSignalBlocker blocker(this);
        QLineEdit::setText(newText);
    }
    lastText_ = this->text();
    if (OnChange)
        OnChange(this);
}

void TEdit::SetColor(TColor color) {
    // Every keystroke recolours the amplitude boxes; a palette change of the same colour
    // would still cost a style update.
    if (color == color_ && colorSet_)
        return;
    color_ = color;
    colorSet_ = true;
    // Only the enabled groups: a disabled box keeps the usual grey background.
    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::Base, ToQColor(color));
    colours.setColor(QPalette::Inactive, QPalette::Base, ToQColor(color));
    setPalette(colours);
}

void TEdit::UserChanged(const QString& text) {
    // Selecting all and typing the same character again reports a change of nothing.
    if (text == lastText_)
        return;
    lastText_ = text;
    if (OnChange)
        TApplication::Instance().HandleUserEvent([this] { OnChange(this); });
}
