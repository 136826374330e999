#include "toolkit/TCanvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <limits>
#include <vector>

namespace {

// Products of two 32-bit distances need more than 64 bits.
__extension__ using Int128 = __int128;

// round(numerator / denominator) for numerator >= 0, denominator > 0; halves round up.
int64_t RoundedQuotient(Int128 numerator, int64_t denominator) {
    return int64_t((2 * numerator + denominator) / (Int128(2) * denominator));
}

int ClampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()));
}

} // namespace

TCanvas::TCanvas(int width, int height)
    : bitmap_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32) {
    bitmap_.fill(QColor(Qt::white));
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
    const QPoint from = penPos_;
    penPos_ = QPoint(x, y);
    if (Pen.Style == TPenStyle::psClear)
        return;
    DrawLine(from.x(), from.y(), x, y, ToRgb(Pen.Color));
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const int64_t left = std::min(x1, x2);
    const int64_t right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2);
    const int64_t bottom = std::max(y1, y2);
    if (Pen.Style != TPenStyle::psClear)
        FillArea(left, top, right, bottom, ToRgb(Pen.Color));
    FillArea(left + 1, top + 1, right - 1, bottom - 1, ToRgb(Brush.Color));
    Changed();
}

void TCanvas::FillRect(int x1, int y1, int x2, int y2) {
    const int64_t left = std::min(x1, x2);
    const int64_t right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2);
    const int64_t bottom = std::max(y1, y2);
    const bool whole =
        left <= 0 && top <= 0 && right >= bitmap_.width() && bottom >= bitmap_.height();
    if (whole)
        bitmap_.fill(ToRgb(Brush.Color));
    else
        FillArea(left, top, right, bottom, ToRgb(Brush.Color));
    Changed();
    // A fill of the whole bitmap leaves one colour everywhere, which a flood fill that
    // follows may take as a whole.
    uniform_ = whole;
}

namespace {

// While a flood fill runs, the pixels it has painted carry a clear alpha byte (the bitmap
// is opaque everywhere else), so that none is entered twice even when the brush has the
// area's own colour. A pixel is open to the fill when it is opaque and not of the border
// colour.
constexpr QRgb Opaque = 0xFF000000;

struct OpenTest {
    QRgb border;
    bool operator()(QRgb pixel) const {
        return (pixel & Opaque) != 0 && (pixel & RGB_MASK) != border;
    }
};

// The first index in [from, to) whose pixel's openness is `wanted`, or `to`. The plot's
// rows are mostly long runs of one kind, so four pixels are tested at a time.
int FindPixel(const QRgb* pixels, int from, int to, OpenTest open, bool wanted) {
    int i = from;
#ifdef __SSE2__
    const __m128i alpha = _mm_set1_epi32(int(Opaque));
    const __m128i rgb = _mm_set1_epi32(int(RGB_MASK));
    const __m128i border = _mm_set1_epi32(int(open.border));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= to; i += 4) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i painted = _mm_cmpeq_epi32(_mm_and_si128(block, alpha), zero);
        const __m128i onBorder = _mm_cmpeq_epi32(_mm_and_si128(block, rgb), border);
        const int closed = _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(painted, onBorder)));
        const int matching = wanted ? (~closed & 0xF) : closed;
        if (matching != 0)
            return i + __builtin_ctz(unsigned(matching));
    }
#endif
    for (; i < to; ++i)
        if (open(pixels[i]) == wanted)
            return i;
    return to;
}

} // namespace

void TCanvas::FloodFill(int x, int y, TColor border) {
    const OpenTest open{ToRgb(border) & RGB_MASK};
    if (!Contains(x, y) || (bitmap_.pixel(x, y) & RGB_MASK) == open.border)
        return;
    if (uniform_) {
        // Every pixel has the seed's colour, which is not the border's: the fill reaches
        // them all. (The plot's first clearing, on the new white bitmap.)
        bitmap_.fill(ToRgb(Brush.Color));
        Changed();
        uniform_ = true;
        return;
    }
    const int width = bitmap_.width();
    const int height = bitmap_.height();
    QRgb* const bits = reinterpret_cast<QRgb*>(bitmap_.bits());
    const qsizetype stride = bitmap_.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto line = [&](int row) { return bits + qsizetype(row) * stride; };
    const QRgb painted = ToRgb(Brush.Color) & RGB_MASK; // alpha clear while the fill runs

    struct Span {
        int left, right, row; // columns left..right inclusive
    };
    // A point to fill from, with the span of the neighbouring row that it was found
    // from: that part of the neighbouring row is painted already and needs no look.
    struct Seed {
        int x, row;
        Span from;
    };
    std::vector<Span> spans;
    std::vector<Seed> seeds{Seed{x, y, Span{0, -1, -1}}};
    auto seedRuns = [&](const QRgb* neighbours, int from, int to, int next, const Span& span) {
        for (int px = FindPixel(neighbours, from, to, open, true); px < to;
             px = FindPixel(neighbours, px, to, open, true)) {
            seeds.push_back(Seed{px, next, span});
            px = FindPixel(neighbours, px, to, open, false);
        }
    };
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        const int row = seed.row;
        QRgb* const pixels = line(row);
        if (!open(pixels[seed.x]))
            continue;
        int left = seed.x;
        while (left > 0 && open(pixels[left - 1]))
            --left;
        const int right = FindPixel(pixels, seed.x, width, open, false) - 1;
        std::fill(pixels + left, pixels + right + 1, painted);
        const Span span{left, right, row};
        spans.push_back(span);
        // One seed for each run of open pixels above and below the span.
        for (const int next : {row - 1, row + 1}) {
            if (next < 0 || next >= height)
                continue;
            const QRgb* const neighbours = line(next);
            if (next == seed.from.row) {
                seedRuns(neighbours, left, std::min(right + 1, seed.from.left), next, span);
                seedRuns(neighbours, std::max(left, seed.from.right + 1), right + 1, next, span);
            } else {
                seedRuns(neighbours, left, right + 1, next, span);
            }
        }
    }
    for (const Span& span : spans) {
        QRgb* const pixels = line(span.row);
        for (int px = span.left; px <= span.right; ++px)
            pixels[px] |= Opaque;
    }
    Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    const QString shown = FromLatin1(text);
    const QFont font = CurrentFont();
    const QFontMetrics metrics(font);
    const int64_t width = metrics.horizontalAdvance(shown);
    const int64_t height = metrics.height();
    const int64_t right = int64_t(x) + width;
    penPos_ = QPoint(ClampToInt(right), y);
    FillArea(x, y, right, int64_t(y) + height, ToRgb(Brush.Color));
    const bool boxVisible =
        right > 0 && x < bitmap_.width() && int64_t(y) + height > 0 && y < bitmap_.height();
    if (boxVisible && !shown.isEmpty()) {
        QPainter painter(&bitmap_);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(ToQColor(Font.Color));
        painter.drawText(QPoint(x, y + metrics.ascent()), shown);
    }
    Changed();
}

int TCanvas::TextWidth(const std::string& text) const {
    return QFontMetrics(CurrentFont()).horizontalAdvance(FromLatin1(text));
}

TColor TCanvas::Pixel(int x, int y) const {
    if (!Contains(x, y))
        return 0;
    return bitmap_.pixel(x, y) & RGB_MASK;
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    Plot(x, y, ToRgb(color));
    Changed();
}

QFont TCanvas::CurrentFont() const {
    QFont font = MakeFont(Font.Name, Font.PixelHeight, Font.Style);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

bool TCanvas::Contains(int64_t x, int64_t y) const {
    return x >= 0 && y >= 0 && x < bitmap_.width() && y < bitmap_.height();
}

void TCanvas::Plot(int64_t x, int64_t y, QRgb rgb) {
    if (Contains(x, y))
        reinterpret_cast<QRgb*>(bitmap_.scanLine(int(y)))[x] = rgb;
}

void TCanvas::FillArea(int64_t left, int64_t top, int64_t right, int64_t bottom, QRgb rgb) {
    const int64_t x0 = std::max<int64_t>(left, 0);
    const int64_t x1 = std::min<int64_t>(right, bitmap_.width());
    const int64_t y0 = std::max<int64_t>(top, 0);
    const int64_t y1 = std::min<int64_t>(bottom, bitmap_.height());
    for (int64_t row = y0; row < y1; ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(bitmap_.scanLine(int(row)));
        std::fill(line + x0, line + std::max(x0, x1), rgb);
    }
}

// Bresenham's line: at step i along the longer axis the other coordinate is the nearest
// pixel to the exact line, i * shorter / longer rounded. The end point is not drawn. Only
// the steps that land inside the bitmap are visited, so far-off end points cost nothing.
void TCanvas::DrawLine(int x0, int y0, int x1, int y1, QRgb rgb) {
    const int64_t dx = int64_t(x1) - x0;
    const int64_t dy = int64_t(y1) - y0;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int64_t longer = alongX ? std::abs(dx) : std::abs(dy);
    const int64_t shorter = alongX ? std::abs(dy) : std::abs(dx);
    if (longer == 0)
        return;
    const int64_t start = alongX ? x0 : y0;
    const int64_t otherStart = alongX ? y0 : x0;
    const int64_t direction = (alongX ? dx : dy) > 0 ? 1 : -1;
    const int64_t otherDirection = (alongX ? dy : dx) >= 0 ? 1 : -1;
    const int64_t size = alongX ? bitmap_.width() : bitmap_.height();

    // The steps i in 0..longer-1 with start + direction * i inside 0..size-1.
    const int64_t firstStep = std::max<int64_t>(0, direction > 0 ? -start : start - (size - 1));
    const int64_t lastStep =
        std::min<int64_t>(longer - 1, direction > 0 ? size - 1 - start : start);
    for (int64_t i = firstStep; i <= lastStep; ++i) {
        const int64_t along = start + direction * i;
        const int64_t across =
            otherStart + otherDirection * RoundedQuotient(Int128(i) * shorter, longer);
        if (alongX)
            Plot(along, across, rgb);
        else
            Plot(across, along, rgb);
    }
}

void TCanvas::Changed() {
    uniform_ = false;
    if (OnChange)
        OnChange();
}
