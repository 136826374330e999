// The measurement sequence: the stage panel moves the window through three stages.
//
// clang-format off
//   caption at the click  Stage before  caption set        Stage after  steps
//   "OK"                  0             "Return", yellow   1            accept the open-coil record
//   "OK"                  1             "Restart", yellow  2            accept the damped record, show results
//   "Return"/"Restart"    1 or 2        unchanged          0            back to the open-coil record
// clang-format on
//
// The same boxes serve both records: a saved record is written back into them as text
// with three decimals, and every write runs the box's handler (which stores the value
// and runs the readiness test) before it returns.

#include "window/Quavindo1.h"

#include "calibration/FaultCause.h"
#include "calibration/FloatFault.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"
#include "toolkit/TApplication.h"

#include <exception>

namespace {

// Runs a computation. An arithmetic fault whose step and entries tell its cause goes on
// with that cause, so that the message box names it; any other fault goes on unchanged.
template <class Computation> void ExplainingFaults(Computation compute) {
    try {
        compute();
    } catch (const EMathError& fault) {
        std::string cause = FaultCause(CalcStep);
        if (cause.empty())
            throw;
        throw EExplained(fault.what(), std::move(cause));
    }
}

// Writes a saved amplitude or time back into its box, through NumText.
void Restore(TEdit* box, double value) {
    NumText = RealToText(value);
    box->SetText(NumText);
}

void ShowResults(TQuavindoForm& form, bool visible) {
    form.ResultGroupBox->SetVisible(visible);
    form.DampingGroupBox->SetVisible(visible);
    form.ResistorGroupBox->SetVisible(visible);
    form.ResistorImage->SetVisible(visible);
}

void AcceptOpenRecord(TQuavindoForm& form) {
    // A pendulum's mass always follows its current inertial moment and length; a
    // geophone's mass is what its box holds.
    if (form.PendulumRadioButton->Checked())
        ExplainingFaults(CalcPendulumMass);
    A1Open = A1;
    AxOpen = Ax;
    N1Open = N1;
    NxOpen = Nx;
    TxOpen = Tx;
    form.GeophoneGroupBox->SetEnabled(false);
    form.DampGroupBox->SetCaption(" External Damping ");
    ShowResults(form, false);
    Restore(form.A1Edit, A1Damp);
    Restore(form.AxEdit, AxDamp);
    Restore(form.TxEdit, TxDamp);
    form.A1SpinEdit->SetValue(N1Damp);
    form.AxSpinEdit->SetValue(NxDamp);
    form.RdLabel->SetVisible(true);
    form.RdEdit->SetVisible(true);
}

// The results appear only once every number they show has been computed: a fault in
// CalcParams or in the natural frequency leaves them hidden rather than showing an
// earlier calibration's numbers beside the new ones.
void AcceptDampedRecord(TQuavindoForm& form) {
    A1Damp = A1;
    AxDamp = Ax;
    N1Damp = N1;
    NxDamp = Nx;
    TxDamp = Tx;
    form.DampGroupBox->SetEnabled(false);
    form.ForgetResults();
    ExplainingFaults(CalcParams);
    CalcFrequency();
    ShowResults(form, true);
    // A picture that cannot be shown stops nothing else: the curve is drawn, and the
    // failure is reported once the handler has done everything.
    std::exception_ptr pictureFailure;
    try {
        form.PlotParams();
    } catch (const EFOpenError&) {
        pictureFailure = std::current_exception();
    }
    form.PlotDamp(DampChoice);
    if (pictureFailure)
        std::rethrow_exception(pictureFailure);
}

void BackToOpenRecord(TQuavindoForm& form) {
    form.PlotDampFig();
    ShowResults(form, false);
    form.GeophoneGroupBox->SetEnabled(true);
    form.DampGroupBox->SetEnabled(true);
    form.DampGroupBox->SetCaption(" External Damping removed ");
    Restore(form.A1Edit, A1Open);
    Restore(form.AxEdit, AxOpen);
    Restore(form.TxEdit, TxOpen);
    // The first number before the second: setting the first resets the second to the
    // number after it, and the second write puts the saved number back.
    form.A1SpinEdit->SetValue(N1Open);
    form.AxSpinEdit->SetValue(NxOpen);
    form.RdLabel->SetVisible(false);
    form.RdEdit->SetVisible(false);
}

} // namespace

// The panel's caption, not Stage alone, decides what a click does.
void TQuavindoForm::ParamReadyPanelClick(TObject*) {
    if (ParamReadyPanel->Caption() == "OK") {
        ParamReadyPanel->SetCaption(Stage == StageDampedRecord ? "Restart" : "Return");
        ParamReadyPanel->SetColor(clYellow);
        Stage = Stage + 1;
    } else {
        Stage = StageOpenRecord;
    }

    switch (Stage) {
    case StageDampedRecord:
        AcceptOpenRecord(*this);
        break;
    case StageResults:
        AcceptDampedRecord(*this);
        break;
    default:
        BackToOpenRecord(*this);
        break;
    }
}
