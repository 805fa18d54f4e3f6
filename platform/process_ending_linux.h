// How the Linux program ends when its surroundings end it: a closed pipe, a
// termination signal, a lost X server. Each ends it with exit code 0, the
// code of every other end.
#pragma once

namespace platform {

// Installs, once at the start of main:
//  - SIGPIPE ignored: a write to a closed pipe on standard output or error
//    (the loader's progress report, messages) fails, and that is all;
//  - SIGTERM, SIGINT and SIGHUP end the process with 0 (daemons end their
//    savers with SIGTERM, a closing terminal sends SIGHUP);
//  - a lost X connection ends it with one line on standard error and 0;
//  - a fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) while GLFW's X
//    connection is broken (a library that met the lost server, Mesa's GLX
//    during set-up) is the lost connection too: the same line, and 0. With
//    the connection intact, a fault stays a crash under the handler that was
//    in place before.
void InstallEndingHandlers();

// From now on a termination signal does not end the process at once: the
// bare root window shows our last frame until we clear it, and only the main
// thread may talk to the X server. The signal asks the main loop to end
// (TerminationRequested); if that does not happen within a few seconds, or a
// second signal comes, the process ends without clearing it.
void DeferTerminationToMainLoop();

// True once a termination signal has asked the main loop to end.
bool TerminationRequested();

// Flushes our output and ends the process without touching the X server or
// running the libraries' exit-time clean-up.
[[noreturn]] void EndProcessNow(int code);

}  // namespace platform
