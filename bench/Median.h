// Median wall time of repeated runs of a piece of work, for the benchmarks.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Runs `work` `batch` times per sample, `samples` times, and returns the median time of
// one run in nanoseconds.
template <class Work> double MedianNanoseconds(Work work, int samples = 51, int batch = 20) {
    std::vector<double> times;
    times.reserve(size_t(samples));
    work(); // warm caches and lazy initialisation
    for (int s = 0; s < samples; ++s) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i)
            work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::nano>(end - start).count() / batch);
    }
    std::nth_element(times.begin(), times.begin() + samples / 2, times.end());
    return times[size_t(samples / 2)];
}

// Runs `prepare` untimed and then `work` timed, `samples` times, and returns the median
// time of one `work` in nanoseconds.
template <class Prepare, class Work>
double MedianNanosecondsAfter(Prepare prepare, Work work, int samples = 31) {
    std::vector<double> times;
    times.reserve(size_t(samples));
    prepare();
    work(); // warm caches and lazy initialisation
    for (int s = 0; s < samples; ++s) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    }
    std::nth_element(times.begin(), times.begin() + samples / 2, times.end());
    return times[size_t(samples / 2)];
}

// The median of a set of figures.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline void PrintFigure(const char* what, double nanoseconds, const char* goal) {
    std::printf("%-58s %12.1f us   %s\n", what, nanoseconds / 1000.0, goal);
}

inline void PrintRatio(const char* what, double value, double floor, const char* goal) {
    std::printf("%-58s %12.2f x    %s\n", what, value / floor, goal);
}
