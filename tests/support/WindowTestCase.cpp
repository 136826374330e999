/*
 * Ties each driver's lifetime to one test and fails on unclaimed message boxes.
 */
#include "WindowTestCase.h"

#include <QStringList>

void WindowTestCase::OpenWindow() {
    driver = std::make_unique<WindowDriver>();
    w = &driver->form();
}

void WindowTestCase::CloseWindow() {
    QCOMPARE(driver->boxes().Texts(), QStringList());
    driver.reset();
    w = nullptr;
}
