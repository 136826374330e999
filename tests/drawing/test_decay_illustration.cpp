// The plot area and the decay illustration that the window shows from its creation on,
// read pixel by pixel from the plot bitmap.
#include "PlotWindow.h"

#include "calibration/Quavindo_Header.h"

#include <QTest>

// Lets a TColor serve as a table cell, because addColumn and QFETCH pass each value along by its
// Qt meta type.
Q_DECLARE_METATYPE(TColor)

class DecayIllustrationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PlotWindow> window;

  private slots:
    // Runs before every table row, so each row starts from a freshly drawn illustration. The count
    // of zero shows that creating the window raised no message box; if it fails, Qt Test skips the
    // body of that row.
    void init() {
        window = std::make_unique<PlotWindow>();
        QCOMPARE(window->Boxes().Count(), 0);
    }
    // Destroys the window before the next init(). The assignment there would otherwise construct
    // the new window first and destroy the old one afterwards, so two would exist at once.
    void cleanup() { window.reset(); }

    void plot_area_is_derived_from_the_image_size_data() {
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("mid");
        // The edges lie 5 pixels inside the image: 657 - 5 = 652 and 377 - 5 = 372, with the
        // middle at 372 / 2 = 186. The pixel positions in the other tests assume this size and
        // this zero line.
        QTest::newRow("layout image 657 x 377") << QSize(657, 377) << 652 << 372 << 186;
        QTest::newRow("odd plot bottom halves down") << QSize(657, 378) << 652 << 373 << 186;
        // 4 - 5 = -1, and integer division turns -1 / 2 into 0, where rounding down would give -1.
        QTest::newRow("negative plot bottom halves toward zero") << QSize(3, 4) << -2 << -1 << 0;
    }
    void plot_area_is_derived_from_the_image_size() {
        QFETCH(QSize, imageSize);
        QFETCH(int, right);
        QFETCH(int, bottom);
        QFETCH(int, mid);
        // The resize has to come first, because GraphInit() derives the edges from the size that
        // the image has when it is called.
        window->Form().DampImage->resize(imageSize);
        window->Form().GraphInit();
        QCOMPARE(PlotLeft, 5);
        QCOMPARE(PlotTop, 5);
        QCOMPARE(PlotRight, right);
        QCOMPARE(PlotBottom, bottom);
        QCOMPARE(PlotMid, mid);
    }

    // The rows fix the paint order as well as the places. The zero line is black across the red
    // block, and the lead-in is blue where it meets both axes at (5, 186), so the block comes
    // before the zero line and the lead-in after the axes. A stroke leaves out its end point: one
    // that ends at x = 652 has its last pixel at 651.
    void illustration_has_its_parts_at_their_pixels_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<TColor>("colour");
        QTest::newRow("first wave point (60,29)") << QPoint(60, 29) << clBlue;
        QTest::newRow("last wave pixel drawn (651,164)") << QPoint(651, 164) << clBlue;
        QTest::newRow("wave end point (652,164) left out") << QPoint(652, 164) << clWhite;
        QTest::newRow("red block top left (8,10)") << QPoint(8, 10) << clRed;
        QTest::newRow("red block top right (79,10)") << QPoint(79, 10) << clRed;
        QTest::newRow("red block bottom left (8,366)") << QPoint(8, 366) << clRed;
        QTest::newRow("red block bottom right (79,366)") << QPoint(79, 366) << clRed;
        QTest::newRow("red block inside (40,100)") << QPoint(40, 100) << clRed;
        QTest::newRow("left of red block (7,100)") << QPoint(7, 100) << clWhite;
        QTest::newRow("right of red block (80,300)") << QPoint(80, 300) << clWhite;
        QTest::newRow("above red block (40,9)") << QPoint(40, 9) << clWhite;
        QTest::newRow("below red block (40,367)") << QPoint(40, 367) << clWhite;
        QTest::newRow("lead-in start (5,186) over the axes") << QPoint(5, 186) << clBlue;
        QTest::newRow("lead-in corner (25,10) on the red block") << QPoint(25, 10) << clBlue;
        QTest::newRow("lead-in corner (35,367) below the block") << QPoint(35, 367) << clBlue;
        QTest::newRow("vertical axis top (5,5)") << QPoint(5, 5) << clBlack;
        QTest::newRow("vertical axis (5,100)") << QPoint(5, 100) << clBlack;
        QTest::newRow("vertical axis bottom (5,371)") << QPoint(5, 371) << clBlack;
        QTest::newRow("above vertical axis (5,4)") << QPoint(5, 4) << clWhite;
        QTest::newRow("vertical axis end (5,372) left out") << QPoint(5, 372) << clWhite;
        QTest::newRow("zero line over the red block (40,186)") << QPoint(40, 186) << clBlack;
        QTest::newRow("zero line (300,186)") << QPoint(300, 186) << clBlack;
        QTest::newRow("zero line last pixel (651,186)") << QPoint(651, 186) << clBlack;
        QTest::newRow("zero line end (652,186) left out") << QPoint(652, 186) << clWhite;
    }
    void illustration_has_its_parts_at_their_pixels() {
        QFETCH(QPoint, point);
        QFETCH(TColor, colour);
        QCOMPARE(Hex(window->Pixel(point.x(), point.y())), Hex(colour));
    }

    void wave_draws_nothing_right_of_its_last_pixel() {
        // Columns 652 to 656 form the right margin of the 657 pixel wide image. The pixel (652,
        // 186) is passed over here because the table above has its own row for the end of the zero
        // line.
        for (int x = 652; x < 657; ++x)
            for (int y = 0; y < 377; ++y)
                if (x != 652 || y != 186)
                    QCOMPARE(Hex(window->Pixel(x, y)), Hex(clWhite));
    }

    // All rows follow one geometry. The column is the index plus 5 (153 + 5 = 158), the marker
    // runs 25 pixels away from the zero line (304 + 25 = 329, 99 - 25 = 74), and the label box
    // starts 7 pixels to the right and 12 along the marker (165, 316). Rows count downwards, so a
    // minimum has the larger y.
    void turning_points_get_a_marker_and_a_numbered_label_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("markerEnd");
        QTest::addColumn<QPoint>("labelBox");
        QTest::addColumn<QString>("label");
        QTest::newRow("1 at the minimum of index 153, marker down")
            << QPoint(158, 304) << 329 << QPoint(165, 316) << "A 1";
        QTest::newRow("2 at the maximum of index 255, marker up")
            << QPoint(260, 99) << 74 << QPoint(267, 87) << "A 2";
        QTest::newRow("3 at the minimum of index 358")
            << QPoint(363, 250) << 275 << QPoint(370, 262) << "A 3";
        QTest::newRow("4 at the maximum of index 461")
            << QPoint(466, 139) << 114 << QPoint(473, 127) << "A 4";
        QTest::newRow("5 at the minimum of index 567")
            << QPoint(572, 220) << 245 << QPoint(579, 232) << "A 5";
    }
    void turning_points_get_a_marker_and_a_numbered_label() {
        QFETCH(QPoint, point);
        QFETCH(int, markerEnd);
        QFETCH(QPoint, labelBox);
        QFETCH(QString, label);
        // The marker's direction follows from its end: down for a minimum, up for a maximum. The
        // loop covers the turning point itself and stops before markerEnd, which must still be
        // white.
        const int step = markerEnd > point.y() ? 1 : -1;
        for (int y = point.y(); y != markerEnd; y += step)
            QCOMPARE(Hex(window->Pixel(point.x(), y)), Hex(clBlue));
        QCOMPARE(Hex(window->Pixel(point.x(), markerEnd)), Hex(clWhite));
        // Comparing with an empty string, instead of testing a flag, makes a failing row print
        // what TextMismatch reported.
        QCOMPARE(TextMismatch(window->Canvas(), labelBox, label.toStdString()), QString());
    }

    void drawing_leaves_its_variables_at_the_wave_and_five_labels() {
        // Index 55 plus the left edge of 5 gives column 60, so this and StartY describe the first
        // wave point (60, 29).
        QCOMPARE(TempInt, 55);
        QCOMPARE(StartY, 29);
        QCOMPARE(ExtremumCount, 7); // the red block's turning point and five labels
        QCOMPARE(SlopeSign, 1);
        // The number keeps a leading blank, which is the gap in the label "A 5".
        QCOMPARE(NumText, std::string(" 5"));
        QCOMPARE(CurY, 22); // index 647, drawn at (652, 164)
        // PlotY is CurY with its sign turned, since rows count downwards: 186 - 22 = 164.
        QCOMPARE(PlotY, -22);
    }

    // Pen, brush and font settings stay on the canvas between drawings, so what the illustration
    // leaves behind is the state that the next drawing starts with.
    void canvas_is_left_with_blue_pen_and_font_and_white_brush() {
        const TCanvas& canvas = window->Canvas();
        QCOMPARE(Hex(canvas.Pen.Color), Hex(clBlue));
        QVERIFY(canvas.Pen.Style == TPenStyle::psSolid);
        QCOMPARE(Hex(canvas.Brush.Color), Hex(clWhite));
        QCOMPARE(Hex(canvas.Font.Color), Hex(clBlue));
        QVERIFY(canvas.Font.Style == TFontStyle::Regular);
        QCOMPARE(canvas.PenPos(), QPoint(60, 29));
    }

    // A new drawing starts from a plot cleared completely to white: whatever was drawn
    // before, black marks included, it is the first illustration pixel for pixel.
    void redrawing_gives_the_first_illustration_whatever_was_drawn_before_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QPoint>("blackMark");
        QTest::newRow("a response curve: its period mark goes") << "curve" << QPoint(324, 200);
        QTest::newRow("a curve whose period mark covers (326, 191)")
            << "curve with mark at 326" << QPoint(326, 191);
        QTest::newRow("black and green scribbles") << "scribbles" << QPoint(350, 340);
    }
    void redrawing_gives_the_first_illustration_whatever_was_drawn_before() {
        QFETCH(QString, before);
        QFETCH(QPoint, blackMark);
        // Taken before the branches below draw anything, so it holds the picture from the window's
        // creation.
        const QImage first = window->Bitmap();
        TCanvas& canvas = window->Canvas();
        if (before == "curve") {
            fs = 1.0;
            Ts = 1.0;
            window->Form().PlotDamp(0.707);
        } else if (before == "curve with mark at 326") {
            // Half the plot width of 647 is 323.5, and 323.5 / 25.1 = 12.9 rounds to the 13 used
            // below.
            Ts = 25.1;
            fs = 1.0 / Ts; // 13 pixels per second, mark at 13 * 25.1 = 326.3
            window->Form().PlotDamp(0.707);
        } else {
            canvas.Pen.Color = clBlack;
            canvas.MoveTo(300, 340); // on white
            canvas.LineTo(400, 340);
            canvas.MoveTo(20, 300); // across the red block and the lead-in stroke
            canvas.LineTo(60, 300);
            canvas.Pen.Color = clLime;
            canvas.Brush.Color = clLime;
            canvas.Rectangle(420, 300, 440, 330);
        }
        // Proves that the earlier drawing really left a black pixel here; without this check the
        // row could pass with nothing to clear away.
        QCOMPARE(Hex(window->Pixel(blackMark.x(), blackMark.y())), Hex(clBlack));

        // The redraw also inherits the pen and brush of the chosen branch, such as the lime brush
        // after the scribbles, so it must set its own colours to match.
        window->Form().PlotDampFig();

        const QImage second = window->Bitmap();
        QString firstDifference;
        // Both loops end once a difference is recorded, so the message names the leftmost
        // differing pixel of the topmost differing row.
        for (int y = 0; y < first.height() && firstDifference.isEmpty(); ++y)
            for (int x = 0; x < first.width() && firstDifference.isEmpty(); ++x)
                if (ColourAt(second, x, y) != ColourAt(first, x, y))
                    firstDifference =
                        QString("(%1, %2) is %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(Hex(ColourAt(second, x, y)), Hex(ColourAt(first, x, y)));
        QCOMPARE(firstDifference, QString());
    }
};

QTEST_MAIN(DecayIllustrationTest)
#include "test_decay_illustration.moc"
