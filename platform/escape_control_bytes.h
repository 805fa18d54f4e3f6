// Text from outside the program (arguments, environment variables, window
// ids, the display name) made safe to echo on a terminal or in a log.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The length of the valid UTF-8 sequence that starts at text[at] (1 to 4),
// or 0 when the bytes there are none: a stray continuation byte, a truncated
// sequence, an overlong form, a surrogate or a code point above U+10FFFF.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at);

// The text with every byte that could steer a terminal or break a line
// written as "\xHH" (two lower-case hex digits): control bytes 0x00-0x1F
// (newline and tab too) and 0x7F, the C1 controls U+0080-U+009F (each of
// their two UTF-8 bytes), and every byte that is not part of valid UTF-8 (a
// lone 0x9B is a control sequence to a terminal in an 8-bit locale). A
// backslash becomes "\\", so an escape in the output is never ambiguous.
// Valid UTF-8 text otherwise comes out as it went in.
std::string EscapeControlBytes(const std::string& text);

}  // namespace platform
