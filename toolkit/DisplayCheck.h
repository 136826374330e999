// Whether the window can be shown at all, told before the application object is made: a
// desktop platform without a display to connect to would otherwise end the program with
// a crash and several lines of Qt's diagnostics.
#pragma once

#include <string>

// Looks up an environment variable; a missing one gives nullptr.
using TGetEnv = const char* (*)(const char*);

// The process's own environment.
const char* ProcessEnv(const char* name);

// Empty when the window can be shown; otherwise one line that says why not and what to do.
// The platform is the one Qt will take: the argument of "-platform", else QT_QPA_PLATFORM,
// else the desktop's (X11 or Wayland). X11 needs DISPLAY or a "-display" argument, Wayland
// needs WAYLAND_DISPLAY; any other platform (offscreen, vnc ...) needs no display.
std::string MissingDisplay(int argc, char** argv, TGetEnv getEnv = ProcessEnv);
