// The program-wide calibration quantities.
//
// The whole state of a calibration lives in these fifty variables: the instrument
// entries, the record being typed, the two saved decay records, the computed
// parameters, the stage of the measurement sequence, the damping of the curve on show,
// conversion scratch and the plot geometry. Every module reads and writes them by name
// on the one user-interface thread. The declaration order is part of the design.
#pragma once

#include <cstdint>
#include <string>

// Drawing scratch: values of the running drawing loops.
extern int32_t ExtremumCount; // number of the next extremum marker of the decay illustration
extern int32_t PlotY;         // negated curve value: offset of the current point from PlotMid
extern int32_t MarkerOffset;  // +25 or -25, halved to place the marker's label
extern int32_t TempInt;       // difference of maximum numbers; first index of the illustration
extern int32_t SlopeSign;     // +1 while a maximum is awaited, -1 while a minimum is awaited

// Number conversion scratch.
extern int32_t ValCode;      // first rejected position of the last CheckReal text, 0 if valid
extern std::string NumText;  // scratch for every number or word put on the window
extern std::string NumText2; // the second maximum number, for the time caption
extern double ParsedValue;   // value of the last CheckReal text, 0 if it was not a number

// Instrument entries.
extern double Ks; // inertial moment of a pendulum [kg m^2]
extern double L0; // reduced pendulum length [m]
extern double ms; // seismic mass [kg]
extern double Rs; // signal coil resistance [Ohm]
extern double Rd; // trial damping resistor across the coil during the damped record [Ohm]

// Results.
extern double Gs;   // generator constant of the signal coil [V s/m]
extern double Ds0;  // damping with the coil open, fraction of critical
extern double DsRd; // damping with Rd across the coil
extern double fs;   // natural frequency [Hz], 1 / Ts
extern double Ts;   // natural period [s]
extern double Rd05; // damping resistor for damping 0.5 [Ohm]
extern double Rd07; // damping resistor for damping 0.707 [Ohm]
extern double Rd1;  // damping resistor for damping 1.0 [Ohm]
extern double Gs05; // generator constant left with Rd05 in parallel [V s/m]
extern double Gs07; // generator constant left with Rd07 in parallel [V s/m]
extern double Gs1;  // generator constant left with Rd1 in parallel [V s/m]

// Record being typed.
extern double A1; // first used amplitude maximum
extern double Ax; // second used amplitude maximum
extern double Tx; // time from the first to the second used maximum [s]

// Saved records: open coil, then with the damping resistor.
extern double A1Open;
extern double AxOpen;
extern double TxOpen;
extern double A1Damp;
extern double AxDamp;
extern double TxDamp; // kept and shown again; the computation does not use it

extern double DampChoice; // damping of the response curve on show: 0.5, 0.707 or 1.0

// The target dampings of the three damping resistors; Damping707 is the double nearest
// to 0.707.
inline constexpr double Damping05 = 0.5;
inline constexpr double Damping707 = 0.707;
inline constexpr double Damping1 = 1.0;

extern int32_t N1Open;
extern int32_t NxOpen;
extern int32_t N1Damp;
extern int32_t NxDamp;

extern int32_t N1;    // number of the first used maximum
extern int32_t Nx;    // number of the second used maximum
extern int32_t Stage; // StageOpenRecord, StageDampedRecord or StageResults

// The three stages of the measurement sequence, the values of Stage.
inline constexpr int32_t StageOpenRecord = 0;   // typing the record with the coil open
inline constexpr int32_t StageDampedRecord = 1; // typing the record with the trial resistor
inline constexpr int32_t StageResults = 2;      // results shown

extern int32_t CurY;   // curve value at the current index [px], upward positive
extern int32_t NextY;  // curve value at the next index [px]
extern int32_t StartY; // screen y of the first plotted point of the illustration

// Plot geometry, fixed once from the size of the plot image.
extern int32_t PlotLeft;
extern int32_t PlotTop;
extern int32_t PlotMid;
extern int32_t PlotRight;
extern int32_t PlotBottom;
