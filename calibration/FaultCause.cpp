/*
 * Explains an arithmetic fault from the step noted in CalcStep and the current calibration
 * quantities. The computation sets CalcStep before each step; after a fault, FaultCause takes the
 * first row for that step whose condition holds. The conditions read the global quantities when
 * called, so the lookup must come before these are changed.
 */
#include "calibration/FaultCause.h"

#include "calibration/Quavindo_Header.h"

TCalcStep CalcStep = TCalcStep::None;

namespace {

// Amplitudes 5 and -3 give a negative quotient, whose logarithm is an invalid operation. Zero
// counts as neither sign, so a zero amplitude does not match.
bool SignsDiffer(double a, double b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

const char* const kSameSign = "The amplitudes of a record must have the same sign.";
// Serves two steps: a negative sum can fail in the square root for Gs, while a zero sum gives Gs =
// 0, then Rd05 = -Rs, and so 0 / 0 in the gain.
const char* const kResistance =
    "The coil resistance and the damping resistor must add up to more than zero.";

// Within a step the rows are searched from the top: where several entries could have
// caused the fault, the likelier mistake is named.
const TFaultCause kCauses[] = {
    {TCalcStep::PendulumMass, [] { return true; },
     "The inertial moment and the pendulum length give a seismic mass beyond the number range."},
    {TCalcStep::OpenDamping, [] { return SignsDiffer(A1Open, AxOpen); }, kSameSign},
    {TCalcStep::Period, [] { return N1Open == NxOpen; },
     "The maxima numbers of a record are equal."},
    {TCalcStep::DampedDamping, [] { return SignsDiffer(A1Damp, AxDamp); }, kSameSign},
    {TCalcStep::GeneratorConstant, [] { return DsRd < Ds0; },
     "The damped record shows less damping than the open-coil record: are the two records "
     "swapped?"},
    {TCalcStep::GeneratorConstant, [] { return ms < 0; }, "The seismic mass must be positive."},
    {TCalcStep::GeneratorConstant, [] { return TxOpen < 0; },
     "The time between the maxima must be positive."},
    {TCalcStep::GeneratorConstant, [] { return Rs + Rd < 0; }, kResistance},
    {TCalcStep::Gain05, [] { return DsRd == Ds0; }, "Both records show the same damping."},
    {TCalcStep::Gain05, [] { return Rs + Rd == 0; }, kResistance},
};

} // namespace

std::span<const TFaultCause> FaultCauses() {
    return kCauses;
}

std::string FaultCause(TCalcStep step) {
    for (const TFaultCause& cause : kCauses)
        if (cause.step == step && cause.applies())
            return cause.sentence;
    return std::string();
}
