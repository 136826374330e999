// Pixel-exact raster drawing on a 32-bit bitmap.
//
// The pen, brush and font settings and the pen position persist between drawings. Every
// write is clipped to the bitmap; nothing is antialiased.
#pragma once

#include "Types.h"

#include <QFont>
#include <QImage>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>

enum class TPenStyle { psSolid, psClear };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::psSolid;
};

struct TBrush {
    TColor Color = clWhite;
};

struct TCanvasFont {
    QString Name = MsSansSerif;
    int PixelHeight = 11;
    TColor Color = clWindowText;
    TFontStyle Style = TFontStyle::Regular;
};

class TCanvas {
  public:
    // A canvas on a new bitmap of the given size, white in every pixel.
    TCanvas(int width, int height);

    TPen Pen;
    TBrush Brush;
    TCanvasFont Font;

    QPoint PenPos() const { return penPos_; }

    // Makes (x, y) the current pen position.
    void MoveTo(int x, int y);
    // Draws a line from the pen position to (x, y) without the pixel (x, y) itself, and
    // moves the pen there.
    void LineTo(int x, int y);
    // Outlines columns x1..x2-1 and rows y1..y2-1 with the pen, fills the inside with the
    // brush. The corners may come in either order; a clear pen leaves out the outline. The
    // pen position is neither used nor changed.
    void Rectangle(int x1, int y1, int x2, int y2);
    // Fills columns x1..x2-1 and rows y1..y2-1 with the brush colour, clipped to the
    // bitmap; the corners may come in either order. The pen is neither used nor changed.
    void FillRect(int x1, int y1, int x2, int y2);
    // Border-mode fill: paints (x, y) and every pixel reachable from it through pixels
    // whose colour is not `border` with the brush colour. Nothing when (x, y) is `border`.
    void FloodFill(int x, int y, TColor border);
    // Draws the text (Latin-1) with the top-left corner of its box at (x, y), in the font
    // colour on an opaque box of the brush colour, and moves the pen to (x + text width, y).
    // The box is as wide as the text's advance and as high as the font.
    void TextOut(int x, int y, const std::string& text);
    // Width of the text in the canvas font, in pixels.
    int TextWidth(const std::string& text) const;

    // The colour of a pixel as 0xRRGGBB; 0 outside the bitmap.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    const QImage& Bitmap() const { return bitmap_; }

    // Called after every operation that may have changed pixels (the image control
    // schedules a repaint).
    std::function<void()> OnChange;
    int Width() const { return bitmap_.width(); }
    int Height() const { return bitmap_.height(); }

    // The canvas font as drawn: the layout's substitute face, not antialiased.
    QFont CurrentFont() const;

  private:
    bool Contains(int64_t x, int64_t y) const;
    void Plot(int64_t x, int64_t y, QRgb rgb);
    // Fills columns left..right-1 and rows top..bottom-1, clipped to the bitmap.
    void FillArea(int64_t left, int64_t top, int64_t right, int64_t bottom, QRgb rgb);
    void DrawLine(int x0, int y0, int x1, int y1, QRgb rgb);
    void Changed();

    QImage bitmap_;
    bool uniform_ = true; // every pixel has one colour: nothing was drawn since creation
    QPoint penPos_;
};
