// What the operating system gives the screensaver, behind one interface.
// Nothing outside platform/ (and the per-OS files of ui/ and glfw-addition/)
// asks which OS it runs on; CMake (platform/CMakeLists.txt) picks the files.
//
// Files are named by what they need: no suffix makes no OS call and is built
// everywhere (messages.cpp, the list of messages and FailStartUp;
// bitmap_decoder, escape_control_bytes); *_win32 needs Windows; *_posix the
// POSIX services; *_x11 the X11 window system; *_linux is the Linux build's
// own (its state in one struct, state_linux.h; the embedded-resource table,
// the program's options and the daemons' switches). Each declaration stands
// in the header of the file that defines it; platform.h is the exception,
// declared here and defined by each system's files as the table says.
//
// What each build provides, section by section below (Linux splits it into
// OS services and the window system):
//
//   duty                     Windows          Linux, POSIX             Linux, X11
//   embedded resources       platform_win32   resource_table_linux
//   ShowMessageBox, note,    platform_win32   platform_posix
//   the loader's report
//   marker, OS version,      platform_win32   platform_posix
//   UseFineTimer
//   ExitProcess              platform_win32   process_ending_posix     platform_x11 (clears the root)
//   the GL library           platform_win32   platform_posix (dlopen)  platform_x11 (GLX lookup)
//   the preview window       platform_win32,                           platform_x11, preview_x11
//                            preview_win32
//   NoticeMonitorChanges,    platform_win32                            platform_x11
//   FocusIsWithAnother-
//   Program, WindowIs-
//   Obscured
//   OpenUrl                  platform_win32   platform_posix
//   DLLs from the system     system_libraries_win32
//   folder only
//   entry point              main_win32       standard_descriptors_    main_x11, display_loss_x11,
//                                             posix, program_options_  platform_x11.h (the root
//                                             linux, daemon_switches_  window as the preview)
//                                             linux
//
// A second window system on Linux (Wayland) keeps every *_posix file and
// puts its own beside the *_x11 ones: platform_wayland (GetContextProcAddress
// through EGL, the preview window, NoticeMonitorChanges, ExitProcess), an
// entry point main_wayland with its own display-loss handling, and a third
// part of LinuxState. Outside platform/ it touches ui/about_window_x11.cpp
// (an about_window_wayland.cpp beside it) and the X11 attachment inside GLFW
// (glfw-addition/). In CMake it is one more list of files, chosen instead of
// the X11 list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct GLFWmonitor;
struct GLFWwindow;

namespace platform {

// A native window handle as it arrives on the command line: an HWND on
// Windows, an X11 Window id on Linux.
using NativeWindow = std::uintptr_t;

// The module instance handed to the entry point (HINSTANCE on Windows, null on Linux).
using ModuleInstance = void*;

// ---------------------------------------------------------------------------
// Embedded resources.

// Numeric resource types, with the values Windows gives them.
enum class ResourceKind : int {
    Bitmap = 2,
    Icon = 3,
    GroupIcon = 14,
    Manifest = 24,
};

// One embedded resource, as the Linux resource table lists it. A string type
// ("TEXTFILE", "PNG") has typeId 0 and its name in typeName; a numeric type
// has typeName null.
struct ResourceEntry {
    int typeId;
    const char* typeName;
    int id;
    int language;
    const unsigned char* data;
    std::size_t size;
};

// The bytes of a resource of the running executable, looked up without naming
// a language. Only the low 16 bits of the id count. Returns false (and leaves
// the outputs empty) when there is no such resource.
bool FindResourceBytes(const char* typeName, int id, const unsigned char** data, std::size_t* size);
bool FindResourceBytes(ResourceKind kind, int id, const unsigned char** data, std::size_t* size);

// A BITMAP resource as 32-bit pixels: rows bottom-up, 4 bytes a pixel in the
// order B, G, R, A, exactly `width` x `height` pixels. Pixels the bitmap does
// not cover are zero. Returns false when the resource is missing or unreadable.
bool LoadBitmapPixels(int id, int width, int height, std::vector<unsigned char>& bgra);

// ---------------------------------------------------------------------------
// Messages to the user.

enum class MessageIcon { Information, Warning };

// What follows a message when it is a start-up failure (FailStartUp):
// nothing (the caller goes on), the end of the process, or glfwTerminate and
// then the end, which hands an attached preview window back to its host.
enum class AfterMessage { Continue, Exit, TerminateGlfwAndExit };

// Every message the screensaver shows, in one list: the name, the caption,
// the icon, what follows it, and the text; a null text is given by the caller
// (GLFW's description, a shader log, the loader's sentence, a daemon switch).
// The list makes the enum below and the table messages.cpp reads.
#define PLATFORM_MESSAGES(X)                                                                                  \
    X(GlfwInitFailed,       "Debug",  Information, Continue,             "Failed to initialize GLFW")         \
    X(GlfwError,            "Error",  Information, Continue,             nullptr)                             \
    X(WindowOpenFailed,     "Debug",  Information, TerminateGlfwAndExit, "Failed to open window")             \
    X(GlRequirementsUnmet,  "Debug",  Information, TerminateGlfwAndExit, nullptr)                             \
    X(ShaderLog,            "Debug",  Information, Continue,             nullptr)                             \
    X(VertexShaderFailed,   "Debug",  Information, Exit,                 "Vertex shader compilation error")   \
    X(FragmentShaderFailed, "Debug",  Information, Exit,                 "Fragment shader compilation error") \
    X(ProgramLinkFailed,    "Debug",  Information, Exit,                 "Shader program link error")         \
    X(MeshLoadFailed,       "Debug",  Information, TerminateGlfwAndExit, "Failed to load mesh")               \
    X(AboutClassFailed,     "Error!", Warning,     Continue,             "Window Registration Failed!")       \
    X(AboutWindowFailed,    "Error!", Warning,     Continue,             "Window Creation Failed!")           \
    X(DaemonSwitchInvalid,  "Error",  Information, Continue,             nullptr)                             \
    X(DisplayLost,          "Error",  Information, Exit,                 nullptr)                             \
    X(DisplayUnavailable,   "Error",  Information, Exit,                 nullptr)

enum class Message {
#define PLATFORM_MESSAGE_NAME(name, caption, icon, after, text) name,
    PLATFORM_MESSAGES(PLATFORM_MESSAGE_NAME)
#undef PLATFORM_MESSAGE_NAME
};

struct MessageEntry {
    const char* caption;
    MessageIcon icon;
    AfterMessage after;
    const char* text;  // null: the caller's detail
};

// The message's row of the list.
const MessageEntry& DescribeMessage(Message message);

// Shows the message (a modal message box without owner window on Windows;
// on Linux the caption, a colon and the text on standard error). `detail` is
// the text of a message whose row has none, and is ignored otherwise.
void ShowMessage(Message message, const char* detail = nullptr);

// The one way start-up gives up: shows the message, calls glfwTerminate when
// its row says so, and ends the process with exit code 0, the code of every
// end.
[[noreturn]] void FailStartUp(Message message, const char* detail = nullptr);

// A line for the developer, never for the user: standard error on Linux, the
// debugger's output (OutputDebugString) on Windows.
void WriteDeveloperNote(const char* text);

// The system's message box, which ShowMessage fills from the list; nothing
// outside platform/ calls it.
void ShowMessageBox(const char* text, const char* caption, MessageIcon icon);

// Where the model loader's progress report goes when the screensaver loads
// its model: standard output on Windows, where a screensaver has no console
// and nobody sees it; nowhere on Linux, whose standard output a terminal or a
// daemon's log shows, and where a saver writes nothing.
std::ostream& LoaderProgressReport();

// ---------------------------------------------------------------------------
// Process.

// Creates the process-wide single-instance marker. Answers false only when
// another live process of this user already holds it; true otherwise (also
// when the marker could not be made). The marker lives until the process ends.
bool AcquireSingleInstanceMarker(const char* name);

// The operating system version as major x 10 + minor (6.2 gives 62).
int GetOsVersion();

// Ends the process at once with the given code.
[[noreturn]] void ExitProcess(int code);

// While `fine` is true, short timed waits (the main loop's pace, a few
// milliseconds) are as precise as the system allows: on Windows a 1 ms timer
// period (timeBeginPeriod) instead of the default 15.6 ms, which keeps the
// machine from its deeper power-saving states, so it is given back
// (timeEndPeriod) as soon as `fine` is false. Calls that change nothing do
// nothing. On Linux waits are precise already and it does nothing.
void UseFineTimer(bool fine);

// ---------------------------------------------------------------------------
// The OpenGL library.

// Opens the system's OpenGL library; null on failure.
void* OpenGlLibrary();
// The context's own lookup (wglGetProcAddress, glXGetProcAddressARB).
void* GetContextProcAddress(const char* name);
// A symbol exported by the library that OpenGlLibrary opened.
void* GetLibrarySymbol(void* library, const char* name);
void CloseGlLibrary(void* library);

// ---------------------------------------------------------------------------
// The screensaver host's preview window.

// The size of the window's client area; false when it cannot be read. On X11
// it first waits until the host shows the window (or destroys it).
bool GetWindowClientSize(NativeWindow window, int* width, int* height);
// False once the host has disabled the window or it no longer exists
// (on X11: no longer exists or is no longer viewable, or a termination signal
// asks the main loop to end so that the bare root window can be cleared). Checked
// every frame; on Windows it also keeps our drawing window at the window's
// client size.
bool IsPreviewWindowEnabled(NativeWindow window);
// A GLFW window with a GL context that draws inside the existing native window
// (a child window of ours that fills it; on X11 the bare root window itself); null on
// failure, with GLFW's error reported through its error callback.
GLFWwindow* AttachPreviewWindow(NativeWindow window);

// ---------------------------------------------------------------------------
// What is seen of a window.

// True when none of the window can be seen: fully covered by other windows
// (VisibilityNotify on X11); false where the system does not say (Windows).
bool WindowIsObscured(GLFWwindow* window);

// ---------------------------------------------------------------------------
// The input focus.

// True when a window of another program holds the input focus: on X11 a
// window other than `ours` (nothing, the root window and PointerRoot are
// nobody's); on Windows a foreground window of another process, or none.
// `ours` are the GLFW windows of this process.
bool FocusIsWithAnotherProgram(const std::vector<GLFWwindow*>& ours);

// ---------------------------------------------------------------------------
// Monitors.

// Answers true when the monitors changed in any way since the last call: one
// came or went, moved, or changed its size. GLFW's monitor callback hears
// only of monitors that come or go, and only when the system tells GLFW:
// - on Windows, Wine 8 changes its list of monitors without sending
//   WM_DISPLAYCHANGE; this compares the system's monitors with those seen
//   before, at most once a second, and on a difference also has GLFW read
//   them again (its callback then runs inside this call);
// - on X11, GLFW hears of RandR's output changes only; this compares
//   RandR's stamps of its last changes, at most four times a second.
// The first call only notes the monitors as they are and answers false.
//
// MonitorArea gives a monitor's place and size on the desktop as the system
// has it now: on Windows from GetMonitorInfo (Wine 8 keeps a process's own
// copy of the current modes, which a head moved by another process leaves
// stale), on X11 from GLFW's own RandR queries. False when it is unknown.
// Called when the full-screen modes cover the other monitors, then after
// every event poll.
bool NoticeMonitorChanges();
bool MonitorArea(GLFWmonitor* monitor, int* x, int* y, int* width, int* height);

// ---------------------------------------------------------------------------
// The desktop.

// Opens a URL with the desktop's default handler without waiting for it;
// false when that could not be started.
bool OpenUrl(const char* url);

}  // namespace platform
