// Drives the main window as a user would: clicks, keystrokes, spin buttons; and gives the
// tests a fresh process state for every window.
#pragma once

#include "MessageBoxWatcher.h"
#include "Quantities.h"

#include "toolkit/Types.h"
#include "window/Quavindo1.h"

#include <QAbstractSpinBox>
#include <QDir>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <memory>

class WindowDriver {
  public:
    WindowDriver() {
        ResetQuantities();
        form_ = std::make_unique<TQuavindoForm>();
        form_->show();
        form_->activateWindow();
        if (!QTest::qWaitForWindowActive(form_.get()))
            qWarning("the window did not become active; focus events may be missing");
    }

    TQuavindoForm& form() { return *form_; }
    MessageBoxWatcher& boxes() { return boxes_; }

    // Replaces the box's text by typing: click into it, select all, type (an empty text
    // deletes the selection).
    void Type(QWidget* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
        Settle();
    }

    // Moves the focus away from a box the way a user does, with the tab key.
    void Leave(QWidget* box) {
        QTest::keyClick(box, Qt::Key_Tab);
        Settle();
    }

    void ClickPanel() {
        QTest::mouseClick(form_->ParamReadyPanel, Qt::LeftButton);
        Settle();
    }

    void Click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
        Settle();
    }

    // Clicks the up or down button of a spin box `times` times.
    void Spin(QAbstractSpinBox* spin, int times, bool up = true) {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.frame = true;
        option.buttonSymbols = spin->buttonSymbols();
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect button = spin->style()->subControlRect(
            QStyle::CC_SpinBox, &option, up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, spin);
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(spin, Qt::LeftButton, {}, button.center());
        Settle();
    }

    // Lets pending events be handled. A message box is already closed by the time the
    // event that opened it returns: it runs its own event loop, in which the watcher
    // clicks its OK button.
    void Settle() { QCoreApplication::processEvents(); }

    // Types a complete geophone record: mass, coil resistance, amplitudes, second number, time.
    void TypeOpenRecord(const char* mass, const char* coil, const char* a1, const char* ax,
                        int stepsUp, const char* time) {
        Type(form_->msEdit, mass);
        Type(form_->RsEdit, coil);
        Type(form_->A1Edit, a1);
        Type(form_->AxEdit, ax);
        Spin(form_->AxSpinEdit, stepsUp);
        Type(form_->TxEdit, time);
    }

    // The damped record of the known calibration, typed in stage 1.
    void TypeKnownDampedRecord() {
        Type(form_->RdEdit, "20000");
        Type(form_->A1Edit, "100");
        Type(form_->AxEdit, "5");
        Spin(form_->AxSpinEdit, 1);
        Type(form_->TxEdit, "1");
    }

    // A calibration whose results are known: open record 100/20 over maxima 1..3 in 1 s,
    // damped record 100/5 over 1..3, mass 1 kg, coil 5500 Ohm, resistor 20000 Ohm.
    void TypeKnownCalibration() {
        TypeOpenRecord("1", "5500", "100", "20", 1, "1");
        ClickPanel();
        TypeKnownDampedRecord();
        ClickPanel();
    }

  private:
    MessageBoxWatcher boxes_;
    std::unique_ptr<TQuavindoForm> form_;
};

// The edit box's background as the user sees it.
inline QColor BoxColour(const QWidget* box) {
    return box->palette().color(QPalette::Active, QPalette::Base);
}

inline QColor PanelColour(const QWidget* panel) {
    return panel->palette().color(QPalette::Active, panel->backgroundRole());
}
