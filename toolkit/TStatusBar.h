// A status line with one simple text area; it shows the hints of the controls.
#pragma once

#include "Types.h"

#include <QStatusBar>

#include <string>

class TStatusBar : public QStatusBar {
  public:
    explicit TStatusBar(QWidget* parent);

    QString SimpleText() const { return currentMessage(); }
    void SetSimpleText(const QString& text) { showMessage(text); }
};
