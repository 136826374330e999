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

  private:
    // The caption is written through SetCaption only.
    using QLabel::setText;
};
