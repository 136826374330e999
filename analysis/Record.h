// One evenly sampled channel read from a miniSEED, SAC or CSV file.
#pragma once

#include <QString>

#include <cmath>
#include <stdexcept>
#include <vector>

// A cause that stops the analysis of one record; what() is the cause as the user reads it,
// without the file's name, which the caller puts in front.
class AnalysisError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Record {
    QString channel;         // the channel code, empty when the file names none
    double sampleRate = 0.0; // Hz
    double startTime = 0.0;  // s, of the first sample: epoch time, or as the file counts it
    std::vector<double> samples;
    int droppedSegments = 0; // stretches left out because a gap separates them
};

// What the user chose of a file's contents.
struct RecordChoice {
    QString channel;             // the channel code to read; empty: the file's only channel
    double rate = 0.0;           // Hz, for a CSV of one value per line; 0 when not given
    double start = std::nan(""); // s from the first sample; NaN: from the beginning
    double end = std::nan("");   // s from the first sample; NaN: to the end
};

// The largest file that is read at all: far beyond any decay record, and small enough to
// hold in memory.
inline constexpr long long MaximumFileBytes = 256LL * 1024 * 1024;

// Reads a record, telling the format from the contents. Throws AnalysisError for a file
// that cannot be read (also a FIFO or another file that is not a regular one, which is
// refused without reading from it), a truncated file, an unknown format, or a channel
// that is not there.
Record ReadRecord(const QString& path, const RecordChoice& choice);

// The three readers on a file's bytes, for tests and for ReadRecord.
Record ReadMiniSeed(std::vector<char> bytes, const RecordChoice& choice);
Record ReadSac(const std::vector<char>& bytes, const RecordChoice& choice);
Record ReadCsv(const std::vector<char>& bytes, const RecordChoice& choice);

bool LooksLikeMiniSeed(const std::vector<char>& bytes);
bool LooksLikeSac(const std::vector<char>& bytes);
