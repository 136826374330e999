// The window: its outer geometry, the status bar on the bottom edge, the window colour
// behind the controls, and the layout's fonts.
#include "ToolkitTestSupport.h"

#include "toolkit/TEdit.h"
#include "toolkit/TForm.h"
#include "toolkit/TGroupBox.h"
#include "toolkit/TLabel.h"
#include "toolkit/TPanel.h"
#include "toolkit/TRadioButton.h"
#include "toolkit/TStatusBar.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

namespace {

// A control's text, caption or check is written through the toolkit's own setter only:
// the Qt setters of the same name, which would run the handlers another way, are hidden.
template <class Control>
concept HasQtSetText = requires(Control& control) {
    // A requires-expression asks whether the call would compile from here. A setter that is
    // private or deleted in the control therefore makes the concept false instead of stopping the
    // build.
    control.setText(QString());
};
template <class Control>
concept HasQtSetTitle = requires(Control& control) {
    control.setTitle(QString());
};
template <class Control>
concept HasQtSetChecked = requires(Control& control) {
    control.setChecked(true);
};

// These are checked while compiling, so a control that exposes one of these Qt setters again
// breaks the build before a test can run.
static_assert(!HasQtSetText<TEdit> && !HasQtSetText<TLabel> && !HasQtSetText<TPanel> &&
              !HasQtSetText<TRadioButton>);
static_assert(!HasQtSetTitle<TGroupBox> && !HasQtSetChecked<TRadioButton>);
// The same checks see the setters where they are not hidden.
static_assert(HasQtSetText<QLineEdit> && HasQtSetTitle<QGroupBox> && HasQtSetChecked<QRadioButton>);

} // namespace

// The slots that need a window build their own TForm on the stack and share no state. Child
// controls are declared after the form so that they are destroyed before it; in the other order
// the form would delete children that live on the stack.
class FormTest : public QObject {
    Q_OBJECT

  private slots:
    void client_has_usual_frame_size_before_show_and_frame_exact_size_after() {
        TForm form;
        form.SetBounds(351, 128, 884, 592);
        // Until the window is shown the client size is reckoned with an assumed frame of 8 x 27
        // pixels: 884 - 8 = 876 and 592 - 27 = 565.
        QCOMPARE(form.size(), QSize(876, 565));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Once exposed, the window has its real frame, and the outer rectangle must equal the
        // bounds in both position and size.
        QCOMPARE(form.frameGeometry(), QRect(351, 128, 884, 592));
    }

    void status_bar_follows_bottom_edge_and_width_while_other_controls_stay() {
        TForm form;
        form.SetBounds(351, 128, 884, 592);
        TStatusBar bar(&form);
        // The bar starts flush with the bottom edge, 544 + 21 = 565, so AlignBottom must leave its
        // geometry as it is.
        bar.setGeometry(0, 544, 876, 21);
        TEdit edit(&form);
        edit.setGeometry(24, 40, 73, 24);
        form.AlignBottom(&bar);
        QCOMPARE(bar.geometry(), QRect(0, 544, 876, 21));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The client size now depends on the real frame, so the expected place is taken from the
        // form and not from fixed numbers.
        QCOMPARE(bar.geometry(), QRect(0, form.height() - 21, form.width(), 21));

        form.resize(900, 600);
        // The top edge is the new height less the bar's own height: 600 - 21 = 579.
        QCOMPARE(bar.geometry(), QRect(0, 579, 900, 21));
        // Never smaller than the client area the bounds were designed for.
        form.resize(600, 400);
        // The request for 600 x 400 is raised to 876 x 565 in both directions, which puts the bar
        // back at 544.
        QCOMPARE(form.size(), QSize(876, 565));
        QCOMPARE(bar.geometry(), QRect(0, 544, 876, 21));
        form.resize(1000, 700);
        QCOMPARE(bar.geometry(), QRect(0, 679, 1000, 21));
        QCOMPARE(edit.geometry(), QRect(24, 40, 73, 24));
    }

    // Labels, radio buttons and group boxes are painted on the window's colour.
    void controls_show_the_window_colour() {
        TForm form;
        form.SetColor(clWhite);
        form.resize(300, 200);
        TGroupBox group(&form);
        group.setGeometry(8, 0, 201, 177);
        group.SetCaption(" Geophone ");
        TLabel label(&group);
        label.setGeometry(24, 120, 134, 16);
        label.SetCaption("Coil");
        TRadioButton radio(&group);
        radio.setGeometry(8, 72, 150, 17);
        radio.SetCaption("ms [kg]");
        TStatusBar bar(&form);
        bar.setGeometry(0, 179, 300, 21);
        // The form is never shown here; grab() renders it together with its children into a
        // pixmap.
        const QImage shot = form.grab().toImage();
        // The point is given in the control's own coordinates and mapped to the form's. For the
        // label, (120, 8) becomes (8 + 24 + 120, 120 + 8) = (152, 128).
        const auto at = [&](const QWidget& w, QPoint p) {
            return shot.pixelColor(w.mapTo(&form, p));
        };
        QCOMPARE(at(form, QPoint(250, 50)), QColor(Qt::white));
        // The point lies above the radio button, which begins at y = 72, and above the label at y
        // = 120, so it shows the group box itself.
        QCOMPARE(at(group, QPoint(100, 60)), QColor(Qt::white));
        // A point near the right end, past the short caption, meets background and not a letter.
        QCOMPARE(at(label, QPoint(120, 8)), QColor(Qt::white));
        QCOMPARE(at(radio, QPoint(140, 8)), QColor(Qt::white));
        QCOMPARE(at(bar, QPoint(150, 10)), ToQColor(clBtnFace));
        // Without this difference the check of the bar could not tell its colour from the
        // window's.
        QVERIFY(ToQColor(clBtnFace) != QColor(Qt::white));
    }

    void layout_faces_are_replaced_by_substitutes_of_fixed_pixel_size_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixelHeight");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("family");
        QTest::newRow("MS Sans Serif regular")
            << "MS Sans Serif" << 11 << false << "Liberation Sans";
        QTest::newRow("MS Sans Serif bold") << "MS Sans Serif" << 13 << true << "Liberation Sans";
        QTest::newRow("MS Sans Serif large bold")
            << "MS Sans Serif" << 16 << true << "Liberation Sans";
        QTest::newRow("Tahoma bold") << "Tahoma" << 15 << true << "DejaVu Sans";
    }
    void layout_faces_are_replaced_by_substitutes_of_fixed_pixel_size() {
        QFETCH(QString, face);
        QFETCH(int, pixelHeight);
        QFETCH(bool, bold);
        QFETCH(QString, family);
        const QFont font =
            MakeFont(face, pixelHeight, bold ? TFontStyle::Bold : TFontStyle::Regular);
        // QFontInfo describes the font that was really matched, not the one requested, so the
        // substitute families must be installed where the test runs.
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.pixelSize(), pixelHeight);
        QCOMPARE(info.bold(), bold);
    }

    // The labels of fixed size, and two more that fit; texts of labels that size to their
    // text are not limited.
    void layout_texts_fit_their_fixed_label_widths_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("time caption") << "Time from A1 to A2 [seconds]" << 185;
        QTest::newRow("damping resistor caption") << "Damping Resistor [Ohms]" << 154;
        QTest::newRow("coil resistance caption") << "Coil resistance [Ohms]" << 134;
        QTest::newRow("result table heading")
            << "Damping Ds         Resistor  Rd [Ohms]          Geophone Gain  [Vs/m]" << 393;
    }
    void layout_texts_fit_their_fixed_label_widths() {
        QFETCH(QString, text);
        QFETCH(int, width);
        const QFontMetrics metrics(MakeFont(MsSansSerif, 13, TFontStyle::Regular));
        // On failure the measured width is printed, to be compared with the limit in the row.
        QVERIFY2(metrics.horizontalAdvance(text) <= width,
                 qPrintable(QString::number(metrics.horizontalAdvance(text))));
    }

    void window_uses_layout_font_by_default() {
        TForm form;
        const QFontInfo info(form.font());
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(info.pixelSize(), 11);
    }
};

QTEST_MAIN(FormTest)
#include "test_form.moc"
