/*
 * Walks the text one UTF-8 sequence at a time. Utf8SequenceLength decodes and validates the
 * sequence at each position, and EscapeControlBytes uses the length it returns to copy the
 * sequence, escape it byte by byte, or double a backslash. A byte that starts no valid sequence is
 * escaped alone and the scan resumes at the next byte, so a broken sequence never hides valid text
 * after it.
 */
#include "platform/escape_control_bytes.h"

namespace platform {

namespace {

void AppendEscapedByte(std::string& out, unsigned char byte) {
    static const char kHexDigits[] = "0123456789abcdef";
    out += "\\x";
    // A lone 0x9B becomes "\x9b".
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Called only when the sequence has length 2, so text[at + 1] exists and is at least 0x80.
bool IsC1Control(const std::string& text, std::size_t at) {
    // U+0080-U+009F are encoded as C2 80 to C2 9F.
    return static_cast<unsigned char>(text[at]) == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

}  // namespace

std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    unsigned long codePoint;
    if (lead < 0x80) return 1;
    // C0 and C1 leads could only give overlong forms, and F5 and above only code points beyond
    // U+10FFFF, so they are refused here.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(next)) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Indexed by length: E0 80 80 decodes to 0, below 0x800, so it is overlong.
    const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length]) return 0;                      // overlong
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;        // surrogate
    // F4 90 80 80 decodes to 0x110000 and is refused.
    if (codePoint > 0x10FFFF) return 0;
    return length;
}

std::string EscapeControlBytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8SequenceLength(text, at);
        // The scan moves one byte on, so the bytes after an invalid lead are judged afresh.
        if (length == 0) {
            AppendEscapedByte(out, byte);
            ++at;
        } else if (length == 1) {
            if (byte < 0x20 || byte == 0x7F) AppendEscapedByte(out, byte);
            else if (byte == '\\') out += "\\\\";
            else out += static_cast<char>(byte);
            ++at;
        } else if (length == 2 && IsC1Control(text, at)) {
            AppendEscapedByte(out, byte);
            AppendEscapedByte(out, static_cast<unsigned char>(text[at + 1]));
            at += 2;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

}  // namespace platform
