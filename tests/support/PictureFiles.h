// Picture files that a working directory may hold in place of a good circuit picture, for
// the tests and the benchmark of picture loading. Each function gives the bytes of one
// kind of file; WritePictureFile puts them under a name.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <sys/stat.h>

namespace PictureFiles {

// A plain JPEG picture of one colour.
inline QByteArray GoodJpeg(QSize size, QColor colour = Qt::red) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// A PNG picture: a picture, but not a JPEG one.
inline QByteArray PngPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A good JPEG picture cut off in the middle of its picture data: no end marker.
inline QByteArray TruncatedJpeg(QSize size) {
    const QByteArray whole = GoodJpeg(size);
    return whole.left(whole.size() / 2);
}

// A JPEG file complete from its start marker to its end marker, with nothing between them
// that makes a picture: one application segment of filler.
inline QByteArray CorruptJpeg() {
    return QByteArray("\xFF\xD8\xFF\xE0\x00\xCA", 6) + QByteArray(200, '\x5A') +
           QByteArray("\xFF\xD9", 2);
}

// A grey progressive JPEG file whose frame header claims `size` and which then holds
// `scans` scans without any data, each of which a decoder runs over the whole picture.
inline QByteArray ProgressiveJpegWithEmptyScans(QSize size, int scans) {
    QByteArray bytes("\xFF\xD8", 2);
    auto byte = [&bytes](int value) { bytes.append(char(value & 0xFF)); };
    auto word = [&byte](int value) {
        byte(value >> 8);
        byte(value);
    };
    // Quantisation table 0: all ones.
    word(0xFFDB);
    word(67);
    byte(0);
    for (int i = 0; i < 64; ++i)
        byte(1);
    // Progressive frame, 8-bit, one component with table 0 and no subsampling.
    word(0xFFC2);
    word(11);
    byte(8);
    word(size.height());
    word(size.width());
    byte(1);
    byte(1);
    byte(0x11);
    byte(0);
    // DC Huffman table 0 with one code of length 1 for category 0.
    word(0xFFC4);
    word(3 + 16 + 1);
    byte(0x00);
    byte(1);
    for (int i = 1; i < 16; ++i)
        byte(0);
    byte(0);
    // Empty first DC scans of the one component.
    for (int i = 0; i < scans; ++i) {
        word(0xFFDA);
        word(8);
        byte(1);
        byte(1);
        byte(0x00);
        byte(0); // spectral selection start
        byte(0); // spectral selection end
        byte(0); // successive approximation
    }
    word(0xFFD9);
    return bytes;
}

inline bool WritePictureFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A named pipe, which blocks whoever opens it for reading until a writer comes.
inline bool MakeFifo(const QString& path) {
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace PictureFiles
