/*
 * Turns text into an RGBA8 picture using the fixed glyph table. Draw first paints every pixel
 * `dark`. Then, for each character that fits, it looks the glyph up with Find and sets that
 * glyph's lit bits in its cell. Rows are written bottom-up for GL.
 */
#include "gl/bitmap_font.h"

namespace {

// `rgba` is packed 0xRRGGBBAA, with red in the top byte. Nothing is bounds-checked, so x and y
// must lie inside the picture.
void PutPixel(std::vector<std::uint8_t>& picture, int width, int x, int y, std::uint32_t rgba) {
    std::uint8_t* pixel = &picture[(static_cast<std::size_t>(y) * width + x) * 4];
    pixel[0] = static_cast<std::uint8_t>(rgba >> 24);
    pixel[1] = static_cast<std::uint8_t>(rgba >> 16);
    pixel[2] = static_cast<std::uint8_t>(rgba >> 8);
    pixel[3] = static_cast<std::uint8_t>(rgba);
}

}  // namespace

// A linear search that returns the first match. The fallback starts at glyph 0, so some glyph is
// returned even if the table has no '?'.
const CBitmapFont::Glyph& CBitmapFont::Find(char character) {
    const Glyph* unknown = &kGlyphs[0];
    for (int i = 0; i < kGlyphCount; ++i) {
        if (kGlyphs[i].character == character) return kGlyphs[i];
        if (kGlyphs[i].character == '?') unknown = &kGlyphs[i];
    }
    return *unknown;
}

std::vector<std::uint8_t> CBitmapFont::Draw(const std::string& text, int columns, int lines, std::uint32_t lit,
                                            std::uint32_t dark) {
    // For example, 10 columns and 2 lines give a picture 61 wide and 17 high.
    const int width = PictureWidth(columns);
    const int height = PictureHeight(lines);
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) PutPixel(picture, width, x, y, dark);
    }
    int column = 0;
    int line = 0;
    for (const char character : text) {
        if (character == '\n') {
            ++line;
            column = 0;
            continue;
        }
        // Characters beyond the last line or column are skipped, but '\n' still resets the column.
        if (line < lines && column < columns) {
            const Glyph& glyph = Find(character);
            for (int row = 0; row < kGlyphHeight; ++row) {
                // Row 0 of a glyph is its top; the picture's row 0 is its bottom.
                const int y = height - 1 - (1 + line * kCellHeight + row);
                for (int bit = 0; bit < kGlyphWidth; ++bit) {
                    // Bit 0 tests the mask 0x10, the glyph's leftmost pixel.
                    if (glyph.rows[row] & (1u << (kGlyphWidth - 1 - bit))) {
                        // For example, column 2 and bit 0 give x = 13, after the left border and
                        // two 6-pixel cells.
                        PutPixel(picture, width, 1 + column * kCellWidth + bit, y, lit);
                    }
                }
            }
        }
        // The column advances even for a skipped character.
        ++column;
    }
    return picture;
}
