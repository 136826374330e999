/*
 * Takes a parsed command line to one calibration or to a table of them, prints the results and, if
 * asked, writes response files. RunCalc turns the options into Settings and goes on to RunSingle
 * or RunTable; both pack the input texts into a Work and give it to Process, which reads the
 * numbers, calibrates, and chooses and writes the response. Mistakes of usage travel as a thrown
 * UsageError, caught in RunCalc and answered with exit status 2. A failed calibration instead
 * leaves its reason as text in its OutputRow, so the other rows of a table still run and the exit
 * status becomes 1.
 */
#include "calccli/CalcCommand.h"

#include "calccli/CalcOutput.h"
#include "calccli/CalcRow.h"
#include "calccli/CalcTable.h"
#include "calibration/FloatFault.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"
#include "calibration/ResultTexts.h"
#include "response/ResponseFiles.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <set>

namespace {

constexpr const char* Program = "quavindo-calc";

// A mistake in the command line or the table header: the run stops before any
// calibration with exit status 2.
struct UsageError {
    QString message;
};

// The response to write: the damping row (0, 1, 2 for 0.5, 0.707, 1.0; -1 for the open
// coil) and the way the resistor is applied.
struct ResponseChoice {
    // Index into TargetDampings, TargetNames and the per-damping arrays of Calibration, so -1 has
    // to be sorted out before any lookup. The initial 1 agrees with the default "0.707" of
    // --damping.
    int target = 1;
    bool amplifier = false;
};

// What the options say about the whole run, the same for all rows of a table. Anything that may
// differ from row to row, such as the station code, is copied from here into a Work and changed
// there.
struct Settings {
    OutputFormat format = OutputFormat::Text;
    std::optional<double> inputResistance;
    QString stationXml;
    QString sacPz;
    QString responseDir;
    ResponseChoice choice;
    ChannelCodes codes;
    // Tells a --station on the command line from none at all, since codes.station alone cannot:
    // without the option it is an empty string, and the calibration's id takes its place.
    bool stationGiven = false;
    std::optional<double> normalizationFrequency;
    // Zero stands for "no digitizer gain given". It cannot clash with a typed value, because
    // PositiveNumber refuses zero.
    double countsPerVolt = 0;

    bool ResponseWanted() const {
        return !stationXml.isEmpty() || !sacPz.isEmpty() || !responseDir.isEmpty();
    }
};

// Printed straight after the parser's own help; the line break that opens the literal sets it
// apart. The text is written by hand and not drawn from the column list or the options, so a new
// column, option or limit has to be entered here as well.
const char* const HelpEpilogue = R"(
quavindo-calc fit RECORD... fits recorded free-decay swings (miniSEED, SAC, CSV) in place
of typed maxima and gives each result with its uncertainty: see quavindo-calc fit --help.
Without a table, one calibration is given by the options --mass (or --moment and
--length), --coil, --resistor, --open and --damped, and is printed line by line as the
window shows it. With a table, every row is one calibration.

Table: a header line names the columns, then one calibration per line. Cells are
separated by commas, semicolons or tabs; a UTF-8 byte-order mark and CRLF line ends
are accepted. Columns (any order, names in any case):
  id                      name of the row; names its response files
  mass | moment, length   seismic mass [kg], or a pendulum's moment [kg m^2] and
                          reduced length [m]
  coil, resistor          coil resistance and trial damping resistor [Ohm]
  open_A1, open_Ax        amplitude maxima of the record with the coil open
  open_N1, open_Nx        their numbers (N1 from 1 to 9, Nx above N1 up to 99)
  open_T                  time from A1 to Ax [s]
  damped_A1, damped_Ax, damped_N1, damped_Nx, damped_T
                          the same for the record with the trial resistor
                          (damped_T is optional and never changes a result)
  network, station, location, channel
                          optional codes of the row's response files
Numbers use the decimal point whatever the locale, as in the window.

Results are the window's display texts: 3 decimals; a resistor of 9 Ohm or less
shows as "negative" with gain "n/a"; with the amplifier a gain needs at least 10 Ohm.

Response model: H(s) = G * s^2 / (s^2 + 2*h*w0*s + w0^2), w0 = 2*pi*fs, from m/s to V;
h is the chosen damping (Ds0 for "open"), G the gain left with the chosen resistor
(Gs with the amplifier and for "open"). StationXML stage 1 is normalized to 1 at the
normalization frequency (A0); its stage gain is |H| there. SAC poles and zeros take
displacement in m: three zeros at the origin, CONSTANT = A0 * sensitivity.

With --input-resistance the records count as loaded by the recorder (the open one by
RI, the damped one by Rd parallel to RI). The output then adds RI, the mechanical
damping hm, the generator constant Gs_RI and for each damping the resistor to fit
beside the recorder (Rd05_RI...), the gain left (Gs05_RI...) and the amplifier's input
resistor (Rin05_RI...); a damping that cannot be reached says why. The response files
use these figures.

Exit status: 0 when every calibration succeeded, 1 when some failed (each failure is
one line on standard error; the other rows are still computed and written), 2 for a
usage error. Files are written whole or not at all; a failed calibration leaves an
existing file as it was.
)";

QString Hint() {
    return QStringLiteral("Try '%1 --help' for more information.").arg(Program);
}

// A positive finite number in the window's grammar.
double PositiveNumber(const QString& option, const QString& text) {
    // CheckReal reports through its return value and through ValCode and ParsedValue. Both have to
    // be read here before another number is parsed.
    bool number = false;
    try {
        number = CheckReal(text.toStdString());
    } catch (const EMathError& fault) {
        // RunCalc catches UsageError and no other type, so a floating-point fault raised while
        // parsing is turned into one here, with the option's name added.
        throw UsageError{QStringLiteral("--%1: \"%2\": %3").arg(option, text, fault.what())};
    }
    if (!number) {
        throw UsageError{QStringLiteral("--%1: \"%2\" is not a number (first bad character at "
                                        "position %3)")
                             .arg(option, text)
                             .arg(ValCode)};
    }
    // Written as !(x > 0) so that NaN is refused together with zero and negative values: every
    // comparison with NaN is false. Infinity passes that test and needs the second one.
    if (!(ParsedValue > 0) || !std::isfinite(ParsedValue))
        throw UsageError{
            QStringLiteral("--%1: \"%2\" must be a positive number").arg(option, text)};
    return ParsedValue;
}

QString EntryErrorText(const EntryError& e) {
    QString text = QStringLiteral("column %1: \"%2\" %3")
                       .arg(QString::fromStdString(e.column), QString::fromStdString(e.text),
                            QString::fromStdString(e.reason));
    // Positions count from 1. An error about the value as a whole has no position and gets no
    // bracket.
    if (e.position > 0)
        text += QStringLiteral(" (first bad character at position %1)").arg(e.position);
    return text;
}

// ---------------------------------------------------------------------------------------
// Response

QString ResistorWords(double ohms) {
    return QString::fromStdString(RealToText(ohms)).trimmed() + " Ohm";
}

// The transducer of the chosen damping and application, or the reason there is none.
std::optional<QString> ChooseTransducer(const Calibration& c, const Entries& e,
                                        const ResponseChoice& choice, VelocityResponse& v,
                                        QString& description) {
    // An empty return means success and a text is the reason for failure. The natural frequency is
    // the same for all dampings, so it is set first; on failure v and the description may be half
    // filled and must not be used.
    v.f0 = c.fs;
    description = e.pendulum ? "Pendulum seismometer" : "Geophone";
    // Stays empty without a recorder, so that the sentence for the parallel resistor below can
    // append it in both cases.
    const QString recorder =
        c.RI ? QStringLiteral(" and the recorder's %1").arg(ResistorWords(*c.RI)) : QString();
    // The open coil has to leave the function here: its target of -1 would index before the start
    // of the arrays below. The amplifier flag plays no part in this branch, as there is no damping
    // resistor to apply.
    if (choice.target < 0) {
        v.damping = c.Ds0;
        // With a recorder the coil and RI form a voltage divider, so the part RI / (RI + Rs) of
        // the generator constant is left. For example, a constant of 100 with RI = 9000 Ohm and Rs
        // = 1000 Ohm gives 100 * 9000 / 10000 = 90. The constant then comes from the loaded
        // results, not from c.Gs, which assumes records taken without a load.
        v.gain = c.RI ? c.loaded.Gs * *c.RI / (*c.RI + e.Rs) : c.Gs;
        description += QStringLiteral(", open coil, damping %1")
                           .arg(QString::fromStdString(c.Ds0Text).trimmed());
        if (c.RI)
            description += QStringLiteral(" with the recorder's %1").arg(ResistorWords(*c.RI));
        return std::nullopt;
    }
    const int t = choice.target;
    v.damping = TargetDampings[t];
    const QString target = TargetNames[t];
    double resistor = 0;
    // With a recorder the parallel and the amplifier resistor are separate solutions, each with
    // its own gain. Without one, both ways use the same Rd and differ in the gain alone: the full
    // Gs with the amplifier, the reduced Gain[t] in parallel.
    if (c.RI) {
        const TargetLoad& load =
            choice.amplifier ? c.loadedTargets[t].amplifier : c.loadedTargets[t].parallel;
        // A damping that cannot be reached has no usable resistor or gain, so this test comes
        // before either is read. The reason is worded by the function that also words it for a
        // loaded resistor.
        if (load.reach != TargetReach::Reached) {
            return QStringLiteral("no response for damping %1: %2")
                .arg(target, QString::fromStdString(LoadedResistorText(load)));
        }
        resistor = load.resistor;
        v.gain = load.gain;
    } else {
        resistor = c.Rd[t];
        v.gain = choice.amplifier ? c.Gs : c.Gain[t];
    }
    // A response is given just for a resistor that counts as shown, which keeps the files in step
    // with the printed results. The two ways have different limits. By the help text, 9.5 Ohm
    // would do in parallel to the coil, while the amplifier needs at least 10 Ohm.
    const bool shown = choice.amplifier ? AmplifierGainShown(resistor) : ResistorShown(resistor);
    if (!shown) {
        return QStringLiteral("no response for damping %1: its resistor is %2")
            .arg(target, QString::fromStdString(RealToText(resistor)).trimmed());
    }
    if (choice.amplifier) {
        description += QStringLiteral(", damping %1 with an amplifier input resistor of %2")
                           .arg(target, ResistorWords(resistor));
    } else {
        description += QStringLiteral(", damping %1 with %2 in parallel to the coil%3")
                           .arg(target, ResistorWords(resistor), recorder);
    }
    return std::nullopt;
}

std::optional<QString> ResponseOf(const Calibration& c, const Entries& e, const Settings& s,
                                  const ChannelCodes& codes, ChannelResponse& r) {
    // Also catches NaN. It comes first because the default normalization frequency is derived from
    // fs and the response is defined by it.
    if (!(c.fs > 0) || !std::isfinite(c.fs))
        return QStringLiteral("no response: the natural frequency is not positive");
    // Fills r.transducer, which InFlatBand needs below, so the choice of the damping has to
    // precede the check of the frequency.
    if (auto problem = ChooseTransducer(c, e, s.choice, r.transducer, r.sensorDescription))
        return problem;
    r.codes = codes;
    r.countsPerVolt = s.countsPerVolt;
    r.normalizationFrequency =
        s.normalizationFrequency.value_or(DefaultNormalizationFrequency(c.fs));
    // Tested for the default as well as for a typed frequency. At 5 fs and damping 0.707 the model
    // gives |H| / G = 25 / sqrt(24^2 + 7.07^2), about 0.999. At fs itself it would be 1 / 1.414,
    // about 0.707, far from flat.
    if (!InFlatBand(r.transducer, r.normalizationFrequency)) {
        return QStringLiteral("no response: the normalization frequency %1 Hz is not in the "
                              "flat band above fs = %2 Hz (|H| departs more than %3 %)")
            .arg(ShortestText(r.normalizationFrequency), ShortestText(c.fs))
            .arg(FlatBandTolerance * 100);
    }
    return std::nullopt;
}

std::optional<QString> WriteResponse(const ChannelResponse& r, const QString& stationXml,
                                     const QString& sacPz) {
    // Taken once, so that both files of a calibration carry the same time of creation.
    const QDateTime created = QDateTime::currentDateTimeUtc();
    QString error;
    // An empty path means that this file is not wanted. The files are written one after the other,
    // each whole or not at all; if the second fails, the first has already been written and stays.
    if (!stationXml.isEmpty() &&
        !WriteFileAtomically(stationXml, StationXmlDocument(r, created), error))
        return error;
    if (!sacPz.isEmpty() && !WriteFileAtomically(sacPz, SacPolesZerosDocument(r, created), error))
        return error;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Options

struct Options {
    QCommandLineOption mass{"mass", "Seismic mass of a geophone [kg].", "KG"};
    QCommandLineOption moment{"moment", "Inertial moment of a pendulum [kg m^2] (with --length).",
                              "KS"};
    QCommandLineOption length{"length", "Reduced pendulum length [m] (with --moment).", "L0"};
    QCommandLineOption coil{"coil", "Resistance of the signal coil [Ohm].", "RS"};
    QCommandLineOption resistor{"resistor", "Trial damping resistor of the damped record [Ohm].",
                                "RD"};
    QCommandLineOption open{"open",
                            "Record with the coil open: amplitudes A1 and Ax, their numbers N1 "
                            "and Nx, and the time T between them [s].",
                            "A1,Ax,N1,Nx,T"};
    QCommandLineOption damped{"damped",
                              "Record with the trial resistor, as --open; T may be left out.",
                              "A1,Ax,N1,Nx[,T]"};
    // An option with a default returns it from value() while isSet() still says false. The code
    // relies on both: the value is used as it comes, and isSet() tells whether the user typed the
    // option.
    QCommandLineOption id{"id", "Name of the calibration (default: calibration).", "ID",
                          "calibration"};
    QCommandLineOption csv{"csv", "Write the results as CSV."};
    QCommandLineOption json{"json",
                            "Write the results as JSON: display texts and full-precision values."};
    QCommandLineOption inputResistance{
        "input-resistance",
        "Input resistance of the recorder on which the records were taken [Ohm]; also gives "
        "the mechanical damping and the resistors to fit beside the recorder. Default: none, "
        "the window's numbers.",
        "RI"};
    QCommandLineOption stationXml{"stationxml", "Write the response as FDSN StationXML 1.2.",
                                  "FILE"};
    QCommandLineOption sacPz{"sacpz", "Write the response as SAC poles and zeros.", "FILE"};
    QCommandLineOption responseDir{
        "response-dir", "Write ID.xml (StationXML) and ID.pz (SAC) for every calibration.", "DIR"};
    QCommandLineOption damping{"damping",
                               "Damping of the response: 0.5, 0.707 (default), 1, or open for "
                               "the coil without a resistor.",
                               "D", "0.707"};
    QCommandLineOption application{"application",
                                   "How the damping resistor is fitted: parallel (default) to "
                                   "the coil, or amplifier as its input resistor.",
                                   "HOW", "parallel"};
    QCommandLineOption network{"network", "Network code of the response (default: XX).", "NET",
                               "XX"};
    // Has no default value in the parser, because the replacement is the id, which in a table
    // differs from row to row. It is filled in by WorkFromOptions or RunTable.
    QCommandLineOption station{
        "station", "Station code of the response (default: the calibration's id).", "STA"};
    QCommandLineOption location{"location", "Location code of the response (default: empty).",
                                "LOC", ""};
    QCommandLineOption channel{"channel", "Channel code of the response (default: HHZ).", "CHA",
                               "HHZ"};
    // The default depends on the fs of each calibration, so it is worked out in ResponseOf and not
    // given to the parser.
    QCommandLineOption normalizationFrequency{
        "normalization-frequency",
        "Frequency at which the response is normalized [Hz], in the flat band; default 5 fs.",
        "HZ"};
    QCommandLineOption countsPerVolt{"counts-per-volt",
                                     "Digitizer gain: adds a stage from V to counts.", "CPV"};
};

ResponseChoice ParseChoice(const QString& damping, const QString& application) {
    ResponseChoice choice;
    // Compared as text, not as numbers: "1" and "1.0" are accepted, but "0.50" or "Open" is
    // refused. The results are the indices used in ChooseTransducer.
    if (damping == "0.5")
        choice.target = 0;
    else if (damping == "0.707")
        choice.target = 1;
    else if (damping == "1" || damping == "1.0")
        choice.target = 2;
    else if (damping == "open")
        choice.target = -1;
    else
        throw UsageError{
            QStringLiteral("--damping: \"%1\" is none of 0.5, 0.707, 1, open").arg(damping)};
    if (application == "amplifier")
        choice.amplifier = true;
    else if (application != "parallel")
        throw UsageError{QStringLiteral("--application: \"%1\" is neither parallel nor amplifier")
                             .arg(application)};
    return choice;
}

// Checks what holds for both ways of running. Rules that depend on whether there is a table, such
// as which file options may be combined, are left to WorkFromOptions and RunTable.
Settings ParseSettings(const QCommandLineParser& p, const Options& o) {
    Settings s;
    if (p.isSet(o.csv) && p.isSet(o.json))
        throw UsageError{"--csv and --json exclude each other"};
    s.format = p.isSet(o.csv)    ? OutputFormat::Csv
               : p.isSet(o.json) ? OutputFormat::Json
                                 : OutputFormat::Text;
    // Read only when set: the option has no default, and the empty text would be refused as a
    // number.
    if (p.isSet(o.inputResistance))
        s.inputResistance = PositiveNumber("input-resistance", p.value(o.inputResistance));
    s.stationXml = p.value(o.stationXml);
    s.sacPz = p.value(o.sacPz);
    s.responseDir = p.value(o.responseDir);
    s.choice = ParseChoice(p.value(o.damping), p.value(o.application));
    s.codes.network = p.value(o.network);
    s.codes.station = p.value(o.station);
    s.stationGiven = p.isSet(o.station);
    s.codes.location = p.value(o.location);
    s.codes.channel = p.value(o.channel);
    if (p.isSet(o.normalizationFrequency))
        s.normalizationFrequency =
            PositiveNumber("normalization-frequency", p.value(o.normalizationFrequency));
    if (p.isSet(o.countsPerVolt))
        s.countsPerVolt = PositiveNumber("counts-per-volt", p.value(o.countsPerVolt));
    return s;
}

// An id that names files safely in the response folder.
bool FileNameSafe(const QString& id) {
    // The id becomes part of a path, so separators are out and the first character may not be a
    // dot. "STA_1.a" passes, "../x" fails at its first character, "a/b" at the slash, and an empty
    // id for want of a first character. Being static, the expression is compiled once for all
    // rows.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    return safe.match(id).hasMatch();
}

// ---------------------------------------------------------------------------------------
// One calibration through to its files

struct Work {
    // The input of one calibration, still as text. The numbers are read in Process, so that a bad
    // cell fails its own row and not the table. The codes are final by the time Process gets them.
    QString id;
    EntryTexts texts;
    ChannelCodes codes;
};

// Computes and writes one calibration; fills its row with the results or the error.
void Process(const Work& w, const Settings& s, std::set<QString>& usedIds, OutputRow& row) {
    row.id = w.id;
    // Records the reason and leaves row.ok alone. Since ok is set on the last line of Process,
    // every early return counts as a failure, including a response file that could not be written
    // after the results were computed.
    auto fail = [&row](const QString& error) { row.error = error; };
    Entries entries;
    if (auto error = ReadEntries(w.texts, entries))
        return fail(EntryErrorText(*error));
    CalibrationOutcome outcome = Calibrate(entries, s.inputResistance);
    if (!outcome.ok)
        return fail(QString::fromStdString(outcome.error));
    row.results = std::move(outcome.results);

    if (s.ResponseWanted()) {
        QString xmlPath = s.stationXml;
        QString pzPath = s.sacPz;
        // The callers refuse a folder together with single file names, so these two paths are
        // still empty here and nothing the user typed is replaced.
        if (!s.responseDir.isEmpty()) {
            if (!FileNameSafe(w.id)) {
                return fail(QStringLiteral("id \"%1\" cannot name a file (letters, digits, "
                                           "'.', '_' and '-' only)")
                                .arg(w.id));
            }
            // insert() says false in .second when the id is already there; without this check a
            // later row would write over the files of an earlier one. An id is claimed only after
            // its calibration succeeded, so if the first of two rows "A" has a bad number, the
            // second may still use the name.
            if (!usedIds.insert(w.id).second)
                return fail(QStringLiteral("id \"%1\" is used by an earlier row").arg(w.id));
            const QDir dir(s.responseDir);
            xmlPath = dir.filePath(w.id + ".xml");
            pzPath = dir.filePath(w.id + ".pz");
        }
        ChannelResponse response;
        // Everything that can rule out a response is settled before the first file is touched, so
        // a refused one leaves existing files as they were.
        if (auto problem = ResponseOf(row.results, entries, s, w.codes, response))
            return fail(*problem);
        if (auto problem = WriteResponse(response, xmlPath, pzPath))
            return fail(*problem);
    }
    row.ok = true;
}

// ---------------------------------------------------------------------------------------
// One calibration from options

const Entry OpenEntries[] = {Entry::OpenA1, Entry::OpenAx, Entry::OpenN1, Entry::OpenNx,
                             Entry::OpenT};
// Both lists follow the order A1, Ax, N1, Nx, T in which --open and --damped take their values,
// since SplitRecord pairs them by position. T must stay last because the damped record may leave
// it out. HeaderColumns uses the same lists to find the columns a table needs.
const Entry DampedEntries[] = {Entry::DampedA1, Entry::DampedAx, Entry::DampedN1, Entry::DampedNx,
                               Entry::DampedT};

void SplitRecord(const QString& option, const QString& value, const Entry entries[], int least,
                 EntryTexts& texts) {
    const QStringList parts = value.split(',');
    // The upper limit also keeps the index below within the five entries. Empty parts are kept by
    // split(), so "12,3,,5" counts as four values, and the empty one is left for ReadEntries to
    // judge.
    if (parts.size() < least || parts.size() > 5) {
        throw UsageError{QStringLiteral("--%1: \"%2\" needs %3 values separated by commas: "
                                        "A1,Ax,N1,Nx%4")
                             .arg(option, value)
                             .arg(least == 5 ? "5" : "4 or 5")
                             .arg(least == 5 ? ",T" : "[,T]")};
    }
    // With four values, as in --damped 12,3,1,5, the loop sets A1, Ax, N1 and Nx and DampedT stays
    // unset.
    for (qsizetype i = 0; i < parts.size(); ++i)
        texts.Set(entries[i], parts[i].toStdString());
}

Work WorkFromOptions(const QCommandLineParser& p, const Options& o, const Settings& s) {
    Work w;
    w.id = p.value(o.id);
    const bool mass = p.isSet(o.mass);
    // One of the two options is enough to mean a pendulum; the other is then listed as missing,
    // and --mass is not asked for.
    const bool pendulum = p.isSet(o.moment) || p.isSet(o.length);
    if (mass && pendulum)
        throw UsageError{"give either --mass or --moment with --length"};
    QStringList missing;
    // Notes an absent option and goes on, so that the message below can name all the missing ones
    // at once.
    auto take = [&](const QCommandLineOption& option, Entry entry) {
        if (p.isSet(option))
            w.texts.Set(entry, p.value(option).toStdString());
        else
            missing << "--" + option.names().first();
    };
    if (pendulum) {
        take(o.moment, Entry::Moment);
        take(o.length, Entry::Length);
    } else if (mass) {
        take(o.mass, Entry::Mass);
    } else {
        missing << "--mass (or --moment and --length)";
    }
    take(o.coil, Entry::Coil);
    take(o.resistor, Entry::Resistor);
    if (p.isSet(o.open))
        SplitRecord("open", p.value(o.open), OpenEntries, 5, w.texts);
    else
        missing << "--open";
    if (p.isSet(o.damped))
        SplitRecord("damped", p.value(o.damped), DampedEntries, 4, w.texts);
    else
        missing << "--damped";
    if (!missing.isEmpty())
        throw UsageError{"missing " + missing.join(", ")};
    if (!s.responseDir.isEmpty() && (!s.stationXml.isEmpty() || !s.sacPz.isEmpty()))
        throw UsageError{"give --response-dir or --stationxml/--sacpz, not both"};
    w.codes = s.codes;
    // Has to wait until the id is known. A typed --station wins, even an empty one.
    if (!s.stationGiven)
        w.codes.station = w.id;
    return w;
}

int RunSingle(const QCommandLineParser& p, const Options& o, const Settings& s, QTextStream& out,
              QTextStream& err) {
    const Work w = WorkFromOptions(p, o, s);
    // A text that is not a number in an option is a usage error, as an unknown option is.
    Entries entries;
    // Process reads the same texts again and would report a bad number as a failed calibration
    // with status 1. Reading them here first makes it status 2; the entries themselves are
    // dropped.
    if (auto error = ReadEntries(w.texts, entries))
        throw UsageError{EntryErrorText(*error)};
    std::set<QString> usedIds;
    OutputRow row;
    Process(w, s, usedIds, row);
    if (!row.ok) {
        // Returns before anything is printed, so a failed single calibration leaves standard
        // output empty in all three formats. A table does hand its failed rows to the writer.
        err << Program << ": " << row.error << '\n';
        return ExitSomeFailed;
    }
    switch (s.format) {
    case OutputFormat::Text:
        WriteLabelled(out, row);
        break;
    case OutputFormat::Json:
        WriteJsonObject(out, row);
        break;
    case OutputFormat::Csv: {
        // A single result takes the same writer as a table, here with one row. The last argument
        // tells it whether there is an input resistance and so results for the loaded case.
        RowWriter writer(out, OutputFormat::Csv, s.inputResistance.has_value());
        writer.Add(row);
        writer.Finish();
        break;
    }
    }
    return ExitAllSucceeded;
}

// ---------------------------------------------------------------------------------------
// A table

// The column names a header may use, by their lower-case form.
const std::map<QString, const char*>& KnownColumns() {
    // Built on the first call and kept. The keys are lower case for the lookup, the values are the
    // spelling that the rest of the program compares with, so "OPEN_A1" and "open_a1" lead to the
    // same column.
    static const std::map<QString, const char*> known = [] {
        std::map<QString, const char*> m;
        for (const char* c :
             {Column::Id,       Column::Mass,     Column::Moment,   Column::Length,
              Column::Coil,     Column::Resistor, Column::OpenA1,   Column::OpenAx,
              Column::OpenN1,   Column::OpenNx,   Column::OpenT,    Column::DampedA1,
              Column::DampedAx, Column::DampedN1, Column::DampedNx, Column::DampedT,
              Column::Network,  Column::Station,  Column::Location, Column::Channel})
            m[QString(c).toLower()] = c;
        return m;
    }();
    return known;
}

// The canonical column name of each header cell; checks that every needed column is there.
std::vector<std::string> HeaderColumns(const QString& path, const Table& table) {
    if (table.header.empty())
        throw UsageError{QStringLiteral("%1: no header line").arg(path)};
    // Keeps the order of the header, one name per cell, so that index i here belongs to cell i of
    // a table line. RunTable depends on that.
    std::vector<std::string> columns;
    std::set<std::string> seen;
    for (const std::string& cell : table.header) {
        const QString name = QString::fromStdString(cell).trimmed();
        const auto it = KnownColumns().find(name.toLower());
        if (it == KnownColumns().end())
            throw UsageError{QStringLiteral("%1: unknown column \"%2\"").arg(path, name)};
        // Compares the canonical names, so "Mass" beside "mass" is a duplicate too; both would
        // otherwise feed the same entry.
        if (!seen.insert(it->second).second)
            throw UsageError{QStringLiteral("%1: column \"%2\" appears twice").arg(path, name)};
        columns.push_back(it->second);
    }
    const bool mass = seen.count(Column::Mass) != 0;
    const bool pendulum = seen.count(Column::Moment) != 0 || seen.count(Column::Length) != 0;
    if (mass && pendulum)
        throw UsageError{
            QStringLiteral("%1: give either a mass column or moment and length").arg(path)};
    // The codes are not in this list and so are optional, like damped_T. With neither mass nor a
    // pendulum column present, mass is the one reported as missing.
    std::vector<const char*> needed = {Column::Id, Column::Coil, Column::Resistor};
    if (pendulum) {
        needed.push_back(Column::Moment);
        needed.push_back(Column::Length);
    } else {
        needed.push_back(Column::Mass);
    }
    for (Entry entry : OpenEntries)
        needed.push_back(ColumnOf(entry));
    for (Entry entry : DampedEntries) {
        if (entry != Entry::DampedT)
            needed.push_back(ColumnOf(entry));
    }
    for (const char* column : needed) {
        if (seen.count(column) == 0)
            throw UsageError{QStringLiteral("%1: missing column \"%2\"").arg(path, column)};
    }
    return columns;
}

int RunTable(const QString& path, const Settings& s, QTextStream& out, QTextStream& err) {
    // One file name cannot serve many rows: every row would replace the file of the one before.
    if (!s.stationXml.isEmpty() || !s.sacPz.isEmpty())
        throw UsageError{"a table writes its response files with --response-dir DIR"};
    std::string text;
    QString error;
    if (!ReadTextFile(path, text, error)) {
        err << Program << ": " << error << '\n';
        // Returned directly and not thrown, so an unreadable table gives status 2 without the hint
        // to look at --help.
        return ExitUsage;
    }
    Table table = ParseTable(text);
    // The cells are strings of their own, so the raw text can go before the rows are computed.
    // clear() alone would keep the memory; shrink_to_fit() asks for its release.
    text.clear();
    text.shrink_to_fit();
    // Checked before the folder is made, so that a table with a bad header leaves no new folder
    // behind.
    const std::vector<std::string> columns = HeaderColumns(path, table);
    if (!s.responseDir.isEmpty()) {
        const QFileInfo dir(s.responseDir);
        if (dir.exists() && !dir.isDir())
            throw UsageError{
                QStringLiteral("--response-dir: %1 is not a folder").arg(s.responseDir)};
        if (!dir.exists() && !QDir().mkpath(s.responseDir))
            throw UsageError{
                QStringLiteral("--response-dir: cannot make the folder %1").arg(s.responseDir)};
    }

    RowWriter writer(out, s.format, s.inputResistance.has_value());
    std::set<QString> usedIds;
    bool anyFailed = false;
    // What each header column feeds: an entry, the id, or a channel code.
    enum class Role { Entry, Id, Network, Station, Location, Channel };
    // Settles once what each column means, so the loop over the rows need not compare names for
    // every cell. The second value counts for Role::Entry alone; the Entry::Mass beside the other
    // roles is a filler that is not read. The last branch takes whatever is left as the channel,
    // so a further column needs a branch of its own above it.
    std::vector<std::pair<Role, Entry>> roles;
    for (const std::string& column : columns) {
        if (const auto entry = EntryOfColumn(column))
            roles.push_back({Role::Entry, *entry});
        else if (column == Column::Id)
            roles.push_back({Role::Id, Entry::Mass});
        else if (column == Column::Network)
            roles.push_back({Role::Network, Entry::Mass});
        else if (column == Column::Station)
            roles.push_back({Role::Station, Entry::Mass});
        else if (column == Column::Location)
            roles.push_back({Role::Location, Entry::Mass});
        else
            roles.push_back({Role::Channel, Entry::Mass});
    }

    for (TableLine& line : table.lines) {
        Work w;
        w.codes = s.codes;
        // A new row counts as failed until Process sets ok. A line with the wrong number of cells
        // does not get that far and is therefore reported below like any other failure.
        OutputRow row;
        if (line.cells.size() != columns.size()) {
            row.error = QStringLiteral("%1 cells where the header has %2")
                            .arg(line.cells.size())
                            .arg(columns.size());
        } else {
            // An empty network, station or channel cell leaves the code of the command
            // line (or its default); the location code may be empty.
            bool stationCell = false;
            for (size_t i = 0; i < columns.size(); ++i) {
                std::string& cell = line.cells[i];
                auto code = [&cell] { return QString::fromStdString(cell).trimmed(); };
                switch (roles[i].first) {
                case Role::Entry:
                    w.texts.Set(roles[i].second, std::move(cell));
                    break;
                case Role::Id:
                    w.id = code();
                    break;
                case Role::Network:
                    if (!code().isEmpty())
                        w.codes.network = code();
                    break;
                case Role::Station:
                    if (!code().isEmpty()) {
                        w.codes.station = code();
                        stationCell = true;
                    }
                    break;
                case Role::Location:
                    // Set without a test for empty, unlike the other codes: with --location 00 on
                    // the command line, a blank cell still gives an empty location.
                    w.codes.location = code();
                    break;
                case Role::Channel:
                    if (!code().isEmpty())
                        w.codes.channel = code();
                    break;
                }
            }
            // The order is the row's own cell, then --station, then the id. It is decided after
            // the loop because the id column may stand to the right of the station column.
            if (!stationCell && !s.stationGiven)
                w.codes.station = w.id;
            Process(w, s, usedIds, row);
        }
        // With a wrong number of cells no id was picked out, so the first cell serves as the name
        // in the message. The test for an empty line guards cells[0].
        row.id = w.id.isEmpty() && !line.cells.empty()
                     ? QString::fromStdString(line.cells[0]).trimmed()
                     : w.id;
        row.line = line.number;
        if (!row.ok) {
            anyFailed = true;
            err << path << ':' << line.number << ": ";
            if (!row.id.isEmpty())
                err << row.id << ": ";
            err << row.error << '\n';
        }
        // Failed rows go to the writer too, so that the output accounts for every line of the
        // table.
        writer.Add(row);
    }
    writer.Finish();
    return anyFailed ? ExitSomeFailed : ExitAllSucceeded;
}

} // namespace

int RunCalc(const QStringList& args, QTextStream& out, QTextStream& err) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Calibrates electrodynamic seismometers from two free-decay records, as the Quavindo "
        "window does, for one instrument or a table of them, and writes the calibrated "
        "response as FDSN StationXML 1.2 and SAC poles and zeros.");
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    parser.addOption(help);
    const Options o;
    // An option missing from this list is unknown to the parser and refused on the command line,
    // so a new member of Options has to be added here too. The list holds pointers to spare
    // copies.
    for (const QCommandLineOption* option : {&o.mass,
                                             &o.moment,
                                             &o.length,
                                             &o.coil,
                                             &o.resistor,
                                             &o.open,
                                             &o.damped,
                                             &o.id,
                                             &o.csv,
                                             &o.json,
                                             &o.inputResistance,
                                             &o.stationXml,
                                             &o.sacPz,
                                             &o.responseDir,
                                             &o.damping,
                                             &o.application,
                                             &o.network,
                                             &o.station,
                                             &o.location,
                                             &o.channel,
                                             &o.normalizationFrequency,
                                             &o.countsPerVolt})
        parser.addOption(*option);
    parser.addPositionalArgument("table", "Table of calibrations, one per row (see below).",
                                 "[table]");

    try {
        // parse() returns on an error, where process() would print a message and end the program
        // itself. This way the text goes to err and the caller gets the exit status.
        if (!parser.parse(args))
            throw UsageError{parser.errorText()};
        // Comes before the settings are checked, so --help also works beside contradictory or
        // incomplete options.
        if (parser.isSet(help)) {
            out << parser.helpText() << HelpEpilogue;
            return ExitAllSucceeded;
        }
        const Settings settings = ParseSettings(parser, o);
        const QStringList positional = parser.positionalArguments();
        if (positional.size() > 1)
            throw UsageError{"one table at a time"};
        if (positional.size() == 1) {
            // Refused and not silently ignored, since the table supplies these values. isSet() is
            // needed for --id, whose value is never empty by default.
            for (const QCommandLineOption* option :
                 {&o.mass, &o.moment, &o.length, &o.coil, &o.resistor, &o.open, &o.damped, &o.id}) {
                if (parser.isSet(*option))
                    throw UsageError{QStringLiteral("--%1 is for one calibration without a table")
                                         .arg(option->names().first())};
            }
            return RunTable(positional.first(), settings, out, err);
        }
        return RunSingle(parser, o, settings, out, err);
    } catch (const UsageError& usage) {
        // The usage errors of RunSingle and RunTable are all thrown before their first call of
        // Process, so this path means that nothing was calibrated and no result was printed.
        err << Program << ": " << usage.message << '\n' << Hint() << '\n';
        return ExitUsage;
    }
}
