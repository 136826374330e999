// The result display: the result labels, the natural frequency, the circuit picture of
// the chosen resistor application, and the choice of the damping whose curve is drawn.

#include "window/Quavindo1.h"

#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"
#include "calibration/ResultTexts.h"

namespace {

// One row of the damping table.
struct DampingRow {
    TRadioButton* button;
    TLabel* resistorLabel;
    TLabel* gainLabel;
    double resistor;
    double reducedGain;
    double damping;
};

// The rows 0.5, 0.707, 1.0 in this order, with the current results.
struct DampingRows {
    DampingRow rows[3];
};

DampingRows Rows(TQuavindoForm& form) {
    return {{{form.D05RadioButton, form.Rd05Label, form.Gs05Label, Rd05, Gs05, Damping05},
             {form.D07RadioButton, form.Rd07Label, form.Gs07Label, Rd07, Gs07, Damping707},
             {form.D1RadioButton, form.Rd1Label, form.Gs1Label, Rd1, Gs1, Damping1}}};
}

// Shows a circuit picture: the file of that name in the working directory, or the
// program's own copy when there is none.
void ShowCircuit(TImage* image, const char* fileName) {
    image->LoadPicture(QString::fromLatin1(fileName),
                       QStringLiteral(":/circuits/") + QString::fromLatin1(fileName));
}

void ShowNumber(TLabel* label, double value) {
    NumText = RealToText(value);
    label->SetCaption(NumText);
}

void SelectDamping(TQuavindoForm& form, int chosen) {
    DampingRows table = Rows(form);
    const DampingRow& row = table.rows[chosen];
    row.button->SetFontStyle(TFontStyle::Bold);
    row.gainLabel->SetFontStyle(TFontStyle::Bold);
    row.resistorLabel->SetFontStyle(TFontStyle::Bold);
    for (int i = 0; i < 3; ++i) {
        if (i == chosen)
            continue;
        table.rows[i].button->SetFontStyle(TFontStyle::Regular);
        table.rows[i].gainLabel->SetFontStyle(TFontStyle::Regular);
        table.rows[i].resistorLabel->SetFontStyle(TFontStyle::Regular);
    }
    DampChoice = row.damping;
    form.PlotDamp(DampChoice);
}

} // namespace

// Writes every result label, then loads the picture of the chosen application. The
// numbers, fs included, are computed before the results are shown (the measurement
// sequence), so nothing here faults but the picture. The gain labels come before the
// picture, so that a picture that cannot be loaded leaves no gain of an earlier
// calibration beside the new resistors. Once every label is written the results can be
// copied, also when the picture then fails.
void TQuavindoForm::PlotParams() {
    ShowNumber(GsLabel, Gs);
    ShowNumber(fsLabel, fs);
    ShowNumber(Ds0Label, Ds0);

    const DampingRows table = Rows(*this);
    for (const DampingRow& row : table.rows) {
        if (ResistorShown(row.resistor))
            ShowNumber(row.resistorLabel, row.resistor);
        else
            row.resistorLabel->SetCaption(NegativeText);
    }

    if (ParallelRadioButton->Checked()) {
        for (const DampingRow& row : table.rows) {
            if (ResistorShown(row.resistor))
                ShowNumber(row.gainLabel, row.reducedGain);
            else
                row.gainLabel->SetCaption(NotApplicableText);
        }
        KeepResults();
        ShowCircuit(ResistorImage, "coil.jpg");
        ResistorImage->setAccessibleDescription(
            QStringLiteral("Circuit of the damping resistor parallel to the signal coil, which "
                           "reduces the geophone gain"));
    } else {
        // The second application keeps the full generator constant at the output.
        NumText = GsLabel->Caption();
        for (const DampingRow& row : table.rows) {
            row.gainLabel->SetCaption(NumText);
            if (!AmplifierGainShown(row.resistor))
                row.gainLabel->SetCaption(NotApplicableText);
        }
        KeepResults();
        ShowCircuit(ResistorImage, "opv.jpg");
        ResistorImage->setAccessibleDescription(
            QStringLiteral("Circuit of the Velkarn application of the damping resistor, which "
                           "keeps the full geophone gain"));
    }
}

void TQuavindoForm::D05RadioButtonClick(TObject*) {
    SelectDamping(*this, 0);
}
void TQuavindoForm::D07RadioButtonClick(TObject*) {
    SelectDamping(*this, 1);
}
void TQuavindoForm::D1RadioButtonClick(TObject*) {
    SelectDamping(*this, 2);
}

void TQuavindoForm::ParallelRadioButtonClick(TObject*) {
    PlotParams();
}
void TQuavindoForm::VelkarnRadioButtonClick(TObject*) {
    PlotParams();
}
