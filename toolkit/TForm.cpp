#include "toolkit/TForm.h"

#include "toolkit/TApplication.h"
#include "toolkit/TStatusBar.h"

#include <QPalette>
#include <QResizeEvent>
#include <QShowEvent>
#include <QWindow>

namespace {

// The frame of a usual sizeable window until the real one is known: 4 px on each side,
// 19 px more for the caption.
constexpr int kUsualFrameWidth = 8;
constexpr int kUsualFrameHeight = 27;

} // namespace

TForm::TForm()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    TApplication::Instance();
    setFont(MakeFont(MsSansSerif, 11, TFontStyle::Regular));
    setAutoFillBackground(true);
    frameCheck_.setInterval(50);
    QObject::connect(&frameCheck_, &QTimer::timeout, this, [this] { RefitIfFrameChanged(); });
}

void TForm::SetColor(TColor color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(color));
    setPalette(colours);
}

void TForm::SetBounds(int left, int top, int outerWidth, int outerHeight) {
    outerLeft_ = left;
    outerTop_ = top;
    outerWidth_ = outerWidth;
    outerHeight_ = outerHeight;
    move(left, top);
    if (isVisible()) {
        FitFrame();
        return;
    }
    resize(outerWidth - kUsualFrameWidth, outerHeight - kUsualFrameHeight);
    frameFitted_ = false;
}

void TForm::AlignBottom(TStatusBar* bar) {
    bottomBar_ = bar;
    PlaceBottomBar();
}

void TForm::DoCreate() {
    TApplication::Instance().HandleUserEvent([this] {
        if (OnCreate)
            OnCreate(this);
    });
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceBottomBar();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!frameFitted_ && outerWidth_ > 0) {
        FitFrame();
        // A window manager decorates the window only after it is shown and tells the
        // frame's margins later still, with no event to the window: look again a few times
        // in the first second.
        frameChecks_ = 20;
        frameCheck_.start();
    }
}

// Whenever the frame's margins turn out other than those the window was fitted to, the
// frame is put back in its place and size. The user's own moves and resizes keep the
// margins, so they are left alone.
void TForm::RefitIfFrameChanged() {
    if (--frameChecks_ <= 0)
        frameCheck_.stop();
    if (!frameFitted_ || FrameMargins() == fittedMargins_)
        return;
    move(outerLeft_, outerTop_);
    FitFrame();
}

QMargins TForm::FrameMargins() const {
    const QWindow* window = windowHandle();
    return window ? window->frameMargins() : QMargins();
}

void TForm::PlaceBottomBar() {
    if (!bottomBar_)
        return;
    const int barHeight = bottomBar_->height();
    bottomBar_->setGeometry(0, height() - barHeight, width(), barHeight);
}

// The frame is known once the window exists on the screen; the client then gets the size
// that makes the frame exactly as large as asked.
void TForm::FitFrame() {
    fittedMargins_ = FrameMargins();
    resize(outerWidth_ - fittedMargins_.left() - fittedMargins_.right(),
           outerHeight_ - fittedMargins_.top() - fittedMargins_.bottom());
    frameFitted_ = true;
}
