// The calibration with the coil on a recorder of finite input resistance RI.
//
// A recorder across the coil loads it even with no damping resistor fitted: the "open"
// record is damped by RI, the damped one by Rd in parallel with RI. With k the coil's
// damping coefficient Gs² Ts / (4π ms), a load Rt across the coil gives the damping
// h = hm + k / (Rs + Rt), hm being the mechanical damping. The two records give two such
// equations, solved here for k and hm; then for each target damping the load RL it needs,
// the resistor that makes RL together with RI, and the gain left.
//
// Every formula runs in checked extended precision: a fault throws EMathError.
#pragma once

// The calibration solved with the recorder's load.
struct LoadedCalibration {
    double k = 0;  // damping coefficient Gs² Ts / (4π ms) [Ohm]
    double hm = 0; // mechanical damping, with no load across the coil
    double Gs = 0; // generator constant of the signal coil [V s/m]
};

// hOpen and hDamped are the measured dampings of the record loaded by RI and of the one
// loaded by Rd ∥ RI (Ds0 and DsRd of the usual computation).
LoadedCalibration SolveLoadedRecords(double hOpen, double hDamped, double Ts, double ms, double Rs,
                                     double Rd, double RI);

// How a target damping turns out.
enum class TargetReach {
    Reached,
    RecorderDampsMore,  // the recorder alone damps as much as the target, or more (RL ≥ RI)
    MechanicalDampsMore // the mechanical damping alone reaches the target
};

struct TargetLoad {
    TargetReach reach = TargetReach::Reached;
    double resistor = 0; // the resistor to fit, when reached [Ohm]
    double gain = 0;     // the generator constant left at the output [V s/m]
};

// The load the coil needs for damping h: RL = k / (h − hm) − Rs.
double TargetLoadResistance(const LoadedCalibration& c, double Rs, double h);

// Resistor in parallel with the recorder: Rd = RL·RI / (RI − RL), the gain left
// Gs·RL / (RL + Rs).
TargetLoad ParallelWithRecorder(const LoadedCalibration& c, double Rs, double RI, double h);

// With the amplifier the coil's load is the amplifier's input resistor alone: that
// resistor is RL itself, and the gain stays Gs.
TargetLoad AmplifierInput(const LoadedCalibration& c, double Rs, double h);

// Rd ∥ RI.
double ParallelResistance(double a, double b);
