// The image control: its canvas bitmap, what it paints, and loading JPEG pictures with the
// failures reported by full path and reason, after which no picture is shown.
#include "PictureFiles.h"

#include "toolkit/TImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A solid JPEG picture written into the directory.
QString WriteJpeg(const QDir& dir, const QString& name, QSize size, QColor colour) {
    // A format without alpha, since JPEG stores none.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    // Failure is handed back as an empty path, which the callers test with isEmpty().
    if (!image.save(path, "JPG", 95))
        return QString();
    return path;
}

bool IsNear(QColor actual, QColor expected) {
    // JPEG is lossy, so each channel may be off by up to 23. Red and white still differ by 255 in
    // green and blue and can't be confused.
    return std::abs(actual.red() - expected.red()) < 24 &&
           std::abs(actual.green() - expected.green()) < 24 &&
           std::abs(actual.blue() - expected.blue()) < 24;
}

// Runs the loading and gives the message of the failure, or an empty text.
QString LoadFailure(TImage& image, const QString& fileName, const QString& builtIn = QString()) {
    // Only EFOpenError becomes a text. An exception of another type leaves this helper and is not
    // mistaken for a refused file.
    try {
        image.LoadPicture(fileName, builtIn);
    } catch (const EFOpenError& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

} // namespace

// Tests here use bare file names, which works because init() makes a fresh temporary folder the
// current directory. The name a test gives to LoadPicture and the files it writes meet in that
// folder.
class ImageTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this before every test function and again for every data row, so files written
    // by one row are gone in the next.
    void init() {
        pictures_ = std::make_unique<QTemporaryDir>();
        QVERIFY(pictures_->isValid());
        previousDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(pictures_->path()));
    }
    void cleanup() {
        // The process must leave the folder before reset() destroys the QTemporaryDir, which
        // deletes the folder with its contents.
        QDir::setCurrent(previousDir_);
        pictures_.reset();
    }

    void canvas_bitmap_gets_control_size_at_first_access() {
        QWidget window;
        TImage image(&window);
        image.resize(40, 30);
        // This first call fixes the bitmap at 40 x 30. The later resize must neither replace the
        // canvas nor change its size, and (39, 29) is the last pixel of the bitmap.
        TCanvas* canvas = image.Canvas();
        image.resize(80, 60);
        QCOMPARE(image.Canvas(), canvas);
        QCOMPARE(QSize(canvas->Width(), canvas->Height()), QSize(40, 30));
        QCOMPARE(canvas->Pixel(39, 29), clWhite);
    }

    void canvas_bitmap_is_painted_unscaled_from_top_left() {
        QWidget window;
        TImage image(&window);
        image.resize(30, 20);
        TCanvas* canvas = image.Canvas();
        canvas->SetPixel(3, 2, clRed);
        // The last pixel of a 30 x 20 bitmap. Found at the same place in the grabbed picture, it
        // shows that nothing was shifted or scaled.
        canvas->SetPixel(29, 19, clBlue);
        const QImage shot = image.grab().toImage();
        QCOMPARE(shot.size(), QSize(30, 20));
        QCOMPARE(shot.pixelColor(3, 2), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(29, 19), QColor(Qt::blue));
        // The direct neighbour of the red pixel stays white, so the painting does not smear
        // colours either.
        QCOMPARE(shot.pixelColor(4, 2), QColor(Qt::white));
    }

    void valid_jpeg_loads_and_replaces_shown_picture() {
        QWidget window;
        TImage image(&window);
        image.resize(30, 20);
        // QDir() stands for the current directory, here the temporary folder. The two pictures
        // differ in size and colour, so each check tells which one is shown.
        QVERIFY(!WriteJpeg(QDir(), "coil.jpg", QSize(60, 40), Qt::red).isEmpty());
        QVERIFY(!WriteJpeg(QDir(), "opv.jpg", QSize(16, 8), Qt::blue).isEmpty());

        image.LoadPicture("coil.jpg");
        QCOMPARE(image.Picture().size(), QSize(60, 40));
        QImage shot = image.grab().toImage();
        QVERIFY(IsNear(shot.pixelColor(29, 19), Qt::red));

        image.LoadPicture("opv.jpg");
        // The second picture covers just 16 x 8 of the 30 x 20 control: (2, 2) lies inside it, and
        // (20, 12) lies beside it, where the first picture was red.
        QCOMPARE(image.Picture().size(), QSize(16, 8));
        shot = image.grab().toImage();
        QVERIFY(IsNear(shot.pixelColor(2, 2), Qt::blue));
        // Clipped to the picture: nothing of the old one is left beside it.
        QVERIFY(!IsNear(shot.pixelColor(20, 12), Qt::red));
    }

    // Files of every kind that is no picture, for a control of 30 x 20 (so a size limit of
    // 120 x 80 pixels). Each is refused with its own cause, and nothing is shown after it.
    void failed_load_names_full_path_and_cause_and_shows_no_picture_data() {
        using namespace PictureFiles;
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray none; // for the names that the test writes no file under
        // The %1 in these two texts stays open in the rows; the test function fills in the full
        // path with arg().
        const QString cannotOpen = "Cannot open file \"%1\". ";
        const QString cannotRead = "Cannot read picture \"%1\". ";
        QTest::newRow("missing file")
            << "opv.jpg" << none << cannotOpen + "No such file or directory";
        QTest::newRow("missing file in missing folder")
            << "pictures/opv.jpg" << none << cannotOpen + "No such file or directory";
        QTest::newRow("directory")
            << "folder.jpg" << none << cannotOpen + "It is not a regular file but a directory";
        // Opening a FIFO for reading normally blocks until something opens it for writing, so a
        // loader that opened it that way would hang this row instead of failing it.
        QTest::newRow("FIFO, refused without waiting for a writer")
            << "fifo.jpg" << none << cannotOpen + "It is not a regular file but a FIFO";
        // An absolute name is left unchanged by absoluteFilePath(), so the message names /dev/null
        // and not a path in the temporary folder.
        QTest::newRow("device") << "/dev/null" << none
                                << cannotOpen + "It is not a regular file but a device";
        QTest::newRow("empty file")
            << "empty.jpg" << QByteArray() << cannotRead + "The file is empty";
        QTest::newRow("text file named as a picture")
            << "text.jpg" << QByteArray("this is no picture\n")
            << cannotRead + "It is not a JPEG picture";
        QTest::newRow("PNG picture")
            << "png.jpg" << PngPicture(QSize(8, 8)) << cannotRead + "It is not a JPEG picture";
        QTest::newRow("cut in its picture data")
            << "cut.jpg" << TruncatedJpeg(QSize(60, 40))
            << cannotRead + "The file is truncated: it ends before the end of the picture";
        QTest::newRow("cut in its header")
            << "head.jpg" << GoodJpeg(QSize(24, 12)).left(20)
            << cannotRead + "The file is truncated: it ends before the end of the picture";
        // The limit is four times the control's size, 4 x 30 = 120 by 4 x 20 = 80. Only the width
        // is over it here, by one pixel.
        QTest::newRow("header one pixel wider than the limit")
            << "wide.jpg" << GoodJpeg(QSize(121, 80))
            << cannotRead +
                   "The picture is too large: 121 x 80 pixels, more than the limit of 120 x 80 "
                   "pixels";
        // This file breaks two limits, the size and the 100 scans. The expected message fixes
        // which is reported: the size.
        QTest::newRow("header claiming 5792 x 5792 with 3000 empty scans")
            << "huge.jpg" << ProgressiveJpegWithEmptyScans(QSize(5792, 5792), 3000)
            << cannotRead +
                   "The picture is too large: 5792 x 5792 pixels, more than the limit of 120 x "
                   "80 pixels";
        // At 16 x 16 the picture is well within the size limit, so the number of scans is the
        // cause that remains.
        QTest::newRow("101 empty scans")
            << "scans.jpg" << ProgressiveJpegWithEmptyScans(QSize(16, 16), 101)
            << cannotRead + "The picture is made of too many scans: 101, more than the limit "
                            "of 100";
        // The zeros alone make 8 << 20 = 8388608 bytes, exactly the limit, and the small picture
        // in front takes the file over it. arg() binds tighter than +, so it fills the byte count
        // in the second text only and leaves the %1 for the path alone.
        QTest::newRow("file beyond 8 MiB")
            << "long.jpg" << GoodJpeg(QSize(24, 12)) + QByteArray(8 << 20, '\0')
            << cannotRead + QString("The file is too large: %1 bytes, more than the limit of "
                                    "8388608 bytes")
                                .arg(GoodJpeg(QSize(24, 12)).size() + (8 << 20));
        QTest::newRow("complete but without a frame")
            << "corrupt.jpg" << CorruptJpeg() << cannotRead + "The picture data is corrupt";
    }
    void failed_load_names_full_path_and_cause_and_shows_no_picture() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QDir here;
        // The folder and the FIFO are made for every row, also for those that load something else.
        QVERIFY(here.mkdir("folder.jpg"));
        QVERIFY(PictureFiles::MakeFifo(here.filePath("fifo.jpg")));
        // No file is written for these names: two must stay missing, two are already taken by the
        // folder and the FIFO, and the last is a device.
        const bool written =
            !QStringList{"opv.jpg", "pictures/opv.jpg", "folder.jpg", "fifo.jpg", "/dev/null"}
                 .contains(fileName);
        if (written)
            QVERIFY(PictureFiles::WritePictureFile(here.filePath(fileName), bytes));
        QVERIFY(PictureFiles::WritePictureFile(here.filePath("coil.jpg"),
                                               PictureFiles::GoodJpeg(QSize(24, 12))));

        QWidget window;
        TImage image(&window);
        image.resize(30, 20);
        // A good picture is loaded first. Without it, the checks for an empty picture after the
        // failure would hold even if nothing had been cleared.
        image.LoadPicture("coil.jpg");
        QVERIFY(IsNear(image.grab().toImage().pixelColor(12, 6), Qt::red));

        const QString path = QDir(pictures_->path()).absoluteFilePath(fileName);
        QCOMPARE(LoadFailure(image, fileName), message.arg(path));
        QVERIFY(image.Picture().isNull());
        // The same pixel was red before the failed load, so the old picture is gone from the
        // screen as well as from Picture().
        QVERIFY(!IsNear(image.grab().toImage().pixelColor(12, 6), Qt::red));
    }

    // What a careful reader of the file must not refuse.
    void complete_pictures_within_the_limits_load_data() {
        using namespace PictureFiles;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        // Exactly 120 x 80 is accepted, while 121 x 80 is refused in the rows above; the limit
        // itself is allowed. The same holds for 100 scans against 101.
        QTest::newRow("at the size limit") << GoodJpeg(QSize(120, 80)) << QSize(120, 80);
        QTest::newRow("bytes after the end marker")
            << GoodJpeg(QSize(24, 12)) + QByteArray(64, '\0') << QSize(24, 12);
        QTest::newRow("100 empty scans")
            << ProgressiveJpegWithEmptyScans(QSize(16, 16), 100) << QSize(16, 16);
    }
    void complete_pictures_within_the_limits_load() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QVERIFY(PictureFiles::WritePictureFile("picture.jpg", bytes));
        QWidget window;
        TImage image(&window);
        image.resize(30, 20);
        // Comparing with an empty text prints the loader's own message if a picture is refused,
        // before its size is looked at.
        QCOMPARE(LoadFailure(image, "picture.jpg"), QString());
        QCOMPARE(image.Picture().size(), size);
    }

    // The program's own copy stands in only where no file of the name exists.
    void built_in_picture_only_when_no_file_of_the_name_exists() {
        // The built-in picture lies in a second folder, so it can't be found under the name
        // coil.jpg in the current one. Its size of 16 x 8 tells it from the file of 24 x 12.
        QTemporaryDir resourceFolder;
        const QString builtInPath = resourceFolder.filePath("built-in.jpg");
        QVERIFY(PictureFiles::WritePictureFile(builtInPath,
                                               PictureFiles::GoodJpeg(QSize(16, 8), Qt::blue)));
        QWidget window;
        TImage image(&window);
        image.resize(30, 20);

        image.LoadPicture("coil.jpg", builtInPath);
        QCOMPARE(image.Picture().size(), QSize(16, 8));

        QVERIFY(PictureFiles::WritePictureFile("coil.jpg", PictureFiles::GoodJpeg(QSize(24, 12))));
        image.LoadPicture("coil.jpg", builtInPath);
        QCOMPARE(image.Picture().size(), QSize(24, 12));

        // An empty file still counts as a file of that name: its error is reported and the
        // built-in picture does not step in.
        QVERIFY(PictureFiles::WritePictureFile("coil.jpg", QByteArray()));
        QCOMPARE(LoadFailure(image, "coil.jpg", builtInPath),
                 QString("Cannot read picture \"%1\". The file is empty")
                     .arg(QDir(pictures_->path()).absoluteFilePath("coil.jpg")));

        // The name must be free first, because QFile::link() does not overwrite an existing file.
        QVERIFY(QFile::remove("coil.jpg"));
        QVERIFY(QFile::link("nowhere.jpg", "coil.jpg")); // a link to nothing is still there
        QVERIFY(LoadFailure(image, "coil.jpg", builtInPath).startsWith("Cannot open file"));
    }

  private:
    // Held by pointer so that cleanup() can delete the folder after a test and init() can make a
    // new one.
    std::unique_ptr<QTemporaryDir> pictures_;
    QString previousDir_;
};

QTEST_MAIN(ImageTest)
#include "test_image.moc"
