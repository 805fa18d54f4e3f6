// Everything the Linux build's platform files keep between calls, in one
// struct with one owner (platform_posix.cpp defines g_linux): the POSIX
// services' part and the X11 window system's part. A file that needs a flag
// finds it here, and a newcomer sees all of the state at once.
#pragma once

#include <signal.h>

#include <cstddef>
#include <string>

namespace platform {

struct LinuxState {
    struct Posix {
        // A daemon's saver takes no single-instance marker (daemon_switches_linux.h).
        bool exemptFromMarker = false;
        // Set from the main thread, read by the termination signal handler:
        // the bare root window waits for the main loop to clear it.
        volatile sig_atomic_t deferTermination = 0;
        // Set by the termination signal handler, read by the main loop.
        volatile sig_atomic_t terminationRequested = 0;
    } posix;

    struct X11 {
        // The preview window 0 stands for the root window of GLFW's display.
        bool previewOnRootWindow = false;
        // GLFW's first error while the entry point starts it (main_x11.cpp).
        std::string glfwStartFailure;
        // X errors counted while a window of another client is read.
        int trappedErrors = 0;
        // The fault handler's line for a lost display, made before any fault,
        // since a signal handler may not build strings.
        char lostDisplayLine[512] = {};
        std::size_t lostDisplayLineLength = 0;
        // RandR's stamps of its last changes as NoticeMonitorChanges last saw
        // them, and when it looked (GLFW's clock, seconds).
        bool monitorsNoted = false;
        unsigned long monitorTimestamp = 0;
        unsigned long monitorConfigTimestamp = 0;
        double lastMonitorLook = 0.0;
        // The fault handlers in place before ours, put back for a fault that
        // is not the lost display.
        struct sigaction previousFaultActions[5] = {};
    } x11;
};

extern LinuxState g_linux;

}  // namespace platform
