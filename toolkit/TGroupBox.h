// A captioned frame around other controls; disabling it keeps the user out of all of them.
// It is drawn as an etched line with the caption on its top edge, on its parent's
// background, so that the inside shows the window colour.
#pragma once

#include "Types.h"

#include <QGroupBox>

#include <string>

class TGroupBox : public QGroupBox {
  public:
    explicit TGroupBox(QWidget* parent);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Visible() const { return isVisibleTo(parentWidget()); }
    void SetVisible(bool visible) { setVisible(visible); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The caption is written through SetCaption only.
    using QGroupBox::setTitle;
};
