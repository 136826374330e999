// The result display: resistor and gain labels around their thresholds, the damping
// choice, and the circuit pictures, also when one is missing or broken.

#include "PictureFiles.h"
#include "WindowTestCase.h"

#include "calibration/Quavindo_Proc.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives the calibration window to its results stage and checks what is shown there: the resistor
// and gain labels, the bold damping row, the response curve and the circuit picture. Tests put
// values into the calibration's global variables or swap the working directory, then click and
// compare labels, pixels and message boxes. The working directory belongs to the whole process and
// decides which picture files are found, so WorkIn has to run before the click that shows a
// picture, and cleanup puts the directory back.
QString Text(double value) {
    return QString::fromStdString(RealToText(value));
}

} // namespace

// Qt Test runs init before and cleanup after each test, and for a test with a _data partner once
// per row. programFolder is taken when the object is made, before WorkIn changes the directory,
// and stays the source of the original pictures.
class ResultsTest : public WindowTestCase {
    Q_OBJECT

    QString programFolder = QDir::currentPath();

    // Brings the window to stage 2, where the results are shown. A test that sets global result
    // values calls this first, since the calculation would otherwise write them anew.
    void Calibrate() {
        driver->TypeKnownCalibration();
        QCOMPARE(Stage, 2);
    }

    // Runs the window in a folder that holds copies of the pictures named and, under each
    // name of `corrupt`, a file that begins and ends like a JPEG picture but holds no
    // picture data.
    std::unique_ptr<QTemporaryDir> folder;
    // Assigning a new QTemporaryDir removes the folder of an earlier call. The pictures are copied
    // from the absolute program folder, and the directory changes last, when the files are in
    // place.
    void WorkIn(const QStringList& pictures, const QStringList& corrupt = {}) {
        folder = std::make_unique<QTemporaryDir>();
        for (const QString& name : pictures)
            QVERIFY(QFile::copy(programFolder + "/" + name, folder->filePath(name)));
        for (const QString& name : corrupt)
            QVERIFY(PictureFiles::WritePictureFile(folder->filePath(name),
                                                   PictureFiles::CorruptJpeg()));
        QVERIFY(QDir::setCurrent(folder->path()));
    }

    // The window's pixels over the picture area, and what the plot beneath shows there.
    QImage PictureArea() {
        // The grab takes what the window really paints there, be it the picture or whatever shows
        // through. Both helpers convert to RGB32 because QImage's comparison also fails when the
        // formats differ.
        return w->grab(w->ResistorImage->geometry())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage PlotBeneathPictureArea() {
        // Shifts the picture's rectangle from window coordinates to the plot's own: with the plot
        // at x = 100, for instance, a picture at x = 300 starts at bitmap column 200.
        const QRect area = w->ResistorImage->geometry().translated(-w->DampImage->pos());
        return w->DampImage->Canvas()->Bitmap().copy(area).convertToFormat(QImage::Format_RGB32);
    }

    bool Bold(const QWidget* control) const { return control->font().bold(); }

  private slots:
    void init() {
        QDir::setCurrent(programFolder);
        OpenWindow();
    }
    void cleanup() {
        // The order matters: the window closes while its folder still exists, and the process
        // leaves that folder before reset deletes it.
        CloseWindow();
        QDir::setCurrent(programFolder);
        folder.reset();
    }

    void labels_follow_the_resistor_thresholds_in_both_applications_data() {
        QTest::addColumn<double>("resistor");
        QTest::addColumn<QString>("resistorText");
        QTest::addColumn<bool>("parallelGain");
        QTest::addColumn<bool>("secondGain");
        // The threshold itself falls on the unusable side: 9.0 gives "negative" although the value
        // is positive.
        QTest::newRow("9.0 is not a usable resistor") << 9.0 << "negative" << false << false;
        // Rounding affects the text alone: 9.0004 shows as 9.000, yet it lies above the threshold
        // and keeps its gain.
        QTest::newRow("just above 9.0 shows as 9.000") << 9.0004 << "   9.000" << true << false;
        // The second application starts to accept a resistor somewhere above 9.5 and no later than
        // 10.0, so this row has a gain in one application and n/a in the other.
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
        // The values go straight into the globals after the calculation, so the next click on an
        // application has to show them without computing anew. Three different gains reveal labels
        // that were mixed up.
        Rd05 = Rd07 = Rd1 = resistor;
        Gs05 = 11.25;
        Gs07 = 22.5;
        Gs1 = 33.75;

        driver->Click(w->VelkarnRadioButton);
        const QString fullGain = w->GsLabel->text();
        QCOMPARE(fullGain, QString(" 245.521"));
        for (QLabel* label : {w->Rd05Label, w->Rd07Label, w->Rd1Label})
            QCOMPARE(label->text(), resistorText);
        // In the second application a usable resistor leaves the full gain at each damping. A
        // resistor of 9.5 gives n/a here while its own label still shows 9.500.
        for (QLabel* label : {w->Gs05Label, w->Gs07Label, w->Gs1Label})
            QCOMPARE(label->text(), secondGain ? fullGain : QString("n/a"));

        // Going back must fetch the separate gains from the globals again, because the second
        // application had put other texts into these labels.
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
        // 0.707 has no row: it is the choice already checked after a calibration, and a click on
        // the checked button changes nothing.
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

        // Finds the button by its object name, which therefore has to match the text in the table.
        driver->Click(w->findChild<QWidget*>(button));
        QCOMPARE(DampChoice, damping);
        // Row r holds the button, resistor label and gain label of one damping, in the order 0.5,
        // 0.707, 1.0. The loop checks all nine controls, so a row left bold by the earlier choice
        // fails too.
        const QWidget* rows[3][3] = {{w->D05RadioButton, w->Rd05Label, w->Gs05Label},
                                     {w->D07RadioButton, w->Rd07Label, w->Gs07Label},
                                     {w->D1RadioButton, w->Rd1Label, w->Gs1Label}};
        for (int r = 0; r < 3; ++r)
            for (const QWidget* control : rows[r])
                QCOMPARE(Bold(control), r == row);
        QVERIFY(w->DampImage->Canvas()->Bitmap() != before);
        // The choice selects a row and a curve; the resistor computed for 0.707 stays as it was.
        QCOMPARE(w->Rd07Label->text(), resistorText);

        driver->ClickPanel(); // "Restart": the choice survives into the next pass
        // These two clicks accept the restored open-coil record and then the restored damped
        // record, which leads through stage 1 back to stage 2.
        driver->ClickPanel();
        driver->ClickPanel();
        QCOMPARE(Stage, 2);
        QCOMPARE(DampChoice, damping);
        QVERIFY(Bold(rows[row][0]));
    }

    void clicking_the_checked_buttons_does_nothing() {
        Calibrate();
        DampChoice = 0.5; // would be set back to 0.707 if the handler ran
        // A text that no calculation writes, so a label filled anew by either click is noticed.
        w->GsLabel->SetCaption("marker");
        const QImage before = w->DampImage->Canvas()->Bitmap().copy();
        driver->Click(w->D07RadioButton);
        driver->Click(w->ParallelRadioButton);
        QCOMPARE(DampChoice, 0.5);
        QCOMPARE(w->GsLabel->text(), QString("marker"));
        QVERIFY(w->DampImage->Canvas()->Bitmap() == before);
    }

    // The second application's picture cannot be read: the parallel circuit does not stay
    // beside the amplifier's gains; the area shows no picture.
    void unreadable_second_picture_shows_no_picture_beside_the_current_gains() {
        WorkIn({"coil.jpg"}, {"opv.jpg"});
        Calibrate();
        QVERIFY(!w->ResistorImage->Picture().isNull());
        // Shows that the two helpers can tell a picture from the bare plot; without this, the
        // equality after the failure could hold for the wrong reason.
        QVERIFY(PictureArea() != PlotBeneathPictureArea());

        driver->Click(w->VelkarnRadioButton);
        QCOMPARE(driver->boxes().Count(), 1);
        const QString message = driver->boxes().Texts().first();
        QVERIFY2(message.contains(QDir(folder->path()).absoluteFilePath("opv.jpg")),
                 qPrintable(message));
        driver->boxes().Clear();
        QVERIFY(w->ResistorImage->Picture().isNull());
        // Without a picture the control covers nothing, so the window shows the plot's own pixels
        // there.
        QCOMPARE(PictureArea(), PlotBeneathPictureArea());
        QCOMPARE(w->GsLabel->text(), QString(" 245.521"));
        QCOMPARE(w->Rd05Label->text(), QString("12950.369"));
        // These are the second application's gains, 245.521 at each damping instead of the 172.332
        // that the first one shows at 0.5: the failed picture did not stop the labels.
        for (QLabel* label : {w->Gs05Label, w->Gs07Label, w->Gs1Label})
            QCOMPARE(label->text(), QString(" 245.521"));

        driver->Click(w->ParallelRadioButton); // the window goes on
        QCOMPARE(driver->boxes().Count(), 0);
        QVERIFY(!w->ResistorImage->Picture().isNull());
        QCOMPARE(w->Gs05Label->text(), QString(" 172.332"));
    }

    // Without pictures in the working directory the program's own copies are shown, and
    // nothing is reported.
    void without_picture_files_the_built_in_pictures_are_shown() {
        const QImage coil(programFolder + "/coil.jpg");
        const QImage opv(programFolder + "/opv.jpg");
        // Two null images compare equal, so the references must have loaded before the comparisons
        // below mean anything.
        QVERIFY(!coil.isNull() && !opv.isNull());
        WorkIn({});
        Calibrate();
        QCOMPARE(driver->boxes().Count(), 0);
        QCOMPARE(w->ResistorImage->Picture(), coil);
        QCOMPARE(w->Gs05Label->text(), QString(" 172.332"));
        driver->Click(w->VelkarnRadioButton);
        QCOMPARE(driver->boxes().Count(), 0);
        QCOMPARE(w->ResistorImage->Picture(), opv);
    }

    // A file of the picture's name is used whenever there is one, the user's own included.
    void a_picture_file_in_the_working_directory_comes_before_the_built_in_one() {
        WorkIn({});
        // The size 40 x 30 marks this file: comparing sizes settles which picture was loaded, as
        // long as the built-in one has other dimensions.
        QVERIFY(PictureFiles::WritePictureFile(folder->filePath("coil.jpg"),
                                               PictureFiles::GoodJpeg(QSize(40, 30), Qt::blue)));
        Calibrate();
        QCOMPARE(w->ResistorImage->Picture().size(), QSize(40, 30));
    }

    // A hostile file in place of the first picture is refused at once with its cause;
    // the results and the curve are shown, and the window goes on.
    void hostile_picture_file_is_one_box_with_its_cause_and_the_window_goes_on_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // Opening a FIFO for reading normally waits for a writer, so a program that did not look
        // at the file's type first could hang here.
        QTest::newRow("FIFO") << "fifo"
                              << "Cannot open file \"%1\". It is not a regular file but a FIFO.";
        QTest::newRow("header claiming 5792 x 5792")
            << "huge"
            << "Cannot read picture \"%1\". The picture is too large: 5792 x 5792 pixels, "
               "more than the limit of 1220 x 964 pixels.";
        // The picture cut short is made as 305 x 241, well within the limit of 1220 x 964, so the
        // size cannot be the cause that is reported.
        QTest::newRow("truncated") << "cut"
                                   << "Cannot read picture \"%1\". The file is truncated: it "
                                      "ends before the end of the picture.";
    }
    void hostile_picture_file_is_one_box_with_its_cause_and_the_window_goes_on() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        WorkIn({"opv.jpg"});
        const QString coil = folder->filePath("coil.jpg");
        if (kind == "fifo")
            QVERIFY(PictureFiles::MakeFifo(coil));
        else if (kind == "huge")
            QVERIFY(PictureFiles::WritePictureFile(
                coil, PictureFiles::ProgressiveJpegWithEmptyScans(QSize(5792, 5792), 3000)));
        else
            QVERIFY(
                PictureFiles::WritePictureFile(coil, PictureFiles::TruncatedJpeg(QSize(305, 241))));

        driver->TypeKnownCalibration();
        // The placeholder takes the full path, and comparing the whole list checks the number of
        // boxes and the wording at once.
        QCOMPARE(driver->boxes().Texts(), QStringList{message.arg(coil)});
        driver->boxes().Clear();
        QCOMPARE(Stage, 2);
        QCOMPARE(w->Gs05Label->text(), QString(" 172.332"));
        // On the starting plot this pixel belongs to the illustration's red block, so another
        // colour means that the curve was drawn in spite of the refused picture.
        QVERIFY(w->DampImage->Canvas()->Pixel(40, 200) !=
                clRed); // the curve replaced the illustration
        QVERIFY(w->ResistorImage->Picture().isNull());

        driver->Click(w->VelkarnRadioButton);
        QCOMPARE(driver->boxes().Count(), 0);
        QVERIFY(!w->ResistorImage->Picture().isNull());
    }

    // The picture of the results cannot be read: everything else of the click is done,
    // the response curve included, and then the failure is reported once.
    void unreadable_first_picture_is_reported_after_the_curve_is_drawn() {
        Calibrate();
        // Taken while the pictures are good, this is the reference: the same records must give the
        // same curve once coil.jpg is broken.
        const QImage curve = w->DampImage->Canvas()->Bitmap().copy();
        driver->ClickPanel(); // "Restart"
        // The folder changes between the two passes, so the box can appear only if the picture is
        // read again when the results return.
        WorkIn({"opv.jpg"}, {"coil.jpg"});
        driver->ClickPanel();
        driver->ClickPanel();

        QCOMPARE(driver->boxes().Count(), 1);
        const QString message = driver->boxes().Texts().first();
        QVERIFY2(message.contains(QDir(folder->path()).absoluteFilePath("coil.jpg")),
                 qPrintable(message));
        driver->boxes().Clear();
        QCOMPARE(Stage, 2);
        QCOMPARE(w->ParamReadyPanel->text(), QString("Restart"));
        QVERIFY(w->ResultGroupBox->isVisible() && w->ResistorImage->isVisible());
        QCOMPARE(w->Gs05Label->text(), QString(" 172.332"));
        QVERIFY(w->DampImage->Canvas()->Bitmap() == curve);
        QVERIFY(w->ResistorImage->Picture().isNull());
        QCOMPARE(PictureArea(), PlotBeneathPictureArea());
    }
};

// Generates main with a Qt application and runs the private slots. The moc include has to come
// after the class, because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(ResultsTest)
#include "test_results.moc"
