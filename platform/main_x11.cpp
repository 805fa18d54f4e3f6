// The Linux entry point, for the X11 window system: besides the POSIX
// start-up it reads the switches of X11 screensaver daemons (window ids, the
// root window) and ends on a missing or lost X server. The Windows-style switches are joined with single
// spaces into the same text that WinMain receives, so both builds read them
// alike. The switches of X11 screensaver daemons (daemon_switches_linux.h) are
// turned into a preview start ("/p" and the window id in decimal) before the
// text is built: drawing into a daemon's window is what the preview path
// does, and it ends when the daemon unmaps or destroys that window.
#include <cstdlib>
#include <string>
#include <vector>

#include <GLFW/glfw3.h>

#include "app/screensaver_main.h"
#include "platform/daemon_switches_linux.h"
#include "platform/platform.h"
#include "platform/display_loss_x11.h"
#include "platform/platform_x11.h"
#include "platform/process_ending_posix.h"
#include "platform/program_options_linux.h"
#include "platform/standard_descriptors_posix.h"
#include "platform/state_linux.h"

// Without an X server nothing can be shown. The Linux program says so in one
// line (GLFW's reason, "X11: Failed to open display :1") and ends with the
// exit code 1 of xscreensaver's own savers, where the Windows program's way
// (GLFW's reason, a complaint from every GLFW call made without GLFW, "Failed
// to open window", code 0) would fill a daemon's log. GLFW is started here,
// on the one connection it keeps, and the screensaver's own glfwInit then
// finds it ready: a connection opened only to ask would make a server that
// resets when its last client leaves (Xvfb, Xorg without -noreset) refuse
// GLFW's connection that follows at once.
const int kNoDisplayExitCode = 1;

static void KeepGlfwStartFailure(int, const char* description) {
    std::string& failure = platform::g_linux.x11.glfwStartFailure;
    if (failure.empty() && description != nullptr) failure = description;
}

static void StartGlfwOrEnd() {
    glfwSetErrorCallback(KeepGlfwStartFailure);
    const bool started = glfwInit() == GLFW_TRUE;
    glfwSetErrorCallback(nullptr);
    if (started) return;
    const std::string& failure = platform::g_linux.x11.glfwStartFailure;
    const char* text = failure.empty() ? "Failed to initialize GLFW" : failure.c_str();
    platform::ShowMessage(platform::Message::DisplayUnavailable, text);
    platform::ExitProcess(kNoDisplayExitCode);
}

// The arguments that are not our own options, as one line.
static std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string commandLine;
    for (const std::string& argument : arguments) {
        if (!commandLine.empty()) commandLine += ' ';
        commandLine += argument;
    }
    return commandLine;
}

// The preview start for the window a daemon named; empty (after saying why)
// when there is no window to draw into.
static std::string DaemonCommandLine(const platform::DaemonSwitches& daemon) {
    if (daemon.target == platform::DaemonTarget::Invalid) {
        platform::ShowMessage(platform::Message::DaemonSwitchInvalid, daemon.problem.c_str());
        return std::string();
    }
    platform::NativeWindow window = daemon.window;
    if (daemon.target == platform::DaemonTarget::RootWindow) {
        platform::DrawPreviewOnRootWindow();  // window 0 is the root window of GLFW's display
        window = 0;
    }
    return "/p " + std::to_string(window);
}

// --window opens a normal window unless a daemon switch names a window to
// draw into; --delay and --fps apply to every mode.
static int RunScreensaver(const platform::ProgramOptions& options) {
    ScreensaverExtras extras;
    extras.frameDelaySeconds = static_cast<double>(options.delayMicroseconds) / 1e6;
    extras.showFrameRate = options.showFrameRate;
    const platform::DaemonSwitches daemon =
        platform::ReadDaemonSwitches(options.screensaverArguments, std::getenv("XSCREENSAVER_WINDOW"));
    if (daemon.target == platform::DaemonTarget::Absent) {
        extras.windowed = options.windowed;
        return ScreensaverMain(JoinArguments(options.screensaverArguments).c_str(), nullptr, 0, extras);
    }

    const std::string commandLine = DaemonCommandLine(daemon);
    if (commandLine.empty()) return 0;
    platform::ExemptFromSingleInstanceMarker();
    return ScreensaverMain(commandLine.c_str(), nullptr, 0, extras);
}

int main(int argc, char** argv) {
    // First: a closed standard descriptor would be the next file or
    // connection opened, and our output would go there.
    platform::OpenClosedStandardDescriptors();
    platform::InstallTerminationHandlers();
    platform::InstallDisplayLossHandlers();
    // --help, --version and unknown options answer before anything opens.
    const platform::ProgramOptions options = platform::ReadProgramOptions(argc, argv);
    int optionsExitCode = 0;
    if (platform::AnswerProgramOptions(options, &optionsExitCode)) return optionsExitCode;
    StartGlfwOrEnd();
    // Ends the way every other path ends (platform::ExitProcess).
    platform::ExitProcess(RunScreensaver(options));
}
