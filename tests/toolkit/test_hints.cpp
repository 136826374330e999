// Status bar hints and tooltips. The bar follows the pointer only when the event loop
// goes idle, so these tests move the pointer and then run the real event loop.
#include "MessageBoxWatcher.h"
#include "ToolkitTestSupport.h"

#include "toolkit/TApplication.h"
#include "toolkit/TEdit.h"
#include "toolkit/TForm.h"
#include "toolkit/TLabel.h"
#include "toolkit/TSpinEdit.h"
#include "toolkit/TStatusBar.h"

#include <QCursor>
#include <QDialog>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

// A window with a status bar that shows hints: a hinted edit box shown as a tooltip, a
// hinted edit box without tooltip, a spin box with a hint, a hinted panel holding a
// hint-less label, and a label with no hinted parent.
class HintFixture {
  public:
    HintFixture()
        : bar(&form), tooltipEdit(&form), plainEdit(&form), spin(&form), container(&form),
          innerLabel(&container), bareLabel(&form) {
        form.SetBounds(100, 100, 408, 327);
        tooltipEdit.setGeometry(10, 10, 80, 24);
        plainEdit.setGeometry(10, 40, 80, 24);
        spin.setGeometry(10, 70, 60, 26);
        container.setGeometry(120, 10, 150, 100);
        innerLabel.setGeometry(10, 10, 100, 20);
        innerLabel.SetCaption("inner");
        bareLabel.setGeometry(10, 150, 100, 20);
        bareLabel.SetCaption("bare");
        bar.setGeometry(0, 279, 400, 21);
        form.AlignBottom(&bar);
        bar.SetSimpleText(" Insert Geophone Parameters");
        SetHint(&tooltipEdit, " Seismic Mass", true);
        SetHint(&plainEdit, " First used Amplitude Maximum", false);
        SetHint(&spin, " ", false);
        SetHint(&container, " Parent hint", false);
        TApplication::Instance().SetHintBar(&bar);
    }
    bool Show() { return ShowActive(form); }

    // Rests the pointer on a control and lets the event loop go idle.
    void RestOn(const QWidget& control) {
        QCursor::setPos(control.mapToGlobal(control.rect().center()));
        RunEventLoop(50);
    }
    QString Shown() const { return bar.SimpleText(); }

    TForm form;
    TStatusBar bar;
    TEdit tooltipEdit;
    TEdit plainEdit;
    TSpinEdit spin;
    QWidget container;
    TLabel innerLabel;
    TLabel bareLabel;
};

class HintsTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { boxes_.Clear(); }
    void cleanup() { QCOMPARE(boxes_.Texts(), QStringList()); }

    void start_text_stays_until_pointer_rests_on_control_with_hint() {
        HintFixture f;
        QVERIFY(f.Show());
        f.RestOn(f.bareLabel);
        QCOMPARE(f.Shown(), QStringLiteral(" Insert Geophone Parameters"));
        f.RestOn(f.plainEdit);
        QCOMPARE(f.Shown(), QStringLiteral(" First used Amplitude Maximum"));
    }

    void control_without_hint_shows_nearest_parent_hint() {
        HintFixture f;
        QVERIFY(f.Show());
        f.RestOn(f.innerLabel);
        QCOMPARE(f.Shown(), QStringLiteral(" Parent hint"));
        // The spin box's own text field is a child without a hint.
        f.RestOn(*f.spin.findChild<QLineEdit*>());
        QCOMPARE(f.Shown(), QStringLiteral(" "));
        f.RestOn(f.plainEdit);
        f.RestOn(f.innerLabel);
        QCOMPARE(f.Shown(), QStringLiteral(" Parent hint"));
    }

    void moving_from_hinted_control_to_control_without_hint_empties_bar() {
        HintFixture f;
        QVERIFY(f.Show());
        f.RestOn(f.tooltipEdit);
        QCOMPARE(f.Shown(), QStringLiteral(" Seismic Mass"));
        f.RestOn(f.bareLabel);
        QCOMPARE(f.Shown(), QString());
    }

    void hint_is_not_updated_while_modal_box_is_open() {
        HintFixture f;
        QVERIFY(f.Show());
        f.RestOn(f.tooltipEdit);
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setGeometry(600, 600, 100, 50);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        f.RestOn(f.plainEdit);
        QCOMPARE(f.Shown(), QStringLiteral(" Seismic Mass"));
        dialog.close();
        RunEventLoop(50);
        QCOMPARE(f.Shown(), QStringLiteral(" First used Amplitude Maximum"));
    }

    void only_controls_marked_as_tooltips_show_hint_in_popup_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("popup");
        QTest::newRow("marked edit box shows its hint") << "tooltip"
                                                        << " Seismic Mass";
        QTest::newRow("unmarked edit box shows none") << "plain"
                                                      << "";
        QTest::newRow("unmarked spin box shows none") << "spin"
                                                      << "";
    }
    void only_controls_marked_as_tooltips_show_hint_in_popup() {
        QFETCH(QString, control);
        QFETCH(QString, popup);
        HintFixture f;
        QVERIFY(f.Show());
        QWidget* target = control == "tooltip" ? static_cast<QWidget*>(&f.tooltipEdit)
                          : control == "plain" ? static_cast<QWidget*>(&f.plainEdit)
                                               : f.spin.findChild<QLineEdit*>();
        QToolTip::hideText();
        const QPoint at = target->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &help);
        RunEventLoop(50);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), popup);
        QToolTip::hideText();
    }

  private:
    MessageBoxWatcher boxes_;
};

QTEST_MAIN(HintsTest)
#include "test_hints.moc"
