// Line utilities, OBJ indices, number conversions and embedded texts.
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objl/text_utilities.h"
#include "resources/resource_ids.h"

namespace {

using Pieces = std::vector<std::string>;

// The cases show the rules. Empty pieces between adjacent delimiters are kept, and so is a leading
// one. A single trailing empty piece is dropped: "1//" gives "1" and "". An empty text gives no
// pieces, and a delimiter of several characters must match whole.
TEST(TextUtilities, SplitText) {
    struct Case {
        std::string text, delimiter;
        Pieces expected;
    };
    const std::vector<Case> cases = {
        {"1/2/3", "/", {"1", "2", "3"}},
        {"1//3", "/", {"1", "", "3"}},
        {"1/2/", "/", {"1", "2"}},
        {"1//", "/", {"1", ""}},
        {"/1", "/", {"", "1"}},
        {"1", "/", {"1"}},
        {"", "/", {}},
        {"1  2", " ", {"1", "", "2"}},
        {"-1.0000 1.0000 0.0000", " ", {"-1.0000", "1.0000", "0.0000"}},
        {"0.1 0.2 0.3 \r", " ", {"0.1", "0.2", "0.3", "\r"}},
        {"ab--cd--", "--", {"ab", "cd"}},
        {"ab--cd-e", "--", {"ab", "cd-e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" split at \"" + c.delimiter + "\"");
        // Starts non-empty, to show that splitText clears the output before filling it.
        Pieces pieces = {"left over"};
        objl::splitText(c.text, pieces, c.delimiter);
        EXPECT_EQ(pieces, c.expected);
    }
}

// leadingWord skips leading blanks and tabs and stops at the next one. lineRemainder trims blanks
// at both ends of the rest but keeps those inside.
TEST(TextUtilities, LeadingWordAndLineRemainder) {
    struct Case {
        std::string line, word, remainder;
    };
    const std::vector<Case> cases = {
        {"\tNs 32", "Ns", "32"},
        {"", "", ""},
        {"   \t ", "", ""},
        {"newmtl", "newmtl", ""},
        {"v", "v", ""},
        {"usemtl   \t ", "usemtl", ""},
        {"v  -1.0000 1.0000 0.0000", "v", "-1.0000 1.0000 0.0000"},
        {"f 1/1/1 2/2/1 3/3/1 ", "f", "1/1/1 2/2/1 3/3/1"},
        {"  g Plane001", "g", "Plane001"},
        {"\tKa 0.1  0.2\t0.3\t", "Ka", "0.1  0.2\t0.3"},
        {"  o  name with blanks  ", "o", "name with blanks"},
        // CR is no blank: it stays with the word or the remainder it ends.
        {"newmtl wire\r", "newmtl", "wire\r"},
        {"word\r", "word\r", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(objl::leadingWord(c.line), c.word) << "\"" << c.line << "\"";
        EXPECT_EQ(objl::lineRemainder(c.line), c.remainder) << "\"" << c.line << "\"";
    }
}

TEST(TextUtilities, TrimTrailingLineBreaks) {
    // Only trailing CR and LF characters are removed, and a text made only of line breaks is left
    // as it is. "a \r\n\r" keeps its blank and becomes "a ".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wire\r", "wire"},
        {"\r", "\r"},
        {"", ""},
        {"\r\n\n", "\r\n\n"},
        {"a \r\n\r", "a "},
        {"in\rside", "in\rside"},
    };
    for (const auto& [text, expected] : cases) {
        std::string changed = text;
        std::string& returned = objl::trimTrailingLineBreaks(changed);
        EXPECT_EQ(changed, expected);
        // The function changes its argument in place and returns that same object.
        EXPECT_EQ(&returned, &changed);
    }
}

TEST(TextUtilities, ElementAtObjIndex) {
    const std::vector<std::string> list = {"first", "second", "third", "fourth"};
    // Indices count from 1, and negative ones count back from the end: in this list of 4, -1 is
    // the last element and -4 is the first. A leading blank or a trailing CR in the index text is
    // tolerated.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1", "first"}, {"4", "fourth"}, {"-1", "fourth"}, {"-4", "first"}, {"2\r", "second"}, {" 3", "third"},
    };
    for (const auto& [index, expected] : cases) EXPECT_EQ(objl::elementAtObjIndex(list, index), expected) << index;
}

// The type (by name) of what a call throws.
std::string CatchError(const std::function<void()>& call) {
    // Only these two types are mapped. Any other exception propagates and fails the calling test,
    // and a call that throws nothing gives "nothing".
    try {
        call();
    } catch (const std::invalid_argument&) {
        return "invalid_argument";
    } catch (const std::out_of_range&) {
        return "out_of_range";
    }
    return "nothing";
}

TEST(TextUtilities, TextToFloat) {
    struct Case {
        std::string text;
        float expected;
    };
    // Leading blanks are skipped and trailing text such as "\r" or "abc" is ignored. Signs,
    // exponents, a missing leading digit, inf and nan are all accepted.
    const std::vector<Case> cases = {
        {"0.3412\r", 0.3412f},
        {"32\r", 32.0f},
        {"-1.0000", -1.0f},
        {"  2.5", 2.5f},
        {"+3e2", 300.0f},
        {"1.5abc", 1.5f},
        {".25", 0.25f},
        {"0.7765", 0.7765f},
        {"3.4e38", 3.4e38f},
        {"inf", std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases) EXPECT_EQ(objl::textToFloat(c.text), c.expected) << "\"" << c.text << "\"";

    // -0.0 compares equal to 0.0, so the sign is checked with signbit.
    const float negativeZero = objl::textToFloat("-0.0000");
    EXPECT_EQ(negativeZero, 0.0f);
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_TRUE(std::isnan(objl::textToFloat("nan")));
}

TEST(TextUtilities, TextToInt) {
    // Reading stops at the first non-digit ("3.9" gives 3) and is decimal ("010" gives 10). The
    // minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"2\r", 2}, {"-17", -17}, {" 42x", 42}, {"+7", 7}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"3.9", 3}, {"010", 10},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(objl::textToInt(text), expected) << "\"" << text << "\"";
}

// The type of each error; its text is checked where the loader gives it
// (ModelLoader.ErrorTexts).
TEST(TextUtilities, ConversionAndIndexErrors) {
    const std::vector<int> four = {10, 20, 30, 40};
    const std::vector<int> none;
    // Each helper returns a closure, so the conversion runs inside CatchError. The index closure
    // holds its list by reference, and both lists outlive the cases.
    const auto toFloat = [](const std::string& text) { return [text] { objl::textToFloat(text); }; };
    const auto toInt = [](const std::string& text) { return [text] { objl::textToInt(text); }; };
    const auto index = [](const std::vector<int>& list, const std::string& text) {
        return [&list, text] { objl::elementAtObjIndex(list, text); };
    };
    struct Case {
        std::string name;
        std::function<void()> call;
        std::string expected;  // the exception's type
    };
    // Every value outside a float's range is out_of_range, including 1e-50, which is below the
    // smallest float. Index 0 or an index past either end is out_of_range, while an empty or
    // non-numeric index is invalid_argument.
    const std::vector<Case> cases = {
        {"float abc", toFloat("abc"), "invalid_argument"},
        {"float empty", toFloat(""), "invalid_argument"},
        {"float CR", toFloat("\r"), "invalid_argument"},
        {"float sign only", toFloat("-"), "invalid_argument"},
        {"float 1e400", toFloat("1e400"), "out_of_range"},
        {"float -1e400", toFloat("-1e400"), "out_of_range"},
        {"float 1e-400", toFloat("1e-400"), "out_of_range"},
        // One rule for every number out of a float's range, not only a double's
        {"float 1e39", toFloat("1e39"), "out_of_range"},
        {"float -1e39", toFloat("-1e39"), "out_of_range"},
        {"float 1e-50", toFloat("1e-50"), "out_of_range"},
        {"int empty", toInt(""), "invalid_argument"},
        {"int x", toInt("x"), "invalid_argument"},
        {"int /1", toInt("/1"), "invalid_argument"},
        {"int 2^31", toInt("2147483648"), "out_of_range"},
        {"int -2^31 - 1", toInt("-2147483649"), "out_of_range"},
        {"int 10^23", toInt("99999999999999999999999"), "out_of_range"},
        {"index 0", index(four, "0"), "out_of_range"},
        {"index 5 of 4", index(four, "5"), "out_of_range"},
        {"index -5 of 4", index(four, "-5"), "out_of_range"},
        {"index -1 of 0", index(none, "-1"), "out_of_range"},
        {"index 1 of 0", index(none, "1"), "out_of_range"},
        {"index empty", index(four, ""), "invalid_argument"},
        {"index x1", index(four, "x1"), "invalid_argument"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CatchError(c.call), c.expected) << c.name;
    }
}

TEST(TextUtilities, ForEachLineSplitsAtLineFeeds) {
    // Lines are split only at LF, so each CR stays on its line. A final LF adds no empty line, and
    // "\n\n" gives two empty lines.
    const std::vector<std::pair<std::string, Pieces>> cases = {
        {"a\r\nb\r\n", {"a\r", "b\r"}},
        {"a\nb", {"a", "b"}},
        {"", {}},
        {"\n\n", {"", ""}},
        {"one", {"one"}},
    };
    for (const auto& [text, expected] : cases) {
        Pieces lines;
        objl::forEachLine(text, [&lines](const std::string& line) { lines.push_back(line); });
        EXPECT_EQ(lines, expected);
    }
}

std::string FixtureBytes(const std::string& name) {
    // The fixture is read in binary mode so its CR LF bytes arrive unchanged. A file that cannot
    // be opened gives an empty string.
    std::ifstream in(std::string(CORVELLE_OBJL_MODELS) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(TextUtilities, ReadTextResourceGivesTheEmbeddedBytes) {
    const std::string obj = FixtureBytes("rectangle_object.obj");
    const std::string mtl = FixtureBytes("rectangle_object.mtl");
    // The sizes are checked first. Otherwise an unreadable fixture (empty) could still match an
    // empty resource.
    ASSERT_EQ(obj.size(), 551u);
    ASSERT_EQ(mtl.size(), 242u);
    EXPECT_EQ(objl::readTextResource(RES_RECTANGLE_MODEL), obj);
    EXPECT_EQ(objl::readTextResource(RES_RECTANGLE_MATERIALS), mtl);
    EXPECT_EQ(objl::readTextResource(RES_RECTANGLE_MODEL + 0x10000), obj);  // only the low 16 bits count
    EXPECT_EQ(objl::readTextResource(999), "");
}

}  // namespace
