// The program-wide quantities at program start and the start values of InitVars.
#include "Quantities.h"

#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QtTest>

#include <bit>
#include <cstdint>

namespace {

// The quantities that InitVars sets, with their start values.
bool IsStartedByInitVars(const char* name) {
    // A quantity that InitVars newly sets has to be added here, or the second test reports it as
    // wrongly changed.
    for (const char* started :
         {"Ks", "L0", "ms", "Rs", "Rd", "A1", "Ax", "Tx", "A1Open", "AxOpen", "TxOpen", "A1Damp",
          "AxDamp", "TxDamp", "N1", "Nx", "DampChoice", "Stage"}) {
        if (qstrcmp(name, started) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

class QuantitiesTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs first, before anything has written a quantity.
    void every_quantity_is_zero_at_program_start();
    // Qt Test runs the slots in the order of their declaration. This one fills the quantities with
    // marks, so it has to stay second.
    void init_vars_sets_the_start_values_and_nothing_else();
};

void QuantitiesTest::every_quantity_is_zero_at_program_start() {
    // The count fails when the tables change in size, so a quantity dropped from them cannot go
    // unnoticed.
    QCOMPARE(std::size(Reals) + std::size(Integers) + std::size(Texts), size_t{50});
    for (const RealQuantity& q : Reals) {
        // The bits are compared because -0.0 == 0 is true; only +0.0 has all bits clear.
        QVERIFY2(std::bit_cast<uint64_t>(*q.value) == 0, q.name);
    }
    for (const IntegerQuantity& q : Integers) {
        QVERIFY2(*q.value == 0, q.name);
    }
    for (const TextQuantity& q : Texts) {
        QVERIFY2(q.value->empty(), q.name);
    }
}

void QuantitiesTest::init_vars_sets_the_start_values_and_nothing_else() {
    // Neither mark is a start value, so a quantity that InitVars sets can be told from one that it
    // leaves alone.
    const double realMark = -777.25;
    const int32_t integerMark = -777;
    for (const RealQuantity& q : Reals) {
        *q.value = realMark;
    }
    for (const IntegerQuantity& q : Integers) {
        *q.value = integerMark;
    }
    NumText = "kept";
    NumText2 = "kept too";

    InitVars();

    for (const RealQuantity& q : Reals) {
        if (!IsStartedByInitVars(q.name)) {
            QVERIFY2(*q.value == realMark, q.name);
        } else if (q.value != &DampChoice) {
            QVERIFY2(std::bit_cast<uint64_t>(*q.value) == 0, q.name);
        }
    }
    // DampChoice is the one started real quantity that does not begin at zero, so the loop skips
    // it and its exact bits are compared here.
    QCOMPARE(std::bit_cast<uint64_t>(DampChoice), uint64_t{0x3FE69FBE76C8B439});
    for (const IntegerQuantity& q : Integers) {
        if (!IsStartedByInitVars(q.name)) {
            QVERIFY2(*q.value == integerMark, q.name);
        }
    }
    QCOMPARE(N1, 1);
    QCOMPARE(Nx, 2);
    QCOMPARE(Stage, 0);
    QCOMPARE(QByteArray::fromStdString(NumText), QByteArray("kept"));
    QCOMPARE(QByteArray::fromStdString(NumText2), QByteArray("kept too"));
}

QTEST_APPLESS_MAIN(QuantitiesTest)
#include "test_quantities.moc"
