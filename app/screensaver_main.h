// The start of the program on every platform: reads the switches and runs
// the chosen mode. Always returns 0.
#pragma once

#include "platform/platform.h"

class CCommandLine;
class GLFWScreensaver;

// The switches and the screensaver of this run, made and owned by
// ScreensaverMain and set while it runs.
extern CCommandLine* g_commandLine;
extern GLFWScreensaver* g_screensaver;

// What the Linux program's own options ask on top of the switches.
struct ScreensaverExtras {
    bool windowed = false;          // --window: a normal window instead of the switches' mode
    double frameDelaySeconds = 0.0; // --delay: waited after every frame
    bool showFrameRate = false;     // --fps: the frame-rate line over the hearts
};

int ScreensaverMain(const char* commandLine, platform::ModuleInstance instance, int showCommand,
                    const ScreensaverExtras& extras = ScreensaverExtras());
