/*
 * Works out from the command line and the environment which platform Qt would take, then whether
 * the display it needs is named there. It only reads settings and never connects, so a display
 * that is named but unreachable still counts as present. Lookups go through the getEnv argument,
 * which lets a caller supply an environment of its own.
 */
#include "toolkit/DisplayCheck.h"

#include <cstdlib>
#include <string_view>

namespace {

bool Set(TGetEnv getEnv, const char* name) {
    const char* value = getEnv(name);
    // A variable set to an empty string counts as not set.
    return value && *value;
}

// The argument after `option` ("-platform xcb"), or after "option=", if there is one.
std::string OptionValue(int argc, char** argv, std::string_view option) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that comes last, with no value after it, is ignored.
        if (arg == option && i + 1 < argc)
            return argv[i + 1];
        // The size test comes first so that the index of '=' stays inside the argument:
        // "-platform=xcb" gives "xcb", while "-platform" alone stops here.
        if (arg.size() > option.size() && arg.substr(0, option.size()) == option &&
            arg[option.size()] == '=')
            return std::string(arg.substr(option.size() + 1));
    }
    return std::string();
}

} // namespace

const char* ProcessEnv(const char* name) {
    return std::getenv(name);
}

std::string MissingDisplay(int argc, char** argv, TGetEnv getEnv) {
    std::string platform = OptionValue(argc, argv, "-platform");
    if (platform.empty() && Set(getEnv, "QT_QPA_PLATFORM"))
        platform = getEnv("QT_QPA_PLATFORM");
    // A list ("wayland;xcb") is tried in order; its first entry decides, with its options
    // ("xcb:...") left aside.
    platform = platform.substr(0, platform.find_first_of(";:"));

    const bool x11 = Set(getEnv, "DISPLAY") || !OptionValue(argc, argv, "-display").empty();
    const bool wayland = Set(getEnv, "WAYLAND_DISPLAY");
    const char* missing = nullptr;
    // With no platform named, either display is enough.
    if (platform.empty()) {
        if (!x11 && !wayland)
            missing = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    } else if (platform == "xcb") {
        if (!x11)
            missing = "DISPLAY is not set";
    } else if (platform.rfind("wayland", 0) == 0) {
        if (!wayland)
            missing = "WAYLAND_DISPLAY is not set";
    }
    // A platform that no branch names leaves this null and so passes.
    if (!missing)
        return std::string();
    return std::string("quavindo needs a graphical display and finds none (") + missing +
           "): start it from a desktop session.";
}
