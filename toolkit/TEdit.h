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
    // Writes the text (Latin-1); runs OnChange directly, before returning, if it differs
    // from the current text. An exception of the handler passes to the caller.
    void SetText(const std::string& text);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool Visible() const { return isVisibleTo(parentWidget()); }
    void SetVisible(bool visible) { setVisible(visible); }

    // Runs whenever the text changes, by typing or by SetText; a change by typing runs it
    // under the application's failure guard.
    TNotifyEvent OnChange;

  private:
    // The program writes the text through SetText only; QLineEdit's own setText would run
    // the handler through the signal, under the failure guard, instead of directly.
    using QLineEdit::setText;

    void UserChanged(const QString& text);

    // The text as of the last change handled, to tell a real change from a retyped one.
    QString lastText_;
    TColor color_ = clWindow;
    bool colorSet_ = false; // until the first SetColor the box shows the inherited colour
};
