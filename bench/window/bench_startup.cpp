// Start-up cost of the main window: the time from process start to the first painted frame
// and the peak memory, beside two floors of the same size: a bare Qt window with as many
// empty widgets and a picture of the plot's size, and a plain window with as many ordinary
// Qt controls of the main window's kinds, captions included.
//
//   bench_startup [runs]     measures all three, `runs` times each (default 15), and prints
//                            the medians and their ratios
//
// Each run is a child process of this program started in a mode of its own
// (`--child quavindo|bare|plain <start>`): the parent notes the monotonic clock just before
// it spawns the child and passes it on; the child reads the clock again once its first
// frame is painted, prints the difference and quits. The parent takes the child's peak
// resident memory from wait4. The kinds take turns so that drifts of the machine hit all
// alike.

#include "../ChildRun.h"
#include "../Median.h"
#include "window/Quavindo1.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kControlCount = 47;
constexpr int kDefaultRuns = 15;
// Marks the child's one line of result among whatever Qt prints.
constexpr const char* kReportPrefix = "first-paint-ns ";

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// A plain window of the main window's client size: 47 empty widgets and a white
// 657 x 377 picture drawn in its paint event.
// A window of the main window's client size with a white picture of the plot's size at
// the plot's place, drawn in its paint event.
class PictureWindow : public QWidget {
  public:
    PictureWindow() : picture_(657, 377, QImage::Format_RGB32) {
        picture_.fill(Qt::white);
        setGeometry(351, 128, 876, 565);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(216, 0, picture_);
    }

  private:
    QImage picture_;
};

// The bare window: 47 empty widgets beside the picture.
class BareWindow : public PictureWindow {
  public:
    BareWindow() {
        for (int i = 0; i < kControlCount; ++i)
            (new QWidget(this))->setGeometry(8 + (i % 4) * 50, 8 + (i / 4) * 40, 41, 24);
    }
};

// A window of the same size built from plain Qt widgets of the main window's kinds and
// numbers (5 group boxes, 7 radio buttons, 8 line edits, 2 spin boxes, 23 labels, a
// status bar and the picture), with short captions in the default font: what any Qt window
// showing this much costs, without the program's toolkit, fonts and drawings.
class PlainWindow : public PictureWindow {
  public:
    PlainWindow() {
        int placed = 0;
        auto place = [&](QWidget* widget) {
            widget->setGeometry(8 + (placed % 4) * 50, 8 + (placed / 4) * 40, 45, 26);
            ++placed;
        };
        for (int i = 0; i < 5; ++i)
            place(new QGroupBox(QStringLiteral("Group"), this));
        for (int i = 0; i < 7; ++i)
            place(new QRadioButton(QStringLiteral("Radio"), this));
        for (int i = 0; i < 8; ++i)
            place(new QLineEdit(this));
        for (int i = 0; i < 2; ++i)
            place(new QSpinBox(this));
        for (int i = 0; i < 23; ++i)
            place(new QLabel(QStringLiteral("Label %1").arg(i), this));
        auto* status = new QStatusBar(this);
        status->setGeometry(0, 544, 876, 21);
        status->showMessage(QStringLiteral(" Status"));
        place(new QWidget(this)); // the circuit picture's place
    }
};

// Reports the time since `startNs` and quits once the window's first paint is through.
class FirstPaintWatch : public QObject {
  public:
    FirstPaintWatch(QWidget* window, long long startNs) : window_(window), startNs_(startNs) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Runs after the whole frame, children included, is painted and flushed.
            QTimer::singleShot(0, [this] {
                std::printf("%s%lld\n", kReportPrefix, MonotonicNs() - startNs_);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

  private:
    QWidget* window_;
    long long startNs_;
    bool seen_ = false;
};

int RunChild(int argc, char* argv[], const std::string& kind, long long startNs) {
    QApplication application(argc, argv);
    QWidget* window = nullptr;
    if (kind == "quavindo")
        window = new TQuavindoForm;
    else if (kind == "plain")
        window = new PlainWindow;
    else
        window = new BareWindow;
    FirstPaintWatch watch(window, startNs);
    window->show();
    application.exec();
    delete window;
    return 0;
}

struct Sample {
    double milliseconds = 0;
    double maxRssMiB = 0;
};

// Runs one child and returns its time to the first frame and its peak memory. The child's
// standard output and error are shown only when the run fails.
bool RunOnce(const char* self, const char* kind, Sample& sample) {
    const ChildRun run = RunChildProcess(
        self, {self, "--child", kind, std::to_string(MonotonicNs())}, std::chrono::minutes(1));
    const size_t report = run.output.find(kReportPrefix);
    const long long elapsedNs =
        report == std::string::npos
            ? 0
            : std::atoll(run.output.c_str() + report + std::strlen(kReportPrefix));
    if (!run.succeeded || elapsedNs <= 0) {
        std::fprintf(stderr, "bench_startup: the %s run failed; it printed:\n%s\n", kind,
                     run.output.c_str());
        return false;
    }
    sample.milliseconds = double(elapsedNs) / 1e6;
    sample.maxRssMiB = run.maxRssMiB;
    return true;
}

int RunParent(const char* self, int runs) {
    const char* const kinds[] = {"quavindo", "bare", "plain"};
    std::vector<double> times[3], memory[3];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 3; ++k) {
            Sample sample;
            if (!RunOnce(self, kinds[k], sample))
                return 1;
            times[k].push_back(sample.milliseconds);
            memory[k].push_back(sample.maxRssMiB);
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    double time[3], rss[3];
    for (int k = 0; k < 3; ++k) {
        time[k] = Median(times[k]);
        rss[k] = Median(memory[k]);
    }
    std::printf("start to first painted frame, medians of %d runs (platform %s)\n", runs,
                platform && *platform ? platform : "default");
    std::printf("  %-44s %9s %12s\n", "", "time", "max RSS");
    std::printf("  %-44s %6.1f ms %8.1f MiB\n", "Quavindo main window", time[0], rss[0]);
    std::printf("  %-44s %6.1f ms %8.1f MiB\n", "bare window, 47 empty widgets + image", time[1],
                rss[1]);
    std::printf("  %-44s %6.1f ms %8.1f MiB\n", "plain window, 47 Qt controls + image", time[2],
                rss[2]);
    std::printf("  %-44s %9.2f %12.2f   goal: at most 1.10\n", "ratio Quavindo / plain window",
                time[0] / time[2], rss[0] / rss[2]);
    std::printf("  %-44s %9.2f %12.2f\n", "ratio Quavindo / bare window", time[0] / time[1],
                rss[0] / rss[1]);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, argv[2], std::atoll(argv[3]));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    // /proc/self/exe: the children are this very program, wherever it was started from.
    return RunParent("/proc/self/exe", runs);
}
