// Start values, number text conversion and the computation of the instrument parameters.
#pragma once

#include <cstdint>
#include <string>

// Sets the start values of the entries, the saved records, DampChoice and Stage.
void InitVars();

// Reads `text` as a number: true when the whole text is one. Sets ValCode (0, or the
// 1-based position of the first character that breaks the number form) and ParsedValue
// (the correctly rounded value, or 0 when the text is not a number). From a scale
// (exponent minus digits after the point) of 5120 on the value is infinite, from -5120
// down it is 0. Any other number beyond the double range throws the overflow fault and
// leaves ParsedValue as it was; a text that is not a number never faults.
bool CheckReal(const std::string& text);

// The one display form of a real: right-aligned in 8 characters with 3 decimals, or the
// 10-character exponent form from 2^120 on, or "     Nan", "    +Inf", "    -Inf". Every
// finite value's text reads back through CheckReal without a fault: the exponent form
// cuts its second digit instead of rounding it.
std::string RealToText(double value);

// Decimal text of an integer, padded on the left with blanks to `width` (at most 255).
std::string IntToText(int32_t value, int width);

// Computes Ds0, Ts, DsRd, Gs and the three damping resistors with their gains from the two
// saved records; TempInt is left holding NxDamp - N1Damp. An arithmetic fault throws at the
// failing step; the quantity being computed and the later ones keep their previous values.
// Each step is noted in CalcStep (FaultCause.h) as it begins, here and in CalcGenerator,
// CalcFrequency and CalcPendulumMass.
void CalcParams();

// The second half of CalcParams: Gs, then Rd05, Gs05, Rd07, Gs07, Rd1, Gs1 from Ds0, DsRd,
// Ts, ms, Rs and Rd, in this order. For dampings and a period that come from elsewhere
// than two typed records; faults as in CalcParams.
void CalcGenerator();

// The damping resistor that gives the target damping D.
double CalcRd(double D);

// fs := 1 / Ts, the natural frequency of the computed period. Division by zero for a zero
// period, overflow for a subnormal one; fs keeps its previous value on a fault.
void CalcFrequency();

// ms := Ks / L0², the seismic mass of a pendulum from its inertial moment and reduced
// length. A zero L0 faults (division by zero, or invalid operation when Ks is 0 too); ms keeps its
// previous value on a fault.
void CalcPendulumMass();
