// quavindo-calc fit: period and damping of one record, or the full calibration of an
// open-coil and a damped record, each number with its 1-sigma uncertainty.
//
//   fit RECORD [options]
//   fit --open RECORD --damped RECORD --mass KG --coil OHM --resistor OHM [options]
//
// options: --channel CODE, --start S, --end S (seconds from the first sample),
// --rate HZ (a CSV of one value per line), --json or --csv, --plot FILE.png.
#pragma once

#include <QStringList>
#include <QTextStream>

// Runs the command on the arguments after the word "fit". Returns the exit status: 0 on
// success, 1 when a record cannot be read, picked, fitted or calibrated (one line on `err`
// naming the file and the cause), 2 for arguments that are not understood.
int RunFit(const QStringList& args, QTextStream& out, QTextStream& err);
