// The main window of the calibration.
//
// How one calibration flows through it:
//   keystroke in an entry box -> its change handler (KsEditChange ... TxEditChange) reads
//   the text with CheckReal, colours the box, stores the quantity and runs CheckAll, the
//   readiness test, which shows ParamReadyPanel with "OK" once the record is complete ->
//   a click on the panel (ParamReadyPanelClick) saves the record and writes the other one
//   back into the same boxes, which runs their handlers again -> after the second record
//   CalcParams and CalcFrequency compute, PlotParams shows the results and the circuit
//   picture, PlotDamp draws the response curve -> "Restart" goes back to the first record
//   and PlotDampFig draws the decay illustration again.
// Every handler runs to its end inside the write that set it off; a failure ends the
// handler chain and is reported by the application object.
#pragma once

#include "toolkit/TEdit.h"
#include "toolkit/TForm.h"
#include "toolkit/TGroupBox.h"
#include "toolkit/TImage.h"
#include "toolkit/TLabel.h"
#include "toolkit/TPanel.h"
#include "toolkit/TRadioButton.h"
#include "toolkit/TSpinEdit.h"
#include "toolkit/TStatusBar.h"

#include <QString>

#include <utility>
#include <vector>

class TQuavindoForm : public TForm {
  public:
    // Builds the whole layout without running a handler, sets QuavindoForm, then runs
    // FormCreate. Needs a QApplication.
    TQuavindoForm();

    TGroupBox* GeophoneGroupBox;
    TRadioButton* PendulumRadioButton;
    TRadioButton* GeophoneRadioButton;
    TStatusBar* StatusBar;
    TEdit* KsEdit;
    TEdit* L0Edit;
    TEdit* msEdit;
    TImage* DampImage;
    TGroupBox* DampGroupBox;
    TEdit* RdEdit;
    TLabel* RdLabel;
    TPanel* ParamReadyPanel;
    TEdit* A1Edit;
    TEdit* AxEdit;
    TLabel* A1Label;
    TLabel* AxLabel;
    TGroupBox* ResultGroupBox;
    TLabel* GsLabel;
    TLabel* fsLabel;
    TLabel* Ds0Label;
    TLabel* GsNameLabel;
    TLabel* fsNameLabel;
    TLabel* Ds0NameLabel;
    TEdit* RsEdit;
    TLabel* RsLabel;
    TSpinEdit* A1SpinEdit;
    TSpinEdit* AxSpinEdit;
    TLabel* AmpnNameLabel;
    TLabel* TimeLabel;
    TEdit* TxEdit;
    TLabel* To1Label;
    TLabel* ToXLabel;
    TGroupBox* DampingGroupBox;
    TRadioButton* D05RadioButton;
    TRadioButton* D07RadioButton;
    TRadioButton* D1RadioButton;
    TLabel* Rd05Label;
    TLabel* Rd07Label;
    TLabel* Rd1Label;
    TLabel* DampResistorLabel;
    TLabel* Gs05Label;
    TLabel* Gs07Label;
    TLabel* Gs1Label;
    TGroupBox* ResistorGroupBox;
    TRadioButton* ParallelRadioButton;
    TRadioButton* VelkarnRadioButton;
    TImage* ResistorImage;

    void GeophoneRadioButtonClick(TObject* Sender);
    void PendulumRadioButtonClick(TObject* Sender);
    void KsEditChange(TObject* Sender);
    void L0EditChange(TObject* Sender);
    void msEditChange(TObject* Sender);
    void A1SpinEditChange(TObject* Sender);
    void AxSpinEditChange(TObject* Sender);
    void A1EditChange(TObject* Sender);
    void AxEditChange(TObject* Sender);
    void TxEditChange(TObject* Sender);
    void RsEditChange(TObject* Sender);
    void RdEditChange(TObject* Sender);
    void ParamReadyPanelClick(TObject* Sender);
    void D07RadioButtonClick(TObject* Sender);
    void D05RadioButtonClick(TObject* Sender);
    void D1RadioButtonClick(TObject* Sender);
    void ParallelRadioButtonClick(TObject* Sender);
    void VelkarnRadioButtonClick(TObject* Sender);
    void FormCreate(TObject* Sender);
    void CheckAll();
    void GraphInit();
    void PlotDampFig();
    void PlotDamp(double D);
    void PlotParams();

    // Ctrl+Shift+C and "Copy results" in the context menu of the result groups: puts every
    // result of the last successful computation on the clipboard, as aligned plain text
    // and as tab-separated values. Without one it says so in the status bar.
    void CopyResults();

    // Notes the entries and results of a computation that succeeded, for CopyResults.
    void KeepResults();
    // Forgets them when a new computation begins.
    void ForgetResults();

  private:
    // The shortcut and the context menu entry of CopyResults.
    void AddCopyCommands();

    // Quantity and value, one row each; empty before the first successful computation
    // and after a failed one.
    std::vector<std::pair<QString, QString>> keptResults_;
    bool computationFailed_ = false;
};

// The one main window; set when its construction begins.
extern TQuavindoForm* QuavindoForm;
