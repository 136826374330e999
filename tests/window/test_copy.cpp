// Copying the results: Ctrl+Shift+C anywhere in the window and "Copy results" in the
// context menu of the result groups put the last successful computation on the
// clipboard, as aligned plain text and as tab-separated values.

#include "WindowTestCase.h"

#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Sends the copy shortcut to one widget, then runs the event loop once, so that whatever the key
// press queued is done before the caller reads the clipboard or the status bar.
void PressCopy(QWidget* target) {
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
}

// Gives the tab-separated form of the clipboard as rows, or an empty list when that format is not
// there. The plain text set by MarkClipboard has no such format, so a marked clipboard yields no
// rows. SkipEmptyParts drops the empty piece behind a final newline.
QStringList TabSeparatedRows() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat("text/tab-separated-values"))
        return {};
    return QString::fromUtf8(data->data("text/tab-separated-values"))
        .split(u'\n', Qt::SkipEmptyParts);
}

// Looks a quantity up by the exact text of its first cell. Rows without exactly two cells are
// passed over, and the first match wins.
QString Value(const QString& quantity) {
    for (const QString& row : TabSeparatedRows()) {
        const QStringList cells = row.split(u'\t');
        if (cells.size() == 2 && cells[0] == quantity)
            return cells[1];
    }
    // An absent row becomes this text, so a failed comparison is readable. The pendulum test also
    // expects it, to prove that a row is not copied.
    return QStringLiteral("<missing>");
}

// The trimming takes off the padding that RealToText may put in front, since the copied cells
// carry none.
QString Shown(double value) {
    return QString::fromStdString(RealToText(value)).trimmed();
}

} // namespace

class CopyTest : public WindowTestCase {
    Q_OBJECT

    void MarkClipboard() { QGuiApplication::clipboard()->setText(QStringLiteral("marker")); }

  private slots:
    void worked_example_is_copied_in_both_forms() {
        driver->TypeKnownCalibration();
        // Overwrites earlier clipboard contents, so the rows read below can come only from the key
        // press that follows.
        MarkClipboard();
        PressCopy(QApplication::focusWidget());

        QCOMPARE(Value("Instrument"), QString("geophone"));
        QCOMPARE(Value("Seismic mass ms [kg]"), QString("1.000"));
        QCOMPARE(Value("Coil resistance Rs [Ohms]"), QString("5500.000"));
        QCOMPARE(Value("Open coil: first maximum number"), QString("1"));
        QCOMPARE(Value("Open coil: second maximum number"), QString("3"));
        QCOMPARE(Value("Open coil: first amplitude"), QString("100.000"));
        QCOMPARE(Value("Open coil: second amplitude"), QString("20.000"));
        QCOMPARE(Value("Open coil: time between the maxima [s]"), QString("1.000"));
        QCOMPARE(Value("Damped: damping resistor Rd [Ohms]"), QString("20000.000"));
        QCOMPARE(Value("Damped: second amplitude"), QString("5.000"));
        QCOMPARE(Value("Natural period Ts [s]"), Shown(Ts));
        QCOMPARE(Value("Natural frequency fs [Hz]"), Shown(fs));
        QCOMPARE(Value("Damping with the coil open Ds0"), Shown(Ds0));
        QCOMPARE(Value("Damping with the resistor DsRd"), Shown(DsRd));
        QCOMPARE(Value("Generator constant Gs [Vs/m]"), QString("245.521"));
        QCOMPARE(Value("Damping resistor for damping 0.5 [Ohms]"), QString("12950.369"));
        // With the resistor in parallel the gain is the full constant times Rd / (Rd + Rs):
        // 245.521 * 12950.369 / (12950.369 + 5500) = 172.332.
        QCOMPARE(Value("Geophone gain for damping 0.5 [Vs/m]"), QString("172.332"));
        QCOMPARE(Value("Damping resistor for damping 1.0 [Ohms]"), w->Rd1Label->text().trimmed());
        QCOMPARE(Value("Chosen damping"), QString("0.707"));
        QCOMPARE(Value("Resistor application"), QString("Parallel to Signal Coil"));
        // The date changes from run to run, so its shape is checked and not its value.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$")
                    .match(Value("Date"))
                    .hasMatch());

        // The plain text holds the same rows in two aligned columns.
        const QStringList tsv = TabSeparatedRows();
        const QStringList plain =
            QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        // Must hold before the loop, which indexes tsv with the row numbers of the plain text.
        QCOMPARE(plain.size(), tsv.size());
        for (int i = 0; i < plain.size(); ++i) {
            // Equal line lengths, with the name at the start and the value at the end, mean that
            // names are aligned left and values right.
            QCOMPARE(plain[i].size(), plain[0].size());
            const QStringList cells = tsv[i].split(u'\t');
            QVERIFY2(plain[i].startsWith(cells[0] + "  "), qPrintable(plain[i]));
            QVERIFY2(plain[i].endsWith(" " + cells[1]), qPrintable(plain[i]));
        }
    }

    void copy_follows_the_chosen_damping_and_application() {
        driver->TypeKnownCalibration();
        driver->Click(w->D05RadioButton);
        driver->Click(w->VelkarnRadioButton);
        PressCopy(w->VelkarnRadioButton);
        QCOMPARE(Value("Chosen damping"), QString("0.5"));
        QCOMPARE(Value("Resistor application"), QString("Velkarn Application"));
        // In this application the resistor does not divide the gain, so the full 245.521 is
        // expected where the parallel circuit gives 172.332.
        QCOMPARE(Value("Geophone gain for damping 0.5 [Vs/m]"), QString("245.521"));

        // After "Restart" the last computation can still be copied, from any control.
        driver->ClickPanel();
        // This entry is typed but not computed, so the copy must still say 100.000. The box
        // keeping 300 shows that the shortcut does not touch the text being edited.
        driver->Type(w->A1Edit, "300");
        MarkClipboard();
        PressCopy(w->A1Edit);
        QCOMPARE(Value("Open coil: first amplitude"), QString("100.000"));
        QCOMPARE(w->A1Edit->text(), QString("300"));
    }

    void pendulum_copies_its_moment_length_and_derived_mass() {
        driver->Click(w->PendulumRadioButton);
        driver->Type(w->KsEdit, "2");
        driver->Type(w->L0Edit, "0.5");
        driver->Type(w->RsEdit, "5500");
        driver->Type(w->A1Edit, "100");
        driver->Type(w->AxEdit, "20");
        driver->Spin(w->AxSpinEdit, 1);
        driver->Type(w->TxEdit, "1");
        // This click accepts the open record; the one after the damped record computes. The check
        // for stage 2 stops the test early if either was refused.
        driver->ClickPanel();
        driver->TypeKnownDampedRecord();
        driver->ClickPanel();
        QCOMPARE(Stage, 2);
        PressCopy(w->D07RadioButton);
        QCOMPARE(Value("Instrument"), QString("pendulum"));
        QCOMPARE(Value("Inertial moment Ks [kg*m²]"), QString("2.000"));
        QCOMPARE(Value("Reduced pendulum length l [m]"), QString("0.500"));
        // The mass follows from the two entries: 2 / 0.5² = 8. It has a row name of its own, so
        // the row for an entered mass must be absent.
        QCOMPARE(Value("Seismic mass ms = Ks / l² [kg]"), QString("8.000"));
        QCOMPARE(Value("Seismic mass ms [kg]"), QString("<missing>"));
        QCOMPARE(Value("Generator constant Gs [Vs/m]"), w->GsLabel->text().trimmed());
    }

    void context_menu_of_a_result_group_copies() {
        driver->TypeKnownCalibration();
        MarkClipboard();
        QString offered;
        // A menu that runs its own event loop holds up sendEvent until it closes. The timer is
        // therefore started first and works the menu from inside that loop.
        QTimer::singleShot(50, this, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // The texts are joined without a separator, so a second entry in the menu would also
            // fail the comparison with "Copy results".
            for (QAction* action : menu->actions())
                offered += action->text();
            // The first Down selects the first entry, and Return triggers it and closes the menu.
            // Without the selection Return would have nothing to trigger.
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint inside(10, 5);
        QContextMenuEvent request(QContextMenuEvent::Mouse, inside,
                                  w->Gs07Label->mapToGlobal(inside));
        QApplication::sendEvent(w->Gs07Label, &request);
        QCoreApplication::processEvents();
        QCOMPARE(offered, QString("Copy results"));
        QCOMPARE(Value("Generator constant Gs [Vs/m]"), QString("245.521"));
    }

    void nothing_is_copied_before_a_computation_or_after_a_failed_one() {
        MarkClipboard();
        PressCopy(w->msEdit);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("marker"));
        QCOMPARE(w->StatusBar->SimpleText(),
                 QString(" No results to copy yet: enter both records first"));

        driver->TypeKnownCalibration();
        driver->ClickPanel();          // "Restart"
        driver->ClickPanel();          // "OK"
        driver->Type(w->AxEdit, "50"); // less damped than the open record: fails
        driver->ClickPanel();
        QCOMPARE(driver->boxes().Count(), 1);
        driver->boxes().Clear();
        // Activated again once the box is closed, as a window manager does.
        w->activateWindow();
        // Qt matches window shortcuts only in the active window, so the key press has to wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(w));
        MarkClipboard();
        PressCopy(w);
        // An earlier computation in this test succeeded, yet its values are not offered: a failure
        // discards them, whereas "Restart" keeps them.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("marker"));
        QCOMPARE(w->StatusBar->SimpleText(),
                 QString(" No results to copy: the last computation failed"));
    }
};

QTEST_MAIN(CopyTest)
#include "test_copy.moc"
