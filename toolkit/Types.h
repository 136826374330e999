// Basic types shared by the toolkit classes: colours, events, font styles.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

using TObject = QObject;

// An event handler: called with the control that sent the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A colour as 0xRRGGBB, or one of the desktop's system colours below.
using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0xFF0000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0x0000FF;
inline constexpr TColor clYellow = 0xFFFF00;

// System colours, resolved through the application palette when used.
inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clWindow = clSystemColor | 1;     // window (entry) background
inline constexpr TColor clWindowText = clSystemColor | 2; // window text
inline constexpr TColor clBtnFace = clSystemColor | 3;    // button face
inline constexpr TColor clBtnText = clSystemColor | 4;    // button text

// Texts and captions of the controls are 8-bit strings in Latin-1: every byte is the
// character of that code, and a character beyond Latin-1 reads back as '?'.
QString FromLatin1(const std::string& text);
std::string ToLatin1(const QString& text);

// The QColor that a TColor stands for. System colours come from FormPalette(), so that a
// dark desktop theme does not put light text on the window's own light colours.
QColor ToQColor(TColor color);
// The same colour as an opaque pixel value.
inline QRgb ToRgb(TColor color) {
    return (color & clSystemColor) == 0 ? QRgb(0xFF000000 | color) : ToQColor(color).rgb();
}

class QPalette;

// The complete light palette of the program's windows, with the usual system colours of a
// light desktop: black text on white boxes and light grey buttons, grey text when
// disabled. Every role and colour group is set, so nothing comes from the desktop's theme.
QPalette FormPalette();

// Font styles: the toolkit uses the empty set (regular) and bold only.
enum class TFontStyle { Regular, Bold };

// The style of a font, and the font with another style.
inline TFontStyle StyleOf(const QFont& font) {
    return font.bold() ? TFontStyle::Bold : TFontStyle::Regular;
}
inline QFont WithStyle(QFont font, TFontStyle style) {
    font.setBold(style == TFontStyle::Bold);
    return font;
}

// Horizontal alignment of a caption.
enum class TAlignment { LeftJustify, Center, RightJustify };

// Font faces of the layout. The toolkit substitutes faces that are installed with the
// program and loaded at start, so that text measures the same on every machine.
inline constexpr const char* MsSansSerif = "MS Sans Serif";
inline constexpr const char* Tahoma = "Tahoma";

// A font of the layout: face, character height in pixels, style. The face is replaced by
// its substitute, the size is set in pixels (independent of the screen's dpi) and hinting
// is fixed, so that a text has the same width on every machine.
QFont MakeFont(const char* face, int pixelHeight, TFontStyle style);
QFont MakeFont(const QString& face, int pixelHeight, TFontStyle style);

// Loads the substitute font files that come with the program (once; later calls do
// nothing). Missing files are skipped, and the faces are then found through the system's
// font configuration. Needs a QGuiApplication.
void LoadLayoutFonts();

// The family that stands in for a face of the layout ("MS Sans Serif", "Tahoma"); other
// faces stand for themselves.
QString SubstituteFamily(const QString& face);
