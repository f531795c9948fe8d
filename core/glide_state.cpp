// The Glide state record, its defaults and the snapshot calls.
#include <string.h>
#include "glide_state.h"
#include "call_log.h"
#include "state_replay.h"

// Keeps the one record of Glide state and moves it in and out as a whole. grSstWinOpen fills it
// with defaults once the Glide size is known and before the device exists, so the defaults touch
// memory only. grGlideGetState copies the record out; grGlideSetState copies one in and then
// replays it through the setters, because the copy alone changes nothing on the device.
GlideState glideState;

void setGlideStateDefaults(FxI32 origin, FxU32 glideWidth, FxU32 glideHeight)
{
    // Field by field: the padding bytes are never written by the library.
    GlideState &s = glideState;
    s.originLocation = origin;
    s.cullMode = GR_CULL_DISABLE;
    s.clipMinX = 0;
    s.clipMinY = 0;
    // The clip window is in Glide pixels, not output pixels: 640 x 480 shown at 1280 x 960 still
    // gives 640 and 480 here.
    s.clipMaxX = glideWidth;
    s.clipMaxY = glideHeight;
    s.colorMaskRgb = 1;
    s.colorMaskAlpha = 1;
    s.depthFunction = GR_CMP_LESS;
    s.depthWriteMask = 1;
    s.depthBiasLevel = 0;
    s.depthBufferMode = GR_DEPTHBUFFER_DISABLE;
    s.lfbLockType = GR_LFB_WRITE_ONLY;
    s.lfbLockBuffer = GR_BUFFER_BACKBUFFER;
    s.backBufferIndex = 1;
    s.renderBufferIndex = 1;
    s.lfbWriteMode = GR_LFBWRITEMODE_565;
    s.lfbOrigin = GR_ORIGIN_UPPER_LEFT;
    s.lfbBytesPerPixel = 2;
    // In bytes, so it has to agree with the two bytes per pixel above: a width of 640 gives 1280.
    s.lfbStride = 2 * glideWidth;
    s.lfbPixelPipeline = 0;
    s.ditherMode = GR_DITHER_4x4;
    s.fogMode = GR_FOG_DISABLE;
    s.fogColorValue = 0;
    memset(s.fogColorRgb, 0, sizeof(s.fogColorRgb));
    memset(s.fogTable, 0, sizeof(s.fogTable));
    s.chromaKeyValue = 0;
    memset(s.chromaKeyRgb, 0, sizeof(s.chromaKeyRgb));
    s.chromaKeyMode = GR_CHROMAKEY_DISABLE;
    // All four bytes are 0xFF, so the value is the same in any colour component order.
    s.constantColor = 0xFFFFFFFF;
    s.colorCombineFunction = GR_COMBINE_FUNCTION_SCALE_OTHER;
    s.colorCombineFactor = GR_COMBINE_FACTOR_ONE;
    s.colorCombineLocal = GR_COMBINE_LOCAL_ITERATED;
    s.colorCombineOther = GR_COMBINE_OTHER_ITERATED;
    s.colorCombineInvert = 0;
    s.alphaCombineFunction = GR_COMBINE_FUNCTION_SCALE_OTHER;
    s.alphaCombineFactor = GR_COMBINE_FACTOR_ONE;
    s.alphaCombineLocal = GR_COMBINE_LOCAL_CONSTANT;
    s.alphaCombineOther = GR_COMBINE_OTHER_CONSTANT;
    s.alphaCombineInvert = 0;
    s.alphaBlendEnabled = 0;
    s.blendRgbSource = GR_BLEND_ONE;
    s.blendRgbDestination = GR_BLEND_ZERO;
    s.blendAlphaSource = GR_BLEND_ONE;
    s.blendAlphaDestination = GR_BLEND_ZERO;
    s.alphaTestFunction = GR_CMP_ALWAYS;
    s.alphaTestReference = 0;
    s.texCombineRgbFunction = GR_COMBINE_FUNCTION_LOCAL;
    s.texCombineRgbFactor = GR_COMBINE_FACTOR_ZERO;
    s.texCombineAlphaFunction = GR_COMBINE_FUNCTION_LOCAL;
    s.texCombineAlphaFactor = GR_COMBINE_FACTOR_ZERO;
    s.texCombineRgbInvert = 0;
    s.texCombineAlphaInvert = 0;
    // The replay binds a texture only when this is 1, so restoring a snapshot of the defaults
    // leaves the bound texture alone.
    s.textureActive = 0;
    s.stwHint = 0;
    s.texClampS = GR_TEXTURECLAMP_CLAMP;
    s.texClampT = GR_TEXTURECLAMP_CLAMP;
    s.texMinFilter = GR_TEXTUREFILTER_POINT_SAMPLED;
    s.texMagFilter = GR_TEXTUREFILTER_POINT_SAMPLED;
    s.currentTextureAddress = 0;
    s.nccTableSelector = GR_NCCTABLE_NCC0;
}

extern "C" void FX_CALL grGlideGetState(GrState *state)
{
    logApiCall("grGlideGetState()");
    // No buffer to copy into: nothing is read or written.
    if (!state) return;
    memcpy(state, &glideState, GLIDE_STATE_SIZE);
}

extern "C" void FX_CALL grGlideSetState(const GrState *state)
{
    logApiCall("grGlideSetState()");
    // No snapshot: the record stays and nothing is replayed.
    if (!state) return;
    // The copy has to come first: the replay takes its arguments from this record, and the combine
    // setters rely on texture invert flags that are already restored.
    memcpy(&glideState, state, GLIDE_STATE_SIZE);
    replayGlideState();
}
