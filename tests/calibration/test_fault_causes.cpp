// Each row of the table of fault causes, reached by a real computation from entries that
// fault at the row's step, and faults whose step and entries tell no cause.
#include "FaultKind.h"

#include "calibration/FaultCause.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QtTest>

#include <functional>

// Runs the calibration on the global entry variables and checks three results of a fault: its
// kind, the step CalcStep stopped at, and the sentence FaultCause gives. Each row starts from the
// known calibration, applies its own change, and so faults for one reason. The sentence is looked
// up while the entries still hold the faulty values, because one step can have several causes. The
// metatype declarations let steps and changes travel as test data columns.
Q_DECLARE_METATYPE(TCalcStep)

namespace {

// The known calibration: open record 100/20 over maxima 1..3 in 1 s, damped record 100/5
// over 1..3, mass 1 kg, coil 5500 Ohm, resistor 20000 Ohm. It computes without a fault.
void EnterKnownCalibration() {
    A1Open = 100;
    AxOpen = 20;
    N1Open = 1;
    NxOpen = 3;
    TxOpen = 1;
    A1Damp = 100;
    AxDamp = 5;
    N1Damp = 1;
    NxDamp = 3;
    TxDamp = 1;
    ms = 1;
    Rs = 5500;
    Rd = 20000;
    // CalcParams alone does not need these two, but rows that set them would otherwise leave their
    // values to the next row.
    Ks = 0;
    L0 = 0;
}

using Change = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(Change)

class FaultCausesTest : public QObject {
    Q_OBJECT

  private slots:
    void known_calibration_computes_without_a_cause() {
        EnterKnownCalibration();
        QCOMPARE(FaultOf(CalcParams), FaultKind::None);
        // A run without a fault leaves the last step it reached in CalcStep, not TCalcStep::None.
        QCOMPARE(CalcStep, TCalcStep::Gain1);
    }

    void every_row_names_its_cause_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("pendulum");
        QTest::addColumn<FaultKind>("fault");
        QTest::addColumn<TCalcStep>("step");
        QTest::addColumn<QString>("cause");

        QTest::newRow("pendulum mass beyond the range")
            << Change([] {
                   // Dividing 1e300 by 1e-10 even once gives 1e310, above the largest double of
                   // about 1.8e308.
                   Ks = 1e300;
                   L0 = 1e-10;
               })
            << true << FaultKind::Overflow << TCalcStep::PendulumMass
            << "The inertial moment and the pendulum length give a seismic mass beyond the "
               "number range.";
        QTest::newRow("open amplitudes of opposite signs")
            << Change([] { AxOpen = -20; }) << false << FaultKind::InvalidOp
            << TCalcStep::OpenDamping << "The amplitudes of a record must have the same sign.";
        QTest::newRow("equal open maxima numbers")
            << Change([] { NxOpen = 1; }) << false << FaultKind::ZeroDivide << TCalcStep::Period
            << "The maxima numbers of a record are equal.";
        QTest::newRow("damped amplitudes of opposite signs")
            << Change([] { A1Damp = -100; }) << false << FaultKind::InvalidOp
            << TCalcStep::DampedDamping << "The amplitudes of a record must have the same sign.";
        // Damping falls with the load as k / (Rs + load), k growing with the square of the
        // generator constant. Less damping in the damped record makes that square negative, so its
        // root is invalid. A negative mass, time or resistance sum turns the same sign.
        QTest::newRow("swapped records")
            << Change([] {
                   AxOpen = 5;
                   AxDamp = 20;
               })
            << false << FaultKind::InvalidOp << TCalcStep::GeneratorConstant
            << "The damped record shows less damping than the open-coil record: are the two "
               "records swapped?";
        QTest::newRow("negative mass")
            << Change([] { ms = -1; }) << false << FaultKind::InvalidOp
            << TCalcStep::GeneratorConstant << "The seismic mass must be positive.";
        QTest::newRow("negative pendulum mass") << Change([] {
            Ks = -2;
            L0 = 0.5;
        }) << true << FaultKind::InvalidOp << TCalcStep::GeneratorConstant
                                                << "The seismic mass must be positive.";
        QTest::newRow("negative time")
            << Change([] { TxOpen = -1; }) << false << FaultKind::InvalidOp
            << TCalcStep::GeneratorConstant << "The time between the maxima must be positive.";
        QTest::newRow("negative resistance")
            << Change([] { Rd = -30000; }) << false << FaultKind::InvalidOp
            << TCalcStep::GeneratorConstant
            << "The coil resistance and the damping resistor must add up to more than zero.";
        // Equal dampings make the generator constant 0, whose root is valid, so the fault shows
        // only at Gain05. A resistance sum of 5500 - 5500 = 0 gets past the root in the same way.
        QTest::newRow("identical records") << Change([] {
            AxDamp = AxOpen;
            TxDamp = TxOpen;
        }) << false << FaultKind::InvalidOp << TCalcStep::Gain05
                                           << "Both records show the same damping.";
        QTest::newRow("resistances adding up to zero")
            << Change([] { Rd = -5500; }) << false << FaultKind::InvalidOp << TCalcStep::Gain05
            << "The coil resistance and the damping resistor must add up to more than zero.";

        // 1e308 / 1e-308 is 1e616, though both entries are positive. The step equals that of the
        // sign rows, so the step alone must not pick a sentence.
        QTest::newRow("no cause: mass over time beyond the range") << Change([] {
            ms = 1e308;
            TxOpen = 1e-308;
        }) << false << FaultKind::Overflow << TCalcStep::GeneratorConstant
                                                                   << "";
        // The sum with the coil is still finite. One interval instead of two raises the damping of
        // the damped record, so the resistor for damping 0.5 exceeds Rd and passes the largest
        // double.
        QTest::newRow("no cause: resistor beyond the range") << Change([] {
            Rd = 1.7e308;
            NxDamp = 2;
        }) << false << FaultKind::Overflow << TCalcStep::Resistor05
                                                             << "";
    }
    void every_row_names_its_cause() {
        QFETCH(Change, change);
        QFETCH(bool, pendulum);
        QFETCH(FaultKind, fault);
        QFETCH(TCalcStep, step);
        QFETCH(QString, cause);

        EnterKnownCalibration();
        change();
        // Clears the step of the row before, which could otherwise match by chance.
        CalcStep = TCalcStep::None;
        QCOMPARE(FaultOf([pendulum] {
                     // The pendulum mass replaces ms, so it has to be computed before CalcParams
                     // uses it.
                     if (pendulum)
                         CalcPendulumMass();
                     CalcParams();
                 }),
                 fault);
        QCOMPARE(CalcStep, step);
        QCOMPARE(QString::fromStdString(FaultCause(CalcStep)), cause);
    }

    // Each sentence is a whole sentence, so that the message box can show it as it stands.
    void every_sentence_ends_as_a_sentence() {
        for (const TFaultCause& row : FaultCauses()) {
            const QString sentence = QString::fromUtf8(row.sentence);
            // The ending is tested first: an empty sentence fails here and returns before front(),
            // which needs at least one character.
            QVERIFY2(sentence.endsWith('.') || sentence.endsWith('?'), row.sentence);
            QVERIFY2(sentence.front().isUpper(), row.sentence);
        }
    }
};

QTEST_APPLESS_MAIN(FaultCausesTest)
#include "test_fault_causes.moc"
