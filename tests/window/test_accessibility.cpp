// What a screen reader learns of the window through Qt's accessibility interfaces (which
// AT-SPI serves on Linux): names and descriptions of the controls, the stage panel as a
// button, and descriptions of the plot and the circuit picture.

#include "WindowTestCase.h"

#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// Gives the interface or ends the whole run with the control's object name, so callers use the
// result without a null check. Qt owns the interface; it must not be deleted here.
QAccessibleInterface* Accessible(QWidget* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!face)
        qFatal("no accessible interface for %s", qPrintable(control->objectName()));
    return face;
}

// The name says what the control is for; for a result label it is the meaning of the number, not
// the number.
QString Name(QWidget* control) {
    return Accessible(control)->text(QAccessible::Name);
}

// The description holds the further text, such as a hint or, for a result label, the value now
// shown.
QString Description(QWidget* control) {
    return Accessible(control)->text(QAccessible::Description);
}

} // namespace

class AccessibilityTest : public WindowTestCase {
    Q_OBJECT

  private slots:
    void every_input_control_has_a_name_of_its_own() {
        QSet<QString> names;
        QSet<QString> groupCaptions;
        // Group captions are collected so that a control can be refused if it merely bears the
        // caption of a group box, which would not say which control it is.
        for (auto* group : w->findChildren<QGroupBox*>())
            groupCaptions << group->title().simplified();
        int inputs = 0;
        for (QWidget* control : w->findChildren<QWidget*>()) {
            // A spin box contains a line edit of its own. That one is left out by its parent, or
            // each spin box would be counted twice and its inner field would need a separate name.
            const bool input = qobject_cast<QRadioButton*>(control) ||
                               qobject_cast<QAbstractSpinBox*>(control) ||
                               (qobject_cast<QLineEdit*>(control) &&
                                !qobject_cast<QAbstractSpinBox*>(control->parentWidget()));
            if (!input)
                continue;
            ++inputs;
            const QString name = Name(control);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!groupCaptions.contains(name.simplified()), qPrintable(name));
            // Names seen so far are kept in the set, so the second of two controls with the same
            // name fails and is reported by object name.
            QVERIFY2(!names.contains(name), qPrintable(control->objectName() + ": " + name));
            names << name;
        }
        // The count also keeps the loop from passing with nothing examined, and a new input
        // control makes it fail until the number is adapted.
        QCOMPARE(inputs, 17); // 8 entry boxes, 2 spin boxes, 7 radio buttons
    }

    // The first column is the object name by which the test finds the control. The rows describe
    // the window before anything is entered, so the gain label still reads "n/a".
    void names_and_descriptions_come_from_labels_and_hints_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("mass") << "msEdit"
                              << "Seismic mass [kg]"
                              << "Seismic Mass";
        QTest::newRow("coil") << "RsEdit"
                              << "Coil resistance [Ohms]"
                              << "Signal Coil Resistance";
        QTest::newRow("first amplitude") << "A1Edit"
                                         << "Amplitude A1"
                                         << "First used Amplitude Maximum";
        QTest::newRow("second amplitude") << "AxEdit"
                                          << "Amplitude A2"
                                          << "Second Amplitude Maximum";
        QTest::newRow("time") << "TxEdit"
                              << "Time from A1 to A2 [seconds]"
                              << "";
        QTest::newRow("resistor") << "RdEdit"
                                  << "Damping Resistor [Ohms]"
                                  << "Damping Resistor in parallel to Signal Coil --> Try "
                                     "Resistance Value to obtain a damping of 20 .. 50% per "
                                     "period near 0.5";
        QTest::newRow("damping") << "D07RadioButton"
                                 << "Damping 0.707"
                                 << "Recommended Geophone Damping";
        QTest::newRow("gain label") << "GsLabel"
                                    << "Generator constant"
                                    << "n/a";
        QTest::newRow("resistor label") << "Rd07Label"
                                        << "Damping resistor for damping 0.707"
                                        << "";
    }
    void names_and_descriptions_come_from_labels_and_hints() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QWidget* widget = w->findChild<QWidget*>(control);
        // findChild() gives null for an unknown object name, and the helpers below dereference the
        // pointer.
        QVERIFY(widget);
        QCOMPARE(Name(widget), name);
        QCOMPARE(Description(widget), description);
    }

    void names_follow_the_maximum_numbers() {
        // The second maximum goes from A2 to A4, and both the time box and the amplitude box must
        // take up the new number.
        driver->Spin(w->AxSpinEdit, 2);
        QCOMPARE(Name(w->TxEdit), QString("Time from A1 to A4 [seconds]"));
        QCOMPARE(Name(w->AxEdit), QString("Amplitude A4"));
        // Only the first number is changed here, yet the second falls from A4 to A3 along with it,
        // so all three names are checked again.
        driver->Spin(w->A1SpinEdit, 1);
        QCOMPARE(Name(w->A1Edit), QString("Amplitude A2"));
        QCOMPARE(Name(w->AxEdit), QString("Amplitude A3"));
        QCOMPARE(Name(w->TxEdit), QString("Time from A2 to A3 [seconds]"));
    }

    void stage_panel_is_a_button_with_its_caption_that_can_be_pressed() {
        // The record is typed in first, because pressing the panel is expected to move on to the
        // next stage.
        driver->TypeOpenRecord("1", "5500", "100", "20", 1, "1");
        QAccessibleInterface* panel = Accessible(w->ParamReadyPanel);
        QCOMPARE(panel->role(), QAccessible::Button);
        QCOMPARE(panel->text(QAccessible::Name), QString("OK"));
        QAccessibleActionInterface* actions = panel->actionInterface();
        QVERIFY(actions);
        // A screen reader has to find the action in the list before it can offer it, so the list
        // is checked before the press.
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The press must take effect before doAction() returns: Stage is read right after it, with
        // no event loop in between.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(Stage, 1);
        // The interface fetched before the press is asked again, so its name must follow the
        // caption and not keep the earlier "OK".
        QCOMPARE(panel->text(QAccessible::Name), QString("Return"));
    }

    void results_plot_and_circuit_say_what_they_show() {
        // The steps of this test build on each other: illustration, calibrated results, another
        // damping, another circuit, and back to the start.
        QVERIFY(Description(w->DampImage).startsWith("Illustration of a free decay"));
        driver->TypeKnownCalibration();
        QCOMPARE(Description(w->GsLabel), QString("245.521"));
        QCOMPARE(Name(w->Gs05Label), QString("Geophone gain for damping 0.5"));
        QCOMPARE(Description(w->Gs05Label), QString("172.332"));
        // The expected number is formatted by RealToText from the calculated value, and trimmed so
        // that padding can't add blanks to the sentence.
        const QString period = QString::fromStdString(RealToText(Ts)).trimmed();
        QCOMPARE(Description(w->DampImage),
                 "Free decay of the calibrated instrument for damping 0.707, natural period Ts " +
                     period + " seconds");
        QVERIFY(Description(w->ResistorImage).contains("parallel to the signal coil"));

        driver->Click(w->D1RadioButton);
        // The comma belongs to the check: it shows that the number ends after three decimals.
        QVERIFY(Description(w->DampImage).contains("for damping 1.000,"));
        driver->Click(w->VelkarnRadioButton);
        QVERIFY(Description(w->ResistorImage).contains("Velkarn application"));

        driver->ClickPanel(); // "Restart"
        // After the restart the description must be the one from the beginning, with nothing left
        // of the calibrated instrument.
        QVERIFY(Description(w->DampImage).startsWith("Illustration of a free decay"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
