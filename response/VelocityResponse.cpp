#include "response/VelocityResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

PolesZeros TransducerPolesZeros(double f0, double h) {
    const double w0 = 2 * std::numbers::pi * f0;
    PolesZeros pz;
    pz.zeros = {Complex(0, 0), Complex(0, 0)};
    if (h < 1) {
        const double re = -h * w0;
        const double im = w0 * std::sqrt(1 - h * h);
        pz.poles = {Complex(re, im), Complex(re, -im)};
    } else if (h == 1) {
        pz.poles = {Complex(-w0, 0), Complex(-w0, 0)};
    } else {
        const double root = std::sqrt(h * h - 1);
        pz.poles = {Complex(-w0 * (h - root), 0), Complex(-w0 * (h + root), 0)};
    }
    return pz;
}

Complex PoleZeroPart(const PolesZeros& pz, double f) {
    const Complex s(0, 2 * std::numbers::pi * f);
    Complex value(1, 0);
    for (const Complex& z : pz.zeros)
        value *= s - z;
    for (const Complex& p : pz.poles)
        value /= s - p;
    return value;
}

double NormalizationFactor(const PolesZeros& pz, double fn) {
    return 1 / std::abs(PoleZeroPart(pz, fn));
}

Complex TransducerResponse(const VelocityResponse& r, double f) {
    const double w0 = 2 * std::numbers::pi * r.f0;
    const Complex s(0, 2 * std::numbers::pi * f);
    return r.gain * s * s / (s * s + 2 * r.damping * w0 * s + w0 * w0);
}

bool InFlatBand(const VelocityResponse& r, double fn) {
    if (!(fn > r.f0) || !std::isfinite(fn))
        return false;
    // |H/G|² = x² / ((1 − x)² + 4h²x) with x = (f/f0)². Below critical damping over √2 it
    // rises to a peak of 1 / (2h√(1 − h²)) at x = 1 / (1 − 2h²) and then falls towards 1;
    // otherwise it rises towards 1 everywhere. So the largest departure from 1 at fn or
    // above is the one at fn, or the peak's when the peak lies beyond fn.
    const double x = (fn / r.f0) * (fn / r.f0);
    const double h2 = r.damping * r.damping;
    double departure = std::fabs(std::sqrt(x * x / ((1 - x) * (1 - x) + 4 * h2 * x)) - 1);
    if (2 * h2 < 1 && x < 1 / (1 - 2 * h2))
        departure = std::max(departure, 1 / (2 * std::sqrt(h2 * (1 - h2))) - 1);
    return departure <= FlatBandTolerance;
}

double DefaultNormalizationFrequency(double f0) {
    return 5 * f0;
}
