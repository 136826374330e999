// Edit boxes and spin boxes: when their change handlers run, and the spin box's value and
// range rules.
#include "MessageBoxWatcher.h"
#include "ToolkitTestSupport.h"

#include "toolkit/TEdit.h"
#include "toolkit/TSpinEdit.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <cstdint>
#include <limits>

namespace {

// Drives TEdit and TSpinEdit through program writes and simulated keys, clicks and focus changes,
// then checks the text, the value and the exact series of handler runs. EditFixture and
// SpinFixture each put the box under test in a window with a plain line edit, and their handlers
// append the text they see to a ChangeLog. Tests that type must first make the window active,
// through ShowActive or Focus. One MessageBoxWatcher serves all tests: init clears it and cleanup
// demands that it is empty, so an unexpected message box fails the test that raised it.
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// Counts the runs of a change handler and keeps the text seen by each.
struct ChangeLog {
    // One entry for each run, in order, so a single list comparison checks both how often the
    // handler ran and what it saw.
    QStringList texts;
    int Runs() const { return int(texts.size()); }
};

// Asks the style where it places an arrow button, because the position differs between styles. The
// result is in the spin box's own coordinates, ready for a simulated click.
QRect SpinButton(const TSpinEdit& spin, QStyle::SubControl button) {
    QStyleOptionSpinBox option;
    option.initFrom(&spin);
    option.frame = true;
    option.buttonSymbols = spin.buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return spin.style()->subControlRect(QStyle::CC_SpinBox, &option, button, &spin);
}

} // namespace

// An edit box in an active window, with its change handler logged.
class EditFixture {
  public:
    EditFixture() : edit(&window), other(&window) {
        edit.setGeometry(0, 0, 80, 24);
        other.setGeometry(0, 30, 80, 24);
        // The text is read while the handler runs, which proves that the box already holds the new
        // text by then.
        edit.OnChange = [this](TObject* sender) {
            // A mismatch leaves only this lambda; the failure is still recorded, and the log lacks
            // an entry.
            QCOMPARE(sender, &edit);
            log.texts << QString::fromStdString(edit.Text());
        };
    }
    // Must stay declared before the boxes. Members are destroyed in reverse order, so the children
    // detach themselves before the window goes; otherwise the window would delete members it did
    // not allocate.
    QWidget window;
    TEdit edit;
    QLineEdit other;
    ChangeLog log;
};

// A spin box with range 1..9 at value 1, beside an edit box to move the focus to.
class SpinFixture {
  public:
    SpinFixture() : spin(&window), other(&window) {
        spin.setGeometry(0, 0, 60, 26);
        other.setGeometry(0, 30, 80, 24);
        // Limits and value are set before the handler is attached, so the log starts empty.
        spin.SetMinValue(1);
        spin.SetMaxValue(9);
        spin.SetValue(1);
        spin.OnChange = [this](TObject* sender) {
            QCOMPARE(sender, &spin);
            // Logs the shown text, not Value(), so that an emptied box appears as "" and not as
            // the minimum.
            log.texts << spin.text();
        };
    }
    // Focus arrives through events, hence the wait. Returns false if the window never becomes
    // active or the box never gets the focus; callers have to check this before they type.
    bool Focus() {
        if (!ShowActive(window))
            return false;
        spin.setFocus();
        return QTest::qWaitFor([this] { return spin.hasFocus(); });
    }
    // Replaces the whole text by typing.
    void Type(const QString& text) {
        // With everything selected, the first key replaces the old text. An empty text has no key
        // to send, so Backspace deletes the selection instead.
        spin.selectAll();
        if (text.isEmpty())
            QTest::keyClick(&spin, Qt::Key_Backspace);
        else
            QTest::keyClicks(&spin, text);
    }
    void Leave() {
        other.setFocus();
        // On a timeout this returns from Leave only: the failure is recorded, but the calling test
        // carries on.
        QTRY_VERIFY(other.hasFocus());
    }
    // Declared first for the same reason as in EditFixture: the boxes must be destroyed before
    // their parent.
    QWidget window;
    TSpinEdit spin;
    QLineEdit other;
    ChangeLog log;
};

class EntriesTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { boxes_.Clear(); }
    // A test that expects a message box has to clear the watcher itself before it ends.
    void cleanup() { QCOMPARE(boxes_.Texts(), QStringList()); }

    // Edit boxes

    void program_write_runs_handler_once_before_it_returns() {
        EditFixture f;
        // No events are processed between the write and the comparison, so a handler that was
        // merely queued would be missed.
        f.edit.SetText("12.5");
        QCOMPARE(f.log.texts, QStringList{"12.5"});
        f.edit.SetText("");
        QCOMPARE(f.log.texts, (QStringList{"12.5", ""}));
    }

    void writing_unchanged_text_runs_nothing() {
        EditFixture f;
        // A new box is already empty, so this first write is no change.
        f.edit.SetText("");
        f.edit.SetText("7");
        f.edit.SetText("7");
        QCOMPARE(f.log.texts, QStringList{"7"});
    }

    void writing_colour_enabled_or_visible_runs_nothing() {
        EditFixture f;
        f.edit.SetColor(clRed);
        f.edit.SetEnabled(false);
        f.edit.SetEnabled(true);
        f.edit.SetVisible(false);
        f.edit.SetVisible(true);
        QCOMPARE(f.log.Runs(), 0);
    }

    void typing_runs_handler_once_per_change() {
        EditFixture f;
        QVERIFY(ShowActive(f.window));
        QTest::keyClicks(&f.edit, "1e4");
        QTest::keyClick(&f.edit, Qt::Key_Backspace);
        // Every intermediate text is reported, including "1e", which is not yet a complete number.
        QCOMPARE(f.log.texts, (QStringList{"1", "1e", "1e4", "1e"}));
    }

    void retyping_the_selected_text_runs_nothing() {
        EditFixture f;
        QVERIFY(ShowActive(f.window));
        f.edit.SetText("5");
        f.edit.selectAll();
        // The key replaces the selected "5" with another "5". The text ends as it began, so the
        // log keeps only the entry from SetText.
        QTest::keyClick(&f.edit, Qt::Key_5);
        QCOMPARE(f.edit.Text(), std::string("5"));
        QCOMPARE(f.log.texts, QStringList{"5"});
    }

    void typing_after_program_write_compares_with_written_text() {
        EditFixture f;
        QVERIFY(ShowActive(f.window));
        f.edit.SetText("4");
        f.edit.selectAll();
        // The comparison must be with the "4" just written by the program, not with the last typed
        // text; a second "4" in the log would show the difference.
        QTest::keyClick(&f.edit, Qt::Key_4);
        QTest::keyClick(&f.edit, Qt::Key_2);
        QCOMPARE(f.log.texts, (QStringList{"4", "42"}));
    }

    void text_is_read_and_written_as_latin1() {
        EditFixture f;
        // In Latin-1 the byte B2 is the superscript two, U+00B2. Read as UTF-8, a lone B2 would be
        // invalid and the character lost.
        f.edit.SetText("kg*m\xB2");
        QCOMPARE(f.edit.text(), QStringLiteral("kg*m\u00B2"));
        QCOMPARE(f.edit.Text(), std::string("kg*m\xB2"));
    }

    void coloured_box_keeps_usual_background_when_disabled() {
        EditFixture f;
        f.edit.SetColor(clRed);
        QCOMPARE(f.edit.Color(), clRed);
        // Four pixels from the right edge at half height, clear of the frame; the box is empty, so
        // no glyph covers the point.
        const QPoint inside(f.edit.width() - 4, f.edit.height() / 2);
        QCOMPARE(f.edit.grab().toImage().pixelColor(inside), QColor(Qt::red));
        f.edit.SetEnabled(false);
        const QColor disabled = f.edit.grab().toImage().pixelColor(inside);
        // The uncoloured neighbour supplies the expected shade, so the test holds for any palette.
        QCOMPARE(disabled, f.other.palette().color(QPalette::Disabled, QPalette::Base));
        QVERIFY(disabled != QColor(Qt::red));
    }

    // Spin boxes

    void typed_value_outside_range_stays_until_focus_leaves() {
        SpinFixture f;
        QVERIFY(f.Focus());
        f.Type("15");
        // Retyping the selected "1" changes nothing; "15" is a change.
        QCOMPARE(f.log.texts, QStringList{"15"});
        // The range is not applied while the box has the focus; Value() returns 15 although the
        // maximum is 9.
        QCOMPARE(f.spin.Value(), 15);
        // Losing the focus limits 15 to 9, and that correction is a change of its own with its own
        // handler run.
        f.Leave();
        QCOMPARE(f.spin.text(), QStringLiteral("9"));
        QCOMPARE(f.spin.Value(), 9);
        QCOMPARE(f.log.texts, (QStringList{"15", "9"}));
    }

    void emptied_box_reads_min_value_and_is_written_back_on_leaving() {
        SpinFixture f;
        QVERIFY(f.Focus());
        f.Type("4");
        f.Type("");
        // Empty text reads as the minimum, 1, while the box still shows nothing. Only leaving it
        // writes the "1" back.
        QCOMPARE(f.spin.Value(), 1);
        f.Leave();
        QCOMPARE(f.spin.text(), QStringLiteral("1"));
        QCOMPARE(f.log.texts, (QStringList{"4", "", "1"}));
    }

    void leaving_box_with_value_in_range_runs_nothing() {
        SpinFixture f;
        QVERIFY(f.Focus());
        f.Type("7");
        f.Leave();
        // 7 needs no correction, so leaving rewrites nothing and the single entry comes from
        // typing.
        QCOMPARE(f.log.texts, QStringList{"7"});
    }

    void switching_to_another_window_keeps_typed_text() {
        SpinFixture f;
        QVERIFY(f.Focus());
        f.Type("15");
        QWidget otherWindow;
        // The spin box loses the keyboard here too, but to another window. The correction to 9
        // must not happen, or the user would lose a half-typed number by switching away.
        QVERIFY(ShowActive(otherWindow));
        QCOMPARE(f.spin.text(), QStringLiteral("15"));
        QCOMPARE(f.log.texts, QStringList{"15"});
    }

    // The range is 1..9, so a result of 1 marks text that could not be read, distinct from a real
    // 0. 2147483647 is the largest 32-bit value; one more no longer fits and also reads as 1.
    void value_reads_text_as_integer_or_min_value_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("in range") << "5" << 5;
        QTest::newRow("above range is not limited") << "15" << 15;
        QTest::newRow("below range is not limited") << "0" << 0;
        QTest::newRow("negative") << "-3" << -3;
        QTest::newRow("plus sign") << "+7" << 7;
        QTest::newRow("empty gives minimum") << "" << 1;
        QTest::newRow("sign alone gives minimum") << "-" << 1;
        QTest::newRow("two signs give minimum") << "--3" << 1;
        QTest::newRow("decimal gives minimum") << "2.5" << 1;
        QTest::newRow("largest 32-bit integer") << "2147483647" << kInt32Max;
        QTest::newRow("beyond 32 bits gives minimum") << "2147483648" << 1;
        QTest::newRow("far beyond 32 bits gives minimum") << "99999999999" << 1;
    }
    void value_reads_text_as_integer_or_min_value() {
        QFETCH(QString, typed);
        QFETCH(int, value);
        SpinFixture f;
        QVERIFY(f.Focus());
        f.Type(typed);
        // Makes sure that no key was refused, so that the value below really comes from the row's
        // text.
        QCOMPARE(f.spin.text(), typed);
        QCOMPARE(f.spin.Value(), value);
    }

    // Characters are judged one by one and not as a number: "+-2" gets in, though it is no
    // integer. A refused key is dropped and typing goes on, so "1a2b" leaves "12".
    void typing_admits_only_digits_signs_and_decimal_point_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters are refused") << "1a2b"
                                             << "12";
        QTest::newRow("blanks are refused") << "3 4"
                                            << "34";
        QTest::newRow("decimal comma is refused") << "1,5"
                                                  << "15";
        QTest::newRow("decimal point is admitted") << "1.5"
                                                   << "1.5";
        QTest::newRow("signs are admitted") << "+-2"
                                            << "+-2";
    }
    void typing_admits_only_digits_signs_and_decimal_point() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        SpinFixture f;
        QVERIFY(f.Focus());
        f.Type(typed);
        QCOMPARE(f.spin.text(), shown);
    }

    void up_and_down_step_by_one_within_range_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("up arrow") << "5"
                                  << "up key"
                                  << "6";
        QTest::newRow("down arrow") << "5"
                                    << "down key"
                                    << "4";
        QTest::newRow("ctrl with up arrow steps by one") << "5"
                                                         << "ctrl up key"
                                                         << "6";
        QTest::newRow("up button") << "5"
                                   << "up button"
                                   << "6";
        QTest::newRow("down button") << "5"
                                     << "down button"
                                     << "4";
        QTest::newRow("up at maximum stays") << "9"
                                             << "up key"
                                             << "9";
        QTest::newRow("down at minimum stays") << "1"
                                               << "down button"
                                               << "1";
        // 15 + 1 = 16 is limited to the maximum, so the up key lowers the number here.
        QTest::newRow("up from typed value above range gives maximum") << "15"
                                                                       << "up key"
                                                                       << "9";
        // The empty box counts as 1; one down gives 0, which is limited to 1 again. The text still
        // changes from "" to "1", so the handler runs.
        QTest::newRow("down from empty box steps from minimum") << ""
                                                                << "down key"
                                                                << "1";
        QTest::newRow("page up does not step") << "5"
                                               << "page up"
                                               << "5";
        QTest::newRow("page down does not step") << "5"
                                                 << "page down"
                                                 << "5";
        QTest::newRow("mouse wheel does not step") << "5"
                                                   << "wheel"
                                                   << "5";
    }
    void up_and_down_step_by_one_within_range() {
        QFETCH(QString, start);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        SpinFixture f;
        QVERIFY(f.Focus());
        f.Type(start);
        // Forgets the runs caused by typing the start text; only those of the step are compared.
        f.log.texts.clear();
        // The words must match the table exactly. One that matches no branch sends nothing, and a
        // row that expects no change would then pass without testing anything.
        if (input == "up key")
            QTest::keyClick(&f.spin, Qt::Key_Up);
        else if (input == "down key")
            QTest::keyClick(&f.spin, Qt::Key_Down);
        else if (input == "ctrl up key")
            QTest::keyClick(&f.spin, Qt::Key_Up, Qt::ControlModifier);
        else if (input == "page up")
            QTest::keyClick(&f.spin, Qt::Key_PageUp);
        else if (input == "page down")
            QTest::keyClick(&f.spin, Qt::Key_PageDown);
        else if (input == "up button")
            QTest::mouseClick(&f.spin, Qt::LeftButton, {},
                              SpinButton(f.spin, QStyle::SC_SpinBoxUp).center());
        else if (input == "down button")
            QTest::mouseClick(&f.spin, Qt::LeftButton, {},
                              SpinButton(f.spin, QStyle::SC_SpinBoxDown).center());
        else if (input == "wheel") {
            const QPointF at(f.spin.rect().center());
            // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user.
            QWheelEvent wheel(at, f.spin.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&f.spin, &wheel);
        }
        QCOMPARE(f.spin.text(), shown);
        // A step runs the handler once if the text changes and not at all otherwise, as with the
        // up key at 9.
        const QStringList expectedRuns = shown == start ? QStringList() : QStringList{shown};
        QCOMPARE(f.log.texts, expectedRuns);
    }

    void step_at_end_of_integer_range_does_not_overflow_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::newRow("up at largest integer") << kInt32Max << int(Qt::Key_Up);
        QTest::newRow("down at smallest integer") << kInt32Min << int(Qt::Key_Down);
    }
    void step_at_end_of_integer_range_does_not_overflow() {
        QFETCH(int, start);
        QFETCH(int, key);
        SpinFixture f;
        // The fixture's range of 1..9 would limit the start value, so it is lifted before
        // SetValue.
        f.spin.SetMinValue(0);
        f.spin.SetMaxValue(0); // equal limits: no range
        f.spin.SetValue(start);
        QVERIFY(f.Focus());
        f.log.texts.clear();
        QTest::keyClick(&f.spin, Qt::Key(key));
        // Adding 1 to 2147483647, or taking 1 from the smallest integer, has no 32-bit result; the
        // step leaves value and text alone instead of wrapping round.
        QCOMPARE(f.spin.Value(), start);
        QCOMPARE(f.log.Runs(), 0);
    }

    void set_value_limits_to_range_and_runs_handler_only_when_text_changes_data() {
        QTest::addColumn<int>("minValue");
        QTest::addColumn<int>("maxValue");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("written");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside range") << 1 << 9 << 5 << 7 << "7";
        QTest::newRow("below range gives minimum") << 1 << 9 << 5 << -4 << "1";
        QTest::newRow("above range gives maximum") << 1 << 9 << 5 << 12 << "9";
        QTest::newRow("same value runs nothing") << 1 << 9 << 5 << 5 << "5";
        // 30 is limited to 9, which the box already shows, so the comparison is with the limited
        // value and not the written one.
        QTest::newRow("limited to the shown value runs nothing") << 1 << 9 << 9 << 30 << "9";
        QTest::newRow("equal limits do not limit") << 0 << 0 << 5 << 1000 << "1000";
        // These two rows fix the order of the checks. 151 is not below the minimum 151 but is
        // above 99, giving 99. 120 is below 151 and gives 151, which is not compared with the
        // maximum again; with the maximum checked first it would give 99.
        QTest::newRow("minimum above maximum: above both gives maximum")
            << 151 << 99 << 50 << 151 << "99";
        QTest::newRow("minimum above maximum: below minimum gives minimum")
            << 151 << 99 << 50 << 120 << "151";
        QTest::newRow("smallest integer")
            << kInt32Min << kInt32Max << 0 << kInt32Min << "-2147483648";
    }
    void set_value_limits_to_range_and_runs_handler_only_when_text_changes() {
        QFETCH(int, minValue);
        QFETCH(int, maxValue);
        QFETCH(int, start);
        QFETCH(int, written);
        QFETCH(QString, shown);
        SpinFixture f;
        // Equal limits let any start value through. The row's own limits follow afterwards and
        // leave the text alone, so a start of 50 survives limits of 151 and 99.
        f.spin.SetMinValue(0);
        f.spin.SetMaxValue(0);
        f.spin.SetValue(start);
        f.spin.SetMinValue(minValue);
        f.spin.SetMaxValue(maxValue);
        // Drops the run caused by writing the start value, leaving only that of the write under
        // test.
        f.log.texts.clear();
        f.spin.SetValue(written);
        QCOMPARE(f.spin.text(), shown);
        const QStringList expectedRuns =
            shown == QString::number(start) ? QStringList() : QStringList{shown};
        QCOMPARE(f.log.texts, expectedRuns);
    }

    void setting_min_value_keeps_text_and_runs_nothing() {
        SpinFixture f;
        f.spin.SetValue(5);
        f.log.texts.clear();
        // The shown 5 is now below the minimum, yet it stays: changing a limit neither corrects
        // the text nor alters what Value() returns.
        f.spin.SetMinValue(7);
        f.spin.SetMaxValue(99);
        QCOMPARE(f.spin.text(), QStringLiteral("5"));
        QCOMPARE(f.spin.Value(), 5);
        QCOMPARE(f.log.Runs(), 0);
    }

    void failing_handler_of_typed_text_is_reported_once() {
        SpinFixture f;
        // Replaces the fixture's logging handler. The exception must not escape from the key
        // event; it has to end up as a message box.
        f.spin.OnChange = [](TObject*) { throw std::runtime_error("Integer overflow"); };
        QVERIFY(f.Focus());
        f.Type("3");
        // One key means one change, one handler run and one box. The text is that of the exception
        // with a full stop added.
        QCOMPARE(boxes_.Texts(), QStringList{"Integer overflow."});
        // The box was expected, so it is removed before cleanup checks that none are left.
        boxes_.Clear();
    }

  private:
    MessageBoxWatcher boxes_;
};

// Widgets and their events need the application object that this creates before the first test.
QTEST_MAIN(EntriesTest)
#include "test_entries.moc"
