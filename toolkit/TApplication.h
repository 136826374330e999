// The application object: runs user events of the program under one guard that reports
// failures, and shows the hint of the control under the pointer in the status bar.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

class QWidget;
class TStatusBar;

// A failure together with one sentence that names its cause in the user's terms. The box
// shows the failure's own message, with its full stop, and the cause on the next line.
class EExplained : public std::runtime_error {
  public:
    EExplained(const std::string& message, std::string cause)
        : std::runtime_error(message), cause_(std::move(cause)) {}
    const std::string& Cause() const { return cause_; }

  private:
    std::string cause_;
};

class TApplication : public QObject {
    Q_OBJECT
  public:
    // The one application object; created on first use (a QApplication must exist). It
    // loads the layout's fonts and belongs to the QApplication, which deletes it.
    static TApplication& Instance();

    // Runs a handler for a user event. An exception that it throws ends it and every
    // handler of ours that it called, and is shown here in a modal error box; the
    // event loop goes on. Nothing thrown ever leaves this function.
    void HandleUserEvent(const std::function<void()>& handler);

    // Shows a failure: a modal message box with an OK button, titled with the program
    // file's name without extension; a full stop is added to the message when its last
    // character sorts above ".".
    void ShowException(const std::exception& error);

    // The text that ShowException shows for a message.
    static QString MessageText(const QString& message);
    // The text shown for a failure: its message text, and the cause of an EExplained.
    static QString MessageText(const std::exception& error);

    // The status bar that shows hints: the hint of the control under the pointer (or of
    // its nearest parent with one) whenever the event loop is about to wait. The bar keeps
    // its text until the first hint that differs from the empty one.
    void SetHintBar(TStatusBar* bar);

    // How many failures have been shown since the start.
    int ShownErrors() const { return shownErrors_; }

    // Compares the hint under the pointer with the one shown last and shows it if it
    // differs. Runs by itself when the event loop goes idle.
    void UpdateHint();

  private:
    TApplication();

    // Reports a failure caught by HandleUserEvent; never throws.
    void Report(const std::exception* error) noexcept;

    QPointer<TStatusBar> hintBar_;
    // The hint shown last; a new one goes into the bar only when it differs.
    QString lastHint_;
    int shownErrors_ = 0;
};

// The status hint of a control, kept apart from its tooltip: only a control marked to show
// it as a tooltip gets it as its tooltip too. It is also the control's accessible
// description.
void SetHint(QWidget* control, const QString& hint, bool showAsTooltip);
QString Hint(const QWidget* control);

// The hint shown for a control: its own, or that of its nearest parent with one; empty if
// none has one.
QString EffectiveHint(const QWidget* control);
