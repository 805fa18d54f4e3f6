// glfwAttachWin32Window: a GLFW window that draws inside a window another
// owner made, usually in another process (a screensaver host's preview area).
//
// The owner's window itself cannot be taken over across processes: its window
// procedure is an address in the owner's process and may not be replaced from
// outside, and neither Windows nor Wine lets another process set its pixel
// format. So the attach makes a child window of GLFW's own class inside it,
// filling its client area. This process owns the child: its pixel format, its
// context and its window procedure (GLFW's own) are ours, and the owner's
// window is never changed. Destroying the GLFW window destroys the child as
// GLFW destroys any window it made; if the owner destroys its window first,
// the child goes with it.
#include "attach_window.h"

#include "glfw_attach.h"

// A plain child: no border, drawn over neither its siblings nor children.
#define ATTACHED_STYLE (WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)
// Making or destroying the child sends the owner's window no WM_PARENTNOTIFY:
// a message to another process would wait until that process answers.
#define ATTACHED_EX_STYLE WS_EX_NOPARENTNOTIFY

// A child of GLFW's window class at (0, 0) with the parent's client size, or
// null (after reporting GLFW's error)
static HWND createChildWindow(HWND parent, RECT* area)
{
    HWND child;

    if (!GetClientRect(parent, area))
    {
        _glfwInputErrorWin32(GLFW_PLATFORM_ERROR,
                             "Win32: Failed to read the client area of the window to attach to");
        return NULL;
    }

    // No window configuration as the creation parameter: GLFW's procedure
    // then treats the child like its helper window until the record is set
    child = CreateWindowExW(ATTACHED_EX_STYLE,
                            _GLFW_WNDCLASSNAME,
                            L"",
                            ATTACHED_STYLE,
                            0, 0,
                            area->right - area->left,
                            area->bottom - area->top,
                            parent,
                            NULL,
                            _glfw.win32.instance,
                            NULL);
    if (!child)
    {
        _glfwInputErrorWin32(GLFW_PLATFORM_ERROR,
                             "Win32: Failed to create a child window in the window to attach to");
    }

    return child;
}

// The window attributes follow the styles of the native window
static void readStyleAttributes(_GLFWwindow* window)
{
    const HWND handle = window->win32.handle;
    const DWORD style = (DWORD) GetWindowLongW(handle, GWL_STYLE);
    const DWORD exStyle = (DWORD) GetWindowLongW(handle, GWL_EXSTYLE);

    window->resizable = (style & WS_THICKFRAME) ? GLFW_TRUE : GLFW_FALSE;
    window->decorated = (style & (WS_BORDER | WS_THICKFRAME)) ? GLFW_TRUE : GLFW_FALSE;
    window->floating = (exStyle & WS_EX_TOPMOST) ? GLFW_TRUE : GLFW_FALSE;
    window->win32.maximized = IsZoomed(handle) ? GLFW_TRUE : GLFW_FALSE;
    window->win32.iconified = IsIconic(handle) ? GLFW_TRUE : GLFW_FALSE;
}

GLFWbool _glfwAttachCreateNativeContext(_GLFWwindow* window,
                                        const _GLFWctxconfig* ctxconfig,
                                        const _GLFWfbconfig* fbconfig)
{
    if (!_glfwInitWGL())
        return GLFW_FALSE;
    return _glfwCreateContextWGL(window, ctxconfig, fbconfig);
}

GLFWAPI GLFWwindow* glfwAttachWin32Window(HWND parent, GLFWwindow* share)
{
    _GLFWfbconfig fbconfig;
    _GLFWctxconfig ctxconfig;
    _GLFWwindow* window;
    RECT area;
    HWND child;

    _GLFW_REQUIRE_INIT_OR_RETURN(NULL);

    if (!_glfwAttachReadHints(share, &fbconfig, &ctxconfig))
        return NULL;

    child = createChildWindow(parent, &area);
    if (!child)
        return NULL;

    window = _glfwAttachNewRecord();
    window->win32.handle = child;
    SetPropW(child, L"GLFW", window);

    // Later WM_SIZE messages report a change against this size
    window->win32.width = area.right - area.left;
    window->win32.height = area.bottom - area.top;
    readStyleAttributes(window);

    // From here on a failure destroys the record, and with it the child
    return _glfwAttachFinish(window, &ctxconfig, &fbconfig);
}
