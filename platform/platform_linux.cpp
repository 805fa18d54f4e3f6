// Linux/X11 implementation of platform.h.
#include "platform/platform.h"

#include <dlfcn.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include "glfw-addition/glfw_attach.h"
#include "platform/bitmap_decoder.h"
#include "platform/daemon_switches.h"
#include "platform/escape_control_bytes.h"
#include "platform/process_ending_linux.h"
#include "platform/resource_table.h"
#include "platform/x11_preview.h"

extern char** environ;

namespace platform {

// ---------------------------------------------------------------------------
// Embedded resources: the generated table stands in for the executable's
// resource section.

static const ResourceEntry* FindEntry(int typeId, const char* typeName, int id) {
    const int wantedId = id & 0xFFFF;
    for (std::size_t i = 0; i < g_embeddedResourceCount; ++i) {
        const ResourceEntry& entry = g_embeddedResources[i];
        if (entry.id != wantedId) continue;
        if (typeName != nullptr) {
            if (entry.typeName != nullptr && std::strcmp(entry.typeName, typeName) == 0) return &entry;
        } else if (entry.typeName == nullptr && entry.typeId == typeId) {
            return &entry;
        }
    }
    return nullptr;
}

static bool ReturnEntry(const ResourceEntry* entry, const unsigned char** data, std::size_t* size) {
    *data = entry ? entry->data : nullptr;
    *size = entry ? entry->size : 0;
    return entry != nullptr;
}

bool FindResourceBytes(const char* typeName, int id, const unsigned char** data, std::size_t* size) {
    return ReturnEntry(FindEntry(0, typeName, id), data, size);
}

bool FindResourceBytes(ResourceKind kind, int id, const unsigned char** data, std::size_t* size) {
    return ReturnEntry(FindEntry(static_cast<int>(kind), nullptr, id), data, size);
}

bool LoadBitmapPixels(int id, int width, int height, std::vector<unsigned char>& bgra) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!FindResourceBytes(ResourceKind::Bitmap, id, &data, &size)) return false;
    return DecodeDib(data, size, width, height, bgra);
}

// ---------------------------------------------------------------------------
// Messages: there is no message box on a plain X display, so the words go to
// standard error, where a terminal or a daemon's log shows them, one line a
// message. Texts carry what came from outside (window ids, the display name),
// so control bytes are escaped: they would steer the terminal or forge lines.

void ShowMessageBox(const char* text, const char* caption, MessageIcon) {
    const std::string line = EscapeControlBytes(caption ? caption : "") + ": " +
                             EscapeControlBytes(text ? text : "") + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// The developer's lines go where the messages go, escaped alike.
void WriteDeveloperNote(const char* text) {
    const std::string line = EscapeControlBytes(text ? text : "") + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// ---------------------------------------------------------------------------
// Process.

// A per-user lock file held with flock: the kernel drops the lock when the
// process ends in any way, so a killed instance never blocks the next start.
// The file is opened without following symlinks and must belong to us.
bool AcquireSingleInstanceMarker(const char* name) {
    if (IsExemptFromSingleInstanceMarker()) return true;  // a daemon's saver (daemon_switches.h)
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    std::string dir = (runtimeDir && runtimeDir[0] == '/') ? runtimeDir : "/tmp";
    std::string path = dir + "/corvelle-" + name + "-" + std::to_string(getuid()) + ".lock";

    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // like a failed CreateEvent: the guard cannot work, start anyway
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        close(fd);
        return true;  // not our file: never let someone else's file stop us
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = (errno == EWOULDBLOCK);
        close(fd);
        return !heldElsewhere;
    }
    return true;  // the descriptor stays open, and the lock held, until the process ends
}

// Kept on purpose: 62 is Windows 8's 6.2, a current Windows as far as the app
// asks. Anything from 60 on makes full screen take the monitor's current
// video mode; below 60 the app would open the 800 x 600 window it keeps for
// Windows before Vista, which no Linux desktop wants.
int GetOsVersion() { return 62; }

// Nothing is torn down at the end. Our child window in a host's window would
// go with our connection anyway; the bare root window is cleared of our last
// frame, which would stay on the desktop.
void ExitProcess(int code) {
    glfwEndX11Attachments();
    EndProcessNow(code);
}

// ---------------------------------------------------------------------------
// The OpenGL library: libGL and glXGetProcAddressARB.

void* OpenGlLibrary() {
    void* library = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    if (!library) library = dlopen("libGL.so", RTLD_NOW | RTLD_GLOBAL);
    return library;
}

void* GetContextProcAddress(const char* name) {
    using GetProcAddressFn = void* (*)(const unsigned char*);
    static GetProcAddressFn getProcAddress = [] {
        void* library = OpenGlLibrary();  // stays open: the pointers it hands out must stay valid
        return library ? reinterpret_cast<GetProcAddressFn>(dlsym(library, "glXGetProcAddressARB")) : nullptr;
    }();
    return getProcAddress ? getProcAddress(reinterpret_cast<const unsigned char*>(name)) : nullptr;
}

void* GetLibrarySymbol(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

void CloseGlLibrary(void* library) {
    if (library) dlclose(library);
}

// ---------------------------------------------------------------------------
// The preview window: an X window of another client, which a child window of
// ours fills, or the root window.

static bool g_previewOnRootWindow = false;

void DrawPreviewOnRootWindow() { g_previewOnRootWindow = true; }

// The root window is known only once GLFW has opened the display.
static Window PreviewWindow(NativeWindow window) {
    if (g_previewOnRootWindow && window == 0) {
        Display* display = glfwGetX11Display();
        return display ? DefaultRootWindow(display) : 0;
    }
    return static_cast<Window>(window);
}

// The first question about the window, so it also waits for the host to show
// it: a host may name its window before mapping it, and its size is final
// only then. Drawing into a window before it is shown would be lost, and the
// main loop would take it for a window that the host has let go.
bool GetWindowClientSize(NativeWindow window, int* width, int* height) {
    Display* display = glfwGetX11Display();
    const Window preview = PreviewWindow(window);
    if (!X11WaitUntilViewable(display, preview)) return false;
    return X11WindowSize(display, preview, width, height);
}

bool IsPreviewWindowEnabled(NativeWindow window) {
    if (TerminationRequested()) return false;
    return X11WindowIsViewable(glfwGetX11Display(), PreviewWindow(window));
}

// GLFW draws in a child window of ours inside the host's window, and into
// the bare root window directly; only the root has to be cleared at the end.
GLFWwindow* AttachPreviewWindow(NativeWindow window) {
    Display* display = glfwGetX11Display();
    const Window preview = PreviewWindow(window);
    GLFWwindow* attached = X11AttachWindow(preview);
    if (attached != nullptr && display != nullptr && preview == DefaultRootWindow(display)) {
        DeferTerminationToMainLoop();
    }
    return attached;
}

// ---------------------------------------------------------------------------
// Monitors: GLFW selects RandR's screen-change events and reads the outputs
// again on each, so its monitor callback needs no help here.

void NoticeMonitorChanges() {}

// ---------------------------------------------------------------------------
// The desktop.

bool OpenUrl(const char* url) {
    // A shell starts xdg-open in the background and returns at once, so a
    // browser that xdg-open runs in the foreground never holds up the caller,
    // and xdg-open is no child of ours to reap. The URL travels as "$1",
    // never as shell text.
    char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                          const_cast<char*>("xdg-open \"$1\" </dev/null >/dev/null 2>&1 &"),
                          const_cast<char*>("sh"), const_cast<char*>(url), nullptr};
    // We ignore SIGPIPE; the shell and xdg-open get the default back.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t shell = 0;
    const int spawned = posix_spawn(&shell, "/bin/sh", nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(shell, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
