/*
 * Turns a TraceShape into samples and samples into record files for the analysis tests.
 * RecordedSwing fills a shape, MakeTrace evaluates it at the sample times, PackMiniSeed, SacBytes
 * or CsvBytes encodes the samples in memory, and WriteBytes puts the bytes on disk. Nothing is
 * kept between calls: the noise comes from the caller's generator, so a fixed seed repeats a
 * trace. Failed packing or writing throws std::runtime_error.
 */
#include "TraceGenerator.h"

#include <libmseed.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// Needs h of at most 1, since wd takes the root of 1 - h^2. At h = 1 wd is 0 and the swing becomes
// A e^(-w0 u) sin(phase), which is nothing but zero unless a phase is set.
std::vector<double> MakeTrace(const TraceShape& s, std::mt19937_64& rng) {
    std::normal_distribution<double> gauss(0.0, 1.0);
    const auto n = size_t(std::llround(s.duration * s.rate));
    const double w0 = 2 * std::numbers::pi * s.f0;
    const double wd = w0 * std::sqrt(1 - s.h * s.h);
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / s.rate;
        const double u = t - s.leadIn;
        double v = s.offset + s.drift * t;
        if (u >= 0) {
            v += s.amplitude * std::exp(-s.h * w0 * u) * std::sin(wd * u + s.phase);
        }
        // Zero noise leaves the generator untouched. The order matters: noise is added before
        // rounding, so a trace with a quantum holds whole steps.
        if (s.noise > 0) {
            v += s.noise * gauss(rng);
        }
        if (s.quantum > 0) {
            v = s.quantum * std::rint(v / s.quantum);
        }
        // The limit comes last, so clipped samples sit exactly at ±clip even when that is no
        // multiple of the quantum.
        if (s.clip > 0) {
            v = std::clamp(v, -s.clip, s.clip);
        }
        x[i] = v;
    }
    return x;
}

// f0 and h must be above 0, as the duration divides by them. For f0 = 1, h = 0.05 and 10 decay
// times of 3.18 s the trace lasts 34.8 s; the noise is about 63 counts.
TraceShape RecordedSwing(double f0, double h, double decayTimes) {
    TraceShape s;
    s.f0 = f0;
    s.h = h;
    s.rate = 100;
    s.amplitude = 20000;
    s.noise = NoiseForSnr(s.amplitude, 50);
    s.quantum = 1;
    s.offset = 120;
    s.drift = 0.5;
    s.leadIn = 3;
    s.duration = s.leadIn + decayTimes / (h * 2 * std::numbers::pi * f0);
    return s;
}

// An amplitude ratio, so 20 dB is a factor of ten: 50 dB divides by 316.2, 6 dB by about 2.
double NoiseForSnr(double amplitude, double decibels) {
    return amplitude / std::pow(10.0, decibels / 20.0);
}

// Dividing by f0 stands for the factor T0. With h0 = 0.05, f0 = 1, Gs = 250, ms = 1, Rs = 5500 and
// R = 20000 the resistor adds 62500 / (4 pi 25500) = 0.195, giving 0.245.
double DampingWithResistor(double h0, double f0, double Gs, double ms, double Rs, double R) {
    return h0 + Gs * Gs / f0 / (4 * std::numbers::pi * ms * (Rs + R));
}

namespace {

void Append(char* record, int length, void* sink) {
    auto* bytes = static_cast<std::vector<char>*>(sink);
    bytes->insert(bytes->end(), record, record + length);
}

// The target must hold 11 bytes. strncpy leaves text of 10 or more characters unterminated, hence
// the explicit zero.
void Copy(char* target, const std::string& text) {
    std::strncpy(target, text.c_str(), 10);
    target[10] = '\0';
}

} // namespace

std::vector<char> PackMiniSeed(const std::vector<SeedChannel>& channels, SeedEncoding encoding,
                               int recordLength) {
    std::vector<char> bytes;
    for (const SeedChannel& c : channels) {
        MSTrace* trace = mst_init(nullptr);
        Copy(trace->network, c.network);
        Copy(trace->station, c.station);
        Copy(trace->location, c.location);
        Copy(trace->channel, c.channel);
        trace->dataquality = 'D';
        trace->starttime = hptime_t(std::llround(c.startSeconds * HPTMODULUS));
        trace->samprate = c.rate;
        trace->numsamples = int64_t(c.samples.size());
        trace->samplecnt = trace->numsamples;
        flag code = DE_STEIM2;
        switch (encoding) {
        case SeedEncoding::Int16:
        case SeedEncoding::Int32:
        case SeedEncoding::Steim1:
        case SeedEncoding::Steim2: {
            // Allocated with malloc because mst_free releases the samples with free. The four
            // integer encodings share this 32-bit buffer, and the code chosen below decides how
            // libmseed stores it.
            auto* data = static_cast<int32_t*>(std::malloc(c.samples.size() * sizeof(int32_t)));
            for (size_t i = 0; i < c.samples.size(); ++i) {
                data[i] = int32_t(std::lround(c.samples[i]));
            }
            trace->datasamples = data;
            trace->sampletype = 'i';
            code = encoding == SeedEncoding::Int16    ? DE_INT16
                   : encoding == SeedEncoding::Int32  ? DE_INT32
                   : encoding == SeedEncoding::Steim1 ? DE_STEIM1
                                                      : DE_STEIM2;
            break;
        }
        case SeedEncoding::Float32: {
            auto* data = static_cast<float*>(std::malloc(c.samples.size() * sizeof(float)));
            for (size_t i = 0; i < c.samples.size(); ++i) {
                data[i] = float(c.samples[i]);
            }
            trace->datasamples = data;
            trace->sampletype = 'f';
            code = DE_FLOAT32;
            break;
        }
        case SeedEncoding::Float64: {
            auto* data = static_cast<double*>(std::malloc(c.samples.size() * sizeof(double)));
            std::memcpy(data, c.samples.data(), c.samples.size() * sizeof(double));
            trace->datasamples = data;
            trace->sampletype = 'd';
            code = DE_FLOAT64;
            break;
        }
        }
        int64_t packed = 0;
        // The 1 after the encoding asks for big-endian records; the 1 after &packed flushes, so
        // the last, partly filled record is written too.
        const int records =
            mst_pack(trace, Append, &bytes, recordLength, code, 1, &packed, 1, 0, nullptr);
        mst_free(&trace);
        // Checked after mst_free so that throwing does not leak the trace. A short count is an
        // error as well, or samples would go missing unnoticed.
        if (records < 0 || packed != int64_t(c.samples.size())) {
            throw std::runtime_error("miniSEED packing failed");
        }
    }
    return bytes;
}

std::vector<char> SacBytes(const std::vector<double>& samples, double rate,
                           const std::string& channel, bool bigEndian) {
    std::vector<uint32_t> words(158, 0);
    std::vector<char> strings(192, ' ');
    auto setFloat = [&](size_t w, float v) { std::memcpy(&words[w], &v, 4); };
    auto setInt = [&](size_t w, int32_t v) { std::memcpy(&words[w], &v, 4); };
    // SAC marks an unset header field with -12345, so the 70 floats and 40 integers start out that
    // way and only the needed ones are overwritten.
    for (size_t w = 0; w < 70; ++w) {
        setFloat(w, -12345.0f);
    }
    for (size_t w = 70; w < 110; ++w) {
        setInt(w, -12345);
    }
    setFloat(0, float(1.0 / rate));                        // delta
    setFloat(5, 0.0f);                                     // b
    setFloat(6, float(double(samples.size() - 1) / rate)); // e
    setInt(76, 6);                                         // nvhdr
    setInt(79, int32_t(samples.size()));                   // npts
    setInt(85, 1);                                         // iftype: time series
    setInt(105, 1);                                        // leven
    std::memcpy(strings.data() + (600 - 440), channel.data(), std::min<size_t>(8, channel.size()));
    std::vector<char> bytes(632 + 4 * samples.size());
    auto put = [&](size_t offset, uint32_t word) {
        // Words are built in host order, so swapping gives big-endian output on a little-endian
        // host. The text block is copied unswapped, as characters have no byte order.
        if (bigEndian) {
            word = __builtin_bswap32(word);
        }
        std::memcpy(bytes.data() + offset, &word, 4);
    };
    for (size_t w = 0; w < 110; ++w) {
        put(4 * w, words[w]);
    }
    std::memcpy(bytes.data() + 440, strings.data(), 192);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float v = float(samples[i]);
        uint32_t word = 0;
        std::memcpy(&word, &v, 4);
        put(632 + 4 * i, word);
    }
    return bytes;
}

std::vector<char> CsvBytes(const std::vector<double>& samples, double rate, bool withTime,
                           char separator) {
    std::string text = withTime ? std::string("time") + separator + "value\n" : "";
    char line[96];
    for (size_t i = 0; i < samples.size(); ++i) {
        if (withTime) {
            // 17 significant digits bring a double back exactly when the text is read.
            std::snprintf(line, sizeof line, "%.9g%c%.17g\n", double(i) / rate, separator,
                          samples[i]);
        } else {
            std::snprintf(line, sizeof line, "%.17g\n", samples[i]);
        }
        text += line;
    }
    return {text.begin(), text.end()};
}

void WriteBytes(const QString& path, const std::vector<char>& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}
