// An integer box with up and down buttons and a value range.
//
// Unlike QSpinBox it keeps whatever integer-like text is typed: reading Value gives the
// text as an integer, not limited to the range, or MinValue for a text that is not an
// integer. Typing admits digits, signs and the decimal point. The buttons and the arrow
// keys write Value plus or minus one; leaving the box (the focus going to another
// control, not the window losing its activation) writes the limited value back.
// Writing Value limits it first (when MinValue and MaxValue differ) and runs the change
// handler if the shown text changes; writing MinValue runs nothing. PageUp, PageDown and
// the mouse wheel do not step: only the buttons and the arrow keys do.
#pragma once

#include "Types.h"

#include <QAbstractSpinBox>

#include <cstdint>

class TSpinEdit : public QAbstractSpinBox {
  public:
    explicit TSpinEdit(QWidget* parent);

    int32_t Value() const;
    // Limits the value to MinValue..MaxValue (when the two differ), writes it as text and
    // runs OnChange directly if the text changes.
    void SetValue(int32_t value);

    int32_t MinValue() const { return minValue_; }
    void SetMinValue(int32_t value) { minValue_ = value; }
    void SetMaxValue(int32_t value) { maxValue_ = value; }

    // Runs whenever the shown text changes: by typing, a step, leaving the box, SetValue.
    TNotifyEvent OnChange;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    // A step of the user (up and down buttons, arrow keys): writes Value plus or minus
    // one, by the sign of steps, limited, under the application's failure guard.
    void stepBy(int steps) override;

  protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    int32_t Limited(int64_t value) const;
    void WriteText(const QString& text);
    void UserChanged(const QString& text);

    int32_t minValue_ = 0;
    int32_t maxValue_ = 0;
    // The text as of the last change handled, to tell a real change from a retyped one.
    QString lastText_;
};
