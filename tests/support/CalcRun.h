// Runs quavindo-calc's command in the test process and keeps what it wrote.
#pragma once

#include "calccli/CalcCommand.h"
#include "calccli/CalcRow.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

// Lets tests call the command as a function: RunCalcWith collects status, output and error text in
// one CalcRun, while WriteText and ReadBytes prepare and fetch files. FirstWorkedExample supplies
// one known set of entries.
struct CalcRun {
    int status = -1;
    QString out;
    QString err;
};

// The program name goes in front because RunCalc is given a complete argument list. Flushing puts
// any text still buffered into the strings before they are returned.
inline CalcRun RunCalcWith(const QStringList& args) {
    CalcRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = RunCalc(QStringList{"quavindo-calc"} + args, out, err);
    out.flush();
    err.flush();
    return run;
}

// An existing file is replaced; if the path cannot be opened, nothing is written.
inline void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// A file that cannot be opened gives the same result as an empty one.
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The entries of the first worked example, read as a table row is read.
inline Entries FirstWorkedExample() {
    Entries e;
    const auto error = ReadEntries({{"mass", "1"},
                                    {"coil", "5500"},
                                    {"resistor", "20000"},
                                    {"open_A1", "100"},
                                    {"open_Ax", "20"},
                                    {"open_N1", "1"},
                                    {"open_Nx", "3"},
                                    {"open_T", "1"},
                                    {"damped_A1", "100"},
                                    {"damped_Ax", "5"},
                                    {"damped_N1", "1"},
                                    {"damped_Nx", "3"}},
                                   e);
    // The table is fixed, so an error means that reading itself has changed; qFatal then ends the
    // test program.
    if (error)
        qFatal("the first worked example does not read as entries");
    return e;
}
