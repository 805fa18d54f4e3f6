#include "platform/process_ending_linux.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace {

// How long a termination signal waits for the main loop to give the host's
// window back: a frame can take a second on a software renderer.
const unsigned kHandBackGraceSeconds = 3;

volatile sig_atomic_t g_deferTermination = 0;
volatile sig_atomic_t g_terminationRequested = 0;

// Daemons end their savers with SIGTERM and expect them gone promptly.
// Nothing needs tearing down (a key press ends the screensaver with exit(0)
// just as abruptly), so the handler ends the process itself, with the one
// async-signal-safe call that does, unless a host's window waits to be given
// back. Xlib calls are not async-signal-safe, so that is left to the main
// loop, with an alarm as the bound.
void OnTerminationSignal(int) {
    if (!g_deferTermination || g_terminationRequested) _exit(0);
    g_terminationRequested = 1;
    alarm(kHandBackGraceSeconds);
}

void OnHandBackGraceOver(int) { _exit(0); }

void SetHandler(int number, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

// Xlib calls this when the connection to the X server breaks, and ends the
// process with exit code 1 if it returns. Nothing can be given back to a
// server that has gone.
int EndOnLostDisplay(Display* display) {
    const std::string text = std::string("Lost the connection to the X server of display ") +
                             (display ? DisplayString(display) : "");
    ShowMessage(text.c_str(), "Error");
    EndProcessNow(0);
}

}  // namespace

void InstallEndingHandlers() {
    SetHandler(SIGPIPE, SIG_IGN);
    SetHandler(SIGTERM, OnTerminationSignal);
    SetHandler(SIGINT, OnTerminationSignal);
    SetHandler(SIGHUP, OnTerminationSignal);
    SetHandler(SIGALRM, OnHandBackGraceOver);
    XSetIOErrorHandler(EndOnLostDisplay);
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
