// The full calibration from an open-coil and a damped record, with first-order propagation
// of the fitted uncertainties through the calibration library's own formulas.
#pragma once

#include "analysis/DecayFit.h"

#include <array>
#include <cstddef>

struct Uncertain {
    double value = 0.0;
    double sigma = 0.0;
};

// What the two fits give, and the instrument data.
struct PairInputs {
    double frequency = 0.0; // f0 of the open-coil record [Hz]
    double frequencySigma = 0.0;
    double openDamping = 0.0; // h of the open-coil record
    double openDampingSigma = 0.0;
    double frequencyDampingCovariance = 0.0; // of the open-coil fit
    double dampedDamping = 0.0;              // h of the damped record
    double dampedDampingSigma = 0.0;
    double mass = 0.0;     // ms [kg]
    double coil = 0.0;     // Rs [Ohm]
    double resistor = 0.0; // Rd [Ohm]
};

// The inputs from the fits of the open-coil and the damped record, with the instrument
// data left for the caller.
PairInputs PairInputsOf(const DecayFit& open, const DecayFit& damped);

// The results in the window's order, then the period and frequency.
enum CalibrationQuantity { QGs, QDs0, QDsRd, QTs, QFs, QRd05, QGs05, QRd07, QGs07, QRd1, QGs1 };
inline constexpr int CalibrationQuantities = 11;

struct PairCalibration {
    std::array<Uncertain, CalibrationQuantities> results;
    const Uncertain& operator[](CalibrationQuantity q) const { return results[std::size_t(q)]; }
};

// The quantity's name as the window shows it, and its unit.
const char* QuantityName(CalibrationQuantity q);
const char* QuantityUnit(CalibrationQuantity q);

// The results for a period Ts, open-coil damping Ds0 and damped-record damping DsRd:
// sets the program-wide quantities and runs CalcGenerator and CalcFrequency. Throws
// AnalysisError when the calibration faults (for example a damped record that is less
// damped than the open one).
std::array<double, CalibrationQuantities> CalibrateOnce(double period, double openDamping,
                                                        double dampedDamping, double mass,
                                                        double coil, double resistor);

// CalibrateOnce at the fitted values, each result with its 1-sigma uncertainty from the
// numerical partial derivatives and the covariance of Ts, Ds0 and DsRd.
PairCalibration CalibratePair(const PairInputs& in);
