// Closes every modal message box as a user would (a click on its OK button) and records
// what it said, so that a test fails on an unexpected box instead of hanging on it.
// Starting or clearing the watcher also drops the offscreen platform's size-hint warning
// that every box gives (see OffscreenWarnings.h).
#pragma once

#include "OffscreenWarnings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>

class MessageBoxWatcher : public QObject {
  public:
    MessageBoxWatcher() {
        DropSizeHintWarnings();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { CloseOpenBox(); });
        timer_.start();
    }

    // Texts and titles of the boxes closed so far, in order.
    const QStringList& Texts() const { return texts_; }
    const QStringList& Titles() const { return titles_; }
    // Icons and buttons of the same boxes.
    const QList<QMessageBox::Icon>& Icons() const { return icons_; }
    const QList<QMessageBox::StandardButtons>& Buttons() const { return buttons_; }
    int Count() const { return int(texts_.size()); }
    void Clear() {
        DropSizeHintWarnings();
        texts_.clear();
        titles_.clear();
        icons_.clear();
        buttons_.clear();
    }

  private:
    void CloseOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts_ << box->text();
        titles_ << box->windowTitle();
        icons_ << box->icon();
        buttons_ << box->standardButtons();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->done(0);
    }

    QTimer timer_;
    QStringList texts_;
    QStringList titles_;
    QList<QMessageBox::Icon> icons_;
    QList<QMessageBox::StandardButtons> buttons_;
};
