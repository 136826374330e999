// A fresh main window for each drawing test, and ways to read its plot bitmap.
#pragma once

#include "Colours.h"
#include "MessageBoxWatcher.h"

#include "toolkit/TCanvas.h"
#include "window/Quavindo1.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <string>

// The window as FormCreate left it: plot area fixed, decay illustration drawn. Any message
// box is closed and recorded, so a failure in the creation handler shows up in Boxes().
class PlotWindow {
  public:
    PlotWindow() : form_(std::make_unique<TQuavindoForm>()) {}

    TQuavindoForm& Form() { return *form_; }
    TCanvas& Canvas() { return *form_->DampImage->Canvas(); }
    TColor Pixel(int x, int y) { return Canvas().Pixel(x, y); }
    QImage Bitmap() { return Canvas().Bitmap().copy(); }
    const MessageBoxWatcher& Boxes() const { return boxes_; }

  private:
    MessageBoxWatcher boxes_;
    std::unique_ptr<TQuavindoForm> form_;
};

// Whether any pixel of `area` has the colour.
inline bool AnyPixel(TCanvas& canvas, const QRect& area, TColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (canvas.Pixel(x, y) == colour)
                return true;
    return false;
}

// `text` drawn at the top-left corner of a canvas of its own in the plot's font (blue,
// regular) on a yellow box, which tells the box's own pixels from the white around it.
inline TCanvas ReferenceText(const std::string& text) {
    TCanvas reference(100, 40);
    reference.Font.Color = clBlue;
    reference.Font.Style = TFontStyle::Regular;
    reference.Brush.Color = clYellow;
    reference.TextOut(0, 0, text);
    return reference;
}

// The box that TextOut fills for `text` with its top-left corner at `at`.
inline QRect TextBox(QPoint at, const std::string& text) {
    const TCanvas reference = ReferenceText(text);
    QRect box;
    for (int y = 0; y < reference.Height(); ++y)
        for (int x = 0; x < reference.Width(); ++x)
            if (reference.Pixel(x, y) != clWhite)
                box |= QRect(x, y, 1, 1);
    return box.translated(at);
}

// Compares the plot with `text` drawn in the plot's font on a white box whose top-left
// corner is `at`. Returns the first pixel of the box that differs, or an empty string.
inline QString TextMismatch(TCanvas& plot, QPoint at, const std::string& text) {
    const TCanvas reference = ReferenceText(text);
    int glyphPixels = 0;
    for (int y = 0; y < reference.Height(); ++y) {
        for (int x = 0; x < reference.Width(); ++x) {
            const TColor drawn = reference.Pixel(x, y);
            if (drawn == clWhite)
                continue;
            const TColor expected = drawn == clYellow ? clWhite : drawn;
            glyphPixels += drawn == clBlue;
            const TColor actual = plot.Pixel(at.x() + x, at.y() + y);
            if (actual != expected)
                return QString("(%1, %2) is %3, expected %4")
                    .arg(at.x() + x)
                    .arg(at.y() + y)
                    .arg(Hex(actual), Hex(expected));
        }
    }
    return glyphPixels > 0 ? QString() : QString("the reference text has no glyph pixels");
}
