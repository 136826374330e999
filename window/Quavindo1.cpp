// The layout of the main window and its creation handler.
//
// The constructor builds every control with its position, caption, font, colour and start
// state in creation order, and only then attaches the handlers, so that checking the start
// buttons and setting the spin values runs none of them.
#include "window/Quavindo1.h"

#include "calibration/Quavindo_Proc.h"
#include "toolkit/TApplication.h"

#include <QRect>
#include <QString>

#include <iterator>
#include <string>

// Lays out the calibration's main window and draws its first picture. Small factory functions
// create one kind of control each; the constructor calls them parent first, then sets the tab
// order, the hints, the spoken names and the handlers, and ends with DoCreate, which leads to
// FormCreate. Each handler is a lambda that passes the event on to a method of the form. The
// pointer declared here is null until a form is constructed and then lets other code reach the
// window and its public controls.
TQuavindoForm* QuavindoForm = nullptr;

namespace {

// Character heights of the layout's fonts: 8 pt is 11 px, 10 pt 13 px, 12 pt 16 px, all
// at 96 dpi.
QFont Regular10pt() {
    // A point is 1/72 inch, so 10 pt at 96 dpi is 10 * 96 / 72 = 13.33, rounded to 13 px. The
    // bounds in this layout are pixels too, so font and boxes have to be changed together.
    return MakeFont(MsSansSerif, 13, TFontStyle::Regular);
}

// Must keep the height of Regular10pt: regular and bold texts stand side by side on one line, as
// the names and values in ResultGroupBox do.
QFont Bold10pt() {
    return MakeFont(MsSansSerif, 13, TFontStyle::Bold);
}

// Common start of the controls that show text. The concrete pointer type comes back, so a caller
// can go on with SetCaption or SetValue without a cast. Bounds count from the parent's upper-left
// corner, not the window's: TxEdit at (64, 184) in DampGroupBox, which itself is at (8, 184),
// appears at (72, 368) in the window. The control must already have its parent, which also deletes
// it in the end.
template <class Control>
Control* Place(Control* control, const char* name, const QRect& bounds, const QFont& font) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(bounds);
    control->setFont(font);
    return control;
}

// The bold font is meant for the title. Qt lets child widgets inherit their parent's font, so the
// helpers for the controls inside set a font on each of them.
TGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QRect& bounds,
                        const std::string& caption) {
    auto* box = Place(new TGroupBox(parent), name, bounds, Bold10pt());
    box->SetCaption(caption);
    return box;
}

// Labels keep the size given here; the text is drawn inside it with the alignment given.
TLabel* MakeLabel(QWidget* parent, const char* name, const QRect& bounds,
                  const std::string& caption, const QFont& font,
                  TAlignment alignment = TAlignment::LeftJustify) {
    auto* label = Place(new TLabel(parent), name, bounds, font);
    label->SetCaption(caption);
    label->SetAlignment(alignment);
    return label;
}

// Entry boxes differ only in name and place when they leave here; the caller disables or hides
// those that do not belong to the start state.
TEdit* MakeEdit(QWidget* parent, const char* name, const QRect& bounds) {
    return Place(new TEdit(parent), name, bounds, Bold10pt());
}

// Radio buttons belong together by parent: the two instruments, the three dampings and the two
// resistor applications each have a group box of their own. The caller checks one button in each
// of these sets.
TRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QRect& bounds,
                              const std::string& caption, const QFont& font) {
    auto* button = Place(new TRadioButton(parent), name, bounds, font);
    button->SetCaption(caption);
    return button;
}

TSpinEdit* MakeSpinEdit(QWidget* parent, const char* name, const QRect& bounds, int32_t min,
                        int32_t max, int32_t value) {
    auto* spin = Place(new TSpinEdit(parent), name, bounds, Bold10pt());
    // Both limits go in before the value, so that the value meets the final range and not the one
    // the control was created with. A caller has to pass a value within its limits: A1SpinEdit
    // takes 1 to 9 and starts at 1, AxSpinEdit takes 2 to 99 and starts at 2.
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetValue(value);
    return spin;
}

// Does not go through Place, because a picture needs no font. Only the frame is fixed here; the
// plot methods supply the content later.
TImage* MakeImage(QWidget* parent, const char* name, const QRect& bounds) {
    auto* image = new TImage(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(bounds);
    return image;
}

} // namespace

// The control pointers have no initial value, so each must be assigned before a later line uses
// it, and a group box must exist before the controls inside it. Qt's parent-child ownership
// deletes them all with the form.
TQuavindoForm::TQuavindoForm() {
    // Set before the first control exists, so that code reached during construction can already
    // find the form. Its control pointers are usable only after the lines below have created them.
    QuavindoForm = this;

    setObjectName(QStringLiteral("QuavindoForm"));
    // TForm makes the window sizeable with a close box and the window menu but no
    // minimise or maximise button, in the layout's font (MS Sans Serif, 11 px).
    SetBounds(351, 128, 884, 592);
    SetCaption(QStringLiteral("  Quavindo                          "
                              "Calibrating Geodynamical Geophones"
                              "                                                        "
                              "Ver.   07-Nov-2011"));
    SetColor(clWhite);

    // Controls placed directly on the window. ResistorImage, created after DampImage,
    // lies above its lower-right corner.
    DampImage = MakeImage(this, "DampImage", {216, 0, 657, 377});
    // Both pictures end at the same corner: 568 + 305 = 216 + 657 = 873 across and 136 + 241 = 377
    // down. Moving or resizing one means adjusting the other. The circuit stays hidden until there
    // are results to show it with.
    ResistorImage = MakeImage(this, "ResistorImage", {568, 136, 305, 241});
    ResistorImage->SetVisible(false);

    GeophoneGroupBox = MakeGroupBox(this, "GeophoneGroupBox", {8, 0, 201, 177}, " Geophone ");
    RsLabel = MakeLabel(GeophoneGroupBox, "RsLabel", {24, 120, 134, 16}, "Coil resistance [Ohms]",
                        Regular10pt(), TAlignment::Center);
    // The spaces put "Ks [kg*m²]" above KsEdit and "l [m]" above L0Edit (B2 is the
    // superscript two in Latin-1).
    PendulumRadioButton = MakeRadioButton(GeophoneGroupBox, "PendulumRadioButton", {8, 24, 161, 17},
                                          "Ks [kg*m\xB2]             l [m]", Regular10pt());
    GeophoneRadioButton = MakeRadioButton(GeophoneGroupBox, "GeophoneRadioButton", {8, 72, 73, 17},
                                          "ms [kg]", Regular10pt());
    // The geophone is the start instrument, described by its mass alone. KsEdit and L0Edit
    // describe the pendulum and are therefore disabled below, while msEdit stays open; the checked
    // button and these three states have to agree.
    GeophoneRadioButton->SetChecked(true);
    KsEdit = MakeEdit(GeophoneGroupBox, "KsEdit", {24, 40, 73, 24});
    KsEdit->SetEnabled(false);
    L0Edit = MakeEdit(GeophoneGroupBox, "L0Edit", {112, 40, 73, 24});
    L0Edit->SetEnabled(false);
    msEdit = MakeEdit(GeophoneGroupBox, "msEdit", {24, 88, 73, 24});
    RsEdit = MakeEdit(GeophoneGroupBox, "RsEdit", {64, 136, 73, 24});

    StatusBar = Place(new TStatusBar(this), "StatusBar", {0, 544, 876, 21},
                      MakeFont(Tahoma, 15, TFontStyle::Bold));
    // The bar draws its own button-face background with button-text lettering.
    StatusBar->setFocusPolicy(Qt::NoFocus);
    StatusBar->SetSimpleText(QStringLiteral(" Insert Geophone Parameters"));
    AlignBottom(StatusBar);

    DampGroupBox =
        MakeGroupBox(this, "DampGroupBox", {8, 184, 201, 217}, " External Damping removed ");
    RdLabel = MakeLabel(DampGroupBox, "RdLabel", {16, 25, 154, 16}, "Damping Resistor [Ohms]",
                        Regular10pt(), TAlignment::Center);
    // The first record is taken without an external resistor, as the title of the box says, so
    // there is no resistance to enter yet. Label and entry box are hidden together.
    RdLabel->SetVisible(false);
    // Each amplitude row reads from left to right as one phrase: "A", the spin box with the number
    // of the maximum, "to A ..." and the entry box. The first row is at y = 96, the second at y =
    // 128.
    A1Label = MakeLabel(DampGroupBox, "A1Label", {8, 96, 18, 20}, "A", Bold10pt());
    AxLabel = MakeLabel(DampGroupBox, "AxLabel", {8, 128, 17, 20}, "A", Bold10pt());
    AmpnNameLabel = MakeLabel(DampGroupBox, "AmpnNameLabel", {32, 80, 121, 16},
                              "Amplitude from .. to ..", Regular10pt(), TAlignment::Center);
    TimeLabel = MakeLabel(DampGroupBox, "TimeLabel", {8, 168, 185, 16},
                          "Time from A1 to A2 [seconds]", Regular10pt(), TAlignment::Center);
    // The fixed texts match the start values of the spin boxes: 1 gives "A 1 to A 2" and 2 gives
    // "A 2 to A 3", and the caption of TimeLabel names A1 and A2. Other start values would need
    // other texts here, and other spoken names for the amplitude boxes.
    To1Label = MakeLabel(DampGroupBox, "To1Label", {72, 96, 33, 16}, "to A 2", Regular10pt());
    ToXLabel = MakeLabel(DampGroupBox, "ToXLabel", {72, 128, 33, 16}, "to A 3", Regular10pt());
    RdEdit = MakeEdit(DampGroupBox, "RdEdit", {64, 41, 73, 24});
    RdEdit->SetVisible(false);
    A1Edit = MakeEdit(DampGroupBox, "A1Edit", {112, 96, 73, 24});
    AxEdit = MakeEdit(DampGroupBox, "AxEdit", {112, 128, 73, 24});
    A1SpinEdit = MakeSpinEdit(DampGroupBox, "A1SpinEdit", {24, 96, 41, 26}, 1, 9, 1);
    AxSpinEdit = MakeSpinEdit(DampGroupBox, "AxSpinEdit", {24, 128, 41, 26}, 2, 99, 2);
    TxEdit = MakeEdit(DampGroupBox, "TxEdit", {64, 184, 73, 24});

    ParamReadyPanel = Place(new TPanel(this), "ParamReadyPanel", {64, 512, 89, 25},
                            MakeFont(MsSansSerif, 16, TFontStyle::Bold));
    // A panel centres its caption.
    ParamReadyPanel->SetCaption("OK");
    ParamReadyPanel->SetColor(clLime);
    // Without a focus policy neither Tab nor a click moves the keyboard focus here, so it stays in
    // the entry box last used.
    ParamReadyPanel->setFocusPolicy(Qt::NoFocus);
    // Stays hidden until CheckAll finds a complete record; at this point every entry box is still
    // waiting for input.
    ParamReadyPanel->SetVisible(false);
    SetReturnPanel(ParamReadyPanel);

    ResultGroupBox =
        MakeGroupBox(this, "ResultGroupBox", {8, 408, 201, 97}, " Geophone Parameter ");
    // Hiding a group box hides everything in it, so the labels inside need no call of their own.
    // The two groups for damping and resistor application start hidden in the same way.
    ResultGroupBox->SetVisible(false);
    GsLabel = MakeLabel(ResultGroupBox, "GsLabel", {120, 24, 65, 16}, "n/a", Bold10pt());
    fsLabel = MakeLabel(ResultGroupBox, "fsLabel", {120, 48, 65, 16}, "n/a", Bold10pt());
    Ds0Label = MakeLabel(ResultGroupBox, "Ds0Label", {120, 72, 67, 16}, "n/a", Bold10pt());
    GsNameLabel =
        MakeLabel(ResultGroupBox, "GsNameLabel", {24, 24, 59, 16}, "Gs [Vs/m]", Regular10pt());
    fsNameLabel =
        MakeLabel(ResultGroupBox, "fsNameLabel", {24, 48, 37, 16}, "fs [Hz]", Regular10pt());
    Ds0NameLabel =
        MakeLabel(ResultGroupBox, "Ds0NameLabel", {24, 72, 24, 16}, "Ds0", Regular10pt());

    // One row per damping; the 0.707 row, the selected one, is bold.
    DampingGroupBox =
        MakeGroupBox(this, "DampingGroupBox", {216, 384, 409, 121}, " Damping Resistor ");
    DampingGroupBox->SetVisible(false);
    // The table has no grid control; its rows exist only through equal y values of 48, 72 and 96
    // for the radio button, the resistor and the gain. Right justification makes the resistor
    // figures end at the same edge, 144 + 73 = 217.
    Rd05Label = MakeLabel(DampingGroupBox, "Rd05Label", {144, 48, 73, 16}, "", Regular10pt(),
                          TAlignment::RightJustify);
    Rd07Label = MakeLabel(DampingGroupBox, "Rd07Label", {144, 72, 73, 16}, "", Bold10pt(),
                          TAlignment::RightJustify);
    Rd1Label = MakeLabel(DampingGroupBox, "Rd1Label", {144, 96, 73, 16}, "", Regular10pt(),
                         TAlignment::RightJustify);
    DampResistorLabel = MakeLabel(
        DampingGroupBox, "DampResistorLabel", {8, 24, 393, 16},
        "Damping Ds         Resistor  Rd [Ohms]          Geophone Gain  [Vs/m]", Regular10pt());
    Gs05Label = MakeLabel(DampingGroupBox, "Gs05Label", {296, 48, 73, 16}, "", Regular10pt(),
                          TAlignment::RightJustify);
    Gs07Label = MakeLabel(DampingGroupBox, "Gs07Label", {296, 72, 75, 16}, "", Bold10pt(),
                          TAlignment::RightJustify);
    Gs1Label = MakeLabel(DampingGroupBox, "Gs1Label", {296, 96, 73, 16}, "", Regular10pt(),
                         TAlignment::RightJustify);
    D05RadioButton =
        MakeRadioButton(DampingGroupBox, "D05RadioButton", {8, 48, 49, 17}, " 0.5", Regular10pt());
    D07RadioButton =
        MakeRadioButton(DampingGroupBox, "D07RadioButton", {8, 72, 57, 17}, "0.707", Bold10pt());
    // No handler is attached yet, so this marks the button and nothing more. DampChoice is not
    // touched here, and its start value has to stand for the same damping.
    D07RadioButton->SetChecked(true);
    D1RadioButton =
        MakeRadioButton(DampingGroupBox, "D1RadioButton", {8, 96, 49, 17}, "1.0", Regular10pt());

    ResistorGroupBox =
        MakeGroupBox(this, "ResistorGroupBox", {632, 384, 169, 121}, " Resistor Application ");
    ResistorGroupBox->SetVisible(false);
    ParallelRadioButton = MakeRadioButton(ResistorGroupBox, "ParallelRadioButton", {8, 32, 145, 17},
                                          "Parallel to Signal Coil", Regular10pt());
    // KeepResults reads this button to name the resistor application, and takes the other one
    // whenever this is not checked.
    ParallelRadioButton->SetChecked(true);
    VelkarnRadioButton = MakeRadioButton(ResistorGroupBox, "VelkarnRadioButton", {8, 80, 145, 17},
                                         "Velkarn Application", Regular10pt());

    // Creation order would put the boxes in a different sequence, for example msEdit before the
    // controls made later but the spin boxes without regard to the typing order. Here both
    // amplitudes come before the spin boxes, so they can be typed one after the other. Hidden and
    // disabled controls are listed as well: Qt passes over them, and they have their place as soon
    // as they are shown or enabled.
    QWidget* const tabOrder[] = {PendulumRadioButton,
                                 GeophoneRadioButton,
                                 KsEdit,
                                 L0Edit,
                                 msEdit,
                                 RsEdit,
                                 RdEdit,
                                 A1Edit,
                                 AxEdit,
                                 A1SpinEdit,
                                 AxSpinEdit,
                                 TxEdit,
                                 D05RadioButton,
                                 D07RadioButton,
                                 D1RadioButton,
                                 ParallelRadioButton,
                                 VelkarnRadioButton};
    // Links neighbours from front to back: i = 1 puts GeophoneRadioButton after
    // PendulumRadioButton, i = 2 puts KsEdit after GeophoneRadioButton. Starting at 1 keeps i - 1
    // within the array, and the forward order lets each step build on the one before.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Hints: all are shown in the status bar, those marked true also as tooltips.
    SetHint(KsEdit, QStringLiteral(" Inertial Moment"), true);
    SetHint(L0Edit, QStringLiteral(" Reduced Pendulum Length"), true);
    SetHint(msEdit, QStringLiteral(" Seismic Mass"), true);
    SetHint(RsEdit, QStringLiteral(" Signal Coil Resistance"), true);
    SetHint(RdEdit,
            QStringLiteral(" Damping Resistor in parallel to Signal Coil --> Try Resistance Value "
                           "to obtain a damping of 20 .. 50% per period near 0.5"),
            true);
    SetHint(A1Edit, QStringLiteral(" First used Amplitude Maximum"), false);
    SetHint(AxEdit, QStringLiteral(" Second Amplitude Maximum"), false);
    SetHint(A1SpinEdit, QStringLiteral(" "), false);
    SetHint(D07RadioButton, QStringLiteral(" Recommended Geophone Damping"), false);
    SetHint(ParallelRadioButton, QStringLiteral(" Geophone Gain reduced by Damping Resistor"),
            false);
    SetHint(VelkarnRadioButton,
            QStringLiteral(" Full Geophone Gain; after an invention of Dr. Velkarn  "), false);
    TApplication::Instance().SetHintBar(StatusBar);

    // What a screen reader announces for each control, instead of its group's caption.
    // The boxes under a label take the label's caption; the amplitude boxes take the
    // numbers of their maxima (see ShowTimeCaption).
    KsEdit->setAccessibleName(QStringLiteral("Inertial moment Ks [kg*m²]"));
    L0Edit->setAccessibleName(QStringLiteral("Reduced pendulum length l [m]"));
    msEdit->setAccessibleName(QStringLiteral("Seismic mass [kg]"));
    RsLabel->SetFocusControl(RsEdit);
    RdLabel->SetFocusControl(RdEdit);
    TimeLabel->SetFocusControl(TxEdit);
    A1Edit->setAccessibleName(QStringLiteral("Amplitude A1"));
    AxEdit->setAccessibleName(QStringLiteral("Amplitude A2"));
    A1SpinEdit->setAccessibleName(QStringLiteral("Number of the first maximum"));
    AxSpinEdit->setAccessibleName(QStringLiteral("Number of the second maximum"));
    // These are wide string literals, in which ² can be written directly. The captions are 8-bit
    // Latin-1 strings and have to spell it as \xB2.
    PendulumRadioButton->setAccessibleName(
        QStringLiteral("Pendulum, given by inertial moment Ks [kg*m²] and length l [m]"));
    GeophoneRadioButton->setAccessibleName(
        QStringLiteral("Geophone, given by seismic mass ms [kg]"));
    D05RadioButton->setAccessibleName(QStringLiteral("Damping 0.5"));
    D07RadioButton->setAccessibleName(QStringLiteral("Damping 0.707"));
    D1RadioButton->setAccessibleName(QStringLiteral("Damping 1.0"));
    ParallelRadioButton->setAccessibleName(QStringLiteral("Parallel to Signal Coil"));
    VelkarnRadioButton->setAccessibleName(QStringLiteral("Velkarn Application"));
    // The text of a result label is only a figure, so a listener would not know what it measures
    // without this.
    GsLabel->SetMeaning(QStringLiteral("Generator constant"));
    fsLabel->SetMeaning(QStringLiteral("Natural frequency"));
    Ds0Label->SetMeaning(QStringLiteral("Damping with the signal coil open"));
    Rd05Label->SetMeaning(QStringLiteral("Damping resistor for damping 0.5"));
    Rd07Label->SetMeaning(QStringLiteral("Damping resistor for damping 0.707"));
    Rd1Label->SetMeaning(QStringLiteral("Damping resistor for damping 1.0"));
    Gs05Label->SetMeaning(QStringLiteral("Geophone gain for damping 0.5"));
    Gs07Label->SetMeaning(QStringLiteral("Geophone gain for damping 0.707"));
    Gs1Label->SetMeaning(QStringLiteral("Geophone gain for damping 1.0"));
    DampImage->setAccessibleName(QStringLiteral("Plot"));
    ResistorImage->setAccessibleName(QStringLiteral("Circuit"));

    // Handlers, now that every property that would fire one is set.
    GeophoneRadioButton->OnClick = [this](TObject* Sender) { GeophoneRadioButtonClick(Sender); };
    // From here on, a write to one of these controls can run calibration code. A start value set
    // below this block would reach its handler before FormCreate has called InitVars.
    PendulumRadioButton->OnClick = [this](TObject* Sender) { PendulumRadioButtonClick(Sender); };
    KsEdit->OnChange = [this](TObject* Sender) { KsEditChange(Sender); };
    L0Edit->OnChange = [this](TObject* Sender) { L0EditChange(Sender); };
    msEdit->OnChange = [this](TObject* Sender) { msEditChange(Sender); };
    RsEdit->OnChange = [this](TObject* Sender) { RsEditChange(Sender); };
    RdEdit->OnChange = [this](TObject* Sender) { RdEditChange(Sender); };
    A1Edit->OnChange = [this](TObject* Sender) { A1EditChange(Sender); };
    AxEdit->OnChange = [this](TObject* Sender) { AxEditChange(Sender); };
    TxEdit->OnChange = [this](TObject* Sender) { TxEditChange(Sender); };
    A1SpinEdit->OnChange = [this](TObject* Sender) { A1SpinEditChange(Sender); };
    AxSpinEdit->OnChange = [this](TObject* Sender) { AxSpinEditChange(Sender); };
    ParamReadyPanel->OnClick = [this](TObject* Sender) { ParamReadyPanelClick(Sender); };
    D05RadioButton->OnClick = [this](TObject* Sender) { D05RadioButtonClick(Sender); };
    D07RadioButton->OnClick = [this](TObject* Sender) { D07RadioButtonClick(Sender); };
    D1RadioButton->OnClick = [this](TObject* Sender) { D1RadioButtonClick(Sender); };
    ParallelRadioButton->OnClick = [this](TObject* Sender) { ParallelRadioButtonClick(Sender); };
    VelkarnRadioButton->OnClick = [this](TObject* Sender) { VelkarnRadioButtonClick(Sender); };

    // Needs the three result groups, because the copy command is added to each of them.
    AddCopyCommands();

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    // Comes last because FormCreate draws, and the handlers that it may set off expect a complete
    // window.
    DoCreate();
}

// Runs at the end of construction, through OnCreate. InitVars stays ahead of the two graphics
// calls, and GraphInit ahead of PlotDampFig, so that the first picture is drawn only after both
// preparations.
void TQuavindoForm::FormCreate(TObject* /*Sender*/) {
    InitVars();
    GraphInit();
    PlotDampFig();
}
