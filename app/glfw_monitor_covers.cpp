#include "app/glfw_monitor_covers.h"

#include <vector>

#include <GLFW/glfw3.h>

#include "app/glfw_screensaver.h"
#include "gl/gl_loader.h"
#include "platform/platform.h"

GLFWMonitorCovers* g_monitorCovers = nullptr;

namespace {

// GLFW's error callback is off while a cover is made, moved, painted or
// removed: a cover that cannot do its part is no reason to stop the hearts,
// nor to put a message box over them (on Windows the callback shows one).
class QuietGlfwErrors {
public:
    QuietGlfwErrors() : reporter(glfwSetErrorCallback(nullptr)) {}
    ~QuietGlfwErrors() { glfwSetErrorCallback(reporter); }
    QuietGlfwErrors(const QuietGlfwErrors&) = delete;
    QuietGlfwErrors& operator=(const QuietGlfwErrors&) = delete;

private:
    GLFWerrorfun reporter;
};

using Area = GLFWMonitorCovers::Area;

// The monitor's place and size on the desktop as the system has it now.
bool MonitorArea(GLFWmonitor* monitor, Area* area) {
    return platform::MonitorArea(monitor, &area->x, &area->y, &area->width, &area->height);
}

bool Overlap(const Area& a, const Area& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

GLFWMonitorCovers::GLFWMonitorCovers(GLFWwindow* hearts)
    : hearts(hearts), heartsMonitor(glfwGetWindowMonitor(hearts)), monitorsChanged(false), heartsMonitorLeft(false) {
    g_monitorCovers = this;
    glfwSetMonitorCallback(OnMonitor);
    platform::NoticeMonitorChanges();  // its first call notes the monitors as they are now
    CoverUncoveredMonitors();
}

GLFWMonitorCovers::~GLFWMonitorCovers() {
    glfwSetMonitorCallback(nullptr);
    QuietGlfwErrors quiet;
    for (const Cover& cover : covers) glfwDestroyWindow(cover.window);
    covers.clear();
    if (g_monitorCovers == this) g_monitorCovers = nullptr;
}

void GLFWMonitorCovers::AddWindows(std::vector<GLFWwindow*>* windows) const {
    for (const Cover& cover : covers) windows->push_back(cover.window);
}

void GLFWMonitorCovers::ApplyMonitorChanges() {
    // Moved and resized heads are heard of only here; GLFW's own callback
    // says which came or went.
    const bool rearranged = platform::NoticeMonitorChanges();
    if (!monitorsChanged && !rearranged) return;
    monitorsChanged = false;
    if (heartsMonitorLeft) {
        // GLFW has already turned the hearts' window into a plain window
        // somewhere; the screensaver ends as on a close request.
        glfwSetWindowShouldClose(hearts, GLFW_TRUE);
        return;
    }
    QuietGlfwErrors quiet;
    // Drop the covers whose monitor left or now overlaps the hearts' own
    // (mirrored, or moved onto it); fit the others to their monitor's place.
    std::vector<Cover> kept;
    for (const Cover& cover : covers) {
        Area area = {};
        if (cover.monitor == nullptr || !MonitorArea(cover.monitor, &area) || OverlapsHearts(area)) {
            glfwDestroyWindow(cover.window);
            continue;
        }
        FitCover(cover.window, area);
        kept.push_back(cover);
    }
    covers.swap(kept);
    CoverUncoveredMonitors();
}

// A monitor that shows any part of the hearts' own gets no cover: with
// mirrored heads, a cover would hide the hearts on both.
bool GLFWMonitorCovers::OverlapsHearts(const Area& area) const {
    Area heartsArea = {};
    return MonitorArea(heartsMonitor, &heartsArea) && Overlap(area, heartsArea);
}

void GLFWMonitorCovers::FitCover(GLFWwindow* cover, const Area& area) {
    int x = 0, y = 0, width = 0, height = 0;
    glfwGetWindowPos(cover, &x, &y);
    glfwGetWindowSize(cover, &width, &height);
    if (width != area.width || height != area.height) glfwSetWindowSize(cover, area.width, area.height);
    if (x != area.x || y != area.y) glfwSetWindowPos(cover, area.x, area.y);
}

void GLFWMonitorCovers::CoverUncoveredMonitors() {
    if (heartsMonitor == nullptr) return;  // not full screen: nothing to stand beside
    QuietGlfwErrors quiet;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        if (monitors[i] == heartsMonitor) continue;
        bool covered = false;
        for (const Cover& cover : covers) covered = covered || cover.monitor == monitors[i];
        Area area = {};
        if (!covered && MonitorArea(monitors[i], &area) && !OverlapsHearts(area)) OpenCover(monitors[i], area);
    }
}

// Callers keep GLFW's errors quiet (QuietGlfwErrors).
void GLFWMonitorCovers::OpenCover(GLFWmonitor* monitor, const Area& area) {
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
    GLFWwindow* window = glfwCreateWindow(area.width, area.height, "Corvelle Screensaver cover", nullptr, nullptr);
    glfwDefaultWindowHints();
    if (window == nullptr) return;

    glfwSetWindowPos(window, area.x, area.y);
    glfwSetKeyCallback(window, GLFWScreensaver::OnKey);
    glfwSetMouseButtonCallback(window, GLFWScreensaver::OnMouseButton);
    glfwSetWindowFocusCallback(window, GLFWScreensaver::OnWindowFocus);
    glfwSetWindowCloseCallback(window, OnCoverClose);
    glfwSetWindowRefreshCallback(window, OnCoverRefresh);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);

    // Full-screen windows iconify when they lose the focus. The covers never
    // ask for it, but a window manager or a click may still hand it to one:
    // the hearts' window then stays where it is.
    glfwSetWindowAttrib(hearts, GLFW_AUTO_ICONIFY, GLFW_FALSE);

    covers.push_back(Cover{monitor, window});
    glfwShowWindow(window);
    PaintBlack(window);
}

// Clears the cover's own context to black and shows it; the hearts' context
// is current again afterwards. Runs when the cover is made and whenever the
// system says its content was lost, never once per frame. The swap interval
// belongs to the context, so it is set here too: its rare swaps never wait
// for a retrace.
void GLFWMonitorCovers::PaintBlack(GLFWwindow* cover) {
    QuietGlfwErrors quiet;
    glfwMakeContextCurrent(cover);
    glfwSwapInterval(0);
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
