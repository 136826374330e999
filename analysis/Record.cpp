// Readers of the three record formats. Every reader works on the file's bytes in memory:
// the file is read once, after it has been checked to be a regular file of a sane size, so
// that no reader can block on a FIFO or a device or run off into an endless stream.
#include "analysis/Record.h"

#include <libmseed.h>

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One stretch of evenly spaced samples without a gap.
struct Segment {
    double start = 0.0; // s
    double rate = 0.0;  // Hz
    std::vector<double> samples;
};

std::string ToStd(const QString& text) {
    return text.toStdString();
}

// Because this never returns, a check that ends in it guarantees its condition for the code below,
// without an else or a return value for the failure.
[[noreturn]] void Fail(const std::string& cause) {
    throw AnalysisError(cause);
}

// The segments' stretch inside the chosen window, longest first; the others count as
// dropped segments.
Record ChooseSegment(std::vector<Segment> segments, const QString& channel,
                     const RecordChoice& choice) {
    if (segments.empty()) {
        Fail("no samples");
    }
    // The window counts from the earliest sample of the chosen channel, whichever segment holds
    // it. The search does not rely on the segments being sorted.
    double first = segments.front().start;
    for (const Segment& s : segments) {
        first = std::min(first, s.start);
    }
    // A NaN bound becomes an infinity, so the arithmetic below needs no special case: an open
    // start gives a lo of 0, an open end gives a hi of n.
    const double from = std::isnan(choice.start) ? -INFINITY : first + choice.start;
    const double to = std::isnan(choice.end) ? INFINITY : first + choice.end;
    if (from >= to) {
        Fail("--start is not before --end");
    }
    int nonEmpty = 0;
    Segment* longest = nullptr;
    for (Segment& s : segments) {
        const double n = double(s.samples.size());
        // Sample i lies at s.start + i / s.rate; keep from <= t <= to.
        const double lo = std::max(0.0, std::ceil((from - s.start) * s.rate - 1e-9));
        // hi is one past the last kept sample. At 100 Hz from 0 s, a window of 0.5 to 1 s gives lo
        // 50 and hi 101, so 51 samples with both ends included. The 1e-9 absorbs rounding: 0.07 *
        // 100 comes out slightly above 7, and without it ceil would skip sample 7.
        const double hi = std::min(n, std::floor((to - s.start) * s.rate + 1e-9) + 1.0);
        // This test must come before the casts to size_t: for a segment wholly after the window hi
        // is zero or negative, and only a range that passes here lies within 0 to n.
        if (hi <= lo) {
            s.samples.clear();
            continue;
        }
        const auto begin = size_t(lo);
        const auto end = size_t(hi);
        // The start moves along with the cut, so that it remains the time of the first sample that
        // is kept.
        s.start += double(begin) / s.rate;
        s.samples = std::vector<double>(s.samples.begin() + std::ptrdiff_t(begin),
                                        s.samples.begin() + std::ptrdiff_t(end));
        ++nonEmpty;
        // The strict comparison leaves a tie with the segment that comes first in the list.
        if (longest == nullptr || s.samples.size() > longest->samples.size()) {
            // The pointer stays valid because the loop changes the samples inside the segments but
            // never the length of the segment list itself.
            longest = &s;
        }
    }
    if (longest == nullptr) {
        Fail("no samples between --start and --end");
    }
    Record record;
    record.channel = channel;
    record.sampleRate = longest->rate;
    record.startTime = longest->start;
    record.samples = std::move(longest->samples);
    // The chosen segment is in the count too, hence the minus one. Segments wholly outside the
    // window are not counted: of three segments with one outside, one is reported as dropped.
    record.droppedSegments = nonEmpty - 1;
    return record;
}

// ---------------------------------------------------------------------------------------
// miniSEED

// libmseed reports through a print function; the last message becomes part of the error.
std::string LastLibraryMessage;

void KeepLibraryMessage(char* message) {
    LastLibraryMessage = message;
    while (!LastLibraryMessage.empty() &&
           (LastLibraryMessage.back() == '\n' || LastLibraryMessage.back() == ' ')) {
        LastLibraryMessage.pop_back();
    }
}

void QuietLibrary() {
    // The static initialiser runs once per process, however often this is called. Both miniSEED
    // entry points call it, so either may be used first.
    static const bool once = [] {
        ms_loginit(KeepLibraryMessage, nullptr, KeepLibraryMessage, nullptr);
        return true;
    }();
    (void)once;
}

struct TraceGroupDeleter {
    // The library takes the address of the pointer in order to null it; here that is only this
    // function's own copy, which the unique_ptr has already given up.
    void operator()(MSTraceGroup* group) const { mst_freegroup(&group); }
};

// Widens the library's samples to double. 32-bit integers and floats both fit a double exactly, so
// nothing is rounded. The type letter decides how the untyped sample buffer is read, so an unknown
// letter has to stop the reading.
std::vector<double> SamplesOf(const MSTrace* trace) {
    std::vector<double> samples(size_t(trace->numsamples));
    for (size_t i = 0; i < samples.size(); ++i) {
        switch (trace->sampletype) {
        case 'i':
            samples[i] = static_cast<const int32_t*>(trace->datasamples)[i];
            break;
        case 'f':
            samples[i] = static_cast<const float*>(trace->datasamples)[i];
            break;
        case 'd':
            samples[i] = static_cast<const double*>(trace->datasamples)[i];
            break;
        default:
            Fail("miniSEED samples of an unknown type");
        }
    }
    return samples;
}

QString TraceName(const MSTrace* trace) {
    // All four parts go into a single arg call, so a percent sign inside a code is not taken for
    // another placeholder. An empty location leaves two dots side by side, as in XX.ABC..BHZ.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(QString::fromLatin1(trace->network), QString::fromLatin1(trace->station),
             QString::fromLatin1(trace->location), QString::fromLatin1(trace->channel));
}

bool TraceMatches(const MSTrace* trace, const QString& wanted) {
    // The bare channel code can match traces of several stations or locations; ReadMiniSeed
    // refuses such a choice as ambiguous.
    return wanted == QString::fromLatin1(trace->channel) || wanted == TraceName(trace);
}

// ---------------------------------------------------------------------------------------
// SAC

constexpr size_t SacHeaderBytes = 632;
// The Word constants count 4-byte words from the start of the file, so the version, word 76, lies
// at byte 304. SacChannelByte is a byte offset instead, because the channel code is text.
constexpr size_t SacDeltaWord = 0;
constexpr size_t SacBeginWord = 5;
constexpr size_t SacVersionWord = 76;
constexpr size_t SacCountWord = 79;
constexpr size_t SacFileTypeWord = 85;
constexpr size_t SacEvenWord = 105;
constexpr size_t SacChannelByte = 600;
// SAC's mark for a header field that was never set. It appears as an integer, as a float and, in
// text fields, as the characters -12345.
constexpr int32_t SacUndefined = -12345;
constexpr int32_t SacTimeSeries = 1;

uint32_t Word(const std::vector<char>& bytes, size_t word, bool swap) {
    uint32_t value = 0;
    // Copying avoids reading the char buffer through a pointer of another type. There is no range
    // check here: callers must know that the buffer reaches to byte word * 4 + 3.
    std::memcpy(&value, bytes.data() + word * 4, 4);
    return swap ? __builtin_bswap32(value) : value;
}

int32_t IntWord(const std::vector<char>& bytes, size_t word, bool swap) {
    return static_cast<int32_t>(Word(bytes, word, swap));
}

float FloatWord(const std::vector<char>& bytes, size_t word, bool swap) {
    // The bytes are swapped as an integer and only then reinterpreted, so a value in the wrong
    // byte order never exists as a float.
    const uint32_t bits = Word(bytes, word, swap);
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}

// A header float as the decimal it was written from: the shortest decimal that reads back
// as the same float, so that a delta of 0.01 gives a rate of exactly 100 Hz.
double ShortestDecimal(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // Plain widening would turn a delta of 0.01f into 0.00999999978 and the rate into about
    // 100.000002 Hz. The widened value stays as the result should the text not parse.
    double result = value;
    std::from_chars(text, end, result);
    return result;
}

// The byte order of a SAC header: its version number (6, or 7 with a footer) reads right
// in exactly one of the two orders. Empty when the bytes are no SAC header.
int SacSwap(const std::vector<char>& bytes) {
    // Returns -1 for no header, 0 for this machine's byte order and 1 for swapped bytes. The size
    // test also covers the later reads of header words, since all 158 of them are then in memory.
    if (bytes.size() < SacHeaderBytes) {
        return -1;
    }
    // Both orders cannot match at once: a version 6 read the wrong way round is 100663296.
    for (bool swap : {false, true}) {
        const int32_t version = IntWord(bytes, SacVersionWord, swap);
        if (version == 6 || version == 7) {
            return swap ? 1 : 0;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// CSV

bool ParseNumber(std::string_view token, double& value) {
    // from_chars accepts a minus sign but no leading plus, so the plus is taken off first.
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
    }
    if (token.empty()) {
        return false;
    }
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token has to be used up, so 1.5x is no number. from_chars also reads inf and nan,
    // which the last test turns away.
    return result.ec == std::errc() && result.ptr == token.data() + token.size() &&
           std::isfinite(value);
}

// A run of separators counts as one, so "1; 2" and "1;;2" both give two tokens, and an empty field
// disappears instead of becoming a blank one. The views point into the caller's text and must not
// outlive it.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    auto separator = [](char c) { return c == ',' || c == ';' || c == '\t' || c == ' '; };
    while (i < line.size()) {
        while (i < line.size() && separator(line[i])) {
            ++i;
        }
        const size_t begin = i;
        while (i < line.size() && !separator(line[i])) {
            ++i;
        }
        if (i > begin) {
            tokens.push_back(line.substr(begin, i - begin));
        }
    }
    return tokens;
}

std::string Describe(const QStringList& names) {
    return names.isEmpty() ? std::string("none") : ToStd(names.join(QStringLiteral(", ")));
}

} // namespace

bool LooksLikeMiniSeed(const std::vector<char>& bytes) {
    QuietLibrary();
    // 48 bytes is the length of the fixed miniSEED record header.
    if (bytes.size() < 48) {
        return false;
    }
    // The library takes the length as an int; the cap also bounds how far it looks for the end of
    // the first record.
    const int length = int(std::min<size_t>(bytes.size(), 1 << 20));
    // Zero would mean a record whose length could not be found, so only a positive length counts
    // as miniSEED.
    return ms_detect(bytes.data(), length) > 0;
}

bool LooksLikeSac(const std::vector<char>& bytes) {
    return SacSwap(bytes) >= 0;
}

// Parses record after record, lets the library join them into continuous traces, and hands the
// traces of one channel to ChooseSegment. The bytes are taken by value because msr_parse wants a
// pointer to non-const data.
Record ReadMiniSeed(std::vector<char> bytes, const RecordChoice& choice) {
    QuietLibrary();
    std::unique_ptr<MSTraceGroup, TraceGroupDeleter> group(mst_initgroup(nullptr));
    MSRecord* msr = nullptr;
    size_t offset = 0;
    int records = 0;
    while (offset < bytes.size()) {
        const int available = int(std::min<size_t>(bytes.size() - offset, INT_MAX));
        LastLibraryMessage.clear();
        // The record length 0 asks the library to detect it, and the 1 asks for unpacked samples.
        // The same msr is reused on each pass, so it is freed by hand both on failure and after
        // the loop.
        const int status = msr_parse(bytes.data() + offset, available, &msr, 0, 1, 0);
        if (status != MS_NOERROR) {
            msr_free(&msr);
            // A positive status is the library's hint that more bytes are needed, which at the end
            // of the data means a cut-off record; errors are negative.
            if (status > 0) {
                Fail("truncated miniSEED record " + std::to_string(records + 1));
            }
            std::string cause = records == 0 ? "not a miniSEED record"
                                             : "miniSEED record " + std::to_string(records + 1) +
                                                   ": " + ms_errorstr(status);
            Fail(cause);
        }
        ++records;
        offset += size_t(msr->reclen);
        // Text records and records without samples add nothing to a trace, but they were counted
        // above, so that record numbers in messages match the position in the file.
        if (msr->numsamples > 0 && msr->sampletype != 'a') {
            // The negative tolerances select the library's defaults for time and sample rate. A
            // record that continues a trace extends it; one after a gap starts a new trace, which
            // later becomes a segment of its own.
            mst_addmsrtogroup(group.get(), msr, 0, -1.0, -1.0);
        }
    }
    msr_free(&msr);
    mst_groupsort(group.get(), 0);

    QStringList channels;
    for (MSTrace* t = group->traces; t != nullptr; t = t->next) {
        // A channel with gaps has several traces of the same name, which must not pass for several
        // channels.
        if (!channels.contains(TraceName(t))) {
            channels << TraceName(t);
        }
    }
    if (channels.isEmpty()) {
        Fail("no samples in the miniSEED records");
    }
    if (choice.channel.isEmpty() && channels.size() > 1) {
        Fail("several channels (" + Describe(channels) + "); choose one with --channel");
    }
    std::vector<Segment> segments;
    QString channel;
    for (MSTrace* t = group->traces; t != nullptr; t = t->next) {
        if (!choice.channel.isEmpty() && !TraceMatches(t, choice.channel)) {
            continue;
        }
        // With BHZ chosen, XX.ABC..BHZ and XX.DEF..BHZ both match, and their samples must not be
        // mixed. Further traces of the same full name are the pieces between gaps and are welcome.
        if (!channel.isEmpty() && channel != TraceName(t)) {
            Fail("channel " + ToStd(choice.channel) + " matches several (" + Describe(channels) +
                 ")");
        }
        channel = TraceName(t);
        // Written as a negation so that NaN is refused as well; ChooseSegment divides by the rate.
        if (!(t->samprate > 0) || !std::isfinite(t->samprate)) {
            Fail("no sample rate in the miniSEED records");
        }
        // Library times are whole ticks since the epoch, HPTMODULUS of them to a second. The
        // conversion to double comes first to keep the fraction.
        segments.push_back({double(t->starttime) / HPTMODULUS, t->samprate, SamplesOf(t)});
    }
    if (segments.empty()) {
        Fail("channel " + ToStd(choice.channel) + " is not there (holds " + Describe(channels) +
             ")");
    }
    // Fields count from zero, so this takes the bare channel code: BHZ out of XX.ABC..BHZ.
    return ChooseSegment(std::move(segments), channel.section(QLatin1Char('.'), 3), choice);
}

Record ReadSac(const std::vector<char>& bytes, const RecordChoice& choice) {
    const int order = SacSwap(bytes);
    if (order < 0) {
        Fail("not a SAC record");
    }
    const bool swap = order == 1;
    const double delta = ShortestDecimal(FloatWord(bytes, SacDeltaWord, swap));
    const int32_t count = IntWord(bytes, SacCountWord, swap);
    const int32_t fileType = IntWord(bytes, SacFileTypeWord, swap);
    const int32_t even = IntWord(bytes, SacEvenWord, swap);
    if (fileType != SacTimeSeries && fileType != SacUndefined) {
        Fail("the SAC record is no time series");
    }
    // Only an explicit 0 is refused; a field left undefined passes as evenly sampled.
    if (even == 0) {
        Fail("the SAC record is not evenly sampled");
    }
    if (!(delta > 0) || !std::isfinite(delta)) {
        Fail("the SAC record has no sample interval");
    }
    if (count <= 0) {
        Fail("the SAC record holds no samples");
    }
    // The product is formed in size_t, since a large count times 4 would overflow 32 bits. Bytes
    // beyond the samples are allowed, as a version 7 file carries a footer there.
    if (SacHeaderBytes + 4 * size_t(count) > bytes.size()) {
        Fail("truncated SAC record: the header announces " + std::to_string(count) +
             " samples, the file holds " + std::to_string((bytes.size() - SacHeaderBytes) / 4));
    }
    // The code sits in a fixed field of 8 bytes, ended by a null or padded with blanks, so both
    // are cut off.
    std::string code(bytes.data() + SacChannelByte, 8);
    code.erase(std::find(code.begin(), code.end(), '\0'), code.end());
    while (!code.empty() && code.back() == ' ') {
        code.pop_back();
    }
    const QString channel = code == "-12345" ? QString() : QString::fromLatin1(code);
    if (!choice.channel.isEmpty() && choice.channel != channel) {
        Fail("channel " + ToStd(choice.channel) + " is not there (holds " +
             (channel.isEmpty() ? std::string("an unnamed one") : code) + ")");
    }
    Segment segment;
    segment.rate = 1.0 / delta;
    const float begin = FloatWord(bytes, SacBeginWord, swap);
    // An unset begin time counts as 0. The comparison is exact because -12345 has an exact float
    // representation.
    segment.start = std::isfinite(begin) && begin != float(SacUndefined) ? begin : 0.0;
    segment.samples.resize(size_t(count));
    for (size_t i = 0; i < segment.samples.size(); ++i) {
        // The samples follow the header directly: 632 / 4 makes word 158 the first one.
        const float value = FloatWord(bytes, SacHeaderBytes / 4 + i, swap);
        if (!std::isfinite(value)) {
            Fail("sample " + std::to_string(i + 1) + " of the SAC record is not a number");
        }
        segment.samples[i] = value;
    }
    std::vector<Segment> segments;
    segments.push_back(std::move(segment));
    return ChooseSegment(std::move(segments), channel, choice);
}

// Collects the rows into columns, then settles which column holds the values and whether the first
// one holds times. The first row of numbers fixes the width for the rest.
Record ReadCsv(const std::vector<char>& bytes, const RecordChoice& choice) {
    // Text: printable characters, tabs and line ends (UTF-8 bytes pass as they are).
    const bool printable = std::none_of(bytes.begin(), bytes.end(), [](char c) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
    if (!printable) {
        Fail("not a miniSEED, SAC or CSV record");
    }
    const std::string_view text(bytes.data(), bytes.size());
    QStringList names;
    std::vector<std::vector<double>> columns;
    size_t lineNumber = 0;
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(position, end - position);
        // After a last line without a line end this is one past the size, which ends the loop.
        position = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const auto tokens = Tokens(line);
        if (tokens.empty() || tokens.front().front() == '#') {
            continue;
        }
        std::vector<double> values(tokens.size());
        bool numbers = true;
        for (size_t i = 0; i < tokens.size(); ++i) {
            numbers = numbers && ParseNumber(tokens[i], values[i]);
        }
        if (!numbers) {
            // One row of words is allowed ahead of the numbers, as column names. A second such row
            // means that the text is no CSV record; after the first numbers it is an error in that
            // line.
            if (columns.empty() && names.isEmpty()) {
                for (auto token : tokens) {
                    names << QString::fromUtf8(token.data(), qsizetype(token.size()));
                }
                continue;
            }
            if (columns.empty()) {
                Fail("not a miniSEED, SAC or CSV record");
            }
            Fail("line " + std::to_string(lineNumber) + ": not a number");
        }
        if (columns.empty()) {
            if (!names.isEmpty() && names.size() != qsizetype(tokens.size())) {
                Fail("line " + std::to_string(lineNumber) + ": " + std::to_string(tokens.size()) +
                     " values under " + std::to_string(names.size()) + " column names");
            }
            columns.resize(tokens.size());
        } else if (tokens.size() != columns.size()) {
            Fail("line " + std::to_string(lineNumber) + ": " + std::to_string(tokens.size()) +
                 " values where the lines above have " + std::to_string(columns.size()));
        }
        for (size_t i = 0; i < values.size(); ++i) {
            columns[i].push_back(values[i]);
        }
    }
    if (columns.empty()) {
        Fail("no samples");
    }

    // A given rate means that there is no time column, so the first column is then a value column
    // like the others.
    const bool timed = !(choice.rate > 0);
    if (timed && columns.size() == 1) {
        Fail("one value per line needs --rate HZ");
    }
    size_t valueColumn = columns.size() - 1;
    if (!choice.channel.isEmpty()) {
        const qsizetype named = names.indexOf(choice.channel);
        // indexOf gives -1 for an unknown name and also when the file has no names. With times in
        // the first column, that column cannot be chosen as the channel.
        if (named < 0 || (timed && named == 0)) {
            Fail("channel " + ToStd(choice.channel) + " is not there (columns: " + Describe(names) +
                 ")");
        }
        valueColumn = size_t(named);
    } else if (columns.size() > (timed ? 2u : 1u)) {
        Fail("several value columns; choose one by its name with --channel");
    }

    Segment segment;
    // Moving the column out cannot empty the times read below: in a timed file a single column and
    // the choice of column 0 were both refused above.
    segment.samples = std::move(columns[valueColumn]);
    const size_t n = segment.samples.size();
    if (timed) {
        const std::vector<double>& times = columns[0];
        // At least two samples are needed, because the step is divided by n - 1.
        if (n < 2 || !(times[n - 1] > times[0])) {
            Fail("the times do not increase");
        }
        const double step = (times[n - 1] - times[0]) / double(n - 1);
        for (size_t i = 0; i < n; ++i) {
            // Each time is held against an even grid from first to last, not against its
            // neighbour, so rounded times pass: 0, 0.33, 0.67, 1 has a step of 0.3333 and is off
            // by 0.0033 at most, within the allowed 0.0333. In 0, 1, 2.5, 3 the third is off by
            // half a step and is refused.
            if (std::fabs(times[i] - times[0] - double(i) * step) > 0.1 * step) {
                Fail("the times are not evenly spaced (line of sample " + std::to_string(i + 1) +
                     ")");
            }
        }
        segment.start = times[0];
        segment.rate = 1.0 / step;
    } else {
        segment.rate = choice.rate;
    }
    const QString channel = names.isEmpty() ? QString() : names[qsizetype(valueColumn)];
    std::vector<Segment> segments;
    segments.push_back(std::move(segment));
    return ChooseSegment(std::move(segments), channel, choice);
}

Record ReadRecord(const QString& path, const RecordChoice& choice) {
    const QByteArray name = path.toLocal8Bit();
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait before its type could be
    // checked. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Fail(std::strerror(errno));
    }
    // Closes the descriptor on each way out, including the exceptions that Fail throws.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    // Asks the open descriptor, not the path, so that the file checked is the file read even if
    // the path changes meanwhile.
    if (::fstat(fd, &status) != 0) {
        Fail(std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        Fail("not a regular file");
    }
    if (status.st_size > MaximumFileBytes) {
        Fail("file too large (" + std::to_string(status.st_size) + " bytes, at most " +
             std::to_string(MaximumFileBytes) + ")");
    }
    std::vector<char> bytes(size_t(status.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        // A read may deliver fewer bytes than asked for, so done marks where the next one
        // continues. An interrupted read is simply repeated.
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Fail(std::strerror(errno));
        }
        if (got == 0) {
            bytes.resize(done); // the file shrank while it was read
            break;
        }
        done += size_t(got);
    }
    if (bytes.empty()) {
        Fail("empty file");
    }
    // miniSEED first: its fixed header is told apart reliably, while a SAC header is
    // known only by one version word that a miniSEED sample could happen to match.
    if (LooksLikeMiniSeed(bytes)) {
        return ReadMiniSeed(std::move(bytes), choice);
    }
    if (LooksLikeSac(bytes)) {
        return ReadSac(bytes, choice);
    }
    // CSV comes last because it has no signature; ReadCsv itself refuses bytes that are not text.
    return ReadCsv(bytes, choice);
}
