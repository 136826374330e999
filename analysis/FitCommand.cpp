/*
 * Turns the arguments of the fit command into a printed result and an exit status. RunFit parses
 * them, reads and fits one record or an open and damped pair, derives the calibration from a pair,
 * and only then writes the table, JSON or CSV, so a failure on the way leaves no partial result on
 * the output. Faults travel as exceptions: UsageError ends in status 2, and RecordError, into
 * which the library's errors are translated, in status 1. The plot comes last and draws from the
 * same fitted records. The pendulum mass passes through variables shared with the calibration
 * code, so two runs must not overlap.
 */
#include "analysis/FitCommand.h"

#include "analysis/DecayFit.h"
#include "analysis/FitPlot.h"
#include "analysis/PairCalibration.h"
#include "analysis/Record.h"
#include "calibration/FloatFault.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Stands ahead of each error message that RunFit writes; the messages themselves therefore carry
// only the file and the cause.
const QString Prefix = QStringLiteral("quavindo-calc fit: ");

// Resistors up to this value are no usable damping resistor.
constexpr double NegativeResistorLimit = 9.0;

// Follows the message after a usage fault and precedes Help when help is asked for.
const char* const Usage =
    "usage: quavindo-calc fit RECORD [options]\n"
    "       quavindo-calc fit --open RECORD --damped RECORD (--mass KG | --moment KS --length L0)\n"
    "                             --coil OHM "
    "--resistor OHM [options]\n"
    "options: --channel CODE  --start S  --end S  --rate HZ  --json | --csv  --plot FILE.png\n"
    "         --help\n";

// The raw string begins with a line break, which leaves a blank line between Usage and this text
// when the two are written one after the other.
const char* const Help = R"(
Reads free-decay records, picks every extreme, fits the free decay to the whole record and
gives each result with its 1-sigma uncertainty. With one record: its natural frequency,
period and damping. With --open and --damped: the full calibration, computed as the
window computes it.

  RECORD              a miniSEED, SAC (either byte order) or CSV/TSV file; the format is
                      told from the contents
  --open RECORD       the record with the signal coil open
  --damped RECORD     the record with the trial damping resistor across the coil
  --mass KG           seismic mass [kg] (with --open and --damped)
  --moment KS         a pendulum's inertial moment [kg m^2], with --length in place of
                      --mass: the seismic mass is KS / L0^2, as in the window
  --length L0         the pendulum's reduced length [m]
  --coil OHM          coil resistance [Ohm] (with --open and --damped)
  --resistor OHM      trial damping resistor [Ohm] (with --open and --damped)
  --channel CODE      the channel of a file that holds several: a miniSEED channel code
                      (HHZ) or NET.STA.LOC.CHA, or a CSV column name
  --start S, --end S  cut the record to this window, in seconds from its first sample
  --rate HZ           sampling rate of a CSV that holds one value per line
  --json, --csv       write JSON or CSV in place of the aligned table
  --plot FILE.png     draw each record with its picked extremes and the fitted curve
  --help              show this text

Exit status: 0 on success, 1 when a record cannot be read, picked, fitted or calibrated
(one line naming the file and the cause), 2 for arguments that are not understood.
)";

enum class Format { Table, Json, Csv };

// After Parse either single is set and open and damped are empty, or the other way round. An empty
// string means not given, so an empty file name on the command line counts as absent. The
// optionals tell a missing value from a given one without a reserved number.
struct Arguments {
    QString single, open, damped, plot;
    std::optional<double> mass, moment, length, coil, resistor;
    RecordChoice choice;
    Format format = Format::Table;
};

// A usage fault: the message and exit status 2.
struct UsageError {
    QString message;
};

// Converts the whole text or throws. std::from_chars ignores the locale, so the decimal sign is a
// point everywhere, and it accepts neither leading blanks nor a plus sign. With positive false,
// zero and negative numbers pass, as the two cut times need.
double Number(const QString& option, const QString& text, bool positive) {
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    const auto result = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // Parsing stops at the first character that does not fit, so "12,5" yields 12 with the pointer
    // on the comma and is refused because the end was not reached. The words "inf" and "nan" do
    // parse, which is why finiteness is tested separately.
    if (result.ec != std::errc() || result.ptr != bytes.data() + bytes.size() ||
        !std::isfinite(value) || (positive && !(value > 0))) {
        throw UsageError{option + QStringLiteral(" needs a ") +
                         (positive ? QStringLiteral("positive ") : QString()) +
                         QStringLiteral("number, not \"") + text + QStringLiteral("\"")};
    }
    return value;
}

// Reads the arguments in one pass and checks their combinations afterwards, so the options may
// come in any order. A repeated option overwrites its earlier value, while a second bare argument
// is an error. The first fault found is the one reported.
Arguments Parse(const QStringList& args) {
    Arguments a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Advances the loop's own index, so the loop does not see the value again as an argument.
        // The value is taken whatever it looks like, which lets a negative number follow --start.
        // The reference arg still names the option after the step, so messages built from it stay
        // right.
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) {
                throw UsageError{arg + QStringLiteral(" needs a value")};
            }
            return args[++i];
        };
        if (arg == QLatin1String("--open")) {
            a.open = value();
        } else if (arg == QLatin1String("--damped")) {
            a.damped = value();
        } else if (arg == QLatin1String("--mass")) {
            a.mass = Number(arg, value(), true);
        } else if (arg == QLatin1String("--moment")) {
            a.moment = Number(arg, value(), true);
        } else if (arg == QLatin1String("--length")) {
            a.length = Number(arg, value(), true);
        } else if (arg == QLatin1String("--coil")) {
            a.coil = Number(arg, value(), true);
        } else if (arg == QLatin1String("--resistor")) {
            a.resistor = Number(arg, value(), true);
        } else if (arg == QLatin1String("--channel")) {
            a.choice.channel = value();
        } else if (arg == QLatin1String("--start")) {
            a.choice.start = Number(arg, value(), false);
        } else if (arg == QLatin1String("--end")) {
            a.choice.end = Number(arg, value(), false);
        } else if (arg == QLatin1String("--rate")) {
            a.choice.rate = Number(arg, value(), true);
        } else if (arg == QLatin1String("--plot")) {
            a.plot = value();
        } else if (arg == QLatin1String("--json")) {
            a.format = Format::Json;
        } else if (arg == QLatin1String("--csv")) {
            a.format = Format::Csv;
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            // A lone "-" is too short to count as an option and falls through to the record name.
            throw UsageError{QStringLiteral("unknown option ") + arg};
        } else if (a.single.isEmpty()) {
            a.single = arg;
        } else {
            throw UsageError{QStringLiteral("more than one record: ") + arg};
        }
    }
    // One of the two is enough to count as a pair here, so that a forgotten partner gets its own
    // message further down instead of "no record given".
    const bool pair = !a.open.isEmpty() || !a.damped.isEmpty();
    if (pair && !a.single.isEmpty()) {
        throw UsageError{QStringLiteral("give either one record or --open and --damped")};
    }
    if (pair && (a.open.isEmpty() || a.damped.isEmpty())) {
        throw UsageError{QStringLiteral("--open and --damped go together")};
    }
    if (a.mass && (a.moment || a.length)) {
        throw UsageError{QStringLiteral("give either --mass or --moment with --length")};
    }
    // Both or neither. Together with the check before it this leaves three cases: a mass alone,
    // moment and length together, or none of them; the next check can therefore test the moment
    // without asking for the length again.
    if (a.moment.has_value() != a.length.has_value()) {
        throw UsageError{QStringLiteral("--moment and --length go together")};
    }
    if (pair && (!(a.mass || a.moment) || !a.coil || !a.resistor)) {
        throw UsageError{QStringLiteral(
            "a calibration needs --mass (or --moment and --length), --coil and --resistor")};
    }
    if (!pair && a.single.isEmpty()) {
        throw UsageError{QStringLiteral("no record given")};
    }
    // From here on RunFit dereferences the optionals of a pair without testing them, relying on
    // the checks above.
    return a;
}

// Keeps the samples beside their fit because the plot needs both; the fit's sample indices refer
// to exactly this record, already cut to the chosen window.
struct FittedRecord {
    QString role; // "record", "open" or "damped"
    QString path;
    Record record;
    DecayFit fit;
};

// Reads and fits one file; an AnalysisError is turned into the one-line message.
struct RecordError {
    QString message;
};

// Reading and fitting share one handler, so either failure gets the path in front: a file of 20
// samples gives "x.csv: only 20 samples". Exceptions of other types pass through.
FittedRecord Analyse(const QString& role, const QString& path, const RecordChoice& choice) {
    FittedRecord r{role, path, {}, {}};
    try {
        r.record = ReadRecord(path, choice);
        r.fit = FitDecay(r.record);
    } catch (const AnalysisError& e) {
        throw RecordError{path + QStringLiteral(": ") + QString::fromStdString(e.what())};
    }
    return r;
}

// A value with as many decimals as its uncertainty's second significant digit needs, and
// at least the window's three.
QString WithSigma(double value, double sigma) {
    // Stays at three when sigma is zero, NaN or infinite, where the logarithm below would give no
    // number that converts to int.
    int decimals = 3;
    if (sigma > 0 && std::isfinite(sigma)) {
        // For sigma 0.00012 the logarithm is about -3.9, its floor -4, and 1 + 4 = 5 decimals
        // reach the digit 2. For sigma 2.5 the formula gives 1, which the lower bound raises to 3;
        // the upper bound stops at 12.
        decimals = std::clamp(1 - int(std::floor(std::log10(sigma))), 3, 12);
    }
    return QStringLiteral("%1 ± %2").arg(value, 0, 'f', decimals).arg(sigma, 0, 'g', 2);
}

// The padding does not cut a longer name, which just pushes its text to the right. A heading
// without text gets no trailing blanks.
QString Row(const QString& name, const QString& text) {
    return (text.isEmpty() ? name : name.leftJustified(16) + text) + QLatin1Char('\n');
}

void WriteTable(QTextStream& out, const std::vector<FittedRecord>& records,
                const PairCalibration* calibration) {
    for (const FittedRecord& r : records) {
        const DecayFit& f = r.fit;
        out << Row(r.role, QStringLiteral("%1 (%2%3 Hz, %4 samples%5)")
                               .arg(r.path, r.record.channel.isEmpty()
                                                ? QString()
                                                : r.record.channel + QStringLiteral(", "))
                               .arg(r.record.sampleRate, 0, 'g', 6)
                               .arg(r.record.samples.size())
                               .arg(r.record.droppedSegments > 0
                                        ? QStringLiteral(", %1 more segments after gaps left out")
                                              .arg(r.record.droppedSegments)
                                        : QString()));
        out << Row(QStringLiteral("  f0"),
                   WithSigma(f.frequency, f.frequencySigma) + QStringLiteral(" Hz"));
        // The uncertainty follows from dT = df / f^2 = df T^2: 0.5 Hz with sigma 0.001 gives 2 s
        // with sigma 0.004. The frequency cannot be zero, since FitDecay refuses one more than a
        // quarter away from the picked value.
        const double period = 1.0 / f.frequency;
        out << Row(QStringLiteral("  T0"),
                   WithSigma(period, f.frequencySigma * period * period) + QStringLiteral(" s"));
        out << Row(QStringLiteral("  h"), WithSigma(f.damping, f.dampingSigma));
        out << Row(QStringLiteral("  residual RMS"), QString::number(f.residualRms, 'g', 4));
        out << Row(QStringLiteral("  extremes"),
                   QStringLiteral("%1 used%2")
                       .arg(f.usedExtremes)
                       .arg(f.clippedExtremes > 0
                                ? QStringLiteral(", %1 clipped skipped").arg(f.clippedExtremes)
                                : QString()));
        // These values precede the solver and serve as a check on it. The frequency is the
        // undamped one, so it is not the reciprocal of the period beside it: with h 0.6 the root
        // of 1 - h^2 is 0.8, and 1 Hz goes with a damped period of 1.25 s.
        out << Row(QStringLiteral("  from extremes"),
                   QStringLiteral("f0 %1 Hz, h %2, damped period %3 s")
                       .arg(f.pickedFrequency, 0, 'f', 6)
                       .arg(f.pickedDamping, 0, 'f', 6)
                       .arg(f.pickedPeriod, 0, 'f', 6));
        // N1 and Nx count clipped extremes too, so they can exceed the number of used ones: with
        // the first two extremes clipped, N1 is 3.
        const WindowPicks& p = f.picks;
        out << Row(QStringLiteral("  window picks"),
                   QStringLiteral("A1 %1  Ax %2  N1 %3  Nx %4  Tx %5 s")
                       .arg(QString::fromStdString(RealToText(p.A1)).trimmed(),
                            QString::fromStdString(RealToText(p.Ax)).trimmed())
                       .arg(p.N1)
                       .arg(p.Nx)
                       .arg(QString::fromStdString(RealToText(p.Tx)).trimmed()));
    }
    if (calibration != nullptr) {
        out << Row(QStringLiteral("calibration"), QString());
        // The window shows a resistor of 9 Ohm or less as "negative", and its gain as "n/a".
        const auto shownNegative = [calibration](CalibrationQuantity resistor) {
            // Written as a negated comparison so that a NaN is marked as well. The marks appear in
            // the table alone; JSON and CSV give the bare numbers.
            return !((*calibration)[resistor].value > NegativeResistorLimit);
        };
        for (int q = 0; q < CalibrationQuantities; ++q) {
            const auto quantity = CalibrationQuantity(q);
            const Uncertain& u = (*calibration)[quantity];
            QString unit = QString::fromLatin1(QuantityUnit(quantity));
            QString text = WithSigma(u.value, u.sigma) +
                           (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
            const bool resistor = quantity == QRd05 || quantity == QRd07 || quantity == QRd1;
            // A gain is judged by the resistor one place before it in CalibrationQuantity, so each
            // of these gains must stay directly behind its resistor in that enumeration.
            const bool gain = quantity == QGs05 || quantity == QGs07 || quantity == QGs1;
            if (resistor && shownNegative(quantity)) {
                text += QStringLiteral("  (the window: \"negative\")");
            } else if (gain && shownNegative(CalibrationQuantity(q - 1))) {
                text += QStringLiteral("  (the window: \"n/a\")");
            }
            out << Row(QStringLiteral("  ") + QString::fromLatin1(QuantityName(quantity)), text);
        }
    }
}

// Qt's JSON writer puts null for a number that is NaN or infinite, so a reader must expect null in
// either field.
QJsonObject Pair(double value, double sigma) {
    return QJsonObject{{QStringLiteral("value"), value}, {QStringLiteral("sigma"), sigma}};
}

void WriteJson(QTextStream& out, const std::vector<FittedRecord>& records,
               const PairCalibration* calibration) {
    QJsonArray list;
    for (const FittedRecord& r : records) {
        const DecayFit& f = r.fit;
        QJsonObject o;
        o[QStringLiteral("role")] = r.role;
        o[QStringLiteral("file")] = r.path;
        o[QStringLiteral("channel")] = r.record.channel;
        o[QStringLiteral("sampleRate")] = r.record.sampleRate;
        // size_t has no conversion of its own to a JSON value and the call would be ambiguous; a
        // double holds counts exactly up to 2^53.
        o[QStringLiteral("samples")] = double(r.record.samples.size());
        o[QStringLiteral("f0")] = Pair(f.frequency, f.frequencySigma);
        o[QStringLiteral("h")] = Pair(f.damping, f.dampingSigma);
        o[QStringLiteral("residualRms")] = f.residualRms;
        o[QStringLiteral("extremesUsed")] = f.usedExtremes;
        o[QStringLiteral("extremesClipped")] = f.clippedExtremes;
        o[QStringLiteral("fromExtremes")] =
            QJsonObject{{QStringLiteral("f0"), f.pickedFrequency},
                        {QStringLiteral("h"), f.pickedDamping},
                        {QStringLiteral("dampedPeriod"), f.pickedPeriod}};
        o[QStringLiteral("picks")] = QJsonObject{{QStringLiteral("A1"), f.picks.A1},
                                                 {QStringLiteral("Ax"), f.picks.Ax},
                                                 {QStringLiteral("N1"), f.picks.N1},
                                                 {QStringLiteral("Nx"), f.picks.Nx},
                                                 {QStringLiteral("Tx"), f.picks.Tx}};
        list.append(o);
    }
    QJsonObject root{{QStringLiteral("records"), list}};
    if (calibration != nullptr) {
        QJsonObject c;
        for (int q = 0; q < CalibrationQuantities; ++q) {
            const Uncertain& u = (*calibration)[CalibrationQuantity(q)];
            c[QString::fromLatin1(QuantityName(CalibrationQuantity(q)))] = Pair(u.value, u.sigma);
        }
        // For a single record the key is left out altogether, not set to null.
        root[QStringLiteral("calibration")] = c;
    }
    // toJson returns UTF-8, and the text stream decodes a byte array as UTF-8, so paths with other
    // than ASCII letters come through.
    out << QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void WriteCsv(QTextStream& out, const std::vector<FittedRecord>& records,
              const PairCalibration* calibration) {
    // A NaN sigma becomes an empty field, so the row keeps its four columns. That covers both the
    // quantities that have no uncertainty and a computed one that came out as NaN.
    auto line = [&out](const QString& name, double value, double sigma, const QString& unit) {
        out << name << ',' << QString::number(value, 'g', 12) << ','
            << (std::isnan(sigma) ? QString() : QString::number(sigma, 'g', 6)) << ',' << unit
            << '\n';
    };
    const double none = std::nan("");
    out << "quantity,value,sigma,unit\n";
    for (const FittedRecord& r : records) {
        const DecayFit& f = r.fit;
        // The role keeps the names of a pair apart, as in open.f0 and damped.f0; the calibration
        // rows below have no such prefix.
        const QString p = r.role + QLatin1Char('.');
        line(p + QStringLiteral("f0"), f.frequency, f.frequencySigma, QStringLiteral("Hz"));
        line(p + QStringLiteral("h"), f.damping, f.dampingSigma, QString());
        line(p + QStringLiteral("residualRms"), f.residualRms, none, QString());
        line(p + QStringLiteral("extremesUsed"), f.usedExtremes, none, QString());
        line(p + QStringLiteral("A1"), f.picks.A1, none, QString());
        line(p + QStringLiteral("Ax"), f.picks.Ax, none, QString());
        line(p + QStringLiteral("N1"), f.picks.N1, none, QString());
        line(p + QStringLiteral("Nx"), f.picks.Nx, none, QString());
        line(p + QStringLiteral("Tx"), f.picks.Tx, none, QStringLiteral("s"));
    }
    if (calibration != nullptr) {
        for (int q = 0; q < CalibrationQuantities; ++q) {
            const auto quantity = CalibrationQuantity(q);
            const Uncertain& u = (*calibration)[quantity];
            line(QString::fromLatin1(QuantityName(quantity)), u.value, u.sigma,
                 QString::fromLatin1(QuantityUnit(quantity)));
        }
    }
}

// The offscreen platform asks for a runtime folder that a command-line run, outside any
// desktop session, often lacks; Qt then uses a folder of its own and says so. That notice
// says nothing about the plot, so it is dropped; every other message goes on.
QtMessageHandler PreviousHandler = nullptr;

void DropRuntimeDirNotice(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // The handler is stored just after this function is installed, so a message may find none yet;
    // it then goes to standard error in Qt's usual format.
    if (PreviousHandler)
        PreviousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// A pendulum's seismic mass, computed as the window computes it.
double PendulumMass(double moment, double length) {
    // CalcPendulumMass takes no arguments, so both inputs must be set before the call and the
    // result read after it. The values these variables held before are overwritten and not
    // restored. An EMathError leaves this function and is translated in RunFit.
    Ks = moment;
    L0 = length;
    CalcPendulumMass();
    return ms;
}

// Fonts need a QGuiApplication; a caller without any application gets one for the
// drawing, on the offscreen platform, so that no display is needed.
bool Plot(const QString& path, const std::vector<FittedRecord>& records) {
    std::vector<PlotPanel> panels;
    for (const FittedRecord& r : records) {
        // The panel holds pointers to the record and its fit, not copies. They stay valid because
        // r refers to the caller's element and the vector does not change while the picture is
        // drawn.
        panels.push_back(
            {r.role + QStringLiteral(": ") + QFileInfo(r.path).fileName(), &r.record, &r.fit});
    }
    // The arguments outlive the application, which takes out the ones it reads.
    int argc = 3;
    char name[] = "quavindo-calc", option[] = "-platform", platform[] = "offscreen";
    char* argv[] = {name, option, platform, nullptr};
    std::unique_ptr<QGuiApplication> app;
    QtMessageHandler previous = nullptr;
    // Qt allows one application object per process, so an existing one is used as it is and its
    // message handler left alone. Otherwise the filter goes in before the application is built,
    // because the notice can appear during construction.
    if (QCoreApplication::instance() == nullptr) {
        previous = qInstallMessageHandler(DropRuntimeDirNotice);
        PreviousHandler = previous;
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const bool written = WriteFitPlot(path, panels);
    // Only a handler installed here is taken out again. The application itself is destroyed on
    // return, after this, so messages from its shutdown already go to the earlier handler.
    if (app)
        qInstallMessageHandler(previous);
    return written;
}

} // namespace

int RunFit(const QStringList& args, QTextStream& out, QTextStream& err) {
    // Looked for before parsing, so help appears even when the other arguments are wrong or
    // incomplete.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << Usage << Help;
        out.flush();
        return 0;
    }
    Arguments a;
    try {
        a = Parse(args);
    } catch (const UsageError& e) {
        err << Prefix << e.message << '\n' << Usage;
        err.flush();
        return 2;
    }
    std::vector<FittedRecord> records;
    // Stays empty for a single record, which is how the writers learn that there is no calibration
    // to show.
    std::optional<PairCalibration> calibration;
    try {
        if (!a.single.isEmpty()) {
            records.push_back(Analyse(QStringLiteral("record"), a.single, a.choice));
        } else {
            records.push_back(Analyse(QStringLiteral("open"), a.open, a.choice));
            // The order matters: the open record must be element 0 and the damped one element 1
            // for PairInputsOf. Both are read with the same channel, cut and rate.
            records.push_back(Analyse(QStringLiteral("damped"), a.damped, a.choice));
            PairInputs in = PairInputsOf(records[0].fit, records[1].fit);
            try {
                in.mass = a.mass ? *a.mass : PendulumMass(*a.moment, *a.length);
            } catch (const EMathError& e) {
                // The handler at the end of the outer block knows RecordError alone, so the
                // mathematical error has to be translated here. It names no file, since the cause
                // lies in the arguments.
                throw RecordError{QStringLiteral("the seismic mass Ks / L0^2: ") +
                                  QString::fromStdString(e.what())};
            }
            in.coil = *a.coil;
            in.resistor = *a.resistor;
            try {
                calibration = CalibratePair(in);
            } catch (const AnalysisError& e) {
                // Names both files, because a calibration can fail although each record was fitted
                // without trouble.
                throw RecordError{a.open + QStringLiteral(" and ") + a.damped +
                                  QStringLiteral(": ") + QString::fromStdString(e.what())};
            }
        }
    } catch (const RecordError& e) {
        err << Prefix << e.message << '\n';
        err.flush();
        return 1;
    }
    const PairCalibration* c = calibration ? &*calibration : nullptr;
    switch (a.format) {
    case Format::Table:
        WriteTable(out, records, c);
        break;
    case Format::Json:
        WriteJson(out, records, c);
        break;
    case Format::Csv:
        WriteCsv(out, records, c);
        break;
    }
    // The results go out before the drawing starts, so a picture that cannot be written still
    // leaves them complete, though the exit status is then 1.
    out.flush();
    if (!a.plot.isEmpty() && !Plot(a.plot, records)) {
        err << Prefix << a.plot << ": the picture cannot be written\n";
        err.flush();
        return 1;
    }
    return 0;
}
