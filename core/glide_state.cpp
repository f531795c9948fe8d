// The Glide state record, its defaults and the snapshot calls.
#include <string.h>
#include "glide_state.h"
#include "call_log.h"
#include "state_replay.h"

GlideState glideState;

void setGlideStateDefaults(FxI32 origin, FxU32 glideWidth, FxU32 glideHeight)
{
    // Field by field: the padding bytes are never written by the library.
    GlideState &s = glideState;
    s.originLocation = origin;
    s.cullMode = 0;
    s.clipMinX = 0;
    s.clipMinY = 0;
    s.clipMaxX = glideWidth;
    s.clipMaxY = glideHeight;
    s.colorMaskRgb = 1;
    s.colorMaskAlpha = 1;
    s.depthFunction = 1;
    s.depthWriteMask = 1;
    s.depthBiasLevel = 0;
    s.depthBufferMode = 0;
    s.lfbLockType = 1;
    s.lfbLockBuffer = 1;
    s.backBufferIndex = 1;
    s.renderBufferIndex = 1;
    s.lfbWriteMode = 0;
    s.lfbOrigin = 0;
    s.lfbBytesPerPixel = 2;
    s.lfbStride = 2 * glideWidth;
    s.lfbPixelPipeline = 0;
    s.ditherMode = 2;
    s.fogMode = 0;
    s.fogColorValue = 0;
    memset(s.fogColorRgb, 0, sizeof(s.fogColorRgb));
    memset(s.fogTable, 0, sizeof(s.fogTable));
    s.chromaKeyValue = 0;
    memset(s.chromaKeyRgb, 0, sizeof(s.chromaKeyRgb));
    s.chromaKeyMode = 0;
    s.constantColor = 0xFFFFFFFF;
    s.colorCombineFunction = 3;
    s.colorCombineFactor = 8;
    s.colorCombineLocal = 0;
    s.colorCombineOther = 0;
    s.colorCombineInvert = 0;
    s.alphaCombineFunction = 3;
    s.alphaCombineFactor = 8;
    s.alphaCombineLocal = 1;
    s.alphaCombineOther = 2;
    s.alphaCombineInvert = 0;
    s.alphaBlendEnabled = 0;
    s.blendRgbSource = 4;
    s.blendRgbDestination = 0;
    s.blendAlphaSource = 4;
    s.blendAlphaDestination = 0;
    s.alphaTestFunction = 7;
    s.alphaTestReference = 0;
    s.texCombineRgbFunction = 1;
    s.texCombineRgbFactor = 0;
    s.texCombineAlphaFunction = 1;
    s.texCombineAlphaFactor = 0;
    s.texCombineRgbInvert = 0;
    s.texCombineAlphaInvert = 0;
    s.textureActive = 0;
    s.stwHint = 0;
    s.texClampS = 1;
    s.texClampT = 1;
    s.texMinFilter = 0;
    s.texMagFilter = 0;
    s.currentTextureAddress = 0;
    s.nccTableSelector = 0;
}

extern "C" void FX_CALL grGlideGetState(GrState *state)
{
    logApiCall("grGlideGetState()");
    memcpy(state, &glideState, GLIDE_STATE_SIZE);
}

extern "C" void FX_CALL grGlideSetState(const GrState *state)
{
    logApiCall("grGlideSetState()");
    memcpy(&glideState, state, GLIDE_STATE_SIZE);
    replayGlideState();
}
