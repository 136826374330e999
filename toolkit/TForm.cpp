#include "toolkit/TForm.h"

#include "toolkit/TApplication.h"
#include "toolkit/TStatusBar.h"

#include <QPalette>
#include <QResizeEvent>
#include <QShowEvent>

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
}

void TForm::SetColor(TColor color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(color));
    setPalette(colours);
}

void TForm::SetBounds(int left, int top, int outerWidth, int outerHeight) {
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
    if (!frameFitted_ && outerWidth_ > 0)
        FitFrame();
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
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    resize(outerWidth_ - frameExtra.width(), outerHeight_ - frameExtra.height());
    frameFitted_ = true;
}
