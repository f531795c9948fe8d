// The settings as read from a real registry. Links the library's objects and
// calls the reader the open uses, then checks the sizes and gamma it chose.
#include "glide_test.h"
#include "display.h"

namespace {

void readFor(FxU32 glideWidth, FxU32 glideHeight)
{
    display.outputWidth = glideWidth;
    display.outputHeight = glideHeight;
    readRegistrySettings();
}

} // namespace

TEST(SettingsRegistry, NoKeyKeepsTheGlideSizeAndGamma12)
{
    clearSettings();
    readFor(640, 480);
    EXPECT_EQ(display.glideWidth, 640u);
    EXPECT_EQ(display.glideHeight, 480u);
    EXPECT_EQ(display.outputWidth, 640u);
    EXPECT_EQ(display.outputHeight, 480u);
    EXPECT_EQ(display.scaleX, 1.0f);
    EXPECT_EQ(display.scaleY, 1.0f);
    EXPECT_EQ(display.gammaSetting, 1.2f);
}

TEST(SettingsRegistry, ResolutionValues)
{
    static const struct { const char *value; FxU32 width, height; } cases[] = {
        {"3", 1280, 960}, {" 3", 1280, 960}, {"3abc", 1280, 960}, {"10", 640, 480},
        {"-1", 640, 480}, {"abc", 640, 480}, {"", 640, 480},      {"9", 1920, 1440},
        {"2", 1280, 800}, {"99999999999", 640, 480},
    };
    for (const auto &c : cases) {
        clearSettings();
        setSettingString("Resolution", c.value);
        readFor(640, 480);
        EXPECT_EQ(display.outputWidth, c.width) << "Resolution \"" << c.value << "\"";
        EXPECT_EQ(display.outputHeight, c.height) << "Resolution \"" << c.value << "\"";
        EXPECT_EQ(display.glideWidth, 640u);
        EXPECT_EQ(display.scaleX, (float)(c.width / 640.0)) << c.value;
        EXPECT_EQ(display.scaleY, (float)(c.height / 480.0)) << c.value;
    }
}

TEST(SettingsRegistry, ScaleAtGlide800x600)
{
    clearSettings();
    setSettingString("Resolution", "9");
    readFor(800, 600);
    EXPECT_EQ(display.outputWidth, 1920u);
    EXPECT_EQ(display.outputHeight, 1440u);
    EXPECT_EQ(display.scaleX, 2.4f);
    EXPECT_EQ(display.scaleY, 2.4f);
}

TEST(SettingsRegistry, GammaValues)
{
    static const struct { const char *value; float gamma; } cases[] = {
        {"0", 1.0f}, {"1", 1.1f}, {"3", 1.3f}, {"4", 1.4f}, {"5", 1.2f}, {"-2", 1.2f}, {"x", 1.2f},
    };
    for (const auto &c : cases) {
        clearSettings();
        setSettingString("Gamma", c.value);
        readFor(640, 480);
        EXPECT_EQ(display.gammaSetting, c.gamma) << "Gamma \"" << c.value << "\"";
    }
}

TEST(SettingsRegistry, LongAndRawValues)
{
    // 256 digits with no terminator fill the whole buffer: still read safely,
    // and far out of range.
    clearSettings();
    std::string digits(256, '3');
    setSettingRaw("Resolution", REG_BINARY, digits.data(), 256);
    readFor(640, 480);
    EXPECT_EQ(display.outputWidth, 640u);

    // 255 spaces, then the number in the last byte with no terminator.
    std::string spaced(255, ' ');
    spaced += '3';
    setSettingRaw("Resolution", REG_BINARY, spaced.data(), 256);
    readFor(640, 480);
    EXPECT_EQ(display.outputWidth, 1280u) << "a number in the last of 256 bytes";

    // Longer than the buffer: the query fails, the default holds.
    std::string longer(300, ' ');
    longer[299] = '3';
    setSettingRaw("Resolution", REG_SZ, longer.c_str(), 301);
    readFor(640, 480);
    EXPECT_EQ(display.outputWidth, 640u);

    DWORD three = 3;
    setSettingRaw("Resolution", REG_DWORD, &three, sizeof(three));
    readFor(640, 480);
    EXPECT_EQ(display.outputWidth, 640u) << "a DWORD 3 is not the text \"3\"";
    DWORD digit = '4';
    setSettingRaw("Resolution", REG_DWORD, &digit, sizeof(digit));
    readFor(640, 480);
    EXPECT_EQ(display.outputWidth, 1280u) << "a DWORD whose first byte is '4'";
    clearSettings();
}
