// The download on Wine's real device: the records it makes and deletes, the
// bytes it leaves in texture memory, and the exact A8R8G8B8 words in level 0
// of the converted texture, read back with a read-only lock of the managed
// texture. Without a device the display holds none, so a touch would crash.
#include <string.h>
#include <vector>
#include "device_test.h"
#include "display.h"
#include "display_platform.h"
#include "glide_state.h"
#include "texture_state.h"

namespace {

class TextureDownload : public DeviceTest {};

// Texel x, y of level 0 of the record's texture.
FxU32 texel(const TextureRecord *record, int x, int y)
{
    // LockRect and UnlockRect must pair up, so the unlock runs only after a successful lock. A
    // failed lock yields 0xBAD0BAD0, a word that matches no color expected in these tests, so the
    // comparison fails there instead of reading through an unset pointer.
    D3DLOCKED_RECT locked;
    if (FAILED(record->convertedTexture->LockRect(0, &locked, NULL, D3DLOCK_READONLY))) return 0xBAD0BAD0;
    FxU32 value;
    // Pitch counts bytes and may be wider than the row's texels, so rows are stepped by Pitch and
    // columns by 4. Copying the word out avoids a pointer cast, and on this little-endian platform
    // it reads as 0xAARRGGBB.
    memcpy(&value, (const FxU8 *)locked.pBits + y * locked.Pitch + 4 * x, 4);
    record->convertedTexture->UnlockRect(0);
    return value;
}

D3DSURFACE_DESC textureSize(const TextureRecord *record)
{
    // Zeroed first, so if the query fails without writing, the size reads 0 by 0 and cannot pass
    // for a real level.
    D3DSURFACE_DESC desc = {};
    record->convertedTexture->GetLevelDesc(0, &desc);
    return desc;
}

std::vector<FxU16> filled(size_t count, FxU16 value)
{
    return std::vector<FxU16>(count, value);
}

// Sends a whole level to unit 0 with both mask bits. Level and largest level are passed separately
// because the tests rely on the difference: a 128 level of a 256 mipmap is treated differently
// from a 128 level standing alone.
void download(FxU32 address, GrLOD_t lod, GrLOD_t largeLod, GrTextureFormat_t format, const void *data,
              GrAspectRatio_t aspect = GR_ASPECT_1x1)
{
    grTexDownloadMipMapLevel(GR_TMU0, address, lod, largeLod, aspect, format, GR_MIPMAPLEVELMASK_BOTH, data);
}

// A one-texel record whose native bytes are one.
void smallRecord(FxU32 address)
{
    const FxU8 texel = 0;
    download(address, GR_LOD_1, GR_LOD_1, GR_TEXFMT_RGB_332, &texel);
}

} // namespace

TEST_F(TextureDownload, MakesARecordAndConvertsTheTexels)
{
    // The state below is set after opening and before the download. The record is expected to hold
    // copies of it as it stood at the download, and the distinctive values show that a real copy
    // was made, not a zeroed field left alone.
    ASSERT_TRUE(openGlide());
    glideState.chromaKeyValue = 0x12345678;
    glideState.chromaKeyMode = 0;
    currentPalette[3] = 0x00ABCDEF;
    nccTables[1].yRGB[2] = 77;
    // 8x8 RGB_565 rows of 0xF800, 0x07E0, 0x001F, 0x8410 in turn.
    const FxU16 values[4] = {0xF800, 0x07E0, 0x001F, 0x8410};
    // Five and six bit channels widen by repeating their top bits. For 0x8410 red and blue are 16,
    // giving (16 << 3) | (16 >> 2) = 0x84, and green is 32, giving (32 << 2) | (32 >> 4) = 0x82.
    // The format has no alpha, so alpha becomes 0xFF.
    const FxU32 words[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284};
    std::vector<FxU16> data(64);
    for (int i = 0; i < 64; i++) data[i] = values[(i / 8) % 4];
    // Three arguments are out of range on purpose. Unit -1 is still accepted, address 0x80001000
    // wraps within the 8 MB of texture memory to 0x1000, and of mask 0x1203 the record keeps the
    // low byte, 0x03.
    grTexDownloadMipMapLevel(-1, 0x80001000, GR_LOD_8, GR_LOD_1, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 0x1203, data.data());

    const TextureRecord *r = textureRecordTable[0x1000];
    ASSERT_TRUE(r && r->convertedTexture);
    EXPECT_EQ(r->levelWidth, 8u);
    EXPECT_EQ(r->levelHeight, 8u);
    // The converted size counts four bytes per texel, 8 * 8 * 4 = 256, while the native texels
    // compared further down take two bytes each, 128 in all.
    EXPECT_EQ(r->convertedSize, 256u);
    EXPECT_EQ(r->textureAddress, 0x1000u);
    EXPECT_EQ(r->textureFormat, GR_TEXFMT_RGB_565);
    EXPECT_EQ(r->textureAspect, GR_ASPECT_1x1);
    EXPECT_EQ(r->lodHeld, GR_LOD_8);
    EXPECT_EQ(r->mipmapLargeLod, GR_LOD_1);
    EXPECT_EQ(r->evenOddMask, 0x03);
    EXPECT_EQ(memcmp(r->nccSnapshot, nccTables, sizeof(nccTables)), 0);
    EXPECT_EQ(memcmp(r->paletteSnapshot, currentPalette, sizeof(currentPalette)), 0);
    EXPECT_EQ(r->chromaKeyValueSnapshot, 0x12345678u);
    EXPECT_EQ(r->chromaKeyModeSnapshot, 0);
    EXPECT_EQ(r->chromaOffSeen, 0);
    EXPECT_EQ(r->chromaKeyLatched, 0);
    EXPECT_EQ(r->reformatted, 0);
    EXPECT_EQ(r->mipMapInfo.magfilter_mode, 1);
    EXPECT_EQ(r->mipMapInfo.minfilter_mode, 1);
    EXPECT_EQ(r->mipMapInfo.s_clamp_mode, 1);
    EXPECT_EQ(r->mipMapInfo.t_clamp_mode, 1);
    EXPECT_EQ(r->mipMapInfo.format, 0);
    D3DSURFACE_DESC desc = textureSize(r);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 8u);
    EXPECT_EQ(memcmp(textureMemory + 0x1000, data.data(), 128), 0);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            ASSERT_EQ(texel(r, x, y), words[y % 4]) << "texel " << x << ", " << y;
}

// Both downloads use one address and name 256 as the largest level. Once the 256 level is held,
// the 128 level must change neither the record, the texture nor the stored bytes.
TEST_F(TextureDownload, ASmallerLevelOfTheSameMipmapIsDropped)
{
    ASSERT_TRUE(openGlide());
    std::vector<FxU16> large = filled(256 * 256, 0xFC00), small = filled(128 * 128, 0x83E0);
    download(0x1000, GR_LOD_256, GR_LOD_256, GR_TEXFMT_ARGB_1555, large.data());
    const TextureRecord *r = textureRecordTable[0x1000];
    ASSERT_TRUE(r && r->convertedTexture);
    // Kept so the check after the second download can tell an untouched texture from one released
    // and made again.
    IDirect3DTexture9 *texture = r->convertedTexture;
    download(0x1000, GR_LOD_128, GR_LOD_256, GR_TEXFMT_ARGB_1555, small.data());
    EXPECT_EQ(textureRecordTable[0x1000], r);
    EXPECT_EQ(r->convertedTexture, texture);
    EXPECT_EQ(r->lodHeld, GR_LOD_256);
    EXPECT_EQ(r->levelWidth, 256u);
    // 128 * 128 * 2 bytes is exactly the stretch the smaller level would have overwritten, as it
    // starts at the same address.
    EXPECT_EQ(memcmp(textureMemory + 0x1000, large.data(), 128 * 128 * 2), 0) << "texture memory rewritten";
    EXPECT_EQ(texel(r, 0, 0), 0xFFFF0000u);
}

// The reverse order of the test above: the smaller level arrives first, so the larger one has to
// replace both the record's description and the texture. Texel 255, 255 lies outside a 128x128
// texture, so reading it shows the new size is really in use.
TEST_F(TextureDownload, ALargerLevelMakesTheTextureAnew)
{
    ASSERT_TRUE(openGlide());
    std::vector<FxU16> small = filled(128 * 128, 0x83E0), large = filled(256 * 256, 0xFC00);
    download(0x1000, GR_LOD_128, GR_LOD_256, GR_TEXFMT_ARGB_1555, small.data());
    download(0x1000, GR_LOD_256, GR_LOD_256, GR_TEXFMT_ARGB_1555, large.data());
    const TextureRecord *r = textureRecordTable[0x1000];
    ASSERT_TRUE(r && r->convertedTexture);
    EXPECT_EQ(r->levelWidth, 256u);
    EXPECT_EQ(r->levelHeight, 256u);
    EXPECT_EQ(r->lodHeld, GR_LOD_256);
    D3DSURFACE_DESC desc = textureSize(r);
    EXPECT_EQ(desc.Width, 256u);
    EXPECT_EQ(desc.Height, 256u);
    EXPECT_EQ(texel(r, 255, 255), 0xFFFF0000u);
}

TEST_F(TextureDownload, TheTextureIsMadeAnewWhenItsOwnSizeDiffersFromTheLevel)
{
    ASSERT_TRUE(openGlide());
    std::vector<FxU16> small = filled(16 * 16, 0x83E0), large = filled(32 * 32, 0xF800);
    download(0x1000, GR_LOD_16, GR_LOD_32, GR_TEXFMT_RGB_565, small.data());
    TextureRecord *r = textureRecordTable[0x1000];
    ASSERT_TRUE(r && r->convertedTexture);
    // The utility allocator may describe another level than the texture holds.
    r->levelWidth = r->levelHeight = 32;
    // The record now claims the 32x32 level while its texture is still 16x16. The next download
    // matches the record in size, level and format, so the mismatch shows up only if the texture's
    // own size is looked at.
    r->lodHeld = GR_LOD_32;
    download(0x1000, GR_LOD_32, GR_LOD_32, GR_TEXFMT_RGB_565, large.data());
    ASSERT_EQ(textureRecordTable[0x1000], r);
    ASSERT_TRUE(r->convertedTexture);
    D3DSURFACE_DESC desc = textureSize(r);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_EQ(desc.Height, 32u);
    EXPECT_EQ(texel(r, 31, 31), 0xFFFF0000u);
}

TEST_F(TextureDownload, AnotherFormatMakesTheTextureAnewAndDeletesTheRecordsItCovers)
{
    ASSERT_TRUE(openGlide());
    std::vector<FxU16> rgb = filled(16 * 16, 0xF800);
    std::vector<FxU8> intensity(16 * 16, 0x40);
    download(0x1000, GR_LOD_16, GR_LOD_16, GR_TEXFMT_RGB_565, rgb.data());
    // Address 0x1001 is the second byte of the level at 0x1000. It lies inside both the 512 bytes
    // of the first format and the 256 bytes of the second, so the next download covers this
    // record.
    smallRecord(0x1001);
    ASSERT_TRUE(textureRecordTable[0x1001]);
    download(0x1000, GR_LOD_16, GR_LOD_16, GR_TEXFMT_INTENSITY_8, intensity.data());
    const TextureRecord *r = textureRecordTable[0x1000];
    ASSERT_TRUE(r && r->convertedTexture);
    EXPECT_EQ(r->textureFormat, GR_TEXFMT_INTENSITY_8);
    // An 8-bit intensity goes to red, green and blue alike with full alpha, so 0x40 becomes
    // 0xFF404040.
    EXPECT_EQ(texel(r, 15, 15), 0xFF404040u);
    EXPECT_EQ(textureRecordTable[0x1001], nullptr);
}

TEST_F(TextureDownload, APartialDownloadStoresConvertsAndInvalidatesOnlyItsRows)
{
    ASSERT_TRUE(openGlide());
    std::vector<FxU16> whole = filled(16 * 16, 0xF800), rows = filled(16 * 16, 0x001F);
    // The whole level has to come first: a download deletes records that start within the bytes
    // behind its own address, so a later one would remove the small records set up below. For the
    // same reason the 16-byte record precedes the one at 0x2098.
    download(0x2000, GR_LOD_16, GR_LOD_16, GR_TEXFMT_RGB_565, whole.data());
    // A 16-byte record, one inside its bytes and one right at their end, and
    // one-byte records on and around the span's edges.
    const FxU8 sixteen[16] = {};
    download(0x2090, GR_LOD_4, GR_LOD_4, GR_TEXFMT_RGB_332, sixteen);
    const FxU32 ones[] = {0x2098, 0x20A0, 0x2080, 0x2081, 0x20FF, 0x2100};
    for (FxU32 a : ones) smallRecord(a);
    // The last row is inclusive. A row takes 16 * 2 = 32 bytes, so rows 4 to 7 begin at 0x2000 + 4
    // * 32 = 0x2080 and fill 128 bytes, up to and including 0x20FF.
    grTexDownloadMipMapLevelPartial(GR_TMU0, 0x2000, GR_LOD_16, GR_LOD_16, GR_ASPECT_1x1, GR_TEXFMT_RGB_565,
                                    GR_MIPMAPLEVELMASK_BOTH, rows.data(), 4, 7);

    // A record starting exactly at the span's first byte survives, and so does one just past its
    // end at 0x2100. The record at 0x2090 goes, but the one at 0x2098 stays because it lies within
    // the deleted record's 16 bytes. The one at 0x20A0, right after those bytes, goes again.
    static const struct { FxU32 address; bool kept; } records[] = {
        {0x2000, true}, {0x2080, true}, {0x2081, false}, {0x2090, false}, {0x2098, true},
        {0x20A0, false}, {0x20FF, false}, {0x2100, true},
    };
    for (const auto &c : records)
        EXPECT_EQ(textureRecordTable[c.address] != nullptr, c.kept) << std::hex << "record at 0x" << c.address;
    EXPECT_EQ(memcmp(textureMemory + 0x2080, rows.data(), 128), 0) << "rows 4 to 7 in texture memory";
    // Texels are stored low byte first, so the odd addresses hold the 0xF8 of 0xF800. A row of
    // 0x001F spilling over either edge would leave 0x00 in these two bytes.
    EXPECT_EQ(textureMemory[0x207F], 0xF8) << "the byte before the span";
    EXPECT_EQ(textureMemory[0x2101], 0xF8) << "the byte after the span";
    const TextureRecord *r = textureRecordTable[0x2000];
    ASSERT_TRUE(r && r->convertedTexture);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x += 5)
            ASSERT_EQ(texel(r, x, y), y >= 4 && y <= 7 ? 0xFF0000FFu : 0xFFFF0000u) << "texel " << x << ", " << y;
}

TEST_F(TextureDownload, RowsOutsideTheLevelAndAddressesAtTheEndStayInside)
{
    ASSERT_TRUE(openGlide());
    // More data than any span below reads, so only the bounds can stop it.
    std::vector<FxU16> data = filled(256 * 256, 0xF800);
    // The filler 0xEE differs from both bytes of the data, 0x00 and 0xF8, so each byte shows
    // whether it was written.
    memset(textureMemory + 0x3000, 0xEE, 0x400);
    // Rows 12 to 40 of a 16x16 level: the data vouched for is the level's
    // 512 bytes, so only rows 12 to 27 are stored; the conversion writes rows
    // 12 to 15.
    grTexDownloadMipMapLevelPartial(GR_TMU0, 0x3000, GR_LOD_16, GR_LOD_16, GR_ASPECT_1x1, GR_TEXFMT_RGB_565,
                                    GR_MIPMAPLEVELMASK_BOTH, data.data(), 12, 40);
    // Row 12 starts at 12 * 32 = 0x180, and 512 bytes from there end at 0x3380. Inside that range
    // the low bytes are 0x00 and the high bytes 0xF8; the filler must survive on both sides.
    for (FxU32 i = 0x3000; i < 0x3400; i++)
        ASSERT_EQ(textureMemory[i], i >= 0x3180 && i < 0x3380 ? (i & 1 ? 0xF8 : 0x00) : 0xEE) << std::hex << i;
    const TextureRecord *r = textureRecordTable[0x3000];
    ASSERT_TRUE(r && r->convertedTexture);
    EXPECT_EQ(texel(r, 3, 15), 0xFFFF0000u);
    // Memory holds 0xEEEE for this row, which would convert to a visible color. Zero therefore
    // shows that the row was left out of the conversion.
    EXPECT_EQ(texel(r, 3, 11), 0u) << "a row before the span";

    // At the last address only the first byte fits; the texels reaching past
    // the memory become transparent black.
    textureMemory[0x7FFFFE] = 0x55;
    textureMemory[0x7FFFFF] = 0x77;
    // Address 0xFFFFFFFF wraps to 0x7FFFFF, the last byte of texture memory. The low byte of
    // 0xF800 replaces the 0x77 there, and even the first texel needs a second byte that does not
    // exist. The last row, 300, lies beyond the level as well.
    grTexDownloadMipMapLevelPartial(GR_TMU0, 0xFFFFFFFF, GR_LOD_256, GR_LOD_256, GR_ASPECT_1x1, GR_TEXFMT_RGB_565,
                                    GR_MIPMAPLEVELMASK_BOTH, data.data(), 0, 300);
    r = textureRecordTable[0x7FFFFF];
    ASSERT_TRUE(r && r->convertedTexture);
    EXPECT_EQ(textureMemory[0x7FFFFF], 0x00);
    EXPECT_EQ(textureMemory[0x7FFFFE], 0x55);
    EXPECT_EQ(texel(r, 0, 0), 0u);
    EXPECT_EQ(texel(r, 255, 255), 0u);
}

TEST_F(TextureDownload, ALevelWithoutRowsGetsAOneTexelTextureAndNoTexels)
{
    ASSERT_TRUE(openGlide());
    const FxU8 data[4] = {0x11, 0x22, 0x33, 0x44};
    textureMemory[0xA000] = 0xEE;
    // With aspect 8x1 the height is an eighth of the width, and 1 / 8 is 0 in whole numbers. The
    // record keeps that zero height, but Direct3D cannot make a texture without rows, hence the
    // 1x1 texture. No row means no byte stored, so the 0xEE stays.
    download(0xA000, GR_LOD_1, GR_LOD_1, GR_TEXFMT_RGB_332, data, GR_ASPECT_8x1);
    const TextureRecord *r = textureRecordTable[0xA000];
    ASSERT_TRUE(r && r->convertedTexture);
    EXPECT_EQ(r->levelWidth, 1u);
    EXPECT_EQ(r->levelHeight, 0u);
    EXPECT_EQ(r->convertedSize, 0u);
    D3DSURFACE_DESC desc = textureSize(r);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(desc.Height, 1u);
    EXPECT_EQ(texel(r, 0, 0), 0u);
    EXPECT_EQ(textureMemory[0xA000], 0xEE);
}

TEST_F(TextureDownload, TheOpaquePassRunsForANearlyTransparentKeyedLevel)
{
    ASSERT_TRUE(openGlide());
    // Keying is turned on with white as the key color. Each texel of the level has its alpha bit
    // clear: 0x7FFF is white and matches the key, 0x001F is blue and does not.
    glideState.chromaKeyMode = 1;
    glideState.chromaKeyRgb[0] = glideState.chromaKeyRgb[1] = glideState.chromaKeyRgb[2] = 255;
    std::vector<FxU16> data = filled(16 * 16, 0x001F);
    data[0] = 0x7FFF;
    download(0x4000, GR_LOD_16, GR_LOD_16, GR_TEXFMT_ARGB_1555, data.data());
    const TextureRecord *r = textureRecordTable[0x4000];
    ASSERT_TRUE(r && r->convertedTexture);
    // The flag must be back at 0 once the download returns. The pass shows in the texels instead:
    // blue ends up with alpha 0xFF although its alpha bit was 0, while the keyed texel keeps its
    // color with alpha 0.
    EXPECT_EQ(forceOpaquePass, 0);
    EXPECT_EQ(texel(r, 0, 0), 0x00FFFFFFu) << "the keyed texel";
    EXPECT_EQ(texel(r, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(texel(r, 15, 15), 0xFF0000FFu);
}

TEST_F(TextureDownload, OnlyUnitZeroDownloads)
{
    ASSERT_TRUE(openGlide());
    std::vector<FxU16> data = filled(16 * 16, 0x1234);
    grTexDownloadMipMapLevel(1, 0x5000, GR_LOD_16, GR_LOD_16, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 3, data.data());
    grTexDownloadMipMapLevelPartial(2, 0x5000, GR_LOD_16, GR_LOD_16, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 3,
                                    data.data(), 0, -1);
    EXPECT_EQ(textureRecordTable[0x5000], nullptr);
    // Both bytes of 0x1234 are nonzero, so a stored texel would show. The check counts on this
    // address holding zero when the test begins.
    EXPECT_EQ(textureMemory[0x5000], 0);
}

TEST_F(TextureDownload, TheMipmapDownloadStoresOnlyTheLargestLevel)
{
    ASSERT_TRUE(openGlide());
    // The 128 level follows the 256 level in the data, so a download that went on past the first
    // level would have real texels to store.
    std::vector<FxU16> data = filled(256 * 256 + 128 * 128, 0xF800);
    GrTexInfo info = {GR_LOD_1, GR_LOD_256, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, data.data()};
    memset(textureMemory + 0x10000, 0xEE, 0x30000);
    grTexDownloadMipMap(GR_TMU0, 0x10000, GR_MIPMAPLEVELMASK_BOTH, &info);
    const TextureRecord *r = textureRecordTable[0x10000];
    ASSERT_TRUE(r && r->convertedTexture);
    EXPECT_EQ(r->lodHeld, GR_LOD_256);
    EXPECT_EQ(r->mipmapLargeLod, GR_LOD_256);
    // The 256 level takes 256 * 256 * 2 = 0x20000 bytes. Its last byte is the high byte of 0xF800,
    // and the next address, where a second level would begin, must still hold the filler.
    EXPECT_EQ(textureMemory[0x10000 + 0x20000 - 1], 0xF8);
    EXPECT_EQ(textureMemory[0x10000 + 0x20000], 0xEE);
    // A null description has to be ignored; the call passes by returning at all.
    grTexDownloadMipMap(GR_TMU0, 0x10000, GR_MIPMAPLEVELMASK_BOTH, NULL);
}

TEST_F(TextureDownload, AFailedCreationLeavesACompleteRecordWithoutTexture)
{
    ASSERT_TRUE(openGlide());
    displayPlatform.createTextureFromImage = [](IDirect3DDevice9 *, const void *, UINT, UINT, UINT, DWORD, D3DPOOL,
                                                IDirect3DTexture9 **texture) -> HRESULT {
        *texture = (IDirect3DTexture9 *)0xDEAD;
        return E_OUTOFMEMORY;
    };
    std::vector<FxU16> data = filled(16 * 16, 0xF800);
    download(0x6000, GR_LOD_16, GR_LOD_16, GR_TEXFMT_RGB_565, data.data());
    TextureRecord *r = textureRecordTable[0x6000];
    ASSERT_TRUE(r);
    EXPECT_EQ(r->convertedTexture, nullptr);
    EXPECT_EQ(r->levelWidth, 16u);
    EXPECT_EQ(r->textureAddress, 0x6000u);
    EXPECT_EQ(r->textureFormat, GR_TEXFMT_RGB_565);
    EXPECT_EQ(r->mipMapInfo.magfilter_mode, 1);
    EXPECT_EQ(memcmp(textureMemory + 0x6000, data.data(), 512), 0);
    // The real functions must be back before the second download. The same level at the same
    // address then gets its texture in the record already there, so a failed creation is not
    // final.
    displayPlatform = DEFAULT_DISPLAY_PLATFORM;
    download(0x6000, GR_LOD_16, GR_LOD_16, GR_TEXFMT_RGB_565, data.data());
    ASSERT_EQ(textureRecordTable[0x6000], r);
    ASSERT_TRUE(r->convertedTexture);
    EXPECT_EQ(texel(r, 15, 15), 0xFFFF0000u);
}

TEST_F(TextureDownload, TheCloseDeletesTheRecordsAndKeepsTheTexels)
{
    ASSERT_TRUE(openGlide());
    std::vector<FxU16> data = filled(16 * 16, 0xABCD);
    // The levels take 512 bytes each and the addresses are 0x1000 apart, so none of the downloads
    // covers another's record.
    const FxU32 addresses[3] = {0x7000, 0x8000, 0x9000};
    for (FxU32 a : addresses) download(a, GR_LOD_16, GR_LOD_16, GR_TEXFMT_RGB_565, data.data());
    for (FxU32 a : addresses) ASSERT_TRUE(textureRecordTable[a]) << std::hex << a;
    grSstWinClose();
    // The whole table is walked, one slot per byte of texture memory. The assertion ends the test
    // at the first slot still in use, which keeps a failure from printing millions of lines.
    for (FxU32 slot = 0; slot < TEXTURE_MEMORY_SIZE; slot++)
        ASSERT_EQ(textureRecordTable[slot], nullptr) << std::hex << "slot 0x" << slot;
    for (FxU32 a : addresses) EXPECT_EQ(memcmp(textureMemory + a, data.data(), 512), 0) << std::hex << a;
}

TEST(TextureDownloadWithoutDevice, StoresNothing)
{
    // This test skips the fixture and never opens Glide. The assertion guards that premise,
    // because with a device left open the downloads below would store their texels.
    ASSERT_EQ(display.d3dDevice, nullptr);
    std::vector<FxU16> data = filled(16 * 16, 0xABCD);
    GrTexInfo info = {GR_LOD_16, GR_LOD_16, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, data.data()};
    download(0x1000, GR_LOD_16, GR_LOD_16, GR_TEXFMT_RGB_565, data.data());
    grTexDownloadMipMap(GR_TMU0, 0x2000, GR_MIPMAPLEVELMASK_BOTH, &info);
    grTexDownloadMipMapLevelPartial(GR_TMU0, 0x3000, GR_LOD_16, GR_LOD_16, GR_ASPECT_1x1, GR_TEXFMT_RGB_565,
                                    GR_MIPMAPLEVELMASK_BOTH, data.data(), 0, 3);
    const FxU32 addresses[3] = {0x1000, 0x2000, 0x3000};
    for (FxU32 a : addresses) {
        EXPECT_EQ(textureRecordTable[a], nullptr) << std::hex << a;
        EXPECT_EQ(textureMemory[a], 0) << std::hex << a;
    }
}

TEST(TextureDownloadLog, TheWrappersLogAndCallThePartialDownload)
{
    prepareLogFolder();
    HMODULE dll = loadGlide(true);
    typedef void(__stdcall * Level)(GrChipID_t, FxU32, GrLOD_t, GrLOD_t, GrAspectRatio_t, GrTextureFormat_t, FxU32,
                                    const void *);
    typedef void(__stdcall * Mipmap)(GrChipID_t, FxU32, FxU32, const GrTexInfo *);
    // The number after @ is the size of the arguments in bytes under stdcall: eight of 4 bytes
    // make 32, four make 16. The function types above must agree with it, since the called
    // function clears the stack.
    Level level = glideFunction<Level>(dll, "_grTexDownloadMipMapLevel@32");
    Mipmap mipmap = glideFunction<Mipmap>(dll, "_grTexDownloadMipMap@16");
    ASSERT_TRUE(level && mipmap);
    const GrTexInfo info = {GR_LOD_16, GR_LOD_16, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, NULL};
    // Unit 1 is refused, so the null data is not read and no device is needed. The log lines are
    // still written: each wrapper logs itself and then the partial download it calls.
    level(1, 0, GR_LOD_16, GR_LOD_16, GR_ASPECT_1x1, GR_TEXFMT_RGB_565, 3, NULL);
    mipmap(1, 0, 3, &info);
    EXPECT_EQ(readLogLines(), (std::vector<std::string>{"grTexDownloadMipMapLevel()",
                                                         "grTexDownloadMipMapLevelPartial()", "grTexDownloadMipMap()",
                                                         "grTexDownloadMipMapLevelPartial()"}));
    FreeLibrary(dll);
}
