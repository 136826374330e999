// Reactions to entries: the eight entry boxes, the instrument type, the two maximum
// numbers, and the readiness test that decides whether the record can be accepted.

#include "window/Quavindo1.h"

#include "calibration/Extended.h"
#include "calibration/FloatFault.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

namespace {

// What every entry box does on a change of its text: read it, colour the box, store the
// value (0 for a text that is not a number) and run the readiness test. A number beyond
// the double range counts as no number: the box turns red, its quantity becomes 0 and the
// readiness test runs, so that no earlier value stays in use behind the text shown; the
// overflow is then reported.
void ReadEntry(TQuavindoForm& form, TEdit* box, double& quantity) {
    bool isNumber = false;
    bool overflowed = false;
    try {
        isNumber = CheckReal(box->Text());
    } catch (const EOverflow&) {
        ParsedValue = 0;
        overflowed = true;
    }
    box->SetColor(isNumber ? clWindow : clRed);
    quantity = ParsedValue;
    form.CheckAll();
    if (overflowed)
        throw EOverflow();
}

// n + 1 in 32-bit two's complement, as the maximum numbers are held; a typed extreme
// value must not overflow.
int32_t Successor(int32_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(n) + 1u);
}

} // namespace

void TQuavindoForm::KsEditChange(TObject*) {
    ReadEntry(*this, KsEdit, Ks);
}
void TQuavindoForm::L0EditChange(TObject*) {
    ReadEntry(*this, L0Edit, L0);
}
void TQuavindoForm::msEditChange(TObject*) {
    ReadEntry(*this, msEdit, ms);
}
void TQuavindoForm::RsEditChange(TObject*) {
    ReadEntry(*this, RsEdit, Rs);
}
void TQuavindoForm::RdEditChange(TObject*) {
    ReadEntry(*this, RdEdit, Rd);
}
void TQuavindoForm::A1EditChange(TObject*) {
    ReadEntry(*this, A1Edit, A1);
}
void TQuavindoForm::AxEditChange(TObject*) {
    ReadEntry(*this, AxEdit, Ax);
}
void TQuavindoForm::TxEditChange(TObject*) {
    ReadEntry(*this, TxEdit, Tx);
}

// The instrument type decides which boxes can be typed into. Afterwards the quantities
// and the panel are brought up to date for the checked type, so that "OK" never stands
// for entries that do not count: a geophone's mass is read again from its box (a mass
// derived for a pendulum earlier must not stay), a pendulum's entries are tested again.
void TQuavindoForm::GeophoneRadioButtonClick(TObject*) {
    if (GeophoneRadioButton->Checked()) {
        msEdit->SetEnabled(true);
        KsEdit->SetEnabled(false);
        L0Edit->SetEnabled(false);
        msEditChange(msEdit);
    } else {
        msEdit->SetEnabled(false);
        KsEdit->SetEnabled(true);
        L0Edit->SetEnabled(true);
        CheckAll();
    }
}

void TQuavindoForm::PendulumRadioButtonClick(TObject* Sender) {
    GeophoneRadioButtonClick(Sender);
}

namespace {

// Shows the two maximum numbers in the time caption and in the names a screen reader
// gives the amplitude boxes, and repaints the window at once.
void ShowTimeCaption(TQuavindoForm& form) {
    NumText = IntToText(N1, 0);
    NumText2 = IntToText(Nx, 0);
    form.TimeLabel->SetCaption("Time from A" + NumText + " to A" + NumText2 + " [seconds]");
    form.A1Edit->setAccessibleName(QString::fromStdString("Amplitude A" + NumText));
    form.AxEdit->setAccessibleName(QString::fromStdString("Amplitude A" + NumText2));
    form.repaint();
}

} // namespace

// Any change of the first maximum number puts the second one right after it.
void TQuavindoForm::A1SpinEditChange(TObject*) {
    N1 = A1SpinEdit->Value();
    AxSpinEdit->SetMinValue(Successor(N1));
    AxSpinEdit->SetValue(Successor(N1));
    ShowTimeCaption(*this);
}

void TQuavindoForm::AxSpinEditChange(TObject*) {
    Nx = AxSpinEdit->Value();
    ShowTimeCaption(*this);
}

// The readiness test: the record is complete when every entry that counts in this stage
// is non-zero and the first amplitude exceeds the second. The product of the entries is
// formed in extended precision; one beyond the double range is an overflow fault, and an
// infinite entry times a zero one an invalid operation.
void TQuavindoForm::CheckAll() {
    double readiness = 0;
    switch (Stage) {
    case StageOpenRecord:
        if (PendulumRadioButton->Checked())
            readiness = ToDouble(Extended(Ks) * L0 * Rs * A1 * Ax * Tx);
        else
            readiness = ToDouble(Extended(ms) * Rs * A1 * Ax * Tx);
        break;
    case StageDampedRecord:
        readiness = ToDouble(Extended(A1) * Ax * Rd * Tx);
        break;
    default:
        break;
    }

    if (A1 > Ax) {
        A1Edit->SetColor(clWhite);
        AxEdit->SetColor(clWhite);
    } else {
        A1Edit->SetColor(clRed);
        AxEdit->SetColor(clRed);
        readiness = 0;
    }

    if (readiness != 0) {
        ParamReadyPanel->SetCaption("OK");
        ParamReadyPanel->SetColor(clLime);
        ParamReadyPanel->SetVisible(true);
    } else {
        ParamReadyPanel->SetColor(clYellow);
        if (Stage == StageOpenRecord) {
            ParamReadyPanel->SetVisible(false);
        } else {
            ParamReadyPanel->SetCaption("Return");
            ParamReadyPanel->SetVisible(true);
        }
    }
}
