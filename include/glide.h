/*
 * glide.h - the Glide 2.x interface (version "2.45") as glide2x.dll exports it.
 *
 * Self-contained on purpose: no <windows.h>, so the same header builds the
 * 32-bit DLL with MinGW and the host-side logic tests with a native compiler.
 */
#ifndef GLIDE_H
#define GLIDE_H

#include <stddef.h>
#include <stdint.h>

/* ------------------------------------------------------------------------ */
/* Calling convention                                                        */
/* ------------------------------------------------------------------------ */

/* Programs find our entry points by their stdcall names (_grDrawTriangle@12),
 * so __stdcall is part of the interface on 32-bit Windows. Elsewhere (host
 * tests) there is only one convention and the macro stays empty. */
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define FX_CALL __stdcall
#else
#define FX_CALL
#endif

#if defined(__cplusplus)
/* C11 spells the keyword _Static_assert while C++11 and later have static_assert, so this pair
   lets the same checks compile from C and C++ sources. Both forms take the message as a string
   literal, and the semicolon comes from the place of use. */
#define GLIDE_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define GLIDE_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* Records holding pointers only have their interface layout on 32-bit
 * targets; the host build checks just the pointer-free part of them. */
#if UINTPTR_MAX == 0xFFFFFFFFu
#define GLIDE_PTR32 1
#else
/* With 8-byte pointers a record's later fields move: lfbPtr in GrLfbInfo_t goes from offset 4 to
   8. The checks that depend on pointer size sit under GLIDE_PTR32, so a layout mistake there shows
   up in the 32-bit build and not in the host build. */
#define GLIDE_PTR32 0
#endif

/* ------------------------------------------------------------------------ */
/* Basic types                                                               */
/* ------------------------------------------------------------------------ */

typedef uint8_t  FxU8;
typedef int8_t   FxI8;
typedef uint16_t FxU16;
typedef int16_t  FxI16;
/* A fixed-width type rather than unsigned long, which is 8 bytes on many 64-bit hosts and would
   change the record sizes checked below. */
typedef uint32_t FxU32;
typedef int32_t  FxI32;
/* A value such as 2 is true to a plain if but fails a comparison with FXTRUE, so callers should
   pass FXTRUE itself. */
typedef FxI32    FxBool; /* 32-bit; the library tests for exactly 1 in places */
typedef float    FxFloat;

#define FXTRUE  1
#define FXFALSE 0

/* ------------------------------------------------------------------------ */
/* Glide types                                                               */
/* ------------------------------------------------------------------------ */

/* Enumerations are signed because several entry points compare them as
 * signed numbers (a negative TMU counts as TMU 0, a negative buffer is
 * "not above 2", and so on). */
typedef FxU32 GrColor_t;             /* packed colour, byte order per GrColorFormat_t */
typedef FxU32 GrAlpha_t;             /* only the low 8 bits are used */
/* One byte per entry, so a whole table of GR_FOG_TABLE_SIZE entries is 64 bytes. */
typedef FxU8  GrFog_t;               /* one fog-table entry */
/* Plain 32-bit integers instead of C enums keep the size at 4 bytes whatever the compiler picks,
   and let out-of-range numbers through without a cast. The price is that the compiler cannot tell
   one of these types from another, so swapped arguments go unnoticed. */
typedef FxI32 GrChipID_t;
typedef FxI32 GrBuffer_t;
typedef FxI32 GrCmpFnc_t;
typedef FxI32 GrCombineFunction_t;
typedef FxI32 GrCombineFactor_t;
typedef FxI32 GrCombineLocal_t;
typedef FxI32 GrCombineOther_t;
typedef FxI32 GrColorCombineFnc_t;
typedef FxI32 GrAlphaSource_t;
typedef FxI32 GrTextureCombineFnc_t;
typedef FxI32 GrAlphaBlendFnc_t;
typedef FxI32 GrCullMode_t;
typedef FxI32 GrDepthBufferMode_t;
typedef FxI32 GrDitherMode_t;
typedef FxI32 GrFogMode_t;
typedef FxI32 GrChromakeyMode_t;
typedef FxI32 GrOriginLocation_t;
typedef FxI32 GrColorFormat_t;
typedef FxI32 GrScreenResolution_t;
typedef FxI32 GrScreenRefresh_t;
typedef FxI32 GrLock_t;
typedef FxI32 GrLfbWriteMode_t;
typedef FxI32 GrLfbSrcFmt_t;
typedef FxI32 GrTextureFormat_t;
typedef FxI32 GrLOD_t;
typedef FxI32 GrAspectRatio_t;
typedef FxI32 GrTextureClampMode_t;
typedef FxI32 GrTextureFilterMode_t;
typedef FxI32 GrMipMapMode_t;
typedef FxI32 GrMipMapId_t;
typedef FxI32 GrNCCTable_t;
typedef FxI32 GrTexTable_t;
typedef FxI32 GrHint_t;
typedef FxI32 GrSstType;

/* The error callback is accepted and never called, so its signature does
 * not matter to us; callers cast their function to this type. */
typedef void (*GrErrorCallbackFnc_t)(void);

/* ------------------------------------------------------------------------ */
/* Constants                                                                 */
/* ------------------------------------------------------------------------ */

#define GLIDE_NUM_TMU      2
#define GR_FOG_TABLE_SIZE  64

/* GrChipID_t: only the first texture unit exists. */
#define GR_TMU0            0

/* GrScreenResolution_t; codes whose size we do not emulate are served with
 * a nearby one by grSstWinOpen. */
#define GR_RESOLUTION_320x200    0
#define GR_RESOLUTION_320x240    1
#define GR_RESOLUTION_400x256    2
#define GR_RESOLUTION_512x384    3
#define GR_RESOLUTION_640x200    4
#define GR_RESOLUTION_640x350    5
#define GR_RESOLUTION_640x400    6
#define GR_RESOLUTION_640x480    7
#define GR_RESOLUTION_800x600    8
#define GR_RESOLUTION_960x720    9
/* The codes do not rise with size: 856x480 is 10 but 960x720 is 9. Compare the sizes behind the
   codes, not the codes. */
#define GR_RESOLUTION_856x480    10
#define GR_RESOLUTION_512x256    11
#define GR_RESOLUTION_1024x768   12
#define GR_RESOLUTION_1280x1024  13
#define GR_RESOLUTION_1600x1200  14
/* 400x300 comes after 1600x1200, so the highest size code is 15 and a table indexed by code needs
   16 entries. */
#define GR_RESOLUTION_400x300    15
/* Far outside 0 to 15, so it has to be handled before a code is used as a table index. */
#define GR_RESOLUTION_NONE       0xFF /* use the window as it is */

/* GrScreenRefresh_t (note 85 Hz comes after 100 Hz). */
#define GR_REFRESH_60Hz   0
#define GR_REFRESH_70Hz   1
#define GR_REFRESH_72Hz   2
#define GR_REFRESH_75Hz   3
#define GR_REFRESH_80Hz   4
#define GR_REFRESH_90Hz   5
#define GR_REFRESH_100Hz  6
#define GR_REFRESH_85Hz   7
#define GR_REFRESH_120Hz  8

/* GrColorFormat_t: byte order of every packed colour the application hands us. */
#define GR_COLORFORMAT_ARGB  0
/* The names read from the top byte down. The value 0x11223344 is a 0x11, r 0x22, g 0x33, b 0x44 as
   ARGB, but a 0x11, b 0x22, g 0x33, r 0x44 as ABGR. Red and blue change places and alpha and green
   stay. */
#define GR_COLORFORMAT_ABGR  1
/* Here alpha is the lowest byte: 0x11223344 gives r 0x11, g 0x22, b 0x33 and a 0x44. A colour with
   its alpha in the top byte would have that byte read as red. */
#define GR_COLORFORMAT_RGBA  2
#define GR_COLORFORMAT_BGRA  3

/* GrOriginLocation_t */
#define GR_ORIGIN_UPPER_LEFT  0
/* Row 0 is the bottom one, so in a 480-row image row y counted this way is row 479 - y counted
   from the top. */
#define GR_ORIGIN_LOWER_LEFT  1
#define GR_ORIGIN_ANY         0xFF

/* GrBuffer_t */
#define GR_BUFFER_FRONTBUFFER  0
#define GR_BUFFER_BACKBUFFER   1
#define GR_BUFFER_AUXBUFFER    2

/* GrCmpFnc_t */
#define GR_CMP_NEVER     0
/* The numbers work as three bits: 1 passes on less, 2 on equal, 4 on greater. LEQUAL is 1 + 2 = 3,
   NOTEQUAL is 1 + 4 = 5, GEQUAL is 2 + 4 = 6, and ALWAYS is the three together. */
#define GR_CMP_LESS      1
#define GR_CMP_EQUAL     2
#define GR_CMP_LEQUAL    3
#define GR_CMP_GREATER   4
#define GR_CMP_NOTEQUAL  5
#define GR_CMP_GEQUAL    6
/* Direct3D 9 lists its compare functions in the same order but starts at 1, so a value from 0 to 7
   plus 1 is the D3DCMPFUNC value: GR_CMP_ALWAYS 7 becomes D3DCMP_ALWAYS 8. Numbers outside 0 to 7
   have no counterpart. */
#define GR_CMP_ALWAYS    7

/* Combine unit functions, factors and sources: the interface's own numbers,
 * which programs are compiled with. */
/* GrCombineFunction_t; the numbering jumps from 9 to 16. */
#define GR_COMBINE_FUNCTION_ZERO                                    0
/* An alias with the same number as ZERO. A switch cannot have both names as case labels, and the
   same holds for the other aliases in these lists. */
#define GR_COMBINE_FUNCTION_NONE                                    GR_COMBINE_FUNCTION_ZERO
#define GR_COMBINE_FUNCTION_LOCAL                                   1
#define GR_COMBINE_FUNCTION_LOCAL_ALPHA                             2
#define GR_COMBINE_FUNCTION_SCALE_OTHER                             3
/* Scaling the other colour by its factor is the first half of a blend, hence the second name for
   3. */
#define GR_COMBINE_FUNCTION_BLEND_OTHER                             GR_COMBINE_FUNCTION_SCALE_OTHER
#define GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL                   4
#define GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL_ALPHA             5
#define GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL                 6
#define GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL       7
/* The same operation as the line above under a shorter name: factor x (other - local) + local.
   With factor 0.25, other 1.0 and local 0.2 it gives 0.25 x 0.8 + 0.2 = 0.4, the same as 0.25 x
   other + 0.75 x local. */
#define GR_COMBINE_FUNCTION_BLEND                                   7
#define GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL_ALPHA 8
#define GR_COMBINE_FUNCTION_SCALE_MINUS_LOCAL_ADD_LOCAL             9
/* With other left out, the sum is local - factor x local, or (1 - factor) x local: factor 0.25 and
   local 0.8 give 0.6. */
#define GR_COMBINE_FUNCTION_BLEND_LOCAL                             9
/* After the gap, a table indexed directly by function would need 17 entries, with 10 to 15 left
   empty. */
#define GR_COMBINE_FUNCTION_SCALE_MINUS_LOCAL_ADD_LOCAL_ALPHA       16

/* GrCombineFactor_t; 6 and 7 are unused. */
#define GR_COMBINE_FACTOR_ZERO                    0
#define GR_COMBINE_FACTOR_NONE                    GR_COMBINE_FACTOR_ZERO
#define GR_COMBINE_FACTOR_LOCAL                   1
#define GR_COMBINE_FACTOR_OTHER_ALPHA             2
#define GR_COMBINE_FACTOR_LOCAL_ALPHA             3
#define GR_COMBINE_FACTOR_TEXTURE_ALPHA           4
/* The same number as TEXTURE_ALPHA. The unit it is passed to decides the meaning: colour and alpha
   combine read texture alpha, texture combine reads the detail factor. */
#define GR_COMBINE_FACTOR_DETAIL_FACTOR           4
#define GR_COMBINE_FACTOR_LOD_FRACTION            5
/* Adding 8 to a factor from 0 to 5 gives its complement. ZERO 0 becomes ONE 8, LOCAL 1 becomes
   ONE_MINUS_LOCAL 9, and LOD_FRACTION 5 becomes ONE_MINUS_LOD_FRACTION 13. Testing bit 3 therefore
   tells whether a factor is complemented. */
#define GR_COMBINE_FACTOR_ONE                     8
#define GR_COMBINE_FACTOR_ONE_MINUS_LOCAL         9
#define GR_COMBINE_FACTOR_ONE_MINUS_OTHER_ALPHA   10
#define GR_COMBINE_FACTOR_ONE_MINUS_LOCAL_ALPHA   11
#define GR_COMBINE_FACTOR_ONE_MINUS_TEXTURE_ALPHA 12
#define GR_COMBINE_FACTOR_ONE_MINUS_DETAIL_FACTOR 12
#define GR_COMBINE_FACTOR_ONE_MINUS_LOD_FRACTION  13

/* GrCombineLocal_t */
#define GR_COMBINE_LOCAL_ITERATED  0
#define GR_COMBINE_LOCAL_CONSTANT  1
/* NONE does not have the same number across the combine arguments: it is 0 for functions and
   factors, 1 here and 2 for the other source. Take the name that belongs to the argument. */
#define GR_COMBINE_LOCAL_NONE      GR_COMBINE_LOCAL_CONSTANT
/* The local names in combine_tables.h have no entry for this source; they cover iterated and
   constant. */
#define GR_COMBINE_LOCAL_DEPTH     2

/* GrCombineOther_t */
#define GR_COMBINE_OTHER_ITERATED  0
#define GR_COMBINE_OTHER_TEXTURE   1
#define GR_COMBINE_OTHER_CONSTANT  2
/* Naming no other source still selects the constant colour. It does no harm with a function such
   as LOCAL, which does not read the other input. */
#define GR_COMBINE_OTHER_NONE      GR_COMBINE_OTHER_CONSTANT

/* GrColorCombineFnc_t, for guColorCombineFunction */
#define GR_COLORCOMBINE_ZERO                           0
#define GR_COLORCOMBINE_CCRGB                          1
#define GR_COLORCOMBINE_ITRGB                          2
#define GR_COLORCOMBINE_ITRGB_DELTA0                   3
#define GR_COLORCOMBINE_DECAL_TEXTURE                  4
#define GR_COLORCOMBINE_TEXTURE_TIMES_CCRGB            5
#define GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB            6
#define GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_DELTA0     7
#define GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA  8
#define GR_COLORCOMBINE_TEXTURE_TIMES_ALPHA            9
#define GR_COLORCOMBINE_TEXTURE_TIMES_ALPHA_ADD_ITRGB  10
#define GR_COLORCOMBINE_TEXTURE_ADD_ITRGB              11
#define GR_COLORCOMBINE_TEXTURE_SUB_ITRGB              12
#define GR_COLORCOMBINE_CCRGB_BLEND_ITRGB_ON_TEXALPHA  13
#define GR_COLORCOMBINE_DIFF_SPEC_A                    14
/* This value needs two combine calls, which is why ColorCombineCalls has room for two argument
   sets. Code that expands these values has to go by its count and not assume one call. */
#define GR_COLORCOMBINE_DIFF_SPEC_B                    15
/* Also the fallback in colorCombineFunctionCalls for a number outside the list, so an unknown
   value is treated like 16 rather than rejected. */
#define GR_COLORCOMBINE_ONE                            16

/* GrAlphaSource_t, for guAlphaSource */
#define GR_ALPHASOURCE_CC_ALPHA                            0
#define GR_ALPHASOURCE_ITERATED_ALPHA                      1
#define GR_ALPHASOURCE_TEXTURE_ALPHA                       2
#define GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA  3

/* GrTextureCombineFnc_t, for grTexCombineFunction */
#define GR_TEXTURECOMBINE_ZERO            0
/* This numbering is separate from GrCombineFunction_t: 3 is ADD here but SCALE_OTHER there. Both
   types are FxI32, so passing a number to the wrong entry point compiles without a warning. */
#define GR_TEXTURECOMBINE_DECAL           1
#define GR_TEXTURECOMBINE_OTHER           2
#define GR_TEXTURECOMBINE_ADD             3
#define GR_TEXTURECOMBINE_MULTIPLY        4
#define GR_TEXTURECOMBINE_SUBTRACT        5
#define GR_TEXTURECOMBINE_DETAIL          6
#define GR_TEXTURECOMBINE_DETAIL_OTHER    7
#define GR_TEXTURECOMBINE_TRILINEAR_ODD   8
#define GR_TEXTURECOMBINE_TRILINEAR_EVEN  9
#define GR_TEXTURECOMBINE_ONE             10

/* GrAlphaBlendFnc_t. 2, 6 and 15 mean different factors as source and as
 * destination, hence the paired names. */
#define GR_BLEND_ZERO                 0
#define GR_BLEND_SRC_ALPHA            1
/* A translation to Direct3D must know which side it is working on: 2 becomes D3DBLEND_SRCCOLOR as
   destination and D3DBLEND_DESTCOLOR as source. One shared lookup table would get one of the two
   wrong. */
#define GR_BLEND_SRC_COLOR            2  /* as destination factor */
#define GR_BLEND_DST_COLOR            2  /* as source factor */
#define GR_BLEND_DST_ALPHA            3
#define GR_BLEND_ONE                  4
#define GR_BLEND_ONE_MINUS_SRC_ALPHA  5
#define GR_BLEND_ONE_MINUS_SRC_COLOR  6  /* as destination factor */
#define GR_BLEND_ONE_MINUS_DST_COLOR  6  /* as source factor */
#define GR_BLEND_ONE_MINUS_DST_ALPHA  7
/* The numbers from 8 to 14 have no name here, so a table indexed by factor needs a gap or a
   separate test for 15. */
#define GR_BLEND_ALPHA_SATURATE       15 /* as source factor */
#define GR_BLEND_PREFOG_COLOR         15 /* as destination factor */

/* GrCullMode_t */
#define GR_CULL_DISABLE   0
/* Negative and positive refer to the signed area of the triangle. Mirroring y turns the sign over:
   (0,0), (1,0), (0,1) has area 1/2, and with y negated it has -1/2. A change of origin therefore
   changes which faces a mode removes, unless the mode is swapped too. */
#define GR_CULL_NEGATIVE  1
#define GR_CULL_POSITIVE  2

/* GrDepthBufferMode_t; the bias modes compare against the depth bias. */
#define GR_DEPTHBUFFER_DISABLE                  0
#define GR_DEPTHBUFFER_ZBUFFER                  1
#define GR_DEPTHBUFFER_WBUFFER                  2
#define GR_DEPTHBUFFER_ZBUFFER_COMPARE_TO_BIAS  3
#define GR_DEPTHBUFFER_WBUFFER_COMPARE_TO_BIAS  4

/* GrDitherMode_t */
#define GR_DITHER_DISABLE  0
#define GR_DITHER_2x2      1
#define GR_DITHER_4x4      2

/* GrFogMode_t: a mode plus the two flag bits, which only drawing reads. */
#define GR_FOG_DISABLE              0
#define GR_FOG_WITH_ITERATED_ALPHA  1
#define GR_FOG_WITH_TABLE           2
/* The flag is or-ed into the mode: fog from the table with this flag is 0x102. Mask with 0xFF
   before comparing against a mode, because 0x102 == GR_FOG_WITH_TABLE is false. */
#define GR_FOG_MULT2                0x100
#define GR_FOG_ADD2                 0x200

/* GrChromakeyMode_t */
#define GR_CHROMAKEY_DISABLE  0
#define GR_CHROMAKEY_ENABLE   1

/* GrHint_t */
#define GR_HINT_STWHINT  0

/* GrSstType */
#define GR_SSTTYPE_VOODOO  0

/* GrLock_t; NOIDLE may be or-ed into either type. */
#define GR_LFB_READ_ONLY   0
/* READ_ONLY is 0 and has no bit of its own, so a read lock is recognised by this bit being clear. */
#define GR_LFB_WRITE_ONLY  1
/* A write lock with this flag is 0x11. Remove the flag before comparing the type with READ_ONLY or
   WRITE_ONLY, or an exact comparison fails. */
#define GR_LFB_NOIDLE      0x10

/* GrLfbWriteMode_t. The 888, 8888 and *_DEPTH modes use 4 bytes per pixel,
 * all others 2. */
#define GR_LFBWRITEMODE_565         0
#define GR_LFBWRITEMODE_555         1
#define GR_LFBWRITEMODE_1555        2
#define GR_LFBWRITEMODE_888         4
/* A row of 640 pixels takes 2560 bytes in a 4-byte mode and 1280 in a 2-byte mode, so the mode has
   to be known before a pixel address is worked out. */
#define GR_LFBWRITEMODE_8888        5
/* The three depth modes are the plain 565, 555 and 1555 modes plus 12: 0 becomes 12, 1 becomes 13,
   2 becomes 14. Their 4 bytes hold 16 bits of colour and 16 bits of depth. */
#define GR_LFBWRITEMODE_565_DEPTH   12
#define GR_LFBWRITEMODE_555_DEPTH   13
#define GR_LFBWRITEMODE_1555_DEPTH  14
#define GR_LFBWRITEMODE_ZA16        15  /* depth and alpha; never merged */
#define GR_LFBWRITEMODE_ANY         0xFF

/* GrLfbSrcFmt_t: same numbers as the write modes. */
#define GR_LFB_SRC_FMT_565         0
/* These are the numbers of the write modes, so helpers such as bytes per pixel can serve both. If
   one list changes, the other has to follow. */
#define GR_LFB_SRC_FMT_555         1
#define GR_LFB_SRC_FMT_1555        2
#define GR_LFB_SRC_FMT_888         4
#define GR_LFB_SRC_FMT_8888        5
#define GR_LFB_SRC_FMT_565_DEPTH   12
#define GR_LFB_SRC_FMT_555_DEPTH   13
#define GR_LFB_SRC_FMT_1555_DEPTH  14
#define GR_LFB_SRC_FMT_ZA16        15

/* GrTextureFormat_t. Below 8: one byte per texel, from 8 on: two. */
#define GR_TEXFMT_RGB_332             0
/* YIQ texels, here and in AYIQ_8422, are decoded through an NCC table. The same texel bytes give
   other colours when another table is in force, so decoded texels depend on the table as well as
   on the data. */
#define GR_TEXFMT_YIQ_422             1
#define GR_TEXFMT_ALPHA_8             2
#define GR_TEXFMT_INTENSITY_8         3
#define GR_TEXFMT_ALPHA_INTENSITY_44  4
/* The texel is an index into the 256-entry palette. P_8 and AP_88 share that dependence, so texels
   decoded earlier go stale when the palette changes. */
#define GR_TEXFMT_P_8                 5
/* Numbers 6 and 7 are unused, which lets format < 8 stand for one byte per texel. A 256x256 level
   takes 65536 bytes as P_8 and 131072 as AP_88. */
#define GR_TEXFMT_ARGB_8332           8
#define GR_TEXFMT_AYIQ_8422           9
#define GR_TEXFMT_RGB_565             10
#define GR_TEXFMT_ARGB_1555           11
#define GR_TEXFMT_ARGB_4444           12
#define GR_TEXFMT_ALPHA_INTENSITY_88  13
#define GR_TEXFMT_AP_88               14

/* GrLOD_t: level l is 256 >> l texels on its longer side. */
#define GR_LOD_256  0
#define GR_LOD_128  1
#define GR_LOD_64   2
#define GR_LOD_32   3
#define GR_LOD_16   4
#define GR_LOD_8    5
#define GR_LOD_4    6
#define GR_LOD_2    7
/* The number rises as the level shrinks, so a small level has a larger number than a large one and
   a loop over a chain counts up from largeLod to smallLod. The full range 0 to 8 is nine levels;
   for a square texture that is 65536 + 16384 + ... + 1 = 87381 texels. */
#define GR_LOD_1    8

/* GrAspectRatio_t, width x height */
#define GR_ASPECT_8x1  0
#define GR_ASPECT_4x1  1
#define GR_ASPECT_2x1  2
/* Value 3 is the middle: below it the texture is wider than high, above it higher than wide. The
   shorter side is the longer one shifted right by the distance from 3. Level GR_LOD_16 at 4x1
   (value 1) is 16 wide and 16 >> 2 = 4 high. */
#define GR_ASPECT_1x1  3
#define GR_ASPECT_1x2  4
#define GR_ASPECT_1x4  5
/* At the small levels the shift runs out: GR_LOD_2 gives 2 >> 3 = 0 for the shorter side, so a
   size calculation has to keep it at one texel at least. */
#define GR_ASPECT_1x8  6

/* GrTextureClampMode_t */
#define GR_TEXTURECLAMP_WRAP   0
#define GR_TEXTURECLAMP_CLAMP  1

/* GrTextureFilterMode_t; any non-zero mode filters linearly. */
#define GR_TEXTUREFILTER_POINT_SAMPLED  0
#define GR_TEXTUREFILTER_BILINEAR       1

/* GrMipMapMode_t */
#define GR_MIPMAP_DISABLE         0
#define GR_MIPMAP_NEAREST         1
#define GR_MIPMAP_NEAREST_DITHER  2

/* Even/odd level masks of the texture downloads and size queries. */
#define GR_MIPMAPLEVELMASK_EVEN  1
#define GR_MIPMAPLEVELMASK_ODD   2
/* The two masks or-ed together. Parity is that of the level number: even covers levels 0, 2, 4, 6
   and 8 (256, 64, 16, 4 and 1 texels), odd covers 1, 3, 5 and 7. */
#define GR_MIPMAPLEVELMASK_BOTH  3

/* GrNCCTable_t: 0 selects table 0, anything else table 1. */
#define GR_NCCTABLE_NCC0  0
#define GR_NCCTABLE_NCC1  1

/* GrTexTable_t */
#define GR_TEXTABLE_NCC0     0
#define GR_TEXTABLE_NCC1     1
/* Values 0 and 1 mean the data is a GuNccTable of 112 bytes and 2 means a GuTexPalette of 1024.
   The calls take a plain const void pointer, so the type argument is what tells how much is behind
   it. */
#define GR_TEXTABLE_PALETTE  2

/* GrMipMapId_t */
#define GR_NULL_MIPMAP_HANDLE  ((GrMipMapId_t)-1)

/* ------------------------------------------------------------------------ */
/* Records                                                                   */
/* ------------------------------------------------------------------------ */

typedef struct {
    /* Texture coordinates come divided by w because the quotient is linear across the screen. The
       real coordinate is the quotient divided by 1/w: for s 128 at w 4, sow is 32, oow is 0.25,
       and 32 / 0.25 gives 128 again. */
    float sow; /* s / w */
    float tow; /* t / w */
    float oow; /* 1 / w as this TMU sees it */
} GrTmuVertex;

/* Programs build these records themselves and pass arrays of them, so the layout is part of the
   binary interface. A field added or moved here would make the library read the wrong floats from
   programs already compiled. */
typedef struct {
    float x, y, z;
    /* Colours are floats on a 0 to 255 scale, not 0 to 1; alpha further down uses the same scale. */
    float r, g, b;
    /* Larger means nearer: z 1 gives 65535 and z 65535 gives 1. A program that stores this value
       as depth therefore passes GREATER or GEQUAL to keep the nearest pixel. */
    float ooz;   /* 65535 / z */
    float a;
    float oow;   /* 1 / w */
    /* The record has room for two units although GR_TMU0 is the one that exists. Programs are
       compiled with both, and dropping the second would shrink the vertex from 60 to 48 bytes and
       break the stride of vertex arrays. */
    GrTmuVertex tmuvtx[GLIDE_NUM_TMU];
} GrVertex;

GLIDE_STATIC_ASSERT(sizeof(GrVertex) == 60, "GrVertex is 60 bytes");
GLIDE_STATIC_ASSERT(offsetof(GrVertex, x) == 0, "GrVertex.x");
GLIDE_STATIC_ASSERT(offsetof(GrVertex, y) == 4, "GrVertex.y");
GLIDE_STATIC_ASSERT(offsetof(GrVertex, z) == 8, "GrVertex.z");
GLIDE_STATIC_ASSERT(offsetof(GrVertex, r) == 12, "GrVertex.r");
GLIDE_STATIC_ASSERT(offsetof(GrVertex, g) == 16, "GrVertex.g");
GLIDE_STATIC_ASSERT(offsetof(GrVertex, b) == 20, "GrVertex.b");
GLIDE_STATIC_ASSERT(offsetof(GrVertex, ooz) == 24, "GrVertex.ooz");
GLIDE_STATIC_ASSERT(offsetof(GrVertex, a) == 28, "GrVertex.a");
GLIDE_STATIC_ASSERT(offsetof(GrVertex, oow) == 32, "GrVertex.oow");
/* Nine floats come first, 9 x 4 = 36 bytes. The two TMU parts of 12 bytes each then end at 60, the
   size checked above. */
GLIDE_STATIC_ASSERT(offsetof(GrVertex, tmuvtx) == 36, "GrVertex.tmuvtx");
GLIDE_STATIC_ASSERT(sizeof(GrTmuVertex) == 12, "GrTmuVertex is 12 bytes");

/* Snapshot buffer of grGlideGetState / grGlideSetState. Opaque to the
 * application; we copy our 304-byte state record into its start and never
 * touch the rest. */
#define GR_STATE_SIZE 312
typedef struct {
    /* 312 / 4 = 78 words. Using 32-bit words rather than bytes gives the buffer 4-byte alignment,
       and the size must stay a multiple of 4 or the division would cut it short. */
    FxU32 opaque[GR_STATE_SIZE / 4];
} GrState;

GLIDE_STATIC_ASSERT(sizeof(GrState) == GR_STATE_SIZE, "GrState is 312 bytes");
/* The snapshot leaves 8 of the 312 bytes unused. The buffer belongs to the program and cannot
   grow, so a state record above 312 bytes would write past its end; this number has to follow the
   size of the record. */
GLIDE_STATIC_ASSERT(sizeof(GrState) >= 304, "GrState holds the state record");

/* Hardware description. Only the first 32 bytes (one board, its first TMU)
 * are ever written; applications may pass a larger record of their own. */
typedef struct {
    FxI32 tmuRev;
    FxI32 tmuRam; /* MB */
} GrTMUConfig_t;

typedef struct {
    FxI32  fbRam;    /* MB */
    FxI32  fbiRev;
    FxI32  nTexelfx; /* number of TMUs */
    FxBool sliDetect;
    /* Each unit's entry takes 8 bytes, so the first ends 32 bytes into GrHwConfiguration and the
       second lies beyond the part that is written. Programs cannot rely on values in the second
       entry. */
    GrTMUConfig_t tmuConfig[GLIDE_NUM_TMU];
} GrVoodooConfig_t;

typedef struct {
    FxI32 num_sst;
    struct {
        GrSstType type;
        union {
            /* A union with a single member adds no bytes, but it keeps the member path
               sstBoard.VoodooConfig that program sources use. */
            GrVoodooConfig_t VoodooConfig;
        } sstBoard;
    } SSTs[1];
} GrHwConfiguration;

GLIDE_STATIC_ASSERT(offsetof(GrHwConfiguration, num_sst) == 0, "num_sst");
/* The member path goes through an array index and nested records, a form of offsetof that the
   common compilers accept. */
GLIDE_STATIC_ASSERT(offsetof(GrHwConfiguration, SSTs[0].type) == 4, "SSTs[0].type");
GLIDE_STATIC_ASSERT(offsetof(GrHwConfiguration, SSTs[0].sstBoard.VoodooConfig.fbRam) == 8, "fbRam");
GLIDE_STATIC_ASSERT(offsetof(GrHwConfiguration, SSTs[0].sstBoard.VoodooConfig.fbiRev) == 12, "fbiRev");
GLIDE_STATIC_ASSERT(offsetof(GrHwConfiguration, SSTs[0].sstBoard.VoodooConfig.nTexelfx) == 16, "nTexelfx");
GLIDE_STATIC_ASSERT(offsetof(GrHwConfiguration, SSTs[0].sstBoard.VoodooConfig.sliDetect) == 20, "sliDetect");
GLIDE_STATIC_ASSERT(offsetof(GrHwConfiguration, SSTs[0].sstBoard.VoodooConfig.tmuConfig[0].tmuRev) == 24, "tmuRev");
/* The last field that is written: 28 + 4 = 32 bytes, the limit stated at the record. */
GLIDE_STATIC_ASSERT(offsetof(GrHwConfiguration, SSTs[0].sstBoard.VoodooConfig.tmuConfig[0].tmuRam) == 28, "tmuRam");

typedef struct {
    FxU32 pixelsIn;
    FxU32 chromaFail;
    FxU32 zFuncFail;
    FxU32 aFuncFail;
    FxU32 pixelsOut;
} GrSstPerfStats_t;

/* Five 32-bit counters, 5 x 4 bytes. The program supplies the memory, so a sixth counter would
   write past records built with this layout. */
GLIDE_STATIC_ASSERT(sizeof(GrSstPerfStats_t) == 20, "GrSstPerfStats_t is 20 bytes");

/* Filled by grLfbLock. */
typedef struct {
    FxU32              size;          /* set by the application, left alone */
    /* Address of the first pixel of the locked buffer, for use until the matching grLfbUnlock. */
    void              *lfbPtr;
    /* Distance from one row to the next, which may be more than width times pixel size. Step
       between rows with this value, not with the width. */
    FxU32              strideInBytes;
    GrLfbWriteMode_t   writeMode;
    GrOriginLocation_t origin;
} GrLfbInfo_t;

#if GLIDE_PTR32
/* Five 4-byte fields. With 8-byte pointers the record grows, so these checks are left to the
   32-bit build. */
GLIDE_STATIC_ASSERT(sizeof(GrLfbInfo_t) == 20, "GrLfbInfo_t is 20 bytes");
GLIDE_STATIC_ASSERT(offsetof(GrLfbInfo_t, size) == 0, "GrLfbInfo_t.size");
GLIDE_STATIC_ASSERT(offsetof(GrLfbInfo_t, lfbPtr) == 4, "GrLfbInfo_t.lfbPtr");
GLIDE_STATIC_ASSERT(offsetof(GrLfbInfo_t, strideInBytes) == 8, "GrLfbInfo_t.strideInBytes");
GLIDE_STATIC_ASSERT(offsetof(GrLfbInfo_t, writeMode) == 12, "GrLfbInfo_t.writeMode");
GLIDE_STATIC_ASSERT(offsetof(GrLfbInfo_t, origin) == 16, "GrLfbInfo_t.origin");
#endif

typedef struct {
    /* The small level has the larger number: a chain from 256 down to 1 has smallLod 8 and
       largeLod 0. A loop that expects smallLod to be the lower value would not run. */
    GrLOD_t           smallLod;
    GrLOD_t           largeLod;
    GrAspectRatio_t   aspectRatio;
    GrTextureFormat_t format;
    /* Four 4-byte fields come first, so the pointer sits at offset 16 with 4-byte and with 8-byte
       pointers; the record's total size is what differs. */
    void             *data;
} GrTexInfo;

/* NCC (YIQ) decoding table as applications pass it. */
typedef struct {
    /* Indexed by the top four bits of a YIQ texel; the next two bits pick the iRGB row and the
       last two the qRGB row. Texel 0xB6 is 1011 01 10: y 11, i 1, q 2. */
    FxU8  yRGB[16];
    /* Signed offsets per red, green and blue, added to the yRGB value together with the qRGB ones.
       The sum can leave the byte range, so it has to be clamped: 200 + 40 + 30 = 270 becomes 255. */
    FxI16 iRGB[4][3];
    FxI16 qRGB[4][3];
    /* The twelve words are not read, but they have to stay: they bring the table to 64 + 48 = 112
       bytes, the size programs allocate and copy. */
    FxU32 packed_data[12]; /* hardware form; we decode from the arrays above */
} GuNccTable;

GLIDE_STATIC_ASSERT(sizeof(GuNccTable) == 112, "GuNccTable is 112 bytes");
GLIDE_STATIC_ASSERT(offsetof(GuNccTable, yRGB) == 0, "GuNccTable.yRGB");
GLIDE_STATIC_ASSERT(offsetof(GuNccTable, iRGB) == 16, "GuNccTable.iRGB");
GLIDE_STATIC_ASSERT(offsetof(GuNccTable, qRGB) == 40, "GuNccTable.qRGB");
GLIDE_STATIC_ASSERT(offsetof(GuNccTable, packed_data) == 64, "GuNccTable.packed_data");

/* 256 entries of 0x??RRGGBB; the top byte is never used. */
typedef struct {
    /* Indexed directly by a texel byte, so 256 entries cover the whole index range and no bounds
       check is needed. For AP_88 texels the alpha comes from the texel's own upper byte. */
    FxU32 data[256];
} GuTexPalette;

GLIDE_STATIC_ASSERT(sizeof(GuTexPalette) == 1024, "GuTexPalette is 1024 bytes");

/* The union has the size of the palette, 1024 bytes; an NCC table uses the first 112. Nothing in
   it says which member is in use, so that has to come from the texture format. */
typedef union {
    GuNccTable   nccTable;
    GuTexPalette palette;
} GuTexTable;

GLIDE_STATIC_ASSERT(sizeof(GuTexTable) == 1024, "GuTexTable is 1024 bytes");

/* Description of a utility-allocated mipmap; guTexGetMipMapInfo hands out a
 * pointer to our copy. */
typedef struct {
    FxI32                 sst;
    FxBool                valid;
    FxI32                 width;
    FxI32                 height;
    GrAspectRatio_t       aspect_ratio;
    /* Five 4-byte fields end at offset 20. A 4-byte pointer fits right there, while an 8-byte one
       is aligned to 24 and moves the later fields, which is why the offsets up to aspect_ratio are
       checked in every build and the rest in the 32-bit one. */
    void                 *data;
    GrTextureFormat_t     format;
    GrMipMapMode_t        mipmap_mode;
    /* Magnification comes before minification here, while guTexAllocateMemory,
       guTexChangeAttributes and grTexFilterMode take the minification mode first. Both have the
       same type, so a copy made by position swaps the filters without a compiler message. */
    GrTextureFilterMode_t magfilter_mode;
    GrTextureFilterMode_t minfilter_mode;
    GrTextureClampMode_t  s_clamp_mode;
    GrTextureClampMode_t  t_clamp_mode;
    FxU32                 tLOD;
    FxU32                 tTextureMode;
    FxU32                 lod_bias;      /* always 0 */
    GrLOD_t               lod_min;
    GrLOD_t               lod_max;
    FxI32                 tmu;
    FxU32                 odd_even_mask;
    FxU32                 tmu_base_address;
    FxBool                trilinear;
    /* The table is embedded, not pointed to, so it has to be copied in whole: it starts at 84 and
       its 112 bytes end the record at 196. */
    GuNccTable            ncc_table;
} GrMipMapInfo;

GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, sst) == 0, "GrMipMapInfo.sst");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, valid) == 4, "GrMipMapInfo.valid");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, width) == 8, "GrMipMapInfo.width");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, height) == 12, "GrMipMapInfo.height");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, aspect_ratio) == 16, "GrMipMapInfo.aspect_ratio");
#if GLIDE_PTR32
GLIDE_STATIC_ASSERT(sizeof(GrMipMapInfo) == 196, "GrMipMapInfo is 196 bytes");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, data) == 20, "GrMipMapInfo.data");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, format) == 24, "GrMipMapInfo.format");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, mipmap_mode) == 28, "GrMipMapInfo.mipmap_mode");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, magfilter_mode) == 32, "GrMipMapInfo.magfilter_mode");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, minfilter_mode) == 36, "GrMipMapInfo.minfilter_mode");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, s_clamp_mode) == 40, "GrMipMapInfo.s_clamp_mode");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, t_clamp_mode) == 44, "GrMipMapInfo.t_clamp_mode");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, tLOD) == 48, "GrMipMapInfo.tLOD");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, tTextureMode) == 52, "GrMipMapInfo.tTextureMode");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, lod_bias) == 56, "GrMipMapInfo.lod_bias");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, lod_min) == 60, "GrMipMapInfo.lod_min");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, lod_max) == 64, "GrMipMapInfo.lod_max");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, tmu) == 68, "GrMipMapInfo.tmu");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, odd_even_mask) == 72, "GrMipMapInfo.odd_even_mask");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, tmu_base_address) == 76, "GrMipMapInfo.tmu_base_address");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, trilinear) == 80, "GrMipMapInfo.trilinear");
GLIDE_STATIC_ASSERT(offsetof(GrMipMapInfo, ncc_table) == 84, "GrMipMapInfo.ncc_table");
#endif

/* 3DF texture file, as gu3dfGetInfo / gu3dfLoad fill it. */
typedef struct {
    FxU32             width;
    FxU32             height;
    GrLOD_t           small_lod;
    GrLOD_t           large_lod;
    GrAspectRatio_t   aspect_ratio;
    GrTextureFormat_t format;
} Gu3dfHeader;

typedef struct {
    Gu3dfHeader header;
    /* The union takes 1024 bytes even for a format that needs no table, so the data pointer after
       it stays at 24 + 1024 = 1048. */
    GuTexTable  table;
    /* Because null has a meaning, a program has to set this field before gu3dfLoad. Left
       uninitialised, it would look like a buffer of the program's own. */
    void       *data;         /* null: gu3dfLoad allocates the texel buffer */
    /* With its own buffer, a program allocates this many bytes between gu3dfGetInfo and gu3dfLoad. */
    FxU32       mem_required;
} Gu3dfInfo;

GLIDE_STATIC_ASSERT(sizeof(Gu3dfHeader) == 24, "Gu3dfHeader is 24 bytes");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, header.width) == 0, "Gu3dfInfo.header.width");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, header.height) == 4, "Gu3dfInfo.header.height");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, header.small_lod) == 8, "Gu3dfInfo.header.small_lod");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, header.large_lod) == 12, "Gu3dfInfo.header.large_lod");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, header.aspect_ratio) == 16, "Gu3dfInfo.header.aspect_ratio");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, header.format) == 20, "Gu3dfInfo.header.format");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, table) == 24, "Gu3dfInfo.table");
/* Offsets inside the table move by the 24-byte header: iRGB at 16 becomes 40, qRGB at 40 becomes
   64 and packed_data at 64 becomes 88. */
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, table.nccTable.iRGB) == 40, "Gu3dfInfo.table iRGB");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, table.nccTable.qRGB) == 64, "Gu3dfInfo.table qRGB");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, table.nccTable.packed_data) == 88, "Gu3dfInfo.table packed_data");
#if GLIDE_PTR32
/* 1048 + 4 for the pointer + 4 for the byte count = 1056. */
GLIDE_STATIC_ASSERT(sizeof(Gu3dfInfo) == 1056, "Gu3dfInfo is 1056 bytes");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, data) == 1048, "Gu3dfInfo.data");
GLIDE_STATIC_ASSERT(offsetof(Gu3dfInfo, mem_required) == 1052, "Gu3dfInfo.mem_required");
#endif

/* ------------------------------------------------------------------------ */
/* Entry points                                                              */
/* ------------------------------------------------------------------------ */

/* Every argument occupies one 32-bit stack slot, including the 8- and
 * 16-bit ones, so the export name carries 4 bytes per argument. Entry
 * points that only log are declared with a 32-bit result of 0, so a caller
 * that reads one gets FXFALSE / zero / null. Their argument types are kept
 * as plain FxU32 where we never look at them. */

#ifdef __cplusplus
extern "C" {
#endif

/* --- Glide state snapshot ---------------------------------------------- */
void   FX_CALL grGlideGetState(GrState *state);
/* Takes back a snapshot made by grGlideGetState. The bytes have no meaning outside the library, so
   a buffer filled in some other way must not be passed. */
void   FX_CALL grGlideSetState(const GrState *state);

/* --- Library, window and device ----------------------------------------- */
void   FX_CALL grGlideInit(void);
/* The window handle is a plain 32-bit number because this header does without windows.h. Seven
   arguments make the export name _grSstWinOpen@28. The colour format given here governs how later
   packed colours are read, so a program that builds them for another byte order gets channels
   swapped. */
FxBool FX_CALL grSstWinOpen(FxU32 hWnd,
                            GrScreenResolution_t resolution,
                            GrScreenRefresh_t refresh,
                            GrColorFormat_t colorFormat,
                            GrOriginLocation_t origin,
                            FxI32 nColBuffers,
                            FxI32 nAuxBuffers);
/* Counterpart of grSstWinOpen. The usual order is grGlideInit, grSstWinOpen, drawing,
   grSstWinClose, grGlideShutdown. */
void   FX_CALL grSstWinClose(void);
void   FX_CALL grGlideShutdown(void);

/* --- Buffers and presentation ------------------------------------------- */
void   FX_CALL grBufferClear(GrColor_t color, GrAlpha_t alpha, FxU16 depth);
void   FX_CALL grBufferSwap(FxI32 swapInterval);
void   FX_CALL grRenderBuffer(GrBuffer_t buffer);
FxBool FX_CALL grSstVRetraceOn(void);

/* --- Queries, statistics, inert core calls ------------------------------ */
void   FX_CALL grGlideGetVersion(char *version);
FxU32  FX_CALL grGlideShamelessPlug(FxBool on);
FxU32  FX_CALL grSstScreenWidth(void);
FxU32  FX_CALL grSstScreenHeight(void);
FxBool FX_CALL grSstControl(FxU32 code);
FxU32  FX_CALL grSstConfigPipeline(FxU32 a, FxU32 b, FxU32 c);
FxU32  FX_CALL grSstStatus(void);
void   FX_CALL grSstPerfStats(GrSstPerfStats_t *stats);
FxU32  FX_CALL grSstResetPerfStats(void);
FxU32  FX_CALL grSstVideoLine(void);
FxU32  FX_CALL grSstVidMode(FxU32 a, FxU32 b);
FxBool FX_CALL grSstIsBusy(void);
FxBool FX_CALL grSstQueryBoards(GrHwConfiguration *hwConfig);
FxBool FX_CALL grSstQueryHardware(GrHwConfiguration *hwConfig);
FxU32  FX_CALL grSstSelect(FxI32 whichSst);
FxU32  FX_CALL grSstIdle(void);
void   FX_CALL grSstOrigin(GrOriginLocation_t origin);
FxI32  FX_CALL grBufferNumPending(void);
FxU32  FX_CALL grErrorSetCallback(GrErrorCallbackFnc_t callback);
void   FX_CALL grTriStats(FxU32 *trisProcessed, FxU32 *trisDrawn);
FxU32  FX_CALL grResetTriStats(void);
FxU32  FX_CALL grCheckForRoom(FxI32 n);
/* Sixteen unnamed slots of 4 bytes, so the export name ends in @64. Under stdcall the called
   function removes its arguments from the stack, so the count has to be right even for a call that
   ignores their values. */
FxU32  FX_CALL ConvertAndDownloadRle(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3,
                                     FxU32 a4, FxU32 a5, FxU32 a6, FxU32 a7,
                                     FxU32 a8, FxU32 a9, FxU32 a10, FxU32 a11,
                                     FxU32 a12, FxU32 a13, FxU32 a14, FxU32 a15);

/* --- Splash screen ------------------------------------------------------ */
void   FX_CALL grSplash(float x, float y, float width, float height, FxU32 frame);

/* --- Depth, culling, clip window ---------------------------------------- */
void   FX_CALL grCullMode(GrCullMode_t mode);
/* The lower bounds are inside the window and the upper ones outside, so a full 640x480 screen is
   0, 0, 640, 480. The window is kept in the device viewport, which bindRenderTarget sets again
   after a change of target. */
void   FX_CALL grClipWindow(FxU32 minx, FxU32 miny, FxU32 maxx, FxU32 maxy);
/* The level is 16 bits wide but arrives in a full 32-bit stack slot. The type is signed so that a
   bias can go either way. */
void   FX_CALL grDepthBiasLevel(FxI16 level);
void   FX_CALL grDepthBufferFunction(GrCmpFnc_t function);
void   FX_CALL grDepthBufferMode(GrDepthBufferMode_t mode);
void   FX_CALL grDepthMask(FxBool enable);

/* --- Blending, alpha test, dithering ------------------------------------ */
void   FX_CALL grAlphaBlendFunction(GrAlphaBlendFnc_t rgb_sf, GrAlphaBlendFnc_t rgb_df,
                                    GrAlphaBlendFnc_t alpha_sf, GrAlphaBlendFnc_t alpha_df);
void   FX_CALL grAlphaTestFunction(GrCmpFnc_t function);
/* The reference works together with grAlphaTestFunction; with GEQUAL and 128, pixels of alpha 128
   to 255 pass. With 8 bits used, 0x180 counts as 128. */
void   FX_CALL grAlphaTestReferenceValue(GrAlpha_t value);
void   FX_CALL grDitherMode(GrDitherMode_t mode);

/* --- Constant colour, colour mask, gamma -------------------------------- */
void   FX_CALL grGammaCorrectionValue(float value);
void   FX_CALL grConstantColorValue(GrColor_t value);
/* Alpha comes first whatever colour format the window was opened with, since nothing is packed
   here. The parts are on the 0 to 255 scale, like vertex colours. */
void   FX_CALL grConstantColorValue4(float a, float r, float g, float b);
void   FX_CALL grColorMask(FxBool rgb, FxBool alpha);

/* --- Fog ---------------------------------------------------------------- */
void   FX_CALL grFogColorValue(GrColor_t fogcolor);
void   FX_CALL grFogMode(GrFogMode_t mode);
/* An array parameter is a pointer in C and C++, so the 64 in the brackets is not checked. The
   caller must supply 64 readable bytes. */
void   FX_CALL grFogTable(const GrFog_t table[GR_FOG_TABLE_SIZE]);
/* The w scale of the fog table is not linear: w doubles with every four entries, so entry 0 stands
   for w 1, entry 4 for 2 and entry 8 for 4. The near range gets the finest steps. */
float  FX_CALL guFogTableIndexToW(FxI32 i);
void   FX_CALL guFogGenerateLinear(GrFog_t fogtable[GR_FOG_TABLE_SIZE], float nearW, float farW);
/* Fog grows as 1 - e^(-density x w). Where density x w is 0.5 the share of fog is about 0.39. */
void   FX_CALL guFogGenerateExp(GrFog_t fogtable[GR_FOG_TABLE_SIZE], float density);
/* The product is squared before the exponential, so fog starts more slowly: at density x w 0.5 the
   share is about 0.22, and at 1 it equals that of guFogGenerateExp, about 0.63. */
void   FX_CALL guFogGenerateExp2(GrFog_t fogtable[GR_FOG_TABLE_SIZE], float density);

/* --- Hints, chroma key, effect reset ------------------------------------ */
void   FX_CALL grHints(GrHint_t type, FxU32 hintMask);
/* A packed colour, so its bytes are read in the format chosen at grSstWinOpen. It takes effect
   while grChromakeyMode is enabled. */
void   FX_CALL grChromakeyValue(GrColor_t value);
void   FX_CALL grChromakeyMode(GrChromakeyMode_t mode);
void   FX_CALL grDisableAllEffects(void);

/* --- Colour and alpha combine ------------------------------------------- */
void   FX_CALL grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor,
                              GrCombineLocal_t local, GrCombineOther_t other, FxBool invert);
/* The five arguments count as one set: a row of the alpha table has to match them together, so
   changing one can select a quite different stage setting. The order is the same as in
   grColorCombine. */
void   FX_CALL grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor,
                              GrCombineLocal_t local, GrCombineOther_t other, FxBool invert);
void   FX_CALL grAlphaControlsITRGBLighting(FxBool enable);
/* A shorthand for one or two grColorCombine calls, so it replaces the combine set before it, and a
   later grColorCombine replaces it in turn. */
void   FX_CALL guColorCombineFunction(GrColorCombineFnc_t function);
void   FX_CALL guAlphaSource(GrAlphaSource_t mode);

/* --- Texture combine ---------------------------------------------------- */
void   FX_CALL grTexCombine(GrChipID_t tmu,
                            GrCombineFunction_t rgb_function, GrCombineFactor_t rgb_factor,
                            GrCombineFunction_t alpha_function, GrCombineFactor_t alpha_factor,
                            FxBool rgb_invert, FxBool alpha_invert);
void   FX_CALL grTexCombineFunction(GrChipID_t tmu, GrTextureCombineFnc_t function);
void   FX_CALL guTexCombineFunction(GrChipID_t tmu, GrTextureCombineFnc_t function);

/* --- Drawing ------------------------------------------------------------ */
void   FX_CALL grDrawTriangle(const GrVertex *a, const GrVertex *b, const GrVertex *c);
/* nverts counts the entries of ilist, not of vlist, and the index values say how far vlist must
   reach: indices 0, 2, 7 need at least eight vertices. */
void   FX_CALL grDrawPolygon(FxI32 nverts, const FxI32 ilist[], const GrVertex vlist[]);
/* Takes the vertices in array order, 60 bytes apart. A convex polygon of n vertices covers n - 2
   triangles, so five vertices make three and fewer than three enclose no area. */
void   FX_CALL grDrawPolygonVertexList(FxI32 nverts, const GrVertex vlist[]);
void   FX_CALL grDrawPlanarPolygon(FxI32 nverts, const FxI32 ilist[], const GrVertex vlist[]);
void   FX_CALL grDrawPlanarPolygonVertexList(FxI32 nverts, const GrVertex vlist[]);
void   FX_CALL grAADrawPolygon(FxI32 nverts, const FxI32 ilist[], const GrVertex vlist[]);
void   FX_CALL grAADrawPolygonVertexList(FxI32 nverts, const GrVertex vlist[]);
/* One flag per edge, in the order ab, bc, ca, so an edge shared by two triangles can be left hard
   while the outline is smoothed. */
void   FX_CALL grAADrawTriangle(const GrVertex *a, const GrVertex *b, const GrVertex *c,
                                FxBool ab_antialias, FxBool bc_antialias, FxBool ca_antialias);
void   FX_CALL guDrawTriangleWithClip(const GrVertex *a, const GrVertex *b, const GrVertex *c);
void   FX_CALL guAADrawTriangleWithClip(const GrVertex *a, const GrVertex *b, const GrVertex *c);
void   FX_CALL guDrawPolygonVertexListWithClip(FxI32 nverts, const GrVertex vlist[]);
void   FX_CALL grDrawPoint(const GrVertex *pt);
void   FX_CALL grDrawLine(const GrVertex *v1, const GrVertex *v2);
void   FX_CALL grAADrawPoint(const GrVertex *pt);
void   FX_CALL grAADrawLine(const GrVertex *v1, const GrVertex *v2);

/* --- Texture downloads -------------------------------------------------- */
void   FX_CALL grTexDownloadMipMapLevelPartial(GrChipID_t tmu, FxU32 startAddress,
                                               GrLOD_t thisLod, GrLOD_t largeLod,
                                               GrAspectRatio_t aspectRatio,
                                               GrTextureFormat_t format, FxU32 evenOdd,
                                               const void *data, FxI32 start, FxI32 end);
/* startAddress belongs to the whole chain, and the level's own place follows from largeLod and
   thisLod. For a square 8-bit chain from 256 with both parities, level 64 comes after 65536 +
   16384 = 81920 bytes. */
void   FX_CALL grTexDownloadMipMapLevel(GrChipID_t tmu, FxU32 startAddress,
                                        GrLOD_t thisLod, GrLOD_t largeLod,
                                        GrAspectRatio_t aspectRatio,
                                        GrTextureFormat_t format, FxU32 evenOdd,
                                        const void *data);
void   FX_CALL grTexDownloadMipMap(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd,
                                   const GrTexInfo *info);

/* --- Palettes, NCC tables, texture source ------------------------------- */
void   FX_CALL grTexDownloadTable(GrChipID_t tmu, GrTexTable_t type, const void *data);
/* The range counts table entries and includes both ends, so 0 and 255 mean a whole palette. */
void   FX_CALL grTexDownloadTablePartial(GrChipID_t tmu, GrTexTable_t type, const void *data,
                                         FxI32 start, FxI32 end);
void   FX_CALL grTexNCCTable(GrChipID_t tmu, GrNCCTable_t table);
void   FX_CALL grTexSource(GrChipID_t tmu, FxU32 startAddress, FxU32 evenOdd,
                           const GrTexInfo *info);

/* --- Texture sampler state and memory queries --------------------------- */
void   FX_CALL grTexMipMapMode(GrChipID_t tmu, GrMipMapMode_t mode, FxBool lodBlend);
/* Minification first, the reverse of the field order in GrMipMapInfo. */
void   FX_CALL grTexFilterMode(GrChipID_t tmu, GrTextureFilterMode_t minFilterMode,
                               GrTextureFilterMode_t magFilterMode);
void   FX_CALL grTexClampMode(GrChipID_t tmu, GrTextureClampMode_t sClampMode,
                              GrTextureClampMode_t tClampMode);
void   FX_CALL grTexDetailControl(GrChipID_t tmu, int lodBias, FxU8 detailScale, float detailMax);
void   FX_CALL grTexLodBiasValue(GrChipID_t tmu, float bias);
void   FX_CALL grTexMultibase(GrChipID_t tmu, FxBool enable);
void   FX_CALL grTexMultibaseAddress(GrChipID_t tmu, FxU32 range, FxU32 startAddress,
                                     FxU32 evenOdd, const GrTexInfo *info);
FxU32  FX_CALL grTexMinAddress(GrChipID_t tmu);
FxU32  FX_CALL grTexMaxAddress(GrChipID_t tmu);
/* The small level comes first, as in GrTexInfo. The two arguments have the same type, so a swapped
   pair compiles. */
FxU32  FX_CALL grTexCalcMemRequired(GrLOD_t smallLod, GrLOD_t largeLod,
                                    GrAspectRatio_t aspectRatio, GrTextureFormat_t format);
FxU32  FX_CALL grTexTextureMemRequired(FxU32 evenOdd, const GrTexInfo *info);

/* --- Utility mipmap allocator ------------------------------------------- */
GrMipMapId_t  FX_CALL guTexAllocateMemory(GrChipID_t tmu, FxU8 evenOddMask,
                                          FxI32 width, FxI32 height,
                                          GrTextureFormat_t format, GrMipMapMode_t mmMode,
                                          GrLOD_t smallLod, GrLOD_t largeLod,
                                          GrAspectRatio_t aspectRatio,
                                          GrTextureClampMode_t sClampMode,
                                          GrTextureClampMode_t tClampMode,
                                          GrTextureFilterMode_t minFilterMode,
                                          GrTextureFilterMode_t magFilterMode,
                                          float lodBias, FxBool trilinear);
/* Takes the arguments of guTexAllocateMemory without the TMU, the even/odd mask, the LOD bias and
   the trilinear flag, so those stay out of its reach. */
FxBool        FX_CALL guTexChangeAttributes(GrMipMapId_t id, FxI32 width, FxI32 height,
                                            GrTextureFormat_t format, GrMipMapMode_t mmMode,
                                            GrLOD_t smallLod, GrLOD_t largeLod,
                                            GrAspectRatio_t aspectRatio,
                                            GrTextureClampMode_t sClampMode,
                                            GrTextureClampMode_t tClampMode,
                                            GrTextureFilterMode_t minFilterMode,
                                            GrTextureFilterMode_t magFilterMode);
void *        FX_CALL guTexCreateColorMipMap(void);
void          FX_CALL guTexSource(GrMipMapId_t id);
void          FX_CALL guTexDownloadMipMap(GrMipMapId_t id, const void *src,
                                          const GuNccTable *nccTable);
/* The source is a pointer to the caller's pointer, so that it can be moved on to the next level's
   data and the call repeated level by level. */
void          FX_CALL guTexDownloadMipMapLevel(GrMipMapId_t id, GrLOD_t lod,
                                               const void **src);
GrMipMapId_t  FX_CALL guTexGetCurrentMipMap(GrChipID_t tmu);
/* The result points into the library's own record. The program must not free it, and writing
   through it changes what the library holds. */
GrMipMapInfo *FX_CALL guTexGetMipMapInfo(GrMipMapId_t id);
FxU32         FX_CALL guTexMemQueryAvail(GrChipID_t tmu);
/* Drops the whole allocator at once, so ids handed out earlier must not be used afterwards. */
void          FX_CALL guTexMemReset(void);

/* --- Linear frame buffer ------------------------------------------------ */
FxBool FX_CALL grLfbLock(GrLock_t type, GrBuffer_t buffer, GrLfbWriteMode_t writeMode,
                         GrOriginLocation_t origin, FxBool pixelPipeline, GrLfbInfo_t *info);
/* Ends a lock, so it takes the same type and buffer as the grLfbLock before it. The pointer from
   that lock must not be used after this call. */
FxBool FX_CALL grLfbUnlock(GrLock_t type, GrBuffer_t buffer);
void   FX_CALL grLfbWriteColorFormat(GrColorFormat_t colorFormat);
void   FX_CALL grLfbWriteColorSwizzle(FxBool swizzleBytes, FxBool swapWords);
void   FX_CALL grLfbConstantAlpha(GrAlpha_t alpha);
void   FX_CALL grLfbConstantDepth(FxU16 depth);
/* The stride is in bytes and the caller owns the memory. A 640x480 region at 2 bytes per pixel
   with a stride of 1280 needs 1280 x 480 = 614400 bytes. */
FxBool FX_CALL grLfbReadRegion(GrBuffer_t srcBuffer, FxU32 srcX, FxU32 srcY,
                               FxU32 srcWidth, FxU32 srcHeight,
                               FxU32 dstStride, void *dstData);
/* The source stride is signed, unlike the one of grLfbReadRegion, and again counts bytes, not
   pixels. */
FxBool FX_CALL grLfbWriteRegion(GrBuffer_t dstBuffer, FxU32 dstX, FxU32 dstY,
                                GrLfbSrcFmt_t srcFormat, FxU32 srcWidth, FxU32 srcHeight,
                                FxI32 srcStride, const void *srcData);

/* --- 3DF files and byte order ------------------------------------------- */
FxBool FX_CALL gu3dfGetInfo(const char *filename, Gu3dfInfo *info);
/* Meant to follow gu3dfGetInfo with the same record, since the byte count and the data pointer
   have to be settled before texels are read. */
FxBool FX_CALL gu3dfLoad(const char *filename, Gu3dfInfo *info);
/* The low half 0x1234 becomes 0x3412. */
FxU32  FX_CALL guEndianSwapBytes(FxU32 value); /* swaps the low 16 bits */
FxU32  FX_CALL guEndianSwapWords(FxU32 value);

/* --- Inert utility and PCI calls: log, return 0 ------------------------- */
FxU32  FX_CALL guEncodeRLE16(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3);
FxU32  FX_CALL guFbReadRegion(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3, FxU32 a4, FxU32 a5);
FxU32  FX_CALL guFbWriteRegion(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3, FxU32 a4, FxU32 a5);
FxU32  FX_CALL guMovieSetName(FxU32 a0);
FxU32  FX_CALL guMovieStart(void);
FxU32  FX_CALL guMovieStop(void);
FxU32  FX_CALL guMPInit(void);
FxU32  FX_CALL guMPDrawTriangle(FxU32 a0, FxU32 a1, FxU32 a2);
FxU32  FX_CALL guMPTexCombineFunction(FxU32 a0);
FxU32  FX_CALL guMPTexSource(FxU32 a0, FxU32 a1);
FxU32  FX_CALL pciOpen(void);
FxU32  FX_CALL pciClose(void);
/* The result of 0 reads as FXFALSE, so a program that looks for a card this way is told there is
   none. */
FxU32  FX_CALL pciDeviceExists(FxU32 a0);
FxU32  FX_CALL pciFindCard(FxU32 a0, FxU32 a1, FxU32 a2);
FxU32  FX_CALL pciFindCardMulti(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3);
FxU32  FX_CALL pciFindFreeMTRR(FxU32 a0);
FxU32  FX_CALL pciFindMTRRMatch(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3);
FxU32  FX_CALL pciGetConfigData(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3, FxU32 a4);
FxU32  FX_CALL pciGetErrorCode(void);
/* Programs treat the result as a string pointer; the 0 reaches them as a null pointer, not as an
   empty string. */
FxU32  FX_CALL pciGetErrorString(void);
/* Zero is a null address to the caller, so no memory is mapped. Arguments that are pointers in a
   program's own declaration fit the FxU32 slots because pointers are 4 bytes on the 32-bit target. */
FxU32  FX_CALL pciMapCard(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3, FxU32 a4);
FxU32  FX_CALL pciMapCardMulti(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3, FxU32 a4, FxU32 a5);
FxU32  FX_CALL pciMapPhysicalToLinear(FxU32 a0, FxU32 a1, FxU32 a2);
FxU32  FX_CALL pciOutputDebugString(FxU32 a0);
FxU32  FX_CALL pciSetConfigData(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3, FxU32 a4);
FxU32  FX_CALL pciSetMTRR(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3);
FxU32  FX_CALL pciSetPassThroughBase(FxU32 a0);
FxU32  FX_CALL pciUnmapPhysical(FxU32 a0, FxU32 a1);

#ifdef __cplusplus
}
#endif

#endif /* GLIDE_H */
