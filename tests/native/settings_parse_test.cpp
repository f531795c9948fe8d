// The settings parser on raw registry bytes, under the sanitizers: values need
// not be terminated, and numbers too large for an int are out of range.
#include <string.h>
#include <gtest/gtest.h>
#include "settings.h"

// These tests feed the parser text with a length and expect either the row it names or the
// fallback, then check what chosen rows become as sizes, scales and gamma. Parsing skips leading
// white space, takes a sign and stops at the first character that is no digit. A number outside 0
// to rows - 1 gives the fallback.
TEST(SettingsParse, RowsFromValues)
{
    // A fallback of 2 tells a refused value from a parsed 0. Cut to 32 bits, 4294967296 would
    // become 0, a valid row, so getting 2 shows that it does not wrap.
    static const struct { const char *text; unsigned rows, fallback, expected; } cases[] = {
        {"3", 10, 0, 3},       {" 3", 10, 0, 3},        {"3abc", 10, 0, 3},
        {"10", 10, 0, 0},      {"-1", 10, 0, 0},        {"abc", 10, 0, 0},
        {"", 10, 0, 0},        {"9", 10, 0, 9},         {"+4", 10, 0, 4},
        {"\t\n7", 10, 0, 7},   {"-0", 10, 0, 0},        {"- 3", 10, 0, 0},
        {"0", 5, 2, 0},        {"4", 5, 2, 4},          {"5", 5, 2, 2},
        {"-2", 5, 2, 2},       {"99999999999999999999", 10, 0, 0},
        {"-4294967295", 10, 0, 0}, {"4294967296", 5, 2, 2}, {"2147483648", 5, 2, 2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(settingRowFromValue(c.text, strlen(c.text) + 1, c.rows, c.fallback), c.expected)
            << "value \"" << c.text << "\"";
    }
}

TEST(SettingsParse, UnterminatedValueStopsAtItsLength)
{
    // Digits to the very end of the data, with digits beyond it that must not be read.
    const char data[] = "333333";
    // Reading a second digit would make 33, out of range, and give 0 instead of 3.
    EXPECT_EQ(settingRowFromValue(data, 1, 10, 0), 3u);
    // No bytes means no number, hence 7 and not 3.
    EXPECT_EQ(settingRowFromValue(data, 0, 10, 7), 7u);
    char full[256];
    memset(full, '1', sizeof(full));
    EXPECT_EQ(settingRowFromValue(full, sizeof(full), 10, 0), 0u) << "a 256-digit number is out of range";
}

TEST(SettingsParse, DwordValueIsReadAsText)
{
    const unsigned char threeAsDword[4] = {3, 0, 0, 0};
    // The byte 3 is a control character, not the digit '3', so the fallback comes back.
    EXPECT_EQ(settingRowFromValue((const char *)threeAsDword, 4, 10, 0), 0u);
    const unsigned char digitByte[4] = {'5', 0, 0, 0};
    EXPECT_EQ(settingRowFromValue((const char *)digitByte, 4, 10, 0), 5u);
}

TEST(SettingsParse, SizesAndScales)
{
    // Each axis has its own scale: 1280 x 800 over 640 x 480 gives 2 across and 5/3 down.
    static const struct { FxU32 gw, gh; unsigned res, gamma; FxU32 ow, oh; float sx, sy, g; } cases[] = {
        {640, 480, 0, 2, 640, 480, 1.0f, 1.0f, 1.2f},
        {640, 480, 3, 0, 1280, 960, 2.0f, 2.0f, 1.0f},
        {800, 600, 9, 4, 1920, 1440, 2.4f, 2.4f, 1.4f},
        {640, 480, 2, 1, 1280, 800, 2.0f, (float)(800.0 / 480.0), 1.1f},
    };
    for (const auto &c : cases) {
        DisplaySizes s = displaySizesFromSettings(c.gw, c.gh, c.res, c.gamma);
        EXPECT_EQ(s.glideWidth, c.gw);
        EXPECT_EQ(s.glideHeight, c.gh);
        EXPECT_EQ(s.outputWidth, c.ow) << "row " << c.res;
        EXPECT_EQ(s.outputHeight, c.oh) << "row " << c.res;
        EXPECT_EQ(s.scaleX, c.sx) << "row " << c.res;
        EXPECT_EQ(s.scaleY, c.sy) << "row " << c.res;
        EXPECT_EQ(s.gamma, c.g) << "gamma row " << c.gamma;
    }
}
