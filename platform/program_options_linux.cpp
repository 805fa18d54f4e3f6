/*
 * Reads the program's arguments into ProgramOptions and answers the ones that end the program,
 * with its exit code. ReadProgramOptions sorts each argument in turn. Plain words, negative
 * numbers and the daemon switches with their values go into screensaverArguments in order, and
 * --window, --fps and --delay set fields. Help, version, an unknown option or a refused delay stop
 * the scan with a request that carries nothing else. AnswerProgramOptions then prints the help or
 * version through WriteAnswer, which checks that the text arrived, or prints a usage error on
 * standard error.
 */
#include "platform/program_options_linux.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "corvelle_version.h"
#include "platform/daemon_switches_linux.h"
#include "platform/escape_control_bytes.h"

namespace platform {

namespace {

// Starts the version line and every error line, e.g. corvelle: unknown option "-x".
const char kProgramName[] = "corvelle";

// Every form the program takes; README.md shows this text as it is, and a
// test checks that each form here is accepted.
const char kHelp[] =
    "Usage: corvelle [SWITCH]\n"
    "       corvelle --root\n"
    "       corvelle --window-id ID\n"
    "       corvelle --window\n"
    "       corvelle --help | --version\n"
    "Glossy red hearts that rise and turn on black.\n"
    "\n"
    "Switches, as Windows passes them to Corvelle.scr:\n"
    "  (none)             full screen on $DISPLAY; a second copy is not started\n"
    "                     while one runs\n"
    "  /s                 full screen on $DISPLAY\n"
    "  /p HANDLE          inside window HANDLE (decimal), as the preview\n"
    "  /c                 the About window\n"
    "\n"
    "For X11 screensaver daemons (xscreensaver, XSecureLock):\n"
    "  --root, -root      into the window in XSCREENSAVER_WINDOW (0x hexadecimal\n"
    "                     or decimal), else into the root window\n"
    "  --window-id ID, -window-id ID\n"
    "                     into window ID (0x hexadecimal or decimal)\n"
    "\n"
    "Options:\n"
    "  --window, -window  in a normal 800 x 600 window, to try it from a terminal\n"
    "  --delay MICROSECONDS, -delay MICROSECONDS\n"
    "                     wait this long after each frame, 0 (the default) to\n"
    "                     10000000; frames never come faster than the display's\n"
    "                     refresh rate anyway\n"
    "  --fps, -fps        show the frame rate and the load in the lower left\n"
    "                     corner, as xscreensaver's savers do\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "A key or a mouse button ends the screensaver; so do SIGTERM, SIGINT and SIGHUP.\n"
    "Exit status: 0; 1 without a display, or when the help or the version cannot\n"
    "be written; 2 for an option it does not know or a value it refuses.\n";

bool Is(const char* argument, const char* form) { return std::strcmp(argument, form) == 0; }

// Only the second character is looked at: "-7" goes to the screensaver as a word, since the handle
// after /p may be negative, while "-" alone and "-x" are treated as options.
bool IsNegativeNumber(const char* argument) { return argument[0] == '-' && argument[1] >= '0' && argument[1] <= '9'; }

// Each request other than RunScreensaver starts from a fresh ProgramOptions, so whatever the scan
// gathered before is dropped. Only the field that matches the request receives the argument.
ProgramOptions Request(ProgramRequest request, const char* argument = "") {
    ProgramOptions options;
    options.request = request;
    if (request == ProgramRequest::UnknownOption) options.unknownOption = argument;
    if (request == ProgramRequest::BadValue) options.badValue = argument;
    return options;
}

// Writes an answer on standard output and makes sure it arrived: a full disk
// or a closed pipe (SIGPIPE is ignored) is said on standard error and ends
// with 1 instead of a silent success.
int WriteAnswer(const std::string& text) {
    // errno is cleared first, so a failure that sets no errno is reported as "write error" rather
    // than with a reason left over from earlier.
    errno = 0;
    // The flush is part of the check: stdout is buffered, so a closed pipe or a full disk usually
    // shows up only when the buffer is written out.
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return 0;
    const int error = errno;
    std::fputs(WriteErrorText(error != 0 ? std::strerror(error) : "write error").c_str(), stderr);
    return kWriteErrorExitCode;
}

}  // namespace

bool ParseDelayMicroseconds(const char* text, long* microseconds) {
    if (text == nullptr || *text == '\0') return false;
    long value = 0;
    // Digits only: "+5", "-5", " 5" and "5us" are refused. Leading zeros are accepted, so "007"
    // gives 7.
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        // Example: "250000" builds 2, 25, 250, 2500, 25000, 250000, and each step is checked
        // against kLongestDelayMicroseconds.
        value = value * 10 + (*c - '0');
        if (value > kLongestDelayMicroseconds) return false;  // also before it could overflow
    }
    *microseconds = value;
    return true;
}

ProgramOptions ReadProgramOptions(int argc, const char* const* argv) {
    ProgramOptions found;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] != '-' || IsNegativeNumber(argument)) {
            // Plain words such as /s, /p and its handle, and negative handles, pass through in the
            // order given.
            found.screensaverArguments.push_back(argument);
            continue;
        }
        // These return at once and drop everything found so far, so the first of them decides:
        // "--help --bogus" shows the help, while "--bogus --help" reports --bogus.
        if (Is(argument, "--help") || Is(argument, "-h")) return Request(ProgramRequest::ShowHelp);
        if (Is(argument, "--version") || Is(argument, "-V")) return Request(ProgramRequest::ShowVersion);
        // The daemon switches, which daemon_switches_linux.h reads.
        if (IsDaemonSwitch(argument, "root")) {
            found.screensaverArguments.push_back(argument);
            continue;
        }
        if (IsDaemonSwitch(argument, "window-id")) {
            found.screensaverArguments.push_back(argument);
            // Its value, whatever it is; daemon_switches_linux.h judges it.
            if (i + 1 < argc) found.screensaverArguments.push_back(argv[++i]);
            continue;
        }
        if (IsDaemonSwitch(argument, "window")) {
            // A repeated --window or --fps changes nothing.
            found.windowed = true;
            continue;
        }
        if (IsDaemonSwitch(argument, "fps")) {
            found.showFrameRate = true;
            continue;
        }
        if (IsDaemonSwitch(argument, "delay")) {
            if (i + 1 >= argc) {
                // With --delay last there is no value to quote; valueMissing makes BadDelayText
                // say "no value" instead.
                ProgramOptions missing = Request(ProgramRequest::BadValue);
                missing.valueMissing = true;
                return missing;
            }
            // The next argument is taken even when it starts with '-', so "--delay -5" is refused
            // as the value "-5" rather than read as an option. A later --delay replaces an earlier
            // one.
            const char* value = argv[++i];
            if (!ParseDelayMicroseconds(value, &found.delayMicroseconds)) return Request(ProgramRequest::BadValue, value);
            continue;
        }
        // A lone "-" also lands here.
        return Request(ProgramRequest::UnknownOption, argument);
    }
    return found;
}

std::string HelpText() { return kHelp; }

std::string VersionText() { return std::string(kProgramName) + " " + CORVELLE_VERSION_TEXT + "\n"; }

std::string WriteErrorText(const std::string& reason) {
    // The system's reason is escaped too, since its text does not come from this code.
    return std::string(kProgramName) + ": cannot write to standard output: " + EscapeControlBytes(reason) + "\n";
}

std::string UnknownOptionText(const std::string& option) {
    return std::string(kProgramName) + ": unknown option \"" + EscapeControlBytes(option) + "\"; '" + kProgramName +
           " --help' lists the options\n";
}

std::string BadDelayText(const std::string& value, bool missing) {
    // Example: "--delay abc" gives the line corvelle: --delay takes a whole number of microseconds
    // from 0 to kLongestDelayMicroseconds, not "abc".
    const std::string what = missing ? std::string("no value") : "\"" + EscapeControlBytes(value) + "\"";
    return std::string(kProgramName) + ": --delay takes a whole number of microseconds from 0 to " +
           std::to_string(kLongestDelayMicroseconds) + ", not " + what + "\n";
}

// Returns false only for RunScreensaver, with exitCode untouched. Help and version end with 0, or
// with kWriteErrorExitCode when the text did not arrive. An unknown option or a refused delay ends
// with kUsageErrorExitCode.
bool AnswerProgramOptions(const ProgramOptions& options, int* exitCode) {
    switch (options.request) {
        case ProgramRequest::RunScreensaver:
            return false;
        case ProgramRequest::ShowHelp:
            *exitCode = WriteAnswer(HelpText());
            break;
        case ProgramRequest::ShowVersion:
            *exitCode = WriteAnswer(VersionText());
            break;
        case ProgramRequest::UnknownOption:
            std::fputs(UnknownOptionText(options.unknownOption).c_str(), stderr);
            *exitCode = kUsageErrorExitCode;
            break;
        case ProgramRequest::BadValue:
            std::fputs(BadDelayText(options.badValue, options.valueMissing).c_str(), stderr);
            *exitCode = kUsageErrorExitCode;
            break;
    }
    return true;
}

}  // namespace platform
