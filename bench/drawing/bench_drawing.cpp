// Times the two drawings on the 657 x 377 plot bitmap against the floor of one plain fill
// of a bitmap of that size (QImage::fill of a 32-bit RGB image, the format of the plot's
// bitmap), and prints how many fills each drawing costs.
#include "calibration/Quavindo_Header.h"
#include "window/Quavindo1.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// Mean wall time of one pass of the benchmark body, in nanoseconds.
struct Timing {
    qint64 elapsed = 0;
    qint64 passes = 0;
    double PerPass() const { return passes ? double(elapsed) / double(passes) : 0.0; }
};

} // namespace

class DrawingBench : public QObject {
    Q_OBJECT

    std::unique_ptr<TQuavindoForm> form;
    Timing illustration;
    Timing curve;
    Timing fill;

    template <class Body> void Measure(Timing& timing, Body body) {
        QElapsedTimer clock;
        clock.start();
        QBENCHMARK {
            body();
            ++timing.passes;
        }
        timing.elapsed += clock.nsecsElapsed();
    }

  private slots:
    void initTestCase() { form = std::make_unique<TQuavindoForm>(); }

    void decay_illustration() {
        Measure(illustration, [this] { form->PlotDampFig(); });
    }

    void response_curve_at_damping_0_707() {
        fs = 1.0;
        Ts = 1.0;
        Measure(curve, [this] { form->PlotDamp(0.707); });
    }

    void fill_of_the_whole_bitmap() {
        QImage bitmap(657, 377, QImage::Format_RGB32);
        bool white = true;
        Measure(fill, [&] {
            bitmap.fill(white ? Qt::white : Qt::black);
            white = !white;
        });
    }

    void cleanupTestCase() {
        std::printf("\nPer call: PlotDampFig %.0f ns, PlotDamp(0.707) %.0f ns, fill %.0f ns\n",
                    illustration.PerPass(), curve.PerPass(), fill.PerPass());
        if (fill.PerPass() > 0)
            std::printf("In fills of the bitmap: PlotDampFig %.1f, PlotDamp(0.707) %.1f\n",
                        illustration.PerPass() / fill.PerPass(), curve.PerPass() / fill.PerPass());
        form.reset();
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DrawingBench bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_drawing.moc"
