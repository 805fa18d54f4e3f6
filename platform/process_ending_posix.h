// How the Linux program ends when its surroundings end it through signals: a
// closed pipe, a termination signal. Each ends it with exit code 0, the code
// of every other end. (A lost X server: display_loss_x11.h.)
#pragma once

namespace platform {

// Installs, once at the start of main:
//  - SIGPIPE ignored: a write to a closed pipe on standard output or error
//    (the loader's progress report, messages) fails, and that is all;
//  - SIGTERM, SIGINT and SIGHUP end the process with 0 (daemons end their
//    savers with SIGTERM, a closing terminal sends SIGHUP).
void InstallTerminationHandlers();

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
