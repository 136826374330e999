// The two drawings on the plot image DampImage: the decay illustration with its numbered
// turning points, shown while the records are entered, and the response curve of the
// calibrated instrument, shown with the results.
//
// Both drawings start from a plot cleared completely to white, so nothing of an earlier
// drawing (a period mark, a marker) stays to be taken for a reading. Every real formula
// runs in checked extended arithmetic in the order written, so a fault is raised at the
// operation that causes it.
#include "window/Quavindo1.h"

#include "calibration/Extended.h"
#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <string>

namespace {

// Value of the illustration's damped sine at index k, in pixels, upward positive:
// (exp(-0.003 k) * PlotMid) * sin(20 k / PlotRight).
int32_t WaveValue(int32_t k) {
    const Extended decay = Exp(Extended(-0.003L) * k);
    const Extended phase = Extended(20 * k) / PlotRight;
    return RoundToInt(decay * PlotMid * Sin(phase));
}

// Turns the whole bitmap white.
void ClearPlot(TCanvas* canvas) {
    canvas->Brush.Color = clWhite;
    canvas->FillRect(0, 0, canvas->Width(), canvas->Height());
}

// The black vertical axis at PlotLeft, from PlotTop to just above PlotBottom.
void DrawVerticalAxis(TCanvas* canvas) {
    canvas->Pen.Color = clBlack;
    canvas->MoveTo(PlotLeft, PlotTop);
    canvas->LineTo(PlotLeft, PlotBottom);
}

// The first turning point: a solid red block from the left of the plot to 20 pixels past
// index i, laid over whatever is there. The pen stays red.
void DrawStartBlock(TCanvas* canvas, int32_t i) {
    canvas->Pen.Color = clRed;
    canvas->Rectangle(PlotLeft + 3, PlotTop + 5, PlotLeft + i + 20, PlotBottom - 5);
    canvas->Brush.Color = clRed;
    canvas->FloodFill(PlotLeft + 5, PlotMid, clRed);
    canvas->Brush.Color = clWhite;
}

// A later turning point at index i: a marker line of 25 pixels pointing away from the
// wave (up at a maximum, down otherwise) and the label "A" with the number of the turning
// points before it. The pen ends back on the wave point.
void MarkTurningPoint(TCanvas* canvas, int32_t i) {
    MarkerOffset = CurY > 0 ? 25 : -25;
    canvas->MoveTo(PlotLeft + i, PlotY + PlotMid);
    canvas->LineTo(PlotLeft + i, PlotY + PlotMid - MarkerOffset);
    NumText = IntToText(ExtremumCount - 1, 2);
    MarkerOffset = MarkerOffset / 2;
    // The label's x is the bare index, not PlotLeft + i: the box starts 12 - PlotLeft
    // pixels right of the marker line.
    canvas->TextOut(i + 12, PlotY + PlotMid - MarkerOffset, "A" + NumText);
    canvas->MoveTo(PlotLeft + i, PlotY + PlotMid);
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

void TQuavindoForm::GraphInit() {
    PlotLeft = 5;
    PlotTop = 5;
    PlotRight = DampImage->width() - 5;
    PlotBottom = DampImage->height() - 5;
    PlotMid = PlotBottom / 2;
}

void TQuavindoForm::PlotDampFig() {
    TCanvas* canvas = DampImage->Canvas();

    ExtremumCount = 1;
    SlopeSign = 1;
    ClearPlot(canvas);
    canvas->Font.Style = TFontStyle::Regular;
    canvas->Font.Color = clBlue;

    TempInt = PlotLeft + 50;
    // Each index's wave value is the previous index's successor value: computed once.
    int32_t next = TempInt <= PlotRight - 5 ? WaveValue(TempInt) : 0;
    for (int32_t i = TempInt; i <= PlotRight - 5; ++i) {
        canvas->Pen.Color = clBlue;
        CurY = next;
        NextY = next = WaveValue(i + 1);
        PlotY = -CurY;
        if (i == TempInt) {
            StartY = PlotY + PlotMid;
            canvas->MoveTo(PlotLeft + i, PlotY + PlotMid);
        } else {
            canvas->LineTo(PlotLeft + i, PlotY + PlotMid);
        }

        // A turning point is the last index before the wave turns the awaited way: down
        // after a maximum while SlopeSign is +1, up after a minimum while it is -1.
        if ((CurY - NextY) * SlopeSign > 0) {
            if (ExtremumCount == 1)
                DrawStartBlock(canvas, i);
            else
                MarkTurningPoint(canvas, i);
            ExtremumCount = ExtremumCount + 1;
            SlopeSign = -SlopeSign;
        }
    }

    canvas->Pen.Style = TPenStyle::psSolid;
    DrawVerticalAxis(canvas);
    canvas->MoveTo(PlotLeft, PlotMid);
    canvas->LineTo(PlotRight, PlotMid);

    // Lead-in stroke from the origin of the axes to the first point of the wave.
    canvas->Pen.Color = clBlue;
    canvas->MoveTo(PlotLeft, PlotMid);
    canvas->LineTo(PlotLeft + 20, PlotTop + 5);
    canvas->LineTo(PlotLeft + 30, PlotBottom - 5);
    canvas->LineTo(PlotLeft + TempInt, StartY);
    DampImage->setAccessibleDescription(
        QStringLiteral("Illustration of a free decay: the turning points of the swing are "
                       "numbered A1, A2, A3 and so on, as the maxima are counted"));
}

void TQuavindoForm::PlotDamp(double D) {
    // Angular frequency of the damped swing [rad/s] and the horizontal scale that fits two
    // natural periods into the plot. Both come before anything is drawn, so a scale that
    // leaves the 32-bit range faults with the old picture still in place.
    const double DampedOmega =
        ToDouble(Sqrt(Extended(1) - Extended(D) * D) * (Extended(2) * Pi * fs));
    const int32_t PixelsPerSecond = RoundToInt(Extended(PlotRight - PlotLeft) * fs / 2);

    TCanvas* canvas = DampImage->Canvas();
    ClearPlot(canvas);
    // The illustration's vertical axis stands beside the curve, under it as before.
    DrawVerticalAxis(canvas);

    // Point i shows the time i / PixelsPerSecond after release. A zero scale faults at the
    // first point, leaving the cleared plot with its axis.
    for (int32_t i = 1; i <= PlotRight - PlotLeft; ++i) {
        canvas->Pen.Color = clBlue;
        const Extended decay = Exp(-Extended(D) * 2 * Pi * fs * i / PixelsPerSecond);
        const Extended phase = Extended(i) * DampedOmega / PixelsPerSecond;
        CurY = RoundToInt(decay * PlotMid * Cos(phase));
        PlotY = -CurY;
        if (i == 1)
            canvas->MoveTo(PlotLeft + i, PlotY + PlotMid);
        else
            canvas->LineTo(PlotLeft + i, PlotY + PlotMid);
    }

    canvas->Pen.Color = clBlack;
    canvas->MoveTo(PlotLeft, PlotMid);
    canvas->LineTo(PlotRight, PlotMid);

    // Period mark, 30 pixels down from the zero line. Its x counts from the image's left
    // edge, not from PlotLeft.
    const int32_t MarkX = RoundToInt(Extended(PixelsPerSecond) * Ts);
    canvas->MoveTo(MarkX, PlotMid);
    canvas->LineTo(MarkX, PlotMid + 30);
    canvas->TextOut(MarkX, PlotMid + 30, "Ts");
    DampImage->setAccessibleDescription(QString::fromStdString(
        "Free decay of the calibrated instrument for damping " + Trimmed(RealToText(D)) +
        ", natural period Ts " + Trimmed(RealToText(Ts)) + " seconds"));
}
