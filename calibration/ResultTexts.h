// The texts under which the results are shown: the display rule of the damping
// resistors and of the gain left with each, for both ways of applying the resistor.
#pragma once

#include <string>

// Below these resistances a damping resistor is not practical: a resistor and its gain
// in parallel are shown only above 9 Ohm, the gain with the amplifier only from 10 Ohm on.
inline constexpr double LeastResistor = 9.0;
inline constexpr double LeastResistorAmplifier = 10.0;

// The words shown in place of a resistor or a gain that is not practical.
inline constexpr const char* NegativeText = "negative";
inline constexpr const char* NotApplicableText = "n/a";

// Whether a damping resistor and its gain in parallel are shown as numbers.
bool ResistorShown(double resistor);
// Whether the gain with the amplifier is shown for a damping resistor.
bool AmplifierGainShown(double resistor);

// The resistor's display text, or "negative" for every resistor of 9 Ohm or less.
std::string ResistorText(double resistor);
// The gain left with the resistor in parallel to the coil, or "n/a".
std::string ParallelGainText(double resistor, double reducedGain);
// With the amplifier the full generator constant stays at the output: `gsText`, the
// display text of Gs, or "n/a" below 10 Ohm.
std::string AmplifierGainText(double resistor, const std::string& gsText);
