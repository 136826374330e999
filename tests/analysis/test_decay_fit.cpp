// Picking and fitting of generated free decays.
#include "TraceGenerator.h"
#include "analysis/DecayFit.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QtTest>

#include <cmath>

namespace {

Record RecordOf(const TraceShape& shape, unsigned seed = 1) {
    std::mt19937_64 rng(seed);
    Record r;
    r.sampleRate = shape.rate;
    r.samples = MakeTrace(shape, rng);
    return r;
}

// A kicked instrument: rest, then a swing that starts through zero, recorded until it has
// died away into `noise`.
TraceShape Kicked(double f0, double h, double rate, double noise = 0.0) {
    TraceShape s;
    s.f0 = f0;
    s.h = h;
    s.rate = rate;
    s.noise = noise;
    s.leadIn = 2.0 / f0;
    const double decayTime = 1.0 / (h * 2 * std::numbers::pi * f0);
    s.duration = s.leadIn + 25.0 * decayTime;
    return s;
}

QString FitFailure(const TraceShape& shape) {
    try {
        FitDecay(RecordOf(shape));
    } catch (const AnalysisError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

} // namespace

class DecayFitTest : public QObject {
    Q_OBJECT

  private slots:
    void noise_free_decay_is_fitted_exactly_data() {
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("rate");
        QTest::newRow("0.5 Hz, h 0.05, 20 Hz") << 0.5 << 0.05 << 20.0;
        QTest::newRow("1 Hz, h 0.2487, 100 Hz") << 1.0 << 0.2487 << 100.0;
        QTest::newRow("4.5 Hz, h 0.3, 200 Hz") << 4.5 << 0.3 << 200.0;
        QTest::newRow("20 Hz, h 0.02, 500 Hz") << 20.0 << 0.02 << 500.0;
        QTest::newRow("10 Hz, h 0.45, 1000 Hz") << 10.0 << 0.45 << 1000.0;
    }
    void noise_free_decay_is_fitted_exactly() {
        QFETCH(double, f0);
        QFETCH(double, h);
        QFETCH(double, rate);
        TraceShape shape = Kicked(f0, h, rate);
        shape.offset = 37.5;
        shape.drift = 0.02;
        const DecayFit fit = FitDecay(RecordOf(shape));
        QVERIFY2(std::fabs(fit.frequency / f0 - 1) < 1e-7,
                 qPrintable(QString::number(fit.frequency, 'g', 12)));
        QVERIFY2(std::fabs(fit.damping - h) < 1e-7,
                 qPrintable(QString::number(fit.damping, 'g', 12)));
        QVERIFY(std::fabs(fit.drift - shape.drift) < 1e-6);
        QVERIFY(fit.residualRms < 1e-6);
        QVERIFY(fit.usedExtremes >= MinimumExtremes);
        // The extremes alone already give close start values.
        QVERIFY2(std::fabs(fit.pickedFrequency / f0 - 1) < 2e-3,
                 qPrintable(QString::number(fit.pickedFrequency, 'g', 8)));
        QVERIFY2(std::fabs(fit.pickedDamping - h) < 2e-3,
                 qPrintable(QString::number(fit.pickedDamping, 'g', 8)));
    }

    // The window's numbers: typed into the record boxes, the picks give the same period and
    // damping as the fit, to the three decimals shown.
    void picks_give_the_window_its_numbers_data() {
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("h");
        QTest::newRow("1.032 Hz, h 0.248") << 1.032 << 0.248;
        QTest::newRow("2.026 Hz, h 0.16") << 2.026 << 0.16;
        QTest::newRow("0.7 Hz, h 0.061") << 0.7 << 0.061;
    }
    void picks_give_the_window_its_numbers() {
        QFETCH(double, f0);
        QFETCH(double, h);
        TraceShape shape = Kicked(f0, h, 200.0);
        shape.amplitude = 5000;
        const DecayFit fit = FitDecay(RecordOf(shape));
        const WindowPicks& p = fit.picks;
        QCOMPARE(p.N1, 1);
        QVERIFY(p.Nx - p.N1 >= MinimumExtremes - 1);
        QVERIFY(p.A1 > p.Ax);

        InitVars();
        A1Open = A1Damp = std::stod(RealToText(p.A1));
        AxOpen = std::stod(RealToText(p.Ax));
        AxDamp = AxOpen / 2; // any more damped record, for the rest of the computation
        ms = 1;
        Rs = 5500;
        Rd = 20000;
        TxOpen = std::stod(RealToText(p.Tx));
        N1Open = N1Damp = p.N1;
        NxOpen = NxDamp = p.Nx;
        CalcParams();
        QCOMPARE(RealToText(Ds0), RealToText(h));
        QCOMPARE(RealToText(Ts), RealToText(1.0 / f0));
        QCOMPARE(RealToText(Ds0), RealToText(fit.damping));
        QVERIFY(std::fabs(Ds0 - h) < 2e-4);
        QVERIFY(std::fabs(Ts * f0 - 1) < 2e-4 + 0.001 / TxOpen); // Tx is typed to 3 decimals
    }

    // At 100 samples a period the three samples around a turning point differ by less than
    // the noise: the picks must still put the window close to the truth.
    void picks_of_a_finely_sampled_noisy_record_stay_close() {
        TraceShape shape = Kicked(1.0, 0.05, 100.0);
        shape.amplitude = 20000;
        shape.noise = NoiseForSnr(shape.amplitude, 50);
        shape.quantum = 1;
        shape.drift = 0.5;
        double worstDamping = 0, worstPeriod = 0;
        for (unsigned seed = 1; seed <= 10; ++seed) {
            const WindowPicks p = FitDecay(RecordOf(shape, seed)).picks;
            const int n = p.Nx - p.N1;
            const double L = std::log(p.A1 / p.Ax);
            const double D = 1 / std::sqrt(std::pow(n * std::numbers::pi / L, 2) + 1);
            const double T = std::sqrt(1 - D * D) * 2 * p.Tx / n;
            worstDamping = std::max(worstDamping, std::fabs(D - shape.h));
            worstPeriod = std::max(worstPeriod, std::fabs(T * shape.f0 - 1));
        }
        QVERIFY2(worstDamping < 0.001, qPrintable(QString::number(worstDamping)));
        QVERIFY2(worstPeriod < 0.002, qPrintable(QString::number(worstPeriod)));
    }

    // Successive extremes alternate in sign, half a damped period apart.
    void extremes_alternate_half_a_period_apart() {
        const TraceShape shape = Kicked(2.0, 0.1, 100.0, 0.5);
        const DecayFit fit = FitDecay(RecordOf(shape));
        const double half = 0.5 / (shape.f0 * std::sqrt(1 - shape.h * shape.h));
        for (size_t i = 1; i < fit.extremes.size(); ++i) {
            if (std::fabs(fit.extremes[i].value) < 100 * shape.noise) {
                break; // smaller ones are timed no better than noise allows
            }
            QVERIFY(fit.extremes[i].value * fit.extremes[i - 1].value < 0);
            QVERIFY(std::fabs(fit.extremes[i].time - fit.extremes[i - 1].time - half) <
                    0.05 * half);
        }
        // The first extreme is the largest one after the release.
        QVERIFY(fit.extremes.front().time > shape.leadIn);
        QVERIFY(fit.extremes.front().time < shape.leadIn + half);
    }

    // Two releases in one record: the decay of the larger, first one ends where the
    // second one starts.
    void a_second_release_ends_the_decay() {
        TraceShape shape = Kicked(2.0, 0.05, 100.0, 0.5);
        std::mt19937_64 rng(9);
        std::vector<double> x = MakeTrace(shape, rng);
        const double release = 10.0; // s, while the first swing still runs
        const double w0 = 2 * std::numbers::pi * shape.f0;
        for (size_t i = size_t(release * shape.rate); i < x.size(); ++i) {
            const double u = double(i) / shape.rate - release;
            x[i] += 400 * std::exp(-shape.h * w0 * u) *
                    std::sin(w0 * std::sqrt(1 - shape.h * shape.h) * u);
        }
        Record r;
        r.sampleRate = shape.rate;
        r.samples = x;
        const DecayFit fit = FitDecay(r);
        QVERIFY(fit.extremes.back().time < release + 0.5);
        QVERIFY(double(fit.endSample) / shape.rate < release + 0.5);
        QVERIFY(std::fabs(fit.frequency - shape.f0) < 4 * fit.frequencySigma);
        QVERIFY(std::fabs(fit.damping - shape.h) < 4 * fit.dampingSigma);
    }

    void clipped_extremes_are_skipped_and_the_rest_fitted() {
        TraceShape shape = Kicked(1.0, 0.1, 100.0, 1.0);
        shape.quantum = 1.0;
        shape.clip = 600.0; // the first few swings run into the digitizer's limit
        const DecayFit fit = FitDecay(RecordOf(shape));
        QVERIFY(fit.clippedExtremes >= 2);
        QVERIFY(fit.picks.N1 > 1);
        QVERIFY(std::fabs(fit.frequency - 1.0) < 5 * fit.frequencySigma + 1e-4);
        QVERIFY(std::fabs(fit.damping - 0.1) < 5 * fit.dampingSigma + 1e-4);
    }

    void unusable_records_say_why_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("over-damped") << "overdamped"
                                     << "over-damped";
        QTest::newRow("heavily damped: too few extremes") << "few"
                                                          << "usable extremes, at least 4";
        QTest::newRow("clipped throughout") << "clipped"
                                            << "clipped throughout";
        QTest::newRow("noise swamps the swing") << "noise"
                                                << "noise swamps";
        QTest::newRow("no swing at all") << "flat"
                                         << "noise swamps";
    }
    void unusable_records_say_why() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        TraceShape shape = Kicked(1.0, 0.1, 100.0, 1.0);
        if (kind == "overdamped") {
            shape.h = 1.0; // released from rest: a creep back that never crosses zero
            shape.phase = std::numbers::pi / 2;
        } else if (kind == "few") {
            shape.h = 0.7;
        } else if (kind == "clipped") {
            shape.h = 0.01;
            shape.duration = shape.leadIn + 5.0;
            shape.quantum = 1.0;
            shape.clip = 100.0;
        } else if (kind == "noise") {
            shape.noise = 300.0;
        } else {
            shape.amplitude = 0.0;
        }
        const QString failure = FitFailure(shape);
        QVERIFY2(failure.contains(cause), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(DecayFitTest)
#include "test_decay_fit.moc"
