// The option reader of our developer tools: what each kind of option takes
// and refuses, and the reasons it gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/tool-options/tool_options.h"

namespace {

// Each field starts with a value that no accepted input gives, so a test can see whether an option
// wrote to it. frames starts at 7, which OptionalOptionsKeepTheirDefaults expects to survive when
// --frames is absent.
struct Values {
    int width = -1, height = -1;
    double time = -1.0;
    int frames = 7;
    std::string out;
};

// Reads `arguments` (after a program name) with the options of corvelle-bench
// plus a required --out; the problem, or "" when they are read.
std::string Read(std::vector<std::string> arguments, Values* values) {
    // "tool" stands in for the program name at argv[0]. The other entries point into the
    // `arguments` copy, which lives until Read returns.
    std::vector<char*> argv = {const_cast<char*>("tool")};
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    CToolOptions reader;
    // The last argument marks the option as required: a missing --size or --out gives "... is
    // needed", while a missing --time does not.
    reader.Size("--size", &values->width, &values->height, true);
    reader.Seconds("--time", &values->time, false);
    reader.Count("--frames", 1, 1000, &values->frames);
    reader.Text("--out", &values->out, true);
    std::string problem;
    // Reading starts at index 1, after the program name.
    const bool read = reader.Read(static_cast<int>(argv.size()), argv.data(), 1, &problem);
    // The result and the problem must agree: true exactly when no problem was given.
    EXPECT_EQ(read, problem.empty());
    return problem;
}

TEST(ToolOptionsTest, ReadsEachKind) {
    Values values;
    // 1000 is the top of the --frames range and is accepted.
    EXPECT_EQ(Read({"--size", "320x240", "--time", "16.5", "--frames", "1000", "--out", "a.png"}, &values), "");
    EXPECT_EQ(values.width, 320);
    EXPECT_EQ(values.height, 240);
    EXPECT_DOUBLE_EQ(values.time, 16.5);
    EXPECT_EQ(values.frames, 1000);
    EXPECT_EQ(values.out, "a.png");
}

// Seconds since start are read in full: after 30 days a float would keep
// only quarter seconds.
TEST(ToolOptionsTest, ReadsSecondsAsADouble) {
    Values values;
    EXPECT_EQ(Read({"--size", "1x1", "--out", "a", "--time", "2592000.0166666667"}, &values), "");
    // Exact equality: the text must become the nearest double, not a value that went through a
    // float.
    EXPECT_EQ(values.time, 2592000.0166666667);
}

TEST(ToolOptionsTest, OptionalOptionsKeepTheirDefaults) {
    Values values;
    // A capital X also separates the width from the height, 8192 is accepted as the upper bound,
    // and options may come in any order.
    EXPECT_EQ(Read({"--out", "a.png", "--size", "8192X1"}, &values), "");
    EXPECT_EQ(values.width, 8192);
    EXPECT_EQ(values.height, 1);
    EXPECT_DOUBLE_EQ(values.time, -1.0);
    EXPECT_EQ(values.frames, 7);
}

// Each case holds one fault, so the reason given is that fault's reason. Out-of-range sizes, a
// missing or extra part, a wrong separator and a number too large to read all give the same --size
// reason.
TEST(ToolOptionsTest, RefusesWithAReason) {
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{"--size", "0x240", "--out", "a"}, "--size wants WIDTHxHEIGHT, each 1 to 8192"},
        {{"--size", "8193x240", "--out", "a"}, "--size wants WIDTHxHEIGHT, each 1 to 8192"},
        {{"--size", "320x", "--out", "a"}, "--size wants WIDTHxHEIGHT, each 1 to 8192"},
        {{"--size", "320x240x", "--out", "a"}, "--size wants WIDTHxHEIGHT, each 1 to 8192"},
        {{"--size", "320*240", "--out", "a"}, "--size wants WIDTHxHEIGHT, each 1 to 8192"},
        {{"--size", "99999999999999999999x1", "--out", "a"}, "--size wants WIDTHxHEIGHT, each 1 to 8192"},
        {{"--size", "1x1", "--out", "a", "--time", "-0.5"}, "--time wants a number of seconds, 0 or more"},
        {{"--size", "1x1", "--out", "a", "--time", "inf"}, "--time wants a number of seconds, 0 or more"},
        {{"--size", "1x1", "--out", "a", "--time", "2s"}, "--time wants a number of seconds, 0 or more"},
        {{"--size", "1x1", "--out", "a", "--frames", "0"}, "--frames wants a whole number from 1 to 1000"},
        {{"--size", "1x1", "--out", "a", "--frames", "5.5"}, "--frames wants a whole number from 1 to 1000"},
        {{"--size", "1x1", "--out", ""}, "--out wants a name"},
        {{"--size", "1x1", "--out"}, "--out needs a value"},
        {{"--size", "1x1", "--out", "a", "--colour", "red"}, "unknown option --colour"},
        {{"--size", "1x1"}, "--out is needed"},
        {{"--out", "a"}, "--size is needed"},
    };
    for (const auto& c : cases) {
        Values values;
        // The argument count is printed with a failure to help tell the cases apart.
        EXPECT_EQ(Read(c.arguments, &values), c.problem) << c.arguments.size() << " arguments";
    }
}

}  // namespace
