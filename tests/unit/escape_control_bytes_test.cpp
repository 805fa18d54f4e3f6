// Text from outside the program, made safe to echo on a terminal.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/escape_control_bytes.h"

namespace {

// One row: a label for failure messages, the input, and the exact text EscapeControlBytes must
// return for it.
struct EscapeCase {
    const char* what;
    std::string text;
    std::string escaped;
};

// Escaped bytes become a backslash, x and two lower-case hex digits, and a literal backslash is
// doubled so an input "\x1b" stays distinct from an escaped ESC; well-formed UTF-8 passes unless
// it encodes a C1 control (U+0080 to U+009F), and each byte of a malformed or C1 sequence is
// escaped alone while ASCII after it is kept.
const EscapeCase kEscapeCases[] = {
    {"plain text", "0x1a00007 after --window-id", "0x1a00007 after --window-id"},
    {"empty", "", ""},
    {"a terminal escape sequence", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
    {"a title change ended by BEL", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
    {"newline, carriage return and tab", "a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
    {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
    {"a backslash stays unambiguous", "\\x1b", "\\\\x1b"},
    {"valid UTF-8 passes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\x96", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\x96"},
    {"C1 control CSI in UTF-8", "\xc2\x9b" "31m", "\\xc2\\x9b31m"},
    {"U+00A0 is no control", "\xc2\xa0", "\xc2\xa0"},
    {"a lone 8-bit CSI byte", "\x9b" "31m", "\\x9b31m"},
    {"a stray continuation byte", "a\x80z", "a\\x80z"},
    {"a truncated sequence", "a\xe2\x82", "a\\xe2\\x82"},
    {"a truncated sequence before ASCII", "\xe2\x82z", "\\xe2\\x82z"},
    {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
    {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
    {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"0xFF", "\xff", "\\xff"},
};

TEST(EscapeControlBytesTest, EscapesWhatCouldSteerATerminal) {
    for (const EscapeCase& c : kEscapeCases) {
        EXPECT_EQ(platform::EscapeControlBytes(c.text), c.escaped) << c.what;
    }
}

// The code points of UTF-8 text; false when it is not valid UTF-8
// (written for this test only, the plain way: lead byte, then continuations).
bool DecodeUtf8(const std::string& text, std::vector<unsigned long>* codePoints) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // Continuations by lead byte: 0xxxxxxx none, 110xxxxx one, 1110xxxx two, 11110xxx three; a
        // continuation byte or 0xF8 and above gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // i + extra at or past the size means the sequence's last byte lies beyond the text.
        if (extra < 0 || i + extra >= text.size()) return false;
        // The mask keeps the lead's payload bits: for "\xc3\xa9" extra is 1, 0xC3 & 0x1F is 0x03,
        // and the loop makes (0x03 << 6) | 0x29 = 0xE9.
        unsigned long codePoint = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        codePoints->push_back(codePoint);
        i += extra + 1;
    }
    return true;
}

TEST(EscapeControlBytesTest, WhatComesOutIsPrintableUtf8ForAnyInput) {
    // Every single byte, and every pair, whatever it is.
    for (int first = 0; first < 256; ++first) {
        // second = -1 means no second byte, so all 256 single bytes and all 65536 pairs are tried.
        for (int second = -1; second < 256; ++second) {
            std::string text(1, static_cast<char>(first));
            if (second >= 0) text += static_cast<char>(second);
            std::vector<unsigned long> codePoints;
            ASSERT_TRUE(DecodeUtf8(platform::EscapeControlBytes(text), &codePoints)) << first << " " << second;
            for (unsigned long c : codePoints) {
                // No decoded code point may be a C0 control, DEL or a C1 control.
                ASSERT_TRUE(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F)) << first << " " << second;
            }
        }
    }
}

}  // namespace
