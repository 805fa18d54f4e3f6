/*
 * Reads a tool's command line as pairs of an option name and its value, into variables the tool
 * registered beforehand. Each registration appends an Option that records its kind, its limits and
 * where the value goes. Read then walks the arguments: it matches each name, parses the value with
 * ReadValue and marks the option seen, and at the end it checks the required ones. Registration
 * must therefore come before Read or ReadOrExplain.
 */
#include "tools/tool-options/tool_options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A decimal whole number from low to high, ending at *end.
bool ParseWhole(const char* text, int low, int high, char** end, int* value) {
    // Errno is cleared first because strtol sets it only on overflow, so a stale value would
    // reject a good number. Text after the digits is left to the caller, which checks *end. For
    // example, "12abc" gives 12 here with *end at 'a'.
    errno = 0;
    const long n = std::strtol(text, end, 10);
    if (*end == text || errno != 0 || n < low || n > high) return false;
    *value = static_cast<int>(n);
    return true;
}

// "WIDTHxHEIGHT" (or "X"), each edge 1 to maxEdge.
bool ParseSize(const char* text, int maxEdge, int* width, int* height) {
    char* end = nullptr;
    int w = 0, h = 0;
    // For "640x480" the first number stops at 'x' and the second must run to the end of the text,
    // so "640x480 " and "640x" both fail.
    if (!ParseWhole(text, 1, maxEdge, &end, &w) || (*end != 'x' && *end != 'X')) return false;
    if (!ParseWhole(end + 1, 1, maxEdge, &end, &h) || *end != '\0') return false;
    *width = w;
    *height = h;
    return true;
}

}  // namespace

void CToolOptions::Size(const char* name, int* width, int* height, bool required) {
    options.push_back({name, Kind::Size, required, 1, kMaxEdge, width, height, false});
}

void CToolOptions::Seconds(const char* name, double* seconds, bool required) {
    options.push_back({name, Kind::Seconds, required, 0, 0, seconds, nullptr, false});
}

void CToolOptions::Count(const char* name, int low, int high, int* value) {
    // A Count is never required, so when the option is absent its variable keeps the value the
    // tool put there.
    options.push_back({name, Kind::Count, false, low, high, value, nullptr, false});
}

void CToolOptions::Text(const char* name, std::string* value, bool required) {
    options.push_back({name, Kind::Text, required, 0, 0, value, nullptr, false});
}

bool CToolOptions::ReadValue(const Option& option, const char* text) {
    switch (option.kind) {
    case Kind::Size:
        return ParseSize(text, option.high, static_cast<int*>(option.first), option.second);
    case Kind::Seconds: {
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(text, &end);
        // Rejects trailing text, overflow, infinities, NaN and negatives, so "2.5" gives 2.5 while
        // "2.5s", "inf" and "-1" fail.
        if (end == text || *end != '\0' || errno != 0 || !std::isfinite(value) || value < 0.0) return false;
        *static_cast<double*>(option.first) = value;
        return true;
    }
    case Kind::Count: {
        char* end = nullptr;
        return ParseWhole(text, option.low, option.high, &end, static_cast<int*>(option.first)) && *end == '\0';
    }
    case Kind::Text:
        // An empty value is refused, so a required Text option is never left empty.
        if (*text == '\0') return false;
        *static_cast<std::string*>(option.first) = text;
        return true;
    }
    return false;
}

std::string CToolOptions::Expected(const Option& option) {
    switch (option.kind) {
    case Kind::Size:
        return "WIDTHxHEIGHT, each 1 to " + std::to_string(option.high);
    case Kind::Seconds:
        return "a number of seconds, 0 or more";
    case Kind::Count:
        return "a whole number from " + std::to_string(option.low) + " to " + std::to_string(option.high);
    case Kind::Text:
        return "a name";
    }
    return "";
}

bool CToolOptions::Read(int argc, char** argv, int first, std::string* problem) {
    // Arguments are taken two at a time from first, name then value, so a value is never read as a
    // name. A repeated option overwrites its earlier value.
    for (int n = first; n < argc; n += 2) {
        const std::string name = argv[n];
        Option* option = nullptr;
        for (Option& candidate : options)
            if (candidate.name == name) option = &candidate;
        if (option == nullptr) {
            *problem = "unknown option " + name;
            return false;
        }
        if (n + 1 >= argc) {
            *problem = name + " needs a value";
            return false;
        }
        if (!ReadValue(*option, argv[n + 1])) {
            *problem = name + " wants " + Expected(*option);
            return false;
        }
        option->seen = true;
    }
    // Required options are checked only after every pair is read. The first missing one in
    // registration order is named, e.g. "--time is needed".
    for (const Option& option : options) {
        if (option.required && !option.seen) {
            *problem = option.name + " is needed";
            return false;
        }
    }
    return true;
}

bool CToolOptions::ReadOrExplain(int argc, char** argv, const char* tool, const char* usage) {
    std::string problem;
    if (Read(argc, argv, 1, &problem)) return true;
    // For example, a missing value prints "corvelle-still: --size needs a value" followed by the
    // usage line.
    std::fprintf(stderr, "%s: %s\n%s", tool, problem.c_str(), usage);
    return false;
}
