// The image control: its canvas bitmap, what it paints, and loading JPEG pictures with the
// failures reported by full path and reason.
#include "toolkit/TImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A solid JPEG picture written into the directory.
QString WriteJpeg(const QDir& dir, const QString& name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    if (!image.save(path, "JPG", 95))
        return QString();
    return path;
}

bool IsNear(QColor actual, QColor expected) {
    return std::abs(actual.red() - expected.red()) < 24 &&
           std::abs(actual.green() - expected.green()) < 24 &&
           std::abs(actual.blue() - expected.blue()) < 24;
}

// Runs the loading and gives the message of the failure, or an empty text.
QString LoadFailure(TImage& image, const QString& fileName) {
    try {
        image.LoadPicture(fileName);
    } catch (const EFOpenError& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

} // namespace

class ImageTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        pictures_ = std::make_unique<QTemporaryDir>();
        QVERIFY(pictures_->isValid());
        previousDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(pictures_->path()));
    }
    void cleanup() {
        QDir::setCurrent(previousDir_);
        pictures_.reset();
    }

    void canvas_bitmap_gets_control_size_at_first_access() {
        QWidget window;
        TImage image(&window);
        image.resize(40, 30);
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
        canvas->SetPixel(29, 19, clBlue);
        const QImage shot = image.grab().toImage();
        QCOMPARE(shot.size(), QSize(30, 20));
        QCOMPARE(shot.pixelColor(3, 2), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(29, 19), QColor(Qt::blue));
        QCOMPARE(shot.pixelColor(4, 2), QColor(Qt::white));
    }

    void valid_jpeg_loads_and_replaces_shown_picture() {
        QWidget window;
        TImage image(&window);
        image.resize(30, 20);
        QVERIFY(!WriteJpeg(QDir(), "coil.jpg", QSize(60, 40), Qt::red).isEmpty());
        QVERIFY(!WriteJpeg(QDir(), "opv.jpg", QSize(16, 8), Qt::blue).isEmpty());

        image.LoadPicture("coil.jpg");
        QCOMPARE(image.Picture().size(), QSize(60, 40));
        QImage shot = image.grab().toImage();
        QVERIFY(IsNear(shot.pixelColor(29, 19), Qt::red));

        image.LoadPicture("opv.jpg");
        QCOMPARE(image.Picture().size(), QSize(16, 8));
        shot = image.grab().toImage();
        QVERIFY(IsNear(shot.pixelColor(2, 2), Qt::blue));
        // Clipped to the picture: nothing of the old one is left beside it.
        QVERIFY(!IsNear(shot.pixelColor(20, 12), Qt::red));
    }

    void failed_load_names_full_path_and_reason_and_keeps_old_picture_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("messageStart");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "opv.jpg"
                                      << "Cannot open file"
                                      << "No such file or directory";
        QTest::newRow("missing file in missing folder") << "pictures/opv.jpg"
                                                        << "Cannot open file"
                                                        << "No such file or directory";
        QTest::newRow("directory") << "folder.jpg"
                                   << "Cannot open file"
                                   << "";
        QTest::newRow("text file named as a picture") << "text.jpg"
                                                      << "Cannot read picture"
                                                      << "Unable to read image data";
        QTest::newRow("truncated picture") << "cut.jpg"
                                           << "Cannot read picture"
                                           << "";
    }
    void failed_load_names_full_path_and_reason_and_keeps_old_picture() {
        QFETCH(QString, fileName);
        QFETCH(QString, messageStart);
        QFETCH(QString, reason);
        const QDir here;
        QVERIFY(here.mkdir("folder.jpg"));
        QFile text(here.filePath("text.jpg"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is no picture\n");
        text.close();
        const QString good = WriteJpeg(here, "coil.jpg", QSize(24, 12), Qt::red);
        QFile cut(here.filePath("cut.jpg"));
        {
            QFile source(good);
            QVERIFY(source.open(QIODevice::ReadOnly));
            QVERIFY(cut.open(QIODevice::WriteOnly));
            cut.write(source.read(20));
            cut.close();
        }

        QWidget window;
        TImage image(&window);
        image.LoadPicture("coil.jpg");
        const QImage before = image.Picture();

        const QString message = LoadFailure(image, fileName);
        const QString path = QDir(pictures_->path()).absoluteFilePath(fileName);
        QVERIFY2(message.startsWith(QStringLiteral("%1 \"%2\". ").arg(messageStart, path)),
                 qPrintable(message));
        QVERIFY2(message.endsWith(reason), qPrintable(message));
        QVERIFY2(message.size() > messageStart.size() + path.size() + 5, qPrintable(message));
        QCOMPARE(image.Picture(), before);
    }

  private:
    std::unique_ptr<QTemporaryDir> pictures_;
    QString previousDir_;
};

QTEST_MAIN(ImageTest)
#include "test_image.moc"
