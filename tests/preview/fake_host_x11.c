/* A stand-in for a screensaver host on X11: a top-level window with a small
 * child window, the preview area, that a screensaver started with "/p ID" is
 * to draw into.
 *
 *   fake_host_x11 [--take-buttons] [--argb] WIDTH HEIGHT X Y PREVIEW_WIDTH PREVIEW_HEIGHT
 *
 * The top-level (WIDTH x HEIGHT at 0,0) is filled with blue, the preview area
 * (at X,Y inside it) with green, both by the X server from their background
 * pixel. With --take-buttons the host selects ButtonPress on the preview area
 * itself, as a host that reacts to clicks does; X then refuses it to anyone
 * else. An InputOnly child, which no one can draw into, sits beside it.
 * With --argb the preview area is instead a top-level window of its own
 * (override-redirect, as a screensaver daemon's window is) over the blue one,
 * with a 32-bit visual that has alpha, filled with fully transparent black:
 * under a compositor, what lies beneath shows through wherever its alpha is.
 *
 * Standard output, once everything is mapped:
 *   preview ID          the preview area's window id (decimal)
 *   input-only ID       the InputOnly child's window id (decimal)
 * Then commands, one a line on standard input, each answered "done COMMAND":
 *   unmap | map | destroy        done to the preview area
 *   resize W H                   the preview area's new size
 *   cursor SHAPE                 the preview area gets the cursor of that
 *                                number in the cursor font (34 crosshair)
 *   quit                         the host ends (also at end of input)
 * Exit code 0; 2 on bad usage or no display.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static unsigned long pixel_of(Display *display, unsigned short r, unsigned short g, unsigned short b) {
    XColor color;
    memset(&color, 0, sizeof(color));
    color.red = r;
    color.green = g;
    color.blue = b;
    XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &color);
    return color.pixel;
}

static Window make_window(Display *display, Window parent, int x, int y, int width, int height,
                          unsigned long background) {
    Window window = XCreateSimpleWindow(display, parent, x, y, (unsigned)width, (unsigned)height, 0, 0,
                                        background);
    XMapWindow(display, window);
    return window;
}

/* Drops whatever X sent us (button presses on the preview area, for one). */
static void drain_events(Display *display) {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

/* A mapped override-redirect top-level of a 32-bit visual with alpha, fully
 * transparent; 0 when the server has no such visual. */
static Window make_argb_window(Display *display, int x, int y, int width, int height) {
    XVisualInfo wanted, *found;
    int count = 0;
    Window window = 0;
    memset(&wanted, 0, sizeof(wanted));
    wanted.screen = DefaultScreen(display);
    wanted.depth = 32;
    wanted.class = TrueColor;
    found = XGetVisualInfo(display, VisualScreenMask | VisualDepthMask | VisualClassMask, &wanted, &count);
    if (found && count > 0) {
        XSetWindowAttributes attributes;
        memset(&attributes, 0, sizeof(attributes));
        attributes.colormap = XCreateColormap(display, DefaultRootWindow(display), found[0].visual, AllocNone);
        attributes.background_pixel = 0;
        attributes.border_pixel = 0;
        attributes.override_redirect = True;
        window = XCreateWindow(display, DefaultRootWindow(display), x, y, (unsigned)width, (unsigned)height, 0, 32,
                               InputOutput, found[0].visual,
                               CWColormap | CWBackPixel | CWBorderPixel | CWOverrideRedirect, &attributes);
        XMapWindow(display, window);
    }
    if (found) XFree(found);
    return window;
}

static int run_command(Display *display, Window preview, const char *line) {
    unsigned width, height, shape;
    if (strcmp(line, "unmap") == 0) {
        XUnmapWindow(display, preview);
    } else if (strcmp(line, "map") == 0) {
        XMapWindow(display, preview);
    } else if (strcmp(line, "destroy") == 0) {
        XDestroyWindow(display, preview);
    } else if (sscanf(line, "resize %u %u", &width, &height) == 2) {
        XResizeWindow(display, preview, width, height);
    } else if (sscanf(line, "cursor %u", &shape) == 1) {
        XDefineCursor(display, preview, XCreateFontCursor(display, shape));
    } else if (strcmp(line, "quit") == 0) {
        return 0;
    } else {
        fprintf(stderr, "fake_host_x11: unknown command %s\n", line);
        return 1;
    }
    XSync(display, False);
    printf("done %s\n", line);
    fflush(stdout);
    return 1;
}

int main(int argc, char **argv) {
    int take_buttons = 0, argb = 0;
    int arg = 1;
    for (; arg < argc; ++arg) {
        if (strcmp(argv[arg], "--take-buttons") == 0)
            take_buttons = 1;
        else if (strcmp(argv[arg], "--argb") == 0)
            argb = 1;
        else
            break;
    }
    if (argc - arg != 6) {
        fprintf(stderr, "usage: fake_host_x11 [--take-buttons] [--argb] WIDTH HEIGHT X Y PREVIEW_WIDTH PREVIEW_HEIGHT\n");
        return 2;
    }
    int v[6];
    for (int i = 0; i < 6; ++i) v[i] = atoi(argv[arg + i]);

    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "fake_host_x11: cannot open display\n");
        return 2;
    }
    const unsigned long blue = pixel_of(display, 0, 0, 0xFFFF);
    const unsigned long green = pixel_of(display, 0, 0xFFFF, 0);
    Window top = make_window(display, DefaultRootWindow(display), 0, 0, v[0], v[1], blue);
    Window preview = argb ? make_argb_window(display, v[2], v[3], v[4], v[5])
                          : make_window(display, top, v[2], v[3], v[4], v[5], green);
    if (!preview) {
        fprintf(stderr, "fake_host_x11: the server has no 32-bit visual with alpha\n");
        return 2;
    }
    if (take_buttons) XSelectInput(display, preview, ButtonPressMask | ButtonReleaseMask);
    Window input_only = XCreateWindow(display, top, 0, 0, 8, 8, 0, 0, InputOnly, CopyFromParent, 0, NULL);
    XMapWindow(display, input_only);
    XSync(display, False);

    printf("preview %lu\ninput-only %lu\n", (unsigned long)preview, (unsigned long)input_only);
    fflush(stdout);

    char line[256];
    size_t used = 0;
    for (;;) {
        struct pollfd fds[2] = {{0, POLLIN, 0}, {ConnectionNumber(display), POLLIN, 0}};
        drain_events(display);
        if (poll(fds, 2, -1) < 0) continue;
        if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
        char c;
        if (read(0, &c, 1) != 1) break;
        if (c != '\n' && used + 1 < sizeof(line)) {
            line[used++] = c;
            continue;
        }
        line[used] = '\0';
        used = 0;
        if (!run_command(display, preview, line)) break;
    }
    XCloseDisplay(display);
    return 0;
}
