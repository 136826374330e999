// The computation of the instrument parameters: the worked examples, entries that give the
// same results, exact scaling with time and mass, and the step, kind and partial results of
// every fault.
#include "FaultKind.h"

#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

// The two saved records and the instrument entries that CalcParams reads.
struct Entries {
    // The defaults are the first worked example, so a test starts from them and changes only the
    // members it is about.
    double a1Open = 100.0, axOpen = 20.0;
    int32_t n1Open = 1, nxOpen = 3;
    double txOpen = 1.0;
    double a1Damp = 100.0, axDamp = 5.0;
    int32_t n1Damp = 1, nxDamp = 3;
    // The results must not depend on this entry: a mirrored row sets it to -1e300 and expects the
    // same texts.
    double txDamp = 0.0;
    double mass = 1.0, coil = 5500.0, resistor = 20000.0;
};

Entries Example1() {
    return Entries{};
}

Entries Example2() {
    Entries e;
    e.a1Open = 10.0;
    e.axOpen = 6.0;
    e.n1Open = 1;
    e.nxOpen = 2;
    e.txOpen = 0.5;
    e.a1Damp = 10.0;
    e.axDamp = 2.0;
    e.n1Damp = 1;
    e.nxDamp = 2;
    e.mass = 0.5;
    e.coil = 400.0;
    e.resistor = 1000.0;
    return e;
}

// Example 1 with the damped maximum numbers one apart, so that the difference left in
// TempInt (1) differs from the open record's (2). It computes without a fault.
Entries FaultBase() {
    Entries e = Example1();
    e.nxDamp = 2;
    return e;
}

// Only the amplitudes and maximum numbers are copied, from the open record to the damped one. The
// two dampings then come out equal and their difference is exactly zero, which the rows for
// identical records rely on.
Entries WithDampedAsOpen(Entries e) {
    e.a1Damp = e.a1Open;
    e.axDamp = e.axOpen;
    e.n1Damp = e.n1Open;
    e.nxDamp = e.nxOpen;
    return e;
}

// CalcParams takes no arguments and reads these globals, so a change to an Entries has no effect
// until it passes through here. The results are left alone.
void Enter(const Entries& e) {
    A1Open = e.a1Open;
    AxOpen = e.axOpen;
    N1Open = e.n1Open;
    NxOpen = e.nxOpen;
    TxOpen = e.txOpen;
    A1Damp = e.a1Damp;
    AxDamp = e.axDamp;
    N1Damp = e.n1Damp;
    NxDamp = e.nxDamp;
    TxDamp = e.txDamp;
    ms = e.mass;
    Rs = e.coil;
    Rd = e.resistor;
}

// The results in the order in which CalcParams assigns them, with their step numbers.
struct Result {
    const char* name;
    double* value;
    int step;
};
// Steps 1 and 4 have no entry; VerifyStoppedAt takes step 4 as the point where TempInt changes
// from the open difference to the damped one. ShownResults writes the names in the order of this
// table.
const Result Results[] = {
    {"Ds0", &Ds0, 2},   {"Ts", &Ts, 3},     {"DsRd", &DsRd, 5}, {"Gs", &Gs, 6},
    {"Rd05", &Rd05, 7}, {"Gs05", &Gs05, 8}, {"Rd07", &Rd07, 9}, {"Gs07", &Gs07, 10},
    {"Rd1", &Rd1, 11},  {"Gs1", &Gs1, 12},
};
// One past the last step, 12, so that VerifyStoppedAt then demands that each result was assigned.
constexpr int NoFaultStep = 13;
constexpr double Mark = -777.25; // a previous value that no computation gives
constexpr int32_t TempIntMark = -777;

void MarkResults() {
    for (const Result& r : Results) {
        *r.value = Mark;
    }
    TempInt = TempIntMark;
}

QByteArray Text(double value) {
    return QByteArray::fromStdString(RealToText(value));
}

// Every result as it is shown, with fs = 1 / Ts as the result display sets it.
QByteArray ShownResults() {
    QByteArray shown;
    for (const Result& r : Results) {
        shown += QByteArray(r.name) + "=" + Text(*r.value) + " ";
    }
    return shown + "fs=" + Text(1.0 / Ts);
}

// Checks that CalcParams stopped at `step`: the results of earlier steps assigned, the
// one of the faulting step and all later ones still marked.
void VerifyStoppedAt(int step, const Entries& e) {
    // A failed QVERIFY2 returns from this helper only, and the calling test goes on with its next
    // line.
    for (const Result& r : Results) {
        if (r.step < step) {
            QVERIFY2(*r.value != Mark, r.name);
        } else {
            QVERIFY2(*r.value == Mark, r.name);
        }
    }
    // Step 4 replaces the open difference in TempInt by the damped one. With the FaultBase entries
    // a fault at step 2 or 3 leaves 3 - 1 = 2, and one from step 5 on leaves 2 - 1 = 1. The
    // subtraction is plain int32_t, so the rows need numbers whose difference fits.
    const int32_t expected = step > 4 ? e.nxDamp - e.n1Damp : e.nxOpen - e.n1Open;
    QCOMPARE(TempInt, expected);
}

// The open-coil amplitude that, with the others of `e`, makes Ds0 exactly `target`.
bool FindOpenAmplitudeForDamping(Entries& e, double target) {
    const int32_t n = e.nxOpen - e.n1Open;
    // This solves the damping relation for the amplitude ratio: a1 / ax = exp(n * pi * D / sqrt(1
    // - D * D)). For one half period and D = 0.5 that is exp(1.8138), about 6.134. Rounding can
    // leave Ds0 slightly off the target, so the formula gives only the first candidate.
    const double ratio = std::exp(n * std::numbers::pi * target / std::sqrt(1 - target * target));
    double candidate = ratio * e.axOpen;
    // The bound ends the search when none of 64 candidates hits the target, and the caller fails
    // on the false result. In both cases e and the globals keep the last amplitude tried.
    for (int i = 0; i < 64; ++i) {
        e.a1Open = candidate;
        Enter(e);
        // The mark keeps a Ds0 left by the previous candidate from being taken for a result of
        // this one.
        Ds0 = Mark;
        FaultOf(CalcParams); // Ds0 is assigned at step 2, before any later fault
        if (Ds0 == target) {
            return true;
        }
        const double toward = Ds0 < target ? -std::numeric_limits<double>::infinity()
                                           : std::numeric_limits<double>::infinity();
        candidate = std::nextafter(candidate, toward);
    }
    return false;
}

bool Same(double a, double b) {
    // QCOMPARE on doubles accepts a small relative difference; this comparison demands equality.
    // Zero and minus zero count as equal, a NaN as unequal to itself.
    return a == b;
}

} // namespace

// Qt Test stores the data columns through Qt's type system, which must know the type. The macro
// specialises a Qt template and has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Entries)

class ParametersTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls the slot with the _data ending first and then runs the test once for each row
    // it added. The quantities are globals that carry over from row to row, so a test sets its
    // inputs itself and does not rely on an earlier one.
    void worked_examples_give_the_shown_results_data();
    void worked_examples_give_the_shown_results();
    void mirrored_entries_give_the_same_results_data();
    void mirrored_entries_give_the_same_results();
    void time_and_mass_scale_the_results_exactly_data();
    void time_and_mass_scale_the_results_exactly();
    void fault_stops_at_its_step_keeping_later_results_data();
    void fault_stops_at_its_step_keeping_later_results();
    void open_damping_at_a_target_damping_divides_by_zero_data();
    void open_damping_at_a_target_damping_divides_by_zero();
    void identical_records_give_zero_gain_and_minus_rs_before_the_fault();
    void frequency_and_pendulum_mass_compute_or_keep_their_value_data();
    void frequency_and_pendulum_mass_compute_or_keep_their_value();
};

void ParametersTest::worked_examples_give_the_shown_results_data() {
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<int>("tempInt");

    // Ds0 follows by hand: ln(100 / 20) is 1.609, divided by 2 half periods times pi it is 0.256,
    // and 0.256 / sqrt(1 + 0.256 * 0.256) is 0.248. The damped record gives 0.430 from ln(100 / 5)
    // in the same way.
    QTest::newRow("example 1: two half periods in each record")
        << Example1()
        << QByteArray("Ds0=   0.248 Ts=   0.969 DsRd=   0.430 Gs= 245.521 Rd05=12950.369 "
                      "Gs05= 172.332 Rd07=4627.098 Gs07= 112.179 Rd1= 680.572 "
                      "Gs1=  27.035 fs=   1.032")
        << 2;
    // Here ln(10 / 6) over pi is 0.163, which gives Ds0 0.160. The numbers also fit each other:
    // Gs05 is Gs * Rd05 / (Rs + Rd05), or 51.314 * 818.353 / 1218.353 = 34.467.
    QTest::newRow("example 2: one half period in each record")
        << Example2()
        << QByteArray("Ds0=   0.160 Ts=   0.987 DsRd=   0.456 Gs=  51.314 Rd05= 818.353 "
                      "Gs05=  34.467 Rd07= 356.879 Gs07=  24.195 Rd1=  92.717 "
                      "Gs1=   9.656 fs=   1.013")
        << 1;
}

void ParametersTest::worked_examples_give_the_shown_results() {
    QFETCH(Entries, entries);
    QFETCH(QByteArray, shown);
    QFETCH(int, tempInt);

    Enter(entries);
    MarkResults();
    CalcParams();
    QCOMPARE(ShownResults(), shown);
    QCOMPARE(TempInt, tempInt);
}

void ParametersTest::mirrored_entries_give_the_same_results_data() {
    QTest::addColumn<Entries>("reference");
    QTest::addColumn<Entries>("mirrored");
    QTest::addColumn<int>("tempInt");

    // TempInt stays 2 in this row because at the end it holds the damped record's difference,
    // which is still 3 - 1.
    Entries reversedOpen = Example1();
    reversedOpen.n1Open = 3;
    reversedOpen.nxOpen = 1;
    QTest::newRow("open maximum numbers in reverse order") << Example1() << reversedOpen << 2;

    Entries reversedBoth = reversedOpen;
    reversedBoth.n1Damp = 3;
    reversedBoth.nxDamp = 1;
    QTest::newRow("both records with reversed maximum numbers") << Example1() << reversedBoth << -2;

    // -20 / -100 is 0.2 and its logarithm -1.609, the first example's value with the sign turned,
    // so only the size of the logarithm may count.
    Entries negative = Example1();
    negative.a1Open = -20.0;
    negative.axOpen = -100.0;
    negative.a1Damp = -5.0;
    negative.axDamp = -100.0;
    QTest::newRow("negative amplitudes with the first above the second")
        << Example1() << negative << 2;

    // In 32 bits, -2147483648 - 2147483647 wraps to 1, the difference of the second example. The
    // row fails if the difference is taken in a wider type.
    Entries extremeNumbers = Example2();
    extremeNumbers.n1Open = std::numeric_limits<int32_t>::max();
    extremeNumbers.nxOpen = std::numeric_limits<int32_t>::min();
    extremeNumbers.n1Damp = std::numeric_limits<int32_t>::max();
    extremeNumbers.nxDamp = std::numeric_limits<int32_t>::min();
    QTest::newRow("extreme maximum numbers whose difference wraps to 1")
        << Example2() << extremeNumbers << 1;

    Entries anyDampedTime = Example1();
    anyDampedTime.txDamp = -1e300;
    QTest::newRow("the damped record's time is not used") << Example1() << anyDampedTime << 2;
}

void ParametersTest::mirrored_entries_give_the_same_results() {
    QFETCH(Entries, reference);
    QFETCH(Entries, mirrored);
    QFETCH(int, tempInt);

    Enter(reference);
    CalcParams();
    const QByteArray expected = ShownResults();

    Enter(mirrored);
    MarkResults();
    CalcParams();
    QCOMPARE(ShownResults(), expected);
    QCOMPARE(TempInt, tempInt);
}

void ParametersTest::time_and_mass_scale_the_results_exactly_data() {
    QTest::addColumn<Entries>("scaled");
    QTest::addColumn<double>("periodFactor");
    QTest::addColumn<double>("gainFactor");

    // The factor is 4 because the gains go with the square root of mass over Ts: the root is
    // exactly 2 or 1/2, and powers of two change only the exponent of a double, so the results can
    // be compared without a tolerance.
    Entries longer = Example1();
    longer.txOpen *= 4;
    QTest::newRow("four times the open time: four times Ts, half the gains")
        << longer << 4.0 << 0.5;

    Entries heavier = Example1();
    heavier.mass *= 4;
    QTest::newRow("four times the mass: twice the gains") << heavier << 1.0 << 2.0;
}

void ParametersTest::time_and_mass_scale_the_results_exactly() {
    QFETCH(Entries, scaled);
    QFETCH(double, periodFactor);
    QFETCH(double, gainFactor);

    Enter(Example1());
    CalcParams();
    const double ds0 = Ds0, ts = Ts, dsRd = DsRd;
    const double gains[] = {Gs, Gs05, Gs07, Gs1};
    const double resistors[] = {Rd05, Rd07, Rd1};

    Enter(scaled);
    MarkResults();
    CalcParams();
    QVERIFY(Same(Ds0, ds0));
    QVERIFY(Same(DsRd, dsRd));
    QVERIFY(Same(Ts, ts * periodFactor));
    const double scaledGains[] = {Gs, Gs05, Gs07, Gs1};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(Same(scaledGains[i], gains[i] * gainFactor), QByteArray::number(i));
    }
    const double scaledResistors[] = {Rd05, Rd07, Rd1};
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(Same(scaledResistors[i], resistors[i]), QByteArray::number(i));
    }
    // Ties the comparison to a known number, since two runs that are wrong in the same way would
    // pass the checks above.
    QCOMPARE(Text(Rd05), QByteArray("12950.369"));
}

void ParametersTest::fault_stops_at_its_step_keeping_later_results_data() {
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<FaultKind>("fault");
    QTest::addColumn<int>("step");

    const auto invalid = FaultKind::InvalidOp;
    const auto zeroDivide = FaultKind::ZeroDivide;
    const auto overflow = FaultKind::Overflow;
    auto row = [](const char* name, auto change, FaultKind fault, int step) {
        Entries e = FaultBase();
        change(e);
        QTest::newRow(name) << e << fault << step;
    };

    row(
        "base entries compute without a fault", [](Entries&) {}, FaultKind::None, NoFaultStep);

    row(
        "zero second open amplitude divides by zero", [](Entries& e) { e.axOpen = 0; }, zeroDivide,
        2);
    row(
        "zero first open amplitude takes the logarithm of zero", [](Entries& e) { e.a1Open = 0; },
        zeroDivide, 2);
    row(
        "both open amplitudes zero divide 0 by 0", [](Entries& e) { e.a1Open = e.axOpen = 0; },
        invalid, 2);
    row(
        "open amplitudes of opposite signs take the logarithm of a negative ratio",
        [](Entries& e) { e.axOpen = -20; }, invalid, 2);
    // ln(100 / 100) is 0, and the 2 half periods are divided by it. With no half periods as well,
    // as in the next row, the same division is 0 / 0 and so invalid.
    row(
        "equal open amplitudes divide by a zero logarithm", [](Entries& e) { e.axOpen = 100; },
        zeroDivide, 2);
    row(
        "equal open amplitudes and maximum numbers divide 0 by 0",
        [](Entries& e) {
            e.axOpen = 100;
            e.nxOpen = 1;
        },
        invalid, 2);

    // A zero difference passes step 2, as 0 divided by ln 5 is an ordinary 0, so the fault comes
    // only when the time is divided by it.
    row(
        "equal open maximum numbers divide the time by zero half periods",
        [](Entries& e) { e.nxOpen = 1; }, zeroDivide, 3);
    row(
        "equal open maximum numbers with zero time divide 0 by 0",
        [](Entries& e) {
            e.nxOpen = 1;
            e.txOpen = 0;
        },
        invalid, 3);

    row(
        "zero second damped amplitude divides by zero", [](Entries& e) { e.axDamp = 0; },
        zeroDivide, 5);
    row(
        "zero first damped amplitude takes the logarithm of zero", [](Entries& e) { e.a1Damp = 0; },
        zeroDivide, 5);
    row(
        "both damped amplitudes zero divide 0 by 0", [](Entries& e) { e.a1Damp = e.axDamp = 0; },
        invalid, 5);
    row(
        "damped amplitudes of opposite signs take the logarithm of a negative ratio",
        [](Entries& e) { e.a1Damp = -100; }, invalid, 5);
    row(
        "equal damped amplitudes divide by a zero logarithm", [](Entries& e) { e.axDamp = 100; },
        zeroDivide, 5);
    row(
        "equal damped amplitudes and maximum numbers divide 0 by 0",
        [](Entries& e) {
            e.axDamp = 100;
            e.nxDamp = 1;
        },
        invalid, 5);

    row(
        "zero open time gives Ts 0 and divides by it", [](Entries& e) { e.txOpen = 0; }, zeroDivide,
        6);
    row(
        "zero open time with equal dampings divides 0 by 0",
        [](Entries& e) {
            e = WithDampedAsOpen(e);
            e.txOpen = 0;
        },
        invalid, 6);
    row(
        "swapped records take the square root of a negative number",
        [](Entries& e) {
            e.axOpen = 5;
            e.axDamp = 20;
            // The damped difference has to be 2 again: over one half period, 100 to 20 is a
            // damping of 0.456, above the open record's 0.430, and the root would be of a positive
            // number.
            e.nxDamp = 3;
        },
        invalid, 6);
    row(
        "negative open time takes the square root of a negative number",
        [](Entries& e) { e.txOpen = -1; }, invalid, 6);
    row(
        "negative mass takes the square root of a negative number", [](Entries& e) { e.mass = -1; },
        invalid, 6);
    row(
        "negative Rs + Rd takes the square root of a negative number",
        [](Entries& e) { e.resistor = -30000; }, invalid, 6);
    row(
        "extreme mass over a tiny time overflows Gs",
        [](Entries& e) {
            e.mass = 1e308;
            e.txOpen = 1e-308;
        },
        overflow, 6);

    row(
        "zero mass gives Gs 0 and divides 0 by 0", [](Entries& e) { e.mass = 0; }, invalid, 7);
    // Gs is only about 3e154 because of its square root, so step 6 passes. Rd05 is then near
    // 1.7e308 * (0.690 - 0.248) / (0.5 - 0.248), about 3.0e308, which no double holds.
    row(
        "a damping resistor near the double range overflows Rd05",
        [](Entries& e) { e.resistor = 1.7e308; }, overflow, 7);

    // Rd05 is 0 - Rs = -5500 here, which is no fault; Gs05 then divides by Rs + Rd05, which is 0.
    row(
        "identical records give Gs 0 and divide 0 by 0",
        [](Entries& e) { e = WithDampedAsOpen(e); }, invalid, 8);
    row(
        "Rs + Rd zero gives Gs 0 and divides 0 by 0", [](Entries& e) { e.resistor = -5500; },
        invalid, 8);
}

void ParametersTest::fault_stops_at_its_step_keeping_later_results() {
    QFETCH(Entries, entries);
    QFETCH(FaultKind, fault);
    QFETCH(int, step);

    Enter(entries);
    MarkResults();
    QCOMPARE(FaultOf(CalcParams), fault);
    VerifyStoppedAt(step, entries);
}

void ParametersTest::open_damping_at_a_target_damping_divides_by_zero_data() {
    QTest::addColumn<double>("target");
    QTest::addColumn<int>("step");

    QTest::newRow("Ds0 exactly 0.5 divides by zero in Rd05") << 0.5 << 7;
    QTest::newRow("Ds0 exactly 0.707 divides by zero in Rd07") << 0.707 << 9;
}

void ParametersTest::open_damping_at_a_target_damping_divides_by_zero() {
    QFETCH(double, target);
    QFETCH(int, step);

    // One half period per record; the damped record is damped more than either target.
    Entries e = FaultBase();
    e.axOpen = 1.0;
    e.nxOpen = 2;
    // ln(100 / 1) over pi is 1.466, a damping of 0.826. As this is above both 0.5 and 0.707, Gs is
    // the root of a positive number and step 6 passes.
    e.a1Damp = 100.0;
    e.axDamp = 1.0;
    // Ds0 has to equal the target to the last bit: a neighbouring double would give a huge
    // quotient instead of a division by zero.
    QVERIFY(FindOpenAmplitudeForDamping(e, target));

    Enter(e);
    MarkResults();
    QCOMPARE(FaultOf(CalcParams), FaultKind::ZeroDivide);
    VerifyStoppedAt(step, e);
    QVERIFY(Gs > 0);
}

void ParametersTest::identical_records_give_zero_gain_and_minus_rs_before_the_fault() {
    Enter(WithDampedAsOpen(Example1()));
    MarkResults();
    QCOMPARE(FaultOf(CalcParams), FaultKind::InvalidOp);
    QVERIFY(Same(DsRd, Ds0));
    QVERIFY(Gs == 0.0);
    QVERIFY(Same(Rd05, -5500.0));
}

void ParametersTest::frequency_and_pendulum_mass_compute_or_keep_their_value_data() {
    QTest::addColumn<bool>("pendulum"); // CalcPendulumMass from Ks and L0, else CalcFrequency
    QTest::addColumn<double>("first");  // Ks, or Ts
    QTest::addColumn<double>("second"); // L0, unused for the frequency
    QTest::addColumn<FaultKind>("fault");
    QTest::addColumn<double>("result"); // the computed value, or Mark kept on a fault

    // Its reciprocal is near 2e323, above the double range. Its square, near 2.4e-647, is zero as
    // a double, yet the last row expects an overflow and not a zero divide, so CalcPendulumMass
    // must not round the square to a double before dividing.
    const double tiny = std::numeric_limits<double>::denorm_min();
    QTest::newRow("frequency of a quarter-second period")
        << false << 0.25 << 0.0 << FaultKind::None << 4.0;
    QTest::newRow("frequency of a negative period is negative")
        << false << -2.0 << 0.0 << FaultKind::None << -0.5;
    QTest::newRow("frequency of a zero period divides by zero")
        << false << 0.0 << 0.0 << FaultKind::ZeroDivide << Mark;
    QTest::newRow("frequency of a subnormal period overflows")
        << false << tiny << 0.0 << FaultKind::Overflow << Mark;
    QTest::newRow("pendulum mass divides by the squared length")
        << true << 2.0 << 0.5 << FaultKind::None << 8.0;
    QTest::newRow("pendulum mass with a negative length squares it")
        << true << 3.0 << -2.0 << FaultKind::None << 0.75;
    QTest::newRow("pendulum mass with zero length divides by zero")
        << true << 1.0 << 0.0 << FaultKind::ZeroDivide << Mark;
    QTest::newRow("pendulum mass with zero moment and length divides 0 by 0")
        << true << 0.0 << 0.0 << FaultKind::InvalidOp << Mark;
    QTest::newRow("pendulum mass with a subnormal length overflows")
        << true << 1.0 << tiny << FaultKind::Overflow << Mark;
}

void ParametersTest::frequency_and_pendulum_mass_compute_or_keep_their_value() {
    QFETCH(bool, pendulum);
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(FaultKind, fault);
    QFETCH(double, result);

    if (pendulum) {
        Ks = first;
        L0 = second;
        ms = Mark;
        QCOMPARE(FaultOf(CalcPendulumMass), fault);
        QCOMPARE(ms, result);
    } else {
        Ts = first;
        fs = Mark;
        QCOMPARE(FaultOf(CalcFrequency), fault);
        QCOMPARE(fs, result);
    }
}

QTEST_APPLESS_MAIN(ParametersTest)
#include "test_parameters.moc"
