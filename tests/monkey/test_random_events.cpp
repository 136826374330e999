// Random user events on the real window, seeded and bounded, with the window's
// invariants checked after every event.
//
//   monkey_random_events [--events N] [--seed S] [Qt Test options]
//
// The default run is a few thousand events; raise the count for a long run. Qt Test ends
// a test function after 300 s; a long run, above all under the sanitizers, needs
// QTEST_FUNCTION_TIMEOUT (in milliseconds) set higher.

#include "WindowDriver.h"
#include "calibration/FaultCause.h"

#include "calibration/FloatFault.h"
#include "calibration/Quavindo_Proc.h"

#include <QTest>

#include <cstring>
#include <map>
#include <random>

namespace {

long eventCount = 3000;
unsigned long seed = 20261222;

// Texts a user may type, hard cases among them.
const char* const HardTexts[] = {
    "1e400",   "1e6000",  "-0",    ".",
    "1,5",     "\t1",     "2.5 ",  "1234567890123456789012345678901234567890",
    "-1e-400", "e5",      "-",     "+.",
    "9e307",   "1e-5200", "0.0004"};
const char* const GoodTexts[] = {"1",    "2",   "5", "10", "0.5", "100",  "20", "5500",
                                 "1000", "2.5", "3", "-5", "-10", "0.02", "8"};
const char RandomChars[] = " +-0123456789.,eEax\t";

// The message texts that a fault may show, each alone or with one of the causes on a line
// of its own; anything else is a defect.
bool KnownFault(const QString& text) {
    const QStringList lines = text.split(u'\n');
    const QString& fault = lines.front();
    if (fault != "Floating point overflow." && fault != "Invalid floating point operation." &&
        fault != "Floating point division by zero.")
        return false;
    if (lines.size() == 1)
        return true;
    for (const TFaultCause& cause : FaultCauses())
        if (lines.size() == 2 && lines[1] == QString::fromUtf8(cause.sentence))
            return true;
    return false;
}

} // namespace

class RandomEventsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowDriver> driver;
    TQuavindoForm* w = nullptr;
    std::mt19937_64 random{seed};

    struct Entry {
        TEdit* box;
        double* quantity;
        double expected;
    };
    std::vector<Entry> entries;

    int Pick(int n) { return int(random() % unsigned(n)); }

    QString RandomText() {
        switch (Pick(3)) {
        case 0:
            return HardTexts[Pick(int(std::size(HardTexts)))];
        case 1:
            return GoodTexts[Pick(int(std::size(GoodTexts)))];
        default: {
            QString text;
            for (int n = Pick(6); n > 0; --n)
                text += QChar(RandomChars[Pick(int(std::strlen(RandomChars)))]);
            return text;
        }
        }
    }

    // What a box's quantity must hold: its text's value, or 0 for a text that is not a
    // number or lies beyond the double range.
    void UpdateExpected() {
        const double parsed = ParsedValue;
        const int32_t code = ValCode;
        for (Entry& entry : entries) {
            if (entry.quantity == &ms && !w->GeophoneRadioButton->Checked()) {
                entry.expected = ms; // a pendulum's mass is derived, not typed
                continue;
            }
            try {
                entry.expected = CheckReal(entry.box->Text()) ? ParsedValue : 0.0;
            } catch (const EOverflow&) {
                entry.expected = 0.0;
            }
        }
        ParsedValue = parsed;
        ValCode = code;
    }

    // Types the text one key at a time, following each box's expected value after every
    // keystroke.
    void TypeKeys(QWidget* target, const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(target, c.toLatin1());
            UpdateExpected();
        }
    }

    void KeyIntoSomething(QWidget* target) {
        switch (Pick(4)) {
        case 0:
            TypeReplacing(target, RandomText());
            break;
        case 1:
            TypeKeys(target, RandomText());
            break;
        case 2:
            QTest::keyClick(target, Qt::Key_Backspace);
            break;
        default:
            QTest::keyClick(target, Pick(2) ? Qt::Key_Up : Qt::Key_Down);
            break;
        }
    }

    // Types plausible values into every box that counts in this stage, so that the
    // random run reaches the later stages too.
    void CompleteRecord() {
        const char* const larger[] = {"100", "10", "8", "1e3"};
        const char* const smaller[] = {"20", "5", "2", "-3"};
        TEdit* const boxes[] = {w->KsEdit, w->L0Edit, w->msEdit, w->RsEdit, w->RdEdit};
        for (TEdit* box : boxes)
            if (box->isVisible() && box->isEnabled() && Pick(3))
                TypeReplacing(box, GoodTexts[Pick(int(std::size(GoodTexts)))]);
        if (!w->A1Edit->isEnabled())
            return;
        TypeReplacing(w->A1Edit, larger[Pick(4)]);
        TypeReplacing(w->AxEdit, smaller[Pick(4)]);
        TypeReplacing(w->TxEdit, GoodTexts[Pick(int(std::size(GoodTexts)))]);
    }

    void TypeReplacing(QWidget* target, const QString& text) {
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        UpdateExpected();
        TypeKeys(target, text);
    }

    // A fault inside a panel click ends the click midway (the stage has moved on, the
    // groups not yet). The next click into the open-coil or the damped record that runs
    // through puts them in step again; a click into the results leaves them as they were.
    bool sequenceInStep = true;

    // Returns whether the event was a click on the stage panel.
    bool RandomEvent() {
        QWidget* editors[] = {w->KsEdit, w->L0Edit, w->msEdit, w->RsEdit,     w->RdEdit,
                              w->A1Edit, w->AxEdit, w->TxEdit, w->A1SpinEdit, w->AxSpinEdit};
        QWidget* buttons[] = {
            w->PendulumRadioButton, w->GeophoneRadioButton, w->D05RadioButton,    w->D07RadioButton,
            w->D1RadioButton,       w->ParallelRadioButton, w->VelkarnRadioButton};
        switch (Pick(9)) {
        case 8:
            CompleteRecord();
            break;
        case 0:
        case 1:
        case 2: {
            QWidget* target = editors[Pick(int(std::size(editors)))];
            if (target->isVisible() && target->isEnabled())
                KeyIntoSomething(target);
            break;
        }
        case 3: {
            auto* spin = Pick(2) ? w->A1SpinEdit : w->AxSpinEdit;
            if (spin->isEnabled())
                driver->Spin(spin, 1 + Pick(3), Pick(2));
            break;
        }
        case 4:
            if (QWidget* focused = QApplication::focusWidget())
                QTest::keyClick(focused, Qt::Key_Tab, Pick(2) ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        case 5: {
            QWidget* button = buttons[Pick(int(std::size(buttons)))];
            if (button->isVisible())
                driver->Click(button);
            break;
        }
        default:
            if (w->ParamReadyPanel->isVisible()) {
                driver->ClickPanel();
                return true;
            }
            break;
        }
        return false;
    }

    void CheckInvariants(long event) {
        const QByteArray where = "after event " + QByteArray::number(qlonglong(event)) +
                                 " (stage " + QByteArray::number(Stage) + ", panel \"" +
                                 w->ParamReadyPanel->text().toUtf8() + "\")";
        UpdateExpected();
        for (const Entry& entry : entries) {
            QVERIFY2(std::memcmp(entry.quantity, &entry.expected, sizeof(double)) == 0,
                     qPrintable(where + " in " + entry.box->objectName().toUtf8() + ": text \"" +
                                entry.box->text().toUtf8() + "\" holds " +
                                QByteArray::number(*entry.quantity, 'g', 17) + ", expected " +
                                QByteArray::number(entry.expected, 'g', 17)));
        }
        QVERIFY2(Stage >= 0 && Stage <= 2, where);
        if (sequenceInStep)
            CheckStageShown(where);
        CheckChoicesShown(where);
    }

    // The groups shown and enabled are those of the stage.
    void CheckStageShown(const QByteArray& where) {
        const bool results = w->ResultGroupBox->isVisible();
        QVERIFY2(w->DampingGroupBox->isVisible() == results &&
                     w->ResistorGroupBox->isVisible() == results &&
                     w->ResistorImage->isVisible() == results,
                 where);
        QVERIFY2(w->GeophoneGroupBox->isEnabled() == (Stage == 0), where);
        QVERIFY2(w->DampGroupBox->isEnabled() == (Stage != 2), where);
        QVERIFY2(w->RdEdit->isVisible() == (Stage != 0), where);
        if (Stage != 2)
            QVERIFY2(!results, where);
    }

    void CheckChoicesShown(const QByteArray& where) {
        const QString caption = w->ParamReadyPanel->text();
        QVERIFY2(caption == "OK" || caption == "Return" || caption == "Restart", where);

        QVERIFY2(DampChoice == 0.5 || DampChoice == 0.707 || DampChoice == 1.0, where);
        const int row = DampChoice == 0.5 ? 0 : DampChoice == 0.707 ? 1 : 2;
        const QWidget* rows[3][3] = {{w->D05RadioButton, w->Rd05Label, w->Gs05Label},
                                     {w->D07RadioButton, w->Rd07Label, w->Gs07Label},
                                     {w->D1RadioButton, w->Rd1Label, w->Gs1Label}};
        for (int r = 0; r < 3; ++r)
            for (const QWidget* control : rows[r])
                QVERIFY2(control->font().bold() == (r == row), where);

        QVERIFY2(N1 == w->A1SpinEdit->Value(), where);
        QVERIFY2(Nx == w->AxSpinEdit->Value(), where);
        QVERIFY2(w->TimeLabel->text() == QString("Time from A%1 to A%2 [seconds]").arg(N1).arg(Nx),
                 where);

        for (const QString& text : driver->boxes().Texts())
            QVERIFY2(KnownFault(text), qPrintable(where + ": " + text.toUtf8()));
    }

  private slots:
    void random_user_events_keep_the_window_consistent() {
        driver = std::make_unique<WindowDriver>();
        w = &driver->form();
        entries = {{w->KsEdit, &Ks, 0}, {w->L0Edit, &L0, 0}, {w->msEdit, &ms, 0},
                   {w->RsEdit, &Rs, 0}, {w->RdEdit, &Rd, 0}, {w->A1Edit, &A1, 0},
                   {w->AxEdit, &Ax, 0}, {w->TxEdit, &Tx, 0}};
        std::map<int, long> stagesSeen;
        int boxesShown = 0;
        for (long event = 0; event < eventCount; ++event) {
            const bool panelClick = RandomEvent();
            QCoreApplication::processEvents();
            if (panelClick) // a click into results only completes a click that ran through
                sequenceInStep = driver->boxes().Count() == 0 && (sequenceInStep || Stage < 2);
            CheckInvariants(event);
            if (QTest::currentTestFailed())
                return;
            boxesShown += driver->boxes().Count();
            driver->boxes().Clear();
            ++stagesSeen[Stage];
        }
        qInfo("%ld events, seed %lu: %d message boxes; stages 0/1/2 seen %ld/%ld/%ld times",
              eventCount, seed, boxesShown, stagesSeen[0], stagesSeen[1], stagesSeen[2]);
        driver.reset();
    }
};

int main(int argc, char** argv) {
    // Our own options first; the rest goes to Qt Test.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--events") == 0 && i + 1 < argc)
            eventCount = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::strtoul(argv[++i], nullptr, 10);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    QApplication app(restCount, rest.data());
    RandomEventsTest test;
    return QTest::qExec(&test, restCount, rest.data());
}

#include "test_random_events.moc"
