// The drawing canvas: exact pixels of lines, rectangles, fills and texts, and clipping of
// coordinates far outside the bitmap.
#include "toolkit/TCanvas.h"

#include <QFontMetrics>
#include <QSet>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Paints on small bitmaps and reads the pixels back, so that a wrong edge, a gap or a stray pixel
// fails a test. The tests set Pen, Brush or Font on a canvas of their own, call the drawing
// methods and compare the result through PixelsOf, CountOf or a loop over the bitmap. No canvas is
// shared, so the order of the tests does not matter. A function ending in _data fills the table of
// rows for the test of the same name, which runs once for each row. The two limits below serve as
// coordinates that make careless int arithmetic overflow.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// The pixels of a colour, as points.
QList<QPoint> PixelsOf(const TCanvas& canvas, TColor color) {
    // The comparison is exact, so a pixel of a blended shade counts for neither of the colours it
    // lies between.
    QList<QPoint> points;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) == color)
                points << QPoint(x, y);
    return points;
}

int CountOf(const TCanvas& canvas, TColor color) {
    return int(PixelsOf(canvas, color).size());
}

} // namespace

class CanvasTest : public QObject {
    Q_OBJECT

  private slots:
    void new_canvas_is_white_with_white_brush_black_solid_pen_and_small_font() {
        TCanvas canvas(20, 10);
        // 20 * 10 = 200, so not one pixel may differ from white.
        QCOMPARE(CountOf(canvas, clWhite), 200);
        QCOMPARE(canvas.Brush.Color, clWhite);
        QCOMPARE(canvas.Pen.Color, clBlack);
        QVERIFY(canvas.Pen.Style == TPenStyle::psSolid);
        // QFontInfo describes the font that was really matched, where the QFont itself would only
        // repeat the size asked for.
        QCOMPARE(QFontInfo(canvas.CurrentFont()).pixelSize(), 11);
        QVERIFY(!canvas.CurrentFont().bold());
    }

    // The rows cover both directions of each axis, slants on either side of 45 degrees and the
    // shortest line. All points lie inside the 30 x 20 canvas, so clipping never lowers the pixel
    // count.
    void line_leaves_out_its_end_pixel_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("horizontal to the right") << QPoint(2, 5) << QPoint(12, 5);
        QTest::newRow("horizontal to the left") << QPoint(12, 5) << QPoint(2, 5);
        QTest::newRow("vertical downward") << QPoint(4, 1) << QPoint(4, 15);
        QTest::newRow("vertical upward") << QPoint(4, 15) << QPoint(4, 1);
        QTest::newRow("diagonal") << QPoint(1, 1) << QPoint(9, 9);
        QTest::newRow("shallow slant") << QPoint(0, 2) << QPoint(17, 7);
        QTest::newRow("steep slant upward") << QPoint(3, 18) << QPoint(8, 0);
        QTest::newRow("lead-in stroke of the plot") << QPoint(5, 18) << QPoint(25, 1);
        QTest::newRow("one pixel long") << QPoint(6, 6) << QPoint(7, 6);
    }
    void line_leaves_out_its_end_pixel() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        TCanvas canvas(30, 20);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
        // The pen arrives at the end point although that pixel stays white; the next LineTo starts
        // there and paints it.
        QCOMPARE(canvas.PenPos(), to);
        QCOMPARE(canvas.Pixel(from.x(), from.y()), clBlack);
        QCOMPARE(canvas.Pixel(to.x(), to.y()), clWhite);

        // One pixel for each step along the longer axis, each the nearest to the exact line.
        const int dx = to.x() - from.x();
        const int dy = to.y() - from.y();
        // From (5, 18) to (25, 1), dx is 20 and dy is -17, which gives 20 steps and so 20 black
        // pixels, the start included and the end not.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        const QList<QPoint> drawn = PixelsOf(canvas, clBlack);
        QCOMPARE(int(drawn.size()), steps);
        for (const QPoint& p : drawn) {
            // Dividing by the longer extent also keeps the divisor from being zero, as no row has
            // equal end points.
            if (std::abs(dx) >= std::abs(dy)) {
                // From (0, 2) to (17, 7), column 5 gives 2 + 5 * 5 / 17 = 3.47: row 3 passes, row
                // 4 is 0.53 away and fails.
                const double exactY = from.y() + double(dy) * (p.x() - from.x()) / dx;
                // The limit includes 0.5, so at an exact tie either neighbour passes. The line
                // from (5, 18) to (25, 1) has one in column 15, at 9.5.
                QVERIFY2(std::abs(p.y() - exactY) <= 0.5, qPrintable(QString::number(p.x())));
            } else {
                const double exactX = from.x() + double(dx) * (p.y() - from.y()) / dy;
                QVERIFY2(std::abs(p.x() - exactX) <= 0.5, qPrintable(QString::number(p.y())));
            }
        }
    }

    void line_to_current_position_draws_nothing() {
        TCanvas canvas(10, 10);
        canvas.MoveTo(4, 4);
        // The start is also the end pixel, which is left out, so not even a dot appears.
        canvas.LineTo(4, 4);
        QCOMPARE(CountOf(canvas, clWhite), 100);
    }

    void clear_pen_draws_nothing_but_moves_the_pen() {
        TCanvas canvas(10, 10);
        canvas.Pen.Style = TPenStyle::psClear;
        canvas.MoveTo(0, 0);
        canvas.LineTo(9, 9);
        QCOMPARE(canvas.PenPos(), QPoint(9, 9));
        QCOMPARE(CountOf(canvas, clWhite), 100);
    }

    void consecutive_lines_join_without_gap_or_overlap() {
        TCanvas canvas(20, 20);
        canvas.MoveTo(2, 2);
        canvas.LineTo(10, 2);
        canvas.LineTo(10, 10);
        // Columns 2 to 9 of row 2 make 8 pixels and rows 2 to 9 of column 10 make 8 more. The
        // corner (10, 2) belongs to the second line alone.
        QCOMPARE(CountOf(canvas, clBlack), 16);
        QCOMPARE(canvas.Pixel(10, 2), clBlack);
        QCOMPARE(canvas.Pixel(10, 10), clWhite);
    }

    void rectangle_outlines_columns_x1_to_x2_minus_one_and_fills_inside() {
        TCanvas canvas(12, 12);
        canvas.Pen.Color = clRed;
        canvas.Brush.Color = clBlue;
        // Parks the pen away from the corners, so that a Rectangle that moved it would be noticed
        // below.
        canvas.MoveTo(1, 1);
        canvas.Rectangle(2, 3, 7, 9);
        QCOMPARE(canvas.PenPos(), QPoint(1, 1));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= 2 && x <= 6 && y >= 3 && y <= 8;
                const bool edge = x == 2 || x == 6 || y == 3 || y == 8;
                // The test for inside must come first: edge alone is also true outside the
                // rectangle, as at (2, 0).
                const TColor expected = !inside ? clWhite : edge ? clRed : clBlue;
                QVERIFY2(canvas.Pixel(x, y) == expected,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
    }

    // A QRect built from two points keeps them as given, swapped or not, so the four corner values
    // reach FillRect unchanged. Only the corners are read back: the width of the row from kIntMin
    // to kIntMax would not fit in an int.
    void fill_rect_covers_columns_x1_to_x2_minus_one_with_the_brush_only_data() {
        QTest::addColumn<QRect>("corners"); // x1, y1 as the top left, x2, y2 as the bottom right
        QTest::addColumn<QRect>("filled");
        QTest::newRow("inside") << QRect(QPoint(2, 3), QPoint(7, 9)) << QRect(2, 3, 5, 6);
        QTest::newRow("corners swapped") << QRect(QPoint(7, 9), QPoint(2, 3)) << QRect(2, 3, 5, 6);
        QTest::newRow("whole bitmap and beyond")
            << QRect(QPoint(kIntMin, -5), QPoint(kIntMax, 40)) << QRect(0, 0, 12, 12);
        // With x1 equal to x2 there is no column to fill, and the default QRect contains no point.
        QTest::newRow("empty") << QRect(QPoint(4, 4), QPoint(4, 9)) << QRect();
    }
    void fill_rect_covers_columns_x1_to_x2_minus_one_with_the_brush_only() {
        QFETCH(QRect, corners);
        QFETCH(QRect, filled);
        TCanvas canvas(12, 12);
        canvas.SetPixel(5, 5, clBlack); // black pixels are covered like any other
        canvas.Brush.Color = clBlue;
        // Red appears in no expected pixel, so an outline drawn with the pen would fail the loop.
        canvas.Pen.Color = clRed;
        canvas.MoveTo(1, 1);
        canvas.FillRect(corners.left(), corners.top(), corners.right(), corners.bottom());
        QCOMPARE(canvas.PenPos(), QPoint(1, 1));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // (5, 5) lies inside the filled area of the first three rows and must turn blue
                // there; in the empty row it has to stay black.
                const TColor expected = filled.contains(x, y) ? clBlue
                                        : x == 5 && y == 5    ? clBlack
                                                              : clWhite;
                QVERIFY2(canvas.Pixel(x, y) == expected,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        // A flood fill after it still stops at the border colour.
        canvas.Pen.Color = clBlack;
        canvas.MoveTo(0, 11);
        // The end x of 12 is one past the last column, so row 11 becomes black from side to side.
        canvas.LineTo(12, 11);
        canvas.Brush.Color = clYellow;
        canvas.FloodFill(0, 0, clBlack);
        QCOMPARE(canvas.Pixel(3, 11), clBlack);
    }

    void flood_fill_stops_at_border_colour_and_keeps_it() {
        TCanvas canvas(20, 20);
        canvas.Rectangle(4, 4, 14, 12); // black outline, white inside
        canvas.Brush.Color = clRed;
        canvas.MoveTo(0, 0);
        canvas.FloodFill(8, 8, clBlack);
        // The rectangle spans columns 4 to 13 and rows 4 to 11. Without its outline, 8 columns and
        // 6 rows remain.
        QCOMPARE(CountOf(canvas, clRed), 8 * 6);
        QCOMPARE(CountOf(canvas, clBlack), 2 * 10 + 2 * 6);
        QCOMPARE(canvas.Pixel(8, 8), clRed);
        QCOMPARE(canvas.Pixel(2, 2), clWhite);
        QCOMPARE(canvas.PenPos(), QPoint(0, 0));
    }

    void flood_fill_crosses_other_colours_up_to_the_border() {
        TCanvas canvas(20, 20);
        canvas.Pen.Color = clRed;
        canvas.Rectangle(0, 0, 20, 20);
        canvas.Pen.Color = clBlue;
        canvas.MoveTo(1, 10);
        // The line ends before column 19, so the red outline stays closed. It cuts the inside in
        // two, and the yellow reaches the lower half only by painting over blue.
        canvas.LineTo(19, 10);
        canvas.Brush.Color = clYellow;
        canvas.FloodFill(5, 5, clRed);
        // The 20 x 20 outline leaves 18 * 18 = 324 pixels, those of the blue line among them.
        QCOMPARE(CountOf(canvas, clYellow), 18 * 18);
        QCOMPARE(CountOf(canvas, clBlue), 0);
    }

    void flood_fill_with_brush_of_the_areas_own_colour_ends() {
        TCanvas canvas(50, 40);
        canvas.MoveTo(0, 20);
        canvas.LineTo(50, 20);
        // Painted pixels look the same as unpainted ones here, so a fill that recognised finished
        // pixels by their colour alone could go on for ever.
        canvas.FloodFill(10, 10, clBlack); // white brush on white
        QCOMPARE(CountOf(canvas, clWhite), 50 * 39);
        QCOMPARE(CountOf(canvas, clBlack), 50);
    }

    // Besides a seed on the black line, the rows take one just left of the bitmap, one on the
    // first row below it, and one at the limits of int.
    void flood_fill_on_border_colour_or_outside_paints_nothing_data() {
        QTest::addColumn<QPoint>("seed");
        QTest::newRow("seed of the border colour") << QPoint(5, 5);
        QTest::newRow("seed left of the bitmap") << QPoint(-1, 3);
        QTest::newRow("seed below the bitmap") << QPoint(3, 10);
        QTest::newRow("seed far outside") << QPoint(kIntMin, kIntMax);
    }
    void flood_fill_on_border_colour_or_outside_paints_nothing() {
        QFETCH(QPoint, seed);
        TCanvas canvas(10, 10);
        canvas.MoveTo(0, 5);
        canvas.LineTo(10, 5);
        canvas.Brush.Color = clRed;
        canvas.FloodFill(seed.x(), seed.y(), clBlack);
        QCOMPARE(CountOf(canvas, clRed), 0);
    }

    void flood_fill_does_not_step_to_diagonal_neighbours() {
        TCanvas canvas(10, 10);
        canvas.MoveTo(0, 0);
        canvas.LineTo(10, 10); // the diagonal x == y
        canvas.Brush.Color = clRed;
        canvas.FloodFill(9, 0, clBlack);
        // The ten black pixels leave 90, 45 on each side. Black pixels touch only at their
        // corners, so a fill with diagonal steps would slip through, for example from (1, 0) to
        // (0, 1).
        QCOMPARE(CountOf(canvas, clRed), 45);
        QCOMPARE(canvas.Pixel(0, 9), clWhite);
    }

    // A winding path a million pixels long: a fill that recursed per pixel would run out
    // of stack here.
    void flood_fill_follows_long_winding_path() {
        const int size = 1000;
        TCanvas canvas(size, size);
        for (int x = 1; x < size; x += 2) {
            // Walls stand in the odd columns with gaps at alternate ends: the wall at x = 1 is
            // open in row 999, the one at x = 3 in row 0. The fill has to run the full height of
            // each corridor to reach the next.
            const bool gapAtTop = (x / 2) % 2 == 1;
            canvas.MoveTo(x, gapAtTop ? 1 : 0);
            canvas.LineTo(x, gapAtTop ? size : size - 1);
        }
        const int border = CountOf(canvas, clBlack);
        canvas.Brush.Color = clBlue;
        canvas.FloodFill(0, 0, clBlack);
        // The 500 walls of 999 pixels leave 1,000,000 - 499,500 = 500,500 pixels, all of which
        // must be reached.
        QCOMPARE(CountOf(canvas, clBlue), size * size - border);
    }

    void drawing_far_outside_is_clipped() {
        TCanvas canvas(16, 12);
        // The two ends lie 2^32 - 1 apart on each axis, more than an int holds. The visible part
        // must still fall exactly on x == y, from (0, 0) to (11, 11).
        canvas.MoveTo(kIntMin, kIntMin);
        canvas.LineTo(kIntMax, kIntMax);
        QCOMPARE(canvas.Pixel(0, 0), clBlack);
        QCOMPARE(canvas.Pixel(11, 11), clBlack);
        QCOMPARE(canvas.Pixel(11, 10), clWhite);
        QCOMPARE(CountOf(canvas, clBlack), 12);

        canvas.Pen.Color = clRed;
        canvas.MoveTo(-1000000000, 3);
        canvas.LineTo(1000000000, 3);
        // One pixel for each of the 16 columns, including the one where the red line replaces
        // black at (3, 3).
        QCOMPARE(CountOf(canvas, clRed), 16);

        canvas.Pen.Color = clBlue;
        canvas.MoveTo(kIntMax, kIntMin);
        canvas.LineTo(kIntMax, kIntMax);
        canvas.MoveTo(-5, -5);
        canvas.LineTo(-5, 100);
        QCOMPARE(CountOf(canvas, clBlue), 0);
    }

    void rectangle_and_text_far_outside_are_clipped() {
        TCanvas canvas(16, 12);
        canvas.Brush.Color = clYellow;
        // The outline falls outside the bitmap, so only the brush shows, on all 192 pixels.
        canvas.Rectangle(kIntMin, kIntMin, kIntMax, kIntMax);
        QCOMPARE(CountOf(canvas, clYellow), 16 * 12);

        // The colour changes so that a stray pixel from the calls below would lower the yellow
        // count.
        canvas.Brush.Color = clBlue;
        canvas.TextOut(kIntMax - 2, kIntMax - 2, "A 1");
        // The start plus the text's advance would exceed the int range; the pen stops at kIntMax
        // instead of wrapping round to a negative x.
        QCOMPARE(canvas.PenPos(), QPoint(kIntMax, kIntMax - 2));
        canvas.TextOut(kIntMin, kIntMin, "A 1");
        canvas.Rectangle(kIntMax - 1, 0, kIntMax, 12);
        QCOMPARE(CountOf(canvas, clYellow), 16 * 12);
    }

    void text_fills_box_of_its_advance_and_font_height_and_moves_pen() {
        TCanvas canvas(60, 40);
        canvas.Brush.Color = clYellow;
        canvas.Font.Color = clBlue;
        const std::string text = "A 1";
        // Measured from the canvas's own font, so the expected box follows whatever font the
        // machine supplies.
        const QFontMetrics metrics(canvas.CurrentFont());
        const int width = metrics.horizontalAdvance(QStringLiteral("A 1"));
        const int height = metrics.height();
        QCOMPARE(canvas.TextWidth(text), width);
        QVERIFY(width > 0);

        canvas.TextOut(10, 20, text);
        QCOMPARE(canvas.PenPos(), QPoint(10 + width, 20));
        // Must end up with exactly two members: a smoothed glyph edge would add a third, and a
        // missing glyph or background would leave one.
        QSet<TColor> insideColours;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool inBox = x >= 10 && x < 10 + width && y >= 20 && y < 20 + height;
                if (inBox)
                    insideColours << canvas.Pixel(x, y);
                else
                    QVERIFY2(canvas.Pixel(x, y) == clWhite,
                             qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        // Opaque box in the brush colour, glyphs in the font colour, nothing blended.
        QCOMPARE(insideColours, (QSet<TColor>{clYellow, clBlue}));
    }

    void bold_font_draws_wider_text() {
        TCanvas canvas(10, 10);
        const int regular = canvas.TextWidth("Ts Ts Ts");
        // Takes effect at the next measurement, with no other call needed to apply the style.
        canvas.Font.Style = TFontStyle::Bold;
        QVERIFY(canvas.TextWidth("Ts Ts Ts") > regular);
    }

    void change_is_reported_after_drawing_but_not_after_move() {
        TCanvas canvas(10, 10);
        int changes = 0;
        canvas.OnChange = [&] { ++changes; };
        canvas.MoveTo(1, 1);
        QCOMPARE(changes, 0);
        canvas.LineTo(5, 5);
        canvas.Rectangle(0, 0, 3, 3);
        canvas.FloodFill(8, 1, clBlack);
        canvas.TextOut(0, 0, "x");
        canvas.FillRect(0, 0, 10, 10);
        // One report for each of the five drawing calls. The flood fill counts too, although its
        // white brush on white alters no pixel.
        QCOMPARE(changes, 5);
    }
};

// Creates the application object before the tests run; the font calls need it.
QTEST_MAIN(CanvasTest)
#include "test_canvas.moc"
