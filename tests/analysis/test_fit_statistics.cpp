// The reported uncertainties over 500 noisy realisations: the fitted f0 and h lie within
// 3 reported sigma of the truth in at least 99 % of them, and in each configuration the
// reported sigma agrees with the scatter within 25 %. Records are short, so that the whole
// run takes a few seconds.
#include "TraceGenerator.h"
#include "analysis/DecayFit.h"

#include <QtTest>

#include <cmath>

class FitStatisticsTest : public QObject {
    Q_OBJECT

  private slots:
    void reported_sigma_matches_the_scatter_data() {
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("snr");
        QTest::addColumn<double>("rate");
        QTest::newRow("0.5 Hz, h 0.02, 20 dB") << 0.5 << 0.02 << 20.0 << 20.0;
        QTest::newRow("2 Hz, h 0.1, 30 dB") << 2.0 << 0.1 << 30.0 << 50.0;
        QTest::newRow("5 Hz, h 0.2, 45 dB") << 5.0 << 0.2 << 45.0 << 200.0;
        QTest::newRow("20 Hz, h 0.05, 40 dB") << 20.0 << 0.05 << 40.0 << 500.0;
        QTest::newRow("1 Hz, h 0.3, 60 dB") << 1.0 << 0.3 << 60.0 << 50.0;
    }
    void reported_sigma_matches_the_scatter() {
        QFETCH(double, f0);
        QFETCH(double, h);
        QFETCH(double, snr);
        QFETCH(double, rate);
        const int realisations = 100; // five configurations: 500 in all
        TraceShape s;
        s.f0 = f0;
        s.h = h;
        s.rate = rate;
        s.amplitude = 1000;
        s.noise = NoiseForSnr(s.amplitude, snr);
        s.quantum = s.noise / 10; // quantization well below the noise
        s.offset = 3 * s.noise;
        s.drift = 0.1 * s.noise * f0;
        s.leadIn = 2 / f0;
        const double decayTime = 1 / (h * 2 * std::numbers::pi * f0);
        s.duration = s.leadIn + std::min(6.0 * decayTime, 40.0 / f0) + 1.0 / f0;
        std::mt19937_64 rng(1000 + quint64(f0 * 100 + h * 10 + snr));
        int inside = 0;
        double fSum = 0, fSquares = 0, hSum = 0, hSquares = 0, fSigma = 0, hSigma = 0;
        for (int i = 0; i < realisations; ++i) {
            Record r;
            r.sampleRate = rate;
            r.samples = MakeTrace(s, rng);
            const DecayFit fit = FitDecay(r);
            const double fe = fit.frequency - f0;
            const double he = fit.damping - h;
            inside +=
                std::fabs(fe) < 3 * fit.frequencySigma && std::fabs(he) < 3 * fit.dampingSigma;
            fSum += fe;
            fSquares += fe * fe;
            hSum += he;
            hSquares += he * he;
            fSigma += fit.frequencySigma / realisations;
            hSigma += fit.dampingSigma / realisations;
        }
        const double n = realisations;
        const double fScatter = std::sqrt(fSquares / n - (fSum / n) * (fSum / n));
        const double hScatter = std::sqrt(hSquares / n - (hSum / n) * (hSum / n));
        const QString report =
            QString("inside %1 of %2; f0 sigma %3 scatter %4; h sigma %5 scatter %6")
                .arg(inside)
                .arg(realisations)
                .arg(fSigma)
                .arg(fScatter)
                .arg(hSigma)
                .arg(hScatter);
        qInfo("%s", qPrintable(report));
        QVERIFY2(std::fabs(fSigma / fScatter - 1) < 0.25, qPrintable(report));
        QVERIFY2(std::fabs(hSigma / hScatter - 1) < 0.25, qPrintable(report));
        insideAll += inside;
        total += realisations;
    }

    void nearly_all_fits_lie_within_three_sigma() {
        QCOMPARE(total, 500);
        QVERIFY2(insideAll >= 495, qPrintable(QString("%1 of %2").arg(insideAll).arg(total)));
    }

    // h = 0.8 falls by a factor 66 per half swing: even at 60 dB one or two extremes after
    // a kick stand clearly above the noise, too few to pick, and the record says so.
    void a_swing_too_damped_for_four_extremes_is_refused() {
        TraceShape s;
        s.f0 = 1;
        s.h = 0.8;
        s.rate = 100;
        s.noise = NoiseForSnr(s.amplitude, 60);
        s.leadIn = 2;
        s.duration = 6;
        std::mt19937_64 rng(3);
        Record r;
        r.sampleRate = s.rate;
        r.samples = MakeTrace(s, rng);
        try {
            FitDecay(r);
            QFAIL("no error");
        } catch (const AnalysisError& e) {
            const QString cause = e.what();
            QVERIFY2(
                cause.contains("no extremes above the noise") ||
                    cause.contains(QRegularExpression("only [0-3] usable extremes?, at least 4")),
                e.what());
        }
    }

  private:
    int insideAll = 0;
    int total = 0;
};

QTEST_GUILESS_MAIN(FitStatisticsTest)
#include "test_fit_statistics.moc"
