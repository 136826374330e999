#include "toolkit/TImage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

#include <sys/stat.h>

#include <cerrno>

namespace {

[[noreturn]] void Fail(const char* what, const QString& path, const QString& reason) {
    throw EFOpenError(
        QStringLiteral("%1 \"%2\". %3").arg(QString::fromLatin1(what), path, reason).toStdString());
}

// Whether no file, directory or link of this name exists; a name that cannot be looked
// up (a folder without search permission) counts as existing, so its failure is reported.
bool NoFileNamed(const QString& path) {
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR;
}

} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {}

TImage::~TImage() = default;

TCanvas* TImage::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>(width(), height());
        // A drawing changes the bitmap hundreds of times; one repaint request until the
        // next paint covers them all.
        canvas_->OnChange = [this] {
            if (!repaintRequested_) {
                repaintRequested_ = true;
                update();
            }
        };
    }
    return canvas_.get();
}

void TImage::LoadPicture(const QString& fileName, const QString& builtIn) {
    QString path = QFileInfo(fileName).absoluteFilePath();
    if (!builtIn.isEmpty() && NoFileNamed(path))
        path = builtIn;
    picture_ = QImage();
    update();
    // Opened here first: QFile knows the system's reason when a file cannot be read.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail("Cannot open file", path, file.errorString());
    QImageReader reader(&file, "jpeg");
    const QImage picture = reader.read();
    if (picture.isNull())
        Fail("Cannot read picture", path, reader.errorString());
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent* event) {
    repaintRequested_ = false;
    const QImage& shown = picture_.isNull() && canvas_ ? canvas_->Bitmap() : picture_;
    const QRect exposed = event->rect() & shown.rect();
    if (exposed.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(exposed.topLeft(), shown, exposed);
}
