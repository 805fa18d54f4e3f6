#include "app/screensaver_main.h"

#include <memory>

#include "app/command_line.h"
#include "app/glfw_monitor_covers.h"
#include "app/glfw_screensaver.h"
#include "app/main_loop.h"
#include "ui/about_window.h"

CCommandLine* g_commandLine = nullptr;
GLFWScreensaver* g_screensaver = nullptr;

namespace {

// Runs the mode g_commandLine names. It owns the screensaver it makes; the
// key and mouse-button callbacks end the process inside RunMainLoop with
// exit(0), which unwinds nothing and so leaves it in place.
int RunChosenMode(platform::ModuleInstance instance, int showCommand) {
    const ScreensaverMode mode = g_commandLine->mode;
    if ((mode == Preview || mode == NoSwitch) && !g_commandLine->IsFirstInstance()) return 0;

    if (mode == Configure) {
        CAboutWindow aboutWindow(instance, showCommand);  // returns once the window has closed
        return 0;
    }

    const auto screensaver = std::make_unique<GLFWScreensaver>(g_commandLine);
    g_screensaver = screensaver.get();
    // Full screen: black over every monitor but the hearts' own.
    std::unique_ptr<GLFWMonitorCovers> covers;
    if (mode == FullScreen || mode == NoSwitch) covers = std::make_unique<GLFWMonitorCovers>(screensaver->window);
    RunMainLoop();
    covers.reset();
    g_screensaver = nullptr;
    return 0;
}

}  // namespace

int ScreensaverMain(const char* commandLine, platform::ModuleInstance instance, int showCommand,
                    const ScreensaverExtras& extras) {
    const auto switches = std::make_unique<CCommandLine>(commandLine);
    if (extras.windowed) switches->mode = Windowed;
    switches->frameDelaySeconds = extras.frameDelaySeconds;
    switches->showFrameRate = extras.showFrameRate;
    g_commandLine = switches.get();
    const int result = RunChosenMode(instance, showCommand);
    g_commandLine = nullptr;
    return result;
}
