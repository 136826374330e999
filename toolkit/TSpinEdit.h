// An integer box with up and down buttons and a value range.
//
// Unlike QSpinBox it keeps whatever integer-like text is typed: reading Value gives the
// text as an integer, not limited to the range, or MinValue for a text that is not an
// integer. Typing admits digits, signs and the decimal point. The buttons and the arrow
// keys write Value plus or minus one; leaving the box writes the limited value back.
// Writing Value limits it first (when MinValue and MaxValue differ) and runs the change
// handler if the shown text changes; writing MinValue runs nothing.
#pragma once

#include "Types.h"

#include <QAbstractSpinBox>

#include <cstdint>

class TSpinEdit : public QAbstractSpinBox {
  public:
    explicit TSpinEdit(QWidget* parent);

    int32_t Value() const;
    void SetValue(int32_t value);

    int32_t MinValue() const { return minValue_; }
    void SetMinValue(int32_t value) { minValue_ = value; }
    int32_t MaxValue() const { return maxValue_; }
    void SetMaxValue(int32_t value) { maxValue_ = value; }

    TNotifyEvent OnChange;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

  protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void WriteText(const QString& text);
    void UserChanged(const QString& text);

    int32_t minValue_ = 0;
    int32_t maxValue_ = 0;
    QString lastText_;
};
