// Loading a circuit picture from hostile files in the working directory: the time of the
// load and the peak memory of the process, for each kind of file, beside a good picture
// and a process that loads nothing.
//
//   bench_pictures [runs]     measures every case `runs` times (default 5) and prints the
//                             medians
//
// Each load runs in a child process of this program (`--child <file>`), so that the peak
// resident memory that wait4 gives belongs to that load alone. The child builds a picture
// area of the window's size (305 x 241), loads the file, and prints the time the load took
// and its outcome. A child that has not finished after a few seconds is killed and its
// case reported as blocked.

#include "../ChildRun.h"
#include "../Median.h"
#include "PictureFiles.h"

#include "toolkit/TImage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultRuns = 5;
constexpr auto kChildTimeLimit = std::chrono::seconds(5);
// Marks the child's one line of result among whatever Qt prints.
constexpr const char* kReportPrefix = "load-ns ";
// The case of a child that loads no picture at all: the floor of the peak memory.
constexpr const char* kNothing = "-";

long long MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int RunChild(int argc, char* argv[], const char* file) {
    QApplication application(argc, argv);
    QWidget window;
    TImage image(&window);
    image.resize(305, 241);
    std::string outcome = "loaded";
    const long long start = MonotonicNs();
    if (std::strcmp(file, kNothing) != 0) {
        try {
            image.LoadPicture(QString::fromLocal8Bit(file));
        } catch (const EFOpenError& error) {
            outcome = error.what();
        }
    } else {
        outcome = "nothing loaded";
    }
    const long long elapsed = MonotonicNs() - start;
    std::printf("%s%lld %s\n", kReportPrefix, elapsed, outcome.c_str());
    std::fflush(stdout);
    return 0;
}

struct Sample {
    bool blocked = false;
    double milliseconds = 0;
    double maxRssMiB = 0;
    std::string outcome;
};

// Runs one child in the mode (--child or --write) on the file and waits for it at most
// kChildTimeLimit. A --write child reports nothing and counts when it exits with 0.
bool RunOnce(const char* self, const char* mode, const std::string& file, Sample& sample) {
    const ChildRun run =
        RunChildProcess(self, {self, mode, file},
                        std::chrono::duration_cast<std::chrono::milliseconds>(kChildTimeLimit));
    if (!run.started)
        return false;
    sample.maxRssMiB = run.maxRssMiB;
    if (run.killed) {
        sample.blocked = true;
        sample.outcome = "still loading after 5 s, killed";
        return true;
    }
    if (run.succeeded && std::strcmp(mode, "--write") == 0)
        return true;
    const size_t report = run.output.find(kReportPrefix);
    if (!run.succeeded || report == std::string::npos) {
        std::fprintf(stderr, "bench_pictures: the run on %s failed; it printed:\n%s\n",
                     file.c_str(), run.output.c_str());
        return false;
    }
    char* rest = nullptr;
    const long long elapsedNs =
        std::strtoll(run.output.c_str() + report + std::strlen(kReportPrefix), &rest, 10);
    std::string outcome = rest && *rest == ' ' ? rest + 1 : "";
    sample.milliseconds = double(elapsedNs) / 1e6;
    sample.outcome = outcome.substr(0, outcome.find('\n'));
    return true;
}

struct Case {
    const char* what;
    std::string file;
};

// The cases in the order printed, by the names of their files in the folder.
std::vector<Case> Cases(const std::string& folder) {
    auto in = [&folder](const char* name) { return folder + "/" + name; };
    return {{"no load (floor of the process)", kNothing},
            {"good JPEG 305 x 241", in("good.jpg")},
            {"empty file", in("empty.jpg")},
            {"PNG picture named .jpg", in("png.jpg")},
            {"4 KB of random bytes", in("noise.jpg")},
            {"JPEG start and end, no picture", in("corrupt.jpg")},
            {"JPEG 305 x 241 cut in half", in("cut.jpg")},
            {"progressive, claims 5792 x 5792, 3000 empty scans", in("huge.jpg")},
            {"progressive, claims 65000 x 65000, 10 empty scans", in("giant.jpg")},
            {"progressive, 1220 x 964, 3000 empty scans", in("scans.jpg")},
            {"progressive, 1220 x 964, 100 empty scans (the limits)", in("limits.jpg")},
            {"good JPEG 1220 x 964 (the size limit)", in("large.jpg")},
            {"9 MiB file beginning like a JPEG", in("long.jpg")},
            {"FIFO without a writer", in("fifo.jpg")},
            {"directory", in("folder.jpg")}};
}

// Writes the files of Cases into the folder. Runs in a child of its own, so that the
// parent, whose peak memory every child inherits at its start, stays small.
int WriteFiles(int argc, char* argv[], const char* folderPath) {
    using namespace PictureFiles;
    QCoreApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(folderPath));
    bool written = true;
    auto write = [&](const char* name, const QByteArray& bytes) {
        written = WritePictureFile(folder.filePath(QString::fromLatin1(name)), bytes) && written;
    };
    write("good.jpg", GoodJpeg(QSize(305, 241)));
    write("empty.jpg", QByteArray());
    write("png.jpg", PngPicture(QSize(305, 241)));
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) * 31 % 251);
    write("noise.jpg", noise);
    write("corrupt.jpg", CorruptJpeg());
    write("cut.jpg", TruncatedJpeg(QSize(305, 241)));
    write("huge.jpg", ProgressiveJpegWithEmptyScans(QSize(5792, 5792), 3000));
    write("giant.jpg", ProgressiveJpegWithEmptyScans(QSize(65000, 65000), 10));
    write("scans.jpg", ProgressiveJpegWithEmptyScans(QSize(1220, 964), 3000));
    write("limits.jpg", ProgressiveJpegWithEmptyScans(QSize(1220, 964), 100));
    write("large.jpg", GoodJpeg(QSize(1220, 964)));
    write("long.jpg", GoodJpeg(QSize(305, 241)) + QByteArray(9 << 20, '\0'));
    written = MakeFifo(folder.filePath(QStringLiteral("fifo.jpg"))) && written;
    written = folder.mkdir(QStringLiteral("folder.jpg")) && written;
    if (!written)
        std::fprintf(stderr, "bench_pictures: cannot write the files into %s\n", folderPath);
    return written ? 0 : 1;
}

int RunParent(const char* self, int runs) {
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const std::string folderPath = folder.path().toStdString();
    Sample written;
    if (!RunOnce(self, "--write", folderPath, written) || written.blocked)
        return 1;
    const std::vector<Case> cases = Cases(folderPath);
    // Outcomes name the files by full path; the temporary folder is shown as ".".
    auto shortened = [&folderPath](std::string text) {
        for (size_t at; (at = text.find(folderPath)) != std::string::npos;)
            text.replace(at, folderPath.size(), ".");
        return text;
    };

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("loading a picture into a 305 x 241 picture area, medians of %d runs "
                "(platform %s)\n",
                runs, platform && *platform ? platform : "default");
    std::printf("  goal: every case under 500 ms and under 64 MiB peak\n");
    std::printf("  %-52s %10s %10s  %s\n", "file", "load", "max RSS", "outcome");
    for (const Case& c : cases) {
        std::vector<double> times, memory;
        Sample sample;
        for (int i = 0; i < runs; ++i) {
            if (!RunOnce(self, "--child", c.file, sample))
                return 1;
            times.push_back(sample.milliseconds);
            memory.push_back(sample.maxRssMiB);
            if (sample.blocked)
                break; // one blocked run tells it all
        }
        if (sample.blocked)
            std::printf("  %-52s %10s %6.1f MiB  %s\n", c.what, "blocked", Median(memory),
                        shortened(sample.outcome).c_str());
        else
            std::printf("  %-52s %7.2f ms %6.1f MiB  %s\n", c.what, Median(times), Median(memory),
                        shortened(sample.outcome).c_str());
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0)
        return WriteFiles(argc, argv, argv[2]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    // /proc/self/exe: the children are this very program, wherever it was started from.
    return RunParent("/proc/self/exe", runs);
}
