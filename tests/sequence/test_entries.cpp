// The reactions to entries as a user types them: the maximum numbers and the time
// caption, and entries that raise arithmetic faults.

#include "WindowTestCase.h"

#include "calibration/Quavindo_Proc.h"

#include <QTest>

// Lets a TColor travel through the test table: addColumn and QFETCH store their values by meta
// type, and without this line the colour column would not compile.
Q_DECLARE_METATYPE(TColor)

#include <cmath>
#include <map>

class EntriesTest : public WindowTestCase {
    Q_OBJECT

  private slots:
    // Leading blanks are accepted and a trailing blank is not, and only a point serves as decimal
    // sign. A negative time is still a number: the box judges the text, not whether the value
    // makes sense.
    void every_entry_box_stores_its_value_or_zero_and_turns_red_when_not_a_number_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("isNumber");
        QTest::newRow("mass") << "msEdit"
                              << "0.5" << 0.5 << true;
        QTest::newRow("coil with leading blanks") << "RsEdit"
                                                  << "  400" << 400.0 << true;
        QTest::newRow("time with a decimal comma") << "TxEdit"
                                                   << "2,5" << 0.0 << false;
        QTest::newRow("time with a trailing blank") << "TxEdit"
                                                    << "2.5 " << 0.0 << false;
        QTest::newRow("negative time") << "TxEdit"
                                       << "-1e-2" << -0.01 << true;
        QTest::newRow("emptied coil") << "RsEdit"
                                      << "" << 0.0 << false;
    }
    // A valid 7 goes in first, so a rejected text has to reset the quantity to 0 and cannot pass
    // merely because nothing was ever stored.
    void every_entry_box_stores_its_value_or_zero_and_turns_red_when_not_a_number() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, isNumber);
        auto* edit = w->findChild<TEdit*>(box);
        QVERIFY(edit);
        driver->Type(edit, "7");
        driver->Type(edit, text);
        // A box that is neither msEdit nor RsEdit is compared with Tx, so a row for another box
        // needs its own branch here.
        const double stored = box == "msEdit" ? ms : box == "RsEdit" ? Rs : Tx;
        QCOMPARE(stored, value);
        QCOMPARE(BoxColour(edit), ToQColor(isNumber ? clWindow : clRed));
    }

    // The two amplitudes are coloured by their order and not by their text, and any entry triggers
    // the check, here one in the coil box. Equal values, 5 and 5, are still red. A second
    // amplitude of −1 turns both white, since only 5 > −1 counts.
    void first_keystroke_turns_both_amplitudes_red_until_the_first_exceeds_the_second() {
        driver->Type(w->RsEdit, "4");
        QCOMPARE(BoxColour(w->A1Edit), ToQColor(clRed));
        QCOMPARE(BoxColour(w->AxEdit), ToQColor(clRed));
        driver->Type(w->A1Edit, "5");
        driver->Type(w->AxEdit, "5");
        QCOMPARE(BoxColour(w->A1Edit), ToQColor(clRed));
        driver->Type(w->AxEdit, "-1");
        QCOMPARE(BoxColour(w->A1Edit), ToQColor(clWhite));
        QCOMPARE(BoxColour(w->AxEdit), ToQColor(clWhite));
    }

    void setting_the_first_number_puts_the_second_right_after_it() {
        // The second argument of Spin is a number of steps, not a target: 7 steps from the initial
        // 2 give 9.
        driver->Spin(w->AxSpinEdit, 7);
        QCOMPARE(w->AxSpinEdit->text(), QString("9"));
        QCOMPARE(Nx, 9);
        // Three steps take the first number from 1 to 4. The second falls back from 9 to 5,
        // although 9 was still above 4: it is set anew on each change and not merely pushed up.
        driver->Spin(w->A1SpinEdit, 3);
        QCOMPARE(N1, 4);
        QCOMPARE(w->AxSpinEdit->text(), QString("5"));
        QCOMPARE(Nx, 5);
        QCOMPARE(w->TimeLabel->text(), QString("Time from A4 to A5 [seconds]"));
        driver->Spin(w->AxSpinEdit, 2, false); // not below the first number + 1
        QCOMPARE(Nx, 5);
    }

    // Two steps up from 1 give 3, one down gives 2, and the second number follows at one more each
    // time. Settle comes before the checks so that the window has handled the keys.
    void arrow_keys_step_the_numbers_like_the_buttons() {
        QTest::mouseClick(w->A1SpinEdit, Qt::LeftButton, {}, QPoint(10, 13));
        QTest::keyClick(w->A1SpinEdit, Qt::Key_Up);
        QTest::keyClick(w->A1SpinEdit, Qt::Key_Up);
        driver->Settle();
        QCOMPARE(N1, 3);
        QCOMPARE(Nx, 4);
        QTest::keyClick(w->A1SpinEdit, Qt::Key_Down);
        driver->Settle();
        QCOMPARE(N1, 2);
        QCOMPARE(w->TimeLabel->text(), QString("Time from A2 to A3 [seconds]"));
    }

    // While typing, 15 is taken as it stands, and the second number and its minimum move to 16.
    // The limit of 9 is applied only on leaving the box, and the second number then comes back to
    // 10.
    void typed_number_beyond_the_range_counts_until_the_box_is_left() {
        driver->Type(w->A1SpinEdit, "15");
        QCOMPARE(N1, 15);
        QCOMPARE(w->AxSpinEdit->MinValue(), 16);
        QCOMPARE(w->AxSpinEdit->text(), QString("16"));
        QCOMPARE(Nx, 16);
        QCOMPARE(w->TimeLabel->text(), QString("Time from A15 to A16 [seconds]"));
        driver->Leave(w->A1SpinEdit);
        QCOMPARE(w->A1SpinEdit->text(), QString("9"));
        QCOMPARE(N1, 9);
        QCOMPARE(w->AxSpinEdit->text(), QString("10"));
        QCOMPARE(Nx, 10);
    }

    // The box stays empty on screen while the number behind it goes from 3 to 1, so text and
    // quantity differ here on purpose.
    void emptied_number_box_counts_as_its_minimum() {
        driver->Spin(w->A1SpinEdit, 2);
        driver->Type(w->A1SpinEdit, "");
        QCOMPARE(w->A1SpinEdit->text(), QString());
        QCOMPARE(N1, 1);
        QCOMPARE(Nx, 2);
        QCOMPARE(w->TimeLabel->text(), QString("Time from A1 to A2 [seconds]"));
    }

    // A text beyond the double range counts as no number, in every box: it turns red
    // (the amplitudes take the colour of their order), its quantity becomes 0, "OK" goes,
    // and the overflow is reported once.
    void number_beyond_the_double_range_counts_as_no_number_and_is_reported_once_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("pendulum");
        QTest::addColumn<bool>("dampedRecord");
        // The expected colour is a column of its own because of the amplitudes. The record has 100
        // and 20: a first amplitude of 0 is below 20 and gives red, while a second of 0 is below
        // 100 and gives white.
        QTest::addColumn<TColor>("colour");
        QTest::newRow("mass") << "msEdit" << false << false << clRed;
        QTest::newRow("coil") << "RsEdit" << false << false << clRed;
        QTest::newRow("first amplitude, now below the second")
            << "A1Edit" << false << false << clRed;
        QTest::newRow("second amplitude, now below the first")
            << "AxEdit" << false << false << clWhite;
        QTest::newRow("time") << "TxEdit" << false << false << clRed;
        QTest::newRow("inertial moment") << "KsEdit" << true << false << clRed;
        QTest::newRow("pendulum length") << "L0Edit" << true << false << clRed;
        QTest::newRow("damping resistor") << "RdEdit" << false << true << clRed;
    }
    void number_beyond_the_double_range_counts_as_no_number_and_is_reported_once() {
        QFETCH(QString, box);
        QFETCH(bool, pendulum);
        QFETCH(bool, dampedRecord);
        QFETCH(TColor, colour);
        auto* edit = w->findChild<TEdit*>(box);
        QVERIFY(edit);
        // Connects each box with the global quantity it fills. A row with a box that is not listed
        // here makes at() throw.
        const std::map<QString, double*> quantities = {
            {"msEdit", &ms}, {"RsEdit", &Rs}, {"A1Edit", &A1}, {"AxEdit", &Ax},
            {"TxEdit", &Tx}, {"KsEdit", &Ks}, {"L0Edit", &L0}, {"RdEdit", &Rd}};
        double& quantity = *quantities.at(box);

        // The inertial moment and the pendulum length belong to the pendulum, so it is chosen and
        // both are filled before the record; otherwise the panel could not be expected to show
        // "OK".
        if (pendulum) {
            driver->Click(w->PendulumRadioButton);
            driver->Type(w->KsEdit, "2");
            driver->Type(w->L0Edit, "0.5");
        }
        driver->TypeOpenRecord("1", "5500", "100", "20", 1, "1");
        if (dampedRecord) {
            driver->ClickPanel();
            driver->TypeKnownDampedRecord();
        }
        // The entries must be complete at this point, or the later check that "OK" has gone would
        // prove nothing.
        QCOMPARE(w->ParamReadyPanel->text(), QString("OK"));

        // 1e40 is still an ordinary number. One more key makes it 1e400, beyond the double limit
        // of about 1.8e308, so exactly one change overflows and exactly one message is due.
        driver->Type(edit, "1e40");
        QCOMPARE(quantity, 1e40);
        QTest::keyClick(edit, Qt::Key_0); // "1e400"
        driver->Settle();

        QCOMPARE(edit->text(), QString("1e400"));
        QCOMPARE(driver->boxes().Count(), 1);
        QCOMPARE(driver->boxes().Texts().first(), QString("Floating point overflow."));
        QCOMPARE(driver->boxes().Titles().first(),
                 QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        // Cleared so that the count at the end covers only what the following entry raises.
        driver->boxes().Clear();
        QCOMPARE(quantity, 0.0);
        QCOMPARE(BoxColour(edit), ToQColor(colour));
        // The panel may be hidden or show another text; either way "OK" must not be visible. With
        // a damped record the text is fixed as "Return".
        QVERIFY(!(w->ParamReadyPanel->isVisible() && w->ParamReadyPanel->text() == "OK"));
        if (dampedRecord)
            QCOMPARE(w->ParamReadyPanel->text(), QString("Return"));

        driver->Type(edit, "7"); // the window keeps working
        QCOMPARE(quantity, 7.0);
        QCOMPARE(driver->boxes().Count(), 0);
    }

    // An exponent this large is treated differently from 1e400: the quantity becomes infinite
    // instead of 0, and the entries still count as complete.
    void scale_beyond_the_limit_reads_as_infinity_and_counts_as_an_entry() {
        driver->TypeOpenRecord("1", "400", "10", "5", 0, "16000");
        // The "e" is put in behind the leading 1 of 16000. The text jumps straight to 1e6000,
        // while typing it from left to right would pass through 1e600, already beyond the double
        // range.
        QTest::keyClick(w->TxEdit, Qt::Key_Home);
        QTest::keyClick(w->TxEdit, Qt::Key_Right);
        QTest::keyClick(w->TxEdit, Qt::Key_E); // "1e6000"
        driver->Settle();
        QCOMPARE(w->TxEdit->text(), QString("1e6000"));
        QVERIFY(std::isinf(Tx) && Tx > 0);
        // The text is padded on the left to eight characters.
        QCOMPARE(RealToText(Tx), std::string("    +Inf"));
        QVERIFY(w->ParamReadyPanel->isVisible());
        QCOMPARE(w->ParamReadyPanel->text(), QString("OK"));
    }

    // The infinite time alone raises no message as long as the other entries are not 0. Emptying
    // the coil box makes Rs 0, and infinity times 0 has no value, so the readiness test fails with
    // an invalid operation rather than an overflow.
    void infinite_entry_times_a_missing_one_is_an_invalid_operation() {
        driver->Type(w->msEdit, "1");
        driver->Type(w->RsEdit, "400");
        driver->Type(w->A1Edit, "10");
        driver->Type(w->AxEdit, "5");
        driver->Type(w->TxEdit, "16000");
        QTest::keyClick(w->TxEdit, Qt::Key_Home);
        QTest::keyClick(w->TxEdit, Qt::Key_Right);
        QTest::keyClick(w->TxEdit, Qt::Key_E);
        driver->Settle();
        QCOMPARE(driver->boxes().Count(), 0);
        driver->Type(w->RsEdit, "");
        QCOMPARE(driver->boxes().Count(), 1);
        QCOMPARE(driver->boxes().Texts().first(), QString("Invalid floating point operation."));
        driver->boxes().Clear();
        QCOMPARE(Rs, 0.0); // stored before the readiness test failed
        QCOMPARE(BoxColour(w->RsEdit), ToQColor(clRed));
        QCOMPARE(w->ParamReadyPanel->text(), QString("OK")); // the panel kept its state
    }

    // Each entry is within range, but 1e300 · 1e300 is 1e600. No message comes while the time is
    // missing; the last entry brings the fault out.
    void readiness_product_beyond_the_double_range_is_reported_and_the_panel_kept() {
        driver->Type(w->msEdit, "1e300");
        driver->Type(w->RsEdit, "1e300");
        driver->Type(w->A1Edit, "2");
        driver->Type(w->AxEdit, "1");
        QVERIFY(!w->ParamReadyPanel->isVisible());
        QCOMPARE(driver->boxes().Count(), 0);
        driver->Type(w->TxEdit, "1");
        QCOMPARE(driver->boxes().Count(), 1);
        QCOMPARE(driver->boxes().Texts().first(), QString("Floating point overflow."));
        driver->boxes().Clear();
        QCOMPARE(Tx, 1.0);
        // The time box keeps its normal colour: its own text is a good number, and the fault lies
        // in the product.
        QCOMPARE(BoxColour(w->TxEdit), ToQColor(clWindow));
        QVERIFY(!w->ParamReadyPanel->isVisible());
    }
};

// Supplies main and the application object that the window needs; the moc include below it serves
// the Q_OBJECT class declared in this source file.
QTEST_MAIN(EntriesTest)
#include "test_entries.moc"
