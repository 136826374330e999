// The response of an electrodynamic velocity transducer, as poles and zeros.
//
//     H(s) = G · s² / (s² + 2hω0·s + ω0²),   ω0 = 2π·f0,   s in rad/s,
//
// from ground velocity [m/s] to the coil's voltage [V]: two zeros at the origin and two
// poles, a complex pair below critical damping, a double real pole at it, two real poles
// above it. Written as stage gain × A0 × Π(s − z) / Π(s − p), A0 makes the pole-zero part
// 1 in magnitude at the normalization frequency fn, and the stage gain is |H| there.
#pragma once

#include <complex>
#include <vector>

using Complex = std::complex<double>;

struct VelocityResponse {
    double gain = 0;    // G: the generator constant left at the output [V s/m]
    double f0 = 0;      // natural frequency [Hz]
    double damping = 0; // h, fraction of critical
};

struct PolesZeros {
    std::vector<Complex> zeros;
    std::vector<Complex> poles;
};

// Two zeros at 0 and the two poles of ω0 and h.
PolesZeros TransducerPolesZeros(double f0, double h);

// Π(s − z) / Π(s − p) at s = i·2π·f.
Complex PoleZeroPart(const PolesZeros& pz, double f);

// The normalization factor: 1 / |Π(s − z) / Π(s − p)| at fn.
double NormalizationFactor(const PolesZeros& pz, double fn);

// H(i·2π·f) from the closed form above.
Complex TransducerResponse(const VelocityResponse& r, double f);

// The velocity plateau is flat within this share at and above the normalization frequency.
inline constexpr double FlatBandTolerance = 0.05;

// Whether fn lies in the flat band above the resonance: |H| / G within the tolerance of 1
// there and at every higher frequency.
bool InFlatBand(const VelocityResponse& r, double fn);

// The default normalization frequency, five times the natural frequency.
double DefaultNormalizationFrequency(double f0);
