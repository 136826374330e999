// The calibration with the recorder's input resistance: a recorder of very large input
// resistance gives the window's numbers, the recommended resistors give the target
// dampings, both records are reproduced, and targets that cannot be reached say why.
#include "calibration/InputResistance.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

struct Example {
    double a1Open, axOpen;
    int32_t nxOpen;
    double txOpen, a1Damp, axDamp;
    int32_t nxDamp;
    double mass, coil, resistor;
};

void Compute(const Example& e) {
    InitVars();
    A1Open = e.a1Open;
    AxOpen = e.axOpen;
    N1Open = 1;
    NxOpen = e.nxOpen;
    TxOpen = e.txOpen;
    A1Damp = e.a1Damp;
    AxDamp = e.axDamp;
    N1Damp = 1;
    NxDamp = e.nxDamp;
    ms = e.mass;
    Rs = e.coil;
    Rd = e.resistor;
    CalcParams();
}

// The damping that a load Rt across the coil gives.
double DampingWith(const LoadedCalibration& c, double Rs, double load) {
    return c.hm + c.k / (Rs + load);
}

double Parallel(double a, double b) {
    return a * b / (a + b);
}

QString Text(double value) {
    return QString::fromStdString(RealToText(value));
}

const double Targets[] = {Damping05, Damping707, Damping1};

} // namespace

Q_DECLARE_METATYPE(Example)

class InputResistanceTest : public QObject {
    Q_OBJECT

  private slots:
    void examples_data() {
        QTest::addColumn<Example>("example");
        QTest::newRow("first worked example") << Example{100, 20, 3, 1, 100, 5, 3, 1, 5500, 20000};
        QTest::newRow("second worked example") << Example{10, 6, 2, 0.5, 10, 2, 2, 0.5, 400, 1000};
    }

    void a_very_large_input_resistance_gives_the_window_numbers_data() { examples_data(); }
    void a_very_large_input_resistance_gives_the_window_numbers() {
        QFETCH(Example, example);
        Compute(example);
        const double resistors[] = {Rd05, Rd07, Rd1};
        const double gains[] = {Gs05, Gs07, Gs1};
        const LoadedCalibration c = SolveLoadedRecords(Ds0, DsRd, Ts, ms, Rs, Rd, 1e15);
        QCOMPARE(Text(c.Gs), Text(Gs));
        QCOMPARE(Text(c.hm), Text(Ds0));
        for (int i = 0; i < 3; ++i) {
            const TargetLoad parallel = ParallelWithRecorder(c, Rs, 1e15, Targets[i]);
            QCOMPARE(parallel.reach, TargetReach::Reached);
            QCOMPARE(Text(parallel.resistor), Text(resistors[i]));
            QCOMPARE(Text(parallel.gain), Text(gains[i]));
            const TargetLoad amplifier = AmplifierInput(c, Rs, Targets[i]);
            QCOMPARE(Text(amplifier.resistor), Text(resistors[i]));
            QCOMPARE(amplifier.gain, c.Gs);
        }
    }

    void with_10_kOhm_the_recommended_resistors_give_the_target_dampings_data() { examples_data(); }
    void with_10_kOhm_the_recommended_resistors_give_the_target_dampings() {
        QFETCH(Example, example);
        Compute(example);
        const double RI = 10000;
        const LoadedCalibration c = SolveLoadedRecords(Ds0, DsRd, Ts, ms, Rs, Rd, RI);
        // The solution reproduces both measured records...
        QVERIFY(std::fabs(DampingWith(c, Rs, RI) - Ds0) < 1e-13);
        QVERIFY(std::fabs(DampingWith(c, Rs, Parallel(Rd, RI)) - DsRd) < 1e-13);
        // ...the recorder damps, so the instrument alone damps less than with it...
        QVERIFY(c.hm < Ds0);
        // ...and k is Gs² Ts / (4π ms).
        QVERIFY(std::fabs(c.Gs * c.Gs * Ts / (4 * std::numbers::pi * ms) / c.k - 1) < 1e-13);
        for (double target : Targets) {
            const TargetLoad parallel = ParallelWithRecorder(c, Rs, RI, target);
            QCOMPARE(parallel.reach, TargetReach::Reached);
            const double load = Parallel(parallel.resistor, RI);
            QVERIFY(std::fabs(DampingWith(c, Rs, load) - target) < 1e-12);
            QVERIFY(std::fabs(parallel.gain - c.Gs * load / (load + Rs)) < 1e-12 * c.Gs);
            const TargetLoad amplifier = AmplifierInput(c, Rs, target);
            QVERIFY(std::fabs(DampingWith(c, Rs, amplifier.resistor) - target) < 1e-12);
            QCOMPARE(amplifier.gain, c.Gs);
        }
    }

    void a_target_that_cannot_be_reached_says_why() {
        // Open record damped 0.6 by a 2 kOhm recorder, damped record 0.8 with 1 kOhm more.
        const double coil = 400, RI = 2000;
        const LoadedCalibration c = SolveLoadedRecords(0.6, 0.8, 1, 1, coil, 1000, RI);
        QVERIFY(c.hm < 0.5); // the instrument alone could be damped 0.5...
        const TargetLoad below = ParallelWithRecorder(c, coil, RI, 0.5);
        QCOMPARE(below.reach, TargetReach::RecorderDampsMore); // ...but not on this recorder
        QCOMPARE(AmplifierInput(c, coil, 0.5).reach, TargetReach::Reached);
        QCOMPARE(ParallelWithRecorder(c, coil, RI, 0.707).reach, TargetReach::Reached);

        // Here the instrument alone is damped more than 0.707.
        const LoadedCalibration stiff = SolveLoadedRecords(0.9, 0.95, 1, 1, coil, 1000, RI);
        QVERIFY(stiff.hm > 0.707);
        QCOMPARE(ParallelWithRecorder(stiff, coil, RI, 0.707).reach,
                 TargetReach::MechanicalDampsMore);
        QCOMPARE(AmplifierInput(stiff, coil, 0.707).reach, TargetReach::MechanicalDampsMore);
        QCOMPARE(ParallelWithRecorder(stiff, coil, RI, 1.0).reach, TargetReach::Reached);
    }
};

QTEST_MAIN(InputResistanceTest)
#include "test_input_resistance.moc"
