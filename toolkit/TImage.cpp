#include "toolkit/TImage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// A picture file may come from anywhere, so its size is limited before it is read or
// decoded: the file to what a picture of the allowed size could need at the most, the
// picture to this many times the picture area in each direction, and a progressive
// picture's number of scans, each of which the decoder runs over the whole picture, to
// far more than any encoder writes.
constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;
constexpr int MaxSizeFactor = 4;
constexpr int MaxScans = 100;

[[noreturn]] void Fail(const char* what, const QString& path, const QString& reason) {
    throw EFOpenError(
        QStringLiteral("%1 \"%2\". %3").arg(QString::fromLatin1(what), path, reason).toStdString());
}

[[noreturn]] void CannotOpen(const QString& path, const QString& reason) {
    Fail("Cannot open file", path, reason);
}

[[noreturn]] void CannotRead(const QString& path, const QString& reason) {
    Fail("Cannot read picture", path, reason);
}

// Whether no file, directory or link of this name exists; a name that cannot be looked
// up (a folder without search permission) counts as existing, so its failure is reported.
bool NoFileNamed(const QString& path) {
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR;
}

// What a name that is not a regular file stands for. Told from its status alone: opening
// a FIFO would wait for a writer, and opening a device may act on it.
QString KindOf(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("a special file");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("a directory");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("a device");
    return QStringLiteral("a special file");
}

// The file's bytes, from a regular file only and up to MaxFileBytes.
QByteArray ReadRegularFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        // Nothing of the name (or a link to nothing): opening cannot block, and QFile
        // gives the system's reason.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            CannotOpen(path, file.errorString());
    } else if (!info.isFile()) {
        CannotOpen(path, QStringLiteral("It is not a regular file but %1").arg(KindOf(path)));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        CannotOpen(path, file.errorString());
    if (file.size() > MaxFileBytes)
        CannotRead(path, QStringLiteral("The file is too large: %1 bytes, more than the limit "
                                        "of %2 bytes")
                             .arg(file.size())
                             .arg(MaxFileBytes));
    QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes) // grew while being read
        CannotRead(path, QStringLiteral("The file is too large: more than the limit of %1 bytes")
                             .arg(MaxFileBytes));
    return bytes;
}

// The marker structure of a JPEG file: how many scans it holds, and whether the end
// marker comes before the file ends.
struct JpegLayout {
    int scans = 0;
    bool complete = false;
};

// Walks the marker segments after the start marker, skipping each segment by its length
// and each scan's entropy-coded data up to the next marker (in that data a 0xFF byte is
// followed by 0x00 or by a restart marker). Stray bytes between segments are skipped, as
// the decoder does.
JpegLayout ReadJpegLayout(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    auto isRestart = [](unsigned char marker) { return marker >= 0xD0 && marker <= 0xD7; };
    JpegLayout layout;
    qsizetype i = 2;
    while (i < size) {
        while (i < size && data[i] != 0xFF)
            ++i;
        while (i < size && data[i] == 0xFF)
            ++i;
        if (i >= size)
            break;
        const unsigned char marker = data[i++];
        if (marker == 0xD9) {
            layout.complete = true;
            break;
        }
        if (marker == 0x01 || marker == 0xD8 || isRestart(marker))
            continue; // markers without a segment
        if (i + 2 > size)
            break;
        const int length = (data[i] << 8) | data[i + 1];
        if (length < 2)
            break;
        i += length;
        if (marker != 0xDA)
            continue;
        ++layout.scans;
        while (i + 1 < size && !(data[i] == 0xFF && data[i + 1] != 0x00 && data[i + 1] != 0xFF &&
                                 !isRestart(data[i + 1])))
            ++i;
    }
    return layout;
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

    const QByteArray bytes = ReadRegularFile(path);
    if (bytes.isEmpty())
        CannotRead(path, QStringLiteral("The file is empty"));
    if (!bytes.startsWith(QByteArrayLiteral("\xFF\xD8\xFF")))
        CannotRead(path, QStringLiteral("It is not a JPEG picture"));

    // The decoder reads a file cut short as if it went on in grey, without an error.
    const JpegLayout layout = ReadJpegLayout(bytes);
    if (!layout.complete)
        CannotRead(path, QStringLiteral("The file is truncated: it ends before the end of the "
                                        "picture"));

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size(); // from the header, without decoding
    if (!size.isValid())
        CannotRead(path, QStringLiteral("The picture data is corrupt"));
    const QSize limit = this->size() * MaxSizeFactor;
    if (size.width() > limit.width() || size.height() > limit.height())
        CannotRead(path, QStringLiteral("The picture is too large: %1 x %2 pixels, more than the "
                                        "limit of %3 x %4 pixels")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(limit.width())
                             .arg(limit.height()));
    if (layout.scans > MaxScans)
        CannotRead(path, QStringLiteral("The picture is made of too many scans: %1, more than "
                                        "the limit of %2")
                             .arg(layout.scans)
                             .arg(MaxScans));

    const QImage picture = reader.read();
    if (picture.isNull())
        CannotRead(path, QStringLiteral("The picture data is corrupt"));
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
