// Test traces: the exact free-decay solution with a known natural frequency, damping,
// amplitude, offset and drift, white noise and digitizer quantization, written as
// miniSEED (packed by libmseed), SAC or CSV.
#pragma once

#include <QString>

#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

// The shape of one generated trace: the instrument, the swing and the digitizer.
struct TraceShape {
    double f0 = 1.0;         // natural frequency [Hz]
    double h = 0.1;          // damping, fraction of critical
    double amplitude = 1000; // A of A e^(-h w0 u) sin(wd u + phase), u from the release
    double phase = 0.0;      // 0: kicked from rest; acos(h): released from rest displaced
    double offset = 0.0;
    double drift = 0.0;     // per second, from the first sample
    double noise = 0.0;     // standard deviation of the white noise
    double quantum = 0.0;   // digitizer step; 0: no quantization
    double clip = 0.0;      // digitizer limit (after quantization); 0: none
    double rate = 100.0;    // Hz
    double leadIn = 0.0;    // s of rest before the release
    double duration = 10.0; // s of the whole trace
};

// The trace; `rng` draws the noise.
std::vector<double> MakeTrace(const TraceShape& shape, std::mt19937_64& rng);

// A swing as a digitizer records it: 100 Hz, an amplitude of 20000 counts 50 dB above
// the noise, one-count steps, an offset and a drift, 3 s of rest before the release and
// `decayTimes` decay times 1/(h w0) after it.
TraceShape RecordedSwing(double f0, double h, double decayTimes);

// The noise standard deviation that gives a signal-to-noise ratio in dB, the signal being
// the amplitude A.
double NoiseForSnr(double amplitude, double decibels);

// The damping that a resistor R across the coil gives: h0 + Gs^2 T0 / (4 pi ms (Rs + R)).
double DampingWithResistor(double h0, double f0, double Gs, double ms, double Rs, double R);

enum class SeedEncoding { Int16, Int32, Steim1, Steim2, Float32, Float64 };

struct SeedChannel {
    std::string network = "XX", station = "TEST", location = "00", channel = "HHZ";
    double startSeconds = 1.7e9; // epoch seconds of the first sample
    double rate = 100.0;
    std::vector<double> samples; // rounded to integers for the integer encodings
};

// Packs channels into miniSEED records of `recordLength` bytes, one after the other.
std::vector<char> PackMiniSeed(const std::vector<SeedChannel>& channels, SeedEncoding encoding,
                               int recordLength = 512);
std::vector<char> SacBytes(const std::vector<double>& samples, double rate,
                           const std::string& channel, bool bigEndian);
// CSV of time,value lines under a header, or of bare values when withTime is false.
std::vector<char> CsvBytes(const std::vector<double>& samples, double rate, bool withTime,
                           char separator = ',');

void WriteBytes(const QString& path, const std::vector<char>& bytes);
