// glfwAttachWin32Window in one process: this program makes parent windows of
// its own, attaches GLFW to them and checks the child window the attach makes
// inside them, what reaches GLFW through it, and that the parent is left as
// it was before, during and after.
//
// Standard output, one line per check:
//   ok NAME                      the check passed
//   not ok NAME: DETAIL          it failed
//   show WIDTH HEIGHT            the attached window was cleared to magenta
//                                (255, 0, 255); this is the parent's client
//                                size. The program waits for a line on
//                                standard input (the caller's read-back)
//   done COUNT                   every check ran; COUNT failed
// Exit code: 0 when every check passed, 1 otherwise.
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

#define GLFW_EXPOSE_NATIVE_WIN32
#include "glfw-addition/glfw_attach.h"
#include <GLFW/glfw3native.h>

#include "platform/preview_win32.h"
#include "tests/support/check_lines.h"

namespace {

using check_lines::Check;

std::string Number(long long value) { return std::to_string(value); }

std::string Size(const RECT& rect) {
    return Number(rect.right - rect.left) + "x" + Number(rect.bottom - rect.top);
}

// What GLFW reported last, through its error callback.
int g_lastError = 0;
std::string g_lastErrorText;

void RecordError(int code, const char* description) {
    g_lastError = code;
    g_lastErrorText = description ? description : "";
}

// The parents' own procedure, as their owner wrote it: it answers
// kOwnerQuestion with kOwnerAnswer.
const UINT kOwnerQuestion = WM_APP + 1;
const LRESULT kOwnerAnswer = 0x1234;

LRESULT CALLBACK OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kOwnerQuestion) return kOwnerAnswer;
    return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* const kClassName = L"AttachWindowTest";
const wchar_t* const kOwnerProperty = L"OwnerMark";
const HANDLE kOwnerMark = reinterpret_cast<HANDLE>(0x77);

void RegisterOwnerClass() {
    WNDCLASSEXW windowClass;
    ZeroMemory(&windowClass, sizeof(windowClass));
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = OwnerProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = CreateSolidBrush(RGB(0, 255, 0));
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

HWND MakeWindow(DWORD style, DWORD exStyle = 0, HWND parent = nullptr, int width = 64, int height = 48) {
    HWND window = CreateWindowExW(exStyle, kClassName, L"attach test", style, 0, 0, width, height, parent, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    SetPropW(window, kOwnerProperty, kOwnerMark);
    return window;
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

WNDPROC Procedure(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)); }

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {0};
    GetClassNameW(window, name, 64);
    return name;
}

// Everything of a parent window that the attach must leave alone.
struct ParentState {
    WNDPROC procedure;
    std::wstring className;
    LONG style, exStyle;
    RECT client, frame;
    HANDLE ownerMark;
    bool glfwProperty;
    bool answers;

    ParentState() : procedure(nullptr), style(0), exStyle(0), client(), frame(), ownerMark(nullptr),
                    glfwProperty(false), answers(false) {}
    explicit ParentState(HWND window)
        : procedure(Procedure(window)),
          className(ClassName(window)),
          style(GetWindowLongW(window, GWL_STYLE)),
          exStyle(GetWindowLongW(window, GWL_EXSTYLE)),
          client(),
          frame(),
          ownerMark(GetPropW(window, kOwnerProperty)),
          glfwProperty(GetPropW(window, L"GLFW") != nullptr),
          answers(SendMessageW(window, kOwnerQuestion, 0, 0) == kOwnerAnswer) {
        GetClientRect(window, &client);
        GetWindowRect(window, &frame);
    }
};

// The parent exactly as it was: its procedure, class, styles, size, place and
// properties, and its own procedure still answering.
void CheckParentAsBefore(const std::string& name, HWND parent, const ParentState& before) {
    Check(name + ": the parent still exists", IsWindow(parent) != FALSE);
    const ParentState now(parent);
    Check(name + ": the parent keeps its procedure", now.procedure == before.procedure && now.procedure == OwnerProcedure);
    Check(name + ": the parent keeps its class", now.className == before.className);
    Check(name + ": the parent keeps its styles", now.style == before.style && now.exStyle == before.exStyle,
          Number(now.style) + " " + Number(now.exStyle) + ", was " + Number(before.style) + " " + Number(before.exStyle));
    Check(name + ": the parent keeps its size and place",
          EqualRect(&now.client, &before.client) != FALSE && EqualRect(&now.frame, &before.frame) != FALSE,
          Size(now.client) + ", was " + Size(before.client));
    Check(name + ": the parent keeps its own property and gets no GLFW property",
          now.ownerMark == kOwnerMark && !now.glfwProperty);
    Check(name + ": the parent's own procedure answers", now.answers);
}

HWND FirstChild(HWND parent) { return GetWindow(parent, GW_CHILD); }

// The attached window is a visible child of GLFW's class filling the parent.
void CheckChild(const std::string& name, HWND parent, GLFWwindow* attached) {
    HWND child = glfwGetWin32Window(attached);
    Check(name + ": GLFW draws in a child of the parent", child != parent && GetParent(child) == parent &&
                                                             FirstChild(parent) == child);
    Check(name + ": the child is of GLFW's window class", ClassName(child) == L"GLFW30");
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    Check(name + ": the child is a visible child window",
          (style & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE) && (style & WS_POPUP) == 0,
          "style " + Number(style));
    RECT parentArea, childFrame;
    GetClientRect(parent, &parentArea);
    GetWindowRect(child, &childFrame);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&childFrame), 2);
    Check(name + ": the child fills the parent's client area", EqualRect(&parentArea, &childFrame) != FALSE,
          "child " + Size(childFrame) + "+" + Number(childFrame.left) + "+" + Number(childFrame.top) + ", area " +
              Size(parentArea));
    int width = 0, height = 0;
    glfwGetWindowSize(attached, &width, &height);
    Check(name + ": GLFW reports the parent's client size",
          width == parentArea.right && height == parentArea.bottom, Number(width) + "x" + Number(height));
}

bool InitGlfw() {
    glfwSetErrorCallback(RecordError);
    g_lastError = 0;
    return glfwInit() == GLFW_TRUE;
}

// --- the checks -------------------------------------------------------------

void CheckNotInitialized() {
    HWND parent = MakeWindow(WS_POPUP);
    const ParentState before(parent);
    glfwSetErrorCallback(RecordError);
    GLFWwindow* attached = glfwAttachWin32Window(parent, nullptr);
    Check("before glfwInit: refused with GLFW_NOT_INITIALIZED", attached == nullptr && g_lastError == GLFW_NOT_INITIALIZED,
          "error " + Number(g_lastError));
    Check("before glfwInit: no child made", FirstChild(parent) == nullptr);
    CheckParentAsBefore("before glfwInit", parent, before);
    DestroyWindow(parent);
}

// A shown parent of ours, as it was, with GLFW attached to it; null (a failed
// check) when the attach fails.
GLFWwindow* AttachShownWindow(const std::string& name, DWORD style, HWND* parent, ParentState* before) {
    *parent = MakeWindow(style | WS_VISIBLE);
    PumpMessages();
    *before = ParentState(*parent);
    GLFWwindow* attached = glfwAttachWin32Window(*parent, nullptr);
    Check(name + ": attached", attached != nullptr, g_lastErrorText);
    return attached;
}

void CheckClearColourAppears() {
    HWND parent = nullptr;
    ParentState before;
    GLFWwindow* attached = AttachShownWindow("drawing", WS_POPUP, &parent, &before);
    if (attached == nullptr) return;
    CheckChild("drawing", parent, attached);
    HWND child = glfwGetWin32Window(attached);
    glfwMakeContextCurrent(attached);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(attached);
    glFinish();
    PumpMessages();

    RECT client;
    GetClientRect(parent, &client);
    std::printf("show %ld %ld\n", client.right, client.bottom);
    std::fflush(stdout);
    char line[16];
    std::fgets(line, sizeof(line), stdin);

    CheckParentAsBefore("drawing, while attached", parent, before);
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(attached);
    Check("drawing: glfwDestroyWindow destroys the child", IsWindow(child) == FALSE && FirstChild(parent) == nullptr);
    CheckParentAsBefore("drawing", parent, before);
    DestroyWindow(parent);
}

struct Seen {
    int width = 0, height = 0, calls = 0;
    int key = GLFW_KEY_UNKNOWN, action = -1;
} g_seen;

void CheckMessagesAndTerminate() {
    HWND parent = nullptr;
    ParentState before;
    GLFWwindow* attached = AttachShownWindow("messages", WS_OVERLAPPEDWINDOW, &parent, &before);
    if (attached == nullptr) return;
    HWND child = glfwGetWin32Window(attached);
    g_seen = Seen();
    glfwSetWindowSizeCallback(attached, [](GLFWwindow*, int width, int height) {
        g_seen.width = width;
        g_seen.height = height;
        ++g_seen.calls;
    });
    glfwSetKeyCallback(attached, [](GLFWwindow*, int key, int, int action, int) {
        g_seen.key = key;
        g_seen.action = action;
    });

    // The child is GLFW's own window: a resize (the screensaver's, when the
    // host's window changes size) reaches the size callback.
    SetWindowPos(child, nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    glfwPollEvents();
    Check("messages: a resize of the child reaches the size callback",
          g_seen.calls > 0 && g_seen.width == 40 && g_seen.height == 30,
          Number(g_seen.calls) + " calls, last " + Number(g_seen.width) + "x" + Number(g_seen.height));

    // A key message, posted as the system posts it, reaches the key callback.
    const UINT scancode = MapVirtualKeyW('A', MAPVK_VK_TO_VSC);
    PostMessageW(child, WM_KEYDOWN, 'A', static_cast<LPARAM>(1 | (scancode << 16)));
    glfwPollEvents();
    Check("messages: WM_KEYDOWN reaches the key callback", g_seen.key == GLFW_KEY_A && g_seen.action == GLFW_PRESS,
          "key " + Number(g_seen.key) + " action " + Number(g_seen.action));
    CheckParentAsBefore("messages, while attached", parent, before);

    glfwTerminate();
    Check("after glfwTerminate: the child is destroyed", IsWindow(child) == FALSE && FirstChild(parent) == nullptr);
    CheckParentAsBefore("after glfwTerminate", parent, before);
    DestroyWindow(parent);
    InitGlfw();
}

void CheckStyleAttributes() {
    // Whatever the parent's style, GLFW draws in a plain child: neither
    // resizable, decorated nor floating.
    HWND grandparent = MakeWindow(WS_POPUP);
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        HWND parent;
    } cases[] = {
        {"WS_THICKFRAME", WS_POPUP | WS_THICKFRAME, 0, nullptr},
        {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW, 0, nullptr},
        {"WS_BORDER alone", WS_POPUP | WS_BORDER, 0, nullptr},
        {"plain child", WS_CHILD, 0, grandparent},
        {"WS_EX_TOPMOST", WS_POPUP, WS_EX_TOPMOST, nullptr},
    };
    for (const Case& c : cases) {
        const std::string name = std::string("parent ") + c.name;
        HWND parent = MakeWindow(c.style, c.exStyle, c.parent);
        const ParentState before(parent);
        GLFWwindow* attached = glfwAttachWin32Window(parent, nullptr);
        Check(name + ": attached", attached != nullptr, g_lastErrorText);
        if (attached == nullptr) continue;
        CheckChild(name, parent, attached);
        const int resizable = glfwGetWindowAttrib(attached, GLFW_RESIZABLE);
        const int decorated = glfwGetWindowAttrib(attached, GLFW_DECORATED);
        const int floating = glfwGetWindowAttrib(attached, GLFW_FLOATING);
        Check(name + ": not resizable, decorated or floating", !resizable && !decorated && !floating,
              Number(resizable) + ", " + Number(decorated) + ", " + Number(floating));
        glfwDestroyWindow(attached);
        CheckParentAsBefore(name, parent, before);
        DestroyWindow(parent);
    }
    DestroyWindow(grandparent);
}

// A hidden window made by glfwCreateWindow; null (a failed check) when it cannot be made.
GLFWwindow* CreateHiddenWindow(const std::string& name, int clientApi) {
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CLIENT_API, clientApi);
    GLFWwindow* created = glfwCreateWindow(32, 24, name.c_str(), nullptr, nullptr);
    glfwDefaultWindowHints();
    Check(name + ": made by glfwCreateWindow", created != nullptr, g_lastErrorText);
    return created;
}

void CheckShareWithoutContext() {
    GLFWwindow* noContext = CreateHiddenWindow("share without context", GLFW_NO_API);
    if (noContext == nullptr) return;
    HWND parent = MakeWindow(WS_POPUP);
    const ParentState before(parent);
    g_lastError = 0;
    GLFWwindow* attached = glfwAttachWin32Window(parent, noContext);
    Check("share without context: refused with GLFW_NO_WINDOW_CONTEXT",
          attached == nullptr && g_lastError == GLFW_NO_WINDOW_CONTEXT, "error " + Number(g_lastError));
    Check("share without context: no child made", FirstChild(parent) == nullptr);
    CheckParentAsBefore("share without context", parent, before);
    glfwDestroyWindow(noContext);
    DestroyWindow(parent);
}

void CheckNotAWindow() {
    HWND window = MakeWindow(WS_POPUP);
    DestroyWindow(window);
    for (HWND handle : {window, static_cast<HWND>(nullptr)}) {
        const std::string name = handle ? "a destroyed window" : "a null handle";
        g_lastError = 0;
        GLFWwindow* attached = glfwAttachWin32Window(handle, nullptr);
        Check(name + ": refused with GLFW's error", attached == nullptr && g_lastError == GLFW_PLATFORM_ERROR,
              "error " + Number(g_lastError) + " " + g_lastErrorText);
    }
}

// The screensaver's preview refuses a "/p" handle that names the desktop
// window or a window of its own process (a recycled handle number) as it
// refuses a handle that is no window: GLFW's reason, and no window.
void CheckRefusedPreviewHosts() {
    HWND own = MakeWindow(WS_POPUP);
    struct {
        const char* name;
        HWND handle;
    } cases[] = {{"the desktop window", GetDesktopWindow()}, {"a hidden window of our own process", own}};
    for (const auto& c : cases) {
        const std::string name = std::string("preview of ") + c.name;
        Check(name + ": refused", platform::IsRefusedPreviewHost(c.handle));
        g_lastError = 0;
        GLFWwindow* attached = platform::Win32AttachWindow(c.handle);
        Check(name + ": no window, GLFW's error", attached == nullptr && g_lastError == GLFW_PLATFORM_ERROR,
              "error " + Number(g_lastError) + " " + g_lastErrorText);
        Check(name + ": no child made", c.handle == own ? FirstChild(own) == nullptr : true);
    }
    Check("preview of a null handle: left to the attach", !platform::IsRefusedPreviewHost(nullptr));
    DestroyWindow(own);
}

// The owner destroys its window while GLFW still draws in it: the child goes
// with it, and destroying the GLFW window afterwards reports nothing.
void CheckParentDestroyedFirst() {
    HWND parent = nullptr;
    ParentState before;
    GLFWwindow* attached = AttachShownWindow("parent destroyed first", WS_POPUP, &parent, &before);
    if (attached == nullptr) return;
    HWND child = glfwGetWin32Window(attached);
    glfwMakeContextCurrent(attached);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(attached);
    glfwMakeContextCurrent(nullptr);
    DestroyWindow(parent);
    glfwPollEvents();
    Check("parent destroyed first: the child went with it", IsWindow(child) == FALSE);
    g_lastError = 0;
    glfwDestroyWindow(attached);
    Check("parent destroyed first: glfwDestroyWindow afterwards reports no error", g_lastError == 0,
          g_lastErrorText);
}

void CheckCreatedWindowsAreStillDestroyed() {
    GLFWwindow* created = CreateHiddenWindow("glfwCreateWindow", GLFW_OPENGL_API);
    if (created == nullptr) return;
    HWND handle = glfwGetWin32Window(created);
    glfwDestroyWindow(created);
    Check("glfwCreateWindow: glfwDestroyWindow destroys the window", IsWindow(handle) == FALSE);
}

// glfwTerminate unloads the input libraries that glfwInit loaded. Under Wine,
// XInput's controller thread could still be returning into its unloaded code
// and crash the process a moment later; a few rounds give that a chance.
void CheckRepeatedInitAndTerminate() {
    glfwTerminate();
    int rounds = 0;
    for (; rounds < 10 && InitGlfw(); ++rounds) glfwTerminate();
    Sleep(300);
    Check("glfwInit and glfwTerminate ten times: the process lives on", rounds == 10, Number(rounds) + " rounds");
    InitGlfw();
}

}  // namespace

int main() {
    RegisterOwnerClass();
    CheckNotInitialized();
    if (!InitGlfw()) {
        Check("glfwInit", false, g_lastErrorText);
    } else {
        CheckClearColourAppears();
        CheckMessagesAndTerminate();
        CheckStyleAttributes();
        CheckShareWithoutContext();
        CheckNotAWindow();
        CheckRefusedPreviewHosts();
        CheckParentDestroyedFirst();
        CheckCreatedWindowsAreStillDestroyed();
        CheckRepeatedInitAndTerminate();
        glfwTerminate();
    }
    return check_lines::Done();
}
