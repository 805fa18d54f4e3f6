// The command-line options of our developer tools (corvelle-still, the
// benchmark, the picture test's reference tool): "--name value" pairs, where
// --size WIDTHxHEIGHT, --time SECONDS and counts read the same in every tool.
#pragma once

#include <string>
#include <vector>

class CToolOptions {
public:
    // The largest edge --size accepts in any tool.
    static const int kMaxEdge = 8192;

    // Each declares an option that writes into the given place when it is
    // read; a required option that the command line lacks fails Read.
    // "WIDTHxHEIGHT", each edge 1 to kMaxEdge.
    void Size(const char* name, int* width, int* height, bool required);
    // A finite number of seconds, 0 or more, read as a double.
    void Seconds(const char* name, double* seconds, bool required);
    // A whole number from low to high.
    void Count(const char* name, int low, int high, int* value);
    // Any text that is not empty (a file name).
    void Text(const char* name, std::string* value, bool required);

    // Reads argv[first] to argv[argc - 1] as "--name value" pairs. False, with
    // the reason in `problem`, for an unknown name, a name without a value, a
    // value the option refuses or a required option that is missing.
    bool Read(int argc, char** argv, int first, std::string* problem);
    // Read from argv[1] on; when it fails, writes "tool: problem" and the
    // usage to standard error.
    bool ReadOrExplain(int argc, char** argv, const char* tool, const char* usage);

private:
    enum class Kind { Size, Seconds, Count, Text };
    struct Option {
        std::string name;
        Kind kind;
        bool required;
        int low, high;
        void* first;
        int* second;
        bool seen;
    };

    static bool ReadValue(const Option& option, const char* text);
    static std::string Expected(const Option& option);

    std::vector<Option> options;
};
