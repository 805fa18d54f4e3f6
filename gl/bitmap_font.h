// The tiny bitmap font of the frame-rate line: glyphs of 5 x 7 pixels in
// cells of 6 x 8 (a pixel of space after each glyph and below each line),
// for the characters that line writes. tools/gen_bitmap_font.py draws the
// glyphs and writes kGlyphs; the build runs it. No font of the system is
// needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBitmapFont {
public:
    static const int kGlyphWidth = 5;
    static const int kGlyphHeight = 7;
    static const int kCellWidth = kGlyphWidth + 1;
    static const int kCellHeight = kGlyphHeight + 1;

    // One character's rows, top to bottom; bit 4 is the leftmost pixel.
    struct Glyph {
        char character;
        std::uint8_t rows[kGlyphHeight];
    };

    // The glyph of a character; '?' for one the font lacks.
    static const Glyph& Find(char character);

    // The size in pixels of a picture of `columns` x `lines` cells with a
    // pixel of border on every side.
    static int PictureWidth(int columns) { return columns * kCellWidth + 1; }
    static int PictureHeight(int lines) { return lines * kCellHeight + 1; }

    // Draws the text ('\n' starts a line) into a picture of `columns` x
    // `lines` cells: RGBA8, rows bottom-up as GL counts them, lit pixels
    // `lit` and the rest `dark` (both RGBA). Characters beyond the picture's
    // columns or lines are left out.
    static std::vector<std::uint8_t> Draw(const std::string& text, int columns, int lines, std::uint32_t lit,
                                          std::uint32_t dark);

private:
    static const Glyph kGlyphs[];
    static const int kGlyphCount;
};
