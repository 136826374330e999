// Picking the extremes of a free decay and fitting the decay with Eigen's
// Levenberg-Marquardt solver.
#include "analysis/DecayFit.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/LevenbergMarquardt>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

// A half swing ends when the signal has crossed the baseline by this many noise levels,
// so that noise around a crossing cannot start a new half swing.
constexpr double CrossingNoises = 3.0;
// Extremes are used down to this many noise levels: clearly above the crossing level,
// which every extreme after a crossing reaches, noise or not.
constexpr double UsableNoises = 5.0;
// Below this many noise levels the largest swing is lost in the noise; below the second
// one it is too small to leave enough extremes above the noise for a fit.
constexpr double SwampedNoises = 5.0;
constexpr double SwampedPickNoises = 20.0;
// A swing this many times larger than the last one of its sign starts a new decay.
constexpr double NewReleaseGrowth = 2.0;
// The window's second pick stays above this many noise levels.
constexpr double WindowPickNoises = 10.0;
// The first pass picks extremes down to this share of the largest swing at the least.
constexpr double FirstPassShare = 1e-3;
// The coarse first fit takes at most about this many samples, and at least this many per
// period.
constexpr int CoarseSamples = 20000;
constexpr double CoarsePointsPerPeriod = 16.0;
// The share of the record at each end where a quiet part is looked for.
constexpr double QuietShare = 0.1;

[[noreturn]] void Fail(const std::string& cause) {
    throw AnalysisError(cause);
}

std::string Text(double value) {
    return QString::number(value, 'g', 3).toStdString();
}

struct Line {
    double slope = 0.0;
    double intercept = 0.0;
    double At(double u) const { return intercept + slope * u; }
};

// The least-squares line through samples [begin, end) over their index, and the RMS of
// what it leaves.
struct LineAndSpread {
    Line line;
    double spread = 0.0;
};

LineAndSpread MeasureLine(const std::vector<double>& x, size_t begin, size_t end) {
    double su = 0, sv = 0, suu = 0, suv = 0;
    const double n = double(end - begin);
    for (size_t i = begin; i < end; ++i) {
        const double u = double(i);
        su += u;
        sv += x[i];
        suu += u * u;
        suv += u * x[i];
    }
    const double slope = (n * suv - su * sv) / (n * suu - su * su);
    const Line line{slope, (sv - slope * su) / n};
    double squares = 0.0;
    for (size_t i = begin; i < end; ++i) {
        const double r = x[i] - line.At(double(i));
        squares += r * r;
    }
    return {line, std::sqrt(squares / n)};
}

// Samples at the digitizer's limit. A limit is the record's largest or smallest value,
// held flat over at least three samples, and it counts as clipping when the flat tops
// recur on swings of the same sign with a crossing of the mean between them, or when both
// limits are flat and lie symmetric about zero as a digitizer's range does. The one largest
// turning point of a free swing, even flattened by coarse steps, meets neither condition.
std::vector<char> ClippedSamples(const std::vector<double>& x, int& count) {
    std::vector<char> clipped(x.size(), 0);
    count = 0;
    const double mean = std::accumulate(x.begin(), x.end(), 0.0) / double(x.size());
    const double limits[2] = {*std::max_element(x.begin(), x.end()),
                              *std::min_element(x.begin(), x.end())};
    bool flat[2] = {false, false};
    bool recurs[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        const double side = k == 0 ? 1.0 : -1.0;
        size_t run = 0;
        bool flatSeen = false;
        bool crossedSinceFlat = false;
        for (size_t i = 0; i < x.size(); ++i) {
            run = x[i] == limits[k] ? run + 1 : 0;
            if (run == 3) {
                recurs[k] = recurs[k] || (flatSeen && crossedSinceFlat);
                flatSeen = true;
                crossedSinceFlat = false;
            }
            crossedSinceFlat = crossedSinceFlat || side * (x[i] - mean) < 0;
        }
        flat[k] = flatSeen;
    }
    const bool symmetric = flat[0] && flat[1] && std::fabs(limits[0] + limits[1]) <= 1.0;
    for (int k = 0; k < 2; ++k) {
        if (!(flat[k] && (recurs[k] || symmetric))) {
            continue;
        }
        for (size_t i = 0; i < x.size(); ++i) {
            if (x[i] == limits[k]) {
                clipped[i] = 1;
                ++count;
            }
        }
    }
    return clipped;
}

// The smallest noise level the record can have: its quantization step when its samples are
// whole numbers, and a tiny share of its largest swing for exact data.
double NoiseFloor(const std::vector<double>& x, double largest) {
    const bool whole = std::all_of(x.begin(), x.end(), [](double v) { return v == std::rint(v); });
    return std::max(whole ? 1.0 / std::sqrt(12.0) : 0.0, 1e-9 * largest);
}

// The turning point at sample `best` of a half swing of sign `sign`, refined by a
// parabola: through the sample and its two neighbours, or, where the swing is sampled so
// finely that three samples show more noise than curvature, the least-squares parabola over
// the `halfWidth` samples on either side, a twelfth of a period each way.
Extreme TurningPoint(const std::vector<double>& y, const std::vector<char>& clipped, size_t best,
                     double sign, double sampleRate, size_t halfWidth) {
    Extreme e;
    e.sample = int(best);
    e.value = y[best];
    e.time = double(best) / sampleRate;
    const size_t w = std::max<size_t>(1, halfWidth);
    if (best < w || best + w >= y.size()) {
        e.clipped = clipped[best] != 0;
        return e;
    }
    // Sums over u = -w..w of u^m and u^m y, for y = a + b u + c u^2.
    double s0 = 0, s2 = 0, s4 = 0, t0 = 0, t1 = 0, t2 = 0;
    for (size_t j = best - w; j <= best + w; ++j) {
        e.clipped = e.clipped || clipped[j] != 0;
        const double u = double(j) - double(best);
        s0 += 1;
        s2 += u * u;
        s4 += u * u * u * u;
        t0 += y[j];
        t1 += u * y[j];
        t2 += u * u * y[j];
    }
    const double b = t1 / s2;
    const double c = (s0 * t2 - s2 * t0) / (s0 * s4 - s2 * s2);
    const double a = (t0 - c * s2) / s0;
    if (c * sign < 0) { // a true peak
        const double shift = std::clamp(-b / (2 * c), -0.5 * double(w), 0.5 * double(w));
        e.value = a + b * shift + c * shift * shift;
        e.time = (double(best) + shift) / sampleRate;
    }
    return e;
}

// The extremes from sample `first` on: one per half swing, a half swing ending where the
// signal crosses the baseline by CrossingNoises noise levels. Every extreme is refined over
// the same width, a twelfth of the typical half swing's length each way (of those well
// above the noise), so that the refinement treats all of them alike.
std::vector<Extreme> HalfSwingExtremes(const std::vector<double>& y,
                                       const std::vector<char>& clipped, size_t first, double noise,
                                       double sampleRate) {
    std::vector<size_t> peaks;
    std::vector<size_t> lengths;
    double sign = y[first] >= 0 ? 1.0 : -1.0;
    size_t best = first;
    size_t start = first;
    const double crossing = CrossingNoises * noise;
    for (size_t i = first; i < y.size(); ++i) {
        if (sign * y[i] > sign * y[best]) {
            best = i;
        }
        if (sign * y[i] < -crossing) {
            peaks.push_back(best);
            // The first half swing starts at its own extreme; half swings of the noise
            // after the decay say nothing of its length.
            if (start != first && std::fabs(y[best]) >= UsableNoises * noise) {
                lengths.push_back(i - start);
            }
            sign = -sign;
            best = i;
            start = i;
        }
    }
    // The last half swing never crosses again when the swing dies into the noise; its
    // extreme counts once the signal has fallen back to half of it.
    for (size_t i = best + 1; i < y.size(); ++i) {
        if (sign * y[i] < 0.5 * sign * y[best]) {
            peaks.push_back(best);
            break;
        }
    }
    size_t halfWidth = 1;
    if (!lengths.empty()) {
        std::nth_element(lengths.begin(), lengths.begin() + std::ptrdiff_t(lengths.size() / 2),
                         lengths.end());
        halfWidth = lengths[lengths.size() / 2] / 6;
    }
    std::vector<Extreme> extremes;
    sign = y[first] >= 0 ? 1.0 : -1.0;
    for (const size_t peak : peaks) {
        extremes.push_back(TurningPoint(y, clipped, peak, sign, sampleRate, halfWidth));
        sign = -sign;
    }
    return extremes;
}

// The weighted least-squares line through (u, v).
Line FitLine(const std::vector<double>& u, const std::vector<double>& v,
             const std::vector<double>& w) {
    double sw = 0, su = 0, sv = 0, suu = 0, suv = 0;
    for (size_t i = 0; i < u.size(); ++i) {
        sw += w[i];
        su += w[i] * u[i];
        sv += w[i] * v[i];
        suu += w[i] * u[i] * u[i];
        suv += w[i] * u[i] * v[i];
    }
    const double slope = (sw * suv - su * sv) / (sw * suu - su * su);
    return {slope, (sv - slope * su) / sw};
}

// The decay model on the fitted samples; parameters c, d, A, phi, f0, h. Outside
// 0 < h < 1 and f0 > 0 every residual is made huge, so that the solver refuses the step.
//
// The samples lie on the sampling grid, every stride-th one (offsets k from the first one,
// clipped ones left out), so the decaying oscillation e^(-a t) e^(i (wd t + phi)) advances
// from one sample to the next by one complex factor. It is computed afresh with exp, sin and cos at
// every AnchorSpacing-th sample and after every gap, which keeps the rounding of the products far
// below the noise of any record.
struct DecayModel : Eigen::DenseFunctor<double> {
    static constexpr size_t AnchorSpacing = 256;
    const std::vector<int>& k;
    const std::vector<double>& y;
    double dt;

    DecayModel(const std::vector<int>& offsets, const std::vector<double>& values,
               double sampleInterval)
        : Eigen::DenseFunctor<double>(6, int(values.size())), k(offsets), y(values),
          dt(sampleInterval) {}

    static bool Inside(const InputType& p) { return p[5] > 0 && p[5] < 1 && p[4] > 0; }

    // Calls visit(i, t, E sin, E cos) for every sample, E = e^(-a t), with the damping h.
    template <class Visit> void Sweep(const InputType& p, double h, Visit visit) const {
        const double w0 = 2 * Pi * p[4];
        const double a = h * w0;
        const double wd = w0 * std::sqrt(1 - h * h);
        const int stride = k.size() > 1 ? k[1] - k[0] : 1;
        const std::complex<double> step =
            std::exp(std::complex<double>(-a * dt, wd * dt) * double(stride));
        std::complex<double> z;
        for (size_t i = 0; i < k.size(); ++i) {
            const double t = k[i] * dt;
            if (i % AnchorSpacing == 0 || k[i] != k[i - 1] + stride) {
                z = std::exp(-a * t) * std::polar(1.0, wd * t + p[3]);
            } else {
                z *= step;
            }
            visit(i, t, z.imag(), z.real());
        }
    }

    int operator()(const InputType& p, ValueType& r) const {
        if (!Inside(p)) {
            for (size_t i = 0; i < y.size(); ++i) {
                r[Eigen::Index(i)] = 1e10 * (1.0 + std::fabs(y[i]));
            }
            return 0;
        }
        Sweep(p, p[5], [&](size_t i, double t, double ES, double) {
            r[Eigen::Index(i)] = p[0] + p[1] * t + p[2] * ES - y[i];
        });
        return 0;
    }

    // Calls visit(i, row) with the Jacobian row of every sample.
    template <class Visit> void JacobianRows(const InputType& p, Visit visit) const {
        const double h = Inside(p) ? p[5] : std::clamp(p[5], 1e-6, 1 - 1e-6);
        const double s = std::sqrt(1 - h * h);
        const double w0 = 2 * Pi * std::max(p[4], 1e-12);
        const double A = p[2];
        Sweep(p, h, [&](size_t i, double t, double ES, double EC) {
            const double row[6] = {1.0,
                                   t,
                                   ES,
                                   A * EC,
                                   2 * Pi * A * t * (s * EC - h * ES),
                                   -A * t * w0 * (ES + (h / s) * EC)};
            visit(i, row);
        });
    }

    int df(const InputType& p, JacobianType& J) const {
        JacobianRows(p, [&](size_t i, const double* row) {
            for (int j = 0; j < 6; ++j) {
                J(Eigen::Index(i), j) = row[j];
            }
        });
        return 0;
    }

    // J^T J, summed row by row without forming J.
    Eigen::Matrix<double, 6, 6> Normal(const InputType& p) const {
        Eigen::Matrix<double, 6, 6> normal = Eigen::Matrix<double, 6, 6>::Zero();
        JacobianRows(p, [&](size_t, const double* row) {
            for (int a = 0; a < 6; ++a) {
                for (int b = a; b < 6; ++b) {
                    normal(a, b) += row[a] * row[b];
                }
            }
        });
        return normal.selfadjointView<Eigen::Upper>();
    }
};

// The picks of one pass: extremes down to the noise, start values, fit window.
struct Picks {
    std::vector<Extreme> extremes;
    int used = 0;
    int clipped = 0;
    double halfPeriod = 0.0;
    double logSlope = 0.0;
};

Picks PickDecay(const std::vector<double>& y, const std::vector<char>& clipped, size_t first,
                double noise, double sampleRate, bool anyClipped) {
    Picks picks;
    std::vector<Extreme> all = HalfSwingExtremes(y, clipped, first, noise, sampleRate);
    for (const Extreme& e : all) {
        const size_t count = picks.extremes.size();
        if (std::fabs(e.value) < UsableNoises * noise) {
            break;
        }
        // A swing that grows well beyond the last one of its sign is a new release: the
        // free decay ended before it.
        if (count >= 2 &&
            std::fabs(e.value) > NewReleaseGrowth * std::fabs(picks.extremes[count - 2].value) &&
            std::fabs(e.value) > 2 * UsableNoises * noise) {
            break;
        }
        picks.extremes.push_back(e);
    }
    // Noise moves an extreme's logarithm and its time in inverse proportion to its size,
    // so each extreme weighs with its squared size.
    std::vector<double> numbers, logs, times, weights;
    for (size_t i = 0; i < picks.extremes.size(); ++i) {
        const Extreme& e = picks.extremes[i];
        if (e.clipped) {
            ++picks.clipped;
            continue;
        }
        numbers.push_back(double(i));
        logs.push_back(std::log(std::fabs(e.value)));
        times.push_back(e.time);
        weights.push_back(e.value * e.value);
    }
    picks.used = int(numbers.size());
    if (picks.used == 0 && anyClipped) {
        Fail("clipped throughout: every extreme sits at the digitizer's limit");
    }
    if (picks.used < MinimumExtremes && !all.empty() && !all.front().clipped &&
        std::fabs(all.front().value) < SwampedPickNoises * noise) {
        Fail("the noise swamps the swing (largest swing " + Text(std::fabs(all.front().value)) +
             ", noise " + Text(noise) + ")");
    }
    if (picks.extremes.size() <= 1) {
        Fail("no extremes above the noise after the largest swing: the record is over-damped, "
             "or its swing dies within half a period");
    }
    if (picks.used < MinimumExtremes) {
        std::string cause = "only " + std::to_string(picks.used) +
                            (picks.used == 1 ? " usable extreme" : " usable extremes") +
                            ", at least " + std::to_string(MinimumExtremes) + " needed";
        if (picks.clipped > 0) {
            cause += " (" + std::to_string(picks.clipped) + " clipped)";
        }
        Fail(cause);
    }
    picks.halfPeriod = FitLine(numbers, times, weights).slope;
    picks.logSlope = FitLine(numbers, logs, weights).slope;
    if (!(picks.logSlope < 0)) {
        Fail("the swing does not decay");
    }
    return picks;
}

// Covariance of the parameters: (J^T J)^-1 scaled by the residual variance, the columns
// equilibrated before the inversion.
Eigen::MatrixXd Covariance(const Eigen::Matrix<double, 6, 6>& normal, double residualVariance) {
    const Eigen::VectorXd scale = normal.diagonal().cwiseSqrt().cwiseInverse();
    const Eigen::MatrixXd equilibrated = scale.asDiagonal() * normal * scale.asDiagonal();
    const Eigen::MatrixXd inverse =
        equilibrated.ldlt().solve(Eigen::MatrixXd::Identity(normal.rows(), normal.cols()));
    return residualVariance * (scale.asDiagonal() * inverse * scale.asDiagonal());
}

// Fits the decay from the picks. A coarse fit takes every stride-th sample only, enough to
// place the baseline and the noise level for the final picks; the final fit, given the
// coarse one, starts from its solution.
void Fit(DecayFit& fit, const Picks& picks, const std::vector<double>& x,
         const std::vector<char>& clipped, double sampleRate, bool coarse, const DecayFit* start) {
    const int previousFirst = fit.firstSample;
    fit.extremes = picks.extremes;
    fit.usedExtremes = picks.used;
    fit.clippedExtremes = picks.clipped;
    const double b = picks.logSlope;
    fit.pickedDamping = -b / std::sqrt(Pi * Pi + b * b);
    fit.pickedPeriod = 2.0 * picks.halfPeriod;
    const double root = std::sqrt(1 - fit.pickedDamping * fit.pickedDamping);
    fit.pickedFrequency = 1.0 / (fit.pickedPeriod * root);

    // From the first unclipped extreme to half a swing after the last usable one.
    const auto firstUsed = std::find_if(picks.extremes.begin(), picks.extremes.end(),
                                        [](const Extreme& e) { return !e.clipped; });
    fit.firstSample = firstUsed->sample;
    const int halfSwing = int(std::lround(picks.halfPeriod * sampleRate));
    fit.endSample = std::min(int(x.size()), picks.extremes.back().sample + halfSwing + 1);

    std::vector<int> k;
    std::vector<double> y;
    k.reserve(size_t(fit.endSample - fit.firstSample));
    y.reserve(k.capacity());
    int stride = 1;
    if (coarse) {
        const double perPeriod = fit.pickedPeriod * sampleRate / CoarsePointsPerPeriod;
        const int spread = (fit.endSample - fit.firstSample) / CoarseSamples;
        stride = std::max(1, std::min(spread, int(perPeriod)));
    }
    for (int i = fit.firstSample; i < fit.endSample; i += stride) {
        if (!clipped[size_t(i)]) {
            k.push_back(i - fit.firstSample);
            y.push_back(x[size_t(i)]);
        }
    }
    fit.fittedSamples = int(y.size());

    // The start: the first used extreme is a turning point, where the phase is acos(h)
    // (plus pi for a minimum).
    const double h0 = fit.pickedDamping;
    const double w0 = 2 * Pi * fit.pickedFrequency;
    const double tau = firstUsed->time - double(fit.firstSample) / sampleRate;
    double turning = std::acos(h0);
    if (firstUsed->value < 0) {
        turning += Pi;
    }
    Eigen::VectorXd p(6);
    p << fit.offset, fit.drift, std::fabs(firstUsed->value) * std::exp(h0 * w0 * tau) / root,
        turning - w0 * root * tau, fit.pickedFrequency, h0;
    if (start != nullptr) {
        // The coarse solution, moved to the new first sample.
        const double shift = double(fit.firstSample - previousFirst) / sampleRate;
        const double w = 2 * Pi * start->frequency;
        const double h = start->damping;
        p << start->offset + start->drift * shift, start->drift,
            start->amplitude * std::exp(-h * w * shift),
            start->phase + w * std::sqrt(1 - h * h) * shift, start->frequency, h;
    }

    DecayModel model(k, y, 1.0 / sampleRate);
    Eigen::LevenbergMarquardt<DecayModel> solver(model);
    solver.setMaxfev(400);
    const auto status = solver.minimize(p);
    fit.evaluations = int(solver.nfev());
    const bool converged =
        status == Eigen::LevenbergMarquardtSpace::RelativeReductionTooSmall ||
        status == Eigen::LevenbergMarquardtSpace::RelativeErrorTooSmall ||
        status == Eigen::LevenbergMarquardtSpace::RelativeErrorAndReductionTooSmall ||
        status == Eigen::LevenbergMarquardtSpace::CosinusTooSmall ||
        status == Eigen::LevenbergMarquardtSpace::FtolTooSmall ||
        status == Eigen::LevenbergMarquardtSpace::XtolTooSmall ||
        status == Eigen::LevenbergMarquardtSpace::GtolTooSmall;
    if (!converged || !p.allFinite()) {
        Fail("the fit does not converge (solver status " + std::to_string(int(status)) + ")");
    }
    if (!(p[5] < 1)) {
        Fail("the damping is not below 1");
    }
    // A solution far from the picked swing belongs to some other curve.
    if (std::fabs(p[4] / fit.pickedFrequency - 1) > 0.25 || !(p[5] > 0)) {
        Fail("the fit does not converge to the picked swing (f0 " + Text(p[4]) + " Hz, picks " +
             Text(fit.pickedFrequency) + " Hz)");
    }
    const double squares = solver.fvec().squaredNorm();
    const Eigen::MatrixXd covariance = Covariance(model.Normal(p), squares / double(y.size() - 6));

    fit.offset = p[0];
    fit.drift = p[1];
    fit.amplitude = p[2];
    fit.phase = p[3];
    fit.frequency = p[4];
    fit.damping = p[5];
    fit.frequencySigma = std::sqrt(covariance(4, 4));
    fit.dampingSigma = std::sqrt(covariance(5, 5));
    fit.frequencyDampingCovariance = covariance(4, 5);
    fit.residualRms = std::sqrt(squares / double(y.size()));
}

// The two extremes for the window: the first unclipped one, and the furthest from it that
// is still clearly measured, at least e^-2 of the first and WindowPickNoises noise levels.
// Beyond that the ratio of the two gains little and its noise grows.
WindowPicks PicksOf(const DecayFit& fit) {
    WindowPicks picks;
    int first = -1;
    int last = -1;
    for (int i = 0; i < int(fit.extremes.size()); ++i) {
        const Extreme& e = fit.extremes[size_t(i)];
        if (e.clipped) {
            continue;
        }
        if (first < 0) {
            first = i;
        }
        const double size = std::fabs(e.value);
        const double firstSize = std::fabs(fit.extremes[size_t(first)].value);
        if (size >= firstSize * std::exp(-2.0) && size >= WindowPickNoises * fit.noise) {
            last = i;
        }
    }
    // A heavily damped swing falls below e^-2 within a few half swings: the pair then
    // spans the fewest extremes a fit needs.
    for (int i = first + 1; i < int(fit.extremes.size()) && last - first < MinimumExtremes - 1;
         ++i) {
        if (!fit.extremes[size_t(i)].clipped) {
            last = std::max(last, i);
        }
    }
    const Extreme& a = fit.extremes[size_t(first)];
    const Extreme& b = fit.extremes[size_t(last)];
    picks.N1 = first + 1;
    picks.Nx = last + 1;
    picks.A1 = std::fabs(a.value);
    picks.Ax = std::fabs(b.value);
    picks.Tx = b.time - a.time;
    return picks;
}

} // namespace

double DecayFit::BaselineAt(double t, double sampleRate) const {
    return offset + drift * (t - double(firstSample) / sampleRate);
}

double DecayFit::ModelAt(double t, double sampleRate) const {
    const double u = t - double(firstSample) / sampleRate;
    const double w0 = 2 * Pi * frequency;
    return offset + drift * u +
           amplitude * std::exp(-damping * w0 * u) *
               std::sin(w0 * std::sqrt(1 - damping * damping) * u + phase);
}

DecayFit FitDecay(const Record& record, DecayTimings* timings) {
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point start) {
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    };
    auto start = Clock::now();
    const std::vector<double>& x = record.samples;
    const size_t n = x.size();
    if (n < 32) {
        Fail("only " + std::to_string(n) + " samples");
    }
    if (!(record.sampleRate > 0)) {
        Fail("no sample rate");
    }
    int clippedCount = 0;
    const std::vector<char> clipped = ClippedSamples(x, clippedCount);

    DecayFit fit;

    // The largest extreme after the release: the sample furthest from the record's median,
    // or, for a clipped swing, the first of its flat tops.
    std::vector<double> sorted = x;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(n / 2), sorted.end());
    const double median = sorted[n / 2];
    size_t largest = 0;
    for (size_t i = 0; i < n; ++i) {
        if (std::fabs(x[i] - median) > std::fabs(x[largest] - median)) {
            largest = i;
        }
    }
    const auto firstClipped = std::find(clipped.begin(), clipped.end(), 1);
    if (firstClipped != clipped.end()) {
        largest = size_t(firstClipped - clipped.begin());
    }

    // The first baseline: a line through the later half of the decay, where the swing has
    // become small or averages out over many cycles. It follows a drift that a short quiet
    // part would only extrapolate, and is not pulled off by the large early swings or by a
    // creep that never crosses.
    const size_t later = std::min(largest + (n - largest) / 2, n - 16);
    const Line base = MeasureLine(x, later, n).line;
    fit.offset = base.At(double(largest));
    std::vector<double> y(n);
    for (size_t i = 0; i < n; ++i) {
        y[i] = x[i] - base.At(double(i));
    }
    // The quiet part tells the noise level: the calmer of the lead-in before the release
    // and the record's last tenth.
    const size_t tenth = std::max<size_t>(16, size_t(double(n) * QuietShare));
    const size_t leadIn = size_t(0.8 * double(largest));
    const LineAndSpread head = MeasureLine(x, 0, leadIn >= 16 ? leadIn : tenth);
    const LineAndSpread tail = MeasureLine(x, n - tenth, n);
    const LineAndSpread& calm = head.spread <= tail.spread ? head : tail;
    fit.baseline = calm.line.At(double(head.spread <= tail.spread ? 0 : n - 1));

    const double floor = NoiseFloor(x, std::fabs(y[largest]));
    const double quietNoise = std::max(calm.spread, floor);
    if (std::fabs(y[largest]) < SwampedNoises * quietNoise) {
        Fail("the noise swamps the swing (largest swing " + Text(std::fabs(y[largest])) +
             ", noise " + Text(quietNoise) + ")");
    }
    // The first pass needs only the large swings, whose extremes the first baseline does
    // not yet bend; the second one goes down to the noise.
    fit.noise = std::max(quietNoise, FirstPassShare * std::fabs(y[largest]));

    // The first pass takes the noise from the quiet part, which overstates it when the
    // record ends before the swing has died away, and a baseline that a large swing still
    // bends a little. The second pass picks again with the residual as the
    // noise level and the fitted offset and drift as the baseline.
    DecayFit coarse;
    for (int pass = 0; pass < 2; ++pass) {
        const Picks picks =
            PickDecay(y, clipped, largest, fit.noise, record.sampleRate, clippedCount > 0);
        if (timings != nullptr) {
            timings->pickNanoseconds += since(start);
            start = Clock::now();
        }
        Fit(fit, picks, x, clipped, record.sampleRate, pass == 0, pass == 0 ? nullptr : &coarse);
        if (timings != nullptr) {
            timings->fitNanoseconds += since(start);
            timings->fitEvaluations += fit.evaluations;
            start = Clock::now();
        }
        if (pass == 1) {
            break;
        }
        coarse = fit;
        fit.noise = std::max(fit.residualRms, floor);
        for (size_t i = 0; i < n; ++i) {
            const double t = (double(i) - fit.firstSample) / record.sampleRate;
            y[i] = x[i] - (fit.offset + fit.drift * t);
        }
    }
    fit.picks = PicksOf(fit);
    return fit;
}
