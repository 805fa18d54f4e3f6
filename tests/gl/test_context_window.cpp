/*
 * Opens a hidden 16 by 16 GLFW window under the screensaver's hints, makes its context current,
 * then runs the GL loader and stores its result.
 */
#include "tests/gl/test_context_window.h"

#include <GLFW/glfw3.h>

#include "gl/gl_loader.h"

GLFWwindow* OpenTestContextWindow(int* loaderResult) {
    if (!glfwInit()) return nullptr;
    ApplyScreensaverWindowHints();  // the screensaver's own context
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(16, 16, "Corvelle GL test", nullptr, nullptr);
    if (window == nullptr) return nullptr;
    // The loader runs only after this, since it needs a current context.
    glfwMakeContextCurrent(window);
    *loaderResult = GLLoaderInit();
    return window;
}
