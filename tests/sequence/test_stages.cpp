// A whole calibration in the window, driven as a user drives it: the stages, what each
// click restores, the pendulum's mass and a failed computation.

#include "WindowTestCase.h"

#include "calibration/Quavindo_Proc.h"

#include <QTest>

namespace {

// Types records into the window, clicks the panel and checks after each step the stage, the entry
// boxes, the panel and the calibration's global variables. Stage 0 takes the open-coil record,
// stage 1 the damped record with its resistor, and stage 2 shows the results. OK moves forward,
// Return goes back from an incomplete second record, and Restart leads from stage 2 to stage 0.
// Accepted records come back as text with three decimals. Panel describes one expected state of
// the clickable panel, and ExpectPanel compares the window with it.
struct Panel {
    const char* caption;
    TColor colour;
    bool visible;
};

// The caption is null and the colour a filler: ExpectPanel returns after the visibility check when
// the panel should be hidden, so neither is read.
constexpr Panel Hidden{nullptr, clYellow, false};
constexpr Panel OkGreen{"OK", clLime, true};
// In stage 1 the panel stays clickable while entries are missing, as the way back; in stage 0 it
// is hidden in that case.
constexpr Panel ReturnYellow{"Return", clYellow, true};
constexpr Panel RestartYellow{"Restart", clYellow, true};

} // namespace

class StagesTest : public WindowTestCase {
    Q_OBJECT

    void ExpectPanel(const Panel& expected, const char* where) {
        const TPanel* panel = w->ParamReadyPanel;
        // The text in `where` names the step in the failure message, which is needed because one
        // test calls this helper many times.
        QVERIFY2(panel->isVisible() == expected.visible, where);
        if (!expected.visible)
            return;
        QVERIFY2(panel->text() == expected.caption, where);
        QVERIFY2(PanelColour(panel) == ToQColor(expected.colour), where);
    }

    bool ResultsShown() const {
        return w->ResultGroupBox->isVisible() && w->DampingGroupBox->isVisible() &&
               w->ResistorGroupBox->isVisible() && w->ResistorImage->isVisible();
    }
    // Not the opposite of ResultsShown: when some of the four controls show and others do not,
    // both return false, so a half-finished change fails either check.
    bool ResultsHidden() const {
        return !w->ResultGroupBox->isVisible() && !w->DampingGroupBox->isVisible() &&
               !w->ResistorGroupBox->isVisible() && !w->ResistorImage->isVisible();
    }

    // The decay illustration has its red block at the left of the plot.
    bool IllustrationOnPlot() { return w->DampImage->Canvas()->Pixel(40, 200) == clRed; }

    // A pendulum of inertial moment 2 and reduced length 0.5 (so of mass 8) and a
    // complete open-coil record.
    void TypePendulumRecord() {
        // The mass follows as moment over length squared, 2 / (0.5 * 0.5) = 8. The tests choose
        // the pendulum before calling this, so that its boxes take part.
        driver->Type(w->KsEdit, "2");
        driver->Type(w->L0Edit, "0.5");
        driver->Type(w->RsEdit, "400");
        driver->Type(w->A1Edit, "10");
        driver->Type(w->AxEdit, "5");
        driver->Type(w->TxEdit, "1");
    }

  private slots:
    void full_run_walks_through_both_records_to_results_and_back() {
        ExpectPanel(Hidden, "start");
        QVERIFY(IllustrationOnPlot());

        driver->Type(w->msEdit, "1.5");
        driver->Type(w->RsEdit, "400");
        // Red marks an entry that still counts as missing; a usable amplitude turns its box white.
        QCOMPARE(BoxColour(w->A1Edit), ToQColor(clRed));
        QCOMPARE(BoxColour(w->AxEdit), ToQColor(clRed));
        ExpectPanel(Hidden, "mass and coil typed");

        driver->Type(w->A1Edit, "10");
        driver->Type(w->AxEdit, "5");
        QCOMPARE(BoxColour(w->A1Edit), ToQColor(clWhite));
        // Four steps up from 2 make A6 the second maximum, and the time label has to follow at
        // once.
        driver->Spin(w->AxSpinEdit, 4);
        QCOMPARE(w->TimeLabel->text(), QString("Time from A1 to A6 [seconds]"));
        ExpectPanel(Hidden, "time still missing");
        driver->Type(w->TxEdit, "2.5");
        ExpectPanel(OkGreen, "first record complete");

        driver->ClickPanel(); // accept the open-coil record
        // Accepting copies the working values into the globals ending in Open, maxima numbers
        // included, so clearing the boxes for the next record loses nothing.
        QCOMPARE(Stage, 1);
        QCOMPARE(ms, 1.5);
        QCOMPARE(A1Open, 10.0);
        QCOMPARE(AxOpen, 5.0);
        QCOMPARE(TxOpen, 2.5);
        QCOMPARE(N1Open, 1);
        QCOMPARE(NxOpen, 6);
        QVERIFY(!w->GeophoneGroupBox->isEnabled());
        QCOMPARE(w->DampGroupBox->title(), QString(" External Damping "));
        // The boxes go back to a formatted zero, and the working variables and maxima numbers
        // return to their starting values with them.
        QCOMPARE(w->A1Edit->text(), QString("   0.000"));
        QCOMPARE(w->AxEdit->text(), QString("   0.000"));
        QCOMPARE(w->TxEdit->text(), QString("   0.000"));
        QCOMPARE(BoxColour(w->A1Edit), ToQColor(clRed));
        QCOMPARE(A1, 0.0);
        QCOMPARE(w->A1SpinEdit->text(), QString("1"));
        QCOMPARE(w->AxSpinEdit->text(), QString("2"));
        QCOMPARE(Nx, 2);
        QCOMPARE(w->TimeLabel->text(), QString("Time from A1 to A2 [seconds]"));
        QVERIFY(w->RdLabel->isVisible());
        QVERIFY(w->RdEdit->isVisible());
        QCOMPARE(w->RdEdit->text(), QString());
        ExpectPanel(ReturnYellow, "second record empty");
        QVERIFY(ResultsHidden());

        driver->Type(w->RdEdit, "1000");
        driver->Type(w->A1Edit, "8");
        driver->Type(w->AxEdit, "2");
        ExpectPanel(ReturnYellow, "second record without time");
        driver->Type(w->TxEdit, "2.6");
        driver->Spin(w->AxSpinEdit, 1);
        ExpectPanel(OkGreen, "second record complete");

        driver->ClickPanel(); // accept the damped record and compute
        QCOMPARE(Stage, 2);
        QCOMPARE(A1Damp, 8.0);
        QCOMPARE(AxDamp, 2.0);
        QCOMPARE(TxDamp, 2.6);
        QCOMPARE(N1Damp, 1);
        QCOMPARE(NxDamp, 3);
        QVERIFY(ResultsShown());
        QVERIFY(!w->DampGroupBox->isEnabled());
        ExpectPanel(RestartYellow, "results shown");
        // Label and global are compared through the same formatting, so this holds for whatever
        // the records give; the next test checks fixed numbers. The check that Gs is above zero
        // rules out a gain that was never computed.
        QCOMPARE(w->GsLabel->text(), QString::fromStdString(RealToText(Gs)));
        QCOMPARE(w->fsLabel->text(), QString::fromStdString(RealToText(fs)));
        QVERIFY(Gs > 0);
        QVERIFY(!IllustrationOnPlot());

        driver->ClickPanel(); // "Restart"
        QCOMPARE(Stage, 0);
        QVERIFY(IllustrationOnPlot());
        QVERIFY(ResultsHidden());
        QVERIFY(w->GeophoneGroupBox->isEnabled());
        QVERIFY(w->DampGroupBox->isEnabled());
        QCOMPARE(w->DampGroupBox->title(), QString(" External Damping removed "));
        QVERIFY(!w->RdEdit->isVisible());
        // Restart rebuilds the first stage from the stored open-coil record, with maxima 1 and 6
        // and the matching time label, so the user need not type it again.
        QCOMPARE(w->A1Edit->text(), QString("  10.000"));
        QCOMPARE(w->AxEdit->text(), QString("   5.000"));
        QCOMPARE(w->TxEdit->text(), QString("   2.500"));
        QCOMPARE(w->A1SpinEdit->text(), QString("1"));
        QCOMPARE(w->AxSpinEdit->text(), QString("6"));
        QCOMPARE(Nx, 6);
        QCOMPARE(w->TimeLabel->text(), QString("Time from A1 to A6 [seconds]"));
        ExpectPanel(OkGreen, "first record restored");

        // The damped record was stored as well, so this time the panel offers OK at once instead
        // of Return.
        driver->ClickPanel(); // the second pass restores the damped record
        QCOMPARE(Stage, 1);
        QCOMPARE(w->A1Edit->text(), QString("   8.000"));
        QCOMPARE(w->AxEdit->text(), QString("   2.000"));
        QCOMPARE(w->TxEdit->text(), QString("   2.600"));
        QCOMPARE(w->AxSpinEdit->text(), QString("3"));
        QCOMPARE(Rd, 1000.0);
        ExpectPanel(OkGreen, "second record restored");
        const double firstGs = Gs;
        // Zeroing the gain proves that the last click computes it anew. The old value can come
        // back because entries such as 8, 2 and 2.6 pass through three decimals unchanged.
        Gs = 0;
        driver->ClickPanel();
        QCOMPARE(Stage, 2);
        QCOMPARE(Gs, firstGs);
        QVERIFY(ResultsShown());
    }

    void known_calibration_shows_its_results_in_the_labels() {
        driver->TypeKnownCalibration();
        QCOMPARE(Stage, 2);
        QCOMPARE(w->GsLabel->text(), QString(" 245.521"));
        QCOMPARE(w->fsLabel->text(), QString("   1.032"));
        QCOMPARE(w->Ds0Label->text(), QString("   0.248"));
        // Numbers are padded on the left to eight characters; 12950.369 needs nine and is still
        // shown in full.
        QCOMPARE(w->Rd05Label->text(), QString("12950.369"));
        QCOMPARE(w->Rd07Label->text(), QString("4627.098"));
        QCOMPARE(w->Rd1Label->text(), QString(" 680.572"));
        // The expected gains fit a division between the resistor and a coil of 5500: at damping
        // 0.5, 245.521 * 12950.369 / (12950.369 + 5500) = 172.332. Stronger damping needs a
        // smaller resistor, which leaves less of the gain.
        QCOMPARE(w->Gs05Label->text(), QString(" 172.332"));
        QCOMPARE(w->Gs07Label->text(), QString(" 112.179"));
        QCOMPARE(w->Gs1Label->text(), QString("  27.035"));
    }

    void return_in_the_second_record_drops_its_entries_but_keeps_the_resistor() {
        driver->TypeOpenRecord("1", "400", "10", "5", 0, "1");
        driver->ClickPanel();
        driver->Type(w->RdEdit, "1000");
        driver->Type(w->A1Edit, "8");
        ExpectPanel(ReturnYellow, "second record incomplete");

        driver->ClickPanel(); // "Return"
        QCOMPARE(Stage, 0);
        QCOMPARE(w->A1Edit->text(), QString("  10.000"));
        // An incomplete record is not stored: A1Damp stays 0 although 8 was typed, while the
        // resistor is kept in Rd.
        QCOMPARE(A1Damp, 0.0);
        QCOMPARE(Rd, 1000.0);
        QVERIFY(!w->RdEdit->isVisible());
        ExpectPanel(OkGreen, "first record restored");

        driver->ClickPanel();
        QCOMPARE(Stage, 1);
        QVERIFY(w->RdEdit->isVisible());
        // The resistor box keeps its text as typed, 1000 and not 1000.000, unlike the boxes that
        // are refilled from stored numbers.
        QCOMPARE(w->RdEdit->text(), QString("1000"));
        QCOMPARE(w->A1Edit->text(), QString("   0.000"));
    }

    void restored_amplitude_below_half_a_thousandth_comes_back_as_zero() {
        // 0.0004 is above zero and so completes the record, but three decimals turn it into 0.000
        // when the box is refilled.
        driver->TypeOpenRecord("1", "400", "1", "0.0004", 0, "1");
        ExpectPanel(OkGreen, "tiny amplitude counts while typed");
        QCOMPARE(Ax, 0.0004);
        driver->ClickPanel();
        driver->ClickPanel(); // "Return"
        QCOMPARE(w->AxEdit->text(), QString("   0.000"));
        // The refilled text is what counts: box and working variable agree on zero, and the record
        // is incomplete again.
        QCOMPARE(Ax, 0.0);
        ExpectPanel(Hidden, "restored record incomplete");
    }

    void pendulum_mass_follows_the_current_moment_and_length() {
        driver->Type(w->msEdit, "0.02"); // a geophone's mass, typed first
        driver->Click(w->PendulumRadioButton);
        QVERIFY(w->KsEdit->isEnabled());
        QVERIFY(!w->msEdit->isEnabled());
        TypePendulumRecord();
        ExpectPanel(OkGreen, "pendulum record complete");
        driver->ClickPanel();
        // The derived mass, 2 / 0.25 = 8, takes the place of the 0.02 typed for the geophone.
        QCOMPARE(ms, 8.0);

        driver->ClickPanel(); // "Return", then correct the length
        driver->Type(w->L0Edit, "0.25");
        driver->ClickPanel();
        QCOMPARE(Stage, 1);
        // With the length halved to 0.25 the mass is 2 / 0.0625 = 32; a value kept from the first
        // pass would still be 8.
        QCOMPARE(ms, 32.0);
    }

    void pendulum_mass_beyond_the_range_names_its_cause_and_keeps_stage_0() {
        driver->Click(w->PendulumRadioButton);
        TypePendulumRecord();
        // 1e300 / (1e-10 * 1e-10) is 1e320, beyond the largest double of about 1.8e308, although
        // each entry on its own is a valid number.
        driver->Type(w->KsEdit, "1e300");
        driver->Type(w->L0Edit, "1e-10");
        driver->ClickPanel();
        QCOMPARE(driver->boxes().Count(), 1);
        QCOMPARE(driver->boxes().Texts().first(),
                 QString("Floating point overflow.\nThe inertial moment and the pendulum length "
                         "give a seismic mass beyond the number range."));
        driver->boxes().Clear();
        QCOMPARE(Stage, 1); // the stage had changed before the mass was derived
        // The overflow stops the step before a result is stored, so ms holds zero and not an
        // infinite value.
        QCOMPARE(ms, 0.0);
    }

    void switching_to_the_geophone_reads_its_mass_box_again() {
        driver->Click(w->PendulumRadioButton);
        TypePendulumRecord();
        driver->ClickPanel();
        QCOMPARE(ms, 8.0);
        driver->ClickPanel(); // "Return"
        ExpectPanel(OkGreen, "pendulum record restored");

        driver->Click(w->GeophoneRadioButton);
        // The mass box was never filled here, and the pendulum's 8 must not pass for the
        // geophone's mass.
        QCOMPARE(ms, 0.0);
        QCOMPARE(BoxColour(w->msEdit), ToQColor(clRed));
        ExpectPanel(Hidden, "geophone without a mass");
    }

    void switching_type_while_ok_shows_hides_it_when_the_new_entries_are_missing() {
        driver->TypeOpenRecord("1", "400", "10", "5", 0, "1");
        ExpectPanel(OkGreen, "geophone record complete");
        driver->Click(w->PendulumRadioButton);
        // The moment's box was never filled, which makes the record incomplete although coil,
        // amplitudes and time are still there.
        QCOMPARE(Ks, 0.0);
        ExpectPanel(Hidden, "pendulum without moment and length");
        // The mass box kept its 1, so switching back completes the record without any typing.
        driver->Click(w->GeophoneRadioButton);
        ExpectPanel(OkGreen, "geophone again");
    }

    // "Restart" after a curve brings back the plot of the start, pixel for pixel: no
    // period mark of the curve stays on the illustration.
    void restart_after_a_curve_shows_the_plot_of_the_start() {
        const QImage atStart = w->DampImage->Canvas()->Bitmap().copy();
        driver->TypeKnownCalibration();
        // Guards the final comparison: the curve must have changed the plot before its return to
        // the start means anything.
        QVERIFY(w->DampImage->Canvas()->Bitmap() != atStart);
        driver->ClickPanel(); // "Restart"
        QCOMPARE(Stage, 0);
        QVERIFY(w->DampImage->Canvas()->Bitmap() == atStart);
    }

    // A fault on the way to the results, in the computation or in the natural frequency,
    // leaves all four result controls hidden, with the new numbers not shown beside an
    // earlier calibration's.
    void failed_computation_shows_no_results_and_restart_still_works_data() {
        QTest::addColumn<QString>("openAmplitude");
        QTest::addColumn<QString>("openTime");
        QTest::addColumn<QString>("dampedAmplitude");
        QTest::addColumn<QString>("message");
        // Raising the damped second amplitude from 5 to 50 lowers the decay from 100/5 = 20 to
        // 100/50 = 2, weaker than in the open-coil record, which the computation refuses.
        QTest::newRow("damped record less damped than the open one")
            << ""
            << ""
            << "50"
            << "Invalid floating point operation.\nThe damped record shows less damping than the "
               "open-coil record: are the two records swapped?";
        // 1e-310 lies below the smallest normal double, about 2.2e-308, yet it is above zero and
        // counts as an entry. A frequency in the order of 1 / 1e-310 = 1e310 exceeds the largest
        // double.
        QTest::newRow("subnormal period: its frequency overflows") << "30"
                                                                   << "1e-310"
                                                                   << ""
                                                                   << "Floating point overflow.";
    }
    void failed_computation_shows_no_results_and_restart_still_works() {
        QFETCH(QString, openAmplitude);
        QFETCH(QString, openTime);
        QFETCH(QString, dampedAmplitude);
        QFETCH(QString, message);
        driver->TypeKnownCalibration();
        QVERIFY(ResultsShown());
        // Kept from the successful calibration: after the fault fs must still hold this value and
        // not one from the failed run.
        const double oldFs = fs;
        driver->ClickPanel(); // "Restart"
        // A row changes either the open-coil record here or the damped amplitude after the next
        // click; the other record stays as restored.
        if (!openAmplitude.isEmpty()) {
            driver->Type(w->AxEdit, openAmplitude);
            driver->Type(w->TxEdit, openTime);
        }
        driver->ClickPanel(); // "OK": the damped record 100/5 comes back
        if (!dampedAmplitude.isEmpty())
            driver->Type(w->AxEdit, dampedAmplitude);
        ExpectPanel(OkGreen, "changed record complete");

        driver->ClickPanel();
        QCOMPARE(driver->boxes().Count(), 1);
        QCOMPARE(driver->boxes().Texts().first(), message);
        driver->boxes().Clear();
        // The stage moves on to 2 although the computation failed, which is why the panel offers
        // Restart as the way out.
        QCOMPARE(Stage, 2);
        QCOMPARE(fs, oldFs);
        QVERIFY(ResultsHidden());
        ExpectPanel(RestartYellow, "after the fault");
        QVERIFY(IllustrationOnPlot());

        driver->ClickPanel(); // "Restart"
        QCOMPARE(Stage, 0);
        QVERIFY(w->GeophoneGroupBox->isEnabled());
        QCOMPARE(w->A1Edit->text(), QString(" 100.000"));
        // A subnormal time comes back as "   0.000" and leaves the record incomplete.
        ExpectPanel(openTime.isEmpty() ? OkGreen : Hidden, "first record restored after the fault");
    }

    void identical_maximum_numbers_fault_and_leave_the_period() {
        driver->TypeKnownCalibration();
        const double oldTs = Ts;
        driver->ClickPanel();                  // "Restart"
        driver->Spin(w->AxSpinEdit, 1, false); // maxima 1 and 2
        driver->Type(w->A1SpinEdit, "2");      // first = second - 0: sets the second to 3
        driver->Type(w->AxSpinEdit, "2");      // typed below its minimum: 2 and 2
        // Nx - N1 is now 2 - 2 = 0, the divisor behind the expected message.
        QCOMPARE(N1, 2);
        QCOMPARE(Nx, 2);
        // The first click accepts the open-coil record, the second the damped one; together they
        // must raise a single box.
        driver->ClickPanel();
        driver->ClickPanel();
        QCOMPARE(driver->boxes().Count(), 1);
        QCOMPARE(driver->boxes().Texts().first(),
                 QString("Floating point division by zero.\nThe maxima numbers of a record are "
                         "equal."));
        driver->boxes().Clear();
        // The division fails before its result is stored, so the period of the earlier calibration
        // stands.
        QCOMPARE(Ts, oldTs);
        QVERIFY(ResultsHidden());
    }
};

QTEST_MAIN(StagesTest)
#include "test_stages.moc"
