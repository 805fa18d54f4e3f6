// The screensaver application: GLFW, the window, its callbacks and the fixed GL state.
#pragma once

#include <cstdint>

struct GLFWwindow;
struct GLFWvidmode;
class CCommandLine;

// The current window size, kept by the size callback, read by the render pass.
extern std::int32_t windowWidth;
extern std::int32_t windowHeight;
extern float windowAspect;

class GLFWScreensaver {
public:
    explicit GLFWScreensaver(CCommandLine* commandLine);

    void InitGlfw();
    void ChooseWindowSize();
    void OpenWindow();
    void InitGlState();

    int GetPrimaryVideoModeSize(int which);
    // The primary monitor's current video mode, asked afresh; null when GLFW
    // knows no monitor (an X server whose outputs are all disconnected).
    static const GLFWvidmode* PrimaryVideoMode();
    int GetWindowsVersion();
    void SetWindowIcon(GLFWwindow* target);
    void SetSwapInterval(bool enabled);

    static void OnWindowSize(GLFWwindow* window, int width, int height);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursorPos(GLFWwindow* window, double x, double y);
    static void OnScroll(GLFWwindow* window, double xOffset, double yOffset);
    static void OnGlfwError(int code, const char* description);
    // Full screen: one of our windows lost the focus (noted for the main
    // loop, which asks where it went), or the hearts' window was iconified
    // (the screensaver ends).
    static void OnWindowFocus(GLFWwindow* window, int focused);
    static void OnWindowIconify(GLFWwindow* window, int iconified);

    GLFWwindow* window;
    CCommandLine* commandLine;
    // Set by OnWindowFocus, cleared by the main loop once it has looked.
    bool focusLeftOurWindow = false;
};

// The size of the --window window (resizable, GLFW's default).
const int kWindowedWidth = 800;
const int kWindowedHeight = 600;

// Sets windowWidth, windowHeight and windowAspect together.
void SetWindowSize(int width, int height);
