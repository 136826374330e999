/*
 * Separates the coil's own damping from that of its load, then finds the resistor for a target
 * damping. SolveLoadedRecords must run first, as its k, hm and Gs feed the two target functions.
 * These report an unreachable target through reach, leaving resistor and gain at 0, whereas
 * arithmetic faults throw.
 */
#include "calibration/InputResistance.h"

#include "calibration/Extended.h"

double ParallelResistance(double a, double b) {
    return ToDouble((Extended(a) * b) / (Extended(a) + b));
}

LoadedCalibration SolveLoadedRecords(double hOpen, double hDamped, double Ts, double ms, double Rs,
                                     double Rd, double RI) {
    // hDamped − hOpen = k (1 / (Rs + Rd ∥ RI) − 1 / (Rs + RI)).
    const Extended damped = Extended(Rs) + ParallelResistance(Rd, RI);
    const Extended open = Extended(Rs) + RI;
    // With Rs 1000, Rd 3000 and RI 6000 the loads are 3000 and 7000, so this is 1/5250; dampings
    // 0.35 and 0.75 then give k = 2100 and hm = 0.05.
    const Extended conductance = Extended(1) / damped - Extended(1) / open;
    LoadedCalibration c;
    c.k = ToDouble((Extended(hDamped) - hOpen) / conductance);
    c.hm = ToDouble(Extended(hOpen) - Extended(c.k) / open);
    c.Gs = ToDouble(Sqrt(((Extended(c.k) * FourPi) * ms) / Ts));
    return c;
}

double TargetLoadResistance(const LoadedCalibration& c, double Rs, double h) {
    return ToDouble(Extended(c.k) / (Extended(h) - c.hm) - Rs);
}

namespace {

double GainLeft(double Gs, double load, double Rs) {
    return ToDouble((Extended(Gs) * load) / (Extended(load) + Rs));
}

} // namespace

TargetLoad ParallelWithRecorder(const LoadedCalibration& c, double Rs, double RI, double h) {
    TargetLoad t;
    // Written as a negation so that a NaN is turned away too; equality would divide by zero in
    // TargetLoadResistance.
    if (!(h > c.hm)) {
        t.reach = TargetReach::MechanicalDampsMore;
        return t;
    }
    const double RL = TargetLoadResistance(c, Rs, h);
    // Equality belongs here, as RI - RL is the divisor below. With the figures above, h = 0.75
    // needs RL = 2000 and gives back the resistor 3000.
    if (RL >= RI) {
        t.reach = TargetReach::RecorderDampsMore;
        return t;
    }
    t.resistor = ToDouble((Extended(RL) * RI) / (Extended(RI) - RL));
    t.gain = GainLeft(c.Gs, RL, Rs);
    return t;
}

TargetLoad AmplifierInput(const LoadedCalibration& c, double Rs, double h) {
    TargetLoad t;
    if (!(h > c.hm)) {
        t.reach = TargetReach::MechanicalDampsMore;
        return t;
    }
    t.resistor = TargetLoadResistance(c, Rs, h);
    t.gain = c.Gs;
    return t;
}
