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

int ScreensaverMain(const char* commandLine, platform::ModuleInstance instance, int showCommand);
