#include "platform/process_ending_linux.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include "glfw-addition/glfw_attach.h"
#include "platform/escape_control_bytes.h"
#include "platform/platform.h"

namespace platform {

namespace {

// How long a termination signal waits for the main loop to clear the root
// window: a frame can take a second on a software renderer.
const unsigned kRootClearingGraceSeconds = 3;

volatile sig_atomic_t g_deferTermination = 0;
volatile sig_atomic_t g_terminationRequested = 0;

// Daemons end their savers with SIGTERM and expect them gone promptly.
// Nothing needs tearing down (a key press ends the screensaver with exit(0)
// just as abruptly; the X server destroys our child window with our
// connection), so the handler ends the process itself, with the one
// async-signal-safe call that does, unless the bare root window waits to be
// cleared of our last frame. Xlib calls are not async-signal-safe, so that is
// left to the main loop, with an alarm as the bound.
void OnTerminationSignal(int) {
    if (!g_deferTermination || g_terminationRequested) _exit(0);
    g_terminationRequested = 1;
    alarm(kRootClearingGraceSeconds);
}

void OnRootClearingGraceOver(int) { _exit(0); }

void SetHandler(int number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

// Xlib calls this when the connection to the X server breaks, and ends the
// process with exit code 1 if it returns. Nothing can be cleared on a
// server that has gone.
int EndOnLostDisplay(Display* display) {
    const std::string text = std::string("Lost the connection to the X server of display ") +
                             (display ? DisplayString(display) : "");
    ShowMessage(Message::DisplayLost, text.c_str());
    EndProcessNow(0);
}

// The line a fault handler writes when the X server has gone: the one
// EndOnLostDisplay writes, made before any fault, since a signal handler may
// not build strings.
char g_lostDisplayLine[512];
std::size_t g_lostDisplayLineLength = 0;

void PrepareLostDisplayLine() {
    const char* name = std::getenv("DISPLAY");
    std::string line = std::string(DescribeMessage(Message::DisplayLost).caption) + ": Lost the connection to the X server of display " +
                       EscapeControlBytes(name ? name : "") + "\n";
    if (line.size() > sizeof g_lostDisplayLine) line = line.substr(0, sizeof g_lostDisplayLine - 1) + "\n";
    std::memcpy(g_lostDisplayLine, line.data(), line.size());
    g_lostDisplayLineLength = line.size();
}

// The faults a library can meet when the X server goes away under it: Mesa's
// GLX reads replies through xcb, and some of its paths use a reply that a
// broken connection never gave. Such a fault is the lost server, said as
// EndOnLostDisplay says it, and the end is 0. Any other fault is ours and
// stays a crash: the handler that was in place before (the default, or a
// sanitizer's) is put back and the faulting instruction runs again under it.
const int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction g_previousFaultActions[sizeof kFaultSignals / sizeof kFaultSignals[0]];

void OnFault(int number, siginfo_t* info, void*) {
    if (glfwX11ConnectionLost()) {
        const ssize_t written = write(STDERR_FILENO, g_lostDisplayLine, g_lostDisplayLineLength);
        static_cast<void>(written);
        _exit(0);
    }
    for (std::size_t i = 0; i < sizeof kFaultSignals / sizeof kFaultSignals[0]; ++i) {
        if (kFaultSignals[i] == number) sigaction(number, &g_previousFaultActions[i], nullptr);
    }
    // A fault of an instruction happens again when the handler returns; a
    // signal that was sent (abort's SIGABRT among them) is sent again.
    if (info == nullptr || info->si_code <= 0) raise(number);
}

void InstallFaultHandlers() {
    PrepareLostDisplayLine();
    for (std::size_t i = 0; i < sizeof kFaultSignals / sizeof kFaultSignals[0]; ++i) {
        struct sigaction action = {};
        action.sa_sigaction = OnFault;
        action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;  // on a sanitizer's stack, when it has one
        sigemptyset(&action.sa_mask);
        sigaction(kFaultSignals[i], &action, &g_previousFaultActions[i]);
    }
}

}  // namespace

void InstallEndingHandlers() {
    SetHandler(SIGPIPE, SIG_IGN);
    SetHandler(SIGTERM, OnTerminationSignal);
    SetHandler(SIGINT, OnTerminationSignal);
    SetHandler(SIGHUP, OnTerminationSignal);
    SetHandler(SIGALRM, OnRootClearingGraceOver);
    XSetIOErrorHandler(EndOnLostDisplay);
    InstallFaultHandlers();
}

void DeferTerminationToMainLoop() { g_deferTermination = 1; }

bool TerminationRequested() { return g_terminationRequested != 0; }

// The sanitizer build's leak check, which normally runs from an exit handler.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

// Nothing is torn down at the end, so the libraries' exit-time clean-up does
// not run either: the process ends once its output is out. When the host
// destroys its preview window while Mesa's software renderer is still setting
// up its drawable, that renderer works from a window size it never got, and
// libGLX's exit-time clean-up then aborted on the damaged heap.
void EndProcessNow(int code) {
    std::fflush(nullptr);
    if (__lsan_do_leak_check) __lsan_do_leak_check();
    _exit(code);
}

}  // namespace platform
