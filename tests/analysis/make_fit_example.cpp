// Writes the example pair of the README: an open-coil and a damped record of a 1 Hz
// instrument with h0 = 0.05, Gs = 250 V s/m, ms = 1 kg, Rs = 5500 Ohm and Rd = 20000 Ohm,
// as Steim-2 miniSEED at 100 Hz with noise 50 dB below the swing, a drift and 1-count
// steps.
//   make_fit_example FOLDER
#include "TraceGenerator.h"

#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fit_example FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_fit_example: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    const double f0 = 1.0, h0 = 0.05;
    const double hd = DampingWithResistor(h0, f0, 250.0, 1.0, 5500.0, 20000.0);
    std::mt19937_64 rng(42);
    for (const auto& [name, h] : {std::pair{"open.mseed", h0}, std::pair{"damped.mseed", hd}}) {
        const TraceShape s = RecordedSwing(f0, h, 10);
        SeedChannel c;
        c.rate = s.rate;
        c.samples = MakeTrace(s, rng);
        WriteBytes(folder.filePath(QString::fromLatin1(name)),
                   PackMiniSeed({c}, SeedEncoding::Steim2));
        std::printf("%s: f0 %.3f Hz, h %.4f\n", qPrintable(folder.filePath(name)), f0, h);
    }
    return 0;
}
