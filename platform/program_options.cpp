/*
 * Recognizes the program's own options and answers them. ReadProgramOptions scans the arguments
 * and keeps nothing but its verdict. AnswerProgramOptions turns that verdict into text on standard
 * output or standard error, plus an exit code. Arguments that do not start with '-', negative
 * numbers and the daemon switches with their values are only stepped over. An unknown option is
 * quoted back through Escaped: it leaves printable ASCII and printable UTF-8 as they are and turns
 * every other byte into a \xNN escape, so a terminal shows the bytes instead of acting on them.
 */
#include "platform/program_options.h"

#include <cstdio>
#include <cstring>

#include "corvelle_version.h"

namespace platform {

namespace {

// The name that starts the version line and the unknown-option line, e.g. corvelle: unknown option
// "-x".
const char kProgramName[] = "corvelle";

// Every form the program takes; README.md shows this text as it is, and a
// test checks that each form here is accepted.
const char kHelp[] =
    "Usage: corvelle [SWITCH]\n"
    "       corvelle --root\n"
    "       corvelle --window-id ID\n"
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
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "A key or a mouse button ends the screensaver; so do SIGTERM and SIGINT.\n"
    "Exit status: 0, or 2 for an option it does not know.\n";

bool Is(const char* argument, const char* form) { return std::strcmp(argument, form) == 0; }

// The daemon switches, with one or two hyphens (daemon_switches.h reads them).
bool IsDaemonSwitch(const char* argument, const char* name) {
    // Skips one hyphen, then a second if there is one, and compares the rest whole: "-root" and
    // "--root" match "root", while "---root" and "-rooted" do not. The argument[0] check comes
    // last, so the argument must not be empty; ReadProgramOptions calls this only after seeing a
    // leading '-'.
    const char* rest = argument + 1;
    if (*rest == '-') ++rest;
    return argument[0] == '-' && Is(rest, name);
}

// Only the second character is looked at, so "-5" and "-5x" count as numbers, while "-" alone and
// "-x" do not.
bool IsNegativeNumber(const char* argument) { return argument[0] == '-' && argument[1] >= '0' && argument[1] <= '9'; }

// Only UnknownOption keeps the argument; the default "" serves the other requests, which carry no
// text.
ProgramOptions Request(ProgramRequest request, const char* argument = "") {
    ProgramOptions options;
    options.request = request;
    if (request == ProgramRequest::UnknownOption) options.unknownOption = argument;
    return options;
}

// The length of the UTF-8 sequence at `text` that encodes a printable
// character (not U+0080 to U+009F, the C1 controls), or 0.
std::size_t PrintableUtf8Length(const unsigned char* text, std::size_t available) {
    const unsigned char lead = text[0];
    std::size_t length = 0;
    unsigned long code = 0;
    // The lead byte fixes the length and its payload bits. 0xC0 and 0xC1 would only start overlong
    // two-byte forms, and 0xF5 and above would start code points past U+10FFFF, so none of them is
    // accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; code = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; code = lead & 0x0F; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; code = lead & 0x07; }
    else return 0;
    // A sequence cut short by the end of the string is not printable; its bytes are then escaped
    // one by one.
    if (length > available) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (text[i] & 0x3F);
    }
    // The smallest code point each length may encode rules out overlong forms: E0 80 80 decodes to
    // 0, which is below 0x800, so it is refused.
    const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    // Only two-byte sequences can reach this: C2 85 decodes to U+0085 and is refused, while C3 A9
    // decodes to U+00E9 and is kept.
    if (code <= 0x9F) return 0;
    return length;
}

std::string Escaped(const std::string& text) {
    std::string out;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = bytes[i];
        // The backslash is doubled so that an escape written here cannot be taken for one that was
        // in the argument itself.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\\') {
            out += "\\\\";
            ++i;
        } else if (const std::size_t length = PrintableUtf8Length(bytes + i, text.size() - i)) {
            out.append(text, i, length);
            i += length;
        } else {
            // Five bytes hold "\x", two hex digits and the terminator: ESC (0x1B) becomes \x1b.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
            ++i;
        }
    }
    return out;
}

}  // namespace

ProgramOptions ReadProgramOptions(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // Windows switches such as /s and /p, bare words and negative handles belong to the
        // screensaver and are passed over without being kept.
        if (argument[0] != '-' || IsNegativeNumber(argument)) continue;
        // The first deciding option wins, so "--help --bogus" shows the help, while "--bogus
        // --help" reports --bogus.
        if (Is(argument, "--help") || Is(argument, "-h")) return Request(ProgramRequest::ShowHelp);
        if (Is(argument, "--version") || Is(argument, "-V")) return Request(ProgramRequest::ShowVersion);
        if (IsDaemonSwitch(argument, "root")) continue;
        if (IsDaemonSwitch(argument, "window-id")) {
            // When --window-id is the last argument, this steps past the end and the loop simply
            // stops.
            ++i;  // its value, whatever it is; daemon_switches.h judges it
            continue;
        }
        // A lone "-" and "---root" also land here.
        return Request(ProgramRequest::UnknownOption, argument);
    }
    // No option decided, and the default ProgramOptions asks for the screensaver to run.
    return ProgramOptions();
}

std::string HelpText() { return kHelp; }

std::string VersionText() { return std::string(kProgramName) + " " + CORVELLE_VERSION_TEXT + "\n"; }

std::string UnknownOptionText(const std::string& option) {
    return std::string(kProgramName) + ": unknown option \"" + Escaped(option) + "\"; '" + kProgramName +
           " --help' lists the options\n";
}

// Returns false only for RunScreensaver, leaving exitCode untouched; every other request writes
// its text and sets the code.
bool AnswerProgramOptions(int argc, const char* const* argv, int* exitCode) {
    const ProgramOptions options = ReadProgramOptions(argc, argv);
    switch (options.request) {
        case ProgramRequest::RunScreensaver:
            return false;
        case ProgramRequest::ShowHelp:
            std::fputs(HelpText().c_str(), stdout);
            *exitCode = 0;
            break;
        case ProgramRequest::ShowVersion:
            std::fputs(VersionText().c_str(), stdout);
            *exitCode = 0;
            break;
        case ProgramRequest::UnknownOption:
            std::fputs(UnknownOptionText(options.unknownOption).c_str(), stderr);
            *exitCode = kUsageErrorExitCode;
            break;
    }
    return true;
}

}  // namespace platform
