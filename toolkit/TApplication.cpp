#include "toolkit/TApplication.h"

#include "toolkit/TStatusBar.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMessageBox>
#include <QVariant>
#include <QWidget>

#include <stdexcept>

namespace {

// The dynamic property that holds a control's status hint.
constexpr const char* kHintProperty = "quavindoHint";

} // namespace

TApplication& TApplication::Instance() {
    // Held weakly: the QApplication owns the object and deletes it at its end.
    static QPointer<TApplication> instance;
    if (!instance) {
        if (!qApp)
            qFatal("TApplication::Instance() needs a QApplication");
        instance = new TApplication();
    }
    return *instance;
}

TApplication::TApplication() : QObject(qApp) {
    LoadLayoutFonts();
    // Hints are looked up only when there is nothing else to do, so the bar follows the
    // pointer at no cost while the program works.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &TApplication::UpdateHint);
}

void TApplication::HandleUserEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Report(&error);
    } catch (...) {
        Report(nullptr);
    }
}

void TApplication::Report(const std::exception* error) noexcept {
    try {
        if (error)
            ShowException(*error);
        else
            ShowException(std::runtime_error("Unknown error"));
    } catch (...) {
        // The box itself failed (out of memory); the event loop must go on regardless.
    }
}

void TApplication::ShowException(const std::exception& error) {
    ++shownErrors_;
    const QString title = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QMessageBox box(QMessageBox::Critical, title, MessageText(error), QMessageBox::Ok);
    box.exec();
}

QString TApplication::MessageText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QString TApplication::MessageText(const std::exception& error) {
    QString text = MessageText(QString::fromUtf8(error.what()));
    if (const auto* explained = dynamic_cast<const EExplained*>(&error))
        text += u'\n' + QString::fromUtf8(explained->Cause());
    return text;
}

void TApplication::SetHintBar(TStatusBar* bar) {
    hintBar_ = bar;
    lastHint_.clear();
}

void TApplication::UpdateHint() {
    if (!hintBar_ || QApplication::activeModalWidget())
        return;
    const QString hint = EffectiveHint(QApplication::widgetAt(QCursor::pos()));
    if (hint == lastHint_)
        return;
    lastHint_ = hint;
    hintBar_->SetSimpleText(hint);
}

void SetHint(QWidget* control, const QString& hint, bool showAsTooltip) {
    control->setProperty(kHintProperty, hint);
    // A screen reader reads the hint as the control's description.
    control->setAccessibleDescription(hint.simplified());
    if (showAsTooltip)
        control->setToolTip(hint);
}

QString Hint(const QWidget* control) {
    return control->property(kHintProperty).toString();
}

QString EffectiveHint(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        const QString hint = Hint(w);
        if (!hint.isEmpty())
            return hint;
    }
    return QString();
}
