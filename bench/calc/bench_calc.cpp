// quavindo-calc end to end: a table of 100,000 calibrations read, computed and written as
// CSV, then the same with a StationXML and a SAC poles-and-zeros file for every row, in one
// run each. Prints the wall-clock and processor time per row.
//   bench_calc [rows]
#include "calccli/CalcCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <ctime>

namespace {

// A table of geophones whose records vary from row to row.
void WriteTable(const QString& path, int rows) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QTextStream out(&file);
    out << "id,mass,coil,resistor,open_A1,open_Ax,open_N1,open_Nx,open_T,"
           "damped_A1,damped_Ax,damped_N1,damped_Nx,damped_T\n";
    for (int i = 0; i < rows; ++i) {
        const int k = i % 997;
        out << "G" << i << ',' << 0.5 + k * 0.001 << ',' << 400 + k << ',' << 1000 + 10 * k
            << ",10," << 6 + k * 0.001 << ",1,2," << 0.5 + k * 0.0001 << ",10," << 2 + k * 0.001
            << ",1,2,0.5\n";
    }
}

struct Times {
    double wall = 0; // s
    double cpu = 0;  // s
    int status = -1;
};

Times Run(const QStringList& args, const QString& outputPath) {
    QFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(outputPath));
    QTextStream out(&output);
    QString errors;
    QTextStream err(&errors);
    QElapsedTimer wall;
    const std::clock_t cpuStart = std::clock();
    wall.start();
    Times t;
    t.status = RunCalc(QStringList{"quavindo-calc"} + args, out, err);
    out.flush();
    output.close();
    t.wall = wall.nsecsElapsed() * 1e-9;
    t.cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return t;
}

void Print(const char* what, const Times& t, int rows) {
    std::printf("%-48s %8.2f us/row wall  %8.2f us/row cpu  (%.2f s, exit %d)\n", what,
                t.wall / rows * 1e6, t.cpu / rows * 1e6, t.wall, t.status);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100'000;
    QTemporaryDir folder;
    const QString table = folder.filePath("table.csv");
    WriteTable(table, rows);
    std::printf("%d rows, %.1f MB table\n", rows, QFile(table).size() / 1e6);

    Print("read, compute, write CSV", Run({table, "--csv"}, folder.filePath("out.csv")), rows);
    Print("read, compute, write aligned text", Run({table}, folder.filePath("out.txt")), rows);
    Print("read, compute, write JSON", Run({table, "--json"}, folder.filePath("out.json")), rows);
    Print("CSV and StationXML + SAC PZ files for every row",
          Run({table, "--csv", "--response-dir", folder.filePath("responses")},
              folder.filePath("out2.csv")),
          rows);
    return 0;
}
