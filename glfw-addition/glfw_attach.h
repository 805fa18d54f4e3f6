/* Attaching GLFW to a window that already exists.
 *
 * The window stays its owner's, and the result is a GLFW window with a GL
 * context that draws inside it: in a child window of GLFW's own that fills
 * it (on X11 the bare root window, which has no owner, is drawn into
 * directly). The owner's window is never changed; destroying the GLFW window
 * (glfwDestroyWindow or glfwTerminate) destroys the child only.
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
/* Makes a child window of GLFW's own inside the X window `handle`, which any
 * client may own, at (0, 0) with its size, and a GLX context for it (sharing
 * objects with `share` when not null). The child has an opaque TrueColor
 * visual of GLFW's choice, GLFW's events, cursor and icon; it follows the
 * window's size (ConfigureNotify), but never grows beyond what GL
 * (GL_MAX_VIEWPORT_DIMS) and the X connection can draw. On `handle` itself
 * this client only selects StructureNotify and the keys for itself. The root
 * window is wrapped instead, with its own visual, and gets neither cursor nor
 * icon. Returns null on failure, after reporting GLFW's error. X errors about
 * the window, the child or its drawable (the owner may destroy its window at
 * any moment) do not end the process. */
GLFWAPI GLFWwindow* glfwAttachX11Window(Window handle, GLFWwindow* share);

/* For a process that ends next without tearing GLFW down: destroys every
 * child that glfwAttachX11Window made, and clears an attached root window to
 * its own background (with Expose events), so that no frozen frame stays on
 * the desktop. Waits until the X server has done so. Does nothing when GLFW
 * is not initialised. */
GLFWAPI void glfwEndX11Attachments(void);

/* Whether GLFW's X connection is known to be broken: the server closed its
 * end (it ended or was killed). Safe in a signal handler (one poll of the
 * connection's socket); false when GLFW has no connection. */
GLFWAPI int glfwX11ConnectionLost(void);

/* Whether the window's last VisibilityNotify said it is fully obscured
 * (covered by other windows, or inside a window that is); false before any
 * such event. Any GLFW window on X11, attached or created. */
GLFWAPI int glfwX11WindowObscured(GLFWwindow* window);
#endif

#ifdef __cplusplus
}
#endif

#endif /* CORVELLE_GLFW_ATTACH_H */
