// Time per call of the number text conversions and of one parameter computation.
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QtTest>

#include <string>

// Qt Test runs each slot as a benchmark, once per row where a `_data` slot of the same name
// supplies rows. The timed call leaves its result in a variable outside the QBENCHMARK loop, and a
// check after the loop confirms it without adding to the time.
class CalibrationBench : public QObject {
    Q_OBJECT

  private slots:
    void checkRealOfATypicalEntry_data();
    void checkRealOfATypicalEntry();
    void realToTextOfATypicalResult_data();
    void realToTextOfATypicalResult();
    void calcParamsOfTheFirstWorkedExample();
};

void CalibrationBench::checkRealOfATypicalEntry_data() {
    QTest::addColumn<QByteArray>("text");
    // The entry " 5.000" makes a leading blank part of what CheckReal must accept.
    for (const char* text : {"10", " 5.000", "2.5", "12950.369"}) {
        QTest::newRow(text) << QByteArray(text);
    }
}

void CalibrationBench::checkRealOfATypicalEntry() {
    QFETCH(QByteArray, text);
    // Converted before the loop, so that the timing covers CheckReal alone.
    const std::string entry = text.toStdString();
    bool valid = false;
    QBENCHMARK {
        valid = CheckReal(entry);
    }
    QVERIFY(valid);
}

void CalibrationBench::realToTextOfATypicalResult_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("Ds0 0.248") << 0.24788;
    QTest::newRow("Gs 245.521") << 245.52086;
    QTest::newRow("Rd05 12950.369") << 12950.3687;
    QTest::newRow("2e40 in the exponent form") << 2e40;
}

void CalibrationBench::realToTextOfATypicalResult() {
    QFETCH(double, value);
    std::string text;
    QBENCHMARK {
        text = RealToText(value);
    }
    QVERIFY(!text.empty());
}

void CalibrationBench::calcParamsOfTheFirstWorkedExample() {
    // CalcParams takes no arguments: its inputs go in through these globals, set once for all
    // repetitions.
    A1Open = 100.0;
    AxOpen = 20.0;
    N1Open = 1;
    NxOpen = 3;
    TxOpen = 1.0;
    A1Damp = 100.0;
    AxDamp = 5.0;
    N1Damp = 1;
    NxDamp = 3;
    ms = 1.0;
    Rs = 5500.0;
    Rd = 20000.0;
    QBENCHMARK {
        CalcParams();
    }
    // Compares the text, so Rd05 need only agree to the three decimals shown.
    QCOMPARE(RealToText(Rd05), std::string("12950.369"));
}

QTEST_APPLESS_MAIN(CalibrationBench)
#include "bench_calibration.moc"
