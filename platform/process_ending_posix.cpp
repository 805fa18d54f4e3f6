#include "platform/process_ending_posix.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/state_linux.h"

namespace platform {

namespace {

// How long a termination signal waits for the main loop to clear the root
// window: a frame can take a second on a software renderer.
const unsigned kRootClearingGraceSeconds = 3;

// Daemons end their savers with SIGTERM and expect them gone promptly.
// Nothing needs tearing down (a key press ends the screensaver with exit(0)
// just as abruptly; the X server destroys our child window with our
// connection), so the handler ends the process itself, with the one
// async-signal-safe call that does, unless the bare root window waits to be
// cleared of our last frame. Xlib calls are not async-signal-safe, so that is
// left to the main loop, with an alarm as the bound.
void OnTerminationSignal(int) {
    if (!g_linux.posix.deferTermination || g_linux.posix.terminationRequested) _exit(0);
    g_linux.posix.terminationRequested = 1;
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

}  // namespace

void InstallTerminationHandlers() {
    SetHandler(SIGPIPE, SIG_IGN);
    SetHandler(SIGTERM, OnTerminationSignal);
    SetHandler(SIGINT, OnTerminationSignal);
    SetHandler(SIGHUP, OnTerminationSignal);
    SetHandler(SIGALRM, OnRootClearingGraceOver);
}

void DeferTerminationToMainLoop() { g_linux.posix.deferTermination = 1; }

bool TerminationRequested() { return g_linux.posix.terminationRequested != 0; }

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
