// A raised, captioned rectangle that reacts to clicks while it is visible.
#pragma once

#include "Types.h"

#include <QLabel>

#include <string>

class TPanel : public QLabel {
  public:
    explicit TPanel(QWidget* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    bool Visible() const { return isVisibleTo(parentWidget()); }
    void SetVisible(bool visible) { setVisible(visible); }

    TNotifyEvent OnClick;

    // A click by the user: runs OnClick under the application's failure guard.
    void Click();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The caption is written through SetCaption only.
    using QLabel::setText;

    TColor color_ = clBtnFace;
    bool colorSet_ = false;
    bool pressed_ = false;
};
