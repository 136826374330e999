#include "toolkit/TGroupBox.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace {

// The caption starts this far from the left edge.
constexpr int kCaptionIndent = 8;

} // namespace

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {
    // Drawn on its parent's background, like the labels inside it.
    setAutoFillBackground(false);
}

std::string TGroupBox::Caption() const {
    return ToLatin1(title());
}

void TGroupBox::SetCaption(const std::string& caption) {
    QGroupBox::setTitle(FromLatin1(caption));
}

// The style's own group box fills its inside with a tint; this one draws only the etched
// frame and the caption.
void TGroupBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()), metrics.height());
    const QRect frame = rect().adjusted(0, metrics.height() / 2, 0, 0);

    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(title().isEmpty() ? QRegion() : caption));
    qDrawShadeRect(&painter, frame, palette(), true, 1, 0);
    painter.restore();
    style()->drawItemText(&painter, caption,
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}
