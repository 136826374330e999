// Colours of pixels as the tests compare and print them.
#pragma once

#include "toolkit/Types.h"

#include <QImage>
#include <QString>

// A colour as six hexadecimal digits, red first, so that a failed comparison shows it.
inline QString Hex(TColor colour) {
    return QString("%1").arg(colour, 6, 16, QChar('0'));
}

// The colour of a pixel of a picture, without its alpha byte.
inline TColor ColourAt(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}
