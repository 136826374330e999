// The display rule of the damping resistors and their gains, shared by the window and
// quavindo-calc: the thresholds of 9 and 10 Ohm and the words in place of numbers.
#include "calibration/Quavindo_Proc.h"
#include "calibration/ResultTexts.h"

#include <QtTest>

#include <limits>

class ResultTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void resistor_and_gain_texts_follow_the_thresholds_data() {
        QTest::addColumn<double>("resistor");
        QTest::addColumn<QString>("resistorText");
        QTest::addColumn<QString>("parallelText");
        QTest::addColumn<QString>("amplifierText");
        // An ordered comparison with NaN is false, so the words expected for it need a rule that
        // asks whether the resistor is above 9, not whether it is at most 9.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("negative") << -820.5 << "negative"
                                  << "n/a"
                                  << "n/a";
        QTest::newRow("9.0 is not practical") << 9.0 << "negative"
                                              << "n/a"
                                              << "n/a";
        // The value decides and not its text: 9.0004 shows as 9.000 but is above the limit, while
        // 9.0 itself is refused.
        QTest::newRow("just above 9 shows as 9.000") << 9.0004 << "   9.000"
                                                     << "  12.500"
                                                     << "n/a";
        QTest::newRow("9.5: a gain in parallel only") << 9.5 << "   9.500"
                                                      << "  12.500"
                                                      << "n/a";
        // The limit of 10 is inclusive, unlike that of 9, so exactly 10.0 already gives an
        // amplifier gain.
        QTest::newRow("10.0 serves both") << 10.0 << "  10.000"
                                          << "  12.500"
                                          << " 245.521";
        QTest::newRow("a large resistor") << 12950.369 << "12950.369"
                                          << "  12.500"
                                          << " 245.521";
        QTest::newRow("not a number") << nan << "negative"
                                      << "n/a"
                                      << "n/a";
    }
    void resistor_and_gain_texts_follow_the_thresholds() {
        QFETCH(double, resistor);
        QFETCH(QString, resistorText);
        QFETCH(QString, parallelText);
        QFETCH(QString, amplifierText);
        QCOMPARE(QString::fromStdString(ResistorText(resistor)), resistorText);
        // ParallelGainText takes the gain as a number and formats it, while AmplifierGainText is
        // handed a finished text. Both gains are fixed here, so the expected words depend on the
        // resistor alone.
        QCOMPARE(QString::fromStdString(ParallelGainText(resistor, 12.5)), parallelText);
        QCOMPARE(QString::fromStdString(AmplifierGainText(resistor, RealToText(245.521))),
                 amplifierText);
    }
};

QTEST_MAIN(ResultTextsTest)
#include "test_result_texts.moc"
