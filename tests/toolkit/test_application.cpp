// The application object: failures of handlers reported once in a message box, the
// event loop going on, the creation event guarded the same way.
#include "MessageBoxWatcher.h"
#include "ToolkitTestSupport.h"

#include "toolkit/TApplication.h"
#include "toolkit/TEdit.h"
#include "toolkit/TForm.h"

#include <QTest>

#include <stdexcept>

class ApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    // A failed check leaves its test before the closing Clear(), so leftovers are dropped here and
    // do not count against the next test.
    void init() { boxes_.Clear(); }
    // A test that expects a box must compare it and clear the watcher; anything still recorded
    // here fails the test.
    void cleanup() { QCOMPARE(boxes_.Texts(), QStringList()); }

    void instance_is_created_on_first_use_and_stays_the_same() {
        TApplication* first = &TApplication::Instance();
        QCOMPARE(&TApplication::Instance(), first);
        QCOMPARE(first->parent(), qApp);
    }

    // The rows pin a comparison of the last character's code with that of the full stop, 46: '/'
    // (47), digits and letters get one, while ',' (44), ')' (41), a blank (32) and the full stop
    // itself do not.
    void message_gets_full_stop_only_after_character_above_full_stop_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter gets a full stop") << "Floating point overflow"
                                                 << "Floating point overflow.";
        QTest::newRow("digit gets a full stop") << "Error 42"
                                                << "Error 42.";
        QTest::newRow("slash sorts above the full stop") << "path/"
                                                         << "path/.";
        QTest::newRow("full stop stays single") << "Division by zero."
                                                << "Division by zero.";
        QTest::newRow("closing parenthesis sorts below the full stop") << "Cannot open file (x)"
                                                                       << "Cannot open file (x)";
        QTest::newRow("comma sorts below the full stop") << "a,"
                                                         << "a,";
        QTest::newRow("trailing blank sorts below the full stop") << "Error "
                                                                  << "Error ";
        QTest::newRow("empty message stays empty") << ""
                                                   << "";
    }
    void message_gets_full_stop_only_after_character_above_full_stop() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // The call returns only once the box is closed: the box runs its own event loop, in which
        // the watcher's 5 ms timer records the text and clicks OK. The text can therefore be
        // compared right away.
        TApplication::Instance().HandleUserEvent(
            [&] { throw std::runtime_error(message.toStdString()); });
        QCOMPARE(boxes_.Texts(), QStringList{shown});
        boxes_.Clear();
    }

    void failure_is_shown_in_one_box_titled_with_the_program_name() {
        // The application object outlives a single test, so earlier tests may have raised this
        // counter and only the difference counts.
        const int shownBefore = TApplication::Instance().ShownErrors();
        TApplication::Instance().HandleUserEvent(
            [&] { throw std::overflow_error("Floating point overflow"); });
        // Guards the front() calls below: QCOMPARE leaves the function on a mismatch, and front()
        // needs a list that is not empty.
        QCOMPARE(boxes_.Count(), 1);
        QCOMPARE(boxes_.Titles().front(), QStringLiteral("toolkit_application"));
        QCOMPARE(boxes_.Texts().front(), QStringLiteral("Floating point overflow."));
        QCOMPARE(TApplication::Instance().ShownErrors(), shownBefore + 1);
        boxes_.Clear();
    }

    // The full stop goes after the failure's own message; the cause follows on its own line
    // as it stands, a question mark included.
    void explained_failure_shows_its_cause_on_the_next_line_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("shown");
        QTest::newRow("question") << "Invalid floating point operation"
                                  << "Swapped?"
                                  << "Invalid floating point operation.\nSwapped?";
        QTest::newRow("statement") << "Floating point division by zero"
                                   << "Both equal."
                                   << "Floating point division by zero.\nBoth equal.";
    }
    void explained_failure_shows_its_cause_on_the_next_line() {
        QFETCH(QString, message);
        QFETCH(QString, cause);
        QFETCH(QString, shown);
        // The two parts travel separately, so the full stop rule touches the message alone:
        // "Swapped?" gets none, although '?' (63) sorts above the full stop (46).
        TApplication::Instance().HandleUserEvent(
            [&] { throw EExplained(message.toStdString(), cause.toStdString()); });
        QCOMPARE(boxes_.Texts(), QStringList{shown});
        QCOMPARE(boxes_.Titles(), QStringList{"toolkit_application"});
        boxes_.Clear();
    }

    void box_has_critical_icon_and_one_ok_button() {
        TApplication::Instance().HandleUserEvent([] { throw std::runtime_error("x"); });
        QCOMPARE(boxes_.Count(), 1);
        QCOMPARE(boxes_.Icons().front(), QMessageBox::Critical);
        // Equality of the whole flag set means that OK is present and no other button is.
        QCOMPARE(boxes_.Buttons().front(), QMessageBox::StandardButtons(QMessageBox::Ok));
        boxes_.Clear();
    }

    void exception_of_unknown_type_is_reported_with_generic_message() {
        // An int does not derive from std::exception and has no what() text to show, so a fixed
        // message is expected.
        TApplication::Instance().HandleUserEvent([] { throw 42; });
        QCOMPARE(boxes_.Texts(), QStringList{"Unknown error."});
        boxes_.Clear();
    }

    // The outer handler writes into a second box; the second box's handler fails. The
    // failure ends both handlers and is shown once, by the guard of the keystroke.
    void failure_in_nested_program_write_ends_outer_handler_and_is_shown_once() {
        QWidget window;
        TEdit outer(&window);
        TEdit inner(&window);
        QVERIFY(ShowActive(window));
        int outerFinished = 0;
        int innerRuns = 0;
        outer.OnChange = [&](TObject*) {
            // SetText runs the inner handler before it returns, so the exception passes through
            // this line and the counter below stays 0.
            inner.SetText("written");
            ++outerFinished;
        };
        inner.OnChange = [&](TObject* sender) {
            // On a mismatch QCOMPARE returns from this lambda only; innerRuns then stays 0 and the
            // check after the keystroke fails.
            QCOMPARE(sender, &inner);
            ++innerRuns;
            throw std::runtime_error("Invalid floating point operation");
        };
        QTest::keyClick(&outer, Qt::Key_5);
        QCOMPARE(innerRuns, 1);
        QCOMPARE(outerFinished, 0);
        // The text was stored before the handler ran, and the failure does not roll it back.
        QCOMPARE(inner.Text(), std::string("written"));
        QCOMPARE(boxes_.Texts(), QStringList{"Invalid floating point operation."});
        QCOMPARE(boxes_.Titles(), QStringList{"toolkit_application"});
        boxes_.Clear();
    }

    // A failure inside the real event loop is reported there and the loop keeps running.
    void event_loop_goes_on_after_reported_failure() {
        QWidget window;
        TEdit edit(&window);
        QVERIFY(ShowActive(window));
        int runs = 0;
        edit.OnChange = [&](TObject*) {
            ++runs;
            throw std::runtime_error("Division by zero");
        };
        bool laterEventHandled = false;
        // Two failing keystrokes at 0 and 50 ms, then a harmless event at 100 ms that proves the
        // loop still delivers. The gap gives the watcher, which looks every 5 ms, time to close
        // the first box before the second key.
        QTimer::singleShot(0, &edit, [&] { QTest::keyClick(&edit, Qt::Key_1); });
        QTimer::singleShot(50, &edit, [&] { QTest::keyClick(&edit, Qt::Key_2); });
        QTimer::singleShot(100, &edit, [&] { laterEventHandled = true; });
        RunEventLoop(300);
        QVERIFY(laterEventHandled);
        QCOMPARE(runs, 2);
        QCOMPARE(boxes_.Texts(), (QStringList{"Division by zero.", "Division by zero."}));
        boxes_.Clear();
    }

    void failure_in_creation_handler_is_reported_and_window_can_still_be_shown() {
        TForm form;
        bool started = false;
        form.OnCreate = [&](TObject* sender) {
            QCOMPARE(sender, &form);
            started = true;
            throw std::runtime_error("Invalid floating point operation");
        };
        form.DoCreate();
        // Shows that the handler really ran up to its throw, so the box below comes from it.
        QVERIFY(started);
        QCOMPARE(boxes_.Texts(), QStringList{"Invalid floating point operation."});
        boxes_.Clear();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }

    void creation_handler_runs_once_when_it_succeeds() {
        TForm form;
        int runs = 0;
        form.OnCreate = [&](TObject*) { ++runs; };
        // The handler is attached after construction and DoCreate is called by hand, so exactly
        // one run is due; a box would fail cleanup.
        form.DoCreate();
        QCOMPARE(runs, 1);
    }

  private:
    // QTEST_MAIN creates the QApplication before the test object, so the watcher's timer can start
    // in its constructor.
    MessageBoxWatcher boxes_;
};

QTEST_MAIN(ApplicationTest)
#include "test_application.moc"
