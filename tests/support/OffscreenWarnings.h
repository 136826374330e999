// The offscreen platform warns "This plugin does not support propagateSizeHints()" every
// time a window's size limits change, which every message box does when it is shown. In
// a long run of user events these warnings reach Qt Test's warning limit and hide the
// summary, so the tests drop this one message and pass every other one on.
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>

namespace offscreen_warnings {

inline std::atomic<QtMessageHandler> passOn{nullptr};

inline void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        message == QLatin1StringView("This plugin does not support propagateSizeHints()"))
        return;
    if (const QtMessageHandler next = passOn.load())
        next(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace offscreen_warnings

// Puts the filter in front of the message handler in use. Qt Test installs its own handler
// when the run starts and does not pass messages on to an earlier one, so the filter is
// put in front again whenever a fixture starts; it never stands in front of itself twice.
inline void DropSizeHintWarnings() {
    const QtMessageHandler previous = qInstallMessageHandler(offscreen_warnings::Handler);
    if (previous != offscreen_warnings::Handler)
        offscreen_warnings::passOn.store(previous);
}
