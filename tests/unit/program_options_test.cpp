// The Linux program's own options: which argument decides, and how an
// unknown option is named on standard error.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/program_options.h"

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
};

TEST(ProgramOptionsTest, FirstDecisiveArgumentWins) {
    for (const RequestCase& c : kRequestCases) {
        std::vector<const char*> argv = {"corvelle"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const platform::ProgramOptions options = platform::ReadProgramOptions(static_cast<int>(argv.size()), argv.data());
        std::string shown;
        for (const char* a : c.arguments) shown += std::string(" [") + a + "]";
        EXPECT_EQ(options.request, c.request) << shown;
        EXPECT_EQ(options.unknownOption, c.unknownOption) << shown;
    }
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
    for (const char* form : {"/s", "/p HANDLE", "/c", "--root", "-root", "--window-id ID", "-window-id ID", "-h",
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
