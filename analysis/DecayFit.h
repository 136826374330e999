// The free decay of one record: its extremes, the start values they give, and the fit of
//   x(t) = c + d t + A e^(-h w0 t) sin(w0 sqrt(1 - h^2) t + phi),   w0 = 2 pi f0,
// to every sample of the decay by Levenberg-Marquardt, with standard errors from the
// covariance scaled by the residual variance.
#pragma once

#include "analysis/Record.h"

#include <vector>

// One turning point of the swing, interpolated by a parabola through three samples.
struct Extreme {
    double time = 0.0;    // s from the record's first sample
    double value = 0.0;   // above the baseline (the fitted offset and drift)
    int sample = 0;       // the sample nearest to it
    bool clipped = false; // one of the three samples sits at the digitizer's limit
};

// Two extremes as the window takes them: numbers counted over every turning point, so that
// Tx spans |Nx - N1| half periods.
struct WindowPicks {
    double A1 = 0.0; // magnitude of extreme N1
    double Ax = 0.0; // magnitude of extreme Nx
    int N1 = 0;
    int Nx = 0;
    double Tx = 0.0; // s from extreme N1 to extreme Nx
};

struct DecayFit {
    // The picks. extremes[i] is turning point number i + 1, the first being the largest one
    // after the release; the list ends where the swing falls into the noise.
    std::vector<Extreme> extremes;
    int usedExtremes = 0;    // the unclipped ones among them
    int clippedExtremes = 0; // skipped because they sit at the digitizer's limit
    double baseline = 0.0;   // level of the quiet part (lead-in or end) at its start
    double noise = 0.0;      // noise level: of the quiet part, or the fit's residual RMS

    // Start values from the extremes alone.
    double pickedPeriod = 0.0;    // damped period from the extreme times [s]
    double pickedDamping = 0.0;   // from the slope of ln|A_i| over i
    double pickedFrequency = 0.0; // natural frequency from both [Hz]

    // The fit, over samples [firstSample, endSample) without the clipped ones.
    int firstSample = 0;
    int endSample = 0;
    double offset = 0.0;    // c
    double drift = 0.0;     // d [1/s], time counted from firstSample
    double amplitude = 0.0; // A
    double phase = 0.0;     // phi [rad]
    double frequency = 0.0; // f0 [Hz]
    double damping = 0.0;   // h
    double frequencySigma = 0.0;
    double dampingSigma = 0.0;
    double frequencyDampingCovariance = 0.0;
    double residualRms = 0.0;
    int fittedSamples = 0;
    int evaluations = 0; // model evaluations of the solver

    WindowPicks picks;

    // The fitted offset and drift at t seconds from the record's first sample.
    double BaselineAt(double t, double sampleRate) const;
    // The fitted curve at t seconds from the record's first sample.
    double ModelAt(double t, double sampleRate) const;
};

// Where the time of FitDecay goes, for the benchmark: picking (quiet part, clipping,
// baselines, extremes, start values) and fitting (solver and covariance), both passes.
struct DecayTimings {
    double pickNanoseconds = 0.0;
    double fitNanoseconds = 0.0;
    int fitEvaluations = 0;
};

// Picks and fits the free decay of `record`. Throws AnalysisError for an over-damped record,
// fewer than MinimumExtremes usable extremes, a record clipped throughout or swamped by its
// noise, a fit that does not converge, and a damping that is not below 1. `timings`, when
// given, gets the time of each step added.
DecayFit FitDecay(const Record& record, DecayTimings* timings = nullptr);

inline constexpr int MinimumExtremes = 4;
