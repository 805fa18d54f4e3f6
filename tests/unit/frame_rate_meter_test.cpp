// The figures of the frame-rate line (app/frame_rate_meter.h) with a stand-in
// clock, and the bitmap font that draws them (gl/bitmap_font.h).
#include "app/frame_rate_meter.h"
#include "gl/bitmap_font.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A run of frames: each waits `wait` seconds, then works `work` seconds and
// ends. The times are sums of powers of two, so the seconds add up exactly.
struct MeterCase {
    const char* name;
    int frames;
    double wait;
    double work;
    std::vector<std::string> texts;  // the text after each change, in order
};

const MeterCase kMeterCases[] = {
    {"64 Hz, half of it waiting", 64, 1.0 / 128, 1.0 / 128, {"FPS:  64.0\nLoad: 50.0%"}},
    {"no wait at all", 32, 0.0, 1.0 / 32, {"FPS:  32.0\nLoad: 100.0%"}},
    {"two 2.5 s frames", 2, 0.0, 2.5, {"FPS:  0.4\nLoad: 100.0%", "FPS:  0.4\nLoad: 100.0%"}},
    {"waiting nearly all the time", 8, 127.0 / 1024, 1.0 / 1024, {"FPS:  8.0\nLoad: 0.8%"}},
    {"the second not yet over", 63, 1.0 / 128, 1.0 / 128, {}},
    {"a second and a half: one update", 96, 1.0 / 128, 1.0 / 128, {"FPS:  64.0\nLoad: 50.0%"}},
};

TEST(FrameRateMeterTest, FiguresOnceASecond) {
    for (const MeterCase& c : kMeterCases) {
        double now = 100.0;
        CFrameRateMeter meter(now);
        EXPECT_EQ(meter.Text(), "FPS:  ...\nLoad: ...") << c.name;
        std::vector<std::string> texts;
        for (int frame = 0; frame < c.frames; ++frame) {
            meter.AddWait(c.wait);
            now += c.wait + c.work;
            if (meter.FrameDone(now)) texts.push_back(meter.Text());
        }
        EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST(FrameRateMeterTest, LoadStaysWithinZeroAndAHundred) {
    CFrameRateMeter meter(0.0);
    meter.AddWait(1.5);  // measured a little longer than the time gone by
    ASSERT_TRUE(meter.FrameDone(1.2));
    EXPECT_EQ(meter.Text(), "FPS:  0.8\nLoad: 0.0%");
    meter.AddWait(-3.0);  // a clock that went back adds nothing
    ASSERT_TRUE(meter.FrameDone(2.2));
    EXPECT_EQ(meter.Text(), "FPS:  1.0\nLoad: 100.0%");
}

// The lit pixels of a drawn picture as text rows, top row first ('#' lit).
std::vector<std::string> Lit(const std::vector<std::uint8_t>& picture, int width, int height) {
    std::vector<std::string> rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += picture[(static_cast<std::size_t>(y) * width + x) * 4] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(BitmapFontTest, EveryCharacterTheLineWritesHasAGlyphOfItsOwn) {
    const CBitmapFont::Glyph& unknown = CBitmapFont::Find('?');
    EXPECT_EQ(CBitmapFont::Find('~').character, '?');
    for (const char c : std::string("FPS:Load0123456789.% -")) {
        EXPECT_EQ(CBitmapFont::Find(c).character, c) << c;
        EXPECT_NE(&CBitmapFont::Find(c), &unknown) << c;
    }
}

TEST(BitmapFontTest, DrawsCellsBottomUpWithABorder) {
    const int width = CBitmapFont::PictureWidth(2);
    const int height = CBitmapFont::PictureHeight(2);
    ASSERT_EQ(width, 13);
    ASSERT_EQ(height, 17);
    // Two cells a line: the third column and the third line are left out,
    // and 'x', which the font lacks, is drawn as '?'.
    const std::vector<std::uint8_t> picture = CBitmapFont::Draw("1xx\nL.\nS", 2, 2, 0xFF0000FFu, 0x00000000u);
    ASSERT_EQ(picture.size(), static_cast<std::size_t>(width * height * 4));
    const std::vector<std::string> lit = Lit(picture, width, height);
    const char cells[2][2] = {{'1', '?'}, {'L', '.'}};
    std::vector<std::string> expected(height, std::string(width, '.'));
    for (int line = 0; line < 2; ++line) {
        for (int column = 0; column < 2; ++column) {
            const CBitmapFont::Glyph& glyph = CBitmapFont::Find(cells[line][column]);
            for (int row = 0; row < CBitmapFont::kGlyphHeight; ++row) {
                for (int bit = 0; bit < CBitmapFont::kGlyphWidth; ++bit) {
                    if (glyph.rows[row] & (1u << (CBitmapFont::kGlyphWidth - 1 - bit))) {
                        expected[1 + line * CBitmapFont::kCellHeight + row][1 + column * CBitmapFont::kCellWidth + bit] = '#';
                    }
                }
            }
        }
    }
    EXPECT_EQ(lit, expected);
    // Drawn as the generator's pictures say: the top of the "1" and the foot of the "L".
    EXPECT_EQ(lit[1].substr(0, 7), "...#...");
    EXPECT_EQ(lit[15].substr(0, 7), ".#####.");
    // Lit pixels carry the lit colour, the rest the dark one.
    const std::size_t litPixel = (static_cast<std::size_t>(height - 1 - 15) * width + 1) * 4;
    EXPECT_EQ(std::vector<std::uint8_t>(picture.begin() + litPixel, picture.begin() + litPixel + 4),
              (std::vector<std::uint8_t>{0xFF, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(std::vector<std::uint8_t>(picture.begin(), picture.begin() + 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

}  // namespace
