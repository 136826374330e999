/*
 * Draws each fitted record as one panel of a stacked image and can save the result as PNG. Each
 * panel scales itself to its own record, then paints in layers: baseline, samples, fitted curve,
 * extremes and captions, so later layers cover earlier ones. One painter is passed from panel to
 * panel, so pen, brush and render hints carry over unless they are reset. The panels only point to
 * their records and fits, which must outlive the call.
 */
#include "analysis/FitPlot.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int PanelWidth = 1200;
constexpr int PanelHeight = 360;
constexpr int Margin = 40;

// Maps record time and value into a panel's plot rectangle.
struct Frame {
    // Pixel y grows downwards, so values are measured up from the bottom edge. t1 must differ from
    // t0 and v1 from v0, as both differences are divisors.
    QRectF area;
    double t0, t1, v0, v1;
    QPointF At(double t, double v) const {
        return {area.left() + (t - t0) / (t1 - t0) * area.width(),
                area.bottom() - (v - v0) / (v1 - v0) * area.height()};
    }
};

// Expects non-null record and fit pointers, a positive sample rate and at least two samples, since
// the time axis ends at (n - 1) / rate and its length is a divisor.
void DrawPanel(QPainter& painter, const PlotPanel& panel, QRect box, bool texts) {
    const Record& record = *panel.record;
    const DecayFit& fit = *panel.fit;
    const std::vector<double>& x = record.samples;
    const double rate = record.sampleRate;
    const auto [low, high] = std::minmax_element(x.begin(), x.end());
    const double span = std::max(*high - *low, 1e-300);
    // The plot rectangle is 1140 by 300 pixels after the margins; 5 % of the value span is left
    // free above and below the samples.
    Frame frame{QRectF(box.adjusted(Margin, Margin / 2, -Margin / 2, -Margin)), 0.0,
                double(x.size() - 1) / rate, *low - 0.05 * span, *high + 0.05 * span};

    painter.fillRect(box, Qt::white);
    painter.setPen(QPen(Qt::lightGray, 1));
    painter.drawRect(frame.area);
    painter.drawLine(frame.At(frame.t0, fit.BaselineAt(frame.t0, rate)),
                     frame.At(frame.t1, fit.BaselineAt(frame.t1, rate)));

    // The samples: per pixel column the range they cover, so that long records stay legible.
    painter.setPen(QPen(QColor(80, 80, 80), 1));
    const int columns = int(frame.area.width());
    QPainterPath samples;
    for (int c = 0; c < columns; ++c) {
        // With 114000 samples and 1140 columns, column 1 covers samples 100 to 199. In a record
        // shorter than the column count, from + 1 still gives each column one sample.
        const size_t from = size_t(double(c) / columns * double(x.size()));
        const size_t to = std::max(from + 1, size_t(double(c + 1) / columns * double(x.size())));
        const auto [lo, hi] = std::minmax_element(
            x.begin() + std::ptrdiff_t(from), x.begin() + std::ptrdiff_t(std::min(to, x.size())));
        const double t = double(from) / rate;
        if (c == 0) {
            samples.moveTo(frame.At(t, *lo));
        }
        // A vertical stroke from minimum to maximum; the line to the next column's minimum joins
        // the strokes into one path.
        samples.lineTo(frame.At(t, *lo));
        samples.lineTo(frame.At(t, *hi));
    }
    painter.drawPath(samples);

    // The fitted curve over the fitted stretch, a few points per pixel.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0, 90, 255), 1.5));
    QPainterPath curve;
    const double from = double(fit.firstSample) / rate;
    // endSample is exclusive, so the last fitted sample is the one before it.
    const double to = double(fit.endSample - 1) / rate;
    // Four points per pixel: a fit over the whole record gets 4560. At least two are needed
    // because the loop divides by points - 1.
    const int points = std::max(2, int((to - from) / (frame.t1 - frame.t0) * columns * 4));
    for (int i = 0; i < points; ++i) {
        const double t = from + (to - from) * i / (points - 1);
        const QPointF p = frame.At(t, fit.ModelAt(t, rate));
        i == 0 ? curve.moveTo(p) : curve.lineTo(p);
    }
    painter.drawPath(curve);

    // The extremes: red circles, clipped ones hollow orange; the window's two picks bigger.
    for (size_t i = 0; i < fit.extremes.size(); ++i) {
        const Extreme& e = fit.extremes[i];
        // Extreme values are relative to the baseline, so it is added back to place the circle on
        // the trace. The bare sign later tells which side of the circle the number goes.
        const QPointF p = frame.At(e.time, e.value + fit.BaselineAt(e.time, rate));
        // Picks count extremes from 1, the vector from 0.
        const int number = int(i) + 1;
        const bool pick = number == fit.picks.N1 || number == fit.picks.Nx;
        painter.setPen(QPen(e.clipped ? QColor(255, 140, 0) : QColor(220, 0, 0), 1.5));
        painter.setBrush(e.clipped ? Qt::NoBrush : QBrush(QColor(220, 0, 0)));
        painter.drawEllipse(p, pick ? 5.0 : 3.0, pick ? 5.0 : 3.0);
        if (pick && texts) {
            painter.drawText(p + QPointF(7, e.value >= 0 ? -4 : 14), QString::number(number));
        }
    }
    // Without this reset the next panel's frame rectangle would be filled with the last circle's
    // brush.
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);

    if (texts) {
        painter.setPen(Qt::black);
        const QString heading =
            QStringLiteral("%1   f0 = %2 Hz ± %3   h = %4 ± %5   %6 extremes   residual RMS %7")
                .arg(panel.title)
                .arg(fit.frequency, 0, 'g', 7)
                .arg(fit.frequencySigma, 0, 'g', 2)
                .arg(fit.damping, 0, 'g', 6)
                .arg(fit.dampingSigma, 0, 'g', 2)
                .arg(fit.usedExtremes)
                .arg(fit.residualRms, 0, 'g', 3);
        painter.drawText(QPointF(box.left() + Margin, box.top() + Margin / 2 - 6), heading);
        painter.drawText(QPointF(frame.area.left(), frame.area.bottom() + 16),
                         QStringLiteral("0 s"));
        const QString end = QStringLiteral("%1 s").arg(frame.t1, 0, 'g', 5);
        painter.drawText(QPointF(frame.area.right() - 60, frame.area.bottom() + 16), end);
    }
}

} // namespace

QImage DrawFitPlot(const std::vector<PlotPanel>& panels) {
    QImage image(PanelWidth, PanelHeight * int(panels.size()), QImage::Format_RGB32);
    image.fill(Qt::white);
    const bool texts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    QPainter painter(&image);
    // Panel i starts at y = 360 * i, so two panels make an image of 1200 by 720.
    for (size_t i = 0; i < panels.size(); ++i) {
        DrawPanel(painter, panels[i], QRect(0, PanelHeight * int(i), PanelWidth, PanelHeight),
                  texts);
    }
    painter.end();
    return image;
}

bool WriteFitPlot(const QString& path, const std::vector<PlotPanel>& panels) {
    return DrawFitPlot(panels).save(path, "PNG");
}
