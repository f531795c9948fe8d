// The merge of converted pixels into a render target, and the present of the
// front buffer. The overlay is drawn as one quad of our own rather than with
// the sprite: the platform's sprite always blends, so a texel of partial
// alpha would mix with the picture instead of replacing it. Every device
// state the draw changes is read first and put back after it, so the device
// leaves the merge exactly as it came.
#include "lfb_internal.h"
#include "lfb_overlay_quad.h"
#include "display.h"
#include "glide_state.h"

namespace {

struct RenderStateRow {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

// Converted texels have alpha 255, the rest 0: the alpha test alone lets the
// written pixels through, and they replace what is there.
const RenderStateRow MERGE_RENDER_STATES[] = {
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_ALPHATESTENABLE, TRUE},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_ZWRITEENABLE, FALSE},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_SPECULARENABLE, FALSE},
};

struct StageStateRow {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
};

const StageStateRow MERGE_STAGE_STATES[] = {
    {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
    {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {0, D3DTSS_TEXCOORDINDEX, 0},
    {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
    {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};

struct SamplerStateRow {
    D3DSAMPLERSTATETYPE state;
    DWORD value;
};

// Each texel covers scaleX x scaleY output pixels.
const SamplerStateRow MERGE_SAMPLER_STATES[] = {
    {D3DSAMP_MINFILTER, D3DTEXF_POINT},
    {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
    {D3DSAMP_MIPFILTER, D3DTEXF_NONE},
    {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
};

const int RENDER_STATE_COUNT = sizeof(MERGE_RENDER_STATES) / sizeof(MERGE_RENDER_STATES[0]);
const int STAGE_STATE_COUNT = sizeof(MERGE_STAGE_STATES) / sizeof(MERGE_STAGE_STATES[0]);
const int SAMPLER_STATE_COUNT = sizeof(MERGE_SAMPLER_STATES) / sizeof(MERGE_SAMPLER_STATES[0]);

struct SavedDeviceState {
    DWORD renderStates[RENDER_STATE_COUNT];
    DWORD stageStates[STAGE_STATE_COUNT];
    DWORD samplerStates[SAMPLER_STATE_COUNT];
    DWORD fvf;
    IDirect3DBaseTexture9 *texture;
    D3DVIEWPORT9 viewport;
};

struct OverlayVertex {
    float x, y, z, rhw, u, v;
};
const DWORD OVERLAY_FVF = D3DFVF_XYZRHW | D3DFVF_TEX1;

void saveAndSetStates(IDirect3DDevice9 *device, SavedDeviceState *saved)
{
    for (int n = 0; n < RENDER_STATE_COUNT; n++) {
        device->GetRenderState(MERGE_RENDER_STATES[n].state, &saved->renderStates[n]);
        device->SetRenderState(MERGE_RENDER_STATES[n].state, MERGE_RENDER_STATES[n].value);
    }
    for (int n = 0; n < STAGE_STATE_COUNT; n++) {
        const StageStateRow &row = MERGE_STAGE_STATES[n];
        device->GetTextureStageState(row.stage, row.state, &saved->stageStates[n]);
        device->SetTextureStageState(row.stage, row.state, row.value);
    }
    for (int n = 0; n < SAMPLER_STATE_COUNT; n++) {
        device->GetSamplerState(0, MERGE_SAMPLER_STATES[n].state, &saved->samplerStates[n]);
        device->SetSamplerState(0, MERGE_SAMPLER_STATES[n].state, MERGE_SAMPLER_STATES[n].value);
    }
    saved->fvf = 0;
    device->GetFVF(&saved->fvf);
    device->SetFVF(OVERLAY_FVF);
    saved->texture = NULL;
    device->GetTexture(0, &saved->texture);
    device->SetTexture(0, overlayTexture);
}

void restoreStates(IDirect3DDevice9 *device, SavedDeviceState *saved)
{
    device->SetTexture(0, saved->texture);
    if (saved->texture) saved->texture->Release();
    device->SetFVF(saved->fvf);
    for (int n = SAMPLER_STATE_COUNT - 1; n >= 0; n--)
        device->SetSamplerState(0, MERGE_SAMPLER_STATES[n].state, saved->samplerStates[n]);
    for (int n = STAGE_STATE_COUNT - 1; n >= 0; n--)
        device->SetTextureStageState(MERGE_STAGE_STATES[n].stage, MERGE_STAGE_STATES[n].state, saved->stageStates[n]);
    for (int n = RENDER_STATE_COUNT - 1; n >= 0; n--)
        device->SetRenderState(MERGE_RENDER_STATES[n].state, saved->renderStates[n]);
}

// The rows [first, end) of the overlay, scaled to the output.
void drawOverlayRows(IDirect3DDevice9 *device, LfbRows rows)
{
    LfbOverlayQuad q =
        lfbOverlayQuad(display.glideWidth, display.glideHeight, display.outputWidth, display.outputHeight, rows);
    const OverlayVertex quad[4] = {
        {q.left, q.top, 0.0f, 1.0f, q.u0, q.v0},
        {q.right, q.top, 0.0f, 1.0f, q.u1, q.v0},
        {q.left, q.bottom, 0.0f, 1.0f, q.u0, q.v1},
        {q.right, q.bottom, 0.0f, 1.0f, q.u1, q.v1},
    };
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(OverlayVertex));
}

// The staging rows that may still hold texels of an earlier merge. The
// overlay is drawn a band of rows at a time, and a coordinate at the band's
// edge that strays past it samples the texel row beside it: every row
// outside the band must be 0 by then, in the staging texture and in the
// overlay it is uploaded into. Clearing just before the next merge, instead
// of right after the upload, spares a lock that would wait for the upload.
LfbRows stagingRowsHeld;

LfbRows spanOf(LfbRows a, LfbRows b)
{
    if (a.first >= a.end) return b;
    if (b.first >= b.end) return a;
    return LfbRows{a.first < b.first ? a.first : b.first, a.end > b.end ? a.end : b.end};
}

HRESULT lockRows(LfbRows rows, D3DLOCKED_RECT *locked)
{
    // No discard: the rows outside the lock must keep their zeros.
    RECT rect = {0, (LONG)rows.first, (LONG)display.glideWidth, (LONG)rows.end};
    return overlayStagingTexture->LockRect(0, locked, &rect, 0);
}

void zeroRows(const D3DLOCKED_RECT &locked, LfbRows rows)
{
    for (FxU32 r = 0; r < rows.end - rows.first; r++)
        memset((FxU8 *)locked.pBits + (size_t)r * locked.Pitch, 0, (size_t)display.glideWidth * 4);
}

bool clearRows(LfbRows rows)
{
    if (rows.first >= rows.end) return true;
    D3DLOCKED_RECT locked;
    if (FAILED(lockRows(rows, &locked))) return false;
    zeroRows(locked, rows);
    overlayStagingTexture->UnlockRect(0);
    return true;
}

// A merge that draws nothing still leaves drawing on the target the state
// names: a snapshot restored since the last bind may name the other one.
void bindDrawingTarget(IDirect3DDevice9 *device)
{
    IDirect3DSurface9 *wanted = display.renderTargets[glideState.renderBufferIndex & 1];
    IDirect3DSurface9 *bound = NULL;
    if (SUCCEEDED(device->GetRenderTarget(0, &bound)) && bound) bound->Release();
    if (bound != wanted) bindRenderTarget(wanted);
}

} // namespace

void forgetOverlayRows()
{
    stagingRowsHeld = LfbRows{0, 0};
}

HRESULT lockStagingRows(LfbRows rows, bool clear, D3DLOCKED_RECT *locked)
{
    const LfbRows held = stagingRowsHeld;
    // The caller writes every texel of its own rows; only the rest is cleared.
    LfbRows above = {held.first, held.end < rows.first ? held.end : rows.first};
    LfbRows below = {held.first > rows.end ? held.first : rows.end, held.end};
    bool cleared = clearRows(above);
    cleared = clearRows(below) && cleared;
    HRESULT hr = lockRows(rows, locked);
    if (SUCCEEDED(hr) && clear) zeroRows(*locked, rows);
    // Whatever a failed lock left is cleared by the next merge.
    stagingRowsHeld = cleared && SUCCEEDED(hr) ? rows : spanOf(held, rows);
    return hr;
}

void mergeOverlay(FxI32 index, LfbRows rows)
{
    IDirect3DDevice9 *device = display.d3dDevice;
    bool drawn = rows.first < rows.end;
    if (drawn) {
        device->UpdateTexture(overlayStagingTexture, overlayTexture);
        SavedDeviceState saved;
        // Binding a target resets the viewport, which holds the clip window.
        device->GetViewport(&saved.viewport);
        device->SetRenderTarget(0, display.renderTargets[index]);
        saveAndSetStates(device, &saved);
        drawOverlayRows(device, rows);
        restoreStates(device, &saved);
        device->SetRenderTarget(0, display.renderTargets[glideState.renderBufferIndex & 1]);
        device->SetViewport(&saved.viewport);
        invalidateReadback();
    } else {
        bindDrawingTarget(device);
    }
    grFogMode(glideState.fogMode);
    grAlphaTestFunction(glideState.alphaTestFunction);
    grTexFilterMode(GR_TMU0, glideState.texMinFilter, glideState.texMagFilter);
}

void presentFrontBuffer()
{
    IDirect3DDevice9 *device = display.d3dDevice;
    IDirect3DSurface9 *backBuffer = NULL;
    IDirect3DSurface9 *front = display.renderTargets[(glideState.backBufferIndex & 1) ^ 1];
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer) {
        device->StretchRect(front, NULL, backBuffer, NULL, D3DTEXF_NONE);
        backBuffer->Release();
    }
    device->Present(NULL, NULL, NULL, NULL);
}
