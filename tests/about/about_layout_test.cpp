// Where the About window goes and how its notice breaks into lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/about_layout.h"
#include "ui/text_wrap.h"

namespace {

struct PositionCase {
    int screenWidth, screenHeight;
    int x, y;
};

// (size - 400 or 300) x 0.5, truncated toward zero.
const PositionCase kPositionCases[] = {
    {1920, 1080, 760, 390},
    {1366, 768, 483, 234},
    {1365, 767, 482, 233},  // halves are dropped
    {400, 300, 0, 0},
    {399, 299, 0, 0},       // -0.5 truncates to 0, not -1
    {397, 297, -1, -1},     // -1.5 truncates to -1
    {320, 240, -40, -30},   // a screen smaller than the window
};

TEST(AboutLayoutTest, WindowIsCentredOnTheScreen) {
    for (const PositionCase& c : kPositionCases) {
        int x = 12345, y = 12345;
        about::CentredWindowPosition(c.screenWidth, c.screenHeight, &x, &y);
        EXPECT_EQ(x, c.x) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(y, c.y) << c.screenWidth << "x" << c.screenHeight;
    }
}

struct ScaleCase {
    int length, dpi, scaled;
};

// dpi / 96 times, to the nearest pixel, halves away from zero.
const ScaleCase kScaleCases[] = {
    {400, 96, 400}, {400, 144, 600}, {300, 144, 450}, {400, 120, 500}, {300, 192, 600},
    {110, 120, 138},   // 137.5 rounds up
    {83, 144, 125},    // 124.5 rounds up
    {6, 144, 9},       {16, 168, 28},
    {-1, 144, -2},     // -1.5 rounds away from zero
};

TEST(AboutLayoutTest, LengthsScaleWithTheDpi) {
    for (const ScaleCase& c : kScaleCases) {
        EXPECT_EQ(about::ScaleForDpi(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi << " DPI";
    }
    const about::Box button = about::ScaleForDpi(about::kButtonBox, 144);
    EXPECT_EQ(button.x, 225);
    EXPECT_EQ(button.y, 315);
    EXPECT_EQ(button.width, 150);
    EXPECT_EQ(button.height, 48);
}

TEST(AboutLayoutTest, TheWindowAtItsDpiIsCentred) {
    int x = 0, y = 0;
    about::CentredWindowPosition(1920, 1080, &x, &y, 144);  // a 600 x 450 window
    EXPECT_EQ(x, 660);
    EXPECT_EQ(y, 315);
    about::CentredWindowPosition(1366, 768, &x, &y, 120);   // 500 x 375: 433, 196.5
    EXPECT_EQ(x, 433);
    EXPECT_EQ(y, 196);
}

struct WrapCase {
    const char* text;
    int width;
    std::vector<std::string> lines;
};

// A font whose every character is 10 pixels wide.
int TenPixelsEach(const std::string& text) { return static_cast<int>(text.size()) * 10; }

const WrapCase kWrapCases[] = {
    {"abc", 100, {"abc"}},
    {"aa bb cc", 50, {"aa bb", "cc"}},
    {"aaaa b", 60, {"aaaa b"}},  // exactly as wide as the label still fits
    {"aaaa b", 59, {"aaaa", "b"}},
    {"one\r\ntwo", 100, {"one", "two"}},
    {"one\ntwo", 100, {"one", "two"}},
    {"a\r\n\r\nb", 100, {"a", "", "b"}},
    {"", 100, {""}},
    {"averyverylongword x", 50, {"averyverylongword", "x"}},  // alone on its line, not split
    {"aa   bb", 100, {"aa bb"}},
    {"first line\r\nsecond line is long", 120, {"first line", "second line", "is long"}},
};

TEST(AboutLayoutTest, NoticeWrapsAtWordsAndAtLineBreaks) {
    for (const WrapCase& c : kWrapCases) {
        EXPECT_EQ(about::WrapText(c.text, c.width, TenPixelsEach), c.lines) << '"' << c.text << "\" in " << c.width;
    }
}

}  // namespace
