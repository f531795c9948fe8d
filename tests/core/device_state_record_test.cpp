// The record of device states across devices. Drawing sets only the states
// the record says differ, so a record kept from an earlier device would leave
// a new device without them. Each case draws a keyed triangle that sets the
// vertex format and the chroma-key states, makes a new device and draws the
// same triangle again; the new device's own states, read back from Wine, must
// be the ones that triangle needs. No texture is bound: only states are read.
#include <d3d9.h>
#include <functional>
#include "device_test.h"
#include "display.h"
#include "glide_state.h"
#include "screen_vertex.h"

namespace {

class DeviceStateRecord : public DeviceTest {};

void drawKeyedTriangle()
{
    glideState.textureActive = 1;
    glideState.colorCombineOther = GR_COMBINE_OTHER_TEXTURE;
    glideState.chromaKeyMode = GR_CHROMAKEY_ENABLE;
    GrVertex a = vertexAt(10, 10), b = vertexAt(30, 10), c = vertexAt(10, 30);
    grDrawTriangle(&a, &b, &c);
}

struct StateRow {
    bool stage1;
    DWORD state;
    DWORD expected;
    const char *name;
};

const StateRow KEYED_STATES[] = {
    {false, D3DRS_ALPHATESTENABLE, TRUE, "ALPHATESTENABLE"},
    {false, D3DRS_ALPHAFUNC, D3DCMP_GREATER, "ALPHAFUNC"},
    {false, D3DRS_ALPHAREF, 128, "ALPHAREF"},
    {true, D3DTSS_TEXCOORDINDEX, 0, "stage 1 TEXCOORDINDEX"},
    {true, D3DTSS_COLOROP, D3DTOP_SELECTARG1, "stage 1 COLOROP"},
    {true, D3DTSS_COLORARG1, D3DTA_CURRENT, "stage 1 COLORARG1"},
    {true, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, "stage 1 ALPHAOP"},
    {true, D3DTSS_ALPHAARG1, D3DTA_TEXTURE, "stage 1 ALPHAARG1"},
    {true, D3DTSS_ALPHAARG2, D3DTA_CURRENT, "stage 1 ALPHAARG2"},
};

} // namespace

TEST_F(DeviceStateRecord, ANewDeviceGetsEveryStateItsFirstTriangleNeeds)
{
    static const struct {
        const char *name;
        std::function<bool()> newDevice;
    } cases[] = {
        {"closed and opened again", [] { grSstWinClose(); return openGlide(); }},
        {"opened again while open", [] { return openGlide(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openGlide());
        drawKeyedTriangle();
        ASSERT_TRUE(c.newDevice());
        drawKeyedTriangle();
        DWORD fvf = 0;
        display.d3dDevice->GetFVF(&fvf);
        EXPECT_EQ(fvf, (DWORD)SCREEN_VERTEX_FVF_TEXTURED) << "vertex format: expected 0x" << std::hex
                                                          << SCREEN_VERTEX_FVF_TEXTURED << " got 0x" << fvf;
        for (const StateRow &row : KEYED_STATES) {
            DWORD got = row.stage1 ? deviceStageState(1, (D3DTEXTURESTAGESTATETYPE)row.state)
                                   : deviceRenderState((D3DRENDERSTATETYPE)row.state);
            EXPECT_EQ(got, row.expected) << row.name << ": expected " << row.expected << " got " << got;
        }
        grSstWinClose();
    }
}
