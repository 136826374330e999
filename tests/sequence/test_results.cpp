// The result display: resistor and gain labels around their thresholds, the damping
// choice, and the circuit pictures, also when one is missing or broken.

#include "WindowDriver.h"

#include "calibration/Quavindo_Proc.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Text(double value) {
    return QString::fromStdString(RealToText(value));
}

} // namespace

class ResultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowDriver> driver;
    TQuavindoForm* w = nullptr;
    QString programFolder = QDir::currentPath();

    void Calibrate() {
        driver->TypeKnownCalibration();
        QCOMPARE(Stage, 2);
    }

    // Runs the window in a folder that holds copies of the pictures named, with `brokenOpv`
    // a text file in place of "opv.jpg".
    std::unique_ptr<QTemporaryDir> folder;
    void WorkIn(const QStringList& pictures, bool brokenOpv = false) {
        folder = std::make_unique<QTemporaryDir>();
        for (const QString& name : pictures)
            QVERIFY(QFile::copy(programFolder + "/" + name, folder->filePath(name)));
        if (brokenOpv) {
            QFile file(folder->filePath("opv.jpg"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture\n");
        }
        QVERIFY(QDir::setCurrent(folder->path()));
    }

    bool Bold(const QWidget* control) const { return control->font().bold(); }

  private slots:
    void init() {
        QDir::setCurrent(programFolder);
        driver = std::make_unique<WindowDriver>();
        w = &driver->form();
    }
    void cleanup() {
        QCOMPARE(driver->boxes().Count(), 0);
        driver.reset();
        QDir::setCurrent(programFolder);
        folder.reset();
    }

    void labels_follow_the_resistor_thresholds_in_both_applications_data() {
        QTest::addColumn<double>("resistor");
        QTest::addColumn<QString>("resistorText");
        QTest::addColumn<bool>("parallelGain");
        QTest::addColumn<bool>("secondGain");
        QTest::newRow("9.0 is not a usable resistor") << 9.0 << "negative" << false << false;
        QTest::newRow("just above 9.0 shows as 9.000") << 9.0004 << "   9.000" << true << false;
        QTest::newRow("9.5 is too small for the second application")
            << 9.5 << "   9.500" << true << false;
        QTest::newRow("10.0 serves both") << 10.0 << "  10.000" << true << true;
        QTest::newRow("negative resistor") << -820.5 << "negative" << false << false;
    }
    void labels_follow_the_resistor_thresholds_in_both_applications() {
        QFETCH(double, resistor);
        QFETCH(QString, resistorText);
        QFETCH(bool, parallelGain);
        QFETCH(bool, secondGain);
        Calibrate();
        Rd05 = Rd07 = Rd1 = resistor;
        Gs05 = 11.25;
        Gs07 = 22.5;
        Gs1 = 33.75;

        driver->Click(w->VelkarnRadioButton);
        const QString fullGain = w->GsLabel->text();
        QCOMPARE(fullGain, QString(" 245.521"));
        for (QLabel* label : {w->Rd05Label, w->Rd07Label, w->Rd1Label})
            QCOMPARE(label->text(), resistorText);
        for (QLabel* label : {w->Gs05Label, w->Gs07Label, w->Gs1Label})
            QCOMPARE(label->text(), secondGain ? fullGain : QString("n/a"));

        driver->Click(w->ParallelRadioButton);
        QCOMPARE(w->Gs05Label->text(), parallelGain ? Text(11.25) : QString("n/a"));
        QCOMPARE(w->Gs07Label->text(), parallelGain ? Text(22.5) : QString("n/a"));
        QCOMPARE(w->Gs1Label->text(), parallelGain ? Text(33.75) : QString("n/a"));
        QCOMPARE(w->Rd07Label->text(), resistorText);
    }

    void choosing_a_damping_moves_the_bold_row_and_redraws_the_curve_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("damping");
        QTest::newRow("0.5") << "D05RadioButton" << 0 << 0.5;
        QTest::newRow("1.0") << "D1RadioButton" << 2 << 1.0;
    }
    void choosing_a_damping_moves_the_bold_row_and_redraws_the_curve() {
        QFETCH(QString, button);
        QFETCH(int, row);
        QFETCH(double, damping);
        Calibrate();
        const QImage before = w->DampImage->Canvas()->Bitmap().copy();
        const QString resistorText = w->Rd07Label->text();

        driver->Click(w->findChild<QWidget*>(button));
        QCOMPARE(DampChoice, damping);
        const QWidget* rows[3][3] = {{w->D05RadioButton, w->Rd05Label, w->Gs05Label},
                                     {w->D07RadioButton, w->Rd07Label, w->Gs07Label},
                                     {w->D1RadioButton, w->Rd1Label, w->Gs1Label}};
        for (int r = 0; r < 3; ++r)
            for (const QWidget* control : rows[r])
                QCOMPARE(Bold(control), r == row);
        QVERIFY(w->DampImage->Canvas()->Bitmap() != before);
        QCOMPARE(w->Rd07Label->text(), resistorText);

        driver->ClickPanel(); // "Restart": the choice survives into the next pass
        driver->ClickPanel();
        driver->ClickPanel();
        QCOMPARE(Stage, 2);
        QCOMPARE(DampChoice, damping);
        QVERIFY(Bold(rows[row][0]));
    }

    void clicking_the_checked_buttons_does_nothing() {
        Calibrate();
        DampChoice = 0.5; // would be set back to 0.707 if the handler ran
        w->GsLabel->SetCaption("marker");
        const QImage before = w->DampImage->Canvas()->Bitmap().copy();
        driver->Click(w->D07RadioButton);
        driver->Click(w->ParallelRadioButton);
        QCOMPARE(DampChoice, 0.5);
        QCOMPARE(w->GsLabel->text(), QString("marker"));
        QVERIFY(w->DampImage->Canvas()->Bitmap() == before);
    }

    void missing_second_picture_keeps_the_first_and_shows_current_gains() {
        WorkIn({"coil.jpg"});
        Calibrate();
        const QImage coil = w->ResistorImage->Picture();
        QVERIFY(!coil.isNull());

        driver->Click(w->VelkarnRadioButton);
        QCOMPARE(driver->boxes().Count(), 1);
        const QString message = driver->boxes().Texts().first();
        QVERIFY2(message.contains(QDir(folder->path()).absoluteFilePath("opv.jpg")),
                 qPrintable(message));
        driver->boxes().Clear();
        QVERIFY(w->ResistorImage->Picture() == coil);
        QCOMPARE(w->GsLabel->text(), QString(" 245.521"));
        QCOMPARE(w->Rd05Label->text(), QString("12950.369"));
        for (QLabel* label : {w->Gs05Label, w->Gs07Label, w->Gs1Label})
            QCOMPARE(label->text(), QString(" 245.521"));
    }

    void broken_picture_is_reported_without_a_crash_and_the_window_goes_on() {
        WorkIn({"coil.jpg"}, true);
        Calibrate();
        driver->Click(w->VelkarnRadioButton);
        QCOMPARE(driver->boxes().Count(), 1);
        QVERIFY(driver->boxes().Texts().first().contains("opv.jpg"));
        driver->boxes().Clear();
        driver->Click(w->ParallelRadioButton);
        QCOMPARE(driver->boxes().Count(), 0);
        QCOMPARE(w->Gs05Label->text(), QString(" 172.332"));
    }

    void missing_first_picture_stops_before_the_curve() {
        WorkIn({});
        driver->TypeKnownCalibration();
        QCOMPARE(driver->boxes().Count(), 1);
        QVERIFY(driver->boxes().Texts().first().contains("coil.jpg"));
        driver->boxes().Clear();
        QCOMPARE(Stage, 2);
        QCOMPARE(w->Gs05Label->text(), QString(" 172.332"));
        QCOMPARE(w->ParamReadyPanel->text(), QString("Restart"));
        // The curve was not drawn: the decay illustration is still on the plot.
        QCOMPARE(w->DampImage->Canvas()->Pixel(40, 200), clRed);
    }
};

QTEST_MAIN(ResultsTest)
#include "test_results.moc"
