// Helpers of the toolkit tests: a window made active for focus and keyboard input, the
// real event loop for a while, and clicks delivered the way the window system does.
#pragma once

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Shows the window and waits until it is active, so that focus events arrive.
inline bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Runs the application's own event loop (not QTest::qWait) for the given time, so that
// everything tied to the loop going idle runs as in the program.
inline void RunEventLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A press and release at a point of the window, delivered through the window system
// interface: Qt finds the widget under the point, as for a real mouse.
inline void ClickInWindow(QWidget& window, QPoint pressAt, QPoint releaseAt,
                          Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(window.windowHandle(), button, {}, pressAt);
    QTest::mouseRelease(window.windowHandle(), button, {}, releaseAt);
}

// The centre of a control in its window's coordinates.
inline QPoint CentreInWindow(const QWidget& control) {
    return control.mapTo(control.window(), control.rect().center());
}
