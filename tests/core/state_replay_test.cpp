// The snapshot replay's texture binding on the real device: a restored
// snapshot binds the texture its record names on stage 0, and binds nothing
// when the texture is not active, has no record, or lies outside texture
// memory. White-box: records are put into the table directly, the bound
// texture is read back from the device. Both snapshot calls given no buffer
// only log, with and without a device.
#include "device_test.h"
#include "display.h"
#include "glide_state.h"
#include "texture_state.h"

namespace {

struct ReplayTextureTest : ::testing::Test {
    void SetUp() override { clearSettings(); }
    void TearDown() override { grSstWinClose(); }
};

IDirect3DTexture9 *makeTexture()
{
    IDirect3DTexture9 *texture = NULL;
    EXPECT_EQ(display.d3dDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, NULL), D3D_OK);
    return texture;
}

IDirect3DBaseTexture9 *boundTexture()
{
    IDirect3DBaseTexture9 *bound = NULL;
    if (display.d3dDevice->GetTexture(0, &bound) == D3D_OK && bound) bound->Release();
    return bound;
}

void restore(FxBool textureActive, FxU32 address)
{
    GrState buffer;
    grGlideGetState(&buffer);
    GlideState *s = (GlideState *)&buffer;
    s->textureActive = textureActive;
    s->currentTextureAddress = address;
    grGlideSetState(&buffer);
}

} // namespace

TEST_F(ReplayTextureTest, BindsTheRecordOfAnActiveTextureOnly)
{
    ASSERT_TRUE(openGlide());
    // Owned by the table from here on: the close releases and deletes it.
    TextureRecord *record = new TextureRecord();
    record->convertedTexture = makeTexture();
    storeTextureRecord(0x1000, record);
    IDirect3DTexture9 *before = makeTexture();
    ASSERT_TRUE(record->convertedTexture && before);

    static const struct { FxBool active; FxU32 address; bool binds; const char *name; } rows[] = {
        {1, 0x1000, true, "active with a record"},
        {1, 0x2000, false, "no record at the address"},
        {1, 0x80001000, false, "address outside texture memory"},
        {1, 0xFFFFFFFF, false, "last address"},
        {0, 0x1000, false, "not active"},
        {2, 0x1000, false, "active is not exactly 1"},
    };
    for (const auto &r : rows) {
        display.d3dDevice->SetTexture(0, before);
        restore(r.active, r.address);
        IDirect3DBaseTexture9 *expected = r.binds ? (IDirect3DBaseTexture9 *)record->convertedTexture : before;
        EXPECT_EQ(boundTexture(), expected) << r.name;
        EXPECT_EQ(glideState.textureActive, r.active) << r.name;
        EXPECT_EQ(glideState.currentTextureAddress, r.address) << r.name;
    }
    display.d3dDevice->SetTexture(0, NULL);
    EXPECT_EQ(before->Release(), 0u);
}

TEST_F(ReplayTextureTest, WithoutADeviceNothingIsBound)
{
    // With no device a bind would crash the test.
    TextureRecord record = {};
    textureRecordTable[0x1000] = &record;
    restore(1, 0x1000);
    EXPECT_EQ(glideState.textureActive, 1);
    EXPECT_EQ(glideState.currentTextureAddress, 0x1000u);
    textureRecordTable[0x1000] = NULL;
}

TEST(ReplayLog, EverySetterInOrderEndingWithTheNccSelector)
{
    ASSERT_EQ(display.d3dDevice, nullptr);
    GrState buffer;
    grGlideGetState(&buffer);
    ((GlideState *)&buffer)->nccTableSelector = 1;
    startCallLog();
    grGlideSetState(&buffer);
    const std::vector<std::string> expected = {
        "grGlideSetState()", "grSstOrigin()", "grCullMode()", "grClipWindow()", "grColorMask()",
        "grDepthBufferFunction()", "grDepthMask()", "grDepthBiasLevel()", "grDepthBufferMode()", "grDitherMode()",
        "grFogMode()", "grFogColorValue()", "grFogTable()", "grChromakeyValue()", "grChromakeyMode()",
        "grConstantColorValue()", "grColorCombine()", "grAlphaCombine()", "grAlphaBlendFunction()",
        "grAlphaTestFunction()", "grAlphaTestReferenceValue()", "grTexCombine()", "grTexClampMode()",
        "grTexFilterMode()", "grTexNCCTable()",
    };
    EXPECT_EQ(stopCallLog(), expected);
    EXPECT_EQ(glideState.nccTableSelector, 1);
    glideState.nccTableSelector = 0;
}

namespace {

struct NullSnapshot : DeviceTest {
    void SetUp() override { clearSettings(); }
};

} // namespace

TEST_F(NullSnapshot, BothCallsOnlyLogWithOrWithoutADevice)
{
    ASSERT_EQ(display.d3dDevice, nullptr);
    for (bool withDevice : {false, true}) {
        SCOPED_TRACE(withDevice ? "with a device" : "without a device");
        if (withDevice) {
            ASSERT_TRUE(openGlide());
        }
        const GlideState before = stateSnapshot();
        startCallLog();
        grGlideGetState(NULL);
        grGlideSetState(NULL);
        EXPECT_EQ(stopCallLog(), (std::vector<std::string>{"grGlideGetState()", "grGlideSetState()"}))
            << "a null snapshot replays nothing";
        EXPECT_EQ(differingStateBytes(before, stateSnapshot()), "") << "the state record changed";
    }
}
