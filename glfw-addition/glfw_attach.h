/* Attaching GLFW to a window that already exists.
 *
 * The window stays its owner's, and the result is a GLFW window with a GL
 * context that draws inside it. On X11 GLFW wraps the window itself, routes
 * its events to the window's callbacks while attached, and hands it back
 * unchanged when the record is destroyed (glfwDestroyWindow or
 * glfwTerminate) instead of destroying it. On Win32 GLFW draws in a child
 * window of its own inside it.
 *
 * Like glfw3native.h, define GLFW_EXPOSE_NATIVE_WIN32 or GLFW_EXPOSE_NATIVE_X11
 * before including this header to get the declaration for that platform.
 */
#ifndef CORVELLE_GLFW_ATTACH_H
#define CORVELLE_GLFW_ATTACH_H

#include <GLFW/glfw3.h>

#if defined(GLFW_EXPOSE_NATIVE_WIN32)
 #include <windows.h>
#endif
#if defined(GLFW_EXPOSE_NATIVE_X11)
 #include <X11/Xlib.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(GLFW_EXPOSE_NATIVE_WIN32)
/* Makes a child window of GLFW's own inside `parent`, which may belong to
 * another process, filling its client area, with a WGL context (sharing
 * objects with `share` when not null); the child does not follow later
 * changes of that size by itself. Returns null on failure, after reporting
 * GLFW's error. `parent` itself is never changed; destroying the GLFW window
 * destroys the child only. */
GLFWAPI GLFWwindow* glfwAttachWin32Window(HWND parent, GLFWwindow* share);
#endif

#if defined(GLFW_EXPOSE_NATIVE_X11)
/* Wraps the X window `handle`, which any client may own, with a GLX context
 * whose visual is the window's own. Returns null on failure, after reporting
 * GLFW's error. While attached, the events another client may select on the
 * window reach GLFW; X errors about the window (it may vanish at any moment)
 * do not end the process. */
GLFWAPI GLFWwindow* glfwAttachX11Window(Window handle, GLFWwindow* share);

/* Gives every attached X window back as GLFW found it, as glfwDestroyWindow
 * does: the cursor GLFW defined on it is removed and its _NET_WM_ICON is put
 * back as it was (or deleted if it had none). The records, their events and
 * contexts stay: this is for a process that ends next without tearing GLFW
 * down, since the X server keeps a window's cursor and properties after the
 * client that set them has gone. Does nothing when GLFW is not initialised. */
GLFWAPI void glfwHandBackX11Windows(void);
#endif

#ifdef __cplusplus
}
#endif

#endif /* CORVELLE_GLFW_ATTACH_H */
