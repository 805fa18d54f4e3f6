// Win32 side of the preview: drawing inside the host's window.
#pragma once

#include <windows.h>

struct GLFWwindow;

namespace platform {

// True for a handle that no host's window may have: the desktop window, or a
// window of our own process.
bool IsRefusedPreviewHost(HWND host);

// A GLFW window with a WGL context in a child window of ours that fills the
// host's window; null on failure. A refused host (IsRefusedPreviewHost) fails
// as a handle that is no window does.
GLFWwindow* Win32AttachWindow(HWND host);

// False once the host's window is disabled or gone, or our child went with it
// (no GL call may follow then). Otherwise brings the child to the host
// window's current client size, so the size callback sees a resize at once.
bool Win32KeepPreviewShown(HWND host);

}  // namespace platform
