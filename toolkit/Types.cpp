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
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string ToLatin1(const QString& text) {
    return text.toLatin1().toStdString();
}

QColor ToQColor(TColor color) {
    if ((color & clSystemColor) == 0)
        return QColor(int((color >> 16) & 0xFF), int((color >> 8) & 0xFF), int(color & 0xFF));
    const QPalette palette = QGuiApplication::palette();
    switch (color) {
    case clWindow:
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
