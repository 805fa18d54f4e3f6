// The platform-independent steps of attaching GLFW to an existing window.
#include "attach_window.h"

GLFWbool _glfwAttachReadHints(GLFWwindow* share,
                              _GLFWfbconfig* fbconfig,
                              _GLFWctxconfig* ctxconfig)
{
    _GLFWwindow* shared = (_GLFWwindow*) share;

    *fbconfig = _glfw.hints.framebuffer;
    *ctxconfig = _glfw.hints.context;
    ctxconfig->share = shared;

    if (shared &&
        (ctxconfig->client == GLFW_NO_API ||
         shared->context.client == GLFW_NO_API))
    {
        _glfwInputError(GLFW_NO_WINDOW_CONTEXT, NULL);
        return GLFW_FALSE;
    }

    return _glfwIsValidContextConfig(ctxconfig);
}

_GLFWwindow* _glfwAttachNewRecord(void)
{
    _GLFWwindow* window = _glfwNewWindowRecord();

    // No monitor and no video mode: an attached window counts as windowed
    window->autoIconify = _glfw.hints.window.autoIconify;

    return window;
}

// The context of an attached window comes from the window system's own API
// (GLX, WGL), the one the screensaver asks for; EGL and OSMesa are refused
static GLFWbool createContext(_GLFWwindow* window,
                              const _GLFWctxconfig* ctxconfig,
                              const _GLFWfbconfig* fbconfig)
{
    if (ctxconfig->client == GLFW_NO_API)
        return GLFW_TRUE;

    if (ctxconfig->source != GLFW_NATIVE_CONTEXT_API)
    {
        _glfwInputError(GLFW_API_UNAVAILABLE,
                        "An attached window takes only the native context creation API");
        return GLFW_FALSE;
    }

    if (!_glfwAttachCreateNativeContext(window, ctxconfig, fbconfig))
        return GLFW_FALSE;

    return _glfwRefreshContextAttribs(window, ctxconfig);
}

GLFWwindow* _glfwAttachFinish(_GLFWwindow* window,
                              const _GLFWctxconfig* ctxconfig,
                              const _GLFWfbconfig* fbconfig)
{
    if (!createContext(window, ctxconfig, fbconfig))
    {
        glfwDestroyWindow((GLFWwindow*) window);
        return NULL;
    }

    return (GLFWwindow*) window;
}
