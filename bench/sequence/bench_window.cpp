// Times the window's reactions without repainting: one keystroke into an amplitude box
// (its change handler and the readiness test included) and one whole calibration through
// the window (both records, the computation, the results with the circuit picture and the
// response curve). Paint events are only posted by this work; the benchmark never lets
// the event loop run them.

#include "../Median.h"

#include "calibration/Quavindo_Header.h"
#include "window/Quavindo1.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

void Type(QWidget* box, const char* text) {
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The circuit pictures lie beside the program.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // An error box would stop the measurement: say what it reported and end.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("unexpected message: %s\n", qPrintable(box->text()));
            std::exit(1);
        }
    });
    watchdog.start(10);
    TQuavindoForm form;
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        std::printf("(the window did not become active)\n");

    // A complete open-coil record, then one damped record, so that every later pass of
    // the calibration restores both records by itself.
    Type(form.msEdit, "1");
    Type(form.RsEdit, "5500");
    Type(form.A1Edit, "100");
    Type(form.AxEdit, "20");
    QTest::keyClick(form.AxSpinEdit, Qt::Key_Up);
    Type(form.TxEdit, "1");
    QTest::mouseClick(form.ParamReadyPanel, Qt::LeftButton);
    Type(form.RdEdit, "20000");
    Type(form.A1Edit, "100");
    Type(form.AxEdit, "5");
    QTest::keyClick(form.AxSpinEdit, Qt::Key_Up);
    Type(form.TxEdit, "1");
    QTest::mouseClick(form.ParamReadyPanel, Qt::LeftButton);
    if (Stage != 2) {
        std::printf("the calibration did not reach its results (stage %d)\n", int(Stage));
        return 1;
    }
    QTest::mouseClick(form.ParamReadyPanel, Qt::LeftButton); // "Restart"

    auto click = [&] { QTest::mouseClick(form.ParamReadyPanel, Qt::LeftButton); };
    // Repaints are left out: the spin boxes' handlers repaint the window at once, which
    // does nothing while updates are off; other changes only ask for a later repaint.
    form.setUpdatesEnabled(false);
    // From the open-coil record: accept it (the damped record comes back into the boxes),
    // then accept the damped record, compute, show the results and draw the curve.
    const double calibration = MedianNanosecondsAfter(
        [&] {
            if (Stage == 2)
                click(); // "Restart", untimed
        },
        [&] {
            click();
            click();
        });
    // "Restart" from the results: the illustration and the open-coil record come back.
    const double restart = MedianNanosecondsAfter(
        [&] {
            while (Stage != 2)
                click();
        },
        click);
    if (Stage != 0) {
        std::printf("the calibration did not run through (stage %d)\n", int(Stage));
        return 1;
    }

    // Keystrokes into the first amplitude box of the open-coil record: a digit and its
    // deletion, each a change of the text that runs the handler and the readiness test.
    QTest::mouseClick(form.A1Edit, Qt::LeftButton, {}, form.A1Edit->rect().center());
    QTest::keyClick(form.A1Edit, Qt::Key_End);
    const double keystroke = MedianNanoseconds(
                                 [&] {
                                     QTest::keyClick(form.A1Edit, Qt::Key_5);
                                     QTest::keyClick(form.A1Edit, Qt::Key_Backspace);
                                 },
                                 51, 200) /
                             2;

    std::printf("\nWindow reactions, repaint excluded (median of repeated runs):\n");
    PrintFigure("one keystroke into an amplitude box", keystroke, "goal: under 20 us");
    PrintFigure("one whole calibration (both records, results, curve)", calibration,
                "goal: under 2000 us");
    PrintFigure("one \"Restart\" (illustration and open-coil record back)", restart, "");
    return 0;
}
