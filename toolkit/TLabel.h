// A static text on its parent's background.
#pragma once

#include "Types.h"

#include <QLabel>

#include <string>

class TLabel : public QLabel {
  public:
    explicit TLabel(QWidget* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    void SetAlignment(TAlignment alignment);

    TFontStyle FontStyle() const;
    void SetFontStyle(TFontStyle style);

    bool Visible() const { return isVisibleTo(parentWidget()); }
    void SetVisible(bool visible) { setVisible(visible); }

    // The control this label names: the control's accessible name is the label's caption,
    // and follows it when the caption changes.
    void SetFocusControl(QWidget* control);

    // What a value label shows, as a screen reader announces it ("Generator constant"):
    // its accessible name. The caption, the value, becomes its description.
    void SetMeaning(const QString& meaning);

  private:
    // The caption is written through SetCaption only.
    using QLabel::setText;

    void UpdateAccessibleTexts();

    QWidget* focusControl_ = nullptr;
    bool hasMeaning_ = false;
};
