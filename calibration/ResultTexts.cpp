/*
 * Picks a number or a fixed word for each result from the resistor alone. At 9.5 Ohm the resistor
 * and its parallel gain are numbers while the amplifier gain is still n/a.
 */
#include "calibration/ResultTexts.h"

#include "calibration/Quavindo_Proc.h"

bool ResistorShown(double resistor) {
    return resistor > LeastResistor;
}

bool AmplifierGainShown(double resistor) {
    return resistor >= LeastResistorAmplifier; // not a number is not shown
}

std::string ResistorText(double resistor) {
    return ResistorShown(resistor) ? RealToText(resistor) : NegativeText;
}

std::string ParallelGainText(double resistor, double reducedGain) {
    return ResistorShown(resistor) ? RealToText(reducedGain) : NotApplicableText;
}

std::string AmplifierGainText(double resistor, const std::string& gsText) {
    return AmplifierGainShown(resistor) ? gsText : NotApplicableText;
}
