// The switches with which X11 screensaver daemons start a saver inside a
// window of theirs, read by the Linux entry point before anything else:
//
//   --root            the window named by XSCREENSAVER_WINDOW (xscreensaver
//                     sets it in hexadecimal, XSecureLock in decimal) or,
//                     when that is not set, the root window
//   --window-id ID    window ID, hexadecimal with 0x or decimal
//
// --window-id wins over --root. Both are also accepted with one hyphen
// (-root, -window-id), as the daemons' own savers accept them; XSecureLock
// starts its saver modules with -root.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

enum class DaemonTarget {
    Absent,      // no daemon switch: the Windows-style switches apply
    GivenWindow, // draw into `window`
    RootWindow,  // draw into the display's root window
    Invalid,     // a switch with a malformed or missing window id: `problem` says which
};

struct DaemonSwitches {
    DaemonTarget target = DaemonTarget::Absent;
    NativeWindow window = 0;
    std::string problem;
};

// Judges the arguments that ReadProgramOptions recorded for the screensaver
// (there, the argument after a --window-id is always its value);
// `daemonWindow` is the value of XSCREENSAVER_WINDOW, or null when it is not set.
DaemonSwitches ReadDaemonSwitches(const std::vector<std::string>& arguments, const char* daemonWindow);

// Whether the argument is the daemon switch `name` ("root", "window-id")
// with one or two hyphens.
bool IsDaemonSwitch(const char* argument, const char* name);

// An X window id: "0x" or "0X" and hexadecimal digits, or decimal digits,
// nothing else. X ids are never 0 and have their top three bits clear, so
// anything from 1 to 0x1FFFFFFF is accepted. False for anything else.
bool ParseWindowId(const char* text, NativeWindow* window);

// Makes AcquireSingleInstanceMarker answer true without taking the marker;
// IsExemptFromSingleInstanceMarker tells it so.
void ExemptFromSingleInstanceMarker();
bool IsExemptFromSingleInstanceMarker();

}  // namespace platform
