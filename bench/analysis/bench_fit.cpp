// One 10-minute record at 200 Hz (120,000 samples), written as Steim-2 miniSEED, then
// read, picked and fitted as quavindo-calc fit does it. Prints the median time of each
// step over repeated runs and its time per sample; the goal is at most 50 ms in all, on
// one core.
#include "Median.h"
#include "TraceGenerator.h"
#include "analysis/DecayFit.h"
#include "analysis/Record.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main() {
    TraceShape trace;
    trace.f0 = 1.0;
    trace.h = 0.001; // lightly damped: the swing fills all ten minutes
    trace.rate = 200;
    trace.amplitude = 1e6;
    trace.noise = NoiseForSnr(trace.amplitude, 60);
    trace.quantum = 1;
    trace.offset = 250;
    trace.drift = 0.5;
    trace.leadIn = 5;
    trace.duration = 600;
    std::mt19937_64 rng(2024);
    SeedChannel channel;
    channel.rate = trace.rate;
    channel.samples = MakeTrace(trace, rng);
    const size_t samples = channel.samples.size();

    QTemporaryDir dir;
    const QString path = dir.filePath("bench.mseed");
    WriteBytes(path, PackMiniSeed({channel}, SeedEncoding::Steim2, 4096));

    Record record;
    const double read = MedianNanoseconds([&] { record = ReadRecord(path, {}); }, 21, 1);

    const int runs = 21;
    std::vector<double> pick, fit, total;
    DecayFit result;
    for (int i = 0; i < runs + 1; ++i) {
        DecayTimings t;
        result = FitDecay(record, &t);
        if (i == 0) {
            continue; // warm caches
        }
        pick.push_back(t.pickNanoseconds);
        fit.push_back(t.fitNanoseconds);
        total.push_back(t.pickNanoseconds + t.fitNanoseconds);
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double n = double(samples);
    std::printf("record: %zu samples at %.0f Hz, %d extremes used, %d samples fitted, "
                "%d model evaluations per fit\n",
                samples, trace.rate, result.usedExtremes, result.fittedSamples, result.evaluations);
    std::printf("fit: f0 %.7f ± %.1e Hz, h %.6f ± %.1e (true %.7f, %.6f)\n", result.frequency,
                result.frequencySigma, result.damping, result.dampingSigma, trace.f0, trace.h);
    const double p = median(pick), f = median(fit);
    std::printf("read (Steim-2 miniSEED)   %8.2f ms  %6.1f ns/sample\n", read / 1e6, read / n);
    std::printf("pick (two passes)         %8.2f ms  %6.1f ns/sample\n", p / 1e6, p / n);
    std::printf("fit  (two passes)         %8.2f ms  %6.1f ns/sample\n", f / 1e6, f / n);
    std::printf("read + pick + fit         %8.2f ms  (goal: at most 50 ms)\n",
                (read + median(total)) / 1e6);
    return 0;
}
