// The Linux program's own options: which argument decides, and how an
// unknown option is named on standard error.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/program_options_linux.h"

namespace {

using platform::ProgramRequest;

struct RequestCase {
    std::vector<const char*> arguments;  // without the program name
    ProgramRequest request;
    const char* unknownOption;
};

const RequestCase kRequestCases[] = {
    {{}, ProgramRequest::RunScreensaver, ""},
    {{"--help"}, ProgramRequest::ShowHelp, ""},
    {{"-h"}, ProgramRequest::ShowHelp, ""},
    {{"--version"}, ProgramRequest::ShowVersion, ""},
    {{"-V"}, ProgramRequest::ShowVersion, ""},
    {{"--bogus"}, ProgramRequest::UnknownOption, "--bogus"},
    {{"-v"}, ProgramRequest::UnknownOption, "-v"},        // -V is the version
    {{"-help"}, ProgramRequest::UnknownOption, "-help"},  // help has -h and --help only
    {{"-s"}, ProgramRequest::UnknownOption, "-s"},        // the Windows switches take a slash
    {{"-"}, ProgramRequest::UnknownOption, "-"},
    {{"--"}, ProgramRequest::UnknownOption, "--"},
    {{"--window-id=5"}, ProgramRequest::UnknownOption, "--window-id=5"},
    {{"--HELP"}, ProgramRequest::UnknownOption, "--HELP"},
    // The Windows-style switches, their numbers and bare words go on to the screensaver.
    {{"/s"}, ProgramRequest::RunScreensaver, ""},
    {{"/c:3456"}, ProgramRequest::RunScreensaver, ""},
    {{"/p", "1234"}, ProgramRequest::RunScreensaver, ""},
    {{"/p", "-99999999999999999999"}, ProgramRequest::RunScreensaver, ""},
    {{"foo"}, ProgramRequest::RunScreensaver, ""},
    {{"/S", "bar", ""}, ProgramRequest::RunScreensaver, ""},
    // So do the daemon switches; the value after --window-id is never an option.
    {{"--root"}, ProgramRequest::RunScreensaver, ""},
    {{"-root"}, ProgramRequest::RunScreensaver, ""},
    {{"--window-id", "0x1a00007"}, ProgramRequest::RunScreensaver, ""},
    {{"-window-id", "-42"}, ProgramRequest::RunScreensaver, ""},
    {{"--window-id", "--help"}, ProgramRequest::RunScreensaver, ""},
    {{"--window-id"}, ProgramRequest::RunScreensaver, ""},
    // The first argument that answers by itself decides.
    {{"/s", "--help"}, ProgramRequest::ShowHelp, ""},
    {{"--help", "--bogus"}, ProgramRequest::ShowHelp, ""},
    {{"--bogus", "--help"}, ProgramRequest::UnknownOption, "--bogus"},
    {{"--version", "-h"}, ProgramRequest::ShowVersion, ""},
    {{"--root", "-x"}, ProgramRequest::UnknownOption, "-x"},
    // --window and --delay run the screensaver; the value after --delay is never an option.
    {{"--window"}, ProgramRequest::RunScreensaver, ""},
    {{"-window", "/s"}, ProgramRequest::RunScreensaver, ""},
    {{"--delay", "30000"}, ProgramRequest::RunScreensaver, ""},
    {{"-delay", "0", "--root"}, ProgramRequest::RunScreensaver, ""},
    {{"--delay", "-5"}, ProgramRequest::BadValue, ""},
    {{"--delay", "--help"}, ProgramRequest::BadValue, ""},
    {{"--delay"}, ProgramRequest::BadValue, ""},
    {{"--help", "--delay", "x"}, ProgramRequest::ShowHelp, ""},
    {{"--delay", "x", "--help"}, ProgramRequest::BadValue, ""},
    {{"--window=1"}, ProgramRequest::UnknownOption, "--window=1"},
    // --fps runs the screensaver, in both spellings.
    {{"--fps"}, ProgramRequest::RunScreensaver, ""},
    {{"-fps", "--root"}, ProgramRequest::RunScreensaver, ""},
    {{"--fps=1"}, ProgramRequest::UnknownOption, "--fps=1"},
    {{"--FPS"}, ProgramRequest::UnknownOption, "--FPS"},
    {{"--delay=30000"}, ProgramRequest::UnknownOption, "--delay=30000"},
};

// The options read from these arguments, after the program's name.
platform::ProgramOptions Read(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv = {"corvelle"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return platform::ReadProgramOptions(static_cast<int>(argv.size()), argv.data());
}

// The arguments, each in brackets, for a failure message.
std::string Shown(const std::vector<const char*>& arguments) {
    std::string shown;
    for (const char* a : arguments) shown += std::string(" [") + a + "]";
    return shown;
}

TEST(ProgramOptionsTest, FirstDecisiveArgumentWins) {
    for (const RequestCase& c : kRequestCases) {
        const platform::ProgramOptions options = Read(c.arguments);
        const std::string shown = Shown(c.arguments);
        EXPECT_EQ(options.request, c.request) << shown;
        EXPECT_EQ(options.unknownOption, c.unknownOption) << shown;
    }
}

TEST(ProgramOptionsTest, WindowDelayAndFpsAreKept) {
    const char* argv[] = {"corvelle", "-window", "--delay", "30000", "-fps", "/s"};
    const platform::ProgramOptions options = platform::ReadProgramOptions(6, argv);
    EXPECT_TRUE(options.windowed);
    EXPECT_EQ(options.delayMicroseconds, 30000);
    EXPECT_TRUE(options.showFrameRate);
    const char* none[] = {"corvelle", "/s"};
    const platform::ProgramOptions plain = platform::ReadProgramOptions(2, none);
    EXPECT_FALSE(plain.windowed);
    EXPECT_EQ(plain.delayMicroseconds, 0);
    EXPECT_FALSE(plain.showFrameRate);
}

// What goes on to the screensaver: everything but --window, --delay and the
// delay's value, in order; the value after --window-id is never ours.
TEST(ProgramOptionsTest, ScreensaverArgumentsLeaveOurOptionsOut) {
    struct Case {
        std::vector<const char*> arguments;  // without the program name
        std::vector<std::string> screensaverArguments;
    };
    const Case cases[] = {
        {{}, {}},
        {{"/s"}, {"/s"}},
        {{"-window", "--delay", "30000", "/s"}, {"/s"}},
        {{"/p", "-42", "--window"}, {"/p", "-42"}},
        {{"/c:3456", "foo", ""}, {"/c:3456", "foo", ""}},
        {{"--root", "-delay", "0"}, {"--root"}},
        {{"--fps", "--root", "-fps"}, {"--root"}},
        {{"--window-id", "--delay", "--window"}, {"--window-id", "--delay"}},
        {{"-window-id", "0x1a00007", "--delay", "5"}, {"-window-id", "0x1a00007"}},
        {{"--window-id"}, {"--window-id"}},
    };
    for (const Case& c : cases) {
        const platform::ProgramOptions options = Read(c.arguments);
        const std::string shown = Shown(c.arguments);
        EXPECT_EQ(options.request, ProgramRequest::RunScreensaver) << shown;
        EXPECT_EQ(options.screensaverArguments, c.screensaverArguments) << shown;
    }
}

TEST(ProgramOptionsTest, DelayValues) {
    struct Case {
        const char* text;
        bool accepted;
        long microseconds;
    };
    const Case cases[] = {
        {"0", true, 0},           {"30000", true, 30000},     {"0010", true, 10},
        {"10000000", true, 10000000},                         {"10000001", false, 0},
        {"-1", false, 0},         {"+1", false, 0},           {"1.5", false, 0},
        {"", false, 0},           {" 1", false, 0},           {"1 ", false, 0},
        {"0x10", false, 0},       {"12abc", false, 0},        {"99999999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        long value = -1;
        EXPECT_EQ(platform::ParseDelayMicroseconds(c.text, &value), c.accepted) << "[" << c.text << "]";
        if (c.accepted) {
            EXPECT_EQ(value, c.microseconds) << c.text;
        }
    }
}

TEST(ProgramOptionsTest, BadDelayIsOneSafeLine) {
    EXPECT_EQ(platform::BadDelayText("-5", false),
              "corvelle: --delay takes a whole number of microseconds from 0 to 10000000, not \"-5\"\n");
    EXPECT_EQ(platform::BadDelayText("\x1b[31m", false),
              "corvelle: --delay takes a whole number of microseconds from 0 to 10000000, not \"\\x1b[31m\"\n");
    EXPECT_EQ(platform::BadDelayText("", true),
              "corvelle: --delay takes a whole number of microseconds from 0 to 10000000, not no value\n");
}

struct EscapeCase {
    std::string option;
    std::string shown;
};

// EscapeControlBytes has its own table (escape_control_bytes_test); these show
// that the option goes through it.
const EscapeCase kEscapeCases[] = {
    {"--bogus", "--bogus"},
    {"--\x1b[31mred", "--\\x1b[31mred"},  // a terminal escape is shown, not obeyed
    {"--new\nline", "--new\\x0aline"},    // still one line
    {"--gr\xc3\xbc\xc3\x9f", "--gr\xc3\xbc\xc3\x9f"},
};

TEST(ProgramOptionsTest, UnknownOptionIsOneSafeLine) {
    for (const EscapeCase& c : kEscapeCases) {
        const std::string line = platform::UnknownOptionText(c.option);
        EXPECT_EQ(line, "corvelle: unknown option \"" + c.shown + "\"; 'corvelle --help' lists the options\n")
            << c.shown;
    }
}

TEST(ProgramOptionsTest, VersionIsTheProjectsVersion) {
    EXPECT_EQ(platform::VersionText(), std::string("corvelle ") + CORVELLE_EXPECTED_VERSION + "\n");
}

TEST(ProgramOptionsTest, HelpNamesEveryForm) {
    const std::string help = platform::HelpText();
    for (const char* form : {"/s", "/p HANDLE", "/c", "--root", "-root", "--window-id ID", "-window-id ID", "--window",
                             "-window", "--delay MICROSECONDS", "-delay MICROSECONDS", "--fps", "-fps", "-h",
                             "--help", "-V", "--version"}) {
        // As a whole word in the list of forms: after a blank, before a comma or a blank.
        const std::string word = std::string(" ") + form;
        EXPECT_TRUE(help.find(word + ",") != std::string::npos || help.find(word + " ") != std::string::npos ||
                    help.find(word + "\n") != std::string::npos)
            << form;
    }
    for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LE(end - start, 79u) << help.substr(start, end - start);  // fits a terminal
    }
}

}  // namespace
