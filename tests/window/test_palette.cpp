// On a dark desktop theme the window keeps its own light palette: every text is dark on
// the window's light colours. The dark palette is the application's before the window is
// made, as a desktop theme sets it.

#include "WindowTestCase.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

// Builds the application palette that the window must not inherit. Its text greys of 240, and 160
// when disabled, lie above the limit of 110 that the colour test allows, and its Base of 30 and
// Button of 60 lie below the 120 it demands, so a colour leaking through from here fails the test.
QPalette DarkPalette() {
    QPalette dark(QColor(53, 53, 53), QColor(53, 53, 53));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::BrightText, QPalette::HighlightedText})
        dark.setColor(role, QColor(240, 240, 240));
    // Setting a role without a group writes all three groups, so the disabled greys have to come
    // after the loop, which would otherwise overwrite them with 240.
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(160, 160, 160));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(160, 160, 160));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(160, 160, 160));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    return dark;
}

bool ShowsText(const QWidget* w) {
    // The casts also accept subclasses, so a QSpinBox passes as a QAbstractSpinBox. A widget of
    // another kind, such as a push button, is skipped by the colour test.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStatusBar*>(w);
}

// The darkest pixel of what the control shows.
int DarkestLightness(QWidget* w) {
    const QImage image = w->grab().toImage();
    // Starts at white, so an image without pixels gives 255 and fails a "darker than" check
    // instead of passing it.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

} // namespace

class PaletteTest : public WindowTestCase {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setPalette(DarkPalette()); }

    void every_text_colour_is_dark_on_a_light_background() {
        // The search is recursive, so controls nested in panels and group boxes are found too.
        const auto controls = w->findChildren<QWidget*>();
        int checked = 0;
        for (QWidget* control : controls) {
            if (!ShowsText(control))
                continue;
            ++checked;
            const QPalette& colours = control->palette();
            // The text must be dark in every group, as a control changes group when the window
            // loses focus or the control is disabled.
            for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                const QColor text = colours.color(group, control->foregroundRole());
                QVERIFY2(qGray(text.rgb()) <= 110,
                         qPrintable(control->objectName() + " " + text.name()));
            }
            const QColor back = colours.color(QPalette::Active, control->backgroundRole());
            QVERIFY2(qGray(back.rgb()) >= 120,
                     qPrintable(control->objectName() + " " + back.name()));
        }
        // Keeps the test from passing on an almost empty list, where the loop would have checked
        // little or nothing.
        QVERIFY(checked >= 40);
    }

    void labels_boxes_and_panel_are_drawn_dark_on_light() {
        driver->TypeOpenRecord("1", "5500", "100", "20", 1, "1");
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w->RsLabel, w->TimeLabel, w->msEdit, w->TxEdit, w->AxSpinEdit,
                 w->GeophoneRadioButton, w->ParamReadyPanel, w->StatusBar})
            QVERIFY2(DarkestLightness(control) < 60, qPrintable(control->objectName()));
        // The point lies near the right edge and 6 pixels down: in an edit 50 pixels wide it is x
        // = 44. It has to stay clear of the typed text and the frame, since the match with white
        // is exact.
        QCOMPARE(QColor(w->msEdit->grab().toImage().pixel(w->msEdit->width() - 6, 6)),
                 QColor(Qt::white));
        QCOMPARE(QColor(w->grab().toImage().pixel(5, 530)), QColor(Qt::white));
    }
};

QTEST_MAIN(PaletteTest)
#include "test_palette.moc"
