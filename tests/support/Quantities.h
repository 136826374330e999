// The fifty program-wide quantities by name, in declaration order, for tests that mark,
// check or reset all of them.
#pragma once

#include "calibration/Quavindo_Header.h"

#include <cstdint>
#include <string>

struct RealQuantity {
    const char* name;
    double* value;
};
struct IntegerQuantity {
    const char* name;
    int32_t* value;
};
struct TextQuantity {
    const char* name;
    std::string* value;
};

inline const RealQuantity Reals[] = {
    {"ParsedValue", &ParsedValue},
    {"Ks", &Ks},
    {"L0", &L0},
    {"ms", &ms},
    {"Rs", &Rs},
    {"Rd", &Rd},
    {"Gs", &Gs},
    {"Ds0", &Ds0},
    {"DsRd", &DsRd},
    {"fs", &fs},
    {"Ts", &Ts},
    {"Rd05", &Rd05},
    {"Rd07", &Rd07},
    {"Rd1", &Rd1},
    {"Gs05", &Gs05},
    {"Gs07", &Gs07},
    {"Gs1", &Gs1},
    {"A1", &A1},
    {"Ax", &Ax},
    {"Tx", &Tx},
    {"A1Open", &A1Open},
    {"AxOpen", &AxOpen},
    {"TxOpen", &TxOpen},
    {"A1Damp", &A1Damp},
    {"AxDamp", &AxDamp},
    {"TxDamp", &TxDamp},
    {"DampChoice", &DampChoice},
};
inline const IntegerQuantity Integers[] = {
    {"ExtremumCount", &ExtremumCount},
    {"PlotY", &PlotY},
    {"MarkerOffset", &MarkerOffset},
    {"TempInt", &TempInt},
    {"SlopeSign", &SlopeSign},
    {"ValCode", &ValCode},
    {"N1Open", &N1Open},
    {"NxOpen", &NxOpen},
    {"N1Damp", &N1Damp},
    {"NxDamp", &NxDamp},
    {"N1", &N1},
    {"Nx", &Nx},
    {"Stage", &Stage},
    {"CurY", &CurY},
    {"NextY", &NextY},
    {"StartY", &StartY},
    {"PlotLeft", &PlotLeft},
    {"PlotTop", &PlotTop},
    {"PlotMid", &PlotMid},
    {"PlotRight", &PlotRight},
    {"PlotBottom", &PlotBottom},
};
inline const TextQuantity Texts[] = {
    {"NumText", &NumText},
    {"NumText2", &NumText2},
};

// Every quantity back to its value at program start, as for a new run of the program.
inline void ResetQuantities() {
    for (const RealQuantity& q : Reals)
        *q.value = 0;
    for (const IntegerQuantity& q : Integers)
        *q.value = 0;
    for (const TextQuantity& q : Texts)
        q.value->clear();
}
