#include "app/glfw_screensaver.h"

#include <string>

#include <GLFW/glfw3.h>

#include "app/command_line.h"
#include "app/screensaver_main.h"
#include "app/window_icon.h"
#include "gl/gl_loader.h"
#include "platform/platform.h"

std::int32_t windowWidth = 0;
std::int32_t windowHeight = 0;
float windowAspect = 0.0f;

void SetWindowSize(int width, int height) {
    windowWidth = width;
    windowHeight = height;
    windowAspect = static_cast<float>(width) / static_cast<float>(height);
}

GLFWScreensaver::GLFWScreensaver(CCommandLine* commandLine) : window(nullptr), commandLine(commandLine) {
    InitGlfw();
    ChooseWindowSize();
    OpenWindow();
    InitGlState();
}

void GLFWScreensaver::InitGlfw() {
    glfwSetErrorCallback(OnGlfwError);  // before glfwInit, so its own failures are reported too
    if (!glfwInit()) platform::ShowMessage(platform::Message::GlfwInitFailed);
}

void GLFWScreensaver::ChooseWindowSize() {
    int width = 0;
    int height = 0;
    if (commandLine->mode == Preview) {
        if (!platform::GetWindowClientSize(commandLine->parentWindow, &width, &height)) width = height = 0;
    } else if (commandLine->mode == Windowed) {
        width = kWindowedWidth;
        height = kWindowedHeight;
    } else if (GetWindowsVersion() >= 60) {
        width = GetPrimaryVideoModeSize(0);
        height = GetPrimaryVideoModeSize(1);
    } else {
        width = 800;
        height = 600;
    }
    SetWindowSize(width, height);
}

// Full screen in the video mode in force: GLFW switches the monitor to the
// mode closest to the hints, and without a refresh-rate hint that is the
// highest rate of the size, which the monitor would keep after our end (the
// process ends without tearing GLFW down). With the current mode's size,
// colour depth and rate the closest mode is the current one, and GLFW
// leaves the monitor alone.
static void HintVideoMode(const GLFWvidmode* mode) {
    if (mode == nullptr) return;
    glfwWindowHint(GLFW_RED_BITS, mode->redBits);
    glfwWindowHint(GLFW_GREEN_BITS, mode->greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, mode->blueBits);
    glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
}

void GLFWScreensaver::OpenWindow() {
    ApplyScreensaverWindowHints();

    if (commandLine->mode == Preview) {
        window = platform::AttachPreviewWindow(commandLine->parentWindow);
    } else {
        GLFWmonitor* monitor = commandLine->mode == Windowed ? nullptr : glfwGetPrimaryMonitor();
        if (monitor != nullptr) HintVideoMode(glfwGetVideoMode(monitor));
        window = glfwCreateWindow(windowWidth, windowHeight, "Corvelle Screensaver", monitor, nullptr);
    }
    if (window == nullptr) platform::FailStartUp(platform::Message::WindowOpenFailed);

    glfwSetWindowSizeCallback(window, OnWindowSize);
    glfwSetKeyCallback(window, OnKey);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursorPos);
    glfwSetScrollCallback(window, OnScroll);
    if (glfwGetWindowMonitor(window) != nullptr) {
        glfwSetWindowFocusCallback(window, OnWindowFocus);
        glfwSetWindowIconifyCallback(window, OnWindowIconify);
    }
    glfwMakeContextCurrent(window);
    SetWindowIcon(window);

    GLLoaderInit();
    // Every GL function is called through a pointer: refuse to start on a
    // context that lacks any we call, instead of crashing on the first frame.
    std::string problem;
    if (!GLLoaderCheckRequirements(&problem)) {
        platform::FailStartUp(platform::Message::GlRequirementsUnmet, problem.c_str());
    }
}

void GLFWScreensaver::InitGlState() {
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    SetSwapInterval(true);
    if (commandLine->mode != Windowed) glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

const GLFWvidmode* GLFWScreensaver::PrimaryVideoMode() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    return monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
}

int GLFWScreensaver::GetPrimaryVideoModeSize(int which) {
    const GLFWvidmode* mode = PrimaryVideoMode();
    if (mode == nullptr) return 0;  // no monitor, or a failed glfwInit; the window cannot open full screen then
    return which == 0 ? mode->width : mode->height;
}

int GLFWScreensaver::GetWindowsVersion() { return platform::GetOsVersion(); }

void GLFWScreensaver::SetWindowIcon(GLFWwindow* target) {
    static unsigned char pixels[kWindowIconBytes];
    CopyWindowIconRows(pixels);
    GLFWimage image = {kWindowIconSize, kWindowIconSize, pixels};
    glfwSetWindowIcon(target, 1, &image);
}

void GLFWScreensaver::SetSwapInterval(bool enabled) { glfwSwapInterval(enabled ? 1 : 0); }

void GLFWScreensaver::OnWindowSize(GLFWwindow*, int width, int height) { SetWindowSize(width, height); }

// Any key or mouse button ends the screensaver at once.
void GLFWScreensaver::OnKey(GLFWwindow*, int, int, int, int) { platform::ExitProcess(0); }
void GLFWScreensaver::OnMouseButton(GLFWwindow*, int, int, int) { platform::ExitProcess(0); }

// Moving the mouse or turning the wheel does not.
void GLFWScreensaver::OnCursorPos(GLFWwindow*, double, double) {}
void GLFWScreensaver::OnScroll(GLFWwindow*, double, double) {}

// Where the focus went is known only once the poll has handled every event:
// to one of our own windows (a click on a cover) the screensaver goes on.
void GLFWScreensaver::OnWindowFocus(GLFWwindow*, int focused) {
    if (!focused && g_screensaver != nullptr) g_screensaver->focusLeftOurWindow = true;
}

// An iconified screensaver would draw unseen, and no key would reach it.
void GLFWScreensaver::OnWindowIconify(GLFWwindow* window, int iconified) {
    if (iconified) glfwSetWindowShouldClose(window, GLFW_TRUE);
}

void GLFWScreensaver::OnGlfwError(int, const char* description) {
    platform::ShowMessage(platform::Message::GlfwError, description);
}
