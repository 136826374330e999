#include "toolkit/TGroupBox.h"

TGroupBox::TGroupBox(QWidget* parent) : QGroupBox(parent) {
    // Drawn on its parent's background, like the labels inside it.
    setAutoFillBackground(false);
}

std::string TGroupBox::Caption() const {
    return title().toLatin1().toStdString();
}

void TGroupBox::SetCaption(const std::string& caption) {
    setTitle(QString::fromLatin1(caption.data(), qsizetype(caption.size())));
}
