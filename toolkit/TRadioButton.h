// A radio button, one checked per parent. Its click handler runs only when the button
// becomes checked, by the user or by the program; clicking the checked one runs nothing.
// Of the buttons of one parent only the checked one is a tab stop.
#pragma once

#include "Types.h"

#include <QRadioButton>

#include <string>

class TRadioButton : public QRadioButton {
  public:
    explicit TRadioButton(QWidget* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    bool Checked() const { return isChecked(); }
    // Checks the button (unchecking its siblings) and runs OnClick if it was unchecked.
    void SetChecked(bool checked);

    TFontStyle FontStyle() const;
    void SetFontStyle(TFontStyle style);

    TNotifyEvent OnClick;

  private:
    // The program writes the caption through SetCaption and checks through SetChecked
    // only; QAbstractButton's own setChecked would run the handler through the signal,
    // under the failure guard, instead of directly.
    using QAbstractButton::setChecked;
    using QAbstractButton::setText;

    void UserToggled(bool on);
    void MoveTabStop();
};
