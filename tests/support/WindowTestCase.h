// The base of the test classes that drive the real window: every test function gets a
// fresh window and must end with no message box shown that it did not take.
#pragma once

#include "WindowDriver.h"

#include <QObject>

#include <memory>

class WindowTestCase : public QObject {
    Q_OBJECT

  protected:
    std::unique_ptr<WindowDriver> driver;
    TQuavindoForm* w = nullptr;

    // For a class with its own init and cleanup, which call these around their own work.
    void OpenWindow();
    void CloseWindow();

  private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }
};
