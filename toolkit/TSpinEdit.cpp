#include "toolkit/TSpinEdit.h"

#include "toolkit/TApplication.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <limits>

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::UserChanged);
}

int32_t TSpinEdit::Value() const {
    bool ok = false;
    const int value = lineEdit()->text().toInt(&ok, 10);
    return ok ? value : minValue_;
}

void TSpinEdit::SetValue(int32_t value) {
    WriteText(QString::number(Limited(value)));
}

QValidator::State TSpinEdit::validate(QString& input, int& /*pos*/) const {
    for (const QChar c : input)
        if (!(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return QValidator::Invalid;
    return QValidator::Acceptable;
}

// The text stays as typed until the box is left.
void TSpinEdit::fixup(QString& /*input*/) const {}

void TSpinEdit::stepBy(int steps) {
    if (steps == 0)
        return;
    // One at a time, also where Qt would step by ten (Ctrl with an arrow key).
    const int step = steps > 0 ? 1 : -1;
    TApplication::Instance().HandleUserEvent(
        [this, step] { WriteText(QString::number(Limited(int64_t(Value()) + step))); });
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    QAbstractSpinBox::focusOutEvent(event);
    // Only when the focus goes to another control; the window losing its activation (to
    // a message box, say) leaves the text as it is.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    TApplication::Instance().HandleUserEvent([this] { SetValue(Value()); });
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void TSpinEdit::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

int32_t TSpinEdit::Limited(int64_t value) const {
    if (minValue_ != maxValue_) {
        if (value < minValue_)
            return minValue_;
        if (value > maxValue_)
            return maxValue_;
    }
    // A step beyond the 32-bit range stops at its end.
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

void TSpinEdit::WriteText(const QString& text) {
    if (text == lineEdit()->text())
        return;
    {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(text);
    }
    lastText_ = text;
    if (OnChange)
        OnChange(this);
}

void TSpinEdit::UserChanged(const QString& text) {
    if (text == lastText_)
        return;
    lastText_ = text;
    if (OnChange)
        TApplication::Instance().HandleUserEvent([this] { OnChange(this); });
}
