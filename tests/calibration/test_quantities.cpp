// The program-wide quantities at program start and the start values of InitVars.
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QtTest>

#include <bit>
#include <cstdint>

namespace {

struct RealQuantity {
    const char* name;
    double* value;
};
struct IntegerQuantity {
    const char* name;
    int32_t* value;
};

// Every real and integer quantity, in declaration order.
const RealQuantity Reals[] = {
    {"ParsedValue", &ParsedValue},
    {"Ks", &Ks},
    {"L0", &L0},
    {"ms", &ms},
    {"Rs", &Rs},
    {"Rd", &Rd},
    {"Gs", &Gs},
    {"Ds0", &Ds0},
    {"DsRd", &DsRd},
    {"fs", &fs},
    {"Ts", &Ts},
    {"Rd05", &Rd05},
    {"Rd07", &Rd07},
    {"Rd1", &Rd1},
    {"Gs05", &Gs05},
    {"Gs07", &Gs07},
    {"Gs1", &Gs1},
    {"A1", &A1},
    {"Ax", &Ax},
    {"Tx", &Tx},
    {"A1Open", &A1Open},
    {"AxOpen", &AxOpen},
    {"TxOpen", &TxOpen},
    {"A1Damp", &A1Damp},
    {"AxDamp", &AxDamp},
    {"TxDamp", &TxDamp},
    {"DampChoice", &DampChoice},
};
const IntegerQuantity Integers[] = {
    {"ExtremumCount", &ExtremumCount},
    {"PlotY", &PlotY},
    {"MarkerOffset", &MarkerOffset},
    {"TempInt", &TempInt},
    {"SlopeSign", &SlopeSign},
    {"ValCode", &ValCode},
    {"N1Open", &N1Open},
    {"NxOpen", &NxOpen},
    {"N1Damp", &N1Damp},
    {"NxDamp", &NxDamp},
    {"N1", &N1},
    {"Nx", &Nx},
    {"Stage", &Stage},
    {"CurY", &CurY},
    {"NextY", &NextY},
    {"StartY", &StartY},
    {"PlotLeft", &PlotLeft},
    {"PlotTop", &PlotTop},
    {"PlotMid", &PlotMid},
    {"PlotRight", &PlotRight},
    {"PlotBottom", &PlotBottom},
};

// The quantities that InitVars sets, with their start values.
bool IsStartedByInitVars(const char* name) {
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
    void everyQuantityIsZeroAtProgramStart();
    void initVarsSetsTheStartValuesAndNothingElse();
};

void QuantitiesTest::everyQuantityIsZeroAtProgramStart() {
    QCOMPARE(std::size(Reals) + std::size(Integers) + 2, size_t{50});
    for (const RealQuantity& q : Reals) {
        QVERIFY2(std::bit_cast<uint64_t>(*q.value) == 0, q.name);
    }
    for (const IntegerQuantity& q : Integers) {
        QVERIFY2(*q.value == 0, q.name);
    }
    QVERIFY(NumText.empty());
    QVERIFY(NumText2.empty());
}

void QuantitiesTest::initVarsSetsTheStartValuesAndNothingElse() {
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
