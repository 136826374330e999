// A top-level window whose controls are placed at fixed positions in its client area.
#pragma once

#include "Types.h"

#include <QMargins>
#include <QTimer>
#include <QWidget>

class TPanel;
class TStatusBar;

class TForm : public QWidget {
  public:
    // A sizeable window with a close box but no minimise or maximise button, in the
    // layout's font (MS Sans Serif, 11 px). Creates the application object if needed.
    TForm();
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    // The background of the client area, which the labels, radio buttons and group boxes
    // show through.
    void SetColor(TColor color);

    // Places the window: the outer frame's top-left corner and size on the screen. The
    // client area gets the size that a usual frame leaves (outer less 8 by 27) until the
    // window is shown; then the client is resized so that the frame has the exact size.
    void SetBounds(int left, int top, int outerWidth, int outerHeight);

    // The status bar that follows the bottom edge and the width of the client area; its
    // height stays. Every other control keeps its place when the window is resized.
    void AlignBottom(TStatusBar* bar);

    // Return and Enter (main and keypad key), pressed anywhere in the window while the
    // panel shows, act as a click on it, so that the window can be worked with the
    // keyboard alone. While the panel is hidden they do what they did before.
    void SetReturnPanel(TPanel* panel);

    // Called once after the layout is built, before the window is shown.
    TNotifyEvent OnCreate;

    // Runs OnCreate as the creation event; a failure in it is reported.
    void DoCreate();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void PlaceBottomBar();
    void FitFrame();
    QMargins FrameMargins() const;
    void RefitIfFrameChanged();
    void ShowFocusFrame(QWidget* focused);

    TStatusBar* bottomBar_ = nullptr;
    TPanel* returnPanel_ = nullptr;
    QMetaObject::Connection focusWatch_;
    int outerLeft_ = 0;
    int outerTop_ = 0;
    int outerWidth_ = 0;
    int outerHeight_ = 0;
    bool frameFitted_ = false;
    QMargins fittedMargins_; // the frame's margins when the client size was last fitted
    QTimer frameCheck_;      // looks at the frame again for a while after the window shows
    int frameChecks_ = 0;
};
