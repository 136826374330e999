// quavindo-calc: the calibration on the command line (see calccli/CalcCommand.h), and
// with the word "fit" the calibration from recorded swings (see analysis/FitCommand.h).
#include "analysis/FitCommand.h"
#include "calccli/CalcCommand.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The fit's plot draws text, which needs a QGuiApplication; the fit makes one of its
    // own on the offscreen platform when a plot is asked for, so it runs before any other
    // application object exists.
    if (argc > 1 && std::strcmp(argv[1], "fit") == 0) {
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return RunFit(args, out, err);
    }
    QCoreApplication app(argc, argv);
    return RunCalc(QCoreApplication::arguments(), out, err);
}
