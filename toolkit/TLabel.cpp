/*
 * Builds a text label on top of QLabel that converts captions between Latin-1 strings and Qt text
 * and keeps screen-reader texts in step with them. Caption, focus control and meaning can be set
 * in any order, because each of these setters ends in the same refresh.
 */
#include "toolkit/TLabel.h"

namespace {

Qt::Alignment HorizontalAlignment(TAlignment alignment) {
    switch (alignment) {
    case TAlignment::Center:
        return Qt::AlignHCenter;
    case TAlignment::RightJustify:
        return Qt::AlignRight;
    case TAlignment::LeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    // Transparent: the label shows its parent's background.
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string TLabel::Caption() const {
    return ToLatin1(text());
}

void TLabel::SetCaption(const std::string& caption) {
    QLabel::setText(FromLatin1(caption));
    UpdateAccessibleTexts();
}

// The control is not owned and must outlive later caption changes. Null stops the updates, but a
// control named earlier keeps its last name.
void TLabel::SetFocusControl(QWidget* control) {
    focusControl_ = control;
    UpdateAccessibleTexts();
}

void TLabel::SetMeaning(const QString& meaning) {
    hasMeaning_ = true;
    setAccessibleName(meaning);
    UpdateAccessibleTexts();
}

// Texts are announced without the blanks that align them on the screen.
void TLabel::UpdateAccessibleTexts() {
    if (focusControl_)
        focusControl_->setAccessibleName(text().simplified());
    if (hasMeaning_)
        setAccessibleDescription(text().simplified());
}

void TLabel::SetAlignment(TAlignment alignment) {
    // Qt replaces both directions at once, so the top flag has to be given again.
    setAlignment(HorizontalAlignment(alignment) | Qt::AlignTop);
}

TFontStyle TLabel::FontStyle() const {
    return StyleOf(font());
}

void TLabel::SetFontStyle(TFontStyle style) {
    setFont(WithStyle(font(), style));
}
