// A scripted full calibration for the leak check: two passes, every radio button and a
// picture that cannot be read. In the sanitizer build LeakSanitizer checks the whole process at its
// exit and fails the test on any leak that is not suppressed (only system libraries'
// own caches are; see tests/lsan.supp).

#include "PictureFiles.h"
#include "WindowDriver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class ScriptedCalibrationTest : public QObject {
    Q_OBJECT

  private slots:
    void scripted_calibration_runs_through_two_passes_and_every_choice() {
        const QString programFolder = QDir::currentPath();
        QTemporaryDir folder;
        QVERIFY(QFile::copy(programFolder + "/coil.jpg", folder.filePath("coil.jpg")));
        QVERIFY(PictureFiles::WritePictureFile(folder.filePath("opv.jpg"),
                                               PictureFiles::CorruptJpeg()));
        QVERIFY(QDir::setCurrent(folder.path()));

        {
            WindowDriver driver;
            TQuavindoForm& w = driver.form();
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 0) {
                    driver.TypeOpenRecord("1", "5500", "100", "20", 1, "1");
                } else {
                    driver.ClickPanel(); // "Restart"
                    driver.Click(w.PendulumRadioButton);
                    driver.Type(w.KsEdit, "2");
                    driver.Type(w.L0Edit, "0.5");
                }
                driver.ClickPanel();
                driver.TypeKnownDampedRecord();
                driver.ClickPanel();
                QCOMPARE(Stage, 2);
                QWidget* const buttons[] = {w.D05RadioButton, w.D1RadioButton, w.D07RadioButton,
                                            w.VelkarnRadioButton, w.ParallelRadioButton};
                for (QWidget* button : buttons)
                    driver.Click(button);
                QCOMPARE(driver.boxes().Count(), 1); // the unreadable "opv.jpg"
                driver.boxes().Clear();
            }
            driver.ClickPanel(); // "Restart", then back to the geophone type
            driver.Click(w.GeophoneRadioButton);
            QCOMPARE(Stage, 0);
            QVERIFY(w.GeophoneRadioButton->isChecked());
        }
        QVERIFY(QDir::setCurrent(programFolder));
    }
};

QTEST_MAIN(ScriptedCalibrationTest)
#include "test_scripted_calibration.moc"
