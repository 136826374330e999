// The calibrated response: poles and zeros for damping below, at and above critical, the
// normalization factor by its definition, StationXML and SAC poles and zeros read back and
// evaluated against the closed form, the digitizer stage, the flat band, and the response
// that quavindo-calc writes for each damping and resistor application.
#include "CalcRun.h"

#include "calccli/CalcCommand.h"
#include "calccli/CalcRow.h"
#include "response/ResponseFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QXmlStreamReader>

#include <cmath>
#include <numbers>

namespace {

// Turns hertz into radians per second. The roots in both file formats are compared as angular
// frequencies, while the tests choose their frequencies in hertz.
constexpr double TwoPi = 2 * std::numbers::pi;

// What a reader of the StationXML file finds.
struct StationXmlRead {
    QString rootNamespace, schemaVersion;
    // Holds leaf elements such as Source or Latitude as well as containers, and ends with the
    // first Response, so it shows document order rather than nesting.
    QStringList path; // the elements down to Channel, in order
    QString network, station, location, channel;
    QString transferFunction;
    // One entry per stage in document order, in step with stageGains: index 0 is the transducer,
    // and index 1 the digitizer when there is one.
    QStringList stageInputUnits, stageOutputUnits;
    double a0 = 0, normalizationFrequency = 0;
    // Taken from the Real and Imaginary children in document order, in radians per second.
    std::vector<Complex> zeros, poles;
    std::vector<double> stageGains;
    double sensitivity = 0, sensitivityFrequency = 0;
    QString sensitivityInput, sensitivityOutput;
};

// Walks the document once with a pull parser and keeps the stack "open" of elements whose end has
// not been seen, so that an element can be judged by its parent. Elements it does not know are
// only stacked and unstacked. A value missing from the document leaves its field at the default of
// the struct.
StationXmlRead ReadStationXml(const QByteArray& bytes) {
    StationXmlRead r;
    QXmlStreamReader xml(bytes);
    QStringList open;
    // Collects the Real and Imaginary children until the end tag of the enclosing Zero or Pole
    // stores it. It is not cleared between roots, so each root has to bring both parts.
    Complex root;
    bool inSensitivity = false;
    // readElementText moves the reader onto the element's own end tag, and the next readNext
    // passes it. The loop therefore never sees that end, and every branch that reads text must pop
    // "open" itself; a missed pop would give all later elements the wrong parent. Text that is no
    // number gives 0.
    auto number = [&xml] { return xml.readElementText().toDouble(); };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            const QString name = xml.name().toString();
            // A root is stored at its end tag because its two parts are children, read after the
            // start tag.
            if (name == "Zero")
                r.zeros.push_back(root);
            if (name == "Pole")
                r.poles.push_back(root);
            if (name == "InstrumentSensitivity")
                inSensitivity = false;
            open.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        // Taken before the element itself is pushed; afterwards the last entry of the stack would
        // be the element and not its parent.
        const QString parent = open.isEmpty() ? QString() : open.last();
        open << name;
        const auto attributes = xml.attributes();
        if (name == "FDSNStationXML") {
            r.rootNamespace = xml.namespaceUri().toString();
            r.schemaVersion = attributes.value("schemaVersion").toString();
        }
        // The test comes before the append, so Response itself is still recorded and then closes
        // the list. The limit of 40 keeps the list short if no Response turns up.
        if (r.path.size() < 40 && !r.path.contains("Response"))
            r.path << name;
        if (name == "Network")
            r.network = attributes.value("code").toString();
        else if (name == "Station")
            r.station = attributes.value("code").toString();
        else if (name == "Channel") {
            r.channel = attributes.value("code").toString();
            r.location = attributes.value("locationCode").toString();
        } else if (name == "InstrumentSensitivity")
            inSensitivity = true;
        else if (name == "PzTransferFunctionType")
            r.transferFunction = xml.readElementText(), open.removeLast();
        else if (name == "NormalizationFactor")
            r.a0 = number(), open.removeLast();
        else if (name == "NormalizationFrequency")
            r.normalizationFrequency = number(), open.removeLast();
        else if (name == "Real")
            root.real(number()), open.removeLast();
        else if (name == "Imaginary")
            root.imag(number()), open.removeLast();
        else if (name == "Value" && parent == "StageGain")
            r.stageGains.push_back(number()), open.removeLast();
        else if (name == "Value" && inSensitivity && parent == "InstrumentSensitivity")
            r.sensitivity = number(), open.removeLast();
        else if (name == "Frequency" && parent == "InstrumentSensitivity")
            r.sensitivityFrequency = number(), open.removeLast();
        else if (name == "Name" && (parent == "InputUnits" || parent == "OutputUnits")) {
            // Value, Frequency and Name occur under several parents, so the name alone does not
            // settle what they mean. Here the stack ends with grandparent, parent, Name, and the
            // third entry from the end tells the units of the whole channel from those of a stage.
            // The Name of a Site never gets here, since its parent is no units element.
            const QString grand = open.size() >= 3 ? open[open.size() - 3] : QString();
            const QString units = xml.readElementText();
            open.removeLast();
            if (grand == "InstrumentSensitivity")
                (parent == "InputUnits" ? r.sensitivityInput : r.sensitivityOutput) = units;
            else
                (parent == "InputUnits" ? r.stageInputUnits : r.stageOutputUnits) << units;
        }
    }
    // A malformed document only gives a warning, and what was read up to the error is returned.
    // The comparisons in the calling test then meet default values.
    if (xml.hasError())
        qWarning("XML error: %s", qPrintable(xml.errorString()));
    return r;
}

// The response the StationXML file describes: stage gain × A0 × Π(s − z) / Π(s − p).
Complex StationXmlResponse(const StationXmlRead& r, double f) {
    // Uses the first stage alone, so the result is in volts per m/s even when a digitizer stage
    // follows. A document without any stage gain makes at(0) throw.
    PolesZeros pz{r.zeros, r.poles};
    return r.stageGains.at(0) * r.a0 * PoleZeroPart(pz, f);
}

// What a reader of the SAC poles and zeros file finds.
struct SacRead {
    QStringList comments;
    std::vector<Complex> zeros, poles;
    double constant = 0;
};

// Reads line by line: a ZEROS or POLES header selects the list and the number of roots to expect,
// and the following lines fill it until that number is used up. Comment lines and blank lines may
// stand anywhere. Each header must carry its count and each root line two numbers, since the
// second word is read without a check.
SacRead ReadSac(const QByteArray& bytes) {
    SacRead r;
    QString text = QString::fromUtf8(bytes);
    QTextStream in(&text);
    // Points into the result at the list of the latest header; null until the first header, so
    // number lines before it are ignored.
    std::vector<Complex>* into = nullptr;
    int left = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith('*')) {
            r.comments << line;
            continue;
        }
        const QStringList words = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words[0] == "ZEROS" || words[0] == "POLES") {
            into = words[0] == "ZEROS" ? &r.zeros : &r.poles;
            left = words[1].toInt();
        } else if (words[0] == "CONSTANT") {
            r.constant = words[1].toDouble();
        } else if (into && left > 0) {
            into->push_back(Complex(words[0].toDouble(), words[1].toDouble()));
            --left;
        }
    }
    // Zeros that a file counts but does not list lie at the origin.
    if (left > 0 && into == &r.zeros)
        r.zeros.resize(r.zeros.size() + static_cast<size_t>(left));
    return r;
}

// Gives the text after the first colon of the first comment line that starts with the key: "*
// STATION : G1" with the key "STATION" gives "G1". The key is compared as a prefix, so a longer
// label also matches. A line without a colon comes back whole, and a key that is not found gives
// an empty string.
QString Comment(const SacRead& r, const QString& key) {
    for (const QString& line : r.comments) {
        if (line.startsWith("* " + key))
            return line.mid(line.indexOf(':') + 1).trimmed();
    }
    return {};
}

// Builds the channel the document tests share. The codes stand in the order network, station,
// location, channel, and the tests look for these same values in the files. A countsPerVolt of 0
// stands for a channel without a digitizer, whose output stays in volts.
ChannelResponse Channel(double gain, double f0, double h, double countsPerVolt = 0) {
    ChannelResponse r;
    r.codes = {"XX", "G1", "00", "HHZ"};
    r.transducer = {gain, f0, h};
    r.normalizationFrequency = DefaultNormalizationFrequency(f0);
    r.countsPerVolt = countsPerVolt;
    r.sensorDescription = "Geophone";
    return r;
}

// The error is relative to b, so the expected value belongs in second place. The complex
// difference is measured, so a phase error fails as surely as an amplitude error. With b equal to
// 0 only an exact 0 passes, and a NaN never does.
bool Near(Complex a, Complex b, double relative = 1e-12) {
    return std::abs(a - b) <= relative * std::abs(b);
}

// A fixed time in UTC keeps the documents independent of the clock and the time zone of the
// machine.
const QDateTime Created(QDate(2026, 12, 1), QTime(8, 30), Qt::UTC);

} // namespace

// Each test sends a response through a writer, reads the bytes back with the small readers above
// and compares the result with the closed form. The readers share no code with the writers, though
// both sides use the library's PoleZeroPart and TransducerResponse. A slot whose name ends in
// _data supplies the rows for the slot of the same name without it. The folder is removed with its
// files when the test object goes.
class ResponseFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

  private slots:
    // The roots are ω0(−h ± √(h² − 1)). With h = 0.5 the root term is imaginary, √0.75 times ω0;
    // with h = 1 it vanishes; with h = 2 it is √3. At 2 Hz, ω0 is 12.57, so the last row expects
    // about −3.37 and −46.90.
    void poles_are_a_complex_pair_a_double_or_two_real_poles_data() {
        QTest::addColumn<double>("h");
        QTest::addColumn<Complex>("first");
        QTest::addColumn<Complex>("second");
        const double w0 = TwoPi * 2.0;
        QTest::newRow("h = 0.5: complex pair") << 0.5 << Complex(-0.5 * w0, w0 * std::sqrt(0.75))
                                               << Complex(-0.5 * w0, -w0 * std::sqrt(0.75));
        QTest::newRow("h = 1: double real pole") << 1.0 << Complex(-w0, 0) << Complex(-w0, 0);
        QTest::newRow("h = 2: two real poles") << 2.0 << Complex(-w0 * (2 - std::sqrt(3.0)), 0)
                                               << Complex(-w0 * (2 + std::sqrt(3.0)), 0);
    }
    // The order of the poles is part of the check: the one with positive imaginary part first, or
    // for two real poles the one nearer the origin.
    void poles_are_a_complex_pair_a_double_or_two_real_poles() {
        QFETCH(double, h);
        QFETCH(Complex, first);
        QFETCH(Complex, second);
        const PolesZeros pz = TransducerPolesZeros(2.0, h);
        QCOMPARE(pz.zeros.size(), size_t(2));
        QCOMPARE(pz.zeros[0], Complex(0, 0));
        QCOMPARE(pz.zeros[1], Complex(0, 0));
        QCOMPARE(pz.poles.size(), size_t(2));
        QVERIFY(Near(pz.poles[0], first));
        QVERIFY(Near(pz.poles[1], second));
        // Whatever the kind, the poles are the roots of s² + 2hω0 s + ω0².
        const double w0 = TwoPi * 2.0;
        // The residue is weighed against ω0², the size of the terms that cancel, because its
        // expected value is 0 and a relative error would have no meaning.
        for (const Complex& p : pz.poles)
            QVERIFY(std::abs(p * p + 2 * h * w0 * p + w0 * w0) <= 1e-12 * w0 * w0);
    }

    void stationxml_read_back_gives_the_closed_form_response_data() {
        QTest::addColumn<double>("h");
        QTest::newRow("h = 0.5") << 0.5;
        QTest::newRow("h = 0.707") << 0.707;
        QTest::newRow("h = 1") << 1.0;
        QTest::newRow("h = 2") << 2.0;
        QTest::newRow("open coil, h = 0.248") << 0.248;
    }
    // The numbers go through decimal text and back, so the tight tolerances also check that the
    // document writes enough digits.
    void stationxml_read_back_gives_the_closed_form_response() {
        QFETCH(double, h);
        const ChannelResponse c = Channel(112.179, 1.032, h);
        const StationXmlRead r = ReadStationXml(StationXmlDocument(c, Created));
        QCOMPARE(r.rootNamespace, "http://www.fdsn.org/xml/station/1");
        QCOMPARE(r.schemaVersion, "1.2");
        QCOMPARE(r.transferFunction, "LAPLACE (RADIANS/SECOND)");
        QCOMPARE(r.stageInputUnits, QStringList{"m/s"});
        QCOMPARE(r.stageOutputUnits, QStringList{"V"});
        QCOMPARE(r.zeros.size(), size_t(2));
        QCOMPARE(r.poles.size(), size_t(2));
        QCOMPARE(r.normalizationFrequency, 5 * 1.032);
        // A decade below the resonance, at it and a decade above. The damping shows most at the
        // resonance, where |H| is G / 2h; the outer two check the slope and the flat part.
        for (double f : {0.1 * 1.032, 1.032, 10 * 1.032}) {
            QVERIFY2(Near(StationXmlResponse(r, f), TransducerResponse(c.transducer, f)),
                     qPrintable(QString::number(f)));
        }
        // A0 by its definition: the pole-zero part is 1 in magnitude at fn.
        QVERIFY(std::fabs(r.a0 * std::abs(PoleZeroPart({r.zeros, r.poles}, 5 * 1.032)) - 1) <
                1e-14);
        // The stage gain is |H| at fn; with no digitizer the sensitivity is the same.
        QCOMPARE(r.stageGains.size(), size_t(1));
        // This is not the generator constant itself. With h = 1 and fn at 5 times the resonance,
        // |H| is G · 25/26, so 112.179 gives a stage gain of about 107.86.
        QVERIFY(std::fabs(r.stageGains[0] / std::abs(TransducerResponse(c.transducer, 5 * 1.032)) -
                          1) < 1e-14);
        QCOMPARE(r.sensitivity, r.stageGains[0]);
        QCOMPARE(r.sensitivityFrequency, r.normalizationFrequency);
        QCOMPARE(r.sensitivityInput, "m/s");
        QCOMPARE(r.sensitivityOutput, "V");
    }

    void stationxml_has_the_elements_the_schema_requires_in_order() {
        const StationXmlRead r = ReadStationXml(StationXmlDocument(Channel(10, 1, 0.7), Created));
        // Latitude, Longitude and Elevation come twice, once for the station and once for the
        // channel, and Name belongs to Site. An element moved or added before Response changes
        // this list.
        QCOMPARE(r.path, QStringList({"FDSNStationXML", "Source", "Module", "Created", "Network",
                                      "Station", "Latitude", "Longitude", "Elevation", "Site",
                                      "Name", "Channel", "Latitude", "Longitude", "Elevation",
                                      "Depth", "Sensor", "Description", "Response"}));
        QCOMPARE(r.network, "XX");
        QCOMPARE(r.station, "G1");
        QCOMPARE(r.location, "00");
        QCOMPARE(r.channel, "HHZ");
    }

    // The units must chain: the output of the first stage is the input of the second. The
    // sensitivity of the channel is then the product of both gains, in counts per m/s.
    void a_digitizer_stage_turns_volts_into_counts() {
        const ChannelResponse c = Channel(27.035, 1.032, 1.0, 419430.4);
        const StationXmlRead r = ReadStationXml(StationXmlDocument(c, Created));
        QCOMPARE(r.stageGains.size(), size_t(2));
        QCOMPARE(r.stageGains[1], 419430.4);
        QCOMPARE(r.stageInputUnits, QStringList({"m/s", "V"}));
        QCOMPARE(r.stageOutputUnits, QStringList({"V", "count"}));
        QCOMPARE(r.sensitivity, r.stageGains[0] * 419430.4);
        QCOMPARE(r.sensitivityOutput, "count");
    }

    void sac_poles_and_zeros_read_back_give_the_velocity_response_data() {
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("countsPerVolt");
        QTest::newRow("h = 0.5, volts") << 0.5 << 0.0;
        QTest::newRow("h = 1, counts") << 1.0 << 1e6;
        QTest::newRow("h = 2, volts") << 2.0 << 0.0;
    }
    // The SAC file takes displacement as input, so it has one zero at the origin more than the two
    // of the velocity response. It has no stages either: the single constant carries
    // normalization, transducer gain and digitizer together.
    void sac_poles_and_zeros_read_back_give_the_velocity_response() {
        QFETCH(double, h);
        QFETCH(double, countsPerVolt);
        const ChannelResponse c = Channel(172.332, 1.032, h, countsPerVolt);
        const SacRead r = ReadSac(SacPolesZerosDocument(c, Created));
        QCOMPARE(r.zeros.size(), size_t(3));
        for (const Complex& z : r.zeros)
            QCOMPARE(z, Complex(0, 0));
        QCOMPARE(r.poles.size(), size_t(2));
        const ResponseFigures figures = FiguresOf(c);
        // The tolerance of 1e-9 asks for about nine correct digits in the written constant, fewer
        // than the StationXML test demands.
        QVERIFY(std::fabs(r.constant / (figures.a0 * figures.sensitivity) - 1) < 1e-9);
        // TransducerResponse ends at the volts, so the counts per volt are multiplied in here;
        // without a digitizer the factor is 1.
        const double digitizer = countsPerVolt > 0 ? countsPerVolt : 1;
        for (double f : {0.1 * 1.032, 1.032, 10 * 1.032}) {
            const Complex s(0, TwoPi * f);
            // Displacement in, so H_disp(s) / s is the velocity response.
            const Complex velocity = r.constant * PoleZeroPart({r.zeros, r.poles}, f) / s;
            QVERIFY2(Near(velocity, digitizer * TransducerResponse(c.transducer, f), 1e-8),
                     qPrintable(QString::number(f)));
        }
        QCOMPARE(Comment(r, "NETWORK"), "XX");
        QCOMPARE(Comment(r, "STATION"), "G1");
        QCOMPARE(Comment(r, "LOCATION"), "00");
        QCOMPARE(Comment(r, "CHANNEL"), "HHZ");
        QCOMPARE(Comment(r, "INPUT UNIT"), "M");
        QCOMPARE(Comment(r, "OUTPUT UNIT"), countsPerVolt > 0 ? "COUNTS" : "V");
        QVERIFY(std::fabs(Comment(r, "A0").toDouble() / figures.a0 - 1) < 1e-9);
        // The comment holds the number and then its unit, so only the part before the first blank
        // is converted.
        QVERIFY(std::fabs(Comment(r, "SENSITIVITY").split(' ')[0].toDouble() / figures.sensitivity -
                          1) < 1e-9);
    }

    // With u = f/fs, |H|/G is u² / √((1 − u²)² + (2hu)²). At u = 5 this gives 1.042 for h = 0.01
    // and 0.962 for h = 1, and both must count as flat. At u = 2 and h = 1 it is 4/5, which must
    // not. With h = 0.7 it is 1 at u = 5, and the later peak reaches only 1.0002.
    void the_flat_band_starts_well_above_the_resonance_data() {
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("multiple");
        QTest::addColumn<bool>("flat");
        QTest::newRow("default 5 fs, h = 0.01") << 0.01 << 5.0 << true;
        QTest::newRow("default 5 fs, h = 0.5") << 0.5 << 5.0 << true;
        QTest::newRow("default 5 fs, h = 0.7, peak beyond fn is tiny") << 0.7 << 5.0 << true;
        QTest::newRow("default 5 fs, h = 1") << 1.0 << 5.0 << true;
        // The value at the frequency itself would pass here. The row fails only if the response
        // above it is looked at as well, where it rises to about 1.15 G.
        QTest::newRow("at fs, where |H| = G for h = 0.5 but peaks above") << 0.5 << 1.0 << false;
        QTest::newRow("2 fs, h = 1: 20 % low") << 1.0 << 2.0 << false;
        QTest::newRow("below fs") << 0.707 << 0.5 << false;
    }
    // A gain of 1 and a resonance of 1.5 Hz serve for all rows; the second argument is the tested
    // frequency in hertz, so 5 stands for 7.5 Hz.
    void the_flat_band_starts_well_above_the_resonance() {
        QFETCH(double, h);
        QFETCH(double, multiple);
        QFETCH(bool, flat);
        QCOMPARE(InFlatBand({1, 1.5, h}, multiple * 1.5), flat);
    }

    // The program writes the response of the damping and the application chosen.
    void the_program_writes_the_gain_left_with_the_chosen_resistor_data() {
        QTest::addColumn<QStringList>("choice");
        QTest::addColumn<int>("gain");  // 0..2: Gs05..Gs1, 3: Gs
        QTest::addColumn<double>("h");  // 0: Ds0
        QTest::addColumn<double>("RI"); // 0: no recorder given
        QTest::newRow("default: 0.707 in parallel") << QStringList() << 1 << 0.707 << 0.0;
        QTest::newRow("0.5 in parallel") << QStringList{"--damping", "0.5"} << 0 << 0.5 << 0.0;
        QTest::newRow("1 with the amplifier")
            << QStringList{"--damping", "1", "--application", "amplifier"} << 3 << 1.0 << 0.0;
        QTest::newRow("open coil") << QStringList{"--damping", "open"} << 3 << 0.0 << 0.0;
        QTest::newRow("0.707 beside a 10 kOhm recorder") << QStringList() << 1 << 0.707 << 1e4;
        QTest::newRow("0.5 with the amplifier, 10 kOhm recorder")
            << QStringList{"--damping", "0.5", "--application", "amplifier"} << 3 << 0.5 << 1e4;
        QTest::newRow("open coil on a 10 kOhm recorder")
            << QStringList{"--damping", "open"} << 3 << 0.0 << 1e4;
    }
    // Runs the program on one command line, works out the expected response from the calibration
    // library and compares it with both files written.
    void the_program_writes_the_gain_left_with_the_chosen_resistor() {
        QFETCH(QStringList, choice);
        QFETCH(int, gain);
        QFETCH(double, h);
        QFETCH(double, RI);
        // The option is left out altogether for 0, so those rows cover a run without a recorder.
        if (RI > 0)
            choice << "--input-resistance" << QString::number(RI);
        // All rows write to the same two names. The status must be checked before the files are
        // read, or a failed run could be judged by the files of the row before.
        const QString xml = folder.filePath("choice.xml");
        const QString pz = folder.filePath("choice.pz");
        QString out, err;
        QTextStream o(&out), e(&err);
        const int status =
            RunCalc(QStringList{"quavindo-calc", "--mass", "1", "--coil", "5500", "--resistor",
                                "20000", "--open", "100,20,1,3,1", "--damped", "100,5,1,3",
                                "--station", "ST1", "--stationxml", xml, "--sacpz", pz} +
                        choice,
                    o, e);
        e.flush();
        QCOMPARE(status, ExitAllSucceeded);
        QCOMPARE(err, QString());

        // These entries and the numbers on the command line have to describe the same calibration;
        // a change to one needs the same change to the other.
        const Entries entries = FirstWorkedExample();
        const Calibration c =
            Calibrate(entries, RI > 0 ? std::optional<double>(RI) : std::nullopt).results;
        // The order is gain, resonance, damping. The test for gain below 3 also guards the index,
        // since 3 stands for Gs and not for an element of Gain.
        VelocityResponse expected{gain < 3 ? c.Gain[gain] : c.Gs, c.fs, h > 0 ? h : c.Ds0};
        // Only the gain changes with the recorder; the damping set above stays. For the open coil
        // the 5500 Ohm coil and the recorder divide the voltage: 10000 / 15500 leaves about 0.645
        // of loaded.Gs.
        if (RI > 0) {
            // Beside the recorder: the gain left with the load of resistor and recorder
            // together; with the amplifier Gs; for the open coil, loaded by the recorder.
            expected.gain = gain < 3 ? c.loadedTargets[gain].parallel.gain
                            : h > 0  ? c.loaded.Gs
                                     : c.loaded.Gs * RI / (RI + 5500);
        }

        QFile file(xml);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const StationXmlRead r = ReadStationXml(file.readAll());
        QCOMPARE(r.station, "ST1");
        QCOMPARE(r.normalizationFrequency, 5 * c.fs);
        for (double f : {0.1 * c.fs, c.fs, 10 * c.fs})
            QVERIFY(Near(StationXmlResponse(r, f), TransducerResponse(expected, f)));
        QFile sac(pz);
        QVERIFY(sac.open(QIODevice::ReadOnly));
        const SacRead s = ReadSac(sac.readAll());
        QCOMPARE(Comment(s, "STATION"), "ST1");
        // The constant applies to displacement, so the product is divided by s = iω to get the
        // velocity response that StationXML describes directly.
        const Complex at(0, TwoPi * c.fs);
        QVERIFY(Near(s.constant * PoleZeroPart({s.zeros, s.poles}, c.fs) / at,
                     TransducerResponse(expected, c.fs), 1e-8));
    }
};

// Supplies main and the application object. The moc output is included after it because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(ResponseFilesTest)
#include "test_files.moc"
