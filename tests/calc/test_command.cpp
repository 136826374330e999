// quavindo-calc on its own: the labelled output of the worked examples, tables in every
// accepted shape, CSV and JSON, broken rows and files with their messages and exit
// statuses, and output files that a failed run leaves as they were.
#include "CalcRun.h"

#include "calccli/CalcRow.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Drives the command through RunCalcWith, with single-calibration options or with tables written
// to a temporary folder, and compares exit status, error text and output with fixed strings.
// Example1 and Row1 describe the same instrument, once as options and once as a table row, so the
// same numbers are expected on both paths. Methods ending in _data feed the method of the same
// name, which runs once for each of their rows. Files stay in the shared folder between tests, so
// a test writes what it reads.
const QStringList Example1 = {"--mass", "1",      "--coil",       "5500",     "--resistor",
                              "20000",  "--open", "100,20,1,3,1", "--damped", "100,5,1,3"};

// Fourteen columns: four for the instrument and five for each record. The cells of Row1, Row2 and
// the broken rows below follow this order.
const QByteArray Header = "id,mass,coil,resistor,open_A1,open_Ax,open_N1,open_Nx,open_T,"
                          "damped_A1,damped_Ax,damped_N1,damped_Nx,damped_T\n";
// The amplitudes fall by a factor 5 over two half swings, so d = ln(5) / 2 = 0.805 and the open
// damping is d / sqrt(pi^2 + d^2) = 0.248. For the damped record ln(20) / 2 = 1.498 gives 0.430.
const QByteArray Row1 = "G1,1,5500,20000,100,20,1,3,1,100,5,1,3,1\n";
// The last cell of a record is the time from the first to the second numbered extreme. Here 0.5 s
// cover one half swing, so the damped period is 1 s and Ts is 1 * sqrt(1 - 0.160^2) = 0.987.
const QByteArray Row2 = "G2,0.5,400,1000,10,6,1,2,0.5,10,2,1,2,0.5\n";

} // namespace

// The folder lives as long as the test object and is removed with it. Tests use file names of
// their own, because a file left by one test is still there for the next.
class CalcCommandTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString Path(const QString& name) const { return folder.filePath(name); }

  private slots:
    void one_calibration_prints_every_result_labelled_with_the_window_text() {
        const CalcRun run = RunCalcWith(Example1);
        QCOMPARE(run.status, ExitAllSucceeded);
        QCOMPARE(run.err, QString());
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        // Two lines for period and frequency, two dampings, Gs, and three lines for each of the
        // target dampings 0.5, 0.707 and 1.
        QCOMPARE(lines.size(), 14);
        QVERIFY(lines[0].startsWith("Natural period Ts [s]:"));
        // The blanks belong to the expected text: numbers are padded on the left to eight
        // characters, so 0.969 gets three.
        QVERIFY(lines[0].endsWith("   0.969"));
        QVERIFY(lines[1].endsWith("   1.032"));
        QVERIFY(lines[4].startsWith("Generator constant Gs [Vs/m]:"));
        // The square of Gs is (0.4304 - 0.2481) * 4 pi * 1.0323 * (5500 + 20000), about 60280, and
        // its root is 245.521.
        QVERIFY(lines[4].endsWith(" 245.521"));
        QVERIFY(lines[5].startsWith("Damping resistor for damping 0.5 [Ohm]:"));
        // The same relation solved for the resistor: 60280 / (0.5 - 0.2481) / (4 pi * 1.0323) -
        // 5500 = 12950.
        QVERIFY(lines[5].endsWith("12950.369"));
        // Coil and resistor divide the voltage: 245.521 * 12950.369 / (12950.369 + 5500) =
        // 172.332. The line after it shows the undivided 245.521 again.
        QVERIFY(lines[6].endsWith(" 172.332"));
        QVERIFY(lines[7].endsWith(" 245.521"));
        QVERIFY(lines[8].endsWith("4627.098"));
        QVERIFY(lines[11].endsWith(" 680.572"));
        QVERIFY(lines[12].endsWith("  27.035"));
    }

    // The first four shapes are made from the same header and rows by replacing separators or line
    // ends, so a difference in the output can come from parsing alone.
    void tables_in_every_accepted_shape_give_the_same_results_data() {
        QTest::addColumn<QByteArray>("table");
        QByteArray semicolons = Header + Row1 + Row2;
        semicolons.replace(',', ';');
        QByteArray tabs = Header + Row1 + Row2;
        tabs.replace(',', '\t');
        QByteArray crlf = Header + Row1 + Row2;
        crlf.replace("\n", "\r\n");
        QTest::newRow("commas") << Header + Row1 + Row2;
        QTest::newRow("semicolons") << semicolons;
        QTest::newRow("tabs") << tabs;
        // The mark stands directly before "id"; unless it is dropped, the first column name is not
        // recognised.
        QTest::newRow("byte-order mark and CRLF") << "\xEF\xBB\xBF" + crlf;
        // This table also has no damped_T column, which shows that the column may be left out. The
        // results must still equal those of the full table.
        QTest::newRow("columns reordered, upper case, blank line, quoted id")
            << QByteArray("MASS,Id,coil,resistor,open_a1,open_ax,open_n1,open_nx,open_t,"
                          "damped_a1,damped_ax,damped_n1,damped_nx\n"
                          "1,\"G1\",5500,20000,100,20,1,3,1,100,5,1,3\n\n"
                          "0.5,G2,400,1000,10,6,1,2,0.5,10,2,1,2\n");
    }
    void tables_in_every_accepted_shape_give_the_same_results() {
        QFETCH(QByteArray, table);
        WriteText(Path("shape.csv"), table);
        const CalcRun run = RunCalcWith({Path("shape.csv"), "--csv"});
        QCOMPARE(run.status, ExitAllSucceeded);
        QCOMPARE(run.err, QString());
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith("id,Ts,fs,Ds0,DsRd,Gs,Rd05,Gs05,Gs05_amplifier,Rd07,"));
        QVERIFY(lines[0].endsWith(",error"));
        // CSV texts carry no padding, unlike the labelled lines. The comma at the end belongs to
        // the error column, which is empty for a good row.
        QCOMPARE(lines[1], "G1,0.969,1.032,0.248,0.430,245.521,12950.369,172.332,245.521,"
                           "4627.098,112.179,245.521,680.572,27.035,245.521,");
        QVERIFY(lines[2].startsWith("G2,0.987,1.013,0.160,0.456,51.314,818.353,"));
    }

    // Takes its reference from Calibrate and not from fixed text, so the check covers digits that
    // the three-decimal texts cut off. FirstWorkedExample has to hold the same inputs as Row1.
    void json_values_are_the_computed_doubles_in_full() {
        WriteText(Path("json.csv"), Header + Row1 + Row2);
        const CalcRun run = RunCalcWith({Path("json.csv"), "--json"});
        QCOMPARE(run.status, ExitAllSucceeded);
        const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).array();
        QCOMPARE(rows.size(), 2);

        const Entries e = FirstWorkedExample();
        const CalibrationOutcome c = Calibrate(e, std::nullopt);
        QVERIFY(c.ok);
        const QJsonObject values = rows[0].toObject()["values"].toObject();
        const QJsonObject texts = rows[0].toObject()["texts"].toObject();
        QCOMPARE(rows[0].toObject()["id"].toString(), "G1");
        QCOMPARE(rows[0].toObject()["line"].toInt(), 2);
        // Exact equality: the JSON text must read back as the same double.
        QCOMPARE(values["Gs"].toDouble(), c.results.Gs);
        // The array follows the target dampings 0.5, 0.707 and 1, so index 1 belongs to 0.707.
        QCOMPARE(values["Rd07"].toDouble(), c.results.Rd[1]);
        QCOMPARE(values["Ts"].toDouble(), c.results.Ts);
        QCOMPARE(values["fs"].toDouble(), c.results.fs);
        QCOMPARE(texts["Rd05"].toString(), "12950.369");
        // The texts keep the padding of the labelled output, here one blank, while the values are
        // plain numbers.
        QCOMPARE(texts["Gs"].toString(), " 245.521");
        // In the shortest form that reads back as the same double.
        const QString shortest = QString::number(c.results.Gs, 'g', QLocale::FloatingPointShortest);
        // The comma and line end after the number matter: without them, a longer form that begins
        // with the same digits would pass too.
        QVERIFY(run.out.contains("\"Gs\": " + shortest + ",\n"));
    }

    void a_huge_input_resistance_gives_the_window_texts_and_an_unreachable_target_says_why() {
        // In G3 the open record falls by 100 in one half swing, which gives a damping of 0.826,
        // and the damped record gives 0.860. Targets 0.5 and 0.707 therefore lie below what the
        // instrument has alone, while 1 can still be reached.
        WriteText(Path("recorder.csv"),
                  Header + Row1 + Row2 + "G3,1,5500,20000,100,1,1,2,1,100,0.5,1,2,1\n");
        const CalcRun run =
            RunCalcWith({Path("recorder.csv"), "--json", "--input-resistance", "1e15"});
        QCOMPARE(run.status, ExitAllSucceeded);
        const QJsonArray rows = QJsonDocument::fromJson(run.out.toUtf8()).array();
        QCOMPARE(rows.size(), 3);
        // The loop compares resistor results for damping 1 alone, since that target can be reached
        // in all three rows. A recorder of 1e15 Ohm changes a 20000 Ohm resistor by about 2 parts
        // in 1e11, far below three decimals.
        for (const QJsonValue& row : rows) {
            const QJsonObject texts = row.toObject()["texts"].toObject();
            QCOMPARE(texts["Gs_RI"], texts["Gs"]);
            QCOMPARE(texts["hm"], texts["Ds0"]);
            QCOMPARE(texts["Rd1_RI"], texts["Rd1"]);
            QCOMPARE(texts["Gs1_RI"], texts["Gs1"]);
            QCOMPARE(texts["Rin1_RI"], texts["Rd1"]);
        }
        const QJsonObject first = rows[0].toObject()["texts"].toObject();
        QCOMPARE(first["Rd05_RI"].toString(), "12950.369");
        QCOMPARE(first["Gs07_RI"].toString(), " 112.179");
        // The open coil alone is damped beyond 0.707: the window shows "negative", the
        // program with the recorder says why there is no resistor.
        const QJsonObject third = rows[2].toObject()["texts"].toObject();
        QCOMPARE(third["Rd05"].toString(), "negative");
        QCOMPARE(third["Rd05_RI"].toString(), "not reachable: the instrument alone damps more");
        QCOMPARE(third["Gs05_RI"].toString(), "n/a");
        QCOMPARE(third["Rin07_RI"].toString(), "not reachable: the instrument alone damps more");
        // Where the text gives a reason, the number is null, so a program that reads the JSON
        // cannot take the entry for a resistance.
        QVERIFY(rows[2].toObject()["values"].toObject()["Rd05_RI"].isNull());

        // Labelled lines for one calibration name the recorder's results in words.
        const CalcRun single = RunCalcWith(QStringList(Example1) << "--input-resistance"
                                                                 << "10000");
        QCOMPARE(single.status, ExitAllSucceeded);
        // The pattern allows any number of blanks before the value, so the check does not depend
        // on the column width.
        QVERIFY(single.out.contains(
            QRegularExpression("\nInput resistance of the recorder RI \\[Ohm\\]: +10000.000\n")));
        QVERIFY(single.out.contains("Mechanical damping hm:"));
        QVERIFY(single.out.contains("Resistor beside the recorder for damping 0.707 [Ohm]:"));
    }

    void broken_rows_name_row_column_text_and_position_and_the_rest_is_written_data() {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("message");
        // The rows here are separated by semicolons so that a decimal comma stays inside its cell
        // and reaches the number check. Positions count from 1: in "20,5" the comma is character
        // 3.
        QTest::newRow("decimal comma")
            << QByteArray("G3;1;5500;20000;100;20,5;1;3;1;100;5;1;3;1\n")
            << ":3: G3: column open_Ax: \"20,5\" is not a number (first bad character at "
               "position 3)";
        // Cells are not trimmed before the number check; the blank after 5500 is reported as
        // character 5.
        QTest::newRow("trailing blank")
            << QByteArray("G3;1;5500 ;20000;100;20;1;3;1;100;5;1;3;1\n")
            << ":3: G3: column coil: \"5500 \" is not a number (first bad character at position 5)";
        QTest::newRow("empty cell") << QByteArray("G3;1;5500;;100;20;1;3;1;100;5;1;3;1\n")
                                    << ":3: G3: column resistor: \"\" is not a number (first bad "
                                       "character at position 1)";
        // The text is a well-formed number, but a double ends near 1.8e308, so the message differs
        // from the one for bad characters.
        QTest::newRow("number beyond a double")
            << QByteArray("G3;1e400;5500;20000;100;20;1;3;1;100;5;1;3;1\n")
            << ":3: G3: column mass: \"1e400\" is beyond the range of a double (Floating point "
               "overflow)";
        QTest::newRow("first maximum number out of the spin box range")
            << QByteArray("G3;1;5500;20000;100;20;0;3;1;100;5;1;3;1\n")
            << ":3: G3: column open_N1: \"0\" is not a whole number from 1 to 9";
        // The lower limit depends on the other cell: after a first number of 3 the second has to
        // be at least 4.
        QTest::newRow("second number not after the first")
            << QByteArray("G3;1;5500;20000;100;20;3;3;1;100;5;1;3;1\n")
            << ":3: G3: column open_Nx: \"3\" is not a whole number from 4 to 99";
        QTest::newRow("amplitudes in the wrong order")
            << QByteArray("G3;1;5500;20000;20;100;1;3;1;100;5;1;3;1\n")
            << ":3: G3: open-coil record: the first amplitude must be greater than the second";
        QTest::newRow("zero mass") << QByteArray("G3;0;5500;20000;100;20;1;3;1;100;5;1;3;1\n")
                                   << ":3: G3: open-coil record: mass is zero";
        // Equal dampings make Gs zero, so the resistor for 0.5 comes out as 0 - 5500. The voltage
        // divider then has -5500 + 5500 = 0 below the line and zero above it, and 0 / 0 is the
        // invalid operation.
        QTest::newRow("identical records fault")
            << QByteArray("G3;1;5500;20000;100;20;1;3;1;100;20;1;3;1\n")
            << ":3: G3: Invalid floating point operation while computing Gs05. Both records show "
               "the "
               "same damping.";
        // The damping difference is negative, and so is the number whose root would be Gs. The
        // calculation stops one step earlier than with identical records.
        QTest::newRow("swapped records fault")
            << QByteArray("G3;1;5500;20000;100;5;1;3;1;100;20;1;3;1\n")
            << ":3: G3: Invalid floating point operation while computing Gs. The damped record "
               "shows "
               "less damping than the open-coil record: are the two records swapped?";
        // Equal amplitudes mean no decay at all, so the comparison has to be strict.
        QTest::newRow("open record of equal amplitudes faults")
            << QByteArray("G3;1;5500;20000;100;100;1;3;1;100;5;1;3;1\n")
            << ":3: G3: open-coil record: the first amplitude must be greater than the second";
        QTest::newRow("too few cells")
            << QByteArray("G3;1;5500;20000\n") << ":3: G3: 4 cells where the header has 14";
    }
    void broken_rows_name_row_column_text_and_position_and_the_rest_is_written() {
        QFETCH(QByteArray, rows);
        QFETCH(QString, message);
        QByteArray table = Header + Row1 + rows + Row2;
        // Replaces the commas in the header and the good rows one by one. A replacement over the
        // whole table would also change the decimal comma that one broken row is about.
        table.replace(Header, QByteArray(Header).replace(',', ';'));
        table.replace(Row1, QByteArray(Row1).replace(',', ';'));
        table.replace(Row2, QByteArray(Row2).replace(',', ';'));
        const QString path = Path("broken.csv");
        WriteText(path, table);
        const CalcRun run = RunCalcWith({path, "--csv"});
        QCOMPARE(run.status, ExitSomeFailed);
        // Compares the complete error output, so a second message, for instance about one of the
        // good rows, would fail the test.
        QCOMPARE(run.err, path + message + "\n");
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[1].startsWith("G1,0.969,"));
        // A failed row keeps its id and leaves the result cells empty, so the output still has one
        // line per input row.
        QVERIFY(lines[2].startsWith("G3,,"));
        QVERIFY(lines[3].startsWith("G2,0.987,"));
        // The failed row keeps its place in the output, with its error.
        const QString error = message.mid(message.indexOf("G3: ") + 4);
        const CalcRun json = RunCalcWith({path, "--json"});
        const QJsonArray objects = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(objects.size(), 3);
        QCOMPARE(objects[1].toObject()["error"].toString(), error);
        QCOMPARE(objects[1].toObject()["line"].toInt(), 3);
        // The row after the broken one was calculated normally, so a floating point fault in one
        // row does not spoil the next.
        QVERIFY(objects[2].toObject().contains("texts"));
    }

    // TABLE stands for the path of the table, which is known only at run time; the test puts it
    // into both arguments and message. Rows without TABLE leave their table bytes unused.
    void usage_errors_name_the_fault_give_a_hint_and_exit_with_2_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("message");
        const QByteArray good = Header + Row1;
        // An option cut short is refused as unknown and not completed to --mass.
        QTest::newRow("unknown option")
            << QStringList{"--mas", "1"} << QByteArray() << "quavindo-calc: Unknown option 'mas'.";
        // The options still needed are listed together in one message, so the user need not find
        // them one run at a time.
        QTest::newRow("missing options")
            << QStringList{"--mass", "1", "--coil", "5"} << QByteArray()
            << "quavindo-calc: missing --resistor, "
               "--open, --damped";
        // The option goes by the column name "mass" in the message, with the same wording as for a
        // table cell.
        QTest::newRow("option text not a number")
            << QStringList{"--mass", "1kg",    "--coil",       "5500",     "--resistor",
                           "20000",  "--open", "100,20,1,3,1", "--damped", "100,5,1,3"}
            << QByteArray()
            << "quavindo-calc: column mass: \"1kg\" is not a number (first bad character at "
               "position 2)";
        // The open record needs its fifth value, the time, while the damped record is accepted
        // with four, as Example1 shows.
        QTest::newRow("record with too few values")
            << QStringList{"--mass", "1",      "--coil",     "5500",     "--resistor",
                           "20000",  "--open", "100,20,1,3", "--damped", "100,5,1,3"}
            << QByteArray()
            << "quavindo-calc: --open: \"100,20,1,3\" needs 5 values separated by commas: "
               "A1,Ax,N1,Nx,T";
        QTest::newRow("mass and moment") << (QStringList(Example1) << "--moment"
                                                                   << "1")
                                         << QByteArray()
                                         << "quavindo-calc: give either --mass or --moment with "
                                            "--length";
        QTest::newRow("bad damping") << (QStringList(Example1) << "--damping"
                                                               << "0.6")
                                     << QByteArray()
                                     << "quavindo-calc: --damping: \"0.6\" is none of 0.5, "
                                        "0.707, 1, open";
        QTest::newRow("negative input resistance")
            << (QStringList(Example1) << "--input-resistance"
                                      << "-5")
            << QByteArray()
            << "quavindo-calc: --input-resistance: \"-5\" must be a positive number";
        // Many needed columns are absent here as well, yet the unknown name is the fault to be
        // reported.
        QTest::newRow("unknown column")
            << QStringList{"TABLE"} << QByteArray("id,mass,coil,colour\n1,1,1,red\n")
            << "quavindo-calc: TABLE: unknown column \"colour\"";
        // Row1 keeps its 14 cells under 13 column names. The header has to be checked first, or
        // the message would be about the number of cells.
        QTest::newRow("missing column")
            << QStringList{"TABLE"} << QByteArray(Header).replace("open_T,", "") + Row1
            << "quavindo-calc: TABLE: missing column \"open_T\"";
        // Column names are compared without regard to case, and the message quotes the second one
        // as it was written.
        QTest::newRow("column twice") << QStringList{"TABLE"} << QByteArray("id,coil,Coil\n")
                                      << "quavindo-calc: TABLE: column \"Coil\" appears twice";
        // Blank lines are skipped in the search for the header, so a file of line ends alone has
        // none.
        QTest::newRow("empty file") << QStringList{"TABLE"} << QByteArray("\r\n\r\n")
                                    << "quavindo-calc: TABLE: no header line";
        QTest::newRow("table and single options")
            << QStringList{"TABLE", "--mass", "1"} << good
            << "quavindo-calc: --mass is for one calibration without a table";
        QTest::newRow("stationxml with a table")
            << QStringList{"TABLE", "--stationxml", "x.xml"} << good
            << "quavindo-calc: a table writes its response files with --response-dir DIR";
    }
    void usage_errors_name_the_fault_give_a_hint_and_exit_with_2() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, table);
        QFETCH(QString, message);
        const QString path = Path("usage.csv");
        WriteText(path, table);
        args.replaceInStrings("TABLE", path);
        message.replace("TABLE", path);
        const CalcRun run = RunCalcWith(args);
        QCOMPARE(run.status, ExitUsage);
        // Standard output stays empty on a usage error, so a program reading it does not take the
        // message for a result.
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, message + "\nTry 'quavindo-calc --help' for more information.\n");
    }

    void files_that_cannot_be_read_are_named_and_never_waited_on_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.csv"
                                 << "no such file";
        QTest::newRow("folder") << "folder"
                                << "not a regular file";
        QTest::newRow("named pipe") << "pipe.csv"
                                    << "not a regular file";
        QTest::newRow("unreadable") << "locked.csv"
                                    << "Permission denied";
    }
    // Each data row sets up the folder, the pipe and the locked file again. From the second row on
    // they exist already, so the results of mkdir and mkfifo are not checked.
    void files_that_cannot_be_read_are_named_and_never_waited_on() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QDir(folder.path()).mkdir("folder");
        ::mkfifo(QFile::encodeName(Path("pipe.csv")).constData(), 0600);
        WriteText(Path("locked.csv"), Header + Row1);
        QFile::setPermissions(Path("locked.csv"), QFileDevice::WriteOwner);
        // The superuser can open the file in spite of its permissions; the case then proves
        // nothing and is skipped.
        if (name == "locked.csv" && QFile(Path(name)).open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
        // Nothing ever writes to the pipe, so a plain open for reading would hang the test here.
        const CalcRun run = RunCalcWith({Path(name)});
        QCOMPARE(run.status, ExitUsage);
        QCOMPARE(run.err, "quavindo-calc: " + Path(name) + ": " + reason + "\n");
    }

    void help_explains_every_option() {
        const CalcRun run = RunCalcWith({"--help"});
        QCOMPARE(run.status, ExitAllSucceeded);
        // A new option has to be added to this list by hand; the loop does not learn of it from
        // the program. The option's name is the failure message, which tells which one the help
        // leaves out.
        for (const char* option : {"--mass",
                                   "--moment",
                                   "--length",
                                   "--coil",
                                   "--resistor",
                                   "--open",
                                   "--damped",
                                   "--id",
                                   "--csv",
                                   "--json",
                                   "--input-resistance",
                                   "--stationxml",
                                   "--sacpz",
                                   "--response-dir",
                                   "--damping",
                                   "--application",
                                   "--network",
                                   "--station",
                                   "--location",
                                   "--channel",
                                   "--normalization-frequency",
                                   "--counts-per-volt"})
            QVERIFY2(run.out.contains(option), option);
        QVERIFY(run.out.contains("Exit status"));
        QVERIFY(run.out.contains("open_A1"));
    }

    // Goes through a fault in the calculation, a result that allows no response and a target that
    // cannot be written, and ends with a successful run as the contrast. The first two and the
    // last use the same keep.xml, so the order matters: the successful run replaces its contents.
    void a_failed_run_leaves_existing_output_files_as_they_were() {
        const QByteArray before = "an earlier response\n";
        WriteText(Path("keep.xml"), before);
        WriteText(Path("keep.pz"), before);
        QStringList faulting = Example1;
        faulting[faulting.indexOf("100,5,1,3")] = "100,20,1,3"; // identical records
        const CalcRun fault =
            RunCalcWith(QStringList(faulting)
                        << "--stationxml" << Path("keep.xml") << "--sacpz" << Path("keep.pz"));
        QCOMPARE(fault.status, ExitSomeFailed);
        QCOMPARE(ReadBytes(Path("keep.xml")), before);
        QCOMPARE(ReadBytes(Path("keep.pz")), before);

        // A response that cannot be made (no resistor gives damping 0.5 here) writes nothing.
        const CalcRun unusable = RunCalcWith(
            {"--mass", "1", "--coil", "5500", "--resistor", "20000", "--open", "100,1,1,2,1",
             "--damped", "100,0.5,1,2", "--damping", "0.5", "--stationxml", Path("keep.xml")});
        // The open damping of 0.826 is already above 0.5. The resistor is 25500 * (0.8602 -
        // 0.8261) / (0.5 - 0.8261) - 5500, about -8165 Ohm, which cannot be built.
        QCOMPARE(unusable.status, ExitSomeFailed);
        QCOMPARE(unusable.err,
                 "quavindo-calc: no response for damping 0.5: its resistor is -8164.665\n");
        QCOMPARE(ReadBytes(Path("keep.xml")), before);

        // A folder in place of the file: the write fails and names it.
        QDir(folder.path()).mkdir("taken.xml");
        const CalcRun taken =
            RunCalcWith(QStringList(Example1) << "--stationxml" << Path("taken.xml"));
        QCOMPARE(taken.status, ExitSomeFailed);
        // Compares no more than the beginning, since the reason after the path may differ between
        // systems.
        QVERIFY2(taken.err.startsWith("quavindo-calc: " + Path("taken.xml") + ": "),
                 qPrintable(taken.err));

        // A successful run replaces the file whole.
        const CalcRun good =
            RunCalcWith(QStringList(Example1) << "--stationxml" << Path("keep.xml"));
        QCOMPARE(good.status, ExitAllSucceeded);
        QVERIFY(ReadBytes(Path("keep.xml")).startsWith("<?xml"));
        // The pattern also matches names that begin with keep.xml, so a temporary or backup file
        // left beside it would raise the count.
        QCOMPARE(QDir(folder.path()).entryList({"keep.xml*"}, QDir::Files).size(), 1);
    }

    void response_folder_gets_one_file_pair_per_row_and_none_for_a_failed_row() {
        const QString dir = Path("responses");
        WriteText(Path("net.csv"), Header + Row1 + "G1/x,1,5500,20000,100,20,1,3,1,100,5,1,3,1\n" +
                                       "G2,1,5500,20000,100,20,1,3,1,100,20,1,3,1\n" + Row2 + Row1);
        const CalcRun run = RunCalcWith({Path("net.csv"), "--response-dir", dir});
        QCOMPARE(run.status, ExitSomeFailed);
        const QStringList errors = run.err.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(errors.size(), 3);
        // The slash would turn the id into a path below the response folder, so the row is refused
        // and not renamed.
        QVERIFY(errors[0].contains(":3: G1/x: id \"G1/x\" cannot name a file"));
        QVERIFY(
            errors[1].contains(":4: G2: Invalid floating point operation while computing Gs05"));
        QVERIFY(errors[2].contains(":6: G1: id \"G1\" is used by an earlier row"));
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name),
                 QStringList({"G1.pz", "G1.xml", "G2.pz", "G2.xml"}));
        // G2's files come from the good row of that id, the fourth line.
        QVERIFY(ReadBytes(dir + "/G2.pz").contains("STATION    (KSTNM): G2"));
    }

    // Code columns set each row's codes; a row that leaves a network, station or channel
    // cell empty keeps the command line's code (or its default, the id for the station),
    // while an empty location is a location code of its own.
    void code_columns_set_the_codes_and_empty_cells_keep_the_command_lines() {
        const QString dir = Path("coded");
        const QByteArray header = "network,station,location,channel," + Header;
        // The four code columns are put before the usual header, so each row needs four cells in
        // front. The four commas before Row2 leave them empty for G2.
        WriteText(Path("coded.csv"), header + "GE,ABC,00,EHZ," + Row1 + ",,,," + Row2);
        const CalcRun run =
            RunCalcWith({Path("coded.csv"), "--response-dir", dir, "--network", "NN"});
        QCOMPARE(run.status, ExitAllSucceeded);
        const QByteArray g1 = ReadBytes(dir + "/G1.pz");
        QVERIFY(g1.contains("NETWORK   (KNETWK): GE\n"));
        QVERIFY(g1.contains("STATION    (KSTNM): ABC\n"));
        QVERIFY(g1.contains("LOCATION   (KHOLE): 00\n"));
        QVERIFY(g1.contains("CHANNEL   (KCMPNM): EHZ\n"));
        const QByteArray g2 = ReadBytes(dir + "/G2.pz");
        // G2 gets NN from the command line, while G1 keeps the GE of its own cell, so a cell with
        // text goes before the option.
        QVERIFY2(g2.contains("NETWORK   (KNETWK): NN\n"), g2.constData());
        QVERIFY(g2.contains("STATION    (KSTNM): G2\n"));
        QVERIFY(g2.contains("LOCATION   (KHOLE): \n"));
        // Neither the cell nor the command line gives a channel here, so this is the default code.
        QVERIFY(g2.contains("CHANNEL   (KCMPNM): HHZ\n"));
    }
};

QTEST_MAIN(CalcCommandTest)
#include "test_command.moc"
