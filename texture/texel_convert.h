// Glide texels of every format into the device's A8R8G8B8 words, with the
// palette, the NCC table and the chroma key in force. No platform call: the
// download locks the device texture and hands its bits in.
#ifndef GLIDE2X_TEXEL_CONVERT_H
#define GLIDE2X_TEXEL_CONVERT_H

#include <stddef.h>
#include "glide.h"

struct TexelConversion {
    GrTextureFormat_t format;
    // Texel x of row r lies at source + spanStart + ((r - firstRow) x
    // levelWidth + x) x bytes per texel; nothing outside source to
    // source + sourceSize is read, whatever the offset.
    const FxU8 *source;
    size_t sourceSize;
    long long spanStart;
    FxU32 levelWidth;
    FxU32 levelHeight;
    // Rows firstRow to lastRow; only those inside the level are written.
    FxI32 firstRow;
    FxI32 lastRow;
    const FxU32 *palette;        // 256 entries, 0x??RRGGBB
    const GuNccTable *nccTable;  // the table in use
    FxI32 chromaKeyMode;         // keying only when exactly 1
    FxU8 chromaKeyRgb[3];
    FxBool opaquePass;
    // Row 0 of the level; each row pitch bytes after the previous one.
    FxU8 *destination;
    FxI32 pitch;
};

// Bytes per texel as the conversion reads them: 1 for formats 0 to 5, 2 for
// all others (6, 7 and unknown values read as AP_88).
FxU32 texelReadBytes(GrTextureFormat_t format);

// The NCC table for a selector: table 0 for 0, table 1 for any other value.
const GuNccTable *nccTableInUse(const GuNccTable tables[2], FxI32 selector);

// Converts the rows and gives the transparent count: texels whose own alpha
// was 0 while keying was on, outside the opaque pass.
FxU32 convertTexels(const TexelConversion &c);

// Whether the level needs the opaque pass after a conversion with this count.
bool needsOpaquePass(FxU32 transparentCount, FxU32 levelWidth, FxU32 levelHeight, GrTextureFormat_t format);

// The code the unkeyed conversion runs, from the narrowest to the widest.
// At load the widest this processor has is in use; tests and the benchmark
// narrow it so that the narrower paths, which users' processors run, run
// here too.
enum TexelPath {
    TEXEL_PATH_WIDEST,       // the widest the processor has, the library's own choice
    TEXEL_PATH_TABLES,       // no vector code: every texel through the tables
    TEXEL_PATH_SSE2,         // eight 16-bit texels at a time
    TEXEL_PATH_AVX2,         // and sixteen RGB_565 texels
    TEXEL_PATH_AVX512BW,     // and thirty-two RGB_565 texels
    TEXEL_PATH_AVX512_VBMI,  // and sixty-four 8-bit texels by byte look-up
    TEXEL_PATH_COUNT
};

// Whether this processor (and this build) can run the path.
bool texelPathSupported(TexelPath path);

// Puts the path in use for the conversions that start after it; false, and
// nothing changed, for a path this processor cannot run or no path at all.
bool selectTexelPath(TexelPath path);

// The path in use, never TEXEL_PATH_WIDEST: what that stood for.
TexelPath texelPathInUse();

// "tables", "sse2", "avx2", "avx512bw", "avx512vbmi", "widest"; "" for a
// value that names no path.
const char *texelPathName(TexelPath path);

#endif
