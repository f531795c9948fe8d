// Textures selected with grTexSource and drawn on Wine's real device. The
// colour combine passes the texture through and sampling is point sampled;
// every level holds a single texel value, so no coordinate or filter
// rounding can matter and the drawn pixel is compared exactly. Which
// conversions ran is read from the call log (every conversion is a logged
// download); the converted texels from a read-only lock of the texture.
#include <string.h>
#include <algorithm>
#include <vector>
#include "device_test.h"
#include "display.h"
#include "glide_state.h"
#include "texture_state.h"

namespace {

class TextureSource : public DeviceTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openGlide());
        // The combine yields the other colour times one, and the other colour is the texture, so
        // the drawn pixel is the texel itself.
        grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_NONE,
                       GR_COMBINE_OTHER_TEXTURE, FXFALSE);
        grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_POINT_SAMPLED, GR_TEXTUREFILTER_POINT_SAMPLED);
        // The palette and the NCC tables are globals that outlive a test. Clearing them here keeps
        // one test's tables out of the next one's conversions.
        memset(currentPalette, 0, sizeof(currentPalette));
        memset(nccTables, 0, sizeof(nccTables));
    }
};

// Every vertex gets the same coordinates, so a whole primitive samples one spot: 128 is the middle
// of Glide's range of 0 to 256. With oow at 1, sow and tow are the plain s and t.
GrVertex texturedAt(float x, float y)
{
    GrVertex v = vertexAt(x, y);
    v.tmuvtx[0].sow = 128;
    v.tmuvtx[0].tow = 128;
    v.tmuvtx[0].oow = 1;
    return v;
}

// Covers (20, 20); the point lies outside it.
void drawTriangle()
{
    // The slanted edge is x + y = 100. The pixel read back at (20, 20) sums to 40 and is inside,
    // while the point at (200, 200) sums to 400 and is not overdrawn.
    GrVertex a = texturedAt(0, 0), b = texturedAt(100, 0), c = texturedAt(0, 100);
    grDrawTriangle(&a, &b, &c);
}

const int POINT_X = 200, POINT_Y = 200;

void drawPoint()
{
    GrVertex p = texturedAt(POINT_X + 0.5f, POINT_Y + 0.5f);
    grDrawPoint(&p);
}

FxU32 triangleColour()
{
    return drawnPixel(20, 20);
}

// An 8x8 level (LOD 8 of 1x1) of one texel value, downloaded at address.
void downloadUniform(FxU32 address, GrTextureFormat_t format, FxU16 value, FxU32 evenOdd = GR_MIPMAPLEVELMASK_BOTH)
{
    std::vector<FxU8> bytes;
    for (int i = 0; i < 64; i++) {
        bytes.push_back((FxU8)value);
        // The format constants number the 16-bit formats from ARGB_8332 upwards. Their texels go
        // in low byte first, so 0x8092 becomes 92 80. Below that a texel is one byte and the high
        // half of value is dropped.
        if (format >= GR_TEXFMT_ARGB_8332) bytes.push_back((FxU8)(value >> 8));
    }
    // The vector dies when this function returns, yet later steps convert the texture again. They
    // rely on the download having kept the texels itself.
    grTexDownloadMipMapLevel(GR_TMU0, address, GR_LOD_8, GR_LOD_8, GR_ASPECT_1x1, format, evenOdd, bytes.data());
}

// Small and large LOD are the same, so the description covers a single level. Without data it can
// select a texture that is already there but cannot supply a missing one.
GrTexInfo infoOf(GrTextureFormat_t format, void *data = NULL)
{
    GrTexInfo info = {GR_LOD_8, GR_LOD_8, GR_ASPECT_1x1, format, data};
    return info;
}

// Needs an earlier download at the address, because the description it passes carries no texels.
void select(FxU32 address, GrTextureFormat_t format)
{
    GrTexInfo info = infoOf(format);
    grTexSource(GR_TMU0, address, GR_MIPMAPLEVELMASK_BOTH, &info);
}

// Returns one converted texel as 32 bits with alpha on top. A missing record, a missing texture or
// a failed lock gives 0xBAD0BAD0, which no test expects, so the comparison reports it.
FxU32 texel(FxU32 address, int x = 0, int y = 0)
{
    const TextureRecord *record = textureRecordAt(address);
    if (!record || !record->convertedTexture) return 0xBAD0BAD0;
    D3DLOCKED_RECT locked;
    if (FAILED(record->convertedTexture->LockRect(0, &locked, NULL, D3DLOCK_READONLY))) return 0xBAD0BAD0;
    FxU32 value;
    // Rows are Pitch bytes apart, which may be more than the width times four, so y is scaled by
    // the pitch and x by the texel size.
    memcpy(&value, (const FxU8 *)locked.pBits + y * locked.Pitch + 4 * x, 4);
    record->convertedTexture->UnlockRect(0);
    return value;
}

// Whole-level and whole-texture downloads pass through the partial one too, so counting its line
// counts each conversion once, whichever function started it.
int conversions(const std::vector<std::string> &lines)
{
    return (int)std::count(lines.begin(), lines.end(), "grTexDownloadMipMapLevelPartial()");
}

IDirect3DBaseTexture9 *boundTexture(DWORD stage)
{
    IDirect3DBaseTexture9 *bound = NULL;
    // GetTexture adds a reference, given back at once so that the texture's lifetime is unchanged.
    // The returned pointer owns nothing and serves for comparison.
    if (display.d3dDevice->GetTexture(stage, &bound) == D3D_OK && bound) bound->Release();
    return bound;
}

// yRGB[15] = 200, iRGB[1] = (-1, 0, 100), qRGB[0] = 0: texel 0xF4 decodes to
// (199, 200, 255); yRGB[15] = 100 gives (99, 100, 200).
GuNccTable nccTable(FxU8 y15)
{
    // In 0xF4 the high nibble, 15, picks yRGB[15], the next two bits, 01, pick iRGB[1], and the
    // last two pick qRGB[0]. Blue is then 200 + 100 = 300, held at 255.
    GuNccTable t;
    memset(&t, 0, sizeof(t));
    t.yRGB[15] = y15;
    t.iRGB[1][0] = -1;
    t.iRGB[1][2] = 100;
    return t;
}

} // namespace

TEST_F(TextureSource, EachFormatIsDrawnExactly)
{
    // The top byte is set on purpose: the drawn colour must be 0x123456, without it.
    currentPalette[7] = 0xAB123456;
    GuNccTable ncc = nccTable(200);
    grTexDownloadTable(GR_TMU0, GR_TEXTABLE_NCC0, &ncc);
    // Short channels are widened by repeating their bits. RGB_332 0x25 is 001 001 01, giving 24 24
    // 55. RGB_565 0x8410 is 10000 100000 10000, giving 84 82 84. For ALPHA_INTENSITY_44 the low
    // nibble A becomes AA, and the alpha 5 does not show.
    static const struct { GrTextureFormat_t format; FxU16 value; FxU32 expected; const char *name; } cases[] = {
        {GR_TEXFMT_RGB_332, 0x25, 0x242455, "RGB_332"},
        {GR_TEXFMT_YIQ_422, 0xF4, 0xC7C8FF, "YIQ_422"},
        {GR_TEXFMT_ALPHA_8, 0x40, 0x404040, "ALPHA_8"},
        {GR_TEXFMT_INTENSITY_8, 0x40, 0x404040, "INTENSITY_8"},
        {GR_TEXFMT_ALPHA_INTENSITY_44, 0x5A, 0xAAAAAA, "ALPHA_INTENSITY_44"},
        {GR_TEXFMT_P_8, 7, 0x123456, "P_8"},
        {GR_TEXFMT_ARGB_8332, 0x8092, 0x9292AA, "ARGB_8332"},
        {GR_TEXFMT_AYIQ_8422, 0x80F4, 0xC7C8FF, "AYIQ_8422"},
        {GR_TEXFMT_RGB_565, 0x8410, 0x848284, "RGB_565"},
        {GR_TEXFMT_ARGB_1555, 0xFC00, 0xFF0000, "ARGB_1555"},
        {GR_TEXFMT_ARGB_4444, 0x1234, 0x223344, "ARGB_4444"},
        {GR_TEXFMT_ALPHA_INTENSITY_88, 0x80FF, 0xFFFFFF, "ALPHA_INTENSITY_88"},
        {GR_TEXFMT_AP_88, 0x8007, 0x123456, "AP_88"},
    };
    // Each format gets an address of its own, so each row begins with a new record and no row
    // meets a texture converted under another format.
    FxU32 address = 0x10000;
    for (const auto &c : cases) {
        downloadUniform(address, c.format, c.value);
        select(address, c.format);
        // Neighbouring rows can expect the same colour, as ALPHA_8 and INTENSITY_8 do. Without the
        // clear, a triangle that drew nothing would pass on the previous row's pixel.
        grBufferClear(0, 0, 0);
        drawTriangle();
        EXPECT_EQ(triangleColour(), c.expected) << c.name;
        address += 0x10000;
    }
}

TEST_F(TextureSource, APaletteChangeShowsAtTheNextTriangleNotAtAPoint)
{
    static const struct { GrTextureFormat_t format; FxU16 value; const char *name; } cases[] = {
        {GR_TEXFMT_P_8, 7, "P_8"},
        {GR_TEXFMT_AP_88, 0xFF07, "AP_88"},
    };
    for (const auto &c : cases) {
        // Written directly into the global, before the download, so the first conversion already
        // uses it and no table load is involved.
        currentPalette[7] = 0x00112233;
        downloadUniform(0x4000, c.format, c.value);
        select(0x4000, c.format);
        grBufferClear(0, 0, 0);
        drawTriangle();
        ASSERT_EQ(triangleColour(), 0x112233u) << c.name;

        // Entry 7 is the one that differs from zero, just as in the current palette, so loading
        // this whole array further down is a load of identical contents.
        FxU32 changed[256] = {0};
        changed[7] = 0x00445566;
        // The pointer is to entry 0 of a full palette, not to the first entry of the range: 7 to 7
        // reads changed[7].
        grTexDownloadTablePartial(GR_TMU0, GR_TEXTABLE_PALETTE, changed, 7, 7);
        startCallLog();
        drawPoint();
        std::vector<std::string> pointLines = stopCallLog();
        EXPECT_EQ(conversions(pointLines), 0) << c.name << ": a point does not convert";
        EXPECT_EQ(drawnPixel(POINT_X, POINT_Y), 0x112233u) << c.name << ": the point shows the old palette";
        // The point left the mark standing, so the change is still waiting for the next triangle.
        EXPECT_EQ(textureTablesDirty, 1) << c.name;

        // The first triangle converts and clears the mark. The second finds it cleared and does no
        // work, which is why two draws give one conversion.
        startCallLog();
        drawTriangle();
        drawTriangle();
        std::vector<std::string> lines = stopCallLog();
        EXPECT_EQ(conversions(lines), 1) << c.name << ": one conversion, then nothing to compare";
        EXPECT_EQ(triangleColour(), 0x445566u) << c.name;

        // The same palette again marks the tables but converts nothing; a
        // triangle without the texture leaves the mark for the next one.
        grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, changed);
        // The texture takes no part in this combine, so the triangle has no reason to check it and
        // must not use up the mark.
        grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                       GR_COMBINE_OTHER_ITERATED, FXFALSE);
        drawTriangle();
        EXPECT_EQ(textureTablesDirty, 1) << c.name << ": an untextured triangle";
        grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_NONE,
                       GR_COMBINE_OTHER_TEXTURE, FXFALSE);
        startCallLog();
        drawTriangle();
        EXPECT_EQ(conversions(stopCallLog()), 0) << c.name;
        // The comparison found nothing new but still cleared the mark, so later triangles do not
        // compare again.
        EXPECT_EQ(textureTablesDirty, 0) << c.name;

        // A palette and a chroma-key change before one triangle: one
        // conversion, which takes the key too.
        changed[7] = 0x00778899;
        grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, changed);
        grChromakeyMode(GR_CHROMAKEY_ENABLE);
        startCallLog();
        drawTriangle();
        EXPECT_EQ(conversions(stopCallLog()), 1) << c.name;
        // The record remembers the keying mode its texels were converted under. Seeing the new
        // mode here shows that the single conversion covered both changes.
        EXPECT_EQ(textureRecordAt(0x4000)->chromaKeyModeSnapshot, GR_CHROMAKEY_ENABLE) << c.name;
        // Keying goes off again, and the extra triangle takes up that change before the next
        // format starts.
        grChromakeyMode(GR_CHROMAKEY_DISABLE);
        drawTriangle();
    }
}

TEST_F(TextureSource, YiqFollowsTheLoadOfTheTableItWasDecodedWith)
{
    // Both tables start with the same contents, so the first colour does not depend on which one
    // is selected.
    GuNccTable first = nccTable(200);
    grTexDownloadTable(GR_TMU0, GR_TEXTABLE_NCC0, &first);
    grTexDownloadTable(GR_TMU0, GR_TEXTABLE_NCC1, &first);
    grTexNCCTable(GR_TMU0, GR_NCCTABLE_NCC1);
    downloadUniform(0x8000, GR_TEXFMT_YIQ_422, 0xF4);
    select(0x8000, GR_TEXFMT_YIQ_422);
    drawTriangle();
    ASSERT_EQ(triangleColour(), 0xC7C8FFu);

    // The steps run in order on what the previous ones left. After the second step both tables
    // hold the 100 version, so for the selector step the colour would be the same either way and
    // the conversion count is what tells.
    static const struct {
        void (*change)();
        int conversions;
        FxU32 expected;
        const char *name;
    } steps[] = {
        {[] { GuNccTable t = nccTable(100); grTexDownloadTable(GR_TMU0, GR_TEXTABLE_NCC0, &t); }, 0, 0xC7C8FF,
         "table 0 loaded while table 1 is selected"},
        {[] { GuNccTable t = nccTable(100); grTexDownloadTable(GR_TMU0, GR_TEXTABLE_NCC1, &t); }, 1, 0x6364C8,
         "table 1 loaded"},
        {[] { grTexNCCTable(GR_TMU0, GR_NCCTABLE_NCC0); }, 0, 0x6364C8, "the selector alone"},
        {[] { grTexSource(GR_TMU0, 0x8000, GR_MIPMAPLEVELMASK_BOTH, NULL); }, 0, 0x6364C8, "a selection without description"},
        {[] { GuNccTable t = nccTable(200); grTexDownloadTable(GR_TMU0, GR_TEXTABLE_NCC0, &t); }, 1, 0xC7C8FF,
         "table 0 loaded with table 0 selected"},
    };
    for (const auto &s : steps) {
        s.change();
        // Logging starts after the change, so the count holds just the conversions the triangle
        // made.
        startCallLog();
        drawTriangle();
        EXPECT_EQ(conversions(stopCallLog()), s.conversions) << s.name;
        EXPECT_EQ(triangleColour(), s.expected) << s.name;
    }
}

TEST_F(TextureSource, ChromaKeyingSettlesAfterOneOffAndOnCycle)
{
    // Magenta texels; the key is magenta.
    grChromakeyValue(0x00FF00FF);
    // 0xF81F has red and blue full and green zero, which widens to exactly the key colour FF00FF.
    downloadUniform(0x6000, GR_TEXFMT_RGB_565, 0xF81F);
    select(0x6000, GR_TEXFMT_RGB_565);
    // Top byte 00 is a keyed-out texel, FF an opaque one. Turning keying on, off and on again
    // converts three times. The third conversion ends with the latch set, and from then on
    // toggling converts nothing: the texel stays keyed out even while keying is off.
    static const struct { GrChromakeyMode_t mode; int conversions; FxU32 texel; FxBool offSeen, latched; } steps[] = {
        {GR_CHROMAKEY_ENABLE, 1, 0x00FF00FF, 0, 0},
        {GR_CHROMAKEY_DISABLE, 1, 0xFFFF00FF, 1, 0},
        {GR_CHROMAKEY_ENABLE, 1, 0x00FF00FF, 0, 1},
        {GR_CHROMAKEY_DISABLE, 0, 0x00FF00FF, 0, 1},
        {GR_CHROMAKEY_ENABLE, 0, 0x00FF00FF, 0, 1},
    };
    // With keying off, a new key value alone converts nothing.
    drawTriangle();
    grChromakeyValue(0x00123456);
    // The new key value did mark the tables, so the zero conversions below come from the
    // comparison and not from a triangle that had nothing to check.
    ASSERT_EQ(textureTablesDirty, 1);
    startCallLog();
    drawTriangle();
    EXPECT_EQ(conversions(stopCallLog()), 0) << "a key value while keying is off";
    // The magenta key returns before the steps, since with another key no texel would be keyed
    // out.
    grChromakeyValue(0x00FF00FF);
    // The modes repeat, so failures are told apart by the step's number.
    int n = 0;
    for (const auto &s : steps) {
        grChromakeyMode(s.mode);
        startCallLog();
        drawTriangle();
        EXPECT_EQ(conversions(stopCallLog()), s.conversions) << "step " << n;
        EXPECT_EQ(texel(0x6000), s.texel) << "step " << n;
        const TextureRecord *r = textureRecordAt(0x6000);
        ASSERT_TRUE(r);
        // The conversion clears both flags; the re-check then sets them.
        EXPECT_EQ(r->chromaOffSeen, s.offSeen) << "step " << n;
        EXPECT_EQ(r->chromaKeyLatched, s.latched) << "step " << n;
        n++;
    }
    // A key value change alone, latched: nothing.
    grChromakeyValue(0x00FFFFFF);
    startCallLog();
    drawTriangle();
    EXPECT_EQ(conversions(stopCallLog()), 0);

    // A new download follows the key again.
    grChromakeyMode(GR_CHROMAKEY_DISABLE);
    // Keying is off during the download, so the fresh texels come out opaque although the latched
    // ones before were transparent.
    grChromakeyValue(0x00FF00FF);
    downloadUniform(0x6000, GR_TEXFMT_RGB_565, 0xF81F);
    EXPECT_EQ(texel(0x6000), 0xFFFF00FFu);
    grChromakeyMode(GR_CHROMAKEY_ENABLE);
    startCallLog();
    drawTriangle();
    // This conversion shows that the download dropped the latch: with it still set, enabling the
    // key would have changed nothing.
    EXPECT_EQ(conversions(stopCallLog()), 1);
    EXPECT_EQ(texel(0x6000), 0x00FF00FFu);
}

TEST_F(TextureSource, AnotherFormatConvertsTheStoredTexelsOnceForTheLifeOfTheRecord)
{
    // Opaque olive as RGB_565, transparent red as ARGB_1555.
    downloadUniform(0x3000, GR_TEXFMT_RGB_565, 0x7C00);
    // 0x7C00 as RGB_565 is 01111 100000 00000, giving 7B 82 00. As ARGB_1555 the same bits are
    // alpha 0 and red 11111, giving 00FF0000 below. The texels are read anew in the other format,
    // not translated from the old colours.
    ASSERT_EQ(texel(0x3000), 0xFF7B8200u);
    startCallLog();
    select(0x3000, GR_TEXFMT_ARGB_1555);
    // A selection in another format converts through the logged download functions. The second
    // grTexSource line is the selection made again at the end of that download.
    EXPECT_EQ(stopCallLog(), (std::vector<std::string>{"grTexSource()", "grTexDownloadMipMap()",
                                                         "grTexDownloadMipMapLevelPartial()", "grTexSource()"}));
    EXPECT_EQ(texel(0x3000), 0x00FF0000u);
    EXPECT_EQ(textureRecordAt(0x3000)->reformatted, 1);
    EXPECT_EQ(textureRecordAt(0x3000)->textureFormat, GR_TEXFMT_ARGB_1555);

    // The record's first format and one it has not had: neither converts, because the reformatted
    // flag is already set.
    static const GrTextureFormat_t later[] = {GR_TEXFMT_RGB_565, GR_TEXFMT_ARGB_4444};
    for (GrTextureFormat_t format : later) {
        startCallLog();
        select(0x3000, format);
        EXPECT_EQ(stopCallLog(), std::vector<std::string>{"grTexSource()"}) << "format " << format;
        EXPECT_EQ(texel(0x3000), 0x00FF0000u) << "format " << format;
    }
    // Selections that skip the conversion must still bind, and what they bind is the texture as it
    // was converted the first time.
    EXPECT_EQ(boundTexture(0), (IDirect3DBaseTexture9 *)textureRecordAt(0x3000)->convertedTexture);
}

TEST_F(TextureSource, AnEmptyAddressIsDownloadedFromTheDescriptionWithAMaskUpToBoth)
{
    std::vector<FxU16> texels(64, 0x001F);
    // 3 is both the even and the odd levels, the highest mask that triggers the download. With 4
    // the call logs its own line and leaves neither a record nor a selection.
    static const struct { FxU32 evenOdd; std::vector<std::string> lines; bool selected; } cases[] = {
        {3, {"grTexSource()", "grTexDownloadMipMap()", "grTexDownloadMipMapLevelPartial()", "grTexSource()"}, true},
        {4, {"grTexSource()"}, false},
    };
    FxU32 address = 0x20000;
    for (const auto &c : cases) {
        GrTexInfo info = infoOf(GR_TEXFMT_RGB_565, texels.data());
        // Cleared in each row, so a 1 afterwards comes from this call.
        glideState.textureActive = 0;
        startCallLog();
        grTexSource(GR_TMU0, address, c.evenOdd, &info);
        EXPECT_EQ(stopCallLog(), c.lines) << "evenOdd " << c.evenOdd;
        EXPECT_EQ(textureRecordAt(address) != NULL, c.selected) << "evenOdd " << c.evenOdd;
        EXPECT_EQ(glideState.textureActive, c.selected ? 1 : 0) << "evenOdd " << c.evenOdd;
        if (c.selected) {
            grBufferClear(0, 0, 0);
            drawTriangle();
            EXPECT_EQ(triangleColour(), 0x0000FFu);
        }
        // The second row needs an empty address too; at the first one it would find the record
        // just made.
        address += 0x10000;
    }
}

TEST_F(TextureSource, ASelectionBindsBothStagesOrSelectsNothing)
{
    downloadUniform(0x1000, GR_TEXFMT_RGB_565, 0xF800);
    IDirect3DBaseTexture9 *texture = textureRecordAt(0x1000)->convertedTexture;
    // 0x80001000 has the low bits of the good address. A selection that masked the address would
    // find the texture and bind it, so this row shows that it is taken as it is.
    static const struct { GrChipID_t tmu; FxU32 address; bool info; bool binds; const char *name; } cases[] = {
        {GR_TMU0, 0x1000, true, true, "unit 0"},
        {-1, 0x1000, true, true, "a negative unit counts as 0"},
        {1, 0x1000, true, false, "unit 1"},
        {GR_TMU0, 0x80001000, true, false, "the selection maps no address"},
        {GR_TMU0, 0x800000, true, false, "past the end"},
        {GR_TMU0, 0x1000, false, false, "no description"},
    };
    for (const auto &c : cases) {
        // Empty stages and zeroed selection fields make a refused selection visible: it must leave
        // them exactly so.
        display.d3dDevice->SetTexture(0, NULL);
        display.d3dDevice->SetTexture(1, NULL);
        glideState.textureActive = 0;
        glideState.currentTextureAddress = 0;
        textureTablesDirty = 0;
        // The description has no data, so a refused selection cannot fall back on a download, and
        // the log must hold the one line in every row.
        GrTexInfo info = infoOf(GR_TEXFMT_RGB_565);
        startCallLog();
        grTexSource(c.tmu, c.address, GR_MIPMAPLEVELMASK_BOTH, c.info ? &info : NULL);
        EXPECT_EQ(stopCallLog(), std::vector<std::string>{"grTexSource()"}) << c.name;
        for (DWORD stage = 0; stage < 2; stage++)
            EXPECT_EQ(boundTexture(stage), c.binds ? texture : NULL) << c.name << ", stage " << stage;
        EXPECT_EQ(glideState.textureActive, c.binds ? 1 : 0) << c.name;
        EXPECT_EQ(glideState.currentTextureAddress, c.binds ? 0x1000u : 0u) << c.name;
        // A successful selection marks the tables, which makes the next textured triangle check
        // the texture against the current palette, NCC table and key.
        EXPECT_EQ(textureTablesDirty, c.binds ? 1 : 0) << c.name;
    }
}

TEST_F(TextureSource, APartialDownloadOfTheSelectedTextureBindsItAgain)
{
    std::vector<FxU16> rows(64, 0x07E0);
    downloadUniform(0x1000, GR_TEXFMT_RGB_565, 0xF800);
    // Has the same contents as the first texture but is not selected, so a selection line in the
    // log can be told to depend on the address.
    downloadUniform(0x2000, GR_TEXFMT_RGB_565, 0xF800);
    select(0x1000, GR_TEXFMT_RGB_565);
    // The end is the last row to write, so 0 to 3 is a part of the eight rows, while -1 stands for
    // the whole level.
    static const struct { FxU32 address; FxI32 end; bool binds; const char *name; } cases[] = {
        {0x1000, 3, true, "partial, selected"},
        {0x1000, -1, false, "whole level, selected"},
        {0x2000, 3, false, "partial, another texture"},
    };
    for (const auto &c : cases) {
        startCallLog();
        grTexDownloadMipMapLevelPartial(GR_TMU0, c.address, GR_LOD_8, GR_LOD_8, GR_ASPECT_1x1, GR_TEXFMT_RGB_565,
                                        GR_MIPMAPLEVELMASK_BOTH, rows.data(), 0, c.end);
        std::vector<std::string> lines = stopCallLog();
        std::vector<std::string> expected = {"grTexDownloadMipMapLevelPartial()"};
        if (c.binds) expected.push_back("grTexSource()");
        EXPECT_EQ(lines, expected) << c.name;
    }
    grBufferClear(0, 0, 0);
    drawTriangle();
    // The level began red, so green shows that the downloads reached the texture being drawn, with
    // no selection made by the test since.
    EXPECT_EQ(triangleColour(), 0x00FF00u);
}

// A whole-level download that makes the selected texture anew binds the new
// one on both stages: the next triangle shows its texels with no selection
// in between, and the log holds the download alone.
TEST_F(TextureSource, AWholeDownloadThatMakesTheSelectedTextureAnewBindsIt)
{
    // These are static because the lambdas below become plain function pointers and can therefore
    // capture nothing.
    static std::vector<FxU16> green(16 * 16, 0x07E0);
    static std::vector<FxU8> grey(64, 0x40);
    static std::vector<FxU16> blue(64, 0x001F);
    // Set by the third row's select and read by its download, so select must run first.
    static GrMipMapId_t allocated;
    static const struct {
        const char *name;
        FxU32 (*select)();  // the address selected
        // Must replace the texture object at the selected address, not just refill it. The loop
        // checks this by comparing the pointers.
        void (*download)();
        std::vector<std::string> lines;
        FxU32 expected;
    } cases[] = {
        {"a larger level",
         [] {
             downloadUniform(0x1000, GR_TEXFMT_RGB_565, 0xF800);
             select(0x1000, GR_TEXFMT_RGB_565);
             return 0x1000u;
         },
         [] {
             // A 16x16 level at the address of the 8x8 one: the old texture has the wrong size and
             // cannot take it.
             grTexDownloadMipMapLevel(GR_TMU0, 0x1000, GR_LOD_16, GR_LOD_16, GR_ASPECT_1x1, GR_TEXFMT_RGB_565,
                                      GR_MIPMAPLEVELMASK_BOTH, green.data());
         },
         {"grTexDownloadMipMapLevel()", "grTexDownloadMipMapLevelPartial()"}, 0x00FF00},
        {"another format",
         [] {
             downloadUniform(0x2000, GR_TEXFMT_RGB_565, 0xF800);
             select(0x2000, GR_TEXFMT_RGB_565);
             return 0x2000u;
         },
         [] {
             GrTexInfo info = infoOf(GR_TEXFMT_INTENSITY_8, grey.data());
             grTexDownloadMipMap(GR_TMU0, 0x2000, GR_MIPMAPLEVELMASK_BOTH, &info);
         },
         {"grTexDownloadMipMap()", "grTexDownloadMipMapLevelPartial()"}, 0x404040},
        {"the utility allocator's first download",
         [] {
             allocated = guTexAllocateMemory(GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 8, 8, GR_TEXFMT_RGB_565,
                                             GR_MIPMAP_DISABLE, GR_LOD_8, GR_LOD_8, GR_ASPECT_1x1,
                                             GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP,
                                             GR_TEXTUREFILTER_POINT_SAMPLED, GR_TEXTUREFILTER_POINT_SAMPLED, 0.0f,
                                             FXFALSE);
             // Selects the new mip map before it has been given texels, so the download that
             // follows is its first.
             guTexSource(allocated);
             // The utility functions work with ids. The table gives the texture memory address,
             // under which the record is found.
             return mipMapIdTable[allocated];
         },
         [] { guTexDownloadMipMap(allocated, blue.data(), NULL); },
         {"guTexDownloadMipMap()", "grTexDownloadMipMapLevelPartial()"}, 0x0000FF},
    };
    for (const auto &c : cases) {
        const FxU32 address = c.select();
        // Checked before the download, since binding the new texture is expected because this
        // address is the selected one.
        ASSERT_EQ(glideState.currentTextureAddress, address) << c.name;
        ASSERT_EQ(glideState.textureActive, 1) << c.name;
        // The record is read without a check, so each select must have left one at the address.
        const IDirect3DTexture9 *before = textureRecordAt(address)->convertedTexture;
        startCallLog();
        c.download();
        // No grTexSource line is expected: the new texture is bound without a logged selection.
        EXPECT_EQ(stopCallLog(), c.lines) << c.name;
        const TextureRecord *record = textureRecordAt(address);
        ASSERT_TRUE(record && record->convertedTexture) << c.name;
        EXPECT_NE(record->convertedTexture, before) << c.name << ": the texture was not made anew";
        for (DWORD stage = 0; stage < 2; stage++)
            EXPECT_EQ(boundTexture(stage), (IDirect3DBaseTexture9 *)record->convertedTexture)
                << c.name << ", stage " << stage;
        grBufferClear(0, 0, 0);
        drawTriangle();
        EXPECT_EQ(triangleColour(), c.expected) << c.name;
    }
}

TEST_F(TextureSource, DrawingAfterTheSelectedRecordWasDeletedBindsNothing)
{
    glideState.fogMode = GR_FOG_WITH_ITERATED_ALPHA;  // the fog modes bind the selected texture at each draw
    // The first download covers 128 bytes, from 0x0FFF to 0x107E, and so overlaps the record
    // starting at 0x1000. The second row puts the selection fields back by hand after the reset,
    // so the draw meets an active selection with no record behind it.
    static const struct { void (*remove)(); const char *name; } cases[] = {
        {[] { downloadUniform(0x0FFF, GR_TEXFMT_RGB_565, 0x001F); }, "a download over its start"},
        {[] { guTexMemReset(); glideState.textureActive = 1; glideState.currentTextureAddress = 0x1000; },
         "a memory reset"},
    };
    for (const auto &c : cases) {
        downloadUniform(0x1000, GR_TEXFMT_RGB_565, 0xF800);
        select(0x1000, GR_TEXFMT_RGB_565);
        c.remove();
        ASSERT_FALSE(textureRecordAt(0x1000)) << c.name;
        display.d3dDevice->SetTexture(0, NULL);
        display.d3dDevice->SetTexture(1, NULL);
        // A set mark and a changed keying mode give the triangle a reason to look at the selected
        // texture, which is where a missing record would matter.
        textureTablesDirty = 1;
        grChromakeyMode(GR_CHROMAKEY_ENABLE);
        startCallLog();
        drawTriangle();
        // One line means no conversion and no new selection were attempted.
        EXPECT_EQ(stopCallLog(), std::vector<std::string>{"grDrawTriangle()"}) << c.name;
        EXPECT_EQ(boundTexture(0), (IDirect3DBaseTexture9 *)NULL) << c.name;
        // The mark is cleared even though there was no record to check.
        EXPECT_EQ(textureTablesDirty, 0) << c.name;
        grChromakeyMode(GR_CHROMAKEY_DISABLE);
    }
    // Set directly in the global state above, so it is put back by hand for the tests that follow.
    glideState.fogMode = GR_FOG_DISABLE;
}

TEST(TextureSourceWithoutDevice, AMissingTextureIsDownloadedOnceThenTheSelectionGivesUp)
{
    ASSERT_EQ(display.d3dDevice, nullptr);
    std::vector<FxU16> texels(64, 0x001F);
    // The description has data, so the selection does try the download instead of stopping for
    // lack of texels.
    GrTexInfo info = infoOf(GR_TEXFMT_RGB_565, texels.data());
    glideState.textureActive = 0;
    startCallLog();
    grTexSource(GR_TMU0, 0x1000, GR_MIPMAPLEVELMASK_BOTH, &info);
    // The download ends in a second selection, which again finds no record. It must stop there:
    // another attempt would add more lines and could go on without end.
    EXPECT_EQ(stopCallLog(), (std::vector<std::string>{"grTexSource()", "grTexDownloadMipMap()",
                                                         "grTexDownloadMipMapLevelPartial()", "grTexSource()"}));
    EXPECT_FALSE(textureRecordAt(0x1000));
    EXPECT_EQ(glideState.textureActive, 0);
}

TEST(TextureTables, PaletteRangesStayInsideBothPalettes)
{
    FxU32 source[256];
    // Entries differ from each other and from the 0xEE fill, so a value copied to the wrong place
    // shows.
    for (int i = 0; i < 256; i++) source[i] = 0x01000000u + i;
    // The first and last entries that should change; 1 and 0 make an empty range. Clipping does
    // not shift the source: -5 to 3 writes entries 0 to 3 from source[0] to source[3].
    static const struct { FxI32 start, end; int first, last; const char *name; } cases[] = {
        {16, 31, 16, 31, "16 to 31"},
        {9, 9, 9, 9, "one entry"},
        {0, 255, 0, 255, "the whole palette"},
        {-5, 3, 0, 3, "a start before the palette"},
        {250, 300, 250, 255, "an end past the palette"},
        {31, 16, 1, 0, "an end before the start"},
        {-1000, -1, 1, 0, "all before the palette"},
    };
    for (const auto &c : cases) {
        memset(currentPalette, 0xEE, sizeof(currentPalette));
        textureTablesDirty = 0;
        grTexDownloadTablePartial(GR_TMU0, GR_TEXTABLE_PALETTE, source, c.start, c.end);
        for (int i = 0; i < 256; i++) {
            FxU32 expected = i >= c.first && i <= c.last ? source[i] : 0xEEEEEEEEu;
            ASSERT_EQ(currentPalette[i], expected) << c.name << ", entry " << i;
        }
        // Holds for the empty ranges too: the call marks the tables whether or not an entry was
        // written.
        EXPECT_EQ(textureTablesDirty, 1) << c.name;
    }
}

TEST(TextureTables, TypesUnitsAndMissingData)
{
    GuNccTable table;
    memset(&table, 0x5A, sizeof(table));
    static const struct {
        void (*load)(const void *data);
        // The NCC table that should hold the data afterwards. Type 5 lands in table 1 like type 1.
        // Unit 1 is refused for a whole table but not for a partial load.
        int nccChanged;  // -1: none
        bool paletteChanged;
        const char *name;
    } cases[] = {
        {[](const void *d) { grTexDownloadTable(GR_TMU0, GR_TEXTABLE_NCC0, d); }, 0, false, "type 0"},
        {[](const void *d) { grTexDownloadTable(GR_TMU0, GR_TEXTABLE_NCC1, d); }, 1, false, "type 1"},
        {[](const void *d) { grTexDownloadTable(GR_TMU0, 5, d); }, 1, false, "type 5"},
        {[](const void *d) { grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, d); }, -1, true, "type 2"},
        {[](const void *d) { grTexDownloadTable(1, GR_TEXTABLE_NCC0, d); }, -1, false, "unit 1, whole table"},
        {[](const void *d) { grTexDownloadTablePartial(1, GR_TEXTABLE_NCC0, d, 0, 0); }, 0, false,
         "unit 1, partial"},
        {[](const void *) { grTexDownloadTable(GR_TMU0, GR_TEXTABLE_NCC0, NULL); }, -1, false, "no data"},
        {[](const void *) { grTexDownloadTablePartial(GR_TMU0, GR_TEXTABLE_PALETTE, NULL, 0, 255); }, -1, false,
         "no data, partial"},
    };
    static FxU32 palette[256];
    memcpy(palette, &table, sizeof(table));
    // Continues where the copy of the table ends: 28 entries of four bytes are 112 bytes, so the
    // two writes meet as long as a GuNccTable has that size. Since the palette begins with the
    // table's bytes, a palette load that also wrote an NCC table would be noticed.
    memset(palette + 28, 0x5A, sizeof(palette) - sizeof(table));
    for (const auto &c : cases) {
        memset(nccTables, 0, sizeof(nccTables));
        memset(currentPalette, 0, sizeof(currentPalette));
        textureTablesDirty = 0;
        c.load(c.paletteChanged ? (const void *)palette : (const void *)&table);
        for (int n = 0; n < 2; n++) {
            // Tables start as zeros, so a match means a complete load, and a partly written table
            // counts as not loaded.
            bool loaded = memcmp(&nccTables[n], &table, sizeof(table)) == 0;
            EXPECT_EQ(loaded, c.nccChanged == n) << c.name << ", NCC table " << n;
        }
        // Entry 100 lies beyond the 112 bytes of an NCC table, so a nonzero value there takes a
        // real palette load.
        EXPECT_EQ(currentPalette[100] != 0, c.paletteChanged) << c.name;
        EXPECT_EQ(textureTablesDirty, c.nccChanged >= 0 || c.paletteChanged ? 1 : 0) << c.name;
    }
    // The selector is global and may hold a value from an earlier test, so it gets a known start.
    glideState.nccTableSelector = 0;
    grTexNCCTable(1, 1);
    EXPECT_EQ(glideState.nccTableSelector, 0) << "unit 1 selects nothing";
    // A negative unit counts as unit 0, and the selector is neither checked nor reduced to 0 or 1.
    grTexNCCTable(-1, 7);
    EXPECT_EQ(glideState.nccTableSelector, 7) << "stored unchanged";
    // Puts the selector back to table 0, because 7 would otherwise stay in the global state after
    // this test.
    glideState.nccTableSelector = 0;
}
