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

    const double calibration = MedianNanoseconds(
        [&] {
            QTest::mouseClick(form.ParamReadyPanel, Qt::LeftButton); // accept the open record
            QTest::mouseClick(form.ParamReadyPanel, Qt::LeftButton); // accept, compute, show
        },
        31, 5);
    // Each calibration above is followed by a "Restart", timed on its own.
    const double restart =
        MedianNanoseconds(
            [&] {
                QTest::mouseClick(form.ParamReadyPanel, Qt::LeftButton);
                QTest::mouseClick(form.ParamReadyPanel, Qt::LeftButton);
                QTest::mouseClick(form.ParamReadyPanel, Qt::LeftButton); // "Restart"
            },
            31, 5) -
        calibration;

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
    PrintFigure("  for comparison: one \"Restart\" with the illustration", restart, "");
    return 0;
}
