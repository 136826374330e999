// Times the two drawings on the 657 x 377 plot bitmap against two floors: one fill of
// the whole bitmap by the canvas's border-mode flood fill (on a white bitmap with nothing
// to stop it), and one plain fill of a 32-bit image of that size (QImage::fill), which is
// the clearing that both drawings start with. Figures are medians of repeated runs.
#include "../Median.h"

#include "calibration/Quavindo_Header.h"
#include "window/Quavindo1.h"

#include <QApplication>
#include <QImage>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TQuavindoForm form;

    const double illustration = MedianNanoseconds([&] { form.PlotDampFig(); });
    fs = 1.0;
    Ts = 1.0;
    const double curve = MedianNanoseconds([&] { form.PlotDamp(0.707); });

    TCanvas canvas(657, 377);
    canvas.Brush.Color = clWhite;
    // One black pixel in a corner, so that the fill runs its general course rather than
    // the shortcut for a bitmap with nothing drawn on it.
    canvas.SetPixel(0, 0, clBlack);
    const double floodFill = MedianNanoseconds([&] { canvas.FloodFill(326, 191, clBlack); });
    QImage bitmap(657, 377, QImage::Format_RGB32);
    bool white = true;
    const double plainFill = MedianNanoseconds([&] {
        bitmap.fill(white ? Qt::white : Qt::black);
        white = !white;
    });

    std::printf("\nDrawings on the plot bitmap (median of repeated runs):\n");
    PrintFigure("PlotDampFig (decay illustration)", illustration, "");
    PrintFigure("PlotDamp(0.707) with fs = 1 Hz, Ts = 1 s", curve, "");
    PrintFigure("floor: flood fill of the whole bitmap", floodFill, "");
    PrintFigure("floor: QImage::fill of a bitmap of that size", plainFill, "");
    PrintRatio("PlotDampFig / flood fill of the whole bitmap", illustration, floodFill,
               "goal: at most 5");
    PrintRatio("PlotDamp / flood fill of the whole bitmap", curve, floodFill, "goal: at most 5");
    PrintRatio("PlotDampFig / QImage::fill", illustration, plainFill, "");
    PrintRatio("PlotDamp / QImage::fill", curve, plainFill, "");
    return 0;
}
