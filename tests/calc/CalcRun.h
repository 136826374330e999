// Runs quavindo-calc's command in the test process and keeps what it wrote.
#pragma once

#include "calccli/CalcCommand.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

// Calls RunCalc with the program's name put before the arguments and returns status and both
// outputs as strings, with helpers for whole files.
struct CalcRun {
    int status = -1;
    QString out;
    QString err;
};

inline CalcRun RunCalcWith(const QStringList& args) {
    CalcRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = RunCalc(QStringList{"quavindo-calc"} + args, out, err);
    out.flush();
    err.flush();
    return run;
}

inline void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// A file that cannot be opened reads as empty, just like an empty one.
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
