// The program-wide calibration quantities, defined in their declaration order. Every one
// starts at zero (the texts empty); InitVars sets the start values of the entries. At
// program end the texts are destroyed in reverse order: NumText2, then NumText.
#include "calibration/Quavindo_Header.h"

int32_t ExtremumCount = 0;
int32_t PlotY = 0;
int32_t MarkerOffset = 0;
int32_t TempInt = 0;
int32_t SlopeSign = 0;
int32_t ValCode = 0;
std::string NumText;
std::string NumText2;
double ParsedValue = 0.0;
double Ks = 0.0;
double L0 = 0.0;
double ms = 0.0;
double Rs = 0.0;
double Rd = 0.0;
double Gs = 0.0;
double Ds0 = 0.0;
double DsRd = 0.0;
double fs = 0.0;
double Ts = 0.0;
double Rd05 = 0.0;
double Rd07 = 0.0;
double Rd1 = 0.0;
double Gs05 = 0.0;
double Gs07 = 0.0;
double Gs1 = 0.0;
double A1 = 0.0;
double Ax = 0.0;
double Tx = 0.0;
double A1Open = 0.0;
double AxOpen = 0.0;
double TxOpen = 0.0;
double A1Damp = 0.0;
double AxDamp = 0.0;
double TxDamp = 0.0;
double DampChoice = 0.0;
int32_t N1Open = 0;
int32_t NxOpen = 0;
int32_t N1Damp = 0;
int32_t NxDamp = 0;
int32_t N1 = 0;
int32_t Nx = 0;
int32_t Stage = 0;
int32_t CurY = 0;
int32_t NextY = 0;
int32_t StartY = 0;
int32_t PlotLeft = 0;
int32_t PlotTop = 0;
int32_t PlotMid = 0;
int32_t PlotRight = 0;
int32_t PlotBottom = 0;
