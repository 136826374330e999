// Draws the two circuit pictures that the result display shows beside the plot:
//   coil.jpg  the damping resistor Rd in parallel to the signal coil,
//   opv.jpg   the coil working into an inverting amplifier whose input resistor is Rd,
//             so that the coil is damped by Rd while the output keeps the full gain.
// Usage: draw_circuits <output folder> [--png]   (--png also writes PNG copies to look at)
// Both pictures fit the 305 x 241 pixel picture area of the window.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int PictureWidth = 305;
constexpr int PictureHeight = 241;
constexpr int JpegQuality = 90;

// Resistor bodies are boxes of this size (long side along the wire).
constexpr double ResistorLength = 40;
constexpr double ResistorThickness = 14;

QString FontFamily = QStringLiteral("Liberation Sans");

// Loads a font file from the first of the program's font folders that has it; the id of
// the loaded font, or -1.
int LoadFontFile(const QString& fileName) {
    const QStringList dirs = QString::fromUtf8(QUAVINDO_FONT_DIRS).split(u':', Qt::SkipEmptyParts);
    for (const QString& dir : dirs) {
        const QString path = QDir(dir).filePath(fileName);
        if (QFile::exists(path))
            return QFontDatabase::addApplicationFont(path);
    }
    return -1;
}

// Loads Liberation Sans from the program's font folders, so that the labels look the same
// on every machine; falls back to the default sans-serif face when it is not installed.
void LoadFonts() {
    const int regular = LoadFontFile(QStringLiteral("LiberationSans-Regular.ttf"));
    LoadFontFile(QStringLiteral("LiberationSans-Bold.ttf"));
    if (regular < 0 || QFontDatabase::applicationFontFamilies(regular).isEmpty())
        FontFamily = QStringLiteral("sans-serif");
}

QFont LabelFont(int pixelSize, bool bold = false) {
    QFont font(FontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QPen WirePen() {
    return QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A picture with white background, antialiased black wires and the title on top.
class Sheet {
  public:
    explicit Sheet(const QString& title)
        : image_(PictureWidth, PictureHeight, QImage::Format_RGB32) {
        image_.fill(Qt::white);
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::TextAntialiasing);
        painter_.setFont(LabelFont(14, true));
        painter_.drawText(QRectF(0, 6, PictureWidth, 20), Qt::AlignHCenter | Qt::AlignTop, title);
        painter_.setPen(WirePen());
    }

    QPainter& Painter() { return painter_; }

    void Wire(QPointF from, QPointF to) { painter_.drawLine(from, to); }
    void Wire(std::initializer_list<QPointF> points) {
        painter_.drawPolyline(QPolygonF(QList<QPointF>(points)));
    }

    // A resistor box centred on `centre`, upright or lying along a horizontal wire.
    void Resistor(QPointF centre, bool upright) {
        const double w = upright ? ResistorThickness : ResistorLength;
        const double h = upright ? ResistorLength : ResistorThickness;
        painter_.setBrush(Qt::white);
        painter_.drawRect(QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h));
        painter_.setBrush(Qt::NoBrush);
    }

    // An upright coil of four turns from `top` down to top + 4 * turn, bulging right.
    void Coil(QPointF top, double turn) {
        QPainterPath path(top);
        for (int k = 0; k < 4; ++k) {
            const QRectF box(top.x() - turn / 2, top.y() + k * turn, turn, turn);
            path.arcTo(box, 90, -180);
        }
        painter_.drawPath(path);
    }

    // A connection dot where wires join.
    void Junction(QPointF at) {
        painter_.setBrush(Qt::black);
        painter_.drawEllipse(at, 3, 3);
        painter_.setBrush(Qt::NoBrush);
    }

    // An open terminal circle.
    void Terminal(QPointF at) {
        painter_.setBrush(Qt::white);
        painter_.drawEllipse(at, 4.5, 4.5);
        painter_.setBrush(Qt::NoBrush);
    }

    // A dashed frame around the parts of the seismometer, with its name above it.
    void InstrumentFrame(const QRectF& frame, const QString& name) {
        painter_.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
        painter_.drawRect(frame);
        painter_.setFont(LabelFont(12));
        painter_.setPen(QColor(60, 60, 60));
        painter_.drawText(QRectF(frame.left() - 30, frame.top() - 17, frame.width() + 60, 16),
                          Qt::AlignHCenter | Qt::AlignBottom, name);
        painter_.setPen(WirePen());
    }

    // The output voltage: an arrow from the upper to the lower terminal at x, labelled on
    // its left.
    void OutputArrow(double x, double top, double bottom) {
        painter_.setPen(QPen(Qt::black, 1.5));
        painter_.drawLine(QPointF(x, top + 14), QPointF(x, bottom - 16));
        painter_.setBrush(Qt::black);
        painter_.drawPolygon(QPolygonF(
            {QPointF(x, bottom - 12), QPointF(x - 4, bottom - 22), QPointF(x + 4, bottom - 22)}));
        painter_.setBrush(Qt::NoBrush);
        painter_.setPen(WirePen());
        Label(QPointF(x - 6, (top + bottom) / 2), "Out", Qt::AlignRight);
    }

    // A label whose box is anchored at `at` by `alignment` (left, right or centred).
    void Label(QPointF at, const QString& text, Qt::Alignment alignment, int pixelSize = 13,
               bool bold = false) {
        painter_.setFont(LabelFont(pixelSize, bold));
        QRectF box(at.x(), at.y() - 10, 0, 20);
        if (alignment & Qt::AlignRight)
            box.setLeft(at.x() - 200);
        else if (alignment & Qt::AlignHCenter)
            box.adjust(-PictureWidth / 2.0, 0, PictureWidth / 2.0, 0);
        else
            box.setRight(at.x() + 200);
        painter_.setPen(Qt::black);
        painter_.drawText(box, alignment | Qt::AlignVCenter, text);
        painter_.setPen(WirePen());
    }

    QImage Finish() {
        painter_.end();
        return image_;
    }

  private:
    QImage image_;
    QPainter painter_;
};

// The signal coil as the seismometer holds it, upright at x from `top` to `bottom`: its
// resistance Rs in series with the winding L.
void DrawSignalCoil(Sheet& sheet, double x, double top, double bottom) {
    const double coilTurn = 9;
    const double gap = (bottom - top - ResistorLength - 4 * coilTurn) / 3;
    const double resistorTop = top + gap;
    const double coilTop = resistorTop + ResistorLength + gap;
    sheet.Wire(QPointF(x, top), QPointF(x, resistorTop));
    sheet.Resistor(QPointF(x, resistorTop + ResistorLength / 2), true);
    sheet.Wire(QPointF(x, resistorTop + ResistorLength), QPointF(x, coilTop));
    sheet.Coil(QPointF(x, coilTop), coilTurn);
    sheet.Wire(QPointF(x, coilTop + 4 * coilTurn), QPointF(x, bottom));
    sheet.Label(QPointF(x - 12, resistorTop + ResistorLength / 2), "Rs", Qt::AlignRight);
    sheet.Label(QPointF(x - 12, coilTop + 2 * coilTurn), "L", Qt::AlignRight);
}

QImage DrawParallelResistor() {
    Sheet sheet("Rd parallel to the signal coil");

    const double top = 66;     // upper wire
    const double bottom = 180; // lower wire
    const double middle = (top + bottom) / 2;
    const double coilX = 62;
    const double resistorX = 160;
    const double outX = 244;

    sheet.InstrumentFrame(QRectF(18, top - 12, 86, bottom - top + 24), "Seismometer");
    DrawSignalCoil(sheet, coilX, top, bottom);
    sheet.Wire(QPointF(coilX, top), QPointF(outX, top));
    sheet.Wire(QPointF(coilX, bottom), QPointF(outX, bottom));

    sheet.Wire(QPointF(resistorX, top), QPointF(resistorX, middle - ResistorLength / 2));
    sheet.Resistor(QPointF(resistorX, middle), true);
    sheet.Wire(QPointF(resistorX, middle + ResistorLength / 2), QPointF(resistorX, bottom));
    sheet.Junction(QPointF(resistorX, top));
    sheet.Junction(QPointF(resistorX, bottom));
    sheet.Label(QPointF(resistorX + 13, middle), "Rd", Qt::AlignLeft, 14, true);

    sheet.Terminal(QPointF(outX, top));
    sheet.Terminal(QPointF(outX, bottom));
    sheet.OutputArrow(outX + 36, top, bottom);

    sheet.Label(QPointF(PictureWidth / 2.0, 222), "Gain left: Gs \u00b7 Rd / (Rd + Rs)",
                Qt::AlignHCenter);
    return sheet.Finish();
}

QImage DrawInvertingAmplifier() {
    Sheet sheet("Rd as input resistor of an amplifier");

    const double feedback = 60; // wire of the feedback resistor
    const double signal = 100;  // wire from the coil to the inverting input
    const double common = 204;  // common wire of coil, amplifier and output
    const double coilX = 50;
    const double inputResistorX = 114;
    const double inputX = 160; // inverting input node
    const double ampLeft = 176;
    const double ampRight = 232;
    const double ampMid = signal + 14; // height of the output
    const double outNode = 252;
    const double outX = 270;

    sheet.InstrumentFrame(QRectF(12, signal - 16, 72, common - signal + 10), "Seismometer");
    DrawSignalCoil(sheet, coilX, signal, common);
    sheet.Wire(QPointF(coilX, common), QPointF(outX, common));

    // Input resistor: with the inverting input at virtual earth the coil sees Rd.
    sheet.Wire(QPointF(coilX, signal), QPointF(inputResistorX - ResistorLength / 2, signal));
    sheet.Resistor(QPointF(inputResistorX, signal), false);
    sheet.Wire(QPointF(inputResistorX + ResistorLength / 2, signal), QPointF(ampLeft, signal));
    sheet.Label(QPointF(inputResistorX, signal - 18), "R1 = Rd", Qt::AlignHCenter, 13, true);

    // Feedback resistor from the output back to the inverting input.
    const double feedbackMid = (inputX + outNode) / 2;
    sheet.Wire({QPointF(inputX, signal), QPointF(inputX, feedback),
                QPointF(feedbackMid - ResistorLength / 2, feedback)});
    sheet.Resistor(QPointF(feedbackMid, feedback), false);
    sheet.Wire({QPointF(feedbackMid + ResistorLength / 2, feedback), QPointF(outNode, feedback),
                QPointF(outNode, ampMid)});
    sheet.Label(QPointF(feedbackMid, feedback - 18), "Rf = Rs + Rd", Qt::AlignHCenter);
    sheet.Junction(QPointF(inputX, signal));

    // The amplifier: inverting input on top, non-inverting input to the common wire.
    const double plusY = 2 * ampMid - signal;
    QPainter& p = sheet.Painter();
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF(
        {QPointF(ampLeft, ampMid - 28), QPointF(ampLeft, ampMid + 28), QPointF(ampRight, ampMid)}));
    p.setBrush(Qt::NoBrush);
    sheet.Label(QPointF(ampLeft + 5, signal), "\u2212", Qt::AlignLeft, 15, true);
    sheet.Label(QPointF(ampLeft + 5, plusY), "+", Qt::AlignLeft, 15, true);
    sheet.Wire(
        {QPointF(ampLeft, plusY), QPointF(ampLeft - 12, plusY), QPointF(ampLeft - 12, common)});
    sheet.Junction(QPointF(ampLeft - 12, common));

    sheet.Wire(QPointF(ampRight, ampMid), QPointF(outX, ampMid));
    sheet.Junction(QPointF(outNode, ampMid));
    sheet.Terminal(QPointF(outX, ampMid));
    sheet.Terminal(QPointF(outX, common));
    sheet.OutputArrow(outX + 24, ampMid, common);

    sheet.Label(QPointF(PictureWidth / 2.0, 226), "Output keeps the full gain Gs (inverted)",
                Qt::AlignHCenter);
    return sheet.Finish();
}

bool Save(const QImage& image, const QDir& folder, const QString& name, bool png) {
    const QString path = folder.filePath(name + ".jpg");
    if (!image.save(path, "JPEG", JpegQuality)) {
        std::fprintf(stderr, "draw_circuits: cannot write %s\n", qPrintable(path));
        return false;
    }
    if (png && !image.save(folder.filePath(name + ".png"), "PNG")) {
        std::fprintf(stderr, "draw_circuits: cannot write the PNG copy of %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_circuits <output folder> [--png]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool png = argc > 2 && QString::fromLatin1(argv[2]) == "--png";
    LoadFonts();

    const bool written = Save(DrawParallelResistor(), folder, "coil", png) &&
                         Save(DrawInvertingAmplifier(), folder, "opv", png);
    return written ? 0 : 1;
}
