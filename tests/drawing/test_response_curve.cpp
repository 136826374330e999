// The response curve: its points for the three dampings, the zero line and period mark,
// the clean plot each curve starts from, and the faults of scales that do not work.
#include "FaultKind.h"
#include "PlotWindow.h"

#include "calibration/Quavindo_Header.h"

#include <QTest>

namespace {

// The first pixel where two pictures differ, or an empty string.
QString FirstDifference(const QImage& expected, const QImage& actual) {
    // The expected picture sets the bounds, so the actual one must be at least as large. Rows are
    // scanned from the top, which makes the reported pixel the leftmost one in the highest
    // differing row.
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (ColourAt(actual, x, y) != ColourAt(expected, x, y))
                return QString("(%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(Hex(ColourAt(actual, x, y)), Hex(ColourAt(expected, x, y)));
    return {};
}

// A white plot with nothing but the illustration's vertical axis: what every curve is
// drawn on.
QImage PlotWithAxisOnly(const QImage& like) {
    // The picture takes its size from the given image. The axis covers rows 5 to 371, because a
    // stroke from 5 to 372 leaves out its end point.
    QImage plot(like.size(), QImage::Format_RGB32);
    plot.fill(Qt::white);
    for (int y = 5; y < 372; ++y)
        plot.setPixel(5, y, 0xFF000000);
    return plot;
}

} // namespace

// PlotDamp takes its scale from fs and Ts, which live outside the window. Each test therefore sets
// both before the call, or keeps the 1.0 from init(), and then examines the bitmap and the drawing
// variables.
class ResponseCurveTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlotWindow> window;

  private slots:
    void init() {
        window = std::make_unique<PlotWindow>();
        QCOMPARE(window->Boxes().Count(), 0);
        // Resets both values for every row, so that a row which changes them cannot affect the
        // next one.
        fs = 1.0;
        Ts = 1.0;
    }
    void cleanup() { window.reset(); }

    // The zero line is row 186, so a first point at y = 2 stands 184 pixels above it. Stronger
    // damping falls faster: at x = 8 the three rows have reached y = 6, 8 and 11.
    void curve_starts_below_full_deflection_and_dies_away_to_the_zero_line_data() {
        QTest::addColumn<double>("damping");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<QPoint>("third");
        QTest::addColumn<bool>("crossesZeroLine");
        QTest::newRow("damping 0.5 swings through zero")
            << 0.5 << QPoint(6, 2) << QPoint(7, 4) << QPoint(8, 6) << true;
        QTest::newRow("damping 0.707 swings through zero")
            << 0.707 << QPoint(6, 3) << QPoint(7, 5) << QPoint(8, 8) << true;
        QTest::newRow("critical damping 1.0 never crosses zero")
            << 1.0 << QPoint(6, 4) << QPoint(7, 7) << QPoint(8, 11) << false;
    }
    void curve_starts_below_full_deflection_and_dies_away_to_the_zero_line() {
        QFETCH(double, damping);
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        QFETCH(QPoint, third);
        QFETCH(bool, crossesZeroLine);

        window->Form().PlotDamp(damping);

        TCanvas& canvas = window->Canvas();
        for (const QPoint& point : {first, second, third})
            QCOMPARE(Hex(canvas.Pixel(point.x(), point.y())), Hex(clBlue));
        // The rectangle is one column wide and ends just above the first point, so that point must
        // be the highest blue pixel in its column.
        QVERIFY(!AnyPixel(canvas, QRect(first.x(), 0, 1, first.y()), clBlue));
        // The last point, index 647, is (652, 186): the end pixel of both the last curve
        // segment and the zero line, so nothing is drawn in column 652.
        QCOMPARE(CurY, 0);
        QCOMPARE(PlotY, 0);
        QVERIFY(!AnyPixel(canvas, QRect(652, 0, 5, 377), clBlue));

        // The "Ts" label is blue too and lies below the zero line, so its box has to be left out
        // of the search. Its corner at x = 324 holds for the period of 1 s set in init().
        const QRect textBox = TextBox(QPoint(324, 216), "Ts");
        bool belowZero = false;
        // The search starts one row below the zero line. It only asks whether a blue pixel exists,
        // so the result can be compared in both directions: critical damping must leave none.
        for (int y = 187; y < 377; ++y)
            for (int x = 0; x < 657; ++x)
                belowZero = belowZero || (!textBox.contains(x, y) && canvas.Pixel(x, y) == clBlue);
        QCOMPARE(belowZero, crossesZeroLine);
    }

    void period_mark_stands_at_scale_times_period_data() {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("period");
        QTest::addColumn<int>("markX");
        QTest::newRow("1 Hz: scale 323.5 rounds up to even 324") << 1.0 << 1.0 << 324;
        // The scale is 323.5 times the frequency, and a half rounds to the even neighbour. Here
        // 970 / 3 = 323.3 puts the mark at 323, while rounding the half up would give 971 / 3 =
        // 323.7 and a mark at 324. The 1 Hz row cannot tell the two apart, since both give 324.
        QTest::newRow("3 Hz: scale 970.5 rounds down to even 970") << 3.0 << 1.0 / 3.0 << 323;
    }
    void period_mark_stands_at_scale_times_period() {
        QFETCH(double, frequency);
        QFETCH(double, period);
        QFETCH(int, markX);
        fs = frequency;
        Ts = period;

        window->Form().PlotDamp(0.707);

        TCanvas& canvas = window->Canvas();
        // Every pixel is black even where the curve meets this row, so the zero line has to be
        // drawn after the curve.
        for (int x = 5; x < 652; ++x)
            QCOMPARE(Hex(canvas.Pixel(x, 186)), Hex(clBlack));
        QVERIFY(canvas.Pixel(652, 186) != clBlack);
        // The mark begins under the zero line and stops before row 216, where the label starts.
        // Its neighbours need only not be black, because blue curve pixels may stand beside it.
        for (int y = 187; y < 216; ++y) {
            QCOMPARE(Hex(canvas.Pixel(markX, y)), Hex(clBlack));
            QVERIFY(canvas.Pixel(markX - 1, y) != clBlack);
            QVERIFY(canvas.Pixel(markX + 1, y) != clBlack);
        }
        QCOMPARE(TextMismatch(canvas, QPoint(markX, 216), "Ts"), QString());

        QCOMPARE(Hex(canvas.Pen.Color), Hex(clBlack));
        QCOMPARE(Hex(canvas.Brush.Color), Hex(clWhite));
        QCOMPARE(Hex(canvas.Font.Color), Hex(clBlue));
        QVERIFY(canvas.Font.Style == TFontStyle::Regular);
        // Writing text moves the pen position to the right end of the text, so the label's width
        // is added.
        QCOMPARE(canvas.PenPos(), QPoint(markX + canvas.TextWidth("Ts"), 216));
    }

    // Each curve starts from a plot cleared completely to white, with the vertical axis
    // drawn again: after the illustration, after another curve (whose old mark goes) or
    // after scribbles, the picture is the same.
    void curve_is_the_same_picture_whatever_was_drawn_before_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("the decay illustration") << "illustration";
        QTest::newRow("a curve with another period") << "curve";
        QTest::newRow("a curve whose mark covers (326, 191)") << "curve with mark at 326";
        QTest::newRow("black scribbles over the whole plot") << "scribbles";
    }
    void curve_is_the_same_picture_whatever_was_drawn_before() {
        QFETCH(QString, before);
        TCanvas& canvas = window->Canvas();
        // The reference: the curve for Ts = 0.5 s on a plot that held only white.
        canvas.Brush.Color = clWhite;
        // Covers the whole bitmap, margins included, so nothing of the illustration from the
        // window's creation can get into the reference.
        canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
        Ts = 0.5;
        fs = 2.0;
        window->Form().PlotDamp(0.707);
        const QImage reference = window->Bitmap();
        // The fill has removed the axis, so these pixels can be black only if PlotDamp draws it
        // again.
        QCOMPARE(Hex(canvas.Pixel(5, 5)), Hex(clBlack));
        QCOMPARE(Hex(canvas.Pixel(5, 371)), Hex(clBlack));
        QCOMPARE(Hex(canvas.Pixel(5, 4)), Hex(clWhite));
        QCOMPARE(Hex(canvas.Pixel(5, 372)), Hex(clWhite));

        if (before == "illustration") {
            window->Form().PlotDampFig();
        } else if (before == "curve") {
            Ts = fs = 1.0;
            window->Form().PlotDamp(0.707);
        } else if (before == "curve with mark at 326") {
            Ts = 25.1;
            fs = 1.0 / Ts;
            window->Form().PlotDamp(0.707);
            // Confirms that the old mark covers this pixel, without which the row would not test
            // its special case.
            QCOMPARE(Hex(canvas.Pixel(326, 191)), Hex(clBlack));
        } else {
            canvas.Pen.Color = clBlack;
            // Draws 54 slanting strokes, from y = 0 to y = 371. They end at x = 657, just outside
            // the bitmap, so that the last column 656 is still drawn.
            for (int y = 0; y < 377; y += 7) {
                canvas.MoveTo(0, y);
                canvas.LineTo(657, 376 - y);
            }
        }
        // The branches may have changed both values, and a fair comparison needs those of the
        // reference again.
        Ts = 0.5;
        fs = 2.0;
        window->Form().PlotDamp(0.707);

        QCOMPARE(FirstDifference(reference, window->Bitmap()), QString());
    }

    // The column "cleared" tells how far the call gets: true means that the fault comes after the
    // plot was wiped and the axis redrawn, false that it comes before the bitmap is touched.
    void scales_that_do_not_work_fault_data() {
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("period");
        QTest::addColumn<FaultKind>("fault");
        QTest::addColumn<bool>("cleared");
        // 323.5 / 700 = 0.46 rounds to a scale of 0. The frequency is above zero, so the division
        // is a nonzero value by 0, unlike the 0 / 0 of the next row.
        QTest::newRow("zero scale (700 s period) divides by zero at the first point")
            << 1.0 / 700 << 700.0 << FaultKind::ZeroDivide << true;
        QTest::newRow("zero frequency is 0 / 0 at the first point")
            << 0.0 << 0.0 << FaultKind::InvalidOp << true;
        // 323.5 * 1e7 = 3.235e9 exceeds 2147483647, the largest signed 32-bit integer, so the
        // conversion is an invalid operation.
        QTest::newRow("scale beyond 32 bits (10 MHz) before the clearing")
            << 1e7 << 1e-7 << FaultKind::InvalidOp << false;
        // 2 * pi * 1e308 is about 6.3e308, above the largest double of about 1.8e308.
        QTest::newRow("angular frequency beyond the double range before the clearing")
            << 1e308 << 1e-308 << FaultKind::Overflow << false;
    }
    void scales_that_do_not_work_fault() {
        QFETCH(double, frequency);
        QFETCH(double, period);
        QFETCH(FaultKind, fault);
        QFETCH(bool, cleared);
        fs = frequency;
        Ts = period;
        const QImage before = window->Bitmap();

        QCOMPARE(FaultOf([&] { window->Form().PlotDamp(0.707); }), fault);

        const QImage after = window->Bitmap();
        // After a late fault the picture must hold the axis alone, with no curve segment, zero
        // line or mark; after an early one it must still be the illustration.
        if (cleared)
            QCOMPARE(FirstDifference(PlotWithAxisOnly(before), after), QString());
        else
            QVERIFY(after == before);
    }
};

QTEST_MAIN(ResponseCurveTest)
#include "test_response_curve.moc"
