// glfwAttachX11Window against a real X server: the test's own X connection
// plays the host that owns the window; GLFW, on its own connection, is a
// second client, as the screensaver is.
// GoogleTest first: X11's headers define macros (None, Bool) that clash with it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include "glfw-addition/glfw_attach.h"
#include <GLFW/glfw3native.h>

namespace {

// Size of every window MakeHostWindow makes and of the area Pixels reads back; the tests compare
// the attached child's size against these.
const int kWidth = 48;
const int kHeight = 36;
// The host window's background; the drawing test expects none of it to show once the child has
// been cleared.
const unsigned long kHostBackground = 0x00FF00;  // green in a 24-bit TrueColor visual
// MakeHostWindow selects this on each host window, so it is the host's your_event_mask until a
// test adds ButtonPress.
const long kHostEvents = ExposureMask;           // what the host itself selects

// What the GLFW callbacks record, reset in SetUp. The -1 values and GLFW_KEY_UNKNOWN mean "not
// seen yet", and PollUntil waits for them to change.
struct Events {
    std::vector<int> errors;
    int width = 0, height = 0, sizeCalls = 0;
    int key = GLFW_KEY_UNKNOWN, keyAction = -1;
    int button = -1;
} g_events;

// Errors that reach the handler in place before GLFW's connection attached a window.
std::vector<XErrorEvent> g_hostErrors;

// Keeps a copy of each error, so the test can count them and check their error code and resource
// id.
int RecordHostError(Display*, XErrorEvent* event) {
    g_hostErrors.push_back(*event);
    return 0;
}

class AttachX11Test : public ::testing::Test {
protected:
    // The error callback is set before glfwInit so that errors raised during init are recorded
    // too. The host's connection is separate from the one GLFW opens.
    void SetUp() override {
        g_events = Events();
        g_hostErrors.clear();
        host = XOpenDisplay(nullptr);
        ASSERT_NE(host, nullptr);
        glfwSetErrorCallback([](int code, const char*) { g_events.errors.push_back(code); });
        ASSERT_TRUE(glfwInit());
    }

    // Resetting the handler to Xlib's default keeps RecordHostError from outliving the test that
    // installed it.
    void TearDown() override {
        glfwTerminate();
        XCloseDisplay(host);
        XSetErrorHandler(nullptr);
    }

    // A mapped window of the host, child of the root, with the given visual
    // (null: the default one) or class.
    Window MakeHostWindow(Visual* visual = nullptr, int depth = CopyFromParent, unsigned windowClass = InputOutput) {
        XSetWindowAttributes attributes;
        std::memset(&attributes, 0, sizeof(attributes));
        unsigned long mask = 0;
        // An InputOnly window may not be given a background, border or colormap, so these are set
        // only for InputOutput windows.
        if (windowClass == InputOutput) {
            attributes.background_pixel = kHostBackground;
            attributes.border_pixel = 0;
            mask |= CWBackPixel | CWBorderPixel;
            // A visual other than the root's needs a colormap of its own; the root's colormap
            // would not match it.
            if (visual != nullptr) {
                attributes.colormap = XCreateColormap(host, DefaultRootWindow(host), visual, AllocNone);
                mask |= CWColormap;
            }
        }
        const Window window = XCreateWindow(host, DefaultRootWindow(host), 0, 0, kWidth, kHeight, 0, depth,
                                            windowClass, visual, mask, &attributes);
        XSelectInput(host, window, kHostEvents);
        XMapWindow(host, window);
        // The sync makes sure the window exists and is mapped on the server before GLFW's
        // connection looks at it.
        XSync(host, False);
        return window;
    }

    // Callbacks are set only when the attach succeeds; each one writes its arguments into
    // g_events.
    GLFWwindow* Attach(Window window, GLFWwindow* share = nullptr) {
        GLFWwindow* attached = glfwAttachX11Window(window, share);
        if (attached != nullptr) {
            glfwSetWindowSizeCallback(attached, [](GLFWwindow*, int width, int height) {
                g_events.width = width;
                g_events.height = height;
                ++g_events.sizeCalls;
            });
            glfwSetKeyCallback(attached, [](GLFWwindow*, int key, int, int action, int) {
                g_events.key = key;
                g_events.keyAction = action;
            });
            glfwSetMouseButtonCallback(attached, [](GLFWwindow*, int button, int, int) { g_events.button = button; });
        }
        return attached;
    }

    XWindowAttributes Attributes(Window window) {
        XWindowAttributes attributes;
        std::memset(&attributes, 0, sizeof(attributes));
        // XGetWindowAttributes returns zero for a window that is gone, and the zeroed struct is
        // then returned.
        EXPECT_NE(XGetWindowAttributes(host, window, &attributes), 0);
        return attributes;
    }

    // The events some client other than the host has selected on the window.
    long OthersEvents(Window window) {
        // all_event_masks is the union over every client. With the host selecting Exposure and
        // GLFW selecting StructureNotify, KeyPress and KeyRelease, removing your_event_mask leaves
        // just GLFW's three.
        const XWindowAttributes attributes = Attributes(window);
        return attributes.all_event_masks & ~attributes.your_event_mask;
    }

    // The windows inside the host's window (ours, once attached).
    std::vector<Window> Children(Window window) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        // The list may be null when there are no children, so it is freed only when it is not
        // null.
        if (XQueryTree(host, window, &root, &parent, &children, &count) && children != nullptr) {
            result.assign(children, children + count);
        }
        if (children != nullptr) XFree(children);
        return result;
    }

    // Every pixel of the window as the host reads it back, as 0xRRGGBB.
    std::vector<unsigned long> Pixels(Window window) {
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage(host, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        // An empty result fails the caller's size check, not the pixel check.
        if (image == nullptr) return pixels;
        for (int y = 0; y < kHeight; ++y) {
            // The mask drops any bits above 24, so an alpha byte in a 32-bit pixel does not affect
            // the comparison.
            for (int x = 0; x < kWidth; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return pixels;
    }

    void SendToWindow(Window window, XEvent event, long mask) {
        // The same event value can go to any window because window and display are overwritten
        // here.
        event.xany.window = window;
        event.xany.display = host;
        // With propagate False and a nonzero mask, the event goes to the clients that selected
        // that mask on the window. For the host's window this can be GLFW's connection rather than
        // the host itself.
        XSendEvent(host, window, False, mask, &event);
        XSync(host, False);
    }

    // Polls until `done` holds; a generous limit keeps a fault from hanging the test.
    template <typename Condition>
    bool PollUntil(Condition done) {
        // Each round handles GLFW's events and syncs the host. The final done() tells the caller
        // whether the limit of 2000 rounds ran out first.
        for (int i = 0; i < 2000 && !done(); ++i) {
            glfwPollEvents();
            XSync(host, False);
        }
        return done();
    }

    Display* host = nullptr;
};

// The window's _NET_WM_ICON as the host reads it: empty when there is none.
std::vector<long> HostIcon(Display* host, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    std::vector<long> icon;
    // Reads up to 1 << 20 items. A missing property comes back with format 0, which gives an empty
    // icon.
    XGetWindowProperty(host, window, XInternAtom(host, "_NET_WM_ICON", False), 0, 1 << 20, False, AnyPropertyType,
                       &type, &format, &count, &after, &value);
    // Xlib returns format-32 data as an array of long, so count is the number of longs.
    if (value != nullptr && format == 32) icon.assign(reinterpret_cast<long*>(value), reinterpret_cast<long*>(value) + count);
    if (value != nullptr) XFree(value);
    return icon;
}

void SetHostIcon(Display* host, Window window, const std::vector<long>& icon) {
    // Format 32 takes the data as longs and the count as a number of items, matching what HostIcon
    // reads.
    XChangeProperty(host, window, XInternAtom(host, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
    XSync(host, False);
}

void SetSmallIcon(GLFWwindow* window) {
    // A 2 x 2 RGBA image. As _NET_WM_ICON it becomes width, height and four pixels, which is the 2
    // + 4 longs the icon test expects on the child.
    unsigned char pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9};
    const GLFWimage image = {2, 2, pixels};
    glfwSetWindowIcon(window, 1, &image);
}

// A double-buffered DirectColor visual. The server lets a GLX window be made
// only with a GLXFBConfig of the window's visual class, and GLFW's own choice
// for the same hints is the TrueColor one.
Visual* DirectColorVisual(Display* display, int* depth) {
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count);
    Visual* found = nullptr;
    // Takes the first config that is double-buffered, is DirectColor and can be used for windows.
    // Depth is written only when one is found.
    for (int i = 0; i < count && found == nullptr; ++i) {
        int doubleBuffer = 0, visualType = 0, drawable = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_DOUBLEBUFFER, &doubleBuffer);
        glXGetFBConfigAttrib(display, configs[i], GLX_X_VISUAL_TYPE, &visualType);
        glXGetFBConfigAttrib(display, configs[i], GLX_DRAWABLE_TYPE, &drawable);
        if (!doubleBuffer || visualType != GLX_DIRECT_COLOR || !(drawable & GLX_WINDOW_BIT)) continue;
        XVisualInfo* info = glXGetVisualFromFBConfig(display, configs[i]);
        if (info != nullptr) {
            found = info->visual;
            *depth = info->depth;
            XFree(info);
        }
    }
    if (configs != nullptr) XFree(configs);
    return found;
}

// The visual of the GLXFBConfig that the window's context was made with.
VisualID ContextVisual(GLFWwindow* window) {
    Display* display = glfwGetX11Display();
    int configId = 0;
    // Looks up the config id of the window's context, then finds the config with that id. The
    // result is 0 unless exactly one config matches.
    glXQueryContext(display, glfwGetGLXContext(window), GLX_FBCONFIG_ID, &configId);
    const int wanted[] = {GLX_FBCONFIG_ID, configId, 0};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    int visual = 0;
    if (count == 1) glXGetFBConfigAttrib(display, configs[0], GLX_VISUAL_ID, &visual);
    if (configs != nullptr) XFree(configs);
    return static_cast<VisualID>(visual);
}

// For each host visual, the child must cover the host window exactly, be viewable, be 24-bit
// TrueColor and share its context's visual. It must also leave no trace once destroyed.
TEST_F(AttachX11Test, DrawsInAnOpaqueTrueColorChildOfWindowsOfAnyVisual) {
    int directDepth = 0;
    Visual* direct = DirectColorVisual(host, &directDepth);
    ASSERT_NE(direct, nullptr) << "the server offers no double-buffered DirectColor visual";
    struct Case {
        const char* name;
        Visual* visual;
        int depth;
    } cases[] = {
        {"the default visual", nullptr, CopyFromParent},
        {"a DirectColor visual", direct, directDepth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Window window = MakeHostWindow(c.visual, c.depth);
        GLFWwindow* attached = Attach(window);
        ASSERT_NE(attached, nullptr);
        const Window child = glfwGetX11Window(attached);
        EXPECT_EQ(Children(window), std::vector<Window>{child});
        const XWindowAttributes childAttributes = Attributes(child);
        EXPECT_EQ(childAttributes.x, 0);
        EXPECT_EQ(childAttributes.y, 0);
        EXPECT_EQ(childAttributes.width, kWidth);
        EXPECT_EQ(childAttributes.height, kHeight);
        EXPECT_EQ(childAttributes.map_state, IsViewable);
        EXPECT_EQ(childAttributes.visual->c_class, TrueColor);
        EXPECT_EQ(childAttributes.depth, 24) << "a visual with alpha would let a compositor show through";
        EXPECT_EQ(ContextVisual(attached), XVisualIDFromVisual(childAttributes.visual));
        glfwMakeContextCurrent(attached);
        // Alpha 0 is on purpose: with a 24-bit child it cannot make anything transparent, and red
        // 1, green 0, blue 1 reads back as 0xFF00FF.
        glClearColor(1.0f, 0.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(attached);
        // glFinish and the host's sync make sure the swap has reached the server before the host
        // reads the pixels on its own connection.
        glFinish();
        XSync(host, False);
        // Raw pixel values of the host's window, our child's inside it
        const std::vector<unsigned long> pixels = Pixels(window);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
        // ASSERT stops at the first wrong pixel rather than reporting all 1728 of them.
        for (unsigned long pixel : pixels) ASSERT_EQ(pixel, 0xFF00FFu);
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(attached);
        XSync(host, False);
        EXPECT_TRUE(Children(window).empty()) << "our child outlived the GLFW window";
    }
    EXPECT_TRUE(g_events.errors.empty());
}

TEST_F(AttachX11Test, EventsOfTheWindowReachTheCallbacks) {
    const Window window = MakeHostWindow();
    GLFWwindow* attached = Attach(window);
    ASSERT_NE(attached, nullptr);

    // The child's first size (it is made 1 x 1, then takes the window's)
    EXPECT_TRUE(PollUntil([] { return g_events.sizeCalls > 0; }));
    EXPECT_EQ(g_events.width, kWidth);
    EXPECT_EQ(g_events.height, kHeight);

    // The child follows the window's size, and GLFW's callback the child's
    XResizeWindow(host, window, kWidth + 10, kHeight + 6);
    XSync(host, False);
    EXPECT_TRUE(PollUntil([] { return g_events.width == kWidth + 10; }));
    EXPECT_EQ(g_events.height, kHeight + 6);
    EXPECT_EQ(Attributes(glfwGetX11Window(attached)).width, kWidth + 10);

    // A synthetic KeyPress for the A key, sent to the host's window and not to the child. It
    // reaches GLFW only because GLFW selected KeyPress there.
    XEvent key;
    std::memset(&key, 0, sizeof(key));
    key.xkey.type = KeyPress;
    key.xkey.keycode = XKeysymToKeycode(host, XK_A);
    key.xkey.same_screen = True;
    SendToWindow(window, key, KeyPressMask);
    EXPECT_TRUE(PollUntil([] { return g_events.keyAction != -1; }));
    EXPECT_EQ(g_events.key, GLFW_KEY_A);
    EXPECT_EQ(g_events.keyAction, GLFW_PRESS);

    XEvent button;
    std::memset(&button, 0, sizeof(button));
    button.xbutton.type = ButtonPress;
    button.xbutton.button = Button3;
    button.xbutton.same_screen = True;
    // The button press goes to the child instead, since ButtonPress on the host's window may
    // belong to the host. Button3 maps to the right button.
    SendToWindow(glfwGetX11Window(attached), button, ButtonPressMask);
    EXPECT_TRUE(PollUntil([] { return g_events.button != -1; }));
    EXPECT_EQ(g_events.button, GLFW_MOUSE_BUTTON_RIGHT);
}

TEST_F(AttachX11Test, TheHostsWindowKeepsItsOwnEventsAndIcon) {
    // X lets one client select ButtonPress; a host that did keeps it. On the
    // host's window the attach selects its size and keys for itself only,
    // and takes them away again with the GLFW window or its child.
    struct Case {
        const char* name;
        bool hostTakesButtons;
        // Ends the attachment in one of three ways; terminated says whether it already called
        // glfwTerminate, which matters because each case starts with glfwInit.
        void (*release)(GLFWwindow*);
        bool terminated;
    } cases[] = {
        {"host without ButtonPress, glfwDestroyWindow", false, [](GLFWwindow* window) { glfwDestroyWindow(window); },
         false},
        {"host holding ButtonPress, glfwTerminate", true, [](GLFWwindow*) { glfwTerminate(); }, true},
        {"host without ButtonPress, glfwEndX11Attachments", false, [](GLFWwindow*) { glfwEndX11Attachments(); },
         false},
    };
    // A 1 x 1 icon of the host's own, which nothing done through GLFW may replace.
    const std::vector<long> hostIcon = {1, 1, 0x7F123456};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(glfwInit());
        const Window window = MakeHostWindow();
        if (c.hostTakesButtons) XSelectInput(host, window, kHostEvents | ButtonPressMask);
        SetHostIcon(host, window, hostIcon);
        // The host's mask is taken after any extra ButtonPress, so both checks compare against
        // what the host itself chose.
        const long hostEvents = Attributes(window).your_event_mask;
        GLFWwindow* attached = Attach(window);
        ASSERT_NE(attached, nullptr);
        const Window child = glfwGetX11Window(attached);
        // The cursor and the icon are set on the GLFW window to show that they land on the child,
        // not on the host's window.
        glfwSetInputMode(attached, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
        SetSmallIcon(attached);
        // GLFW's requests go out on its own connection, so that connection is synced before the
        // host reads anything back.
        XSync(glfwGetX11Display(), False);

        XWindowAttributes attributes = Attributes(window);
        EXPECT_EQ(attributes.your_event_mask, hostEvents);
        EXPECT_EQ(OthersEvents(window), StructureNotifyMask | KeyPressMask | KeyReleaseMask);
        EXPECT_EQ(HostIcon(host, window), hostIcon) << "the attach changed the host's icon";
        EXPECT_EQ(HostIcon(host, child).size(), 2u + 4u) << "GLFW's icon is not on our child";

        c.release(attached);
        XSync(host, False);
        attributes = Attributes(window);
        // After the release the host's window must be unchanged: still mapped, the same width, no
        // foreign events, its own icon and no child.
        EXPECT_EQ(attributes.map_state, IsViewable);
        EXPECT_EQ(attributes.width, kWidth);
        EXPECT_EQ(attributes.your_event_mask, hostEvents);
        EXPECT_EQ(OthersEvents(window), 0) << "the attach's events are still selected";
        EXPECT_EQ(HostIcon(host, window), hostIcon);
        EXPECT_TRUE(Children(window).empty()) << "our child is still there";
        if (!c.terminated) glfwTerminate();
    }
    ASSERT_TRUE(glfwInit());  // TearDown terminates it
    // Runs on a fresh init, right after the loop's last terminate.
    glfwEndX11Attachments();  // nothing attached: nothing to do, and no error
    EXPECT_TRUE(g_events.errors.empty());
}

TEST_F(AttachX11Test, RootWindowIsDrawnIntoDirectlyAndGetsNoIcon) {
    const Window root = DefaultRootWindow(host);
    const std::vector<Window> before = Children(root);
    // Attaching to the root must use the root itself as the drawing window, with no child added
    // and no icon written there.
    GLFWwindow* attached = Attach(root);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(glfwGetX11Window(attached), root);
    EXPECT_EQ(Children(root), before) << "a child over the root would be a top-level window";
    SetSmallIcon(attached);
    XSync(glfwGetX11Display(), False);
    EXPECT_TRUE(HostIcon(host, root).empty());
    glfwDestroyWindow(attached);
}

// Each dimension of the child is capped at GL_MAX_VIEWPORT_DIMS on its own. 32767 x 32767 is
// capped in both, and 50 x 30 shows the cap is lifted again after shrinking.
TEST_F(AttachX11Test, TheChildNeverGrowsBeyondWhatGlCanDraw) {
    const Window window = MakeHostWindow();
    GLFWwindow* attached = Attach(window);
    ASSERT_NE(attached, nullptr);
    glfwMakeContextCurrent(attached);
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    ASSERT_GT(dims[0], 0);
    glfwMakeContextCurrent(nullptr);
    const Window child = glfwGetX11Window(attached);
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {dims[0] + 100, 40, dims[0], 40},
        {40, dims[1] + 100, 40, dims[1]},
        {32767, 32767, dims[0], dims[1]},
        {50, 30, 50, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        XResizeWindow(host, window, c.width, c.height);
        XSync(host, False);
        // Polling is needed because the child only changes size once GLFW handles the host
        // window's resize.
        EXPECT_TRUE(PollUntil([&] {
            const XWindowAttributes attributes = Attributes(child);
            return attributes.width == c.expectedWidth && attributes.height == c.expectedHeight;
        }));
    }
    glfwDestroyWindow(attached);
}

TEST_F(AttachX11Test, AVanishedWindowDoesNotEndTheProcess) {
    // The handler in place before the attach still gets every other error.
    XSetErrorHandler(RecordHostError);
    const Window window = MakeHostWindow();
    GLFWwindow* attached = Attach(window);
    ASSERT_NE(attached, nullptr);
    glfwMakeContextCurrent(attached);
    // The host destroys the window while GLFW still uses it. The swaps, polls, icon removal, end
    // of attachments and destroy that follow all touch the window that is gone.
    XDestroyWindow(host, window);
    XSync(host, False);
    for (int frame = 0; frame < 3; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(attached);
        glfwPollEvents();
    }
    glfwSetWindowIcon(attached, 0, nullptr);
    glfwMakeContextCurrent(nullptr);
    glfwEndX11Attachments();
    glfwDestroyWindow(attached);
    XSync(glfwGetX11Display(), False);
    EXPECT_TRUE(g_hostErrors.empty()) << "an error about the vanished window reached the earlier handler";

    // An error about anything else still reaches it.
    const Window unrelated = MakeHostWindow();
    XDestroyWindow(host, unrelated);
    XSync(host, False);
    XMapWindow(glfwGetX11Display(), unrelated);
    XSync(glfwGetX11Display(), False);
    ASSERT_EQ(g_hostErrors.size(), 1u);
    EXPECT_EQ(g_hostErrors[0].error_code, BadWindow);
    EXPECT_EQ(g_hostErrors[0].resourceid, unrelated);
}

TEST_F(AttachX11Test, WindowsThatCannotBeDrawnIntoAreRefused) {
    const Window gone = MakeHostWindow();
    XDestroyWindow(host, gone);
    const Pixmap pixmap = XCreatePixmap(host, DefaultRootWindow(host), 8, 8, DefaultDepth(host, DefaultScreen(host)));
    // An InputOnly window must have depth 0.
    const Window inputOnly = MakeHostWindow(nullptr, 0, InputOnly);
    // The sync makes sure the destroy has reached the server before the attaches query the window.
    XSync(host, False);
    struct Case {
        const char* name;
        Window window;
    } cases[] = {{"no window", 0}, {"a destroyed window", gone}, {"a pixmap", pixmap}, {"an InputOnly window", inputOnly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_events.errors.clear();
        // Each case must fail with exactly one platform error.
        EXPECT_EQ(Attach(c.window), nullptr);
        EXPECT_EQ(g_events.errors, std::vector<int>{GLFW_PLATFORM_ERROR});
    }
    // A refused attach must not select events on the window or add a child to it.
    EXPECT_EQ(OthersEvents(inputOnly), 0);
    EXPECT_TRUE(Children(inputOnly).empty());
    XFreePixmap(host, pixmap);
}

TEST_F(AttachX11Test, ShareWindowWithoutContextIsRefused) {
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    GLFWwindow* noContext = glfwCreateWindow(16, 16, "no context", nullptr, nullptr);
    ASSERT_NE(noContext, nullptr);
    // Hints are reset so that NO_API does not carry over to windows made later.
    glfwDefaultWindowHints();
    const Window window = MakeHostWindow();
    EXPECT_EQ(Attach(window, noContext), nullptr);
    EXPECT_EQ(g_events.errors, std::vector<int>{GLFW_NO_WINDOW_CONTEXT});
    EXPECT_EQ(OthersEvents(window), 0) << "the refused attach touched the window";
    EXPECT_TRUE(Children(window).empty()) << "the refused attach left a child";

    // With a share window that has a context, the attach works.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* withContext = glfwCreateWindow(16, 16, "context", nullptr, nullptr);
    ASSERT_NE(withContext, nullptr);
    glfwDefaultWindowHints();
    // The attached window is not destroyed here; TearDown's glfwTerminate ends it.
    EXPECT_NE(Attach(window, withContext), nullptr);
}

TEST(AttachX11BeforeInitTest, ReportsNotInitialized) {
    // A lambda with no captures can become GLFW's function-pointer callback, so the code it
    // records is kept in a static.
    static int code = 0;
    glfwSetErrorCallback([](int error, const char*) { code = error; });
    // Runs without glfwInit, outside the fixture; window id 1 is never looked at because the call
    // fails first with GLFW_NOT_INITIALIZED.
    EXPECT_EQ(glfwAttachX11Window(1, nullptr), nullptr);
    EXPECT_EQ(code, GLFW_NOT_INITIALIZED);
}

}  // namespace
