// The screensaver switches, read once at start-up.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum ScreensaverMode : std::int32_t {
    Preview = 0,     // "/p HANDLE": inside the host's preview window
    FullScreen = 1,  // "/s"
    Configure = 2,   // "/c": the About window
    NoSwitch = 3,    // nothing recognised: full screen
    Windowed = 4,    // the Linux program's --window: a normal 800 x 600 window
};
// The modes keep these numbers, checked where they are written.
static_assert(Preview == 0 && FullScreen == 1 && Configure == 2 && NoSwitch == 3, "the modes' numbers are fixed");

class CCommandLine {
public:
    explicit CCommandLine(const char* commandLine);

    // True unless another preview or switchless instance is already running.
    bool IsFirstInstance();

    ScreensaverMode mode;
    platform::NativeWindow parentWindow;
    double frameDelaySeconds = 0.0;  // waited after every frame (the Linux program's --delay)
    bool showFrameRate = false;      // the frame-rate line over the hearts (the Linux program's --fps)
};

// Reads a decimal number as atoi does (leading white space, a sign, digits),
// but saturates at the int range instead of overflowing.
int ReadDecimal(const char* text);
