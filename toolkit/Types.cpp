/*
 * Supplies the toolkit's shared text conversions, colours and fonts. Colours are either plain RGB
 * values or flagged system colours, which are looked up in the fixed palette built here instead of
 * the desktop's theme. Fonts are made by mapping two known face names to substitute families,
 * after the bundled list of font files has been registered once per process.
 */
#include "toolkit/Types.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

namespace {

// Liberation Sans has the character widths of the face the layout was measured with, so
// the fixed label widths fit; DejaVu Sans Bold is close to the status bar's face.
constexpr const char* kMsSansSerifSubstitute = "Liberation Sans";
constexpr const char* kTahomaSubstitute = "DejaVu Sans";
const char* const kFontFiles[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                  "DejaVuSans-Bold.ttf"};

// Tries the colon-separated directories in order and stops at the first copy that Qt accepts. A
// file that exists but fails to load gives -1, so the search goes on; if none loads, the function
// returns silently.
void LoadFontFile(const QString& fileName) {
    const QStringList dirs = QString::fromUtf8(QUAVINDO_FONT_DIRS).split(u':', Qt::SkipEmptyParts);
    for (const QString& dir : dirs) {
        const QString path = QDir(dir).filePath(fileName);
        if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
            return;
    }
}

} // namespace

QString FromLatin1(const std::string& text) {
    // Passing the length keeps zero bytes inside the text.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Only characters up to U+00FF survive; a caption with others does not come back unchanged.
std::string ToLatin1(const QString& text) {
    return text.toLatin1().toStdString();
}

QPalette FormPalette() {
    struct RoleColour {
        QPalette::ColorRole role;
        QRgb enabled;
        QRgb disabled;
    };
    static const RoleColour kColours[] = {
        {QPalette::WindowText, 0x000000, 0x6D6D6D},
        {QPalette::Button, 0xF0F0F0, 0xF0F0F0},
        {QPalette::Light, 0xFFFFFF, 0xFFFFFF},
        {QPalette::Midlight, 0xE3E3E3, 0xE3E3E3},
        {QPalette::Dark, 0xA0A0A0, 0xA0A0A0},
        {QPalette::Mid, 0xC8C8C8, 0xC8C8C8},
        {QPalette::Text, 0x000000, 0x6D6D6D},
        {QPalette::BrightText, 0xFFFFFF, 0xFFFFFF},
        {QPalette::ButtonText, 0x000000, 0x6D6D6D},
        {QPalette::Base, 0xFFFFFF, 0xF0F0F0},
        {QPalette::Window, 0xF0F0F0, 0xF0F0F0},
        {QPalette::Shadow, 0x696969, 0x696969},
        {QPalette::Highlight, 0x0078D7, 0xCCCCCC},
        {QPalette::HighlightedText, 0xFFFFFF, 0x6D6D6D},
        {QPalette::Link, 0x0066CC, 0x6D6D6D},
        {QPalette::LinkVisited, 0x800080, 0x6D6D6D},
        {QPalette::AlternateBase, 0xF6F6F6, 0xF6F6F6},
        {QPalette::ToolTipBase, 0xFFFFE1, 0xFFFFE1},
        {QPalette::ToolTipText, 0x000000, 0x000000},
        {QPalette::PlaceholderText, 0x6D6D6D, 0x6D6D6D},
    };
    QPalette palette;
    for (const RoleColour& entry : kColours) {
        // Active and Inactive get the same colour, so controls look alike when the window loses
        // activation. QColor ignores the alpha byte of a QRgb, so the six-digit values are opaque.
        palette.setColor(QPalette::Active, entry.role, QColor(entry.enabled));
        palette.setColor(QPalette::Inactive, entry.role, QColor(entry.enabled));
        palette.setColor(QPalette::Disabled, entry.role, QColor(entry.disabled));
    }
    return palette;
}

QColor ToQColor(TColor color) {
    // Without the system flag the value is 0xRRGGBB: 0x0078D7 gives red 0, green 120, blue 215.
    if ((color & clSystemColor) == 0)
        return QColor(int((color >> 16) & 0xFF), int((color >> 8) & 0xFF), int(color & 0xFF));
    static const QPalette palette = FormPalette();
    switch (color) {
    case clWindow:
        // The window colour is the palette's Base, white, not its Window role, which is the grey
        // of button faces.
        return palette.color(QPalette::Active, QPalette::Base);
    case clWindowText:
        return palette.color(QPalette::Active, QPalette::WindowText);
    case clBtnFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case clBtnText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    default:
        return QColor(Qt::black);
    }
}

void LoadLayoutFonts() {
    static bool loaded = false;
    // Before the application object exists nothing is marked as loaded, so a later call tries
    // again.
    if (loaded || !qGuiApp)
        return;
    loaded = true;
    for (const char* file : kFontFiles)
        LoadFontFile(QString::fromLatin1(file));
    // Fonts asked for by the original face name get the substitute too.
    QFont::insertSubstitution(QString::fromLatin1(MsSansSerif),
                              QString::fromLatin1(kMsSansSerifSubstitute));
    QFont::insertSubstitution(QString::fromLatin1(Tahoma), QString::fromLatin1(kTahomaSubstitute));
}

// Matches the two known faces without regard to case and returns any other name unchanged.
QString SubstituteFamily(const QString& face) {
    if (face.compare(QLatin1String(MsSansSerif), Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(kMsSansSerifSubstitute);
    if (face.compare(QLatin1String(Tahoma), Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(kTahomaSubstitute);
    return face;
}

QFont MakeFont(const QString& face, int pixelHeight, TFontStyle style) {
    LoadLayoutFonts();
    QFont font(SubstituteFamily(face));
    // A size in pixels keeps text the same height whatever the screen's logical DPI, which fixed
    // layouts depend on.
    font.setPixelSize(pixelHeight);
    font.setWeight(style == TFontStyle::Bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    // Without hinting the advances are the font's own, whatever the machine's font
    // configuration asks for.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont MakeFont(const char* face, int pixelHeight, TFontStyle style) {
    return MakeFont(QString::fromLatin1(face), pixelHeight, style);
}
