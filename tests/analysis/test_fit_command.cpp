// quavindo-calc fit as a user runs it: generated record files in, table, JSON, CSV and the
// plot out; every bad input answered by one line naming the file and the cause.
#include "TraceGenerator.h"
#include "analysis/FitCommand.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The instrument behind the generated records. The command lines below repeat mass, coil and
// resistor as literal text, so a change here must be made there too.
constexpr double TrueF0 = 1.0, TrueH0 = 0.05, TrueGs = 250.0, Mass = 1.0, Coil = 5500.0,
                 Resistor = 20000.0;

struct Run {
    int status = 0;
    QString out, err;
};

// Calls the command in this process, with streams that write into the strings of the returned Run.
// The arguments are those that follow "quavindo-calc fit".
Run RunArgs(const QStringList& args) {
    Run run;
    QTextStream out(&run.out), err(&run.err);
    run.status = RunFit(args, out, err);
    return run;
}

// The swing lasts ten decay times but at most 60 s, which keeps weakly damped records short: h =
// 0.05 gives 3 + 31.8 s, while h = 0.002 would need 796 s and is cut to 63 s in total. h must be
// above 0.
std::vector<double> Decay(double h, double clip = 0.0, double snr = 50.0, quint64 seed = 1) {
    TraceShape s;
    s.f0 = TrueF0;
    s.h = h;
    s.rate = 100;
    s.amplitude = 20000;
    s.noise = NoiseForSnr(s.amplitude, snr);
    s.quantum = 1;
    s.clip = clip;
    s.leadIn = 3;
    s.offset = 40;
    s.duration = 3 + std::min(60.0, 10 / (h * 2 * std::numbers::pi * TrueF0));
    std::mt19937_64 rng(seed);
    return MakeTrace(s, rng);
}

double DampedH() {
    return DampingWithResistor(TrueH0, TrueF0, TrueGs, Mass, Coil, Resistor);
}

} // namespace

// QtTest runs initTestCase first, and the tests then share the two record files it writes. Files
// made by single tests go into the same temporary folder under other names, so the shared pair
// stays as it was and the tests do not depend on their order.
class FitCommandTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Paths of the shared records, set in initTestCase.
    QString open, damped;

    QString Path(const QString& name) const { return dir.filePath(name); }
    // Leaves the channel's defaults in place: HHZ, which the tests look for, and 100 Hz, which
    // must match the rate the samples were generated at.
    QString MiniSeed(const QString& name, const std::vector<double>& samples) const {
        SeedChannel c;
        c.samples = samples;
        WriteBytes(Path(name), PackMiniSeed({c}, SeedEncoding::Steim2));
        return Path(name);
    }

  private slots:
    void initTestCase() {
        // Different seeds keep the noise of the two records independent.
        open = MiniSeed("open.mseed", Decay(TrueH0, 0, 50, 1));
        damped = MiniSeed("damped.mseed", Decay(DampedH(), 0, 50, 2));
    }

    void one_record_gives_period_damping_and_picks() {
        const Run table = RunArgs({open});
        QCOMPARE(table.status, 0);
        QVERIFY(table.err.isEmpty());
        // The two leading spaces and the space after the name tie the match to a whole row label,
        // so "h" cannot be satisfied by a longer word or by text further along a line.
        for (const char* row : {"f0", "T0", "h", "residual RMS", "extremes", "window picks"}) {
            QVERIFY2(table.out.contains(QRegularExpression(QString("^  %1 ").arg(row),
                                                           QRegularExpression::MultilineOption)),
                     row);
        }

        const Run json = RunArgs({open, "--json"});
        QCOMPARE(json.status, 0);
        const QJsonObject record =
            QJsonDocument::fromJson(json.out.toUtf8())["records"].toArray()[0].toObject();
        const QJsonObject f0 = record["f0"].toObject();
        const QJsonObject h = record["h"].toObject();
        // The tolerance is the uncertainty the command itself reports, so this checks value and
        // sigma together. The seed is fixed, so the outcome does not vary from run to run.
        QVERIFY(std::fabs(f0["value"].toDouble() - TrueF0) < 4 * f0["sigma"].toDouble());
        QVERIFY(std::fabs(h["value"].toDouble() - TrueH0) < 4 * h["sigma"].toDouble());
        QCOMPARE(record["channel"].toString(), QString("HHZ"));
        const QJsonObject picks = record["picks"].toObject();
        QCOMPARE(picks["N1"].toInt(), 1);
        QVERIFY(picks["Nx"].toInt() >= 4);
        QVERIFY(picks["A1"].toDouble() > picks["Ax"].toDouble());
    }

    void a_pair_gives_the_whole_calibration_with_uncertainties() {
        const QStringList pair = {"--open", open,     "--damped", damped,       "--mass",
                                  "1",      "--coil", "5500",     "--resistor", "20000"};
        const Run json = RunArgs(pair + QStringList{"--json"});
        QCOMPARE(json.status, 0);
        const QJsonObject c = QJsonDocument::fromJson(json.out.toUtf8())["calibration"].toObject();
        for (const char* name :
             {"Gs", "Ds0", "DsRd", "Ts", "fs", "Rd05", "Gs05", "Rd07", "Gs07", "Rd1", "Gs1"}) {
            // A missing quantity fails here too, because an absent JSON value reads as 0.
            QVERIFY2(c[name].toObject()["sigma"].toDouble() > 0, name);
        }
        // The damped record was generated with the damping that 250 V s/m gives, 0.245 against
        // 0.05 for the open coil, so the calibration has to lead back to that constant.
        const QJsonObject gs = c["Gs"].toObject();
        QVERIFY2(
            std::fabs(gs["value"].toDouble() - TrueGs) < 3 * gs["sigma"].toDouble(),
            qPrintable(
                QString("Gs %1 ± %2").arg(gs["value"].toDouble()).arg(gs["sigma"].toDouble())));

        const Run table = RunArgs(pair);
        QCOMPARE(table.status, 0);
        QVERIFY(table.out.contains(QRegularExpression("^  Rd07 +\\d+\\.\\d+ ± \\S+ Ohm$",
                                                      QRegularExpression::MultilineOption)));
        // Damping 1 is out of reach for this instrument: the window shows "negative".
        QVERIFY(c["Rd1"].toObject()["value"].toDouble() < 0);
        // Solving DampingWithResistor for R at a damping of 1 gives 62500 / (4 pi 0.95) - 5500,
        // about -265 Ohm. The pattern therefore demands a minus sign as well as the note.
        QVERIFY(table.out.contains(
            QRegularExpression("^  Rd1 +-\\d+\\.\\d+ ± \\S+ Ohm  \\(the window: \"negative\"\\)$",
                               QRegularExpression::MultilineOption)));
        QVERIFY(table.out.contains(QRegularExpression("^  Gs1 .*\\(the window: \"n/a\"\\)$",
                                                      QRegularExpression::MultilineOption)));

        const Run csv = RunArgs(pair + QStringList{"--csv"});
        QCOMPARE(csv.status, 0);
        const QStringList lines = csv.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QString("quantity,value,sigma,unit"));
        // Any Gs from 200 to 299 passes, since the value itself is checked above; this line is
        // about the column layout and about the row appearing once.
        QVERIFY(lines.filter(QRegularExpression("^Gs,2\\d\\d\\.\\d+,\\d.*,V s/m$")).size() == 1);
        QVERIFY(lines.filter(QRegularExpression("^open\\.f0,")).size() == 1);
        QVERIFY(lines.filter(QRegularExpression("^damped\\.h,")).size() == 1);
    }

    // A pendulum's mass comes from its moment and length as in the window: Ks 4 and L0 2
    // are a seismic mass of 1 kg, so the calibration is the one of --mass 1.
    void a_pendulum_pair_takes_its_mass_from_moment_and_length() {
        // Leaves out the mass, which the runs below supply in different ways.
        const QStringList records = {"--open", open,         "--damped", damped,  "--coil",
                                     "5500",   "--resistor", "20000",    "--json"};
        const Run byMass = RunArgs(records + QStringList{"--mass", "1"});
        const Run byPendulum = RunArgs(records + QStringList{"--moment", "4", "--length", "2"});
        QCOMPARE(byPendulum.status, 0);
        // Comparing the whole output also requires that the JSON does not depend on how the mass
        // was given.
        QCOMPARE(byPendulum.out, byMass.out);
        // Length 1 makes the mass 4 / 1^2 = 4 kg. A different result shows that the length is
        // really used.
        const Run other = RunArgs(records + QStringList{"--moment", "4", "--length", "1"});
        QCOMPARE(other.status, 0);
        QVERIFY(other.out != byMass.out);

        // Both numbers fit in a double, but 1e300 / (1e-300)^2 would be 1e900, far above the limit
        // of about 1.8e308. The arguments are well formed, so the status is 1 and not the 2 of a
        // usage error.
        const Run overflow =
            RunArgs(records + QStringList{"--moment", "1e300", "--length", "1e-300"});
        QCOMPARE(overflow.status, 1);
        QVERIFY2(overflow.err.contains("the seismic mass Ks / L0^2: Floating point overflow"),
                 qPrintable(overflow.err));
    }

    void the_plot_shows_records_extremes_and_fitted_curves() {
        const QString png = Path("pair.png");
        const Run run = RunArgs({"--open", open, "--damped", damped, "--mass", "1", "--coil",
                                 "5500", "--resistor", "20000", "--plot", png});
        QCOMPARE(run.status, 0);
        const QImage image(png);
        QCOMPARE(image.size(), QSize(1200, 720)); // one panel per record
        // Counts pixels by loose colour ranges and asks only for a minimum of each, so small
        // differences in line smoothing or fonts do not fail the test. Each comparison adds 0 or
        // 1.
        int red = 0, blue = 0, dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 60 && c.blue() < 60;
                blue += c.blue() > 180 && c.red() < 90 && c.green() < 160;
                dark += c.red() < 100 && c.green() < 100 && c.blue() < 100;
            }
        }
        QVERIFY2(red > 100 && blue > 500 && dark > 500,
                 qPrintable(QString("red %1 blue %2 dark %3").arg(red).arg(blue).arg(dark)));
        // The record itself can be fitted, so the status 1 comes from the plot that cannot be
        // written.
        QVERIFY(RunArgs({open, "--plot", Path("no-such-folder/x.png")}).status == 1);
    }

    // The kind picks the branch in the test below and also names the file, "bad-" plus kind.
    // "missing" has no branch, so its file is never created.
    void bad_input_gets_one_line_and_status_1_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing file") << "missing"
                                      << "No such file or directory";
        QTest::newRow("FIFO") << "fifo"
                              << "not a regular file";
        QTest::newRow("wrong format") << "garbage"
                                      << "not a miniSEED, SAC or CSV record";
        QTest::newRow("truncated") << "truncated"
                                   << "truncated miniSEED record";
        QTest::newRow("channel not there") << "channel"
                                           << "channel BHZ is not there";
        QTest::newRow("fewer than 4 extremes") << "few"
                                               << "at least 4 needed";
        QTest::newRow("over-damped") << "overdamped"
                                     << "over-damped";
        QTest::newRow("clipped throughout") << "clipped"
                                            << "clipped throughout";
        QTest::newRow("noise swamps the swing") << "noise"
                                                << "noise swamps the swing";
        QTest::newRow("records swapped") << "swapped"
                                         << "not more damped than the open one";
    }
    // Each branch prepares the input and, where the default does not fit, replaces the arguments
    // and the path expected in the message. The checks at the end are common to all kinds.
    void bad_input_gets_one_line_and_status_1() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        QString path = Path("bad-" + kind);
        QStringList args = {path};
        if (kind == "fifo") {
            // A plain open for reading would block on a pipe without a writer, so the command has
            // to recognise the file type first or this test hangs.
            QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        } else if (kind == "garbage") {
            WriteBytes(path, std::vector<char>(2000, '\x01'));
        } else if (kind == "truncated") {
            SeedChannel c;
            c.samples = Decay(TrueH0);
            std::vector<char> bytes = PackMiniSeed({c}, SeedEncoding::Steim2);
            // Records are 512 bytes, so this leaves 312 bytes of the last one and the earlier ones
            // whole. The damaged tail must be reported, not dropped.
            bytes.resize(bytes.size() - 200);
            WriteBytes(path, bytes);
        } else if (kind == "channel") {
            args = {open, "--channel", "BHZ"};
            path = open;
        } else if (kind == "few") {
            // At h = 0.6 successive extremes shrink by a factor of about 10.5: roughly 7980, 760
            // and 72 counts. The third is already close to the noise of 63, which leaves fewer
            // than the 4 needed.
            MiniSeed("bad-few", Decay(0.6));
        } else if (kind == "overdamped") {
            TraceShape s;
            s.h = 1.0;
            // At h = 1 the sine stays at sin(phase), so this phase gives 5000 e^(-w0 u), which
            // does not cross zero. A phase of 0 would leave no swing.
            s.phase = std::numbers::pi / 2; // released from rest, creeping back
            s.amplitude = 5000;
            s.noise = 2;
            s.quantum = 1;
            s.leadIn = 2;
            std::mt19937_64 rng(4);
            MiniSeed("bad-overdamped", MakeTrace(s, rng));
        } else if (kind == "clipped") {
            // After the 60 s the swing is still about 9400 counts, far above the limit of 1000, so
            // no extreme escapes clipping.
            MiniSeed("bad-clipped", Decay(0.002, 1000.0));
        } else if (kind == "noise") {
            // 6 dB puts the noise at about 10000 counts, half the initial amplitude.
            MiniSeed("bad-noise", Decay(TrueH0, 0, 6.0));
        } else if (kind == "swapped") {
            // Both files are good by themselves and the mistake shows only when they are compared,
            // so the message names the two, in the order of the options.
            args = {"--open", damped,   "--damped", open,         "--mass",
                    "1",      "--coil", "5500",     "--resistor", "20000"};
            path = damped + " and " + open;
        }
        const Run run = RunArgs(args);
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.isEmpty());
        // One newline, at the end, means exactly one line.
        QVERIFY2(run.err.endsWith('\n') && run.err.count('\n') == 1, qPrintable(run.err));
        QVERIFY2(run.err.startsWith("quavindo-calc fit: " + path + ": "), qPrintable(run.err));
        QVERIFY2(run.err.contains(cause), qPrintable(run.err));
    }

    // The files named here do not exist. Getting status 2 instead of 1 shows that the arguments
    // are judged before any record is opened.
    void arguments_not_understood_get_usage_and_status_2_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "x"};
        QTest::newRow("pair without mass")
            << QStringList{"--open", "a", "--damped", "b", "--coil", "1", "--resistor", "2"};
        QTest::newRow("damped without open") << QStringList{"--damped", "b"};
        QTest::newRow("rate not a number") << QStringList{"x.csv", "--rate", "fast"};
        // The -1 must be taken as the value of --mass and then refused.
        QTest::newRow("negative mass") << QStringList{
            "--open", "a", "--damped", "b", "--mass", "-1", "--coil", "1", "--resistor", "2"};
        QTest::newRow("option without its value") << QStringList{"x.csv", "--channel"};
        // A complete pair apart from giving the mass twice, so only that conflict can cause the
        // refusal.
        QTest::newRow("mass and moment") << QStringList{
            "--open", "a",        "--damped", "b",      "--mass", "1",          "--moment",
            "4",      "--length", "2",        "--coil", "5500",   "--resistor", "20000"};
        QTest::newRow("moment without length")
            << QStringList{"--open", "a",      "--damped", "b",          "--moment",
                           "4",      "--coil", "5500",     "--resistor", "20000"};
    }
    void arguments_not_understood_get_usage_and_status_2() {
        QFETCH(QStringList, args);
        const Run run = RunArgs(args);
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.startsWith("quavindo-calc fit: "));
        QVERIFY(run.err.contains("usage: quavindo-calc fit"));
        QVERIFY(run.out.isEmpty());
    }
};

// Sets up a GUI application object, unlike QTEST_GUILESS_MAIN; Qt needs one for fonts when
// painting into an image.
QTEST_MAIN(FitCommandTest)
#include "test_fit_command.moc"
