// X11 side of the preview: reading a window that another client owns, and
// drawing in a child window of ours inside it.
#pragma once

#include <X11/Xlib.h>

struct GLFWwindow;

namespace platform {

// Both survive a window that has vanished: X errors are caught, not fatal.
bool X11WindowSize(Display* display, Window window, int* width, int* height);
bool X11WindowIsViewable(Display* display, Window window);

// Waits until the window is viewable (true) or gone (false). A window that
// exists but is never shown keeps it waiting.
bool X11WaitUntilViewable(Display* display, Window window);

// A GLFW window with a GLX context that draws in a child window of ours
// filling the window (the bare root window: into the root itself); null on
// failure.
GLFWwindow* X11AttachWindow(Window window);

}  // namespace platform
