// glfwAttachX11Window: a GLFW window that draws inside an X window that
// another client made (a screensaver daemon's window, a preview area).
//
// As on Windows (win32_attach_window.c), the attach makes a child window of
// our own inside the named window, at (0, 0) with its size, and GLFW draws
// into the child. The child is ours: its visual (one that GLX can draw with,
// TrueColor and without an alpha channel, so a compositor shows it opaque),
// its colormap, its cursor and its properties (GLFW's icon). The named window
// itself is never changed: this client only selects, for itself, the events
// it needs there (its size, and the keys reported on it while it has the
// focus), which leaves every other client's selection as it was. X has no
// request that reads a window's cursor, so nothing taken could have been
// given back; now nothing is taken. The child is destroyed with the GLFW
// window, by glfwEndX11Attachments, or by the X server when our connection
// closes; if the owner destroys its window first, the child goes with it.
//
// The bare root window has no owner to draw it again, and a child over it
// would be a top-level window: the root is drawn into directly, as the
// screensaver always did (its visual is then the root's), and it gets neither
// our cursor nor our icon. glfwEndX11Attachments clears it to its own
// background at the end, so that no frozen frame stays on the desktop.
//
// The child never grows beyond what GL can draw (GL_MAX_VIEWPORT_DIMS, read
// once the context exists) nor beyond the largest frame the X connection can
// carry: a larger window gets a child of the largest size that works, at its
// top left.
//
// The owner may destroy its window at any moment, and every later request
// about it, our child or the child's GLX drawable then fails. Xlib's default
// error handler would end the process with exit code 1, so errors about those
// are ignored; all other errors go to the handler that was in place before.
// Another client can destroy GLFW's own windows just as well, so the same
// holds for them (x11-destroyed-window.patch puts the handler in place when
// GLFW makes one, and turns their DestroyNotify into a close request).
#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // POLLRDHUP
#endif

#include "attach_window.h"

#include "glfw_attach.h"

#include <limits.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>

// The events GLFW selects on its own windows
#define CHILD_EVENT_MASK (StructureNotifyMask | KeyPressMask | KeyReleaseMask | \
                          PointerMotionMask | ButtonPressMask | ButtonReleaseMask | \
                          ExposureMask | FocusChangeMask | VisibilityChangeMask | \
                          EnterWindowMask | LeaveWindowMask | PropertyChangeMask)

// What this client selects on the named window: its size (ConfigureNotify)
// and its end, and the keys X reports on it while it has the focus and the
// pointer is outside our child (or that another client sends to it). X lets
// only one client select ButtonPress; our child covers the window, so the
// buttons reach the child anyway.
#define PARENT_EVENT_MASK (StructureNotifyMask | KeyPressMask | KeyReleaseMask)

// The same events on the root window, drawn into directly, except ButtonPress
#define ROOT_EVENT_MASK (StructureNotifyMask | KeyPressMask | KeyReleaseMask | \
                         PointerMotionMask | ButtonReleaseMask | ExposureMask | \
                         FocusChangeMask | VisibilityChangeMask | \
                         EnterWindowMask | LeaveWindowMask | PropertyChangeMask)

// The largest side of an X window (positions and sizes travel as 16-bit
// values), and the largest frame, in bytes at 4 bytes a pixel, that is put
// through the X connection: beyond 2^31 bytes the software renderer's image
// sizes overflow, and libxcb aborted on the first buffer swap.
#define LARGEST_X_SIDE 32767
#define LARGEST_FRAME_BYTES ((double) INT_MAX)

// The error handler that was in place before ours
static XErrorHandler previousErrorHandler;

// Whether the resource is a window of GLFW's (an attached child, the root
// window drawn into, or one of its own), its GLX drawable, or the window an
// attached child lives in
static GLFWbool isWindowResource(XID resource)
{
    _GLFWwindow* window;

    for (window = _glfw.windowListHead;  window;  window = window->next)
    {
        if (window->x11.handle && resource == window->x11.handle)
            return GLFW_TRUE;
        if (window->x11.attachedParent && resource == window->x11.attachedParent)
            return GLFW_TRUE;
        if (window->context.glx.window && resource == window->context.glx.window)
            return GLFW_TRUE;
    }

    return GLFW_FALSE;
}

static int handleWindowError(Display* display, XErrorEvent* event)
{
    if (display == _glfw.x11.display && isWindowResource(event->resourceid))
        return 0;

    if (previousErrorHandler)
        return previousErrorHandler(display, event);
    return 0;
}

void _glfwKeepWindowErrorsNonFatalX11(void)
{
    const XErrorHandler current = XSetErrorHandler(handleWindowError);
    if (current != handleWindowError)
        previousErrorHandler = current;
}

// The window's attributes, or false (after reporting GLFW's error) when the
// handle is no window this client could draw into
static GLFWbool readWindowAttributes(Window handle, XWindowAttributes* attributes)
{
    Status status;

    _glfwGrabErrorHandlerX11();
    status = XGetWindowAttributes(_glfw.x11.display, handle, attributes);
    _glfwReleaseErrorHandlerX11();

    if (!status || _glfw.x11.errorCode != Success)
    {
        _glfwInputErrorX11(GLFW_PLATFORM_ERROR,
                           "X11: Failed to read the attributes of the window to attach");
        return GLFW_FALSE;
    }

    if (attributes->class != InputOutput)
    {
        _glfwInputError(GLFW_PLATFORM_ERROR,
                        "X11: Cannot draw into an InputOnly window");
        return GLFW_FALSE;
    }

    return GLFW_TRUE;
}

// The size our child takes in a window of the given size: the same, but no
// larger than GL and the X connection can draw
static void clampChildSize(const _GLFWwindow* window, int* width, int* height)
{
    if (*width > window->x11.largestWidth)
        *width = window->x11.largestWidth;
    if (*height > window->x11.largestHeight)
        *height = window->x11.largestHeight;
    if ((double) *width * (double) *height * 4.0 > LARGEST_FRAME_BYTES)
        *height = (int) (LARGEST_FRAME_BYTES / 4.0 / (double) *width);
    if (*width < 1)
        *width = 1;
    if (*height < 1)
        *height = 1;
}

// The visual (and its depth) that GLFW's own chooser picks for these hints
// among the GLXFBConfigs of opaque TrueColor visuals; false (after GLFW's
// error) when there is none
static GLFWbool chooseChildVisual(const _GLFWfbconfig* fbconfig, const _GLFWctxconfig* ctxconfig,
                                  Visual** visual, int* depth)
{
    _GLFWwndconfig wndconfig;

    memset(&wndconfig, 0, sizeof(wndconfig));
    wndconfig.x11.opaqueVisual = GLFW_TRUE;
    return _glfwChooseVisualGLX(&wndconfig, ctxconfig, fbconfig, visual, depth);
}

// A 1 x 1 child of `parent`, not yet mapped, with the visual and a colormap
// of its own and GLFW's events; false (after reporting GLFW's error) when the
// parent is gone.
static GLFWbool createChildWindow(_GLFWwindow* window, Window parent,
                                  Visual* visual, int depth)
{
    XSetWindowAttributes attributes;

    window->x11.colormap = XCreateColormap(_glfw.x11.display, _glfw.x11.root,
                                           visual, AllocNone);

    memset(&attributes, 0, sizeof(attributes));
    attributes.colormap = window->x11.colormap;
    // No background: until our first frame the window's own content shows
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask = CHILD_EVENT_MASK;

    _glfwGrabErrorHandlerX11();
    window->x11.handle = XCreateWindow(_glfw.x11.display, parent, 0, 0, 1, 1, 0,
                                       depth, InputOutput, visual,
                                       CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask,
                                       &attributes);
    XSelectInput(_glfw.x11.display, parent, PARENT_EVENT_MASK);
    _glfwReleaseErrorHandlerX11();

    if (_glfw.x11.errorCode != Success)
    {
        _glfwInputErrorX11(GLFW_PLATFORM_ERROR,
                           "X11: Failed to create a child window in the window to attach to");
        return GLFW_FALSE;
    }

    XSaveContext(_glfw.x11.display, window->x11.handle, _glfw.x11.context, (XPointer) window);
    window->x11.parent = parent;
    window->x11.width = 1;
    window->x11.height = 1;
    return GLFW_TRUE;
}

// The largest viewport the context can draw (GL_MAX_VIEWPORT_DIMS) narrows
// the child's largest size. Then the child takes the parent's size, as far
// as it can, and is shown. The context made its drawable while the child was
// 1 x 1, and would keep drawing at that size until a buffer swap: one swap
// of a clear (black) frame makes it read the new size. The context is
// current only meanwhile.
static void readViewportLimitAndShow(_GLFWwindow* window, int width, int height)
{
    typedef void (*GetIntegervFn)(unsigned int, int*);
    typedef void (*ClearFn)(unsigned int);
    const unsigned int MAX_VIEWPORT_DIMS = 0x0D3A;
    const unsigned int COLOR_BUFFER_BIT = 0x00004000;
    GLFWwindow* previous = glfwGetCurrentContext();
    GetIntegervFn getIntegerv = NULL;
    ClearFn clear = NULL;
    int dims[2] = {0, 0};

    if (window->context.client != GLFW_NO_API)
    {
        glfwMakeContextCurrent((GLFWwindow*) window);
        getIntegerv = (GetIntegervFn) glfwGetProcAddress("glGetIntegerv");
        clear = (ClearFn) glfwGetProcAddress("glClear");
        if (getIntegerv)
            getIntegerv(MAX_VIEWPORT_DIMS, dims);
    }

    if (dims[0] > 0 && dims[0] < window->x11.largestWidth)
        window->x11.largestWidth = dims[0];
    if (dims[1] > 0 && dims[1] < window->x11.largestHeight)
        window->x11.largestHeight = dims[1];
    clampChildSize(window, &width, &height);

    _glfwGrabErrorHandlerX11();
    XResizeWindow(_glfw.x11.display, window->x11.handle,
                  (unsigned int) width, (unsigned int) height);
    XMapWindow(_glfw.x11.display, window->x11.handle);
    _glfwReleaseErrorHandlerX11();

    if (window->context.client != GLFW_NO_API)
    {
        // The clear colour is still the default, (0, 0, 0, 0)
        if (clear)
            clear(COLOR_BUFFER_BIT);
        window->context.swapBuffers(window);
        glfwMakeContextCurrent(previous);
    }
}

// Our child takes the parent's size, as far as it can
static void followParentSize(_GLFWwindow* window, int width, int height)
{
    clampChildSize(window, &width, &height);
    _glfwGrabErrorHandlerX11();
    XResizeWindow(_glfw.x11.display, window->x11.handle,
                  (unsigned int) width, (unsigned int) height);
    _glfwReleaseErrorHandlerX11();
}

GLFWbool _glfwHandleAttachedParentEventX11(XEvent* event)
{
    _GLFWwindow* window;

    for (window = _glfw.windowListHead;  window;  window = window->next)
    {
        if (!window->x11.attachedParent || event->xany.window != window->x11.attachedParent)
            continue;

        switch (event->type)
        {
            case ConfigureNotify:
                followParentSize(window, event->xconfigure.width, event->xconfigure.height);
                return GLFW_TRUE;

            case KeyPress:
            case KeyRelease:
                // Handled as our child's own keys
                event->xany.window = window->x11.handle;
                return GLFW_FALSE;

            default:
                // Our child is destroyed or hidden with its parent, and
                // hears of it itself
                return GLFW_TRUE;
        }
    }

    return GLFW_FALSE;
}

void _glfwDestroyAttachedChildX11(_GLFWwindow* window)
{
    _glfwGrabErrorHandlerX11();
    // The GLX drawable first: the server destroys it with the window, and
    // GLFW's context would later ask for the destruction of one that is gone
    if (window->context.glx.window)
    {
        if (glfwGetCurrentContext() == (GLFWwindow*) window)
            glfwMakeContextCurrent(NULL);
        glXDestroyWindow(_glfw.x11.display, window->context.glx.window);
        window->context.glx.window = None;
    }
    XSelectInput(_glfw.x11.display, window->x11.attachedParent, NoEventMask);
    XDeleteContext(_glfw.x11.display, window->x11.handle, _glfw.x11.context);
    XDestroyWindow(_glfw.x11.display, window->x11.handle);
    // Synchronises: errors about a parent that is already gone arrive while
    // they are still known as ours
    _glfwReleaseErrorHandlerX11();

    window->x11.handle = (Window) 0;
    window->x11.attachedParent = (Window) 0;
}

GLFWAPI void glfwEndX11Attachments(void)
{
    _GLFWwindow* window;

    // Also called on the way out of a process that never initialised GLFW
    if (!_glfw.initialized)
        return;

    for (window = _glfw.windowListHead;  window;  window = window->next)
    {
        if (window->x11.attachedParent && window->x11.handle)
            _glfwDestroyAttachedChildX11(window);
        else if (window->x11.attached && window->x11.handle == _glfw.x11.root)
        {
            // The root's own background again; clients that draw on the
            // root (a desktop) hear of it through Expose events
            _glfwGrabErrorHandlerX11();
            XClearArea(_glfw.x11.display, _glfw.x11.root, 0, 0, 0, 0, True);
            _glfwReleaseErrorHandlerX11();
        }
    }
}

GLFWAPI int glfwX11ConnectionLost(void)
{
    struct pollfd connection;
    Display* display = _glfw.x11.display;

    if (!display)
        return GLFW_FALSE;

    connection.fd = ConnectionNumber(display);
    connection.events = POLLIN | POLLRDHUP;
    connection.revents = 0;
    if (poll(&connection, 1, 0) <= 0)
        return GLFW_FALSE;
    return (connection.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) ? GLFW_TRUE : GLFW_FALSE;
}

GLFWbool _glfwAttachCreateNativeContext(_GLFWwindow* window,
                                        const _GLFWctxconfig* ctxconfig,
                                        const _GLFWfbconfig* fbconfig)
{
    if (!_glfwInitGLX())
        return GLFW_FALSE;
    return _glfwCreateContextGLX(window, ctxconfig, fbconfig);
}

// The bare root window, drawn into directly with its own visual
static GLFWwindow* attachRootWindow(const XWindowAttributes* attributes,
                                    const _GLFWctxconfig* ctxconfig,
                                    const _GLFWfbconfig* fbconfig)
{
    Window child;
    _GLFWwindow* window = _glfwAttachNewRecord();

    window->x11.handle = _glfw.x11.root;
    window->x11.attached = GLFW_TRUE;
    window->x11.attachedVisual = XVisualIDFromVisual(attributes->visual);
    window->x11.width = attributes->width;
    window->x11.height = attributes->height;
    window->x11.parent = None;

    XSaveContext(_glfw.x11.display, _glfw.x11.root, _glfw.x11.context, (XPointer) window);
    XSelectInput(_glfw.x11.display, _glfw.x11.root, ROOT_EVENT_MASK);
    // BadAccess when another client holds ButtonPress; the selection above
    // then stays in place
    _glfwGrabErrorHandlerX11();
    XSelectInput(_glfw.x11.display, _glfw.x11.root, ROOT_EVENT_MASK | ButtonPressMask);
    XTranslateCoordinates(_glfw.x11.display, _glfw.x11.root, _glfw.x11.root, 0, 0,
                          &window->x11.xpos, &window->x11.ypos, &child);
    _glfwReleaseErrorHandlerX11();

    return _glfwAttachFinish(window, ctxconfig, fbconfig);
}

GLFWAPI GLFWwindow* glfwAttachX11Window(Window handle, GLFWwindow* share)
{
    _GLFWfbconfig fbconfig;
    _GLFWctxconfig ctxconfig;
    XWindowAttributes attributes;
    _GLFWwindow* window;
    GLFWwindow* result;
    Visual* visual = NULL;
    int depth = 0, width, height;

    _GLFW_REQUIRE_INIT_OR_RETURN(NULL);

    if (!_glfwAttachReadHints(share, &fbconfig, &ctxconfig))
        return NULL;
    if (!readWindowAttributes(handle, &attributes))
        return NULL;

    _glfwKeepWindowErrorsNonFatalX11();

    if (handle == _glfw.x11.root)
        return attachRootWindow(&attributes, &ctxconfig, &fbconfig);

    if (!_glfwInitGLX())
        return NULL;
    if (!chooseChildVisual(&fbconfig, &ctxconfig, &visual, &depth))
        return NULL;

    window = _glfwAttachNewRecord();
    window->x11.attachedParent = handle;
    window->x11.largestWidth = LARGEST_X_SIDE;
    window->x11.largestHeight = LARGEST_X_SIDE;
    window->x11.attachedVisual = XVisualIDFromVisual(visual);
    if (!createChildWindow(window, handle, visual, depth))
    {
        glfwDestroyWindow((GLFWwindow*) window);
        return NULL;
    }

    // The context is made while the child is 1 x 1: its drawable never has a
    // size that GL cannot draw
    result = _glfwAttachFinish(window, &ctxconfig, &fbconfig);
    if (!result)
        return NULL;

    // The parent's size now, which may have changed meanwhile; the
    // ConfigureNotify of our child then tells GLFW's size callbacks
    width = attributes.width;
    height = attributes.height;
    _glfwGrabErrorHandlerX11();
    if (XGetWindowAttributes(_glfw.x11.display, handle, &attributes))
    {
        width = attributes.width;
        height = attributes.height;
    }
    _glfwReleaseErrorHandlerX11();
    readViewportLimitAndShow(window, width, height);

    return result;
}

GLFWAPI int glfwX11WindowObscured(GLFWwindow* handle)
{
    _GLFWwindow* window = (_GLFWwindow*) handle;
    _GLFW_REQUIRE_INIT_OR_RETURN(GLFW_FALSE);
    return window->x11.obscured;
}
