// The operating-system services of platform.h on Linux, in POSIX calls: the
// messages on standard error, the single-instance marker, the GL library
// (dlopen), and opening a URL (posix_spawn). What needs the X server is in
// platform_x11.cpp.
#include "platform/platform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/daemon_switches_linux.h"
#include "platform/escape_control_bytes.h"
#include "platform/state_linux.h"

extern char** environ;

namespace platform {

// The Linux build's one set of flags between calls (state_linux.h).
LinuxState g_linux;

// ---------------------------------------------------------------------------
// Messages: there is no message box on a plain X display, so the words go to
// standard error, where a terminal or a daemon's log shows them, one line a
// message. Texts carry what came from outside (window ids, the display name),
// so control bytes are escaped: they would steer the terminal or forge lines.

static void WriteErrorLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), stderr);
    std::fflush(stderr);
}

void ShowMessageBox(const char* text, const char* caption, MessageIcon) {
    WriteErrorLine(EscapeControlBytes(caption ? caption : "") + ": " + EscapeControlBytes(text ? text : ""));
}

// The developer's lines go where the messages go, escaped alike.
void WriteDeveloperNote(const char* text) { WriteErrorLine(EscapeControlBytes(text ? text : "")); }

// A stream without a buffer fails every write at once, so the report costs
// only its formatting; objl-dump names its own stream when it wants it.
std::ostream& LoaderProgressReport() {
    static std::ostream nowhere(nullptr);
    return nowhere;
}

// ---------------------------------------------------------------------------
// Process.

// A per-user lock file held with flock: the kernel drops the lock when the
// process ends in any way, so a killed instance never blocks the next start.
// The file is opened without following symlinks and must belong to us.
bool AcquireSingleInstanceMarker(const char* name) {
    if (IsExemptFromSingleInstanceMarker()) return true;  // a daemon's saver (daemon_switches_linux.h)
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

// Timed waits (poll, ppoll) are precise to well under a millisecond already.
void UseFineTimer(bool) {}

// ---------------------------------------------------------------------------
// The OpenGL library: libGL, opened with dlopen.

void* OpenGlLibrary() {
    void* library = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL);
    if (!library) library = dlopen("libGL.so", RTLD_NOW | RTLD_GLOBAL);
    return library;
}

void* GetLibrarySymbol(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

void CloseGlLibrary(void* library) {
    if (library) dlclose(library);
}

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
