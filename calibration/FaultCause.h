// Why a computation failed, in the user's terms.
//
// The computation notes each step as it begins, so after an arithmetic fault CalcStep
// names the step that failed. A table from step to sentence, each row with the condition
// on the entries under which it holds, then tells the user what to look at: for example
// that the records look swapped when the damped record shows less damping.
#pragma once

#include <span>
#include <string>

// The steps of the computations, in the order in which they run.
enum class TCalcStep {
    None,
    PendulumMass,      // ms from Ks and L0, when the open-coil record is accepted
    OpenDamping,       // Ds0
    Period,            // Ts
    DampedDamping,     // DsRd
    GeneratorConstant, // Gs
    Resistor05,
    Gain05,
    Resistor07,
    Gain07,
    Resistor1,
    Gain1,
    Frequency, // fs
};

// The step that ran last.
extern TCalcStep CalcStep;

// One row of the table: at `step`, when `applies()` holds for the entries, the fault's
// cause is `sentence`.
struct TFaultCause {
    TCalcStep step;
    bool (*applies)();
    const char* sentence;
};

// The whole table, in the order in which it is searched.
std::span<const TFaultCause> FaultCauses();

// The sentence of the first row for `step` whose condition holds, or an empty text when
// the step and the entries tell no cause.
std::string FaultCause(TCalcStep step);
