// How the Linux program ends when its X server goes away: with one line on
// standard error and exit code 0, the code of every other end.
#pragma once

namespace platform {

// Installs, once at the start of main, after InstallTerminationHandlers:
//  - a lost X connection ends the process with one line on standard error
//    and 0;
//  - a fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) while GLFW's X
//    connection is broken (a library that met the lost server, Mesa's GLX
//    during set-up) is the lost connection too: the same line, and 0. With
//    the connection intact, a fault stays a crash under the handler that was
//    in place before.
void InstallDisplayLossHandlers();

}  // namespace platform
