#include "app/glfw_monitor_covers.h"

#include <GLFW/glfw3.h>

#include "app/glfw_screensaver.h"
#include "gl/gl_loader.h"
#include "platform/platform.h"

GLFWMonitorCovers* g_monitorCovers = nullptr;

GLFWMonitorCovers::GLFWMonitorCovers(GLFWwindow* hearts)
    : hearts(hearts), heartsMonitor(glfwGetWindowMonitor(hearts)), monitorsChanged(false), heartsMonitorLeft(false) {
    g_monitorCovers = this;
    glfwSetMonitorCallback(OnMonitor);
    platform::NoticeMonitorChanges();  // its first call notes the monitors as they are now
    CoverUncoveredMonitors();
}

GLFWMonitorCovers::~GLFWMonitorCovers() {
    glfwSetMonitorCallback(nullptr);
    for (const Cover& cover : covers) glfwDestroyWindow(cover.window);
    covers.clear();
    if (g_monitorCovers == this) g_monitorCovers = nullptr;
}

void GLFWMonitorCovers::ApplyMonitorChanges() {
    platform::NoticeMonitorChanges();  // where GLFW is not told by the system itself
    if (!monitorsChanged) return;
    monitorsChanged = false;
    if (heartsMonitorLeft) {
        // GLFW has already turned the hearts' window into a plain window
        // somewhere; the screensaver ends as on a close request.
        glfwSetWindowShouldClose(hearts, GLFW_TRUE);
        return;
    }
    // Drop the covers whose monitor left; move those whose monitor moved.
    std::vector<Cover> kept;
    for (const Cover& cover : covers) {
        if (cover.monitor == nullptr) {
            glfwDestroyWindow(cover.window);
            continue;
        }
        int x = 0, y = 0, wx = 0, wy = 0, ww = 0, wh = 0;
        glfwGetMonitorPos(cover.monitor, &x, &y);
        glfwGetWindowPos(cover.window, &wx, &wy);
        glfwGetWindowSize(cover.window, &ww, &wh);
        const GLFWvidmode* mode = glfwGetVideoMode(cover.monitor);
        if (mode != nullptr && (mode->width != ww || mode->height != wh)) glfwSetWindowSize(cover.window, mode->width, mode->height);
        if (x != wx || y != wy) glfwSetWindowPos(cover.window, x, y);
        kept.push_back(cover);
    }
    covers.swap(kept);
    CoverUncoveredMonitors();
}

void GLFWMonitorCovers::CoverUncoveredMonitors() {
    if (heartsMonitor == nullptr) return;  // not full screen: nothing to stand beside
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        if (monitors[i] == heartsMonitor) continue;
        bool covered = false;
        for (const Cover& cover : covers) covered = covered || cover.monitor == monitors[i];
        if (!covered) OpenCover(monitors[i]);
    }
}

void GLFWMonitorCovers::OpenCover(GLFWmonitor* monitor) {
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    if (mode == nullptr) return;
    int x = 0, y = 0;
    glfwGetMonitorPos(monitor, &x, &y);

    // A cover that cannot be made is no reason to stop the hearts, nor to
    // put up a message box over them: GLFW's complaints are not shown here.
    GLFWerrorfun reporter = glfwSetErrorCallback(nullptr);
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once it stands on its monitor
    glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
    glfwWindowHint(GLFW_FLOATING, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_FOCUSED, GLFW_FALSE);        // the hearts' window keeps the focus
    glfwWindowHint(GLFW_FOCUS_ON_SHOW, GLFW_FALSE);  // also when it is shown
    glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    // Windowed, not full screen: a full-screen window takes the focus when it
    // is made, and would iconify the hearts' window with that.
    GLFWwindow* window = glfwCreateWindow(mode->width, mode->height, "Corvelle Screensaver cover", nullptr, nullptr);
    glfwDefaultWindowHints();
    glfwSetErrorCallback(reporter);
    if (window == nullptr) return;

    glfwSetWindowPos(window, x, y);
    glfwSetKeyCallback(window, GLFWScreensaver::OnKey);
    glfwSetMouseButtonCallback(window, GLFWScreensaver::OnMouseButton);
    glfwSetWindowCloseCallback(window, OnCoverClose);
    glfwSetWindowRefreshCallback(window, OnCoverRefresh);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);

    // Full-screen windows iconify when they lose the focus. The covers never
    // ask for it, but a window manager or a click may still hand it to one:
    // the hearts' window then stays where it is.
    glfwSetWindowAttrib(hearts, GLFW_AUTO_ICONIFY, GLFW_FALSE);

    covers.push_back(Cover{monitor, window});
    glfwShowWindow(window);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);  // its rare swaps never wait for a retrace
    PaintBlack(window);
}

// Clears the cover's own context to black and shows it; the hearts' context
// is current again afterwards. Runs when the cover is made and whenever the
// system says its content was lost, never once per frame.
void GLFWMonitorCovers::PaintBlack(GLFWwindow* cover) {
    glfwMakeContextCurrent(cover);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(cover);
    glfwMakeContextCurrent(hearts);
}

// Runs inside the event poll: only notes the change (windows cannot be made
// or destroyed in a GLFW callback). A monitor that leaves is forgotten here,
// before GLFW frees it, so a later monitor at the same address is never taken
// for it.
void GLFWMonitorCovers::OnMonitor(GLFWmonitor* monitor, int event) {
    GLFWMonitorCovers* self = g_monitorCovers;
    if (self == nullptr) return;
    self->monitorsChanged = true;
    if (event != GLFW_DISCONNECTED) return;
    if (monitor == self->heartsMonitor) {
        self->heartsMonitor = nullptr;
        self->heartsMonitorLeft = true;
    }
    for (Cover& cover : self->covers) {
        if (cover.monitor == monitor) cover.monitor = nullptr;
    }
}

void GLFWMonitorCovers::OnCoverRefresh(GLFWwindow* cover) {
    if (g_monitorCovers != nullptr) g_monitorCovers->PaintBlack(cover);
}

// A close request to a cover ends the screensaver as one to the hearts'
// window does: the main loop sees the hearts' close flag and returns.
void GLFWMonitorCovers::OnCoverClose(GLFWwindow*) {
    if (g_monitorCovers != nullptr) glfwSetWindowShouldClose(g_monitorCovers->hearts, GLFW_TRUE);
}
