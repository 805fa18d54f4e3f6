// The window-system part of platform.h on Linux, in Xlib and GLX calls through
// GLFW's display: the GL context's lookup, the preview window, the input
// focus, the monitors and the end of the process (which clears the bare root
// window). A second window system (Wayland) would put its own file beside
// this one.
#include "platform/platform.h"

#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "glfw-addition/glfw_attach.h"
#include "platform/platform_x11.h"
#include "platform/preview_x11.h"
#include "platform/process_ending_posix.h"
#include "platform/state_linux.h"

namespace platform {

// ---------------------------------------------------------------------------
// Process.

// Nothing is torn down at the end. Our child window in a host's window would
// go with our connection anyway; the bare root window is cleared of our last
// frame, which would stay on the desktop.
void ExitProcess(int code) {
    glfwEndX11Attachments();
    EndProcessNow(code);
}

// ---------------------------------------------------------------------------
// The OpenGL context: GLX's own lookup, from the library OpenGlLibrary opens.

void* GetContextProcAddress(const char* name) {
    using GetProcAddressFn = void* (*)(const unsigned char*);
    static GetProcAddressFn getProcAddress = [] {
        void* library = OpenGlLibrary();  // stays open: the pointers it hands out must stay valid
        return library ? reinterpret_cast<GetProcAddressFn>(dlsym(library, "glXGetProcAddressARB")) : nullptr;
    }();
    return getProcAddress ? getProcAddress(reinterpret_cast<const unsigned char*>(name)) : nullptr;
}

// ---------------------------------------------------------------------------
// The preview window: an X window of another client, which a child window of
// ours fills, or the root window.

void DrawPreviewOnRootWindow() { g_linux.x11.previewOnRootWindow = true; }

// The root window is known only once GLFW has opened the display.
static Window PreviewWindow(NativeWindow window) {
    if (g_linux.x11.previewOnRootWindow && window == 0) {
        Display* display = glfwGetX11Display();
        return display ? DefaultRootWindow(display) : 0;
    }
    return static_cast<Window>(window);
}

// The first question about the window, so it also waits for the host to show
// it: a host may name its window before mapping it, and its size is final
// only then. Drawing into a window before it is shown would be lost, and the
// main loop would take it for a window that the host has let go.
bool GetWindowClientSize(NativeWindow window, int* width, int* height) {
    Display* display = glfwGetX11Display();
    const Window preview = PreviewWindow(window);
    if (!X11WaitUntilViewable(display, preview)) return false;
    return X11WindowSize(display, preview, width, height);
}

bool IsPreviewWindowEnabled(NativeWindow window) {
    if (TerminationRequested()) return false;
    return X11WindowIsViewable(glfwGetX11Display(), PreviewWindow(window));
}

// GLFW draws in a child window of ours inside the host's window, and into
// the bare root window directly; only the root has to be cleared at the end.
GLFWwindow* AttachPreviewWindow(NativeWindow window) {
    Display* display = glfwGetX11Display();
    const Window preview = PreviewWindow(window);
    GLFWwindow* attached = X11AttachWindow(preview);
    if (attached != nullptr && display != nullptr && preview == DefaultRootWindow(display)) {
        DeferTerminationToMainLoop();
    }
    return attached;
}

// ---------------------------------------------------------------------------
// What is seen of a window: GLFW's X11 code notes its VisibilityNotify events
// (glfw-addition/x11-visibility.patch).

bool WindowIsObscured(GLFWwindow* window) { return glfwX11WindowObscured(window) != 0; }

// ---------------------------------------------------------------------------
// The input focus.

bool FocusIsWithAnotherProgram(const std::vector<GLFWwindow*>& ours) {
    Display* display = glfwGetX11Display();
    if (display == nullptr) return false;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(display)) return false;
    for (GLFWwindow* window : ours) {
        if (glfwGetX11Window(window) == focus) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Monitors: GLFW selects RandR's output-change events only, so it does not
// hear of a head that moves or changes its mode. RandR stamps the time of
// every change to its CRTCs (and to its outputs' configuration) on the
// screen's resources; comparing the stamps, at most four times a second,
// sees any change through GLFW's own connection (no second one of ours).

bool MonitorArea(GLFWmonitor* monitor, int* x, int* y, int* width, int* height) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode == nullptr) return false;
    glfwGetMonitorPos(monitor, x, y);
    *width = mode->width;
    *height = mode->height;
    return true;
}

static const double kMonitorLookInterval = 0.25;  // seconds

bool NoticeMonitorChanges() {
    LinuxState::X11& x11 = g_linux.x11;
    Display* display = glfwGetX11Display();
    const double now = glfwGetTime();
    if (display == nullptr || (x11.monitorsNoted && now - x11.lastMonitorLook < kMonitorLookInterval)) return false;
    x11.lastMonitorLook = now;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (resources == nullptr) return false;
    const bool changed = x11.monitorsNoted && (resources->timestamp != x11.monitorTimestamp ||
                                               resources->configTimestamp != x11.monitorConfigTimestamp);
    x11.monitorTimestamp = resources->timestamp;
    x11.monitorConfigTimestamp = resources->configTimestamp;
    x11.monitorsNoted = true;
    XRRFreeScreenResources(resources);
    return changed;
}

}  // namespace platform
