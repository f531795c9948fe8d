// The one record of current Glide state, copied whole by the snapshot calls.
#ifndef GLIDE2X_GLIDE_STATE_H
#define GLIDE2X_GLIDE_STATE_H

#include <stddef.h>
#include "glide.h"

// Field order and widths are the snapshot layout that applications store and
// hand back, so nothing here may move.
struct GlideState {
    FxI32 originLocation;
    FxI32 cullMode;
    FxU32 clipMinX;
    FxU32 clipMinY;
    FxU32 clipMaxX;
    FxU32 clipMaxY;
    FxBool colorMaskRgb;
    FxBool colorMaskAlpha;
    FxI32 depthFunction;
    FxBool depthWriteMask;
    // Two bytes wide at offset 40. The compiler pads offsets 42 and 43 so that the next 32-bit
    // field starts at 44, and widening this field to 32 bits would silently use up that padding
    // without moving anything after it.
    FxI16 depthBiasLevel;
    FxI32 depthBufferMode;
    FxI32 lfbLockType;
    FxI32 lfbLockBuffer;
    FxI32 backBufferIndex;
    // The readback picture is reduced from a render target, so a change of this index has to go
    // with a call to invalidateReadback, or later reads may return the picture of the previous
    // buffer.
    FxI32 renderBufferIndex;
    FxI32 lfbWriteMode;
    FxI32 lfbOrigin;
    FxU8 lfbBytesPerPixel;
    FxU32 lfbStride;
    FxU8 lfbPixelPipeline;
    FxI32 ditherMode;
    FxU32 fogMode;
    FxU32 fogColorValue;
    // Three single bytes at 96 to 98 with no padding after them, because the byte array that
    // follows needs no alignment. The table therefore runs from 99 to 162, and one pad byte brings
    // the next 32-bit field to 164.
    FxU8 fogColorRgb[3];
    FxU8 fogTable[64];
    FxU32 chromaKeyValue;
    FxU8 chromaKeyRgb[3];
    FxI32 chromaKeyMode;
    FxU32 constantColor;
    FxI32 colorCombineFunction;
    FxI32 colorCombineFactor;
    FxI32 colorCombineLocal;
    FxI32 colorCombineOther;
    FxBool colorCombineInvert;
    FxI32 alphaCombineFunction;
    FxI32 alphaCombineFactor;
    FxI32 alphaCombineLocal;
    FxI32 alphaCombineOther;
    FxBool alphaCombineInvert;
    FxBool alphaBlendEnabled;
    FxI32 blendRgbSource;
    FxI32 blendRgbDestination;
    FxI32 blendAlphaSource;
    FxI32 blendAlphaDestination;
    FxI32 alphaTestFunction;
    FxU8 alphaTestReference;
    FxI32 texCombineRgbFunction;
    FxI32 texCombineRgbFactor;
    FxI32 texCombineAlphaFunction;
    FxI32 texCombineAlphaFactor;
    FxBool texCombineRgbInvert;
    FxBool texCombineAlphaInvert;
    FxBool textureActive;
    FxBool stwHint;
    FxI32 texClampS;
    FxI32 texClampT;
    FxI32 texMinFilter;
    FxI32 texMagFilter;
    // A restored snapshot can put any value here, so look the record up through textureRecordAt
    // instead of indexing textureRecordTable directly.
    FxU32 currentTextureAddress;
    FxI32 nccTableSelector;
};

// The last field starts at 300 and takes 4 bytes, which gives 304 with the internal padding
// included.
enum { GLIDE_STATE_SIZE = 304 };

static_assert(sizeof(GlideState) == GLIDE_STATE_SIZE, "snapshot layout is 304 bytes");
// These checks pin chosen offsets, mostly around the narrow fields where padding could shift. They
// don't catch two neighbours of equal width being swapped: exchanging clipMinX and clipMinY would
// still compile, yet stored snapshots would be read back wrongly.
static_assert(offsetof(GlideState, cullMode) == 4, "layout");
static_assert(offsetof(GlideState, colorMaskRgb) == 24, "layout");
static_assert(offsetof(GlideState, depthBiasLevel) == 40, "layout");
static_assert(offsetof(GlideState, depthBufferMode) == 44, "layout");
static_assert(offsetof(GlideState, backBufferIndex) == 56, "layout");
static_assert(offsetof(GlideState, renderBufferIndex) == 60, "layout");
static_assert(offsetof(GlideState, lfbBytesPerPixel) == 72, "layout");
static_assert(offsetof(GlideState, lfbStride) == 76, "layout");
static_assert(offsetof(GlideState, lfbPixelPipeline) == 80, "layout");
static_assert(offsetof(GlideState, ditherMode) == 84, "layout");
static_assert(offsetof(GlideState, fogColorRgb) == 96, "layout");
static_assert(offsetof(GlideState, fogTable) == 99, "fog table follows the colour bytes");
static_assert(offsetof(GlideState, chromaKeyValue) == 164, "layout");
static_assert(offsetof(GlideState, chromaKeyRgb) == 168, "layout");
static_assert(offsetof(GlideState, chromaKeyMode) == 172, "layout");
static_assert(offsetof(GlideState, constantColor) == 176, "layout");
static_assert(offsetof(GlideState, alphaCombineFunction) == 200, "layout");
static_assert(offsetof(GlideState, alphaBlendEnabled) == 220, "layout");
static_assert(offsetof(GlideState, alphaTestFunction) == 240, "layout");
static_assert(offsetof(GlideState, alphaTestReference) == 244, "layout");
static_assert(offsetof(GlideState, texCombineRgbFunction) == 248, "layout");
static_assert(offsetof(GlideState, textureActive) == 272, "layout");
static_assert(offsetof(GlideState, texClampS) == 280, "layout");
static_assert(offsetof(GlideState, currentTextureAddress) == 296, "layout");
static_assert(offsetof(GlideState, nccTableSelector) == 300, "layout");

// Assigning a whole snapshot to this record changes memory only; the assignment itself makes no
// device call and invalidates no readback.
extern GlideState glideState;

// Every field to the value an open starts from (the Glide size must be known).
void setGlideStateDefaults(FxI32 origin, FxU32 glideWidth, FxU32 glideHeight);

#endif
