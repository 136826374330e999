// quavindo-calc: the calibration on the command line (see calccli/CalcCommand.h).
#include "calccli/CalcCommand.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunCalc(QCoreApplication::arguments(), out, err);
}
