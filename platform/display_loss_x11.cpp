#include "platform/display_loss_x11.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include "glfw-addition/glfw_attach.h"
#include "platform/escape_control_bytes.h"
#include "platform/platform.h"
#include "platform/process_ending_posix.h"
#include "platform/state_linux.h"

namespace platform {

namespace {

const char kLostDisplayText[] = "Lost the connection to the X server of display ";

// Xlib calls this when the connection to the X server breaks, and ends the
// process with exit code 1 if it returns. Nothing can be cleared on a
// server that has gone.
int EndOnLostDisplay(Display* display) {
    const std::string text = std::string(kLostDisplayText) + (display ? DisplayString(display) : "");
    ShowMessage(Message::DisplayLost, text.c_str());
    EndProcessNow(0);
}

// The line a fault handler writes when the X server has gone: the one
// EndOnLostDisplay writes, made before any fault (g_linux.x11), since a
// signal handler may not build strings.
void PrepareLostDisplayLine() {
    const char* name = std::getenv("DISPLAY");
    std::string line = std::string(DescribeMessage(Message::DisplayLost).caption) + ": " + kLostDisplayText +
                       EscapeControlBytes(name ? name : "") + "\n";
    const std::size_t room = sizeof g_linux.x11.lostDisplayLine;
    if (line.size() > room) line = line.substr(0, room - 1) + "\n";
    std::memcpy(g_linux.x11.lostDisplayLine, line.data(), line.size());
    g_linux.x11.lostDisplayLineLength = line.size();
}

// The faults a library can meet when the X server goes away under it: Mesa's
// GLX reads replies through xcb, and some of its paths use a reply that a
// broken connection never gave. Such a fault is the lost server, said as
// EndOnLostDisplay says it, and the end is 0. Any other fault is ours and
// stays a crash: the handler that was in place before (the default, or a
// sanitizer's) is put back and the faulting instruction runs again under it.
const int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kFaultSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];
static_assert(kFaultSignalCount == sizeof g_linux.x11.previousFaultActions / sizeof(struct sigaction),
              "one previous action per fault signal");

void OnFault(int number, siginfo_t* info, void*) {
    if (glfwX11ConnectionLost()) {
        const LinuxState::X11& x11 = g_linux.x11;
        const ssize_t written = write(STDERR_FILENO, x11.lostDisplayLine, x11.lostDisplayLineLength);
        static_cast<void>(written);
        _exit(0);
    }
    for (std::size_t i = 0; i < kFaultSignalCount; ++i) {
        if (kFaultSignals[i] == number) sigaction(number, &g_linux.x11.previousFaultActions[i], nullptr);
    }
    // A fault of an instruction happens again when the handler returns; a
    // signal that was sent (abort's SIGABRT among them) is sent again.
    if (info == nullptr || info->si_code <= 0) raise(number);
}

void InstallFaultHandlers() {
    PrepareLostDisplayLine();
    for (std::size_t i = 0; i < kFaultSignalCount; ++i) {
        struct sigaction action = {};
        action.sa_sigaction = OnFault;
        action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;  // on a sanitizer's stack, when it has one
        sigemptyset(&action.sa_mask);
        sigaction(kFaultSignals[i], &action, &g_linux.x11.previousFaultActions[i]);
    }
}

}  // namespace

void InstallDisplayLossHandlers() {
    XSetIOErrorHandler(EndOnLostDisplay);
    InstallFaultHandlers();
}

}  // namespace platform
