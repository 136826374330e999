#include "toolkit/TStatusBar.h"

#include <QPalette>

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    // A bar of its own colour, whatever the window's background: button face with
    // button text.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(clBtnFace));
    colours.setColor(QPalette::WindowText, ToQColor(clBtnText));
    setPalette(colours);
    setAutoFillBackground(true);
}
