/*
 * Drives the exported entry points with a seeded stream of random calls and checks that the
 * process survives them. runHostileCalls seeds the generator and repeats oneCall, which picks an
 * entry by weight, builds its scalar arguments and then its pointers, makes the call and lets
 * afterCall record results that later arguments draw on. Caller buffers lie against inaccessible
 * pages, so a read or write past the edge a buffer touches faults at once. The exception filter,
 * the watchdog thread and the stack check all end in reportAndEnd, which prints the recent calls
 * and a replay command. The state is shared at file scope, and a replay depends on the exact order
 * of draws from the one generator.
 */
#include "hostile_calls.h"
#include <windows.h>
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <map>
#include "display.h"
#include "fault_injection.h"
#include "glide.h"
#include "glide_test.h"
#include "lfb_state.h"
#include "texture_state.h"

// Each argument travels as one 32-bit word, pointers included, so the harness relies on a 32-bit
// build. oneCall passes a nonzero floatResult just for RETURNS_FLOAT entries and treats a nonzero
// imbalance as fatal.
extern "C" uint32_t callStdcallRaw(void *function, const uint32_t *args, int count, int *imbalance, int floatResult);

namespace {

// --- what the DLL exports ----------------------------------------------------

struct Export {
    // The undecorated name, made from the macro argument; strcmp matches it against SIGNATURES, so
    // both tables must spell it alike.
    const char *name;
    void *address;
};

// Generated from glide2x.def: an entry point joins the calls once it is exported.
#define EXPORTED(name) {#name, (void *)&name},
const Export EXPORTS[] = {
#include "exported_calls.inc"
};
#undef EXPORTED

// --- argument kinds ----------------------------------------------------------

enum Kind : uint8_t {
    // Must stay zero: the unlisted tail of Signature::args is zero-filled, and argumentCount takes
    // the first K_NONE as the end of the list.
    K_NONE,
    K_U32, K_INT, K_BOOL, K_FLOAT, K_U8, K_U16, K_I16, K_INERT, K_HWND_ARG, K_RESOLUTION, K_REFRESH, K_COLOR_FORMAT, K_ORIGIN, K_COLOR_BUFFERS,
    K_AUX_BUFFERS, K_BUFFER, K_CMP, K_COMBINE_FUNCTION, K_COMBINE_FACTOR, K_COMBINE_LOCAL, K_COMBINE_OTHER, K_COLOR_COMBINE,
    K_ALPHA_SOURCE, K_TEXTURE_COMBINE, K_BLEND, K_CULL, K_DEPTH_MODE, K_DITHER, K_FOG_MODE, K_CHROMA, K_HINT, K_LOCK_TYPE, K_WRITE_MODE,
    K_SOURCE_FORMAT, K_TEXTURE_FORMAT, K_LOD, K_ASPECT, K_CLAMP, K_FILTER, K_MIPMAP_MODE, K_MIPMAP_ID, K_NCC_TABLE, K_TEXTURE_TABLE, K_TMU,
    K_EVEN_ODD, K_TEXTURE_ADDRESS, K_COORDINATE, K_EXTENT, K_STRIDE, K_VERTEX_COUNT, K_ROW, K_SWAP_INTERVAL, K_FOG_INDEX, K_TABLE_INDEX,
    // Kinds from K_FIRST_POINTER on go to pointerArgument, those before it to scalar. A new scalar
    // kind has to be added ahead of this marker, which shares its value with K_STATE_OUT.
    K_SST, K_COLOR, K_FIRST_POINTER,
    // Pointers: each gets a buffer of the size the call's contract gives it.
    K_STATE_OUT = K_FIRST_POINTER, K_STATE_IN, K_VERSION_OUT, K_PERF_OUT, K_HARDWARE_OUT, K_U32_OUT, K_FOG_TABLE, K_VERTEX,
    K_VERTEX_LIST, K_INDEX_LIST, K_LEVEL_TEXELS, K_TEXTURE_INFO, K_TABLE_DATA, K_NCC_DATA, K_MIPMAP_TEXELS, K_LEVEL_POINTER,
    K_LFB_INFO, K_REGION_DESTINATION, K_REGION_SOURCE, K_FILE_NAME, K_TDF_INFO, K_CALLBACK,
};

// Only RETURNS_FLOAT changes how the call is made. The word left by a RETURNS_NOTHING entry still
// reaches afterCall, which ignores it because it tests results just for entries that return a
// word.
enum Result : uint8_t { RETURNS_NOTHING, RETURNS_WORD, RETURNS_FLOAT };

// The position of a kind in args matters beyond the call itself: pointerArgument and afterCall
// read companions by fixed index, such as the vertex count at 0, so a reordered signature needs
// those indices changed too.
struct Signature {
    const char *name;
    Result result;
    Kind args[16];
};

// Every entry point of the interface, by its declaration in glide.h.
const Signature SIGNATURES[] = {
    {"grGlideGetState", RETURNS_NOTHING, {K_STATE_OUT}},
    {"grGlideSetState", RETURNS_NOTHING, {K_STATE_IN}},
    {"grGlideInit", RETURNS_NOTHING, {}},
    {"grSstWinOpen", RETURNS_WORD, {K_HWND_ARG, K_RESOLUTION, K_REFRESH, K_COLOR_FORMAT, K_ORIGIN, K_COLOR_BUFFERS, K_AUX_BUFFERS}},
    {"grSstWinClose", RETURNS_NOTHING, {}},
    {"grGlideShutdown", RETURNS_NOTHING, {}},
    {"grBufferClear", RETURNS_NOTHING, {K_COLOR, K_U32, K_U16}},
    {"grBufferSwap", RETURNS_NOTHING, {K_SWAP_INTERVAL}},
    {"grRenderBuffer", RETURNS_NOTHING, {K_BUFFER}},
    {"grSstVRetraceOn", RETURNS_WORD, {}},
    {"grGlideGetVersion", RETURNS_NOTHING, {K_VERSION_OUT}},
    {"grGlideShamelessPlug", RETURNS_WORD, {K_BOOL}},
    {"grSstScreenWidth", RETURNS_WORD, {}},
    {"grSstScreenHeight", RETURNS_WORD, {}},
    {"grSstControl", RETURNS_WORD, {K_U32}},
    {"grSstConfigPipeline", RETURNS_WORD, {K_U32, K_U32, K_U32}},
    {"grSstStatus", RETURNS_WORD, {}},
    {"grSstPerfStats", RETURNS_NOTHING, {K_PERF_OUT}},
    {"grSstResetPerfStats", RETURNS_WORD, {}},
    {"grSstVideoLine", RETURNS_WORD, {}},
    {"grSstVidMode", RETURNS_WORD, {K_U32, K_U32}},
    {"grSstIsBusy", RETURNS_WORD, {}},
    {"grSstQueryBoards", RETURNS_WORD, {K_HARDWARE_OUT}},
    {"grSstQueryHardware", RETURNS_WORD, {K_HARDWARE_OUT}},
    {"grSstSelect", RETURNS_WORD, {K_SST}},
    {"grSstIdle", RETURNS_WORD, {}},
    {"grSstOrigin", RETURNS_NOTHING, {K_ORIGIN}},
    {"grBufferNumPending", RETURNS_WORD, {}},
    {"grErrorSetCallback", RETURNS_WORD, {K_CALLBACK}},
    {"grTriStats", RETURNS_NOTHING, {K_U32_OUT, K_U32_OUT}},
    {"grResetTriStats", RETURNS_WORD, {}},
    {"grCheckForRoom", RETURNS_WORD, {K_INT}},
    {"ConvertAndDownloadRle", RETURNS_WORD,
     {K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT}},
    {"grSplash", RETURNS_NOTHING, {K_FLOAT, K_FLOAT, K_FLOAT, K_FLOAT, K_U32}},
    {"grCullMode", RETURNS_NOTHING, {K_CULL}},
    {"grClipWindow", RETURNS_NOTHING, {K_COORDINATE, K_COORDINATE, K_COORDINATE, K_COORDINATE}},
    {"grDepthBiasLevel", RETURNS_NOTHING, {K_I16}},
    {"grDepthBufferFunction", RETURNS_NOTHING, {K_CMP}},
    {"grDepthBufferMode", RETURNS_NOTHING, {K_DEPTH_MODE}},
    {"grDepthMask", RETURNS_NOTHING, {K_BOOL}},
    {"grAlphaBlendFunction", RETURNS_NOTHING, {K_BLEND, K_BLEND, K_BLEND, K_BLEND}},
    {"grAlphaTestFunction", RETURNS_NOTHING, {K_CMP}},
    {"grAlphaTestReferenceValue", RETURNS_NOTHING, {K_U32}},
    {"grDitherMode", RETURNS_NOTHING, {K_DITHER}},
    {"grGammaCorrectionValue", RETURNS_NOTHING, {K_FLOAT}},
    {"grConstantColorValue", RETURNS_NOTHING, {K_COLOR}},
    {"grConstantColorValue4", RETURNS_NOTHING, {K_FLOAT, K_FLOAT, K_FLOAT, K_FLOAT}},
    {"grColorMask", RETURNS_NOTHING, {K_BOOL, K_BOOL}},
    {"grFogColorValue", RETURNS_NOTHING, {K_COLOR}},
    {"grFogMode", RETURNS_NOTHING, {K_FOG_MODE}},
    {"grFogTable", RETURNS_NOTHING, {K_FOG_TABLE}},
    {"guFogTableIndexToW", RETURNS_FLOAT, {K_FOG_INDEX}},
    {"guFogGenerateLinear", RETURNS_NOTHING, {K_FOG_TABLE, K_FLOAT, K_FLOAT}},
    {"guFogGenerateExp", RETURNS_NOTHING, {K_FOG_TABLE, K_FLOAT}},
    {"guFogGenerateExp2", RETURNS_NOTHING, {K_FOG_TABLE, K_FLOAT}},
    {"grHints", RETURNS_NOTHING, {K_HINT, K_U32}},
    {"grChromakeyValue", RETURNS_NOTHING, {K_COLOR}},
    {"grChromakeyMode", RETURNS_NOTHING, {K_CHROMA}},
    {"grDisableAllEffects", RETURNS_NOTHING, {}},
    {"grColorCombine", RETURNS_NOTHING, {K_COMBINE_FUNCTION, K_COMBINE_FACTOR, K_COMBINE_LOCAL, K_COMBINE_OTHER, K_BOOL}},
    {"grAlphaCombine", RETURNS_NOTHING, {K_COMBINE_FUNCTION, K_COMBINE_FACTOR, K_COMBINE_LOCAL, K_COMBINE_OTHER, K_BOOL}},
    {"grAlphaControlsITRGBLighting", RETURNS_NOTHING, {K_BOOL}},
    {"guColorCombineFunction", RETURNS_NOTHING, {K_COLOR_COMBINE}},
    {"guAlphaSource", RETURNS_NOTHING, {K_ALPHA_SOURCE}},
    {"grTexCombine", RETURNS_NOTHING,
     {K_TMU, K_COMBINE_FUNCTION, K_COMBINE_FACTOR, K_COMBINE_FUNCTION, K_COMBINE_FACTOR, K_BOOL, K_BOOL}},
    {"grTexCombineFunction", RETURNS_NOTHING, {K_TMU, K_TEXTURE_COMBINE}},
    {"guTexCombineFunction", RETURNS_NOTHING, {K_TMU, K_TEXTURE_COMBINE}},
    {"grDrawTriangle", RETURNS_NOTHING, {K_VERTEX, K_VERTEX, K_VERTEX}},
    {"grDrawPolygon", RETURNS_NOTHING, {K_VERTEX_COUNT, K_INDEX_LIST, K_VERTEX_LIST}},
    {"grDrawPolygonVertexList", RETURNS_NOTHING, {K_VERTEX_COUNT, K_VERTEX_LIST}},
    {"grDrawPlanarPolygon", RETURNS_NOTHING, {K_VERTEX_COUNT, K_INDEX_LIST, K_VERTEX_LIST}},
    {"grDrawPlanarPolygonVertexList", RETURNS_NOTHING, {K_VERTEX_COUNT, K_VERTEX_LIST}},
    {"grAADrawPolygon", RETURNS_NOTHING, {K_VERTEX_COUNT, K_INDEX_LIST, K_VERTEX_LIST}},
    {"grAADrawPolygonVertexList", RETURNS_NOTHING, {K_VERTEX_COUNT, K_VERTEX_LIST}},
    {"grAADrawTriangle", RETURNS_NOTHING, {K_VERTEX, K_VERTEX, K_VERTEX, K_BOOL, K_BOOL, K_BOOL}},
    {"guDrawTriangleWithClip", RETURNS_NOTHING, {K_VERTEX, K_VERTEX, K_VERTEX}},
    {"guAADrawTriangleWithClip", RETURNS_NOTHING, {K_VERTEX, K_VERTEX, K_VERTEX}},
    {"guDrawPolygonVertexListWithClip", RETURNS_NOTHING, {K_VERTEX_COUNT, K_VERTEX_LIST}},
    {"grDrawPoint", RETURNS_NOTHING, {K_VERTEX}},
    {"grDrawLine", RETURNS_NOTHING, {K_VERTEX, K_VERTEX}},
    {"grAADrawPoint", RETURNS_NOTHING, {K_VERTEX}},
    {"grAADrawLine", RETURNS_NOTHING, {K_VERTEX, K_VERTEX}},
    {"grTexDownloadMipMapLevelPartial", RETURNS_NOTHING,
     {K_TMU, K_TEXTURE_ADDRESS, K_LOD, K_LOD, K_ASPECT, K_TEXTURE_FORMAT, K_EVEN_ODD, K_LEVEL_TEXELS, K_ROW, K_ROW}},
    {"grTexDownloadMipMapLevel", RETURNS_NOTHING,
     {K_TMU, K_TEXTURE_ADDRESS, K_LOD, K_LOD, K_ASPECT, K_TEXTURE_FORMAT, K_EVEN_ODD, K_LEVEL_TEXELS}},
    {"grTexDownloadMipMap", RETURNS_NOTHING, {K_TMU, K_TEXTURE_ADDRESS, K_EVEN_ODD, K_TEXTURE_INFO}},
    {"grTexDownloadTable", RETURNS_NOTHING, {K_TMU, K_TEXTURE_TABLE, K_TABLE_DATA}},
    {"grTexDownloadTablePartial", RETURNS_NOTHING, {K_TMU, K_TEXTURE_TABLE, K_TABLE_DATA, K_TABLE_INDEX, K_TABLE_INDEX}},
    {"grTexNCCTable", RETURNS_NOTHING, {K_TMU, K_NCC_TABLE}},
    {"grTexSource", RETURNS_NOTHING, {K_TMU, K_TEXTURE_ADDRESS, K_EVEN_ODD, K_TEXTURE_INFO}},
    {"grTexMipMapMode", RETURNS_NOTHING, {K_TMU, K_MIPMAP_MODE, K_BOOL}},
    {"grTexFilterMode", RETURNS_NOTHING, {K_TMU, K_FILTER, K_FILTER}},
    {"grTexClampMode", RETURNS_NOTHING, {K_TMU, K_CLAMP, K_CLAMP}},
    {"grTexDetailControl", RETURNS_NOTHING, {K_TMU, K_INT, K_U8, K_FLOAT}},
    {"grTexLodBiasValue", RETURNS_NOTHING, {K_TMU, K_FLOAT}},
    {"grTexMultibase", RETURNS_NOTHING, {K_TMU, K_BOOL}},
    {"grTexMultibaseAddress", RETURNS_NOTHING, {K_TMU, K_U32, K_TEXTURE_ADDRESS, K_EVEN_ODD, K_TEXTURE_INFO}},
    {"grTexMinAddress", RETURNS_WORD, {K_TMU}},
    {"grTexMaxAddress", RETURNS_WORD, {K_TMU}},
    {"grTexCalcMemRequired", RETURNS_WORD, {K_LOD, K_LOD, K_ASPECT, K_TEXTURE_FORMAT}},
    {"grTexTextureMemRequired", RETURNS_WORD, {K_EVEN_ODD, K_TEXTURE_INFO}},
    {"guTexAllocateMemory", RETURNS_WORD,
     {K_TMU, K_U8, K_EXTENT, K_EXTENT, K_TEXTURE_FORMAT, K_MIPMAP_MODE, K_LOD, K_LOD, K_ASPECT, K_CLAMP, K_CLAMP, K_FILTER, K_FILTER, K_FLOAT,
      K_BOOL}},
    {"guTexChangeAttributes", RETURNS_WORD,
     {K_MIPMAP_ID, K_EXTENT, K_EXTENT, K_TEXTURE_FORMAT, K_MIPMAP_MODE, K_LOD, K_LOD, K_ASPECT, K_CLAMP, K_CLAMP, K_FILTER, K_FILTER}},
    {"guTexCreateColorMipMap", RETURNS_WORD, {}},
    {"guTexSource", RETURNS_NOTHING, {K_MIPMAP_ID}},
    {"guTexDownloadMipMap", RETURNS_NOTHING, {K_MIPMAP_ID, K_MIPMAP_TEXELS, K_NCC_DATA}},
    {"guTexDownloadMipMapLevel", RETURNS_NOTHING, {K_MIPMAP_ID, K_LOD, K_LEVEL_POINTER}},
    {"guTexGetCurrentMipMap", RETURNS_WORD, {K_TMU}},
    {"guTexGetMipMapInfo", RETURNS_WORD, {K_MIPMAP_ID}},
    {"guTexMemQueryAvail", RETURNS_WORD, {K_TMU}},
    {"guTexMemReset", RETURNS_NOTHING, {}},
    {"grLfbLock", RETURNS_WORD, {K_LOCK_TYPE, K_BUFFER, K_WRITE_MODE, K_ORIGIN, K_BOOL, K_LFB_INFO}},
    {"grLfbUnlock", RETURNS_WORD, {K_LOCK_TYPE, K_BUFFER}},
    {"grLfbWriteColorFormat", RETURNS_NOTHING, {K_COLOR_FORMAT}},
    {"grLfbWriteColorSwizzle", RETURNS_NOTHING, {K_BOOL, K_BOOL}},
    {"grLfbConstantAlpha", RETURNS_NOTHING, {K_U32}},
    {"grLfbConstantDepth", RETURNS_NOTHING, {K_U16}},
    {"grLfbReadRegion", RETURNS_WORD, {K_BUFFER, K_COORDINATE, K_COORDINATE, K_EXTENT, K_EXTENT, K_STRIDE, K_REGION_DESTINATION}},
    {"grLfbWriteRegion", RETURNS_WORD,
     {K_BUFFER, K_COORDINATE, K_COORDINATE, K_SOURCE_FORMAT, K_EXTENT, K_EXTENT, K_STRIDE, K_REGION_SOURCE}},
    {"gu3dfGetInfo", RETURNS_WORD, {K_FILE_NAME, K_TDF_INFO}},
    {"gu3dfLoad", RETURNS_WORD, {K_FILE_NAME, K_TDF_INFO}},
    {"guEndianSwapBytes", RETURNS_WORD, {K_U32}},
    {"guEndianSwapWords", RETURNS_WORD, {K_U32}},
    {"guEncodeRLE16", RETURNS_WORD, {K_INERT, K_INERT, K_INERT, K_INERT}},
    {"guFbReadRegion", RETURNS_WORD, {K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT}},
    {"guFbWriteRegion", RETURNS_WORD, {K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT}},
    {"guMovieSetName", RETURNS_WORD, {K_INERT}},
    {"guMovieStart", RETURNS_WORD, {}},
    {"guMovieStop", RETURNS_WORD, {}},
    {"guMPInit", RETURNS_WORD, {}},
    {"guMPDrawTriangle", RETURNS_WORD, {K_INERT, K_INERT, K_INERT}},
    {"guMPTexCombineFunction", RETURNS_WORD, {K_INERT}},
    {"guMPTexSource", RETURNS_WORD, {K_INERT, K_INERT}},
    {"pciOpen", RETURNS_WORD, {}},
    {"pciClose", RETURNS_WORD, {}},
    {"pciDeviceExists", RETURNS_WORD, {K_INERT}},
    {"pciFindCard", RETURNS_WORD, {K_INERT, K_INERT, K_INERT}},
    {"pciFindCardMulti", RETURNS_WORD, {K_INERT, K_INERT, K_INERT, K_INERT}},
    {"pciFindFreeMTRR", RETURNS_WORD, {K_INERT}},
    {"pciFindMTRRMatch", RETURNS_WORD, {K_INERT, K_INERT, K_INERT, K_INERT}},
    {"pciGetConfigData", RETURNS_WORD, {K_INERT, K_INERT, K_INERT, K_INERT, K_INERT}},
    {"pciGetErrorCode", RETURNS_WORD, {}},
    {"pciGetErrorString", RETURNS_WORD, {}},
    {"pciMapCard", RETURNS_WORD, {K_INERT, K_INERT, K_INERT, K_INERT, K_INERT}},
    {"pciMapCardMulti", RETURNS_WORD, {K_INERT, K_INERT, K_INERT, K_INERT, K_INERT, K_INERT}},
    {"pciMapPhysicalToLinear", RETURNS_WORD, {K_INERT, K_INERT, K_INERT}},
    {"pciOutputDebugString", RETURNS_WORD, {K_INERT}},
    {"pciSetConfigData", RETURNS_WORD, {K_INERT, K_INERT, K_INERT, K_INERT, K_INERT}},
    {"pciSetMTRR", RETURNS_WORD, {K_INERT, K_INERT, K_INERT, K_INERT}},
    {"pciSetPassThroughBase", RETURNS_WORD, {K_INERT}},
    {"pciUnmapPhysical", RETURNS_WORD, {K_INERT, K_INERT}},
};
const int SIGNATURE_COUNT = sizeof(SIGNATURES) / sizeof(SIGNATURES[0]);

// Counts up to the first K_NONE. The bound is tested before the element because
// ConvertAndDownloadRle fills all 16 places and has no terminator; grBufferClear, with three
// kinds, gives 3.
int argumentCount(const Signature &s)
{
    int n = 0;
    while (n < 16 && s.args[n] != K_NONE) n++;
    return n;
}

// Enumerations: every valid value, and the values just outside.
struct EnumValues {
    Kind kind;
    // Repeats act as weights, since scalar picks an element evenly: {0, 0, 0, 1} for K_TMU gives
    // unit 0 three times in four. The smallest and largest elements also serve as the bounds from
    // which outliers are made, so the order is free.
    std::vector<int32_t> valid;
};
// A kind found here takes the enumeration path in scalar and does not reach the switch at its end.
// Gaps inside a list, such as 6 and 7 for K_TEXTURE_FORMAT, come up only as outliers.
const EnumValues ENUMS[] = {
    {K_RESOLUTION, {0, 1, 2, 15, 7, 11}}, // the small ones; the rest come as outliers
    {K_REFRESH, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {K_COLOR_FORMAT, {0, 1, 2, 3}},
    {K_ORIGIN, {0, 1}},
    {K_COLOR_BUFFERS, {2, 2, 2, 3}},
    {K_AUX_BUFFERS, {0, 1}},
    {K_BUFFER, {0, 1, 2}},
    {K_CMP, {0, 1, 2, 3, 4, 5, 6, 7}},
    {K_COMBINE_FUNCTION, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16}},
    {K_COMBINE_FACTOR, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}},
    {K_COMBINE_LOCAL, {0, 1, 2}},
    {K_COMBINE_OTHER, {0, 1, 2}},
    {K_COLOR_COMBINE, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {K_ALPHA_SOURCE, {0, 1, 2, 3}},
    {K_TEXTURE_COMBINE, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {K_BLEND, {0, 1, 2, 3, 4, 5, 6, 7, 15}},
    {K_CULL, {0, 1, 2}},
    {K_DEPTH_MODE, {0, 1, 2, 3, 4}},
    {K_DITHER, {0, 1, 2}},
    {K_FOG_MODE, {0, 1, 2, 0x101, 0x102, 0x201, 0x202, 0x100, 0x200}},
    {K_CHROMA, {0, 1}},
    {K_HINT, {0, 1, 2, 3, 4}},
    {K_LOCK_TYPE, {0, 1, 0x10, 0x11}},
    {K_WRITE_MODE, {0, 1, 2, 4, 5, 12, 13, 14, 15, 0xFF}},
    {K_SOURCE_FORMAT, {0, 1, 2, 4, 5, 12, 13, 14, 15}},
    {K_TEXTURE_FORMAT, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14}},
    {K_LOD, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    {K_ASPECT, {0, 1, 2, 3, 4, 5, 6}},
    {K_CLAMP, {0, 1}},
    {K_FILTER, {0, 1}},
    {K_MIPMAP_MODE, {0, 1, 2}},
    {K_NCC_TABLE, {0, 1}},
    {K_TEXTURE_TABLE, {0, 1, 2}},
    {K_TMU, {0, 0, 0, 1}},
    {K_EVEN_ODD, {1, 2, 3}},
    {K_SST, {0}},
    {K_ROW, {0, 1, 2, 3, 7, 8, 15, 31, 63, 127, 255}},
    {K_TABLE_INDEX, {0, 1, 15, 16, 127, 128, 254, 255}},
    {K_FOG_INDEX, {0, 1, 2, 31, 32, 62, 63}},
    {K_VERTEX_COUNT, {3, 3, 4, 5, 6, 8, 12, 16, 1, 2}},
    {K_SWAP_INTERVAL, {0, 0, 0, 0, 0, 0, 0, 1}},
};

// Values at the edges of signed and unsigned 8, 16 and 32-bit ranges, where a sum, a product or a
// narrowing cast changes sign or wraps; 0xFFFF8000, for one, is -32768 as a signed word.
const uint32_t INTEGER_EDGES[] = {0,          1,          0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 2,
                                  0xFF,       0x100,      0xFFFF,     0x10000,    0x7FFF,     0x8000,
                                  0xFFFF8000, 0xFFFFFF00, 0x1000,     0xFFFFFFFE, 0x00800000, 0x007FFFFF};

// --- random numbers ------------------------------------------------------------

uint64_t rngState;

// Every random choice in this code comes from this stream, so adding, dropping or reordering a
// single draw changes what an old seed replays. The result is bits 16 to 47 of the mixed word.
uint32_t next()
{
    // splitmix64: a seed of any value gives a full-quality stream.
    uint64_t z = (rngState += 0x9E3779B97F4A7C15ull);
    // The state alone grows by a constant step; these shifts and multiplications spread each input
    // bit so that neighbouring states give unrelated outputs.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (uint32_t)((z ^ (z >> 31)) >> 16);
}

// A value from 0 to n - 1. For n of 0 it returns 0 without dividing and without taking a draw, so
// an empty range leaves the stream where it was.
uint32_t below(uint32_t n)
{
    return n ? next() % n : 0;
}

// Takes one draw whatever the percentage: chance(8) is true for 0 to 7 out of 0 to 99, chance(0)
// is never true and chance(100) always is.
bool chance(uint32_t percent)
{
    return below(100) < percent;
}

// Copies the bits instead of converting the value: 1.0f becomes 0x3F800000, not 1, which is how a
// float argument lies on the stack. NaN and the infinities have no integer value to convert to.
uint32_t floatWord(float f)
{
    uint32_t w;
    memcpy(&w, &f, 4);
    return w;
}

// Both zeros, NaN, the infinities, the largest magnitudes and subnormals such as 1e-45f: the
// values on which comparisons, divisions and float-to-integer casts go astray.
float hostileFloat()
{
    static const float edges[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, NAN, INFINITY, -INFINITY, 1e-45f, FLT_MIN,
                                  FLT_MAX, -FLT_MAX, 65535.0f, 1e10f, -1e10f, 4096.0f, 1e-30f, -1e-45f};
    return edges[below(sizeof(edges) / sizeof(edges[0]))];
}

// Uses 16 random bits, so there are 65536 steps and both ends can come up: 0 gives lo and 0xFFFF
// gives hi. With -2 and 4, 0x8000 lands very near 1.
float plausibleFloat(float lo, float hi)
{
    return lo + (hi - lo) * (float)(next() & 0xFFFF) / 65535.0f;
}

// --- fenced caller buffers -------------------------------------------------------

// Each arena sits between two inaccessible pages. A buffer is placed flush
// against the end fence (most of the time) or against the start fence.
struct Arena {
    // The first usable byte, one page after the base of the allocation; the fences are the page
    // just before it and the page that starts at data + capacity.
    BYTE *data;
    size_t capacity;
};
// Protection applies to whole pages, so this has to equal the system's page size, which is 4096 on
// x86 Windows.
const size_t PAGE = 4096;
// The largest buffer a call can be given. It must be a whole number of pages so that the end fence
// begins exactly at the last byte's successor. Region sizes and remembered file sizes are held to
// the same limit.
const size_t ARENA_BYTES = 4 * 1024 * 1024;
// Builder starts at arena 0 for each call and no signature uses more than three arenas, counting
// blocks reached through a structure, so the buffers of one call do not overlap.
const int ARENAS = 8;
Arena arenas[ARENAS];

// Runs once per process; a set pointer in the first arena marks the work as done. The arenas stay
// allocated and are reused by later calls and later runs.
void makeArenas()
{
    if (arenas[0].data) return;
    for (Arena &a : arenas) {
        // One allocation holds fence, data and fence. With a base of 0x10000000 the data runs from
        // 0x10001000 to 0x10400FFF and the end fence begins at 0x10401000.
        BYTE *base = (BYTE *)VirtualAlloc(NULL, ARENA_BYTES + 2 * PAGE, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        // VirtualProtect fails without a place to store the previous protection, so one is
        // supplied though its value is not used.
        DWORD old;
        VirtualProtect(base, PAGE, PAGE_NOACCESS, &old);
        VirtualProtect(base + PAGE + ARENA_BYTES, PAGE, PAGE_NOACCESS, &old);
        a.data = base + PAGE;
        a.capacity = ARENA_BYTES;
    }
}

// Which fence an address lies in, as text, or null.
const char *fenceOf(uintptr_t address, int *arena)
{
    // The arena number means something only when the result is not null; otherwise it is left at
    // the last index tried.
    for (int i = 0; i < ARENAS; i++) {
        uintptr_t start = (uintptr_t)arenas[i].data, end = start + arenas[i].capacity;
        *arena = i;
        // A fence is one page deep. An access that jumps further than 4096 bytes past a buffer's
        // edge matches neither test and is reported as an ordinary crash.
        if (address >= start - PAGE && address < start) return "before the start of";
        if (address >= end && address < end + PAGE) return "past the end of";
    }
    return NULL;
}

// --- the call record ---------------------------------------------------------------

struct PointerNote {
    Kind kind;
    int8_t arena; // -1: not a fenced buffer (null or raw value)
    // At the start, a read or write below the buffer faults at once, while one above it lands in
    // the rest of the arena; placed at the end, it is the other way round.
    bool atStart;
    bool capped; // the contract's size did not fit: the buffer is smaller
    // The size after any capping, hence the number of bytes really available to the callee.
    uint32_t size;
};

// One slot of the ring. The arguments are stored as passed: pointerArgument rewrites width, height
// and stride of a region in place, so a report shows the adjusted values.
struct CallRecord {
    // Counts from 1, so the zero of an unused slot matches no call.
    long number;
    int signature;
    int count;
    uint32_t args[16];
    PointerNote notes[16];
};

// Call n lives in slot n % 48, so call 49 overwrites call 1 and a report reaches back 48 calls.
const int HISTORY = 48;
CallRecord history[HISTORY];
// Raised before a call's arguments are built, so a fault while building them is reported under the
// number of the call they were meant for.
long callNumber;
// Kept apart from rngState, which moves with each draw, because the replay command needs the seed
// as it was given.
uint64_t runSeed;
unsigned runInjection;

// Shared with the watchdog thread. It is raised last before the call and dropped first after it,
// so building arguments and checking results are not timed.
volatile LONG inCall;
volatile DWORD callStartTick;
// A call still running after the first limit is reported once as slow; one
// still running after the second (GLIDE_HOSTILE_HANG_MS, also 20 s unless a
// loaded soak asks for longer) is a hang.
const DWORD SLOW_LIMIT_MS = 20000;
// runHostileCalls keeps this at or above SLOW_LIMIT_MS. When the two are equal the range for a
// slow report is empty and a long call is reported as a hang.
DWORD hangLimitMs = 20000;
// Cleared before each call and set by the watchdog, which makes the slow report appear once per
// call and lets oneCall count the slow calls that did return.
volatile LONG slowCallSeen;

// A fenced buffer prints as its size and address, for example buffer[60] at start@0x10001000; null
// and raw pointers fall through to plain hex. For a region written with a negative stride the
// address is that of the first row taken, not the lowest byte of the buffer.
std::string describeArgument(const CallRecord &r, int i)
{
    char text[96];
    Kind kind = SIGNATURES[r.signature].args[i];
    const PointerNote &n = r.notes[i];
    if (kind >= K_FIRST_POINTER && n.arena >= 0) {
        snprintf(text, sizeof(text), "buffer[%u]%s%s@0x%08X", n.size, n.atStart ? " at start" : "",
                 n.capped ? " (capped)" : "", r.args[i]);
    } else if (kind == K_FLOAT) {
        float f;
        memcpy(&f, &r.args[i], 4);
        snprintf(text, sizeof(text), "%g", f);
    } else {
        snprintf(text, sizeof(text), "0x%X", r.args[i]);
    }
    return text;
}

void printHistory()
{
    // The oldest call still in the ring: at call 100 this is 53, which makes 48 lines. Early in a
    // run it is held at 1.
    long first = callNumber - HISTORY + 1;
    if (first < 1) first = 1;
    fprintf(stderr, "last calls:\n");
    for (long n = first; n <= callNumber; n++) {
        const CallRecord &r = history[n % HISTORY];
        // A slot whose number differs does not hold call n, and its arguments would mislead.
        if (r.number != n) continue;
        std::string line = SIGNATURES[r.signature].name;
        line += "(";
        for (int i = 0; i < r.count; i++) line += (i ? ", " : "") + describeArgument(r, i);
        line += ")";
        fprintf(stderr, "  #%ld %s\n", n, line.c_str());
    }
    // The name is null until the injection layer has recorded a platform call, and a null must not
    // reach %s.
    fprintf(stderr, "last platform call: %s; device %s\n", injection.lastName ? injection.lastName : "",
            display.d3dDevice ? "open" : "closed");
}

// Reached from the exception filter, the watchdog thread and the main thread, and does not return.
// The replay command sets the call count to the current number, so the replayed run stops at the
// failing call.
void reportAndEnd(const char *what, const char *detail)
{
    fprintf(stderr, "\nhostile calls: %s in call #%ld of seed %llu: %s\n", what, callNumber,
            (unsigned long long)runSeed, detail);
    printHistory();
    fprintf(stderr, "replay: GLIDE_HOSTILE_SEED=%llu GLIDE_HOSTILE_CALLS=%ld GLIDE_HOSTILE_INJECT=%u "
                    "call_fuzz_test.exe --gtest_filter=HostileCalls.Replay\n",
            (unsigned long long)runSeed, callNumber, runInjection);
    // TerminateProcess does not flush the C streams, so text still buffered would be lost without
    // this.
    fflush(stderr);
    // Ends the process without exit handlers, static destructors or DLL detach routines, which
    // could fault or block again after the failure. The exit code 3 makes the test run fail.
    TerminateProcess(GetCurrentProcess(), 3);
}

// The module whose code faulted, so that a report tells the library's own
// faults from those inside Wine's or the system's libraries.
const char *moduleOf(const void *code)
{
    // Static, so a returned name holds until the next call; unhandledFault copies it into its
    // message straight away. The lookup leaves the module's reference count alone, so there is
    // nothing to release.
    static char name[MAX_PATH];
    HMODULE module = NULL;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            (LPCSTR)code, &module) ||
        !GetModuleFileNameA(module, name, sizeof(name)))
        return "no Windows module";
    const char *base = strrchr(name, '\\');
    return base ? base + 1 : name;
}

// Tells a fault on a fence page, which means that a caller's buffer was overrun or underrun, from
// any other crash. Either way reportAndEnd finishes the process.
LONG WINAPI unhandledFault(EXCEPTION_POINTERS *info)
{
    const EXCEPTION_RECORD *e = info->ExceptionRecord;
    char detail[200];
    // For an access violation the system gives the kind of access in element 0, with zero for a
    // read, and the address in element 1; the count is checked before either is used.
    if (e->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && e->NumberParameters >= 2) {
        uintptr_t address = e->ExceptionInformation[1];
        int arena = -1;
        const char *where = fenceOf(address, &arena);
        snprintf(detail, sizeof(detail), "%s of 0x%08X at code 0x%08X (%s)%s%s",
                 e->ExceptionInformation[0] ? "write" : "read", (unsigned)address,
                 (unsigned)(uintptr_t)e->ExceptionAddress, moduleOf(e->ExceptionAddress), where ? ", " : "",
                 where ? where : "");
        if (where) {
            char full[260];
            snprintf(full, sizeof(full), "%s the caller's buffer in arena %d", detail, arena);
            reportAndEnd("FENCE FAULT", full);
        }
        reportAndEnd("CRASH", detail);
    }
    snprintf(detail, sizeof(detail), "exception 0x%08X at 0x%08X (%s)", (unsigned)e->ExceptionCode,
             (unsigned)(uintptr_t)e->ExceptionAddress, moduleOf(e->ExceptionAddress));
    reportAndEnd("CRASH", detail);
    // Not reached, as reportAndEnd ends the process; it gives the filter the return value its type
    // asks for.
    return EXCEPTION_EXECUTE_HANDLER;
}

// Polls every 250 ms, so a report can come that much after the limit. It reads callNumber and
// runSeed without a lock, which holds up because the main thread is inside the call and changes
// neither.
DWORD WINAPI watchdog(LPVOID)
{
    for (;;) {
        Sleep(250);
        // The start is read before the clock, so the clock is never behind
        // it; were it read after, a call starting in between would make the
        // difference wrap to some 49 days and report a hang that never was.
        const DWORD start = callStartTick;
        const DWORD now = GetTickCount();
        // A start that changed between the two reads means a new call has begun, so the sample is
        // dropped and the next round measures that call.
        if (!inCall || start != callStartTick) continue;
        // Unsigned subtraction stays right when the tick counter wraps during a call: a start of
        // 0xFFFFFF00 and a clock of 0x100 give 512 ms.
        const DWORD running = now - start;
        if (running > SLOW_LIMIT_MS && running <= hangLimitMs && !slowCallSeen) {
            slowCallSeen = 1;
            fprintf(stderr, "hostile calls: slow call #%ld of seed %llu, still running after %lu ms; last platform "
                            "call: %s\n",
                    callNumber, (unsigned long long)runSeed, (unsigned long)SLOW_LIMIT_MS,
                    injection.lastName ? injection.lastName : "");
            fflush(stderr);
        }
        if (running > hangLimitMs) {
            char detail[64];
            snprintf(detail, sizeof(detail), "no return after %lu ms", (unsigned long)hangLimitMs);
            reportAndEnd("HANG", detail);
        }
    }
}

// Once per process: the exception filter is process-wide and the thread runs until the end, so a
// second run must not add another watchdog.
void installWatchers()
{
    static bool installed;
    if (installed) return;
    installed = true;
    SetUnhandledExceptionFilter(unhandledFault);
    CreateThread(NULL, 0, watchdog, NULL, 0, NULL);
}

// --- what the harness knows of the library's state -------------------------------

struct Mipmap {
    // A larger lod index means a smaller image, since the side is 256 >> lod. A proper chain
    // therefore has largeLod no greater than smallLod.
    int32_t smallLod, largeLod, aspect, format;
};
// The ids the library handed out, with the shape needed to size later downloads. The map is
// ordered by id, so picking the k-th entry gives the same id in a replay.
std::map<uint32_t, Mipmap> mipmaps;
// The latest snapshot from grGlideGetState, meaningful once haveState is true. The flag is cleared
// at the start of a run so that its arguments do not depend on an earlier run.
GrState lastState;
bool haveState;
HWND ownWindow;
// An empty first name means that the files are not written yet; writeTdfFiles and removeTdfFiles
// rely on that.
std::string tdfFiles[4];
// What gu3dfGetInfo said of each file: a caller sizes the load's buffer by it.
std::map<std::string, Gu3dfInfo> tdfInfos;
HostileFigures figures;
GrLfbInfo_t lockInfo;
int32_t lockType = -1;

// With no device open there is no size to ask for, so coordinates are drawn for a 640 by 480
// screen.
uint32_t screenWidth()
{
    return display.d3dDevice ? display.glideWidth : 640;
}

uint32_t screenHeight()
{
    return display.d3dDevice ? display.glideHeight : 480;
}

// Lods 0 to 8 are sides of 256 down to 1 and aspect 3 is square. Formats 6 and 7 pass although
// ENUMS does not list them; levelBytes counts them at one byte per texel.
bool validLevel(int32_t lod, int32_t aspect, int32_t format)
{
    return lod >= 0 && lod <= 8 && aspect >= 0 && aspect <= 6 && format >= 0 && format <= 14;
}

// The bytes of one level as the download reads them; thin levels of a long
// mipmap have no rows or no columns.
size_t levelBytes(int32_t lod, int32_t aspect, int32_t format)
{
    // Arguments outside the ranges get the largest level, 131072 bytes, since no smaller size can
    // be derived from them.
    if (!validLevel(lod, aspect, format)) return 256 * 256 * 2;
    // Lod 2, aspect 1 and format 10 give a side of 64, a height of 64 >> 2 = 16 and 64 * 16 * 2 =
    // 2048 bytes. Lod 8 with aspect 0 gives a height of 1 >> 3 = 0 and an empty level.
    size_t side = 256 >> lod, width = side, height = side;
    if (aspect < 3) height = side >> (3 - aspect);
    if (aspect > 3) width = side >> (aspect - 3);
    return width * height * (format >= 8 ? 2 : 1);
}

size_t mipmapBytes(int32_t smallLod, int32_t largeLod, int32_t aspect, int32_t format)
{
    // The fallback is 174764 bytes. A full square chain from 256 to 1 has 87381 texels, or 174762
    // bytes at two each, so the fallback covers it despite the rounding division.
    if (!validLevel(smallLod, aspect, format) || !validLevel(largeLod, aspect, format) || largeLod > smallLod)
        return 256 * 256 * 2 * 4 / 3 + 2;
    size_t total = 0;
    // Both ends are included: lods 6 to 8, square, at two bytes per texel, come to 32 + 8 + 2 = 42
    // bytes.
    for (int32_t lod = largeLod; lod <= smallLod; lod++) total += levelBytes(lod, aspect, format);
    return total;
}

// Runs when a file name argument is first needed and does nothing after that until removeTdfFiles
// clears the names.
void writeTdfFiles()
{
    if (!tdfFiles[0].empty()) return;
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    static const struct {
        const char *header;
        // The bytes written after the header. The first file's lods have sides 8, 4, 2 and 1, so
        // 85 texels of two bytes make 170.
        size_t bodyBytes;
    } files[] = {
        {"3df v1.0\nargb1555\nlod range: 1 8\naspect ratio: 1 1\n", 2 * (64 + 16 + 4 + 1)},
        {"3df v1.0\np8\nlod range: 1 4\naspect ratio: 2 1\n", 1024 + 8 + 2 + 1},
        {"3df v1.0\nyiq\nlod range: 1 256\naspect ratio: 8 1\n", 112 + 256 * 32 * 3},
        {"3df v1.0\nargb1555\nlod range: 1 256\naspect ratio: 1 1\n", 100}, // cut short
    };
    for (int i = 0; i < 4; i++) {
        // The process id keeps test processes running side by side from overwriting or deleting
        // each other's files.
        tdfFiles[i] = std::string(folder) + "hostile" + std::to_string(GetCurrentProcessId()) + "_" +
                      std::to_string(i) + ".3df";
        // Binary mode matters: text mode would put a carriage return before each body byte of
        // value 10 and shift the texels.
        FILE *f = fopen(tdfFiles[i].c_str(), "wb");
        // The name is kept when the file cannot be created, so calls that use it just meet a
        // missing file.
        if (!f) continue;
        fputs(files[i].header, f);
        // The bytes come from their position (11, 48, 85 and so on) and not from next(), so the
        // moment at which the files are written does not shift the random stream.
        for (size_t b = 0; b < files[i].bodyBytes; b++) fputc((int)(b * 37 + 11) & 0xFF, f);
        fclose(f);
    }
}

void removeTdfFiles()
{
    for (std::string &f : tdfFiles) {
        if (!f.empty()) DeleteFileA(f.c_str());
        // Clearing the names makes the next run in the same process write the files again.
        f.clear();
    }
}

// --- argument generation ----------------------------------------------------------

const EnumValues *enumOf(Kind kind)
{
    for (const EnumValues &e : ENUMS)
        if (e.kind == kind) return &e;
    return NULL;
}

uint32_t hostileInteger()
{
    return INTEGER_EDGES[below(sizeof(INTEGER_EDGES) / sizeof(INTEGER_EDGES[0]))];
}

// Draws one argument that needs no memory. The first draw makes about 8 percent of them edge
// values; the rest are plausible, so that most calls get past parameter checks and reach deeper
// code.
uint32_t scalar(Kind kind)
{
    const bool edge = chance(8);
    if (kind == K_HWND_ARG) {
        // Mostly none (the library's own window), else the caller's window,
        // a value that is no window, or garbage.
        static const uint32_t windows[] = {0x12345678, 0xFFFFFFFF, 1};
        // Twelve percent of the draws go past this, and a quarter of those use the caller's own
        // window, about 3 percent in all.
        if (!chance(12)) return 0;
        uint32_t w = below(4);
        return w == 3 ? (uint32_t)(uintptr_t)ownWindow : windows[w];
    }
    if (const EnumValues *e = enumOf(kind)) {
        if (!edge) return (uint32_t)e->valid[below((uint32_t)e->valid.size())];
        // Just outside, then anything.
        int32_t lo = e->valid[0], hi = e->valid[0];
        for (int32_t v : e->valid) {
            if (v < lo) lo = v;
            if (v > hi) hi = v;
        }
        // For K_BLEND, with bounds 0 and 15, the first three cases give -1, 16 and a value from 0
        // to 17, which can hit the unused codes 8 to 14. The fourth leaves the switch for the
        // values chosen per kind below.
        switch (below(4)) {
        case 0: return (uint32_t)(lo - 1);
        case 1: return (uint32_t)(hi + 1);
        case 2: return below((uint32_t)(hi + 3));
        default: break;
        }
        if (kind == K_SWAP_INTERVAL) {
            // A positive interval waits 17 ms per step, as asked: only the
            // wrapping and negative ones come from the edges.
            static const int32_t swaps[] = {-1, INT32_MIN, 2, -2};
            return (uint32_t)swaps[below(4)];
        }
        if (kind == K_VERTEX_COUNT) {
            // No caller can hand more vertices than fit in memory: the huge
            // counts are the negative ones and those of a few megabytes.
            static const int32_t counts[] = {0, -1, INT32_MIN, -3, 0x7FFF, 65536, 1000};
            return (uint32_t)counts[below(7)];
        }
        if (kind == K_COLOR_BUFFERS || kind == K_AUX_BUFFERS || kind == K_RESOLUTION || kind == K_REFRESH) {
            // Any code: the large resolutions and the invalid ones.
            static const int32_t codes[] = {3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 0xFF, -1, 100};
            return (uint32_t)codes[below(sizeof(codes) / sizeof(codes[0]))];
        }
        return hostileInteger();
    }
    switch (kind) {
    case K_FLOAT: return floatWord(edge ? hostileFloat() : plausibleFloat(-2.0f, 4.0f));
    case K_BOOL: return edge ? hostileInteger() : below(2);
    case K_U8: return edge ? 0xFFu : below(256);
    case K_U16: return edge ? 0xFFFFu : below(65536);
    // A 16-bit signed argument is widened with its sign to fill the stack word: a draw of 65535
    // becomes 0xFFFFFFFF and the low edge is 0xFFFF8000, which is -32768.
    case K_I16: return edge ? (below(2) ? 0x7FFFu : 0xFFFF8000u) : (uint32_t)(int32_t)(int16_t)below(65536);
    case K_COLOR: return next() | (next() << 16);
    case K_TEXTURE_ADDRESS: {
        if (edge) return hostileInteger();
        // Few start addresses, so that downloads meet and overlap records.
        static const uint32_t addresses[] = {0, 0x100, 0x8000, 0x10000, 0x20000, 0x7F0000, 0x7FFF00, 0x400000};
        uint32_t a = addresses[below(8)];
        // One address in five is moved by up to 0x1FFFF bytes, with no rounding, so odd and
        // unaligned starts come up as well.
        return chance(20) ? a + below(0x20000) : a;
    }
    case K_COORDINATE:
        if (edge) return hostileInteger();
        // The kind does not say which axis it stands for, so either size is used. The extra 2 lets
        // the value reach the size and one beyond it: 0 to 641 for a width of 640.
        return below(2) ? below(screenWidth() + 2) : below(screenHeight() + 2);
    case K_EXTENT: {
        if (edge) return hostileInteger();
        static const uint32_t extents[] = {0, 1, 2, 3, 8, 16, 17, 64, 100, 256, 320};
        return extents[below(11)];
    }
    case K_STRIDE: return edge ? hostileInteger() : 0; // 0: the width's own bytes, filled in below
    case K_MIPMAP_ID: {
        // Half of these are 0xFFFFFFFF, the value that afterCall takes as a failed allocation, so
        // ids from failed allocations get used as well.
        if (edge || mipmaps.empty()) return chance(50) ? 0xFFFFFFFF : hostileInteger();
        auto it = mipmaps.begin();
        std::advance(it, below((uint32_t)mipmaps.size()));
        return it->first;
    }
    case K_INT:
    case K_U32:
    case K_INERT:
    // Words with no known range are edge values in about 36 percent of the draws: the 8 percent
    // from above and 30 percent of the rest.
    default: return edge || chance(30) ? hostileInteger() : below(512);
    }
}

// Takes one draw per four bytes and one per leftover byte, so the size of a buffer decides how far
// the stream moves.
void fillRandom(BYTE *p, size_t n)
{
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t v = next();
        memcpy(p + i, &v, 4);
    }
    for (; i < n; i++) p[i] = (BYTE)next();
}

// A vertex on the screen or up to 40 pixels off it, so that clipping at each side gets exercised.
GrVertex plausibleVertex()
{
    GrVertex v;
    v.x = plausibleFloat(-40.0f, (float)screenWidth() + 40.0f);
    v.y = plausibleFloat(-40.0f, (float)screenHeight() + 40.0f);
    v.z = plausibleFloat(0.0f, 65535.0f);
    v.r = plausibleFloat(0.0f, 255.0f);
    v.g = plausibleFloat(0.0f, 255.0f);
    v.b = plausibleFloat(0.0f, 255.0f);
    v.ooz = plausibleFloat(0.0f, 65535.0f);
    v.a = plausibleFloat(0.0f, 255.0f);
    v.oow = plausibleFloat(0.001f, 1.0f);
    for (GrTmuVertex &t : v.tmuvtx) {
        // Glide takes s and t already divided by w, so the texel coordinate is multiplied by this
        // vertex's oow; -16 to 272 runs over both ends of a 256-texel side.
        t.sow = plausibleFloat(-16.0f, 272.0f) * v.oow;
        t.tow = plausibleFloat(-16.0f, 272.0f) * v.oow;
        t.oow = v.oow;
    }
    // One vertex in twenty gets a single hostile field. The structure is treated as 15 floats,
    // nine of its own and three for each of two texture units, so it must hold nothing but floats.
    if (chance(5)) {
        float *fields = (float *)&v;
        fields[below(15)] = hostileFloat();
    }
    return v;
}

// A buffer of n bytes in the given arena; n beyond the arena is capped (and
// noted), as no caller could hand that much either.
BYTE *placeBuffer(int arena, size_t n, PointerNote &note, bool fill = true)
{
    Arena &a = arenas[arena];
    note.arena = (int8_t)arena;
    // Callers that fill the buffer themselves must ask for no more than the capacity: past it the
    // block is smaller than requested, while their loops still run to the full count.
    note.capped = n > a.capacity;
    if (note.capped) n = a.capacity;
    note.size = (uint32_t)n;
    note.atStart = chance(10);
    // At the end of the arena the byte after the buffer is the first of the fence. A request for 0
    // bytes then returns the fence address itself, so any access faults. Odd sizes give unaligned
    // addresses, which x86 accepts.
    BYTE *p = note.atStart ? a.data : a.data + a.capacity - n;
    // Random contents stop leftovers of an earlier call from passing for valid data; callers that
    // write the whole block themselves skip the cost and the draws.
    if (fill) fillRandom(p, n);
    return p;
}

// Made afresh for each call and hands out arenas in turn, including those for blocks that a
// structure points to.
struct Builder {
    int nextArena;
    int take()
    {
        return nextArena++ % ARENAS;
    }
};


// Sizes the memory from arguments already in args, so all scalars must be set first and the
// pointers built from left to right: K_TDF_INFO reads the file name through args[0]. For regions
// it also rewrites width, height and stride.
void *pointerArgument(Kind kind, int index, uint32_t *args, PointerNote &note, Builder &b)
{
    note.kind = kind;
    note.arena = -1;
    // Now and then null, where the library's contract leaves that open.
    const bool nullable = kind == K_VERSION_OUT || kind == K_PERF_OUT || kind == K_HARDWARE_OUT || kind == K_U32_OUT ||
                          kind == K_LEVEL_TEXELS || kind == K_CALLBACK || kind == K_FILE_NAME;
    // About 3 percent of these kinds are null. Kinds outside the list do not get null here, and
    // afterCall counts on that when it copies the state through args[0].
    if (nullable && chance(3)) return NULL;
    switch (kind) {
    case K_STATE_OUT: return placeBuffer(b.take(), sizeof(GrState), note);
    case K_STATE_IN: {
        // With a snapshot at hand, 85 percent of the calls pass it unchanged, about 10 percent
        // with one word replaced and the rest leave the random fill. Without one the whole record
        // is random.
        BYTE *p = placeBuffer(b.take(), sizeof(GrState), note);
        // Mostly a snapshot taken before, now and then with a word or all
        // of it garbage: the record is opaque, and a program's own bug can
        // hand anything back.
        if (haveState && !chance(15)) memcpy(p, &lastState, sizeof(GrState));
        else if (haveState && chance(70)) {
            // The index below 76 means that GrState has to hold at least 76 words, or 304 bytes; a
            // smaller structure needs a smaller bound.
            memcpy(p, &lastState, sizeof(GrState));
            ((uint32_t *)p)[below(76)] = chance(50) ? hostileInteger() : next();
        }
        return p;
    }
    case K_VERSION_OUT: return placeBuffer(b.take(), 5, note);
    case K_PERF_OUT: return placeBuffer(b.take(), sizeof(GrSstPerfStats_t), note);
    case K_HARDWARE_OUT: return placeBuffer(b.take(), 32, note);
    case K_U32_OUT: return placeBuffer(b.take(), 4, note);
    case K_FOG_TABLE: return placeBuffer(b.take(), GR_FOG_TABLE_SIZE, note);
    case K_VERTEX: {
        GrVertex *v = (GrVertex *)placeBuffer(b.take(), sizeof(GrVertex), note, false);
        *v = plausibleVertex();
        return v;
    }
    case K_VERTEX_LIST: {
        // The signatures that take a vertex or index list have the count as argument 0. A negative
        // count gives an empty buffer, so touching any vertex faults unless the buffer was put at
        // the start.
        int32_t n = (int32_t)args[0];
        size_t count = n > 0 ? (size_t)n : 0;
        // The largest count from scalar, 65536, needs 3932160 bytes at 60 per vertex and fits the
        // arena. A larger one would be capped here while the loop below still wrote them all.
        GrVertex *v = (GrVertex *)placeBuffer(b.take(), count * sizeof(GrVertex), note, false);
        for (size_t i = 0; i < count; i++) v[i] = plausibleVertex();
        // A long list is drawn in a few pixels: Mesa's software rasterizer
        // would take minutes over tens of thousands of screen-sized triangles.
        if (count > 64)
            for (size_t i = 0; i < count; i++) {
                // Packs the vertices into a 4 by 4 grid of pixels: vertex 6 lands at x = 10, y =
                // 9.
                v[i].x = 8.0f + (float)(i % 4);
                v[i].y = 8.0f + (float)(i / 4 % 4);
            }
        return v;
    }
    case K_INDEX_LIST: {
        int32_t n = (int32_t)args[0];
        size_t count = n > 0 ? (size_t)n : 0;
        int32_t *list = (int32_t *)placeBuffer(b.take(), count * 4, note, false);
        // Indices stay below the count, which also sized the vertex list of the same call, so they
        // do not point outside it; repeats are allowed.
        for (size_t i = 0; i < count; i++) list[i] = (int32_t)below((uint32_t)count);
        return list;
    }
    case K_LEVEL_TEXELS:
        // thisLod, aspect and format sit at 2, 4 and 5 in both downloads.
        return placeBuffer(b.take(), levelBytes((int32_t)args[2], (int32_t)args[4], (int32_t)args[5]), note);
    case K_TEXTURE_INFO: {
        GrTexInfo *info = (GrTexInfo *)placeBuffer(b.take(), sizeof(GrTexInfo), note, false);
        info->largeLod = (int32_t)scalar(K_LOD);
        // For a largeLod of 0 to 7 the sum stays within 0 to 8: 3 gives 3 to 8. The mask keeps the
        // bound between 2 and 9 even when largeLod is garbage.
        info->smallLod = chance(90) ? info->largeLod + (int32_t)below(9 - (info->largeLod & 7)) : (int32_t)scalar(K_LOD);
        info->aspectRatio = (int32_t)scalar(K_ASPECT);
        info->format = (int32_t)scalar(K_TEXTURE_FORMAT);
        // The texel block's note is local, so the call record shows just the structure. A fault at
        // the block's edge is still recognised, since fenceOf works from the address.
        PointerNote dataNote;
        info->data = placeBuffer(b.take(), mipmapBytes(info->smallLod, info->largeLod, info->aspectRatio, info->format),
                                 dataNote);
        return info;
    }
    case K_TABLE_DATA: {
        // The table type is argument 1 in both table downloads; 0 and 1 get an NCC table and
        // anything else a palette.
        int32_t type = (int32_t)args[1];
        return placeBuffer(b.take(), type == 0 || type == 1 ? sizeof(GuNccTable) : sizeof(GuTexPalette), note);
    }
    case K_NCC_DATA: return placeBuffer(b.take(), sizeof(GuNccTable), note);
    case K_MIPMAP_TEXELS: {
        auto it = mipmaps.find(args[0]);
        // An id that the harness does not know has no shape, so -1 is passed to select the
        // fallback size.
        size_t n = it == mipmaps.end() ? mipmapBytes(-1, -1, -1, -1)
                                       : mipmapBytes(it->second.smallLod, it->second.largeLod, it->second.aspect,
                                                     it->second.format);
        return placeBuffer(b.take(), n, note);
    }
    case K_LEVEL_POINTER: {
        auto it = mipmaps.find(args[0]);
        size_t n = it == mipmaps.end() ? levelBytes(-1, -1, -1)
                                       : levelBytes((int32_t)args[1], it->second.aspect, it->second.format);
        PointerNote dataNote;
        // The callee gets a pointer to a pointer, so the slot and the texels lie in separate
        // arenas, each with its own fences.
        const void **slot = (const void **)placeBuffer(b.take(), sizeof(void *), note, false);
        *slot = placeBuffer(b.take(), n, dataNote);
        return slot;
    }
    case K_LFB_INFO: {
        GrLfbInfo_t *info = (GrLfbInfo_t *)placeBuffer(b.take(), sizeof(GrLfbInfo_t), note);
        // One lock in twenty states a wrong structure size, while the memory behind it stays full
        // size.
        info->size = chance(95) ? sizeof(GrLfbInfo_t) : hostileInteger();
        // A lock of a type that takes neither path hands back the pointer the
        // caller put there; the harness only ever uses one the library gave.
        info->lfbPtr = NULL;
        return info;
    }
    case K_REGION_DESTINATION:
    case K_REGION_SOURCE: {
        // Width and height at 3 and 4 (read) or 4 and 5 (write); the stride
        // after them, 0 standing for the row's own bytes.
        const bool read = kind == K_REGION_DESTINATION;
        uint32_t &width = args[read ? 3 : 4], &height = args[read ? 4 : 5];
        // Argument 3 is the format for a write but the width for a read, which is why the pixel
        // size below tests for a write first.
        const uint32_t format = args[3];
        const uint32_t bytesPerPixel =
            !read && (format == 4 || format == 5 || (format >= 12 && format <= 14)) ? 4 : 2;
        uint32_t &stride = args[read ? 5 : 6];
        // Filled in from the width as first drawn, before any narrowing. A remaining 5 percent
        // keep a stride of 0, which puts all rows on top of each other.
        if (stride == 0 && chance(95)) stride = width * bytesPerPixel;
        // The row step as the library takes it: the read's unsigned stride in
        // whole pixels, the write's signed stride truncated to whole pixels.
        const uint64_t step = read ? (uint64_t)(stride / 2) * 2
                                   : (uint64_t)llabs((long long)((int32_t)stride / (int32_t)bytesPerPixel)) * bytesPerPixel;
        // A caller's memory holds the region it names: a region larger than
        // any buffer the harness can fence is narrowed until it fits.
        if ((uint64_t)width * bytesPerPixel > ARENA_BYTES) width = (uint32_t)(ARENA_BYTES / bytesPerPixel);
        const uint64_t rowBytes = (uint64_t)width * bytesPerPixel;
        // Keeps as many rows as fit, the last one needing just its own bytes. With 200-byte rows
        // 4096 apart that is (4194304 - 200) / 4096 + 1 = 1024 rows; a step larger than the arena
        // leaves one.
        if (height > 1 && step * (height - 1) + rowBytes > ARENA_BYTES)
            height = step ? (uint32_t)((ARENA_BYTES - rowBytes) / step + 1) : height;
        // The last row is not padded to the stride: width 100 at two bytes, stride 256 and height
        // 3 need 2 * 256 + 200 = 712 bytes, so reading padding after the last row hits the fence.
        const uint64_t n = width && height ? step * (height - 1) + rowBytes : 0;
        BYTE *p = placeBuffer(b.take(), (size_t)n, note);
        // A negative source stride walks back from the first row.
        if (!read && (int32_t)stride < 0 && height) p += step * (height - 1);
        return p;
    }
    case K_FILE_NAME: {
        writeTdfFiles();
        std::string name;
        // One name in seven is a path with no file, one is empty and five are among the four
        // written files.
        switch (below(7)) {
        case 0: name = "C:\\no\\such\\file.3df"; break;
        case 1: name = ""; break;
        default: name = tdfFiles[below(4)]; break;
        }
        // The terminator is the buffer's last byte, so a scan that misses it runs into the fence
        // when the buffer lies at the end.
        char *p = (char *)placeBuffer(b.take(), name.size() + 1, note, false);
        memcpy(p, name.c_str(), name.size() + 1);
        return p;
    }
    case K_TDF_INFO: {
        Gu3dfInfo *info = (Gu3dfInfo *)placeBuffer(b.take(), sizeof(Gu3dfInfo), note);
        auto known = tdfInfos.find(args[0] ? (const char *)(uintptr_t)args[0] : "");
        // A null pointer here makes gu3dfLoad allocate the texels; afterLoad frees them. That is
        // also the outcome for files with no known size and for one in five of the others.
        info->data = NULL;
        if (known != tdfInfos.end() && !chance(20)) {
            *info = known->second;
            PointerNote dataNote;
            // afterCall remembers only sizes up to ARENA_BYTES, so this request is not capped.
            info->data = placeBuffer(b.take(), known->second.mem_required, dataNote);
        }
        return info;
    }
    case K_CALLBACK: return (void *)&GetTickCount; // never called, per its contract; any code address does
    default: return NULL;
    }
}

// An open costs Wine about half a second and a swap some milliseconds: most
// calls draw, set state and download on an open device; a stretch of about a
// hundred calls runs without one after each close.
int weightOf(const Signature &s)
{
    // Weights are relative to the sum over all callables, not percentages. The first match wins,
    // so a specific name has to be tested before a prefix that covers it.
    const char *n = s.name;
    if (strcmp(n, "grSstWinOpen") == 0) return display.d3dDevice ? 1 : 200;
    if (strcmp(n, "grSstWinClose") == 0 || strcmp(n, "grGlideShutdown") == 0) return 1;
    if (strncmp(n, "grDraw", 6) == 0 || strncmp(n, "grAADraw", 8) == 0 || strncmp(n, "guDraw", 6) == 0 ||
        strncmp(n, "guAADraw", 8) == 0)
        return 400;
    // A substring test, because the word sits in the middle of the grTex and guTex names and of
    // ConvertAndDownloadRle.
    if (strstr(n, "Download")) return 160;
    if (strncmp(n, "grLfb", 5) == 0) return 120;
    if (strcmp(n, "grBufferSwap") == 0) return 15;
    if (strcmp(n, "grBufferClear") == 0) return 40;
    if (strncmp(n, "gu3df", 5) == 0 || strcmp(n, "grSplash") == 0) return 20;
    if (strncmp(n, "pci", 3) == 0 || strncmp(n, "guMP", 4) == 0 || strncmp(n, "guMovie", 7) == 0) return 10;
    return 50;
}

struct Callable {
    int signature;
    void *address;
};
std::vector<Callable> callables;

void findCallables()
{
    // Filled once, in the order of SIGNATURES, so that an index means the same entry in each run.
    // Signatures with no export are left out and show up as skippedCalls.
    if (!callables.empty()) return;
    for (int s = 0; s < SIGNATURE_COUNT; s++) {
        void *address = exportedEntry(SIGNATURES[s].name);
        if (address) callables.push_back({s, address});
    }
}

int pickCallable()
{
    int total = 0;
    static std::vector<int> weights;
    weights.resize(callables.size());
    // The weights are worked out for each pick because opening or closing the device changes that
    // of grSstWinOpen.
    for (size_t i = 0; i < callables.size(); i++) total += weights[i] = weightOf(SIGNATURES[callables[i].signature]);
    // Walks the weights until r drops below zero: with weights 50, 400 and 1, an r of 60 becomes
    // 10 and then negative, which picks the second entry.
    int r = (int)below((uint32_t)total);
    for (size_t i = 0; i < callables.size(); i++)
        if ((r -= weights[i]) < 0) return (int)i;
    return 0;
}

// What the caller does with a lock it got: writes or reads inside the
// rows the lock describes.
void useLock(const GrLfbInfo_t &info, int32_t type)
{
    // The pointer was set to null before the call, so null here means that the lock succeeded
    // without giving memory.
    if (!info.lfbPtr) return;
    uint64_t bytes = (uint64_t)info.strideInBytes * screenHeight();
    if (!bytes) return;
    volatile BYTE *p = (volatile BYTE *)info.lfbPtr;
    for (int i = 0; i < 32; i++) {
        // The remainder is at most bytes - 2, and clearing the low bit keeps it even, so a
        // two-byte access stays inside: 8 bytes give offsets 0, 2, 4 and 6.
        uint64_t at = ((uint64_t)next() * 7919u) % (bytes - 1);
        at &= ~(uint64_t)1;
        // Bit 0 of the lock type marks a write lock. The volatile access keeps the compiler from
        // dropping the read, whose value is not used.
        if (type & 1) *(volatile uint16_t *)(p + at) = (uint16_t)next();
        else (void)*(volatile uint16_t *)(p + at);
    }
}

// Keeps the harness's picture of the library in step with what the call reported. Entries are
// matched by name and their arguments by position, so this must follow SIGNATURES.
void afterCall(const Signature &s, const uint32_t *args, uint32_t result)
{
    const char *n = s.name;
    if (strcmp(n, "grSstWinOpen") == 0) {
        if (result == FXTRUE) figures.opens++;
        else figures.failedOpens++;
        // Ids are dropped after a failed open too; later ones come from allocations made after it.
        mipmaps.clear();
    } else if (strcmp(n, "grBufferSwap") == 0) {
        figures.frames++;
    } else if (strstr(n, "Download")) {
        figures.downloads++;
    } else if (strcmp(n, "grGlideGetState") == 0) {
        memcpy(&lastState, (const void *)(uintptr_t)args[0], sizeof(GrState));
        haveState = true;
    } else if (strcmp(n, "guTexAllocateMemory") == 0 && result != 0xFFFFFFFF) {
        // The order is smallLod, largeLod, aspect, format, from positions 6, 7, 8 and 4.
        // guTexChangeAttributes has the same fields one position earlier, as it takes an id in
        // place of the unit and the byte after it.
        mipmaps[result] = {(int32_t)args[6], (int32_t)args[7], (int32_t)args[8], (int32_t)args[4]};
    } else if (strcmp(n, "guTexChangeAttributes") == 0 && result == FXTRUE) {
        // Uses find so that changing an id the harness did not see allocated adds no entry for it.
        auto it = mipmaps.find(args[0]);
        if (it != mipmaps.end()) it->second = {(int32_t)args[5], (int32_t)args[6], (int32_t)args[7], (int32_t)args[3]};
    } else if (strcmp(n, "guTexMemReset") == 0) {
        mipmaps.clear();
    } else if (strcmp(n, "guTexGetMipMapInfo") == 0 && result) {
        // The record handed out must be readable whole.
        volatile BYTE sum = 0;
        // Adding into a volatile forces each byte to be read; an unreadable one faults here and is
        // reported like a fault in the library.
        for (size_t i = 0; i < sizeof(GrMipMapInfo); i++) sum += ((const BYTE *)(uintptr_t)result)[i];
        (void)sum;
    } else if (strcmp(n, "gu3dfGetInfo") == 0 && result == FXTRUE) {
        const Gu3dfInfo &info = *(const Gu3dfInfo *)(uintptr_t)args[1];
        // Larger sizes are not remembered, because no arena could hold the buffer that a later
        // load would need.
        if (info.mem_required <= ARENA_BYTES) tdfInfos[(const char *)(uintptr_t)args[0]] = info;
    } else if (strcmp(n, "grLfbLock") == 0 && result == FXTRUE) {
        figures.locks++;
        lockInfo = *(const GrLfbInfo_t *)(uintptr_t)args[5];
        lockType = (int32_t)args[0];
        // Used right away, as a later call may unlock the buffer or close the device and end the
        // pointer's life.
        useLock(lockInfo, lockType);
    }
}

// The data pointer as it was before gu3dfLoad, which may overwrite the field. afterLoad needs it
// to tell the harness's own buffer, which must not be freed, from memory made by the load.
void *gu3dfLoadData;

void beforeCall(const Signature &s, uint32_t *args)
{
    if (strcmp(s.name, "gu3dfLoad") == 0) gu3dfLoadData = ((Gu3dfInfo *)(uintptr_t)args[1])->data;
}

void afterLoad(const Signature &s, const uint32_t *args)
{
    // A null data pointer has the load allocate the texels for the caller,
    // who frees them.
    if (strcmp(s.name, "gu3dfLoad") != 0 || gu3dfLoadData) return;
    void *made = ((Gu3dfInfo *)(uintptr_t)args[1])->data;
    if (made) free(made);
}

// Time spent per entry point, when GLIDE_HOSTILE_PROFILE is set.
long long *profile;

void printProfile()
{
    // Ticks are turned into milliseconds with the counter's frequency, and entries under 100 ms in
    // total are left out.
    if (!profile) return;
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    for (int s = 0; s < SIGNATURE_COUNT; s++)
        if (profile[s] * 1000 / f.QuadPart >= 100)
            printf("  %-32s %lld ms\n", SIGNATURES[s].name, profile[s] * 1000 / f.QuadPart);
}

// The address space in use by kind, when GLIDE_HOSTILE_USAGE asks for it
// every so many calls: a 32-bit process runs out of it long before memory.
void printAddressSpace()
{
    // Walks the regions from address 0 upward, each query starting where the last region ended,
    // and adds sizes by state and type.
    SIZE_T privateBytes = 0, mapped = 0, image = 0, reserved = 0;
    MEMORY_BASIC_INFORMATION info;
    for (const BYTE *at = NULL; VirtualQuery(at, &info, sizeof(info)) == sizeof(info);
         at = (const BYTE *)info.BaseAddress + info.RegionSize) {
        if (info.State == MEM_COMMIT) {
            if (info.Type == MEM_PRIVATE) privateBytes += info.RegionSize;
            if (info.Type == MEM_MAPPED) mapped += info.RegionSize;
            if (info.Type == MEM_IMAGE) image += info.RegionSize;
        }
        if (info.State == MEM_RESERVE) reserved += info.RegionSize;
        // In a 32-bit process the end of the topmost region can wrap to 0, as 0xFFFF0000 + 0x10000
        // does, and the walk would then start over without end.
        if ((uintptr_t)info.BaseAddress + info.RegionSize < (uintptr_t)info.BaseAddress) break;
    }
    printf("call %ld: private %lu MB, mapped %lu MB, image %lu MB, reserved %lu MB, records %ld\n", callNumber,
           (unsigned long)(privateBytes >> 20), (unsigned long)(mapped >> 20), (unsigned long)(image >> 20),
           (unsigned long)(reserved >> 20), injection.liveTextures);
    fflush(stdout);
}

// Wine's Direct3D on Mesa compiles and keeps a shader for every state
// combination a device meets, for as long as it lives; random states meet
// thousands, far more than a program, and the 32-bit process runs out of
// room for them. A device is therefore closed after this many calls.
const long DEVICE_LIFETIME = 2000;
// Follows callNumber while no device is open, so after an open it holds the number just before the
// opening call, and the age is counted from there.
long deviceOpenedAt;

void oneCall()
{
    if (display.d3dDevice && callNumber - deviceOpenedAt >= DEVICE_LIFETIME) {
        // The close is a call of its own in the record, so a replay sees it.
        CallRecord &r = history[++callNumber % HISTORY];
        // Resets the whole slot, as an older call left its count and arguments there; a count of 0
        // prints the close with empty brackets.
        r = CallRecord();
        r.number = callNumber;
        for (int s = 0; s < SIGNATURE_COUNT; s++)
            if (strcmp(SIGNATURES[s].name, "grSstWinClose") == 0) r.signature = s;
        // Called directly: it takes no random draw, and inCall stays 0, so the watchdog does not
        // time it.
        grSstWinClose();
        return;
    }
    if (!display.d3dDevice) deviceOpenedAt = callNumber;
    const Callable &c = callables[pickCallable()];
    const Signature &s = SIGNATURES[c.signature];
    CallRecord &r = history[++callNumber % HISTORY];
    r.number = callNumber;
    r.signature = c.signature;
    r.count = argumentCount(s);
    Builder b = {0};
    for (int i = 0; i < r.count; i++) {
        r.notes[i].kind = s.args[i];
        // Marks the argument as no fenced buffer; placeBuffer sets the arena later for pointers,
        // and a null keeps the -1.
        r.notes[i].arena = -1;
        // First pass, scalars only: the pointers built in the second pass take their sizes from
        // these words.
        if (s.args[i] < K_FIRST_POINTER) r.args[i] = scalar(s.args[i]);
    }
    for (int i = 0; i < r.count; i++)
        if (s.args[i] >= K_FIRST_POINTER)
            r.args[i] = (uint32_t)(uintptr_t)pointerArgument(s.args[i], i, r.args, r.notes[i], b);
    // Has to come between building the arguments and the call, while the structure still holds the
    // caller's data pointer.
    beforeCall(s, r.args);
    int imbalance = 0;
    LARGE_INTEGER t0;
    if (profile) QueryPerformanceCounter(&t0);
    callStartTick = GetTickCount();
    slowCallSeen = 0;
    // Set after the start time and the slow flag, so that the watchdog does not pair a running
    // call with the previous call's values.
    inCall = 1;
    uint32_t result = callStdcallRaw(c.address, r.args, r.count, &imbalance, s.result == RETURNS_FLOAT);
    inCall = 0;
    if (slowCallSeen) figures.slowCalls++;
    if (profile) {
        LARGE_INTEGER t1;
        QueryPerformanceCounter(&t1);
        profile[c.signature] += t1.QuadPart - t0.QuadPart;
    }
    // A stdcall callee removes its own arguments: with three of them it pops 12 bytes, and one
    // that pops 8 leaves 4. A caller would go on with a shifted stack, so the run ends here.
    if (imbalance != 0) {
        char detail[64];
        snprintf(detail, sizeof(detail), "the callee left %d bytes on the stack", imbalance);
        reportAndEnd("STACK IMBALANCE", detail);
    }
    afterLoad(s, r.args);
    afterCall(s, r.args, result);
}

} // namespace

// Looks a name up in its undecorated form and gives null when it is not exported; findCallables
// and callIfExported both depend on that null.
void *exportedEntry(const char *name)
{
    for (const Export &e : EXPORTS)
        if (strcmp(e.name, name) == 0) return e.address;
    return NULL;
}

// The reverse of the skippedCalls count: exports that no signature describes, which the random
// calls would therefore not reach.
std::vector<std::string> exportsWithoutSignature()
{
    std::vector<std::string> missing;
    for (const Export &e : EXPORTS) {
        bool found = false;
        for (const Signature &s : SIGNATURES) found = found || strcmp(s.name, e.name) == 0;
        if (!found) missing.push_back(e.name);
    }
    return missing;
}

int signatureCount()
{
    return SIGNATURE_COUNT;
}

int exportCount()
{
    return (int)(sizeof(EXPORTS) / sizeof(EXPORTS[0]));
}

// Base 0 accepts decimal, hexadecimal and octal, so 0x10 is 16 and 010 is 8. An unset or empty
// variable gives the fallback, while text that is no number gives 0.
uint64_t environmentNumber(const char *name, uint64_t fallback)
{
    const char *value = getenv(name);
    return value && *value ? strtoull(value, NULL, 0) : fallback;
}

// Can run several times in one process. Arenas, watchers, the callable list and the window are
// made once; seed, counters and the picture of the library start afresh, so that one run's
// arguments do not hang on the run before.
HostileFigures runHostileCalls(const HostileOptions &options)
{
    makeArenas();
    installWatchers();
    findCallables();
    if (!ownWindow)
        ownWindow = CreateWindowExA(0, "STATIC", "hostile caller", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, NULL, NULL,
                                    NULL, NULL);
    figures = HostileFigures();
    figures.skippedCalls = SIGNATURE_COUNT - (long)callables.size();
    rngState = options.seed;
    runSeed = options.seed;
    runInjection = options.injectOneIn;
    callNumber = 0;
    deviceOpenedAt = 0;
    haveState = false;
    tdfInfos.clear();
    mipmaps.clear();
    installFaultInjection();
    // The injection's seed is derived from the run's, so one seed and one rate bring back both the
    // arguments and the injected failures.
    resetInjection(options.injectOneIn ? INJECT_RANDOM : INJECT_OFF, 0, options.injectOneIn,
                   (unsigned)(options.seed * 2654435761u + 1));
    // The counters can carry over from earlier use, so the figures are differences from these
    // values.
    long injectedBefore = injection.injected, boxesBefore = injection.messageBoxes;
    hangLimitMs = (DWORD)environmentNumber("GLIDE_HOSTILE_HANG_MS", SLOW_LIMIT_MS);
    if (hangLimitMs < SLOW_LIMIT_MS) hangLimitMs = SLOW_LIMIT_MS;
    // The empty brackets zero the array, to which oneCall adds ticks.
    if (environmentNumber("GLIDE_HOSTILE_PROFILE", 0)) profile = new long long[SIGNATURE_COUNT]();
    const long usageEvery = (long)environmentNumber("GLIDE_HOSTILE_USAGE", 0);
    for (long i = 0; i < options.calls; i++) {
        oneCall();
        if (usageEvery && callNumber % usageEvery == 0) printAddressSpace();
    }
    printProfile();
    // Injection stops before the final close, so that an injected failure cannot disturb the
    // cleanup that the leak count judges.
    resetInjection(INJECT_OFF);
    // Must come before the counting below: what an open device still holds would otherwise count
    // as leaks.
    grSstWinClose();
    figures.calls = callNumber;
    figures.faultsInjected = injection.injected - injectedBefore;
    figures.messageBoxes = injection.messageBoxes - boxesBefore;
    int records = 0;
    for (FxU32 a = 0; a < TEXTURE_MEMORY_SIZE; a++) records += textureRecordTable[a] != NULL;
    // Adds live textures, surfaces and devices, texture records still in the table and the three
    // lock buffers; a run that gave everything back ends at 0.
    figures.leaks = injection.liveTextures + injection.liveSurfaces + injection.liveDevices + records +
                    (lfbBuffers[0] != NULL) + (lfbBuffers[1] != NULL) + (lfbBuffers[2] != NULL);
    // Comes after the live counts have been read from the injection state.
    removeFaultInjection();
    removeTdfFiles();
    return figures;
}

// Returns 0 for a missing entry, so the caller cannot tell that from an entry that returned 0; the
// stack imbalance is measured but not passed on.
uint32_t callIfExported(const char *name, const std::vector<uint32_t> &args)
{
    void *entry = exportedEntry(name);
    if (!entry) return 0;
    int imbalance = 0;
    return callStdcall(entry, args, &imbalance);
}
