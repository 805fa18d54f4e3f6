// The Linux program's own options, read by the Linux entry point before
// anything else: --help and --version answer and end, and an option the
// program does not know ends it with the usage-error code, so that neither
// takes over the screen. Everything else (the Windows-style switches, bare
// words and the daemon switches of daemon_switches.h) goes on to the
// screensaver unchanged.
#pragma once

#include <string>

namespace platform {

enum class ProgramRequest {
    RunScreensaver,  // no option of ours that answers by itself
    ShowHelp,        // --help or -h
    ShowVersion,     // --version or -V
    UnknownOption,   // an argument starting with '-' that is none of ours
};

struct ProgramOptions {
    ProgramRequest request = ProgramRequest::RunScreensaver;
    std::string unknownOption;  // the argument as given, for UnknownOption
};

// Reads the arguments (argv[1] to argv[argc - 1]) in order; the first that
// asks for help, the version, or is unknown decides. The argument after
// --window-id is its value, and "-" followed by a digit is a number (the
// handle after "/p" may be negative), so neither is taken for an option.
ProgramOptions ReadProgramOptions(int argc, const char* const* argv);

// The usage on standard output for --help: every form the program takes.
std::string HelpText();

// "corvelle VERSION" and a newline, the project's version.
std::string VersionText();

// The one line on standard error for an unknown option, its bytes escaped by
// EscapeControlBytes, so a terminal shows them instead of acting on them.
std::string UnknownOptionText(const std::string& option);

// The one line on standard error when the help or the version could not be
// written, with the system's reason.
std::string WriteErrorText(const std::string& reason);

// The process exit code of the usage-error convention.
const int kUsageErrorExitCode = 2;

// The exit code when the help or the version could not be written.
const int kWriteErrorExitCode = 1;

// Answers --help, --version and unknown options on standard output or
// standard error. True, with the exit code, when it did: the screensaver
// must not start then.
bool AnswerProgramOptions(int argc, const char* const* argv, int* exitCode);

}  // namespace platform
