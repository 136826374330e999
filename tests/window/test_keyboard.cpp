// The window worked with the keyboard alone: Return and Enter as a click on the stage
// panel, the focus frame at start, and the smallest size the window can be given.

#include "WindowTestCase.h"

#include "calibration/Quavindo_Header.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <memory>

namespace {

// Keys go to whichever control has the focus, as they do for a user.
QWidget* Focused() {
    return QApplication::focusWidget();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = Focused();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
    QCoreApplication::processEvents();
}

void Write(const QString& text) {
    QWidget* target = Focused();
    QVERIFY(target);
    QTest::keyClicks(target, text);
    QCoreApplication::processEvents();
}

// Tab until the control has the focus; fails after a whole round of the window.
void TabTo(QWidget* control) {
    for (int i = 0; i < 40 && Focused() != control; ++i)
        Press(Qt::Key_Tab);
    QCOMPARE(Focused(), control);
}

} // namespace

class KeyboardTest : public WindowTestCase {
    Q_OBJECT

  private slots:
    // Both passes and "Restart" with no mouse event at all: Tab, typing, the arrow key
    // in the spin box, and Return or Enter for the panel.
    void whole_calibration_by_keys_alone() {
        QVERIFY(Focused());
        QCOMPARE(Focused()->window(), w);

        TabTo(w->msEdit);
        Write("1");
        TabTo(w->RsEdit);
        Write("5500");
        TabTo(w->A1Edit);
        Write("100");
        TabTo(w->AxEdit);
        Write("20");
        TabTo(w->AxSpinEdit);
        Press(Qt::Key_Up);
        TabTo(w->TxEdit);
        Write("1");
        QCOMPARE(w->ParamReadyPanel->text(), QString("OK"));
        Press(Qt::Key_Return);
        QCOMPARE(Stage, 1);

        TabTo(w->RdEdit);
        Write("20000");
        TabTo(w->A1Edit);
        Write("100");
        TabTo(w->AxEdit);
        Write("5");
        TabTo(w->AxSpinEdit);
        Press(Qt::Key_Up);
        TabTo(w->TxEdit);
        Write("1");
        Press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Stage, 2);
        QCOMPARE(w->GsLabel->text(), QString(" 245.521"));
        QCOMPARE(w->ParamReadyPanel->text(), QString("Restart"));

        // In stage 2 the focus has gone on to the checked damping button; Return still
        // restarts.
        QCOMPARE(Focused(), w->D07RadioButton);
        Press(Qt::Key_Down);
        QCOMPARE(DampChoice, 1.0);
        Press(Qt::Key_Return);
        QCOMPARE(Stage, 0);
        QCOMPARE(w->A1Edit->text(), QString(" 100.000"));
        QCOMPARE(w->ParamReadyPanel->text(), QString("OK"));
    }

    void return_acts_on_the_panel_from_every_kind_of_control_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("entry box, Return") << "TxEdit" << int(Qt::Key_Return);
        QTest::newRow("entry box, Enter") << "A1Edit" << int(Qt::Key_Enter);
        QTest::newRow("spin box") << "AxSpinEdit" << int(Qt::Key_Return);
        QTest::newRow("radio button") << "GeophoneRadioButton" << int(Qt::Key_Enter);
    }
    void return_acts_on_the_panel_from_every_kind_of_control() {
        QFETCH(QString, control);
        QFETCH(int, key);
        driver->TypeOpenRecord("1", "5500", "100", "20", 1, "1");
        QWidget* target = w->findChild<QWidget*>(control);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(Focused(), target);
        Press(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(Stage, 1);
        QCOMPARE(w->ParamReadyPanel->text(), QString("Return"));
        // "Return" is a click too while it shows.
        Press(Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(Stage, 0);
    }

    void return_does_nothing_while_the_panel_is_hidden_or_with_a_modifier() {
        driver->Type(w->msEdit, "1");
        QVERIFY(!w->ParamReadyPanel->isVisible());
        Press(Qt::Key_Return);
        QCOMPARE(Stage, 0);
        QCOMPARE(w->msEdit->text(), QString("1"));

        driver->TypeOpenRecord("1", "5500", "100", "20", 1, "1");
        Press(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(Stage, 0);
        Press(Qt::Key_Return);
        QCOMPARE(Stage, 1);
        // The repeats of a held key are no further clicks.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(Focused(), &repeat);
        QCOMPARE(Stage, 1);
    }

    void control_with_the_focus_at_start_shows_a_focus_frame() {
        QWidget* first = Focused();
        QVERIFY(first);
        QCOMPARE(first->window(), w);
        const QImage framed = first->grab().toImage();
        first->clearFocus();
        QCoreApplication::processEvents();
        const QImage plain = first->grab().toImage();
        QVERIFY2(framed != plain, qPrintable(first->objectName()));
    }

    void window_cannot_be_made_smaller_than_its_designed_client_area() {
        QCOMPARE(w->minimumSize(), QSize(876, 565));
        w->resize(300, 200);
        QCoreApplication::processEvents();
        QCOMPARE(w->size(), QSize(876, 565));
        // The status bar stays below the time box and the panel.
        const QRect time = w->TxEdit->geometry().translated(w->DampGroupBox->pos());
        QVERIFY(w->StatusBar->geometry().top() >= w->ParamReadyPanel->geometry().bottom());
        QVERIFY(w->StatusBar->geometry().top() > time.bottom());
    }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
