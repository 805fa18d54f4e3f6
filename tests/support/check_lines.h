// The report of the test programs that run under Wine, one line a check:
// "ok NAME" or "not ok NAME: DETAIL", and "done FAILURES" at the end, which
// the Python side of each test reads.
#pragma once

#include <cstdio>
#include <string>

namespace check_lines {

inline int g_failures = 0;

inline void Check(const std::string& name, bool passed, const std::string& detail = "") {
    if (passed) {
        std::printf("ok %s\n", name.c_str());
    } else {
        std::printf("not ok %s: %s\n", name.c_str(), detail.c_str());
        ++g_failures;
    }
    std::fflush(stdout);
}

// Writes the last line; the program's exit code (0 when every check passed).
inline int Done() {
    std::printf("done %d\n", g_failures);
    std::fflush(stdout);
    return g_failures == 0 ? 0 : 1;
}

}  // namespace check_lines
