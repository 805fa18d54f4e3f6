/*
 * Reads the switches with which a screensaver daemon starts the saver from the recorded arguments,
 * and keeps the flag that exempts such a start from the single-instance marker. ReadDaemonSwitches
 * scans every argument for a window-id switch first and only then for a root switch, so a window
 * id wins in any order. The root switch defers to the XSCREENSAVER_WINDOW value when it is set.
 * Any malformed or missing id comes back as an Invalid result whose problem text quotes the input.
 * The exemption lives in the shared g_linux state.
 */
#include "platform/daemon_switches_linux.h"

#include <cstring>

#include "platform/state_linux.h"

namespace platform {

namespace {

const NativeWindow kLargestWindowId = 0x1FFFFFFF;

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    // Rejects digits too large for the base, so 'a' (10) fails in decimal; -1 stays -1.
    return value < base ? value : -1;
}

const char kIdForm[] = "expected a window id in hexadecimal with 0x (as 0x1a00007) or in decimal (as 27262983)";

DaemonSwitches Invalid(std::string problem) {
    DaemonSwitches result;
    result.target = DaemonTarget::Invalid;
    result.problem = std::move(problem);
    return result;
}

DaemonSwitches WindowFrom(const char* text, const char* where) {
    DaemonSwitches result;
    if (!ParseWindowId(text, &result.window)) {
        return Invalid(std::string("Invalid window id \"") + text + "\" " + where + ": " + kIdForm);
    }
    result.target = DaemonTarget::GivenWindow;
    return result;
}

DaemonSwitches RootOrDaemonWindow(const char* daemonWindow) {
    if (daemonWindow == nullptr) {
        DaemonSwitches result;
        result.target = DaemonTarget::RootWindow;
        return result;
    }
    return WindowFrom(daemonWindow, "in XSCREENSAVER_WINDOW");
}

}  // namespace

bool IsDaemonSwitch(const char* argument, const char* name) {
    if (argument[0] != '-') return false;
    // "-root" and "--root" both compare "root"; "---root" compares "-root" and fails.
    const char* rest = argument[1] == '-' ? argument + 2 : argument + 1;
    return std::strcmp(rest, name) == 0;
}

bool ParseWindowId(const char* text, NativeWindow* window) {
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    // Rejects an empty string and a bare "0x".
    if (*text == '\0') return false;
    NativeWindow value = 0;
    for (; *text != '\0'; ++text) {
        const int digit = DigitValue(*text, base);
        if (digit < 0) return false;
        value = value * base + digit;
        // Checked after every digit, so "0x20000000" fails on its last digit.
        if (value > kLargestWindowId) return false;
    }
    // "0" and "0x0" are rejected, since no X window has id 0.
    if (value == 0) return false;
    *window = value;
    return true;
}

DaemonSwitches ReadDaemonSwitches(const std::vector<std::string>& arguments, const char* daemonWindow) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (IsDaemonSwitch(argument.c_str(), "window-id")) {
            if (i + 1 >= arguments.size()) return Invalid(argument + " without a window id: " + kIdForm);
            // The first window-id decides, and its next argument is taken as the id even when it
            // looks like a switch.
            return WindowFrom(arguments[i + 1].c_str(), ("after " + argument).c_str());
        }
    }
    // Reached only when no window-id appears anywhere.
    for (const std::string& argument : arguments) {
        if (IsDaemonSwitch(argument.c_str(), "root")) return RootOrDaemonWindow(daemonWindow);
    }
    return DaemonSwitches();
}

// Savers started by a daemon inside its window skip the marker: a daemon runs
// one saver per screen at the same time, and may start the next one before
// the last has quit.
void ExemptFromSingleInstanceMarker() { g_linux.posix.exemptFromMarker = true; }

bool IsExemptFromSingleInstanceMarker() { return g_linux.posix.exemptFromMarker; }

}  // namespace platform
