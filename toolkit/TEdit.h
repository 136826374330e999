// A one-line text box whose change handler runs whenever its text changes, by typing or
// by the program, before the change returns.
#pragma once

#include "Types.h"

#include <QLineEdit>

#include <string>

class TEdit : public QLineEdit {
  public:
    explicit TEdit(QWidget* parent);

    // The text as 8-bit characters (Latin-1; other characters read as '?').
    std::string Text() const;
    // Writes the text; runs OnChange directly if it differs from the current text.
    void SetText(const std::string& text);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Visible() const { return isVisibleTo(parentWidget()); }
    void SetVisible(bool visible) { setVisible(visible); }

    TNotifyEvent OnChange;

  private:
    void UserChanged(const QString& text);

    QString lastText_;
    TColor color_ = clWindow;
};
