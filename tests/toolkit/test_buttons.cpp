// Radio buttons, the clickable panel and group boxes: when their handlers run, the moving
// tab stop, and a disabled group keeping the user out.
#include "MessageBoxWatcher.h"
#include "ToolkitTestSupport.h"

#include "toolkit/TEdit.h"
#include "toolkit/TGroupBox.h"
#include "toolkit/TPanel.h"
#include "toolkit/TRadioButton.h"

#include <QLineEdit>
#include <QTest>

#include <array>

// Three radio buttons in one parent, the first checked before the handlers are attached,
// between two edit boxes in the tab order.
class RadioFixture {
  public:
    // The widgets are built in the order of their declaration, so the window exists before it is
    // passed on as parent.
    RadioFixture() : before(&window), group(&window), after(&window) {
        window.resize(200, 160);
        before.setGeometry(0, 0, 80, 24);
        group.setGeometry(0, 30, 200, 90);
        after.setGeometry(0, 130, 80, 24);
        for (int i = 0; i < 3; ++i) {
            // The group owns the buttons and deletes them with itself. Their tops are at 4, 32 and
            // 60, so the last one ends at 80, inside the group's height of 90.
            buttons[i] = new TRadioButton(&group);
            buttons[i]->SetCaption("Button " + std::to_string(i));
            buttons[i]->setGeometry(8, 4 + 28 * i, 120, 20);
        }
        // Each call places its second widget right after its first, so the calls must follow the
        // chain from front to back.
        QWidget::setTabOrder(&before, buttons[0]);
        QWidget::setTabOrder(buttons[0], buttons[1]);
        QWidget::setTabOrder(buttons[1], buttons[2]);
        QWidget::setTabOrder(buttons[2], &after);
        // Done before the handlers are attached, so this check is not counted and every test
        // starts from {0, 0, 0}.
        buttons[0]->SetChecked(true);
        for (int i = 0; i < 3; ++i)
            buttons[i]->OnClick = [this, i](TObject* sender) {
                QCOMPARE(sender, buttons[i]);
                // The button must already be checked when its handler runs. A failed check leaves
                // only the handler, before the count, so the test's comparison of counts fails
                // too.
                QVERIFY(buttons[i]->Checked());
                ++clicks[i];
            };
    }
    std::array<int, 3> Clicks() const { return clicks; }

    // Declared first and so destroyed last: the member widgets detach from it before it goes, and
    // it never tries to delete them as its children.
    QWidget window;
    QLineEdit before;
    QWidget group;
    QLineEdit after;
    std::array<TRadioButton*, 3> buttons{};
    // Entry i counts the completed runs of the handler of button i.
    std::array<int, 3> clicks{};
};

class ButtonsTest : public QObject {
    Q_OBJECT

    using Clicks = std::array<int, 3>;

  private slots:
    // Drops what a test that failed before its own Clear() may have left behind.
    void init() { boxes_.Clear(); }
    void cleanup() { QCOMPARE(boxes_.Texts(), QStringList()); }

    // Radio buttons

    void program_check_runs_handler_only_when_button_becomes_checked() {
        RadioFixture f;
        f.buttons[1]->SetChecked(true);
        // Button 0 loses its check here, yet its handler stays silent. The extra parentheses keep
        // the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(f.Clicks(), (Clicks{0, 1, 0}));
        QVERIFY(!f.buttons[0]->Checked());
        // Checking a checked button again changes nothing, so the counts must stay as they are.
        f.buttons[1]->SetChecked(true);
        QCOMPARE(f.Clicks(), (Clicks{0, 1, 0}));
    }

    void user_click_on_unchecked_button_runs_its_handler_only() {
        RadioFixture f;
        QVERIFY(ShowActive(f.window));
        QTest::mouseClick(f.buttons[2], Qt::LeftButton, {}, QPoint(6, 10));
        QVERIFY(f.buttons[2]->Checked());
        QCOMPARE(f.Clicks(), (Clicks{0, 0, 1}));
    }

    void click_on_checked_button_runs_nothing() {
        RadioFixture f;
        QVERIFY(ShowActive(f.window));
        QTest::mouseClick(f.buttons[0], Qt::LeftButton, {}, QPoint(6, 10));
        QVERIFY(f.buttons[0]->Checked());
        QCOMPARE(f.Clicks(), (Clicks{0, 0, 0}));
    }

    void arrow_key_moves_check_and_runs_handler_of_new_button() {
        RadioFixture f;
        QVERIFY(ShowActive(f.window));
        f.buttons[0]->setFocus();
        // Focus may arrive only with a later event, so this waits for it; the arrow key works from
        // the focused button.
        QTRY_VERIFY(f.buttons[0]->hasFocus());
        QTest::keyClick(f.buttons[0], Qt::Key_Down);
        QVERIFY(f.buttons[1]->Checked());
        QCOMPARE(f.Clicks(), (Clicks{0, 1, 0}));
    }

    void only_checked_button_is_tab_stop_and_tab_stop_follows_check() {
        RadioFixture f;
        QVERIFY(ShowActive(f.window));
        // Starts from the first edit box and returns where two tab presses lead. The first must
        // reach the checked button, the second must pass over the other two to the last edit box.
        auto tabTargets = [&] {
            f.before.setFocus();
            QList<QWidget*> targets;
            // Without focus there may be no widget to send the key to; the empty list returned
            // instead fails the comparison.
            if (!QTest::qWaitFor([&] { return f.before.hasFocus(); }))
                return targets;
            for (int i = 0; i < 2; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                targets << QApplication::focusWidget();
            }
            return targets;
        };
        QCOMPARE(tabTargets(), (QList<QWidget*>{f.buttons[0], &f.after}));
        f.buttons[2]->SetChecked(true);
        QCOMPARE(tabTargets(), (QList<QWidget*>{f.buttons[2], &f.after}));
        // The click may move the focus as well, which does not matter, because tabTargets puts it
        // back on the first edit box.
        QTest::mouseClick(f.buttons[1], Qt::LeftButton, {}, QPoint(6, 10));
        QCOMPARE(tabTargets(), (QList<QWidget*>{f.buttons[1], &f.after}));
    }

    void failing_click_handler_is_reported_once() {
        RadioFixture f;
        // Replaces the fixture's counting handler for this button.
        f.buttons[1]->OnClick = [](TObject*) { throw std::runtime_error("Cannot open file"); };
        QVERIFY(ShowActive(f.window));
        QTest::mouseClick(f.buttons[1], Qt::LeftButton, {}, QPoint(6, 10));
        QCOMPARE(boxes_.Texts(), QStringList{"Cannot open file."});
        boxes_.Clear();
        // The check was made before the handler ran and survives its failure.
        QVERIFY(f.buttons[1]->Checked());
    }

    // Panel

    void panel_runs_handler_for_left_click_inside_while_visible_data() {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("releaseOutside");
        QTest::addColumn<int>("runs");
        QTest::newRow("left click inside") << true << int(Qt::LeftButton) << false << 1;
        QTest::newRow("right click runs nothing") << true << int(Qt::RightButton) << false << 0;
        QTest::newRow("release outside runs nothing") << true << int(Qt::LeftButton) << true << 0;
        QTest::newRow("hidden panel runs nothing") << false << int(Qt::LeftButton) << false << 0;
    }
    void panel_runs_handler_for_left_click_inside_while_visible() {
        QFETCH(bool, visible);
        QFETCH(int, button);
        QFETCH(bool, releaseOutside);
        QFETCH(int, runs);
        QWidget window;
        window.resize(200, 100);
        TPanel panel(&window);
        panel.setGeometry(64, 30, 89, 25);
        panel.SetCaption("OK");
        int clicks = 0;
        panel.OnClick = [&](TObject* sender) {
            QCOMPARE(sender, &panel);
            ++clicks;
        };
        // Set before the window is shown: a child hidden explicitly stays hidden when its parent
        // appears.
        panel.SetVisible(visible);
        QVERIFY(ShowActive(window));
        const QPoint centre = CentreInWindow(panel);
        // The centre is (64 + 44, 30 + 12) = (108, 42). The point (10, 90) lies in the window but
        // outside the panel. Sending the click to the window lets Qt choose the target, so a
        // hidden panel is passed over.
        ClickInWindow(window, centre, releaseOutside ? QPoint(10, 90) : centre,
                      Qt::MouseButton(button));
        QCOMPARE(clicks, runs);
    }

    void writing_panel_caption_colour_or_visibility_runs_nothing() {
        QWidget window;
        TPanel panel(&window);
        int clicks = 0;
        panel.OnClick = [&](TObject*) { ++clicks; };
        panel.SetCaption("Return");
        panel.SetColor(clYellow);
        panel.SetVisible(false);
        panel.SetVisible(true);
        QCOMPARE(panel.Caption(), std::string("Return"));
        QCOMPARE(clicks, 0);
    }

    void panel_shows_its_colour_behind_centred_caption() {
        QWidget window;
        TPanel panel(&window);
        panel.setGeometry(0, 0, 89, 25);
        panel.SetCaption("OK");
        panel.SetColor(clLime);
        // grab() renders the panel into a pixmap without the window being shown.
        const QImage shot = panel.grab().toImage();
        // Row 12 is the middle of 25 rows; columns 5 and 83 lie equally far from the two edges,
        // clear of the short caption.
        QCOMPARE(shot.pixelColor(5, 12), QColor(Qt::green));
        QCOMPARE(shot.pixelColor(83, 12), QColor(Qt::green));
        // The caption stands in the middle: its pixels differ from the background there.
        bool captionInMiddle = false;
        // Columns 35 to 54 surround the centre column 44; one differing pixel is enough, so the
        // test does not depend on the font's exact shapes.
        for (int x = 35; x < 55; ++x)
            captionInMiddle |= shot.pixelColor(x, 12) != QColor(Qt::green);
        QVERIFY(captionInMiddle);
    }

    // Group boxes

    void disabled_group_box_keeps_clicks_and_keys_from_its_controls() {
        QWidget window;
        window.resize(220, 120);
        TGroupBox group(&window);
        group.setGeometry(0, 0, 200, 110);
        group.SetCaption(" Geophone ");
        TEdit edit(&group);
        edit.setGeometry(8, 24, 80, 24);
        TRadioButton first(&group);
        first.setGeometry(8, 56, 100, 20);
        TRadioButton second(&group);
        second.setGeometry(8, 80, 100, 20);
        // The first button takes the check so that the later click on the second is a real change,
        // which its handler reports.
        first.SetChecked(true);
        int changes = 0;
        int clicks = 0;
        edit.OnChange = [&](TObject*) { ++changes; };
        second.OnClick = [&](TObject*) { ++clicks; };
        QVERIFY(ShowActive(window));

        // On the button's indicator: a radio button reacts to clicks on indicator and text.
        const QPoint onSecond = second.mapTo(&window, QPoint(6, 10));
        // Disabling a parent disables its children, and Qt discards keys and clicks for disabled
        // widgets, even keys sent straight to the edit box.
        group.SetEnabled(false);
        QTest::keyClicks(&edit, "12");
        ClickInWindow(window, onSecond, onSecond);
        QCOMPARE(edit.Text(), std::string());
        QVERIFY(!second.Checked());
        QCOMPARE(changes, 0);
        QCOMPARE(clicks, 0);

        // The same input is repeated as a counter-check: it now gets through, so the group's state
        // was what blocked it. Two typed characters give two changes, and one click gives one run.
        group.SetEnabled(true);
        QTest::keyClicks(&edit, "12");
        ClickInWindow(window, onSecond, onSecond);
        QCOMPARE(changes, 2);
        QCOMPARE(clicks, 1);
    }

  private:
    MessageBoxWatcher boxes_;
};

// The class is declared in a source file, so its generated moc code is included below, after the
// declaration it needs.
QTEST_MAIN(ButtonsTest)
#include "test_buttons.moc"
