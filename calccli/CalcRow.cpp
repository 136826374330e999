/*
 * Carries one calibration from entry texts to display texts. ReadEntries turns the texts into
 * numbers and stops at the first bad one; Calibrate then checks both records, copies the numbers
 * into the calibration library's global variables, runs its steps and copies the results out.
 * Because those globals are shared and overwritten by each call, calibrations must run one after
 * another. Arithmetic faults arrive as EMathError exceptions and leave as one-line errors that
 * name the quantity being computed. With a recorder's input resistance, a second stage works out
 * the targets again from the results of the first.
 */
#include "calccli/CalcRow.h"

#include "calibration/Extended.h"
#include "calibration/FaultCause.h"
#include "calibration/FloatFault.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"
#include "calibration/ResultTexts.h"

#include <bit>
#include <cmath>
#include <limits>

// These three arrays share one index, which also numbers Rd, Gain and loadedTargets in the
// results, so a change of order must be made in all of them.
const double TargetDampings[TargetCount] = {Damping05, Damping707, Damping1};
const char* const TargetNames[TargetCount] = {"0.5", "0.707", "1.0"};
const char* const TargetSuffixes[TargetCount] = {"05", "07", "1"};

namespace {

// Indexed by the numeric value of Entry, so the order must be that of the enum; a swapped pair
// would read one column's text as another's.
const char* const EntryColumns[EntryCount] = {
    Column::Mass,     Column::Moment,   Column::Length,   Column::Coil,     Column::Resistor,
    Column::OpenA1,   Column::OpenAx,   Column::OpenN1,   Column::OpenNx,   Column::OpenT,
    Column::DampedA1, Column::DampedAx, Column::DampedN1, Column::DampedNx, Column::DampedT};

} // namespace

const char* ColumnOf(Entry entry) {
    return EntryColumns[static_cast<size_t>(entry)];
}

// The match is exact, including case: "open_A1" is found and "open_a1" is not.
std::optional<Entry> EntryOfColumn(std::string_view column) {
    for (int i = 0; i < EntryCount; ++i) {
        if (column == EntryColumns[i])
            return static_cast<Entry>(i);
    }
    return std::nullopt;
}

// Names that are not entry columns, such as "id", are passed over. If a column occurs twice, the
// later text wins.
EntryTexts::EntryTexts(std::initializer_list<std::pair<std::string_view, std::string>> texts) {
    for (const auto& [column, text] : texts) {
        if (const auto entry = EntryOfColumn(column))
            Set(*entry, text);
    }
}

// An entry counts as given even if its text is empty. This matters for the mass, whose mere
// presence makes the instrument not a pendulum.
void EntryTexts::Set(Entry entry, std::string text) {
    texts_[Index(entry)] = std::move(text);
    given_[Index(entry)] = true;
}

namespace {

// The spin boxes of the window: the first maximum number 1..9, the second from the one
// after the first up to 99.
constexpr int32_t FirstNumberMin = 1;
constexpr int32_t FirstNumberMax = 9;
constexpr int32_t SecondNumberMax = 99;

// CheckReal leaves its number in ParsedValue and, on failure, the position in ValCode. Both are
// shared, so they are taken here before another text is parsed. On an error the caller's value
// stays untouched.
std::optional<EntryError> ReadReal(const EntryTexts& texts, Entry entry, double& value) {
    const char* column = ColumnOf(entry);
    const std::string& text = texts.Text(entry);
    try {
        if (!CheckReal(text))
            return EntryError{column, text, ValCode, "is not a number"};
    } catch (const EMathError& fault) {
        return EntryError{column, text, 0,
                          std::string("is beyond the range of a double (") + fault.what() + ")"};
    }
    value = ParsedValue;
    return std::nullopt;
}

std::optional<EntryError> ReadNumber(const EntryTexts& texts, Entry entry, int32_t least,
                                     int32_t most, int32_t& value) {
    double real = 0;
    if (auto error = ReadReal(texts, entry, real))
        return error;
    // Written as a negated test so that a NaN fails as well. Once it has passed, the number is
    // whole and in range, so the cast below loses nothing: with a range of 4 to 99, "4" is
    // accepted, while "3" and "4.5" are refused.
    if (!(real >= least && real <= most) || real != std::floor(real)) {
        return EntryError{ColumnOf(entry), texts.Text(entry), 0,
                          "is not a whole number from " + std::to_string(least) + " to " +
                              std::to_string(most)};
    }
    value = static_cast<int32_t>(real);
    return std::nullopt;
}

} // namespace

// A row without a mass is read as a pendulum and then needs its moment and length. On an error, e
// is only partly filled and must not be used.
std::optional<EntryError> ReadEntries(const EntryTexts& texts, Entries& e) {
    e.pendulum = !texts.Given(Entry::Mass);
    std::optional<EntryError> error;
    // Once an error is set, the remaining reads do nothing, so the first bad column in reading
    // order is the one reported.
    auto real = [&](Entry column, double& value) {
        if (!error)
            error = ReadReal(texts, column, value);
    };
    auto number = [&](Entry column, int32_t least, int32_t most, int32_t& value) {
        if (!error)
            error = ReadNumber(texts, column, least, most, value);
    };
    if (e.pendulum) {
        real(Entry::Moment, e.Ks);
        real(Entry::Length, e.L0);
    } else {
        real(Entry::Mass, e.ms);
    }
    real(Entry::Coil, e.Rs);
    real(Entry::Resistor, e.Rd);
    real(Entry::OpenA1, e.A1Open);
    real(Entry::OpenAx, e.AxOpen);
    number(Entry::OpenN1, FirstNumberMin, FirstNumberMax, e.N1Open);
    // The lower limit depends on the number just read, so N1 must be read first: with N1 = 3, Nx
    // may run from 4 to 99.
    number(Entry::OpenNx, e.N1Open + 1, SecondNumberMax, e.NxOpen);
    real(Entry::OpenT, e.TxOpen);
    real(Entry::DampedA1, e.A1Damp);
    real(Entry::DampedAx, e.AxDamp);
    number(Entry::DampedN1, FirstNumberMin, FirstNumberMax, e.N1Damp);
    number(Entry::DampedNx, e.N1Damp + 1, SecondNumberMax, e.NxDamp);
    e.dampedTimeGiven = texts.Given(Entry::DampedT);
    if (e.dampedTimeGiven)
        real(Entry::DampedT, e.TxDamp);
    return error;
}

namespace {

// A quiet NaN of a pattern no computation makes: a result still holding it after a fault
// was not assigned.
constexpr uint64_t UnassignedBits = 0x7FF8'0000'0DEC'A1EDull;

// Compares bits, because a NaN is unequal even to itself and == would never match.
bool Unassigned(double value) {
    return std::bit_cast<uint64_t>(value) == UnassignedBits;
}

// The computed quantities in the order in which CalcParams assigns them.
struct Step {
    const char* name;
    double* quantity;
};
const Step Steps[] = {{"Ds0", &Ds0},   {"Ts", &Ts},     {"DsRd", &DsRd}, {"Gs", &Gs},
                      {"Rd05", &Rd05}, {"Gs05", &Gs05}, {"Rd07", &Rd07}, {"Gs07", &Gs07},
                      {"Rd1", &Rd1},   {"Gs1", &Gs1}};

// The first quantity still holding the mark is the one whose computation broke off. If Ds0 and Ts
// were assigned and DsRd was not, the answer is "DsRd". This works only while Steps keeps the
// order of assignment.
const char* FaultingStep() {
    for (const Step& step : Steps) {
        if (Unassigned(*step.quantity))
            return step.name;
    }
    return "the results";
}

// The window's readiness test of one record: every entry that counts is non-zero, as their
// product rounded to a double tells, and the first amplitude exceeds the second. Returns
// the reason a record is not complete, or an empty text.
std::string RecordNotReady(const char* record,
                           const std::vector<std::pair<const char*, double>>& factors, double a1,
                           double ax) {
    Extended product(1.0);
    for (const auto& factor : factors)
        product = product * factor.second;
    // The product can round to zero although no factor is zero: four entries of 1e-100 give
    // 1e-400, below the smallest double. The loop therefore looks for a real zero to name before
    // the product itself is blamed.
    if (ToDouble(product) == 0) {
        for (const auto& factor : factors) {
            if (factor.second == 0)
                return std::string(record) + ": " + factor.first + " is zero";
        }
        return std::string(record) + ": the entries' product is too small for a double";
    }
    // Equal amplitudes are refused too, as they show no decay from which a damping could be found.
    if (!(a1 > ax))
        return std::string(record) + ": the first amplitude must be greater than the second";
    return {};
}

// The open-coil record is tested first, so its problem is reported when both have one. The maximum
// numbers are not tested here, since ReadEntries has already limited them.
std::string ReadinessProblem(const Entries& e) {
    std::vector<std::pair<const char*, double>> open;
    if (e.pendulum)
        open = {{"moment", e.Ks}, {"length", e.L0}};
    else
        open = {{"mass", e.ms}};
    open.insert(
        open.end(),
        {{"coil", e.Rs}, {"open_A1", e.A1Open}, {"open_Ax", e.AxOpen}, {"open_T", e.TxOpen}});
    std::string problem = RecordNotReady("open-coil record", open, e.A1Open, e.AxOpen);
    if (!problem.empty())
        return problem;
    std::vector<std::pair<const char*, double>> damped = {
        {"damped_A1", e.A1Damp}, {"damped_Ax", e.AxDamp}, {"resistor", e.Rd}};
    // A missing time stays 0 and would make the product zero, so it counts only when given.
    if (e.dampedTimeGiven)
        damped.push_back({"damped_T", e.TxDamp});
    return RecordNotReady("damped record", damped, e.A1Damp, e.AxDamp);
}

std::string Fault(const EMathError& fault, const std::string& quantity) {
    return std::string(fault.what()) + " while computing " + quantity;
}

// GsText must be set before the loop, because the amplifier's gain text is made from it.
void FillTexts(Calibration& c) {
    c.TsText = RealToText(c.Ts);
    c.fsText = RealToText(c.fs);
    c.Ds0Text = RealToText(c.Ds0);
    c.DsRdText = RealToText(c.DsRd);
    c.GsText = RealToText(c.Gs);
    for (int i = 0; i < TargetCount; ++i) {
        c.RdText[i] = ResistorText(c.Rd[i]);
        c.ParallelGainText[i] = ::ParallelGainText(c.Rd[i], c.Gain[i]);
        c.AmplifierGainText[i] = ::AmplifierGainText(c.Rd[i], c.GsText);
    }
}

} // namespace

// Returns with ok still false at the first problem; ok is set only at the very end. A caller must
// check it before using the results, which can be partly filled when the recorder stage fails.
CalibrationOutcome Calibrate(const Entries& e, std::optional<double> inputResistance) {
    CalibrationOutcome outcome;
    const char* computing = "the readiness of the records";
    try {
        const std::string problem = ReadinessProblem(e);
        if (!problem.empty()) {
            outcome.error = problem;
            return outcome;
        }

        InitVars();
        // Clears the step left by the preceding calibration, so that an early fault is not
        // explained by a cause belonging to another row.
        CalcStep = TCalcStep::None;
        Ks = e.Ks;
        L0 = e.L0;
        ms = e.ms;
        Rs = e.Rs;
        Rd = e.Rd;
        computing = "ms";
        // For a pendulum ms is still 0 here; this call replaces it with the mass derived from the
        // moment and length copied above.
        if (e.pendulum)
            CalcPendulumMass();
        A1Open = e.A1Open;
        AxOpen = e.AxOpen;
        N1Open = e.N1Open;
        NxOpen = e.NxOpen;
        TxOpen = e.TxOpen;
        A1Damp = e.A1Damp;
        AxDamp = e.AxDamp;
        N1Damp = e.N1Damp;
        NxDamp = e.NxDamp;
        TxDamp = e.TxDamp;

        // Marks each quantity just before CalcParams runs, so that values from an earlier row
        // cannot pass for newly assigned ones.
        for (const Step& step : Steps)
            *step.quantity = std::bit_cast<double>(UnassignedBits);
        // Null tells the handler below to ask FaultingStep, since CalcParams computes many
        // quantities in one call.
        computing = nullptr;
        CalcParams();
        computing = "fs";
        CalcFrequency();
    } catch (const EMathError& fault) {
        outcome.error = Fault(fault, computing ? computing : FaultingStep());
        // The same cause the window names, where the step and the entries tell it.
        const std::string cause = FaultCause(CalcStep);
        if (!cause.empty())
            outcome.error += ". " + cause;
        return outcome;
    }

    Calibration& c = outcome.results;
    // Read back from the global, not from the entries, because a pendulum's mass was computed.
    c.ms = ms;
    c.Ts = Ts;
    c.fs = fs;
    c.Ds0 = Ds0;
    c.DsRd = DsRd;
    c.Gs = Gs;
    const double resistors[TargetCount] = {Rd05, Rd07, Rd1};
    const double gains[TargetCount] = {Gs05, Gs07, Gs1};
    for (int i = 0; i < TargetCount; ++i) {
        c.Rd[i] = resistors[i];
        c.Gain[i] = gains[i];
    }
    FillTexts(c);

    if (inputResistance) {
        const double RI = *inputResistance;
        c.RI = RI;
        // Stays -1 while the records are solved, which lets the handler tell a fault there from
        // one in a target: at 1 the message names damping 0.707.
        int target = -1;
        try {
            // Builds on the dampings, period and mass just computed without the recorder, so this
            // stage must come after the results are copied.
            c.loaded = SolveLoadedRecords(c.Ds0, c.DsRd, c.Ts, c.ms, e.Rs, e.Rd, RI);
            for (target = 0; target < TargetCount; ++target) {
                c.loadedTargets[target].parallel =
                    ParallelWithRecorder(c.loaded, e.Rs, RI, TargetDampings[target]);
                c.loadedTargets[target].amplifier =
                    AmplifierInput(c.loaded, e.Rs, TargetDampings[target]);
            }
            c.RIText = RealToText(RI);
            c.hmText = RealToText(c.loaded.hm);
            c.loadedGsText = RealToText(c.loaded.Gs);
            for (int i = 0; i < TargetCount; ++i) {
                c.loadedRdText[i] = LoadedResistorText(c.loadedTargets[i].parallel);
                c.loadedGainText[i] = LoadedGainText(c.loadedTargets[i].parallel);
                c.loadedRinText[i] = LoadedResistorText(c.loadedTargets[i].amplifier);
            }
        } catch (const EMathError& fault) {
            outcome.error =
                Fault(fault, target < 0 ? std::string("the damping with the recorder")
                                        : std::string("the resistor for damping ") +
                                              TargetNames[target] + " with the recorder");
            return outcome;
        }
    }
    outcome.ok = true;
    return outcome;
}

// Serves the parallel and the amplifier resistor alike. Words replace the number when the target
// damping is below what is already present, as an added resistor cannot reduce it.
std::string LoadedResistorText(const TargetLoad& t) {
    switch (t.reach) {
    case TargetReach::RecorderDampsMore:
        return "not reachable: the recorder alone damps more";
    case TargetReach::MechanicalDampsMore:
        return "not reachable: the instrument alone damps more";
    case TargetReach::Reached:
        break;
    }
    return ResistorText(t.resistor);
}

std::string LoadedGainText(const TargetLoad& t) {
    // With no resistor there is no gain to state. The reason already stands in the resistor's
    // text, so it is not repeated here.
    if (t.reach != TargetReach::Reached)
        return NotApplicableText;
    return ParallelGainText(t.resistor, t.gain);
}
