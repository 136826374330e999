// The main window as it is built: every control's kind, place, caption, font, start state,
// hint and tab order, the window itself, and what its creation does and does not run.

#include "MessageBoxWatcher.h"

#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"
#include "toolkit/TApplication.h"
#include "toolkit/Types.h"
#include "window/Quavindo1.h"

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Start-state and alignment flags of a control row.
enum Flag : int {
    // The other values are single bits, so a row can combine them: Hidden | Centred is 1 | 8 = 9.
    // Plain stands for visible, enabled, unchecked and left-aligned.
    Plain = 0,
    Hidden = 1 << 0,
    Disabled = 1 << 1,
    Checked = 1 << 2,
    Centred = 1 << 3,
    RightAligned = 1 << 4,
};

// Sizes are in pixels, which do not depend on the screen resolution as points do. At 96 dots per
// inch 10 pt is 10 * 96 / 72 = 13.3, hence 13, and 12 pt is 16.
struct FontWanted {
    int pixelSize; // 0: the control has no font to check
    bool bold;
};

constexpr FontWanted NoFont{0, false};
constexpr FontWanted Regular10pt{13, false};
constexpr FontWanted Bold10pt{13, true};
constexpr FontWanted Bold12pt{16, true};
constexpr FontWanted StatusFont{15, true};

// The runs of blanks are built from counts, because the title is compared exactly and a wrong
// number of blanks in a long literal would be hard to see.
const QString kWindowCaption = QStringLiteral("  Quavindo") + QString(26, u' ') +
                               QStringLiteral("Calibrating Geodynamical Geophones") +
                               QString(56, u' ') + QStringLiteral("Ver.") + QString(3, u' ') +
                               QStringLiteral("07-Nov-2011");

// Whether a control is of the toolkit kind that the layout names, and so of its Qt class.
bool IsOfKind(QWidget* control, const QString& kind) {
    // Two tests are joined for most kinds: dynamic_cast checks the toolkit class, and inherits()
    // checks the Qt class by name through the meta-object. TImage is checked for its toolkit class
    // alone. The lambdas capture nothing, so they convert to plain function pointers, and the
    // table is built once.
    static const std::map<QString, bool (*)(QWidget*)> kinds = {
        {"TEdit", [](QWidget* w) { return dynamic_cast<TEdit*>(w) && w->inherits("QLineEdit"); }},
        {"TLabel", [](QWidget* w) { return dynamic_cast<TLabel*>(w) && w->inherits("QLabel"); }},
        {"TPanel", [](QWidget* w) { return dynamic_cast<TPanel*>(w) && w->inherits("QLabel"); }},
        {"TGroupBox",
         [](QWidget* w) { return dynamic_cast<TGroupBox*>(w) && w->inherits("QGroupBox"); }},
        {"TRadioButton",
         [](QWidget* w) { return dynamic_cast<TRadioButton*>(w) && w->inherits("QRadioButton"); }},
        {"TSpinEdit",
         [](QWidget* w) { return dynamic_cast<TSpinEdit*>(w) && w->inherits("QAbstractSpinBox"); }},
        {"TStatusBar",
         [](QWidget* w) { return dynamic_cast<TStatusBar*>(w) && w->inherits("QStatusBar"); }},
        {"TImage", [](QWidget* w) { return dynamic_cast<TImage*>(w) != nullptr; }},
    };
    const auto found = kinds.find(kind);
    // A kind that is not in the table gives false, so a misspelt name in a row fails its test
    // instead of passing unchecked.
    return found != kinds.end() && found->second(control);
}

// The text a control shows as its caption.
QString CaptionOf(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    // Serves both TLabel and TPanel, since IsOfKind expects each of them to be a QLabel.
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QRadioButton*>(control))
        return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(control))
        return box->title();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->text();
    if (auto* bar = qobject_cast<QStatusBar*>(control))
        return bar->currentMessage();
    // Reached by the images, which have no caption. A null QString compares equal to the "" in
    // their rows.
    return QString();
}

QColor PixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

} // namespace

// Builds a new form for each test and each data row, without showing it. Tests that need focus,
// real pixels or a window frame call Show() first. The calibration values are globals that outlive
// the form, so the tests rely on its creation to reset them and set by hand those they need.
class LayoutTest : public QObject {
    Q_OBJECT

    MessageBoxWatcher boxes;
    std::unique_ptr<TQuavindoForm> form;
    // Running total of shown errors as it stood before the form was built;
    // building_runs_no_handler compares against it to see whether creation added any.
    int errorsBefore = 0;

    // Searches all levels below the form and gives null for an unknown name, so callers check the
    // result first. The form itself is not among its own children and cannot be found this way.
    QWidget* Control(const QString& name) const { return form->findChild<QWidget*>(name); }

    void Show() {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // The values must be streamed in the order in which the data function adds its columns. The
    // font goes in as two columns, an int and a bool, which Qt Test can store without a registered
    // type. The control's name doubles as the row name, so a failure points at the control.
    static void AddControl(const char* name, const char* kind, const char* parent,
                           const QRect& bounds, const QString& caption, FontWanted font,
                           int flags = Plain) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                            << QString::fromLatin1(parent) << bounds << caption << font.pixelSize
                            << font.bold << flags;
    }

    static void AddHint(const char* name, const QString& hint, bool tooltip) {
        QTest::newRow(name) << QString::fromLatin1(name) << hint << tooltip;
    }

    // Every field of the window with its name, in declaration order.
    std::vector<std::pair<QWidget*, QString>> Fields() const {
// Takes the pointer and its spelling from one token, so the two cannot drift apart: FIELD(RdEdit)
// becomes the pair of form->RdEdit and "RdEdit".
#define FIELD(f) std::pair<QWidget*, QString>(form->f, QStringLiteral(#f))
        return {
            FIELD(GeophoneGroupBox),
            FIELD(PendulumRadioButton),
            FIELD(GeophoneRadioButton),
            FIELD(StatusBar),
            FIELD(KsEdit),
            FIELD(L0Edit),
            FIELD(msEdit),
            FIELD(DampImage),
            FIELD(DampGroupBox),
            FIELD(RdEdit),
            FIELD(RdLabel),
            FIELD(ParamReadyPanel),
            FIELD(A1Edit),
            FIELD(AxEdit),
            FIELD(A1Label),
            FIELD(AxLabel),
            FIELD(ResultGroupBox),
            FIELD(GsLabel),
            FIELD(fsLabel),
            FIELD(Ds0Label),
            FIELD(GsNameLabel),
            FIELD(fsNameLabel),
            FIELD(Ds0NameLabel),
            FIELD(RsEdit),
            FIELD(RsLabel),
            FIELD(A1SpinEdit),
            FIELD(AxSpinEdit),
            FIELD(AmpnNameLabel),
            FIELD(TimeLabel),
            FIELD(TxEdit),
            FIELD(To1Label),
            FIELD(ToXLabel),
            FIELD(DampingGroupBox),
            FIELD(D05RadioButton),
            FIELD(D07RadioButton),
            FIELD(D1RadioButton),
            FIELD(Rd05Label),
            FIELD(Rd07Label),
            FIELD(Rd1Label),
            FIELD(DampResistorLabel),
            FIELD(Gs05Label),
            FIELD(Gs07Label),
            FIELD(Gs1Label),
            FIELD(ResistorGroupBox),
            FIELD(ParallelRadioButton),
            FIELD(VelkarnRadioButton),
            FIELD(ResistorImage),
        };
#undef FIELD
    }

  private slots:
    // Qt Test runs this before each test function and each data row. The message boxes are cleared
    // and the error count is taken before the form is built, so that anything raised during
    // creation is seen.
    void init() {
        // Only the spin-box handlers write NumText2; it stays empty while none has run.
        NumText2.clear();
        boxes.Clear();
        errorsBefore = TApplication::Instance().ShownErrors();
        form = std::make_unique<TQuavindoForm>();
    }

    void cleanup() {
        // A message box that a test did not expect fails it here.
        QCOMPARE(boxes.Texts(), QStringList());
        // The application object outlives the form, so its hint bar is cleared before the form is
        // destroyed; otherwise it could keep a pointer to a bar that is gone.
        TApplication::Instance().SetHintBar(nullptr);
        form.reset();
        // The form is owned by the unique_ptr, and this global is a second pointer to it that
        // would dangle after the reset.
        QuavindoForm = nullptr;
    }

    // Qt Test finds this function by its _data suffix, runs it to fill the table and then calls
    // the test once per row. Bounds are relative to the parent, so msEdit at (24, 88) in a group
    // at (8, 0) lies at (32, 88) in the window.
    void every_control_is_built_with_its_kind_place_caption_font_and_start_state_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("flags");

        // Compared with the object name of the parent widget, so it has to match the name the form
        // gives itself.
        const char* window = "QuavindoForm";
        AddControl("DampImage", "TImage", window, {216, 0, 657, 377}, "", NoFont);
        // Shares its lower right corner with DampImage: 568 + 305 = 216 + 657 = 873 across, and
        // 136 + 241 = 377 down.
        AddControl("ResistorImage", "TImage", window, {568, 136, 305, 241}, "", NoFont, Hidden);
        AddControl("GeophoneGroupBox", "TGroupBox", window, {8, 0, 201, 177}, " Geophone ",
                   Bold10pt);
        // The bar closes the client area at the bottom: 544 + 21 = 565, the smallest height the
        // window accepts.
        AddControl("StatusBar", "TStatusBar", window, {0, 544, 876, 21},
                   " Insert Geophone Parameters", StatusFont);
        AddControl("DampGroupBox", "TGroupBox", window, {8, 184, 201, 217},
                   " External Damping removed ", Bold10pt);
        AddControl("ParamReadyPanel", "TPanel", window, {64, 512, 89, 25}, "OK", Bold12pt,
                   Hidden | Centred);
        AddControl("ResultGroupBox", "TGroupBox", window, {8, 408, 201, 97}, " Geophone Parameter ",
                   Bold10pt, Hidden);
        AddControl("DampingGroupBox", "TGroupBox", window, {216, 384, 409, 121},
                   " Damping Resistor ", Bold10pt, Hidden);
        AddControl("ResistorGroupBox", "TGroupBox", window, {632, 384, 169, 121},
                   " Resistor Application ", Bold10pt, Hidden);

        const char* geophone = "GeophoneGroupBox";
        AddControl("RsLabel", "TLabel", geophone, {24, 120, 134, 16}, "Coil resistance [Ohms]",
                   Regular10pt, Centred);
        AddControl("PendulumRadioButton", "TRadioButton", geophone, {8, 24, 161, 17},
                   QStringLiteral("Ks [kg*m²]") + QString(13, u' ') + "l [m]", Regular10pt);
        AddControl("GeophoneRadioButton", "TRadioButton", geophone, {8, 72, 73, 17}, "ms [kg]",
                   Regular10pt, Checked);
        // Ks and l belong to the pendulum, and the geophone button is the checked one at start, so
        // these two boxes begin disabled while msEdit is enabled.
        AddControl("KsEdit", "TEdit", geophone, {24, 40, 73, 24}, "", Bold10pt, Disabled);
        AddControl("L0Edit", "TEdit", geophone, {112, 40, 73, 24}, "", Bold10pt, Disabled);
        AddControl("msEdit", "TEdit", geophone, {24, 88, 73, 24}, "", Bold10pt);
        AddControl("RsEdit", "TEdit", geophone, {64, 136, 73, 24}, "", Bold10pt);

        const char* damp = "DampGroupBox";
        // The calibration begins with the record taken without external damping, so the resistor's
        // label and entry box start hidden.
        AddControl("RdLabel", "TLabel", damp, {16, 25, 154, 16}, "Damping Resistor [Ohms]",
                   Regular10pt, Hidden | Centred);
        AddControl("A1Label", "TLabel", damp, {8, 96, 18, 20}, "A", Bold10pt);
        AddControl("AxLabel", "TLabel", damp, {8, 128, 17, 20}, "A", Bold10pt);
        AddControl("AmpnNameLabel", "TLabel", damp, {32, 80, 121, 16}, "Amplitude from .. to ..",
                   Regular10pt, Centred);
        AddControl("TimeLabel", "TLabel", damp, {8, 168, 185, 16}, "Time from A1 to A2 [seconds]",
                   Regular10pt, Centred);
        AddControl("To1Label", "TLabel", damp, {72, 96, 33, 16}, "to A 2", Regular10pt);
        AddControl("ToXLabel", "TLabel", damp, {72, 128, 33, 16}, "to A 3", Regular10pt);
        AddControl("RdEdit", "TEdit", damp, {64, 41, 73, 24}, "", Bold10pt, Hidden);
        AddControl("A1Edit", "TEdit", damp, {112, 96, 73, 24}, "", Bold10pt);
        AddControl("AxEdit", "TEdit", damp, {112, 128, 73, 24}, "", Bold10pt);
        // The numbers shown in the spin boxes must agree with N1 = 1 and Nx = 2, which the form's
        // creation sets.
        AddControl("A1SpinEdit", "TSpinEdit", damp, {24, 96, 41, 26}, "1", Bold10pt);
        AddControl("AxSpinEdit", "TSpinEdit", damp, {24, 128, 41, 26}, "2", Bold10pt);
        AddControl("TxEdit", "TEdit", damp, {64, 184, 73, 24}, "", Bold10pt);

        const char* result = "ResultGroupBox";
        // The three result labels hold "n/a" until a handler fills them, which
        // building_runs_no_handler uses as a sign that none has run.
        AddControl("GsLabel", "TLabel", result, {120, 24, 65, 16}, "n/a", Bold10pt);
        AddControl("fsLabel", "TLabel", result, {120, 48, 65, 16}, "n/a", Bold10pt);
        AddControl("Ds0Label", "TLabel", result, {120, 72, 67, 16}, "n/a", Bold10pt);
        AddControl("GsNameLabel", "TLabel", result, {24, 24, 59, 16}, "Gs [Vs/m]", Regular10pt);
        AddControl("fsNameLabel", "TLabel", result, {24, 48, 37, 16}, "fs [Hz]", Regular10pt);
        AddControl("Ds0NameLabel", "TLabel", result, {24, 72, 24, 16}, "Ds0", Regular10pt);

        const char* damping = "DampingGroupBox";
        AddControl("Rd05Label", "TLabel", damping, {144, 48, 73, 16}, "", Regular10pt,
                   RightAligned);
        // The row for 0.707 is bold throughout, in the button and both value labels, because that
        // damping is checked at start.
        AddControl("Rd07Label", "TLabel", damping, {144, 72, 73, 16}, "", Bold10pt, RightAligned);
        AddControl("Rd1Label", "TLabel", damping, {144, 96, 73, 16}, "", Regular10pt, RightAligned);
        AddControl("DampResistorLabel", "TLabel", damping, {8, 24, 393, 16},
                   "Damping Ds" + QString(9, u' ') + "Resistor  Rd [Ohms]" + QString(10, u' ') +
                       "Geophone Gain  [Vs/m]",
                   Regular10pt);
        AddControl("Gs05Label", "TLabel", damping, {296, 48, 73, 16}, "", Regular10pt,
                   RightAligned);
        AddControl("Gs07Label", "TLabel", damping, {296, 72, 75, 16}, "", Bold10pt, RightAligned);
        AddControl("Gs1Label", "TLabel", damping, {296, 96, 73, 16}, "", Regular10pt, RightAligned);
        AddControl("D05RadioButton", "TRadioButton", damping, {8, 48, 49, 17}, " 0.5", Regular10pt);
        AddControl("D07RadioButton", "TRadioButton", damping, {8, 72, 57, 17}, "0.707", Bold10pt,
                   Checked);
        AddControl("D1RadioButton", "TRadioButton", damping, {8, 96, 49, 17}, "1.0", Regular10pt);

        const char* resistor = "ResistorGroupBox";
        AddControl("ParallelRadioButton", "TRadioButton", resistor, {8, 32, 145, 17},
                   "Parallel to Signal Coil", Regular10pt, Checked);
        AddControl("VelkarnRadioButton", "TRadioButton", resistor, {8, 80, 145, 17},
                   "Velkarn Application", Regular10pt);
    }
    void every_control_is_built_with_its_kind_place_caption_font_and_start_state() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QRect, bounds);
        QFETCH(QString, caption);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(int, flags);

        QWidget* control = Control(name);
        // Comes first because the lines below dereference the pointer.
        QVERIFY2(control, qPrintable(name));
        QVERIFY2(IsOfKind(control, kind), qPrintable(kind));
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), bounds);
        QCOMPARE(CaptionOf(control), caption);
        if (pixelSize > 0) {
            QCOMPARE(control->font().pixelSize(), pixelSize);
            QCOMPARE(control->font().bold(), bold);
        }
        // The form is not shown in this test, so isVisible() would be false for all controls.
        // isVisibleTo asks whether the control would appear if its parent did, which leaves its
        // own flag alone: GsLabel counts as visible although its group is hidden.
        QCOMPARE(control->isVisibleTo(control->parentWidget()), !(flags & Hidden));
        QCOMPARE(control->isEnabled(), !(flags & Disabled));
        if (auto* button = qobject_cast<QRadioButton*>(control))
            QCOMPARE(button->isChecked(), bool(flags & Checked));
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // Centred is tested before RightAligned and would win if a row had both. For Hidden |
            // Centred the flags are 9, and 9 & 8 is not zero, so AlignHCenter is expected.
            const Qt::Alignment horizontal = flags & Centred        ? Qt::AlignHCenter
                                             : flags & RightAligned ? Qt::AlignRight
                                                                    : Qt::AlignLeft;
            // The mask removes the vertical part of the alignment, which the table does not
            // describe.
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, horizontal);
        }
    }

    void every_field_holds_the_control_of_its_own_name() {
        const auto fields = Fields();
        // Keeps the list in Fields() in step with the form: a control dropped from the list would
        // otherwise go unnoticed here and in the resize test. QCOMPARE needs both sides to have
        // one type, hence the size_t.
        QCOMPARE(fields.size(), size_t(47));
        for (const auto& [control, name] : fields) {
            QVERIFY2(control, qPrintable(name));
            // Two members assigned the wrong way round would both be valid pointers; comparing the
            // object name with the member name tells them apart.
            QCOMPARE(control->objectName(), name);
        }
        // The form's constructor or its callees must set the global pointer, since the test does
        // not do so itself.
        QCOMPARE(QuavindoForm, form.get());
    }

    // The hints are compared exactly, leading and trailing blanks included. The flag tells whether
    // the same text must also be set as the Qt tooltip.
    void every_control_has_its_listed_hint_and_only_the_marked_ones_show_it_as_tooltip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("tooltip");
        AddHint("QuavindoForm", "", false);
        AddHint("KsEdit", " Inertial Moment", true);
        AddHint("L0Edit", " Reduced Pendulum Length", true);
        AddHint("msEdit", " Seismic Mass", true);
        AddHint("RsEdit", " Signal Coil Resistance", true);
        // The two literals join into one hint of a single line; the blank before "obtain" stands
        // at the end of the first.
        AddHint("RdEdit",
                " Damping Resistor in parallel to Signal Coil --> Try Resistance Value to "
                "obtain a damping of 20 .. 50% per period near 0.5",
                true);
        AddHint("A1Edit", " First used Amplitude Maximum", false);
        AddHint("AxEdit", " Second Amplitude Maximum", false);
        // A single blank is not the same as no hint: the rows below expect an empty text, this one
        // expects " ".
        AddHint("A1SpinEdit", " ", false);
        AddHint("D07RadioButton", " Recommended Geophone Damping", false);
        AddHint("ParallelRadioButton", " Geophone Gain reduced by Damping Resistor", false);
        AddHint("VelkarnRadioButton",
                " Full Geophone Gain; after an invention of Dr. Velkarn" + QString(2, u' '), false);
        // Controls that must have no hint are listed too, so that a text attached to the wrong one
        // of them is caught.
        for (const char* none :
             {"GeophoneGroupBox", "DampGroupBox", "ResultGroupBox", "DampingGroupBox",
              "ResistorGroupBox", "StatusBar", "TxEdit", "AxSpinEdit", "PendulumRadioButton",
              "GeophoneRadioButton", "D05RadioButton", "D1RadioButton", "ParamReadyPanel",
              "DampImage", "ResistorImage", "TimeLabel", "RsLabel", "Rd07Label", "GsLabel"})
            AddHint(none, "", false);
    }
    void every_control_has_its_listed_hint_and_only_the_marked_ones_show_it_as_tooltip() {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QFETCH(bool, tooltip);
        // Control() looks only below the form, so the form's own row is handled here.
        QWidget* control = name == form->objectName() ? form.get() : Control(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(Hint(control), hint);
        // A control that is not marked may have a hint but must have no tooltip. A null QString
        // and an empty one compare equal.
        QCOMPARE(control->toolTip(), tooltip ? hint : QString());
    }

    void tab_key_visits_the_start_state_entries_in_the_listed_order() {
        Show();
        // Widgets get the keyboard focus only in the active window; without this focusWidget()
        // could be null or lie elsewhere.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The unchecked pendulum button, the disabled Ks and L0 boxes and the hidden Rd box
        // and result groups are left out.
        const QList<QWidget*> expected = {
            form->msEdit,     form->RsEdit,     form->A1Edit, form->AxEdit,
            form->A1SpinEdit, form->AxSpinEdit, form->TxEdit, form->GeophoneRadioButton,
            form->msEdit};
        // Starts on the last stop of the round, so the first Tab wraps to msEdit. Nine presses
        // pass all eight stops and reach msEdit again, which proves that the round closes.
        form->GeophoneRadioButton->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visited;
        for (int i = 0; i < expected.size(); ++i) {
            // The key goes to whatever holds the focus at that moment, so each step continues from
            // where the last one landed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // A spin box takes the focus through its inner line edit.
            if (focus && qobject_cast<QAbstractSpinBox*>(focus->parentWidget()))
                focus = focus->parentWidget();
            visited << focus;
        }
        QCOMPARE(visited, expected);
    }

    // Covers what the Tab key test cannot: entries that are hidden, disabled or unchecked at start
    // are skipped by Tab but still have a place in the focus chain.
    void focus_chain_follows_the_listed_tab_order_of_every_entry() {
        const QList<QWidget*> listed = {form->PendulumRadioButton,
                                        form->GeophoneRadioButton,
                                        form->KsEdit,
                                        form->L0Edit,
                                        form->msEdit,
                                        form->RsEdit,
                                        form->RdEdit,
                                        form->A1Edit,
                                        form->AxEdit,
                                        form->A1SpinEdit,
                                        form->AxSpinEdit,
                                        form->TxEdit,
                                        form->D05RadioButton,
                                        form->D07RadioButton,
                                        form->D1RadioButton,
                                        form->ParallelRadioButton,
                                        form->VelkarnRadioButton};
        QList<QWidget*> chain;
        QWidget* w = form.get();
        // The chain is a ring that begins and ends at the form, so the condition is tested after
        // the first step; a plain while loop would stop at once. Labels, groups and the inner
        // parts of spin boxes are in the ring too and are filtered out by the list.
        do {
            if (listed.contains(w))
                chain << w;
            w = w->nextInFocusChain();
        } while (w != form.get());
        QCOMPARE(chain, listed);
        // Only the checked button of each group is a tab stop; the panel and the status
        // bar never are.
        for (QWidget* control : listed)
            if (auto* button = qobject_cast<QRadioButton*>(control))
                QVERIFY2(bool(button->focusPolicy() & Qt::TabFocus) == button->isChecked(),
                         qPrintable(button->objectName()));
        QVERIFY(!(form->ParamReadyPanel->focusPolicy() & Qt::TabFocus));
        QVERIFY(!(form->StatusBar->focusPolicy() & Qt::TabFocus));
    }

    void window_has_its_caption_font_and_only_a_close_box_and_can_be_resized() {
        QCOMPARE(form->windowTitle(), kWindowCaption);
        QCOMPARE(form->font().pixelSize(), 11);
        QVERIFY(!form->font().bold());
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::Window));
        // This flag turns off the default title bar buttons, so that just those asked for by the
        // other hints appear.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
        // Qt fixes a window's size by making the minimum and the maximum equal; if they differ, it
        // can be resized.
        QVERIFY(form->minimumSize() != form->maximumSize());
    }

    void outer_frame_stands_at_its_place_with_its_size_after_show() {
        Show();
        // Placing a window can take some time after show(), so the comparison is repeated until it
        // holds or times out.
        QTRY_COMPARE(form->frameGeometry(), QRect(351, 128, 884, 592));
        // The thickness of the frame depends on the platform, so the client area is read from the
        // form and not derived from the outer size.
        const QRect client = form->rect();
        QCOMPARE(form->StatusBar->geometry(), QRect(0, client.height() - 21, client.width(), 21));
    }

    // One row changes both sides and one just the width. At 1100 x 700 the bar's top moves to 700
    // - 21 = 679; at 1000 x 565 it stays at 544 and the bar becomes wider.
    void resizing_keeps_the_controls_in_place_while_the_status_bar_follows_the_bottom_edge_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wider and taller") << QSize(1100, 700);
        QTest::newRow("wider only") << QSize(1000, 565);
    }
    void resizing_keeps_the_controls_in_place_while_the_status_bar_follows_the_bottom_edge() {
        QFETCH(QSize, size);
        Show();
        std::map<QWidget*, QRect> before;
        for (const auto& [control, name] : Fields())
            if (control != form->StatusBar)
                before[control] = control->geometry();
        // All 47 fields except the status bar. The map is keyed by pointer, so two fields that
        // held the same control would also lower this count.
        QCOMPARE(before.size(), size_t(46));

        form->resize(size);
        // Waits for the new size to be in force before the positions are compared; a check made
        // earlier could pass on the old layout.
        QTRY_COMPARE(form->size(), size);
        for (const auto& [control, geometry] : before)
            QVERIFY2(control->geometry() == geometry, qPrintable(control->objectName()));
        QCOMPARE(form->StatusBar->geometry(), QRect(0, size.height() - 21, size.width(), 21));
    }

    void resistor_image_lies_above_the_lower_right_corner_of_the_plot() {
        Show();
        // The picture is built hidden, and childAt() passes over hidden children.
        form->ResistorImage->SetVisible(true);
        // childAt() gives the topmost child at a point, and both images cover this one, so the
        // answer shows which lies in front.
        QCOMPARE(form->childAt(600, 200), form->ResistorImage);
        // The last pixel inside the picture: 568 + 305 - 1 = 872 and 136 + 241 - 1 = 376. The two
        // checks below are one pixel outside its left and its upper edge, at 567 and 135.
        QCOMPARE(form->childAt(872, 376), form->ResistorImage);
        QCOMPARE(form->childAt(567, 200), form->DampImage);
        QCOMPARE(form->childAt(600, 135), form->DampImage);
    }

    void
    window_shows_white_behind_its_controls_entry_boxes_in_window_colour_and_the_bar_in_button_face() {
        Show();
        // Renders the window with its children into an image, so the colours tested are those
        // really painted and not just the ones set.
        const QImage shot = form->grab().toImage();
        const QColor white(Qt::white);
        QCOMPARE(PixelAt(shot, 212, 250), white);          // between the entry groups and the plot
        QCOMPARE(PixelAt(shot, 700, 450), white);          // where the hidden result groups stand
        QCOMPARE(PixelAt(shot, 100, 520), white);          // where the hidden panel stands
        QCOMPARE(PixelAt(shot, 8 + 190, 0 + 100), white);  // inside the geophone group
        QCOMPARE(PixelAt(shot, 8 + 150, 184 + 60), white); // inside the damping group
        // The box's geometry is relative to its group, so the group's position is added: (24, 88)
        // becomes (32, 88), and the centre is (68, 99). The box is empty at start, so no text
        // covers that pixel.
        const QRect massBox = form->msEdit->geometry().translated(form->GeophoneGroupBox->pos());
        QCOMPARE(PixelAt(shot, massBox.center().x(), massBox.center().y()), ToQColor(clWindow));
        const QRect bar = form->StatusBar->geometry();
        QCOMPARE(PixelAt(shot, bar.center().x(), bar.bottom() - 2), ToQColor(clBtnFace));
        QCOMPARE(form->StatusBar->font().family(), MakeFont(Tahoma, 15, TFontStyle::Bold).family());
    }

    void building_runs_no_handler() {
        // The edit handlers would colour the boxes and run the readiness test, which paints
        // the panel yellow; the spin handlers write NumText2; the damping button's handler
        // would draw the response curve, which faults before any computation, and the
        // parallel button's would fill the result labels and load the circuit picture.
        for (TEdit* box : {form->KsEdit, form->L0Edit, form->msEdit, form->RsEdit, form->RdEdit,
                           form->A1Edit, form->AxEdit, form->TxEdit})
            QVERIFY2(box->Color() == clWindow, qPrintable(box->objectName()));
        // Lime is the colour from creation. Yellow here would mean that an edit handler had run
        // the readiness test.
        QCOMPARE(form->ParamReadyPanel->Color(), clLime);
        QCOMPARE(NumText2, std::string());
        QCOMPARE(form->GsLabel->Caption(), std::string("n/a"));
        QCOMPARE(form->Gs07Label->Caption(), std::string());
        QVERIFY(form->ResistorImage->Picture().isNull());
        // Compared with the total taken in init(), because the count belongs to the application
        // object and may include errors from earlier tests.
        QCOMPARE(TApplication::Instance().ShownErrors(), errorsBefore);
    }

    void creation_sets_the_start_values_and_draws_the_decay_illustration() {
        // Values a previous calibration could have left; creation starts afresh.
        TApplication::Instance().SetHintBar(nullptr);
        // The form from init() has to go before the globals are changed, so that the one built
        // below is the only form and does its start-up with these values in place.
        form.reset();
        // The values are chosen to differ from the start values, so that a reset which was left
        // out shows up in the checks that follow.
        Stage = 2;
        N1 = 4;
        Nx = 7;
        DampChoice = 1.0;
        A1 = 3.5;
        ms = 2.0;
        form = std::make_unique<TQuavindoForm>();
        QCOMPARE(Stage, 0);
        QCOMPARE(N1, 1);
        QCOMPARE(Nx, 2);
        QCOMPARE(DampChoice, 0.707);
        QCOMPARE(A1, 0.0);
        QCOMPARE(ms, 0.0);
        QCOMPARE(PlotRight, 652);
        QCOMPARE(PlotMid, 186);

        Show();
        // Only the plot is grabbed, so the coordinates below count from its own upper left corner
        // and not from the window's.
        const QImage plot = form->DampImage->grab().toImage();
        QCOMPARE(PixelAt(plot, 70, 300), QColor(Qt::red));  // block behind the wave's start
        QCOMPARE(PixelAt(plot, 5, 100), QColor(Qt::black)); // vertical axis
        QCOMPARE(PixelAt(plot, 60, 29), QColor(Qt::blue));  // first point of the wave
        // A point clear of the wave and the axes, which must keep the background colour.
        QCOMPARE(PixelAt(plot, 600, 350), QColor(Qt::white));
    }

    // Each row pairs a box with one quantity. The test then looks at all eight quantities, so that
    // a box wired to a neighbour's handler fails twice: its own value stays 0 and the other
    // becomes 2.5.
    void each_entry_box_hands_its_change_to_the_handler_of_its_own_quantity_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("KsEdit feeds Ks") << "KsEdit"
                                         << "Ks";
        QTest::newRow("L0Edit feeds L0") << "L0Edit"
                                         << "L0";
        QTest::newRow("msEdit feeds ms") << "msEdit"
                                         << "ms";
        QTest::newRow("RsEdit feeds Rs") << "RsEdit"
                                         << "Rs";
        QTest::newRow("RdEdit feeds Rd") << "RdEdit"
                                         << "Rd";
        QTest::newRow("A1Edit feeds A1") << "A1Edit"
                                         << "A1";
        QTest::newRow("AxEdit feeds Ax") << "AxEdit"
                                         << "Ax";
        QTest::newRow("TxEdit feeds Tx") << "TxEdit"
                                         << "Tx";
    }
    void each_entry_box_hands_its_change_to_the_handler_of_its_own_quantity() {
        QFETCH(QString, box);
        QFETCH(QString, quantity);
        // Holds the addresses of the globals, not their values, so the loop at the end reads what
        // the handler wrote after the map was made.
        const std::map<QString, double*> quantities = {{"Ks", &Ks}, {"L0", &L0}, {"ms", &ms},
                                                       {"Rs", &Rs}, {"Rd", &Rd}, {"A1", &A1},
                                                       {"Ax", &Ax}, {"Tx", &Tx}};
        auto* edit = form->findChild<TEdit*>(box);
        QVERIFY(edit);
        // Text set from code counts as a change like typing does, so this works for KsEdit and
        // L0Edit, which are disabled, and for RdEdit, which is hidden.
        edit->SetText("2.5");
        // The expected 0.0 relies on the form's creation having cleared the quantities. QCOMPARE
        // treats doubles as relative values, so against 0.0 nothing but an exact zero passes.
        for (const auto& [name, value] : quantities)
            QCOMPARE(*value, name == quantity ? 2.5 : 0.0);
    }

    void spin_boxes_radio_buttons_and_the_panel_run_their_own_handlers() {
        // Raising the first maximum to 4 takes it past the second, which stood at 2, so Nx moves
        // on to 5. The caption of the time box is rebuilt from both numbers.
        form->A1SpinEdit->SetValue(4);
        QCOMPARE(N1, 4);
        QCOMPARE(Nx, 5);
        QCOMPARE(form->TimeLabel->Caption(), std::string("Time from A4 to A5 [seconds]"));
        // The second number can also be moved by itself, and need not be the direct neighbour of
        // the first.
        form->AxSpinEdit->SetValue(8);
        QCOMPARE(Nx, 8);

        // Choosing the instrument swaps which boxes can be filled in: Ks for the pendulum, ms for
        // the geophone. Both directions are tried, as the geophone is already checked at start.
        form->PendulumRadioButton->SetChecked(true);
        QVERIFY(form->KsEdit->isEnabled());
        QVERIFY(!form->msEdit->isEnabled());
        form->GeophoneRadioButton->SetChecked(true);
        QVERIFY(!form->KsEdit->isEnabled());
        QVERIFY(form->msEdit->isEnabled());

        // A natural period of 1 s, so that the response curve can be drawn.
        Ts = 1.0;
        // Has to be set before the first damping button is checked, because the handlers of those
        // buttons draw the response curve from these values.
        fs = 1.0;
        form->D05RadioButton->SetChecked(true);
        QCOMPARE(DampChoice, 0.5);
        QCOMPARE(form->D05RadioButton->FontStyle(), TFontStyle::Bold);
        form->D1RadioButton->SetChecked(true);
        QCOMPARE(DampChoice, 1.0);
        // Left for last: this button is checked at start, and checking it again would change
        // nothing, so its handler runs only after another one was chosen.
        form->D07RadioButton->SetChecked(true);
        QCOMPARE(DampChoice, 0.707);

        // Comes before the parallel button for the same reason, since that one is checked at
        // start.
        form->VelkarnRadioButton->SetChecked(true);
        QCOMPARE(form->fsLabel->Caption(), RealToText(1.0));
        // QImage compares the pixels, so this tells which of the two circuit pictures was loaded.
        // The file names are relative, so the test must run in the directory that holds them.
        QCOMPARE(form->ResistorImage->Picture(), QImage("opv.jpg"));
        form->ParallelRadioButton->SetChecked(true);
        QCOMPARE(form->ResistorImage->Picture(), QImage("coil.jpg"));

        // The panel's "OK" accepts the first record.
        ms = 1.0;
        // The mouse click below needs a window on the screen, and the panel is built hidden, so
        // both are shown first.
        Show();
        form->ParamReadyPanel->SetVisible(true);
        QTest::mouseClick(form->ParamReadyPanel, Qt::LeftButton);
        QCOMPARE(Stage, 1);
        // The word "removed" goes from the caption, since the second record is the one taken with
        // the resistor connected.
        QCOMPARE(form->DampGroupBox->Caption(), std::string(" External Damping "));
    }
};

QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
