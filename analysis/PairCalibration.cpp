/*
 * Turns the period and dampings of two fits into calibration results with uncertainties. The fits
 * are reduced to plain inputs, the caller adds mass, coil and resistor, and the formulas are then
 * run repeatedly around the fitted point to get numerical derivatives. Inputs and results pass
 * through program-wide variables, so each run overwrites the previous one and runs must not
 * overlap.
 */
#include "analysis/PairCalibration.h"

#include "analysis/Record.h"
#include "calibration/FloatFault.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <Eigen/Dense>

#include <cmath>
#include <string>

// Names, units and the array returned by CalibrateOnce are all indexed by CalibrationQuantity, so
// a change of order or a new entry must be made in all of them.
const char* QuantityName(CalibrationQuantity q) {
    static const char* const names[] = {"Gs",   "Ds0",  "DsRd", "Ts",  "fs", "Rd05",
                                        "Gs05", "Rd07", "Gs07", "Rd1", "Gs1"};
    return names[q];
}

const char* QuantityUnit(CalibrationQuantity q) {
    static const char* const units[] = {"V s/m", "",    "",      "s",   "Hz",   "Ohm",
                                        "V s/m", "Ohm", "V s/m", "Ohm", "V s/m"};
    return units[q];
}

std::array<double, CalibrationQuantities> CalibrateOnce(double period, double openDamping,
                                                        double dampedDamping, double mass,
                                                        double coil, double resistor) {
    // The calculation takes its inputs from these globals, so all six are set before it runs.
    ms = mass;
    Rs = coil;
    Rd = resistor;
    Ts = period;
    Ds0 = openDamping;
    DsRd = dampedDamping;
    try {
        CalcGenerator();
        CalcFrequency();
    } catch (const EMathError& fault) {
        std::string cause = "the calibration fails: ";
        cause += fault.what();
        // Written as a negation so that a NaN damping also gets the hint.
        if (!(dampedDamping > openDamping)) {
            cause += " (the damped record is not more damped than the open one)";
        }
        throw AnalysisError(cause);
    }
    return {Gs, Ds0, DsRd, Ts, fs, Rd05, Gs05, Rd07, Gs07, Rd1, Gs1};
}

// Frequency and covariance come from the open-coil fit alone; the damped fit gives only its
// damping. Mass, coil and resistor stay 0 until the caller sets them.
PairInputs PairInputsOf(const DecayFit& open, const DecayFit& damped) {
    PairInputs in;
    in.frequency = open.frequency;
    in.frequencySigma = open.frequencySigma;
    in.openDamping = open.damping;
    in.openDampingSigma = open.dampingSigma;
    in.frequencyDampingCovariance = open.frequencyDampingCovariance;
    in.dampedDamping = damped.damping;
    in.dampedDampingSigma = damped.dampingSigma;
    return in;
}

PairCalibration CalibratePair(const PairInputs& in) {
    // The inputs of the formulas and their covariance: Ts = 1 / f0 and Ds0 come from the
    // same fit, DsRd from the other record.
    const double f = in.frequency;
    Eigen::Vector3d x(1.0 / f, in.openDamping, in.dampedDamping);
    Eigen::Matrix3d cov = Eigen::Matrix3d::Zero();
    // Derivative of 1 / f: at f = 0.5 Hz, Ts is 2 s and the factor -4, so a sigma of 0.001 Hz
    // becomes 0.004 s. Its sign also flips the covariance with the damping.
    const double dTsdf = -1.0 / (f * f);
    cov(0, 0) = dTsdf * dTsdf * in.frequencySigma * in.frequencySigma;
    cov(0, 1) = cov(1, 0) = dTsdf * in.frequencyDampingCovariance;
    cov(1, 1) = in.openDampingSigma * in.openDampingSigma;
    cov(2, 2) = in.dampedDampingSigma * in.dampedDampingSigma;

    auto evaluate = [&](const Eigen::Vector3d& v) {
        return CalibrateOnce(v[0], v[1], v[2], in.mass, in.coil, in.resistor);
    };
    const auto centre = evaluate(x);

    // Central differences, each step a small share of the input's own uncertainty.
    Eigen::Matrix<double, CalibrationQuantities, 3> gradient;
    for (int j = 0; j < 3; ++j) {
        const double sigma = std::sqrt(cov(j, j));
        // A sigma of 0.004 gives a step of 4e-6. With zero sigma the step follows the input's
        // size, and the floor keeps it above zero as a divisor even for an input of 0.
        const double step = sigma > 0 ? 1e-3 * sigma : 1e-7 * std::max(std::fabs(x[j]), 1e-12);
        Eigen::Vector3d up = x, down = x;
        up[j] += step;
        down[j] -= step;
        const auto high = evaluate(up);
        const auto low = evaluate(down);
        for (int q = 0; q < CalibrationQuantities; ++q) {
            gradient(q, j) = (high[size_t(q)] - low[size_t(q)]) / (2 * step);
        }
    }
    evaluate(x); // leave the program-wide quantities at the fitted values

    PairCalibration result;
    for (int q = 0; q < CalibrationQuantities; ++q) {
        const Eigen::RowVector3d g = gradient.row(q);
        // The full covariance matrix is used because Ts and Ds0 are correlated; adding their
        // variances alone would lose the cross term.
        result.results[size_t(q)] = {centre[size_t(q)], std::sqrt(g * cov * g.transpose())};
    }
    return result;
}
