// quavindo-calc against the window: the same entries typed into the window and given to
// the program, through its options and through a table, give the same texts, and a
// calibration that faults in the window faults in the program with the same message.
#include "CalcRun.h"
#include "WindowDriver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One calibration as the user types it; the first maximum number is always 1.
struct Case {
    // Picks which entries count: true uses moment and length, false uses mass. The unused ones may
    // hold any text, because the window, option and table routes all branch on this flag.
    bool pendulum = false;
    QString mass, moment, length, coil, resistor;
    QString openA1, openAx, openT, dampedA1, dampedAx, dampedT;
    // Declared last so that a braced list can leave both numbers out and keep 3.
    int openNx = 3, dampedNx = 3;
};

// The two-string arg() fills %1 and %2 in one pass, then each later call fills the lowest marker
// left. "100", "20", 3 and "1" give "100,20,1,3,1", where the fixed third field is the first
// maximum number.
QString Record(const QString& a1, const QString& ax, int nx, const QString& t) {
    return QStringLiteral("%1,%2,1,%3,%4").arg(a1, ax).arg(nx).arg(t);
}

QStringList OptionsOf(const Case& c) {
    QStringList args;
    if (c.pendulum)
        args << "--moment" << c.moment << "--length" << c.length;
    else
        args << "--mass" << c.mass;
    args << "--coil" << c.coil << "--resistor" << c.resistor << "--open"
         << Record(c.openA1, c.openAx, c.openNx, c.openT) << "--damped"
         << Record(c.dampedA1, c.dampedAx, c.dampedNx, c.dampedT);
    return args;
}

// Builds a header and one row. Each branch adds to both strings together, so a heading and its
// value stay in the same position.
QByteArray TableOf(const Case& c) {
    QString header = "id;";
    QString row = "row1;";
    if (c.pendulum) {
        header += "moment;length;";
        row += c.moment + ";" + c.length + ";";
    } else {
        header += "mass;";
        row += c.mass + ";";
    }
    header += "coil;resistor;open_A1;open_Ax;open_N1;open_Nx;open_T;"
              "damped_A1;damped_Ax;damped_N1;damped_Nx;damped_T";
    // Qt reads %10 as marker ten, not as %1 and a zero. The calls must follow marker order, since
    // each fills the lowest ones left: the first worked example becomes
    // "row1;1;5500;20000;100;20;1;3;1;100;5;1;3;1".
    row += QStringLiteral("%1;%2;%3;%4;1;%5;%6;%7;%8;1;%9;%10")
               .arg(c.coil, c.resistor, c.openA1, c.openAx)
               .arg(c.openNx)
               .arg(c.openT, c.dampedA1, c.dampedAx)
               .arg(c.dampedNx)
               .arg(c.dampedT);
    return (header + "\r\n" + row + "\r\n").toUtf8();
}

// The texts of the window's result labels, under the names the program uses.
using LabelTexts = QMap<QString, QString>;

} // namespace

// Must stand at global scope, outside the unnamed namespace. It lets QtTest carry a Case through
// addColumn and QFETCH.
Q_DECLARE_METATYPE(Case)

class CalcWindowTest : public QObject {
    Q_OBJECT

    // Types the case into a fresh window; returns its label texts, or the fault message.
    LabelTexts ThroughTheWindow(const Case& c, QString& fault) {
        // The form belongs to this local driver, so every call starts afresh and the captions are
        // copied into strings before it goes.
        WindowDriver driver;
        TQuavindoForm& w = driver.form();
        if (c.pendulum) {
            driver.Click(w.PendulumRadioButton);
            driver.Type(w.KsEdit, c.moment);
            driver.Type(w.L0Edit, c.length);
        } else {
            driver.Type(w.msEdit, c.mass);
        }
        driver.Type(w.RsEdit, c.coil);
        driver.Type(w.A1Edit, c.openA1);
        driver.Type(w.AxEdit, c.openAx);
        // Spin takes a difference, not a target. This one counts from 2 in a fresh form: openNx 3
        // gives one step, openNx 2 gives none.
        driver.Spin(w.AxSpinEdit, c.openNx - 2);
        driver.Type(w.TxEdit, c.openT);
        // Ends the open record. The damped record is typed into the same A1, Ax, spin and Tx
        // controls, so this click has to come before they are overwritten.
        driver.ClickPanel();
        driver.Type(w.RdEdit, c.resistor);
        driver.Type(w.A1Edit, c.dampedA1);
        driver.Type(w.AxEdit, c.dampedAx);
        // Counts from the value now shown, because the spin control has already been used for the
        // open record.
        driver.Spin(w.AxSpinEdit, c.dampedNx - w.AxSpinEdit->Value());
        driver.Type(w.TxEdit, c.dampedT);
        driver.ClickPanel();
        LabelTexts texts;
        // Looked at only after both records are entered, so a message from either stage lands
        // here. On success fault is left untouched, and the caller takes an empty string to mean
        // no fault.
        if (driver.boxes().Count() > 0) {
            fault = driver.boxes().Texts().first();
            return texts;
        }
        // QFAIL and QVERIFY expand to a bare return, which a function returning a value can't use.
        // qFail records the failure but doesn't leave, so the labels are still read.
        if (Stage != StageResults)
            QTest::qFail("the window did not reach its results", __FILE__, __LINE__);
        auto caption = [](TLabel* label) { return QString::fromStdString(label->Caption()); };
        texts["Gs"] = caption(w.GsLabel);
        texts["fs"] = caption(w.fsLabel);
        texts["Ds0"] = caption(w.Ds0Label);
        texts["Rd05"] = caption(w.Rd05Label);
        texts["Rd07"] = caption(w.Rd07Label);
        texts["Rd1"] = caption(w.Rd1Label);
        texts["Gs05"] = caption(w.Gs05Label);
        texts["Gs07"] = caption(w.Gs07Label);
        texts["Gs1"] = caption(w.Gs1Label);
        // The same three Gs labels are read again after this click, so their earlier texts must
        // already be stored.
        driver.Click(w.VelkarnRadioButton);
        texts["Gs05_amplifier"] = caption(w.Gs05Label);
        texts["Gs07_amplifier"] = caption(w.Gs07Label);
        texts["Gs1_amplifier"] = caption(w.Gs1Label);
        return texts;
    }

    QTemporaryDir folder;

  private slots:
    // QtTest pairs this with the test of the same name without _data, and runs that test once per
    // row.
    void results_and_faults_match_the_window_through_options_and_a_table_data() {
        QTest::addColumn<Case>("entries");
        const Case example1{false, "1", "",    "",  "5500", "20000", "100",
                            "20",  "1", "100", "5", "1",    3,       3};
        Case example2{false, "0.5", "", "", "400", "1000", "10", "6", "0.5", "10", "2", "0.5"};
        // The list above stops before the two maximum numbers, which would otherwise stay at 3.
        example2.openNx = example2.dampedNx = 2;
        // The copied mass "1" stays but is not used; the row's formula gives 2 / 0.5^2 = 8
        // instead.
        Case pendulum = example1;
        pendulum.pendulum = true;
        pendulum.moment = "2";
        pendulum.length = "0.5";
        // The open record already damped beyond 0.707: two resistors are "negative".
        Case heavilyDamped{false, "1", "", "", "5500", "20000", "100", "1", "1", "100", "0.5", "1"};
        heavilyDamped.openNx = heavilyDamped.dampedNx = 2;
        // Both records now read 100, 20, 1, 3, 1, so the resistor makes no difference between
        // them.
        Case identical = example1;
        identical.dampedAx = "20";
        Case swapped = example1;
        swapped.openAx = "5";
        swapped.dampedAx = "20";
        Case negativeTime = example1;
        negativeTime.openT = "-1";
        QTest::newRow("first worked example") << example1;
        QTest::newRow("second worked example") << example2;
        QTest::newRow("pendulum of mass Ks / L0^2") << pendulum;
        QTest::newRow("open coil damped beyond 0.707") << heavilyDamped;
        QTest::newRow("identical records fault at Gs05") << identical;
        QTest::newRow("swapped records fault at Gs") << swapped;
        QTest::newRow("negative open time faults at Gs") << negativeTime;
    }
    void results_and_faults_match_the_window_through_options_and_a_table() {
        QFETCH(Case, entries);
        QString windowFault;
        // The window runs first and its outcome picks the branch below: a message means the
        // program must fail too, none means that all texts must agree.
        const LabelTexts window = ThroughTheWindow(entries, windowFault);

        const CalcRun single = RunCalcWith(OptionsOf(entries) << "--json");
        const QString tablePath = folder.filePath("table.csv");
        WriteText(tablePath, TableOf(entries));
        const CalcRun table = RunCalcWith({tablePath, "--json"});

        if (!windowFault.isEmpty()) {
            // The window's message ends with a full stop, and its cause, where the entries
            // tell one, follows on the next line; the program names the quantity between
            // the two, on one line.
            const QStringList lines = windowFault.split('\n');
            QVERIFY(lines.first().endsWith('.'));
            const QString fault = lines.first().chopped(1);
            // A window text "X.\nY" gives fault "X" and cause ". Y\n", so the program must print
            // "X while computing", a quantity, then ". Y". Without a second line only the newline
            // is required at the end.
            const QString cause = lines.size() > 1 ? ". " + lines[1] + "\n" : QString("\n");
            QCOMPARE(single.status, ExitSomeFailed);
            QVERIFY2(single.err.startsWith("quavindo-calc: " + fault + " while computing "),
                     qPrintable(single.err));
            QVERIFY2(single.err.endsWith(cause), qPrintable(single.err));
            // A single calibration that faults prints no JSON, whereas a table still prints its
            // array with the error inside the row.
            QCOMPARE(single.out, QString());
            QCOMPARE(table.status, ExitSomeFailed);
            QVERIFY2(table.err.startsWith(tablePath + ":2: row1: " + fault + " while computing "),
                     qPrintable(table.err));
            const QJsonArray rows = QJsonDocument::fromJson(table.out.toUtf8()).array();
            QCOMPARE(rows.size(), 1);
            QVERIFY(rows[0].toObject()["error"].toString().startsWith(fault));
            return;
        }
        QCOMPARE(single.status, ExitAllSucceeded);
        QCOMPARE(single.err, QString());
        QCOMPARE(table.status, ExitAllSucceeded);
        const QJsonObject fromOptions =
            QJsonDocument::fromJson(single.out.toUtf8()).object()["texts"].toObject();
        const QJsonObject fromTable =
            QJsonDocument::fromJson(table.out.toUtf8()).array()[0].toObject()["texts"].toObject();
        // Compares whole objects, so a key present in only one of the two outputs fails as well.
        QCOMPARE(fromTable, fromOptions);
        // Looks up the twelve window texts by key. A key the program lacks reads as an empty
        // string and so differs from a filled label.
        for (auto it = window.begin(); it != window.end(); ++it)
            QCOMPARE(fromOptions[it.key()].toString(), it.value());
    }
};

QTEST_MAIN(CalcWindowTest)
#include "test_window.moc"
