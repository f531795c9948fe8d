// The replay of a restored snapshot: every setter is called through its
// exported entry point with the record's values as they stand at that moment,
// so a setter that recomputes a field leaves its result for the steps after it.
#include "display.h"
#include "glide_state.h"
#include "texture_state.h"
#include "state_replay.h"

void replayGlideState()
{
    GlideState &s = glideState;
    // The origin first: the clip window is placed by it.
    grSstOrigin(s.originLocation);
    grCullMode(s.cullMode);
    grClipWindow(s.clipMinX, s.clipMinY, s.clipMaxX, s.clipMaxY);
    grColorMask(s.colorMaskRgb, s.colorMaskAlpha);
    grDepthBufferFunction(s.depthFunction);
    grDepthMask(s.depthWriteMask);
    grDepthBiasLevel(s.depthBiasLevel);
    grDepthBufferMode(s.depthBufferMode);
    grDitherMode(s.ditherMode);
    grFogMode((GrFogMode_t)s.fogMode);
    grFogColorValue(s.fogColorValue);
    grFogTable(s.fogTable);
    // Both mark the texture tables dirty: the next triangle checks its texture.
    grChromakeyValue(s.chromaKeyValue);
    grChromakeyMode(s.chromaKeyMode);
    grConstantColorValue(s.constantColor);
    // The texture invert flags are already restored by the copy, so both
    // combine units pick the texture argument they had.
    grColorCombine(s.colorCombineFunction, s.colorCombineFactor, s.colorCombineLocal, s.colorCombineOther,
                   s.colorCombineInvert);
    grAlphaCombine(s.alphaCombineFunction, s.alphaCombineFactor, s.alphaCombineLocal, s.alphaCombineOther,
                   s.alphaCombineInvert);
    grAlphaBlendFunction(s.blendRgbSource, s.blendRgbDestination, s.blendAlphaSource, s.blendAlphaDestination);
    grAlphaTestFunction(s.alphaTestFunction);
    grAlphaTestReferenceValue(s.alphaTestReference);
    // After both combine units, which have already read the restored flags.
    grTexCombine(GR_TMU0, s.texCombineRgbFunction, s.texCombineRgbFactor, s.texCombineAlphaFunction,
                 s.texCombineAlphaFactor, s.texCombineRgbInvert, s.texCombineAlphaInvert);
    grTexClampMode(GR_TMU0, s.texClampS, s.texClampT);
    grTexFilterMode(GR_TMU0, s.texMinFilter, s.texMagFilter);
    grTexNCCTable(GR_TMU0, s.nccTableSelector);
    // The snapshot may name a texture whose record is gone (a memory reset
    // or a reopen since) or an address outside texture memory: then the
    // stage keeps what it had.
    if (s.textureActive == 1 && display.d3dDevice) {
        TextureRecord *record = textureRecordAt(s.currentTextureAddress);
        if (record) display.d3dDevice->SetTexture(0, record->convertedTexture);
    }
}
