// The calibration from a pair of records: the propagated uncertainties against a Monte
// Carlo run through the same formulas, and a generated pair against its known instrument.
#include "TraceGenerator.h"
#include "analysis/DecayFit.h"
#include "analysis/PairCalibration.h"

#include <QtTest>

#include <cmath>

// Checks CalibratePair from three sides. Fixed inputs go through it once and through CalibrateOnce
// 20000 times with random errors, and the sigma it reports for each quantity must match the spread
// of those runs. A known instrument is then turned into two noisy traces, which pass through
// FitDecay, PairInputsOf and CalibratePair and must give its constants back. Last, inputs with the
// dampings in the wrong order must raise AnalysisError. The tests share no state, and fixed seeds
// make the random ones repeatable.
class PairCalibrationTest : public QObject {
    Q_OBJECT

  private slots:
    // The first example of the window's computation, with uncertainties of a few parts in
    // a thousand on the fitted inputs and a correlation between f0 and h of the open record.
    void first_order_propagation_agrees_with_monte_carlo() {
        PairInputs in;
        in.frequency = 1.0 / 0.969;
        in.frequencySigma = 0.002;
        in.openDamping = 0.248;
        in.openDampingSigma = 0.002;
        // Covariance is correlation times both sigmas, here 0.5 * 0.002 * 0.002 = 2e-6. The factor
        // 0.5 must stay equal to rho below, or the random runs draw from another distribution than
        // the one propagated.
        in.frequencyDampingCovariance = 0.5 * in.frequencySigma * in.openDampingSigma;
        in.dampedDamping = 0.430;
        in.dampedDampingSigma = 0.003;
        in.mass = 1;
        in.coil = 5500;
        in.resistor = 20000;
        const PairCalibration c = CalibratePair(in);
        // By hand: Gs squared is (0.430 - 0.248) * 4 pi * 1.032 * 25500, about 60186, so Gs is
        // about 245.33, inside the tolerance of 0.5.
        QVERIFY(std::fabs(c[QGs].value - 245.5) < 0.5);

        std::mt19937_64 rng(11);
        std::normal_distribution<double> gauss;
        const double rho = 0.5;
        const int runs = 20000;
        std::array<double, CalibrationQuantities> sum{}, squares{};
        for (int i = 0; i < runs; ++i) {
            const double z1 = gauss(rng);
            // Gives z2 unit variance (0.25 + 0.75 = 1) and correlation rho with z1, so f and h0
            // vary together as the covariance says.
            const double z2 = rho * z1 + std::sqrt(1 - rho * rho) * gauss(rng);
            const double f = in.frequency + in.frequencySigma * z1;
            const double h0 = in.openDamping + in.openDampingSigma * z2;
            const double hd = in.dampedDamping + in.dampedDampingSigma * gauss(rng);
            const auto r = CalibrateOnce(1.0 / f, h0, hd, in.mass, in.coil, in.resistor);
            for (size_t q = 0; q < r.size(); ++q) {
                sum[q] += r[q];
                squares[q] += r[q] * r[q];
            }
        }
        for (int q = 0; q < CalibrationQuantities; ++q) {
            const double mean = sum[size_t(q)] / runs;
            const double spread = std::sqrt(squares[size_t(q)] / runs - mean * mean);
            const Uncertain& u = c.results[size_t(q)];
            const QString what = QString("%1: propagated %2, Monte Carlo %3")
                                     .arg(QuantityName(CalibrationQuantity(q)))
                                     .arg(u.sigma)
                                     .arg(spread);
            // Comes before the other two checks because the last one takes its tolerance from
            // sigma. With 20000 runs the spread itself is uncertain by about 0.5 %, well below the
            // 5 % allowed.
            QVERIFY2(u.sigma > 0, qPrintable(what));
            QVERIFY2(std::fabs(u.sigma / spread - 1) < 0.05, qPrintable(what));
            QVERIFY2(std::fabs(mean - u.value) < 0.2 * u.sigma, qPrintable(what));
        }
    }

    void a_generated_pair_gives_back_its_instrument() {
        const double f0 = 1.0, h0 = 0.05, Gs = 250.0, ms = 1.0, Rs = 5500.0, Rd = 20000.0;
        // By the relation used for rd07 below, this is 0.05 + 62500 / (4 pi * 25500), about 0.245.
        const double hd = DampingWithResistor(h0, f0, Gs, ms, Rs, Rd);
        std::mt19937_64 rng(5);
        // The generator is captured by reference, so the second record continues its sequence and
        // gets other noise than the first.
        auto fitted = [&](double h) {
            const TraceShape s = RecordedSwing(f0, h, 12);
            Record r;
            r.sampleRate = s.rate;
            r.samples = MakeTrace(s, rng);
            return FitDecay(r);
        };
        const DecayFit open = fitted(h0);
        const DecayFit damped = fitted(hd);
        PairInputs in = PairInputsOf(open, damped);
        in.mass = ms;
        in.coil = Rs;
        in.resistor = Rd;
        const PairCalibration c = CalibratePair(in);
        const Uncertain& g = c[QGs];
        QVERIFY2(std::fabs(g.value - Gs) < 3 * g.sigma,
                 qPrintable(QString("Gs %1 ± %2").arg(g.value).arg(g.sigma)));
        QVERIFY(g.sigma < 0.02 * Gs); // a real measurement, not a wide net
        // The resistor for damping 0.707 of this instrument, from the same relation.
        const double rd07 = Gs * Gs / (0.707 - h0) / (4 * std::numbers::pi * ms * f0) - Rs;
        // For this instrument rd07 is 62500 / 0.657 / (4 pi) - 5500, about 2070 Ohm.
        QVERIFY(std::fabs(c[QRd07].value - rd07) < 3 * c[QRd07].sigma);
        QVERIFY(std::fabs(c[QTs].value - 1 / f0) < 3 * c[QTs].sigma);
    }

    // The damping falls from 0.3 to 0.2 with sigmas of 0.001, so the wrong order is far outside
    // the uncertainties. A negative difference would make the square of Gs negative.
    void a_damped_record_less_damped_than_the_open_one_is_refused() {
        PairInputs in;
        in.frequency = 1;
        in.frequencySigma = 1e-4;
        in.openDamping = 0.3;
        in.openDampingSigma = 1e-3;
        in.dampedDamping = 0.2;
        in.dampedDampingSigma = 1e-3;
        in.mass = 1;
        in.coil = 100;
        in.resistor = 100;
        try {
            CalibratePair(in);
            QFAIL("no error");
        } catch (const AnalysisError& e) {
            QVERIFY2(QString(e.what()).contains("not more damped than the open one"), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(PairCalibrationTest)
#include "test_pair_calibration.moc"
