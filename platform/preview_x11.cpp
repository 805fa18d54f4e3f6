#include "platform/preview_x11.h"

#include <time.h>

#define GLFW_EXPOSE_NATIVE_X11
#include "glfw-addition/glfw_attach.h"
#include "platform/state_linux.h"

namespace platform {

namespace {

// Xlib's default error handler ends the process; while we look at a window
// that another client may destroy at any moment, errors are only counted
// (g_linux.x11.trappedErrors).
int CountError(Display*, XErrorEvent*) {
    ++g_linux.x11.trappedErrors;
    return 0;
}

bool ReadAttributes(Display* display, Window window, XWindowAttributes* attributes) {
    if (display == nullptr || window == 0) return false;
    XSync(display, False);
    g_linux.x11.trappedErrors = 0;
    XErrorHandler previous = XSetErrorHandler(CountError);
    const Status status = XGetWindowAttributes(display, window, attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    return status != 0 && g_linux.x11.trappedErrors == 0;
}

}  // namespace

bool X11WindowSize(Display* display, Window window, int* width, int* height) {
    XWindowAttributes attributes;
    if (!ReadAttributes(display, window, &attributes)) return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

bool X11WindowIsViewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return ReadAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool X11WaitUntilViewable(Display* display, Window window) {
    // Asking is simpler than following MapNotify on the window and on every
    // ancestor (a window is viewable only when they all are mapped), and one
    // question every 50 ms costs nothing.
    const struct timespec pause = {0, 50 * 1000 * 1000};
    for (;;) {
        XWindowAttributes attributes;
        if (!ReadAttributes(display, window, &attributes)) return false;
        if (attributes.map_state == IsViewable) return true;
        nanosleep(&pause, nullptr);
    }
}

GLFWwindow* X11AttachWindow(Window window) { return glfwAttachX11Window(window, nullptr); }

}  // namespace platform
