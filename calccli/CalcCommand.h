// quavindo-calc: the window's calibration on the command line, for one instrument from
// options or for a table of them, with the calibrated response as StationXML and SAC
// poles and zeros.
#pragma once

#include <QStringList>
#include <QTextStream>

// Exit statuses.
inline constexpr int ExitAllSucceeded = 0;
inline constexpr int ExitSomeFailed = 1; // a row or the calibration could not be done
inline constexpr int ExitUsage = 2;      // the command line or the table header is wrong

// Runs the command with `args` (the program name first). Results go to `out`, one line
// per failed row and usage errors to `err`.
int RunCalc(const QStringList& args, QTextStream& out, QTextStream& err);
