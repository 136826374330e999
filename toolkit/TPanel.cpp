#include "toolkit/TPanel.h"

#include "toolkit/TApplication.h"

#include <QMouseEvent>
#include <QPalette>

TPanel::TPanel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    SetColor(color_);
}

std::string TPanel::Caption() const {
    return ToLatin1(text());
}

void TPanel::SetCaption(const std::string& caption) {
    QLabel::setText(FromLatin1(caption));
}

void TPanel::SetColor(TColor color) {
    if (color == color_ && colorSet_)
        return;
    color_ = color;
    colorSet_ = true;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(color));
    setPalette(colours);
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const bool clicked = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked && OnClick)
        TApplication::Instance().HandleUserEvent([this] { OnClick(this); });
}
