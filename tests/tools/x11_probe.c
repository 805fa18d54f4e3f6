/* Small X11 client for the tests: what xdotool cannot do.
 *
 *   x11_probe close WINDOW         asks the window to close, as a window
 *                                  manager does (WM_PROTOCOLS/WM_DELETE_WINDOW)
 *   x11_probe cursor-hidden        exit 0 when the pointer's current cursor
 *                                  image is fully transparent, 1 when visible
 *   x11_probe viewable WINDOW      exit 0 when the window exists and is viewable
 *   x11_probe cursor-at X Y        moves the pointer to (X, Y) on the screen and
 *                                  prints the cursor shown there: "cursor WxH
 *                                  hot X,Y pixels HASH visible|hidden"; windows
 *                                  without a cursor of their own show their
 *                                  parent's, so two places compare
 *   x11_probe icon WINDOW          prints the window's _NET_WM_ICON: "none", or
 *                                  "icon TYPE FORMAT COUNT HASH" (TYPE the
 *                                  atom's name, COUNT items, HASH of the items)
 *   x11_probe set-icon WINDOW SEED sets a 2x2 _NET_WM_ICON made from SEED
 *   x11_probe iconify WINDOW       does what a window manager does to iconify a
 *                                  window: WM_STATE IconicState, then unmaps it
 *   x11_probe iconic WINDOW        exit 0 when the window's WM_STATE says
 *                                  IconicState, 1 otherwise
 *   x11_probe focus                prints the top-level window (a child of the
 *                                  root) that holds the input focus, in decimal;
 *                                  0 for none, the root or PointerRoot
 *   x11_probe window NAME X Y W H  maps a plain window of its own named NAME at
 *                                  (X, Y), W x H, prints its id in decimal and
 *                                  keeps it until killed: another program's
 *                                  window, to take the focus
 *
 * WINDOW is decimal or 0x-prefixed hexadecimal. Exit 1 when the window does not
 * exist, 2 on bad usage or no display.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int ignore_errors(Display *display, XErrorEvent *event) {
    (void)display;
    (void)event;
    return 0;
}

static int send_close(Display *display, Window window) {
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event)) return 1;
    XSync(display, False);
    return 0;
}

static int cursor_hidden(Display *display) {
    int event_base, error_base;
    if (!XFixesQueryExtension(display, &event_base, &error_base)) return 2;
    XFixesCursorImage *image = XFixesGetCursorImage(display);
    if (!image) return 2;
    int visible = 0;
    for (int i = 0; i < image->width * image->height; ++i) {
        if ((image->pixels[i] >> 24) & 0xFF) visible = 1;
    }
    printf("cursor %dx%d %s\n", image->width, image->height, visible ? "visible" : "hidden");
    XFree(image);
    return visible ? 1 : 0;
}

/* FNV-1a over the low 32 bits of each item, as X sends them. */
static unsigned long hash_items(const unsigned long *items, unsigned long count) {
    unsigned long hash = 2166136261UL;
    for (unsigned long i = 0; i < count; ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (items[i] >> shift) & 0xFF;
            hash = (hash * 16777619UL) & 0xFFFFFFFFUL;
        }
    }
    return hash;
}

static int cursor_at(Display *display, int x, int y) {
    int event_base, error_base;
    if (!XFixesQueryExtension(display, &event_base, &error_base)) return 2;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XSync(display, False);
    XFixesCursorImage *image = XFixesGetCursorImage(display);
    if (!image) return 2;
    const unsigned long count = (unsigned long)image->width * image->height;
    int visible = 0;
    for (unsigned long i = 0; i < count; ++i) {
        if ((image->pixels[i] >> 24) & 0xFF) visible = 1;
    }
    printf("cursor %dx%d hot %d,%d pixels %08lx %s\n", image->width, image->height, image->xhot, image->yhot,
           hash_items(image->pixels, count), visible ? "visible" : "hidden");
    XFree(image);
    return 0;
}

/* One property of a window, as XGetWindowProperty gives it; errors from a
 * window that went away are ignored. */
struct property {
    Atom type;
    int format;
    unsigned long count;
    unsigned char *value;
};

static int read_property(Display *display, Window window, Atom name, long length, Atom wanted_type,
                         struct property *out) {
    unsigned long after = 0;
    out->type = None;
    out->format = 0;
    out->count = 0;
    out->value = NULL;
    XSetErrorHandler(ignore_errors);
    return XGetWindowProperty(display, window, name, 0, length, False, wanted_type, &out->type, &out->format,
                              &out->count, &after, &out->value) == Success;
}

static int icon(Display *display, Window window) {
    struct property icon_property;
    if (!read_property(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0x1000000, AnyPropertyType,
                       &icon_property)) {
        return 1;
    }
    const Atom type = icon_property.type;
    const int format = icon_property.format;
    const unsigned long count = icon_property.count;
    unsigned char *value = icon_property.value;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    if (type == None) {
        printf("none\n");
    } else {
        char *name = XGetAtomName(display, type);
        /* Format 32 arrives as longs; 8 and 16 are hashed as they are. */
        unsigned long hash = format == 32 ? hash_items((const unsigned long *)value, count) : 0;
        printf("icon %s %d %lu %08lx\n", name ? name : "?", format, count, hash);
        if (name) XFree(name);
    }
    if (value) XFree(value);
    return 0;
}

static int set_icon(Display *display, Window window, unsigned long seed) {
    unsigned long items[2 + 4] = {2, 2};
    for (int i = 0; i < 4; ++i) items[2 + i] = 0xFF000000UL | ((seed * 2654435761UL + (unsigned long)i) & 0xFFFFFF);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    (unsigned char *)items, 6);
    XSync(display, False);
    return 0;
}

static int iconify(Display *display, Window window) {
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    long state[2] = {IconicState, None};
    XChangeProperty(display, window, wm_state, wm_state, 32, PropModeReplace, (unsigned char *)state, 2);
    XUnmapWindow(display, window);
    XSync(display, False);
    return 0;
}

static int iconic(Display *display, Window window) {
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    struct property state;
    if (!read_property(display, window, wm_state, 2, wm_state, &state)) return 1;
    const int result =
        (state.type == wm_state && state.format == 32 && state.count >= 1 && ((long *)state.value)[0] == IconicState)
            ? 0
            : 1;
    if (state.value) XFree(state.value);
    return result;
}

static int focus(Display *display) {
    Window window = None, root = DefaultRootWindow(display);
    int revert = 0;
    XGetInputFocus(display, &window, &revert);
    /* Climb to the child of the root. */
    while (window != None && window != PointerRoot && window != root) {
        Window parent = None, ignored = None, *children = NULL;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &ignored, &parent, &children, &count)) break;
        if (children) XFree(children);
        if (parent == root) break;
        window = parent;
    }
    if (window == PointerRoot || window == root) window = None;
    printf("%lu\n", (unsigned long)window);
    return 0;
}

static int own_window(Display *display, const char *name, int x, int y, unsigned width, unsigned height) {
    XSetWindowAttributes attributes;
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    attributes.event_mask = KeyPressMask | ButtonPressMask | FocusChangeMask;
    const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, width, height, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, name);
    XMapRaised(display, window);
    XSync(display, False);
    printf("%lu\n", (unsigned long)window);
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event); /* until killed, or the server goes */
    }
}

static int viewable(Display *display, Window window) {
    XWindowAttributes attributes;
    XSetErrorHandler(ignore_errors);
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    return attributes.map_state == IsViewable ? 0 : 1;
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: x11_probe close WINDOW | cursor-hidden | viewable WINDOW | cursor-at X Y |"
                        " icon WINDOW | set-icon WINDOW SEED | iconify WINDOW | iconic WINDOW | focus |"
                        " window NAME X Y W H\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x11_probe: cannot open display\n");
        return 2;
    }
    int result = 2;
    if (strcmp(argv[1], "close") == 0 && argc == 3) {
        result = send_close(display, (Window)strtoul(argv[2], NULL, 0));
    } else if (strcmp(argv[1], "cursor-hidden") == 0) {
        result = cursor_hidden(display);
    } else if (strcmp(argv[1], "viewable") == 0 && argc == 3) {
        result = viewable(display, (Window)strtoul(argv[2], NULL, 0));
    } else if (strcmp(argv[1], "cursor-at") == 0 && argc == 4) {
        result = cursor_at(display, atoi(argv[2]), atoi(argv[3]));
    } else if (strcmp(argv[1], "icon") == 0 && argc == 3) {
        result = icon(display, (Window)strtoul(argv[2], NULL, 0));
    } else if (strcmp(argv[1], "set-icon") == 0 && argc == 4) {
        result = set_icon(display, (Window)strtoul(argv[2], NULL, 0), strtoul(argv[3], NULL, 0));
    } else if (strcmp(argv[1], "iconify") == 0 && argc == 3) {
        result = iconify(display, (Window)strtoul(argv[2], NULL, 0));
    } else if (strcmp(argv[1], "iconic") == 0 && argc == 3) {
        result = iconic(display, (Window)strtoul(argv[2], NULL, 0));
    } else if (strcmp(argv[1], "focus") == 0 && argc == 2) {
        result = focus(display);
    } else if (strcmp(argv[1], "window") == 0 && argc == 7) {
        result = own_window(display, argv[2], atoi(argv[3]), atoi(argv[4]), (unsigned)atoi(argv[5]),
                            (unsigned)atoi(argv[6]));
    } else {
        fprintf(stderr, "x11_probe: unknown command\n");
    }
    XCloseDisplay(display);
    return result;
}
