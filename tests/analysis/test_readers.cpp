// Reading records: every miniSEED encoding, both SAC byte orders, CSV and TSV, channels,
// gaps and windows, and the files that are refused.
#include "TraceGenerator.h"
#include "analysis/Record.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Writes generated swings to a temporary folder in each supported format, reads them back with
// ReadRecord and compares the samples without tolerance. Swing supplies the samples, a packing
// function turns them into bytes, and WriteBytes puts these on disk. For files that must be
// refused, ReadFailure turns the AnalysisError into its text, and the tests look for the cause in
// it. The tests share the temporary folder but use different file names, so they do not depend on
// their order.
std::vector<double> Swing(size_t n, double scale = 1000.0) {
    TraceShape s;
    s.f0 = 1.3;
    s.h = 0.05;
    s.amplitude = scale;
    s.rate = 100;
    // Chosen so that the trace holds n samples: 3000 at 100 Hz are 30 s.
    s.duration = double(n) / s.rate;
    // Whole-number samples pass through the integer encodings without loss, which the exact
    // comparisons need.
    s.quantum = 1.0;
    s.noise = 3.0;
    // The generator starts afresh in each call, so equal arguments give equal samples. Tests that
    // must tell two records apart vary the length or the scale.
    std::mt19937_64 rng(7);
    return MakeTrace(s, rng);
}

// Returns an empty string when the read succeeds, so a check for a cause then fails as it should.
// An exception of another type is not caught here and fails the test.
QString ReadFailure(const QString& path, const RecordChoice& choice = {}) {
    try {
        ReadRecord(path, choice);
    } catch (const AnalysisError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

} // namespace

class ReadersTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString Path(const QString& name) const { return dir.filePath(name); }

  private slots:
    // The encoding column matters to the miniSEED rows alone; the other rows carry 0, which is not
    // read.
    void every_format_gives_back_the_samples_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("encoding");
        QTest::newRow("miniSEED Steim-2") << "mseed" << int(SeedEncoding::Steim2);
        QTest::newRow("miniSEED Steim-1") << "mseed" << int(SeedEncoding::Steim1);
        QTest::newRow("miniSEED int32") << "mseed" << int(SeedEncoding::Int32);
        QTest::newRow("miniSEED int16") << "mseed" << int(SeedEncoding::Int16);
        QTest::newRow("miniSEED float32") << "mseed" << int(SeedEncoding::Float32);
        QTest::newRow("miniSEED float64") << "mseed" << int(SeedEncoding::Float64);
        QTest::newRow("SAC little-endian") << "sac-le" << 0;
        QTest::newRow("SAC big-endian") << "sac-be" << 0;
        QTest::newRow("CSV time,value") << "csv" << 0;
        QTest::newRow("TSV time<TAB>value") << "tsv" << 0;
        QTest::newRow("one value per line with --rate") << "values" << 0;
    }
    void every_format_gives_back_the_samples() {
        QFETCH(QString, format);
        QFETCH(int, encoding);
        const std::vector<double> samples = Swing(3000);
        const double rate = 100.0;
        RecordChoice choice;
        std::vector<char> bytes;
        QString channel;
        if (format == "mseed") {
            // Rate and channel code keep their defaults, and the checks below expect these to be
            // 100 Hz and HHZ.
            SeedChannel c;
            c.samples = samples;
            bytes = PackMiniSeed({c}, SeedEncoding(encoding));
            channel = "HHZ";
        } else if (format.startsWith("sac")) {
            bytes = SacBytes(samples, rate, "BHZ", format == "sac-be");
            channel = "BHZ";
        } else if (format == "values") {
            // Without a time column the file says nothing about its rate, so the caller has to
            // supply it. The expected channel name stays empty.
            bytes = CsvBytes(samples, rate, false);
            choice.rate = rate;
        } else {
            bytes = CsvBytes(samples, rate, true, format == "tsv" ? '\t' : ',');
            channel = "value";
        }
        const QString path = Path("record." + format);
        WriteBytes(path, bytes);
        const Record r = ReadRecord(path, choice);
        QCOMPARE(r.channel, channel);
        QVERIFY(std::fabs(r.sampleRate - rate) < 1e-6);
        QCOMPARE(r.samples.size(), samples.size());
        // Exact equality over the whole vector: a single sample changed by packing or decoding
        // fails the row.
        QVERIFY(r.samples == samples);
        QCOMPARE(r.droppedSegments, 0);
    }

    void a_channel_is_chosen_by_its_code() {
        SeedChannel z, n;
        z.samples = Swing(2000);
        n.channel = "HHN";
        // The scale of 10 instead of 1000 makes the two channels differ, so reading the wrong one
        // is noticed.
        n.samples = Swing(2000, 10.0);
        const QString path = Path("three.mseed");
        WriteBytes(path, PackMiniSeed({z, n}, SeedEncoding::Steim2));
        RecordChoice choice;
        choice.channel = "HHN";
        const Record r = ReadRecord(path, choice);
        QCOMPARE(r.channel, QString("HHN"));
        QVERIFY(r.samples == n.samples);
        // The same channel can be named by its full dotted code as well as by the last part alone.
        choice.channel = "XX.TEST.00.HHZ";
        QVERIFY(ReadRecord(path, choice).samples == z.samples);

        // With two channels and no choice the reader must refuse the file instead of taking the
        // first.
        QVERIFY(ReadFailure(path).contains("several channels"));
        choice.channel = "BHE";
        const QString missing = ReadFailure(path, choice);
        QVERIFY2(missing.contains("channel BHE is not there") && missing.contains("HHN"),
                 qPrintable(missing));
    }

    void records_across_a_gap_keep_the_longer_stretch() {
        SeedChannel early, late;
        early.samples = Swing(700);
        // The longer stretch comes second, so a reader that simply kept the first one would fail.
        late.samples = Swing(2500, 500.0);
        late.startSeconds = early.startSeconds + 60.0; // 53 s of nothing in between
        const QString path = Path("gap.mseed");
        WriteBytes(path, PackMiniSeed({early, late}, SeedEncoding::Steim2));
        const Record r = ReadRecord(path, {});
        QCOMPARE(r.droppedSegments, 1);
        QVERIFY(r.samples == late.samples);
    }

    void start_and_end_cut_a_window() {
        const std::vector<double> samples = Swing(3000);
        const QString path = Path("window.sac");
        WriteBytes(path, SacBytes(samples, 100.0, "BHZ", false));
        RecordChoice choice;
        choice.start = 5.0;
        choice.end = 12.5;
        const Record r = ReadRecord(path, choice);
        // Both ends belong to the window: 5.0 s is sample 500 and 12.5 s is sample 1250, which
        // makes 1250 - 500 + 1 = 751.
        QCOMPARE(r.samples.size(), size_t(751));
        QCOMPARE(r.samples.front(), samples[500]);
        QCOMPARE(r.samples.back(), samples[1250]);
        // The 3000 samples end at 29.99 s, so this window lies wholly behind them.
        choice.start = 40.0;
        choice.end = 50.0;
        QVERIFY(ReadFailure(path, choice).contains("no samples between"));
    }

    void bad_files_are_refused_with_their_cause_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << "missing"
                                 << "No such file";
        QTest::newRow("empty") << "empty"
                               << "empty file";
        QTest::newRow("directory") << "directory"
                                   << "not a regular file";
        QTest::newRow("binary garbage") << "garbage"
                                        << "not a miniSEED, SAC or CSV record";
        QTest::newRow("truncated miniSEED") << "short-mseed"
                                            << "truncated miniSEED record";
        QTest::newRow("truncated SAC") << "short-sac"
                                       << "truncated SAC record";
        // The announced length would need more than 8 GB of samples. It has to be checked against
        // the real file size before it is relied on.
        QTest::newRow("SAC header announcing 2^31 samples") << "huge-sac"
                                                            << "truncated SAC record";
        QTest::newRow("CSV with a word among the numbers") << "bad-csv"
                                                           << "line 5: not a number";
        QTest::newRow("CSV times not evenly spaced") << "uneven-csv"
                                                     << "not evenly spaced";
        QTest::newRow("one value per line without a rate") << "no-rate"
                                                           << "needs --rate";
    }
    void bad_files_are_refused_with_their_cause() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        const QString path = Path("bad-" + kind);
        const std::vector<double> samples = Swing(1000);
        // The kind "missing" has no branch, so nothing is created at its path.
        if (kind == "empty") {
            WriteBytes(path, {});
        } else if (kind == "directory") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "garbage") {
            std::vector<char> bytes(4096);
            for (size_t i = 0; i < bytes.size(); ++i) {
                bytes[i] = char((i * 2654435761u) >> 13);
            }
            // Makes sure of a zero byte near the start, which a text table would not contain,
            // whatever the formula above yields.
            bytes[10] = '\0';
            WriteBytes(path, bytes);
        } else if (kind == "short-mseed") {
            SeedChannel c;
            c.samples = samples;
            std::vector<char> bytes = PackMiniSeed({c}, SeedEncoding::Int32);
            bytes.resize(bytes.size() - 100);
            WriteBytes(path, bytes);
        } else if (kind == "short-sac") {
            std::vector<char> bytes = SacBytes(samples, 100.0, "BHZ", true);
            // Ten bytes are two and a half 4-byte samples, so the data end inside a sample.
            bytes.resize(bytes.size() - 10);
            WriteBytes(path, bytes);
        } else if (kind == "huge-sac") {
            std::vector<char> bytes = SacBytes(samples, 100.0, "BHZ", false);
            const int32_t huge = 0x7fffffff;
            // Word 79 of the SAC header, at byte 316, is the number of samples. The value is
            // copied in the machine's own byte order, which fits the little-endian file on a
            // little-endian machine.
            std::memcpy(bytes.data() + 79 * 4, &huge, 4);
            WriteBytes(path, bytes);
        } else if (kind == "bad-csv") {
            const std::string text = "time,value\n0,1\n0.01,2\n0.02,3\n0.03,three\n";
            WriteBytes(path, {text.begin(), text.end()});
        } else if (kind == "uneven-csv") {
            // The steps are 0.01, 0.04 and 0.01 s.
            const std::string text = "0,1\n0.01,2\n0.05,3\n0.06,4\n";
            WriteBytes(path, {text.begin(), text.end()});
        } else if (kind == "no-rate") {
            WriteBytes(path, CsvBytes(samples, 100.0, false));
        }
        const QString failure = ReadFailure(path);
        QVERIFY2(failure.contains(cause), qPrintable(failure));
    }

    // A file beyond any record is refused by its size, before a byte of it is read; the
    // sparse file here takes no disk space.
    void a_huge_file_is_refused_by_its_size() {
        const QString path = Path("huge.mseed");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte above the limit, so the test also pins down where the limit lies.
        QVERIFY(file.resize(MaximumFileBytes + 1));
        file.close();
        QElapsedTimer timer;
        timer.start();
        const QString failure = ReadFailure(path);
        QVERIFY2(failure.startsWith("file too large"), qPrintable(failure));
        QVERIFY(timer.elapsed() < 5000);
    }

    // A FIFO with no writer would block a plain open and read for good.
    void a_fifo_is_refused_without_blocking() {
        const QString path = Path("fifo");
        // Mode 0600 lets the owner open the FIFO, so the refusal cannot come from its permissions.
        QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        QElapsedTimer timer;
        timer.start();
        const QString failure = ReadFailure(path);
        QVERIFY2(failure.contains("not a regular file"), qPrintable(failure));
        // A read that blocks for good would not get this far; the limit catches one that waits and
        // then gives up.
        QVERIFY(timer.elapsed() < 5000);
    }
};

QTEST_GUILESS_MAIN(ReadersTest)
#include "test_readers.moc"
