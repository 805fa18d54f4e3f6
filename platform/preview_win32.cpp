#include "platform/preview_win32.h"

#define GLFW_EXPOSE_NATIVE_WIN32
#include "glfw-addition/glfw_attach.h"
#include <GLFW/glfw3native.h>

namespace platform {

// The one preview window of this process; the host's window only knows it as
// a child and tells it nothing about a resize.
static GLFWwindow* g_previewWindow = nullptr;

// A handle that names no host's window of another process: the desktop
// window (our child there would be a visible top-level window that outlives
// the host), or a window of our own process (a recycled handle number: our
// child would be drawn invisibly forever, holding the single-instance marker).
bool IsRefusedPreviewHost(HWND host) {
    if (host == nullptr) return false;
    if (host == GetDesktopWindow()) return true;
    DWORD process = 0;
    return GetWindowThreadProcessId(host, &process) != 0 && process == GetCurrentProcessId();
}

GLFWwindow* Win32AttachWindow(HWND host) {
    // Refused as a handle that is no window is: GLFW's reason, then "Failed
    // to open window", exit code 0.
    if (IsRefusedPreviewHost(host)) host = nullptr;
    g_previewWindow = glfwAttachWin32Window(host, nullptr);
    return g_previewWindow;
}

// A child whose parent was destroyed by another process is destroyed on this
// thread while it processes messages (in glfwPollEvents, before this check),
// so a frame never starts on a child that is already gone.
static bool ChildExists() {
    return g_previewWindow != nullptr && IsWindow(glfwGetWin32Window(g_previewWindow)) != FALSE;
}

static void FollowHostSize(HWND host) {
    HWND child = glfwGetWin32Window(g_previewWindow);
    RECT hostArea;
    RECT childArea;
    if (!GetClientRect(host, &hostArea) || !GetClientRect(child, &childArea)) return;
    const int width = hostArea.right - hostArea.left;
    const int height = hostArea.bottom - hostArea.top;
    if (width == childArea.right && height == childArea.bottom) return;
    SetWindowPos(child, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

bool Win32KeepPreviewShown(HWND host) {
    if (!IsWindow(host) || !IsWindowEnabled(host) || !ChildExists()) return false;
    FollowHostSize(host);
    return true;
}

}  // namespace platform
