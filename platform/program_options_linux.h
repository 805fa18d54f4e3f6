// The Linux program's own options, read by the Linux entry point before
// anything else: --help and --version answer and end, and an option the
// program does not know ends it with the usage-error code, so that neither
// takes over the screen. Everything else (the Windows-style switches, bare
// words and the daemon switches of daemon_switches_linux.h) goes on to the
// screensaver unchanged.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class ProgramRequest {
    RunScreensaver,  // no option of ours that answers by itself
    ShowHelp,        // --help or -h
    ShowVersion,     // --version or -V
    UnknownOption,   // an argument starting with '-' that is none of ours
    BadValue,        // --delay with a value it refuses (or none)
};

// The longest --delay: 10 seconds.
const long kLongestDelayMicroseconds = 10000000;

struct ProgramOptions {
    ProgramRequest request = ProgramRequest::RunScreensaver;
    std::string unknownOption;  // the argument as given, for UnknownOption
    std::string badValue;       // the value as given, for BadValue
    bool valueMissing = false;  // BadValue: --delay was the last argument
    long delayMicroseconds = 0; // --delay MICROSECONDS, -delay MICROSECONDS
    bool windowed = false;      // --window, -window
    bool showFrameRate = false; // --fps, -fps
    // RunScreensaver: every argument that is not one of the options above, in
    // order (the Windows-style switches, bare words, the daemon switches and
    // their values), for the screensaver to read.
    std::vector<std::string> screensaverArguments;
};

// Reads a --delay value: decimal digits only, 0 to kLongestDelayMicroseconds.
// False for anything else (a sign, a fraction, other characters, nothing).
bool ParseDelayMicroseconds(const char* text, long* microseconds);

// Reads the arguments (argv[1] to argv[argc - 1]) in order, once for the whole
// start-up; the first that asks for help, the version, is unknown or has a
// bad value decides. The argument after --window-id or --delay is its value,
// and "-" followed by a digit is a number (the handle after "/p" may be
// negative), so neither is taken for an option.
ProgramOptions ReadProgramOptions(int argc, const char* const* argv);

// The usage on standard output for --help: every form the program takes.
std::string HelpText();

// "corvelle VERSION" and a newline, the project's version.
std::string VersionText();

// The one line on standard error for an unknown option, its bytes escaped by
// EscapeControlBytes, so a terminal shows them instead of acting on them.
std::string UnknownOptionText(const std::string& option);

// The one line on standard error for a --delay value it refuses (escaped as
// above); `missing` when no value followed.
std::string BadDelayText(const std::string& value, bool missing);

// The one line on standard error when the help or the version could not be
// written, with the system's reason.
std::string WriteErrorText(const std::string& reason);

// The process exit code of the usage-error convention.
const int kUsageErrorExitCode = 2;

// The exit code when the help or the version could not be written.
const int kWriteErrorExitCode = 1;

// Answers --help, --version, unknown options and bad values on standard output or
// standard error. True, with the exit code, when it did: the screensaver
// must not start then.
bool AnswerProgramOptions(const ProgramOptions& options, int* exitCode);

}  // namespace platform
