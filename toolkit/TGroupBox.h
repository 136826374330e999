// A captioned frame around other controls; disabling it keeps the user out of all of them.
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
};
