// 3DF file parsing. The header text is scanned by hand rather than with
// sscanf: the 60 bytes carry no terminator, the name has no bound there and
// an out-of-range number would be undefined behaviour.
#include "tdf_parse.h"

#include <limits.h>
#include <string.h>

namespace {

// Turns the bytes of a 3DF file into a header description and into texels with their optional
// table. The two steps are independent: tdfParseHeader matches the text against a pattern, while
// tdfReadData finds the binary part by counting line feeds and takes the format from its caller.
// Small tables map names, edges and aspect pairs to Glide values, each with a fallback for
// unlisted input. No state is kept between calls.
struct FormatName {
    const char *name;
    GrTextureFormat_t format;
};

// Compared whole and case-sensitive, first match wins; any other name is AP_88.
const FormatName FORMAT_NAMES[] = {
    {"rgb332", GR_TEXFMT_RGB_332},
    {"yiq", GR_TEXFMT_YIQ_422},
    {"a8", GR_TEXFMT_ALPHA_8},
    {"i8", GR_TEXFMT_INTENSITY_8},
    {"ai44", GR_TEXFMT_ALPHA_INTENSITY_44},
    {"p8", GR_TEXFMT_P_8},
    {"argb8332", GR_TEXFMT_ARGB_8332},
    {"ayiq8422", GR_TEXFMT_AYIQ_8422},
    {"rgb565", GR_TEXFMT_RGB_565},
    {"argb1555", GR_TEXFMT_ARGB_1555},
    {"argb4444", GR_TEXFMT_ARGB_4444},
    {"ai88", GR_TEXFMT_ALPHA_INTENSITY_88},
};

struct LevelSize {
    int edge;
    GrLOD_t lod;
};

// Every other edge, 1 included, is the 1-texel level.
const LevelSize LEVEL_SIZES[] = {
    {256, GR_LOD_256}, {128, GR_LOD_128}, {64, GR_LOD_64}, {32, GR_LOD_32},
    {16, GR_LOD_16},   {8, GR_LOD_8},     {4, GR_LOD_4},   {2, GR_LOD_2},
};

struct AspectPair {
    int first, second;
    GrAspectRatio_t aspect;
};

// Any other pair is 1x1, its width and height still divided by the numbers.
const AspectPair ASPECT_PAIRS[] = {
    {8, 1, GR_ASPECT_8x1}, {4, 1, GR_ASPECT_4x1}, {2, 1, GR_ASPECT_2x1},
    {1, 2, GR_ASPECT_1x2}, {1, 4, GR_ASPECT_1x4}, {1, 8, GR_ASPECT_1x8},
};

// Walked by tdfParseHeader in the manner of scanf: white space here matches any run of it, even an
// empty one, and other characters must match exactly.
const char HEADER_FORMAT[] = "3df v1.%d\n%s\nlod range: %d %d\naspect ratio: %d %d\n";
const size_t MAX_NAME_CHARS = 27;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The unread text is at up to, but not including, end; each scanner tests against end before it
// reads.
struct Cursor {
    const char *at, *end;
};

void skipSpace(Cursor *c)
{
    while (c->at < c->end && isSpace(*c->at)) ++c->at;
}

// A signed decimal number as %d takes it; values beyond int saturate.
bool scanNumber(Cursor *c, int *value)
{
    skipSpace(c);
    const char *p = c->at;
    bool negative = false;
    if (p < c->end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (p >= c->end || *p < '0' || *p > '9') return false;
    // Stops growing once past INT_MAX, so it cannot overflow, yet the remaining digits are still
    // consumed: 99999999999 stops at 9999999999 and becomes INT_MAX.
    long long magnitude = 0;
    for (; p < c->end && *p >= '0' && *p <= '9'; ++p)
        if (magnitude <= INT_MAX) magnitude = magnitude * 10 + (*p - '0');
    long long signedValue = negative ? -magnitude : magnitude;
    *value = signedValue > INT_MAX ? INT_MAX : signedValue < INT_MIN ? INT_MIN : (int)signedValue;
    c->at = p;
    return true;
}

// One token; a token longer than any format name keeps its first characters
// and so matches none.
bool scanToken(Cursor *c, char *token, bool *overlong)
{
    skipSpace(c);
    size_t length = 0;
    *overlong = false;
    // Runs to the end of the token even when its characters are no longer stored, so the next scan
    // starts behind it.
    for (; c->at < c->end && !isSpace(*c->at); ++c->at) {
        if (length < MAX_NAME_CHARS) token[length++] = *c->at;
        else *overlong = true;
    }
    token[length] = '\0';
    return length > 0;
}

GrTextureFormat_t formatForName(const char *name, bool overlong)
{
    if (!overlong)
        for (const FormatName &row : FORMAT_NAMES)
            if (strcmp(row.name, name) == 0) return row.format;
    return GR_TEXFMT_AP_88;
}

// Only the LOD falls back: an edge of 100 gives GR_LOD_1, while the header's width and height are
// still computed from 100.
GrLOD_t lodForEdge(int edge)
{
    for (const LevelSize &row : LEVEL_SIZES)
        if (row.edge == edge) return row.lod;
    return GR_LOD_1;
}

bool hasTable(GrTextureFormat_t format, size_t *bytes)
{
    if (format == GR_TEXFMT_YIQ_422 || format == GR_TEXFMT_AYIQ_8422) *bytes = 80;
    else if (format == GR_TEXFMT_P_8 || format == GR_TEXFMT_AP_88) *bytes = 1024;
    else return false;
    return true;
}

FxU16 bigEndian16(const FxU8 *p)
{
    // Bytes 12 34 (hex) are joined as 0x3412, swapped to 0x341234 and cut by the cast to 0x1234.
    return (FxU16)guEndianSwapBytes(p[0] | (p[1] << 8));
}

} // namespace

// Writes header only on success; on false the caller's copy is unchanged.
bool tdfParseHeader(const FxU8 *file, size_t size, TdfHeader *header)
{
    if (!file) return false;
    size_t count = size < TEXTURE_FILE_HEADER_BYTES ? size : TEXTURE_FILE_HEADER_BYTES;
    Cursor c = {(const char *)file, (const char *)file + count};
    char name[MAX_NAME_CHARS + 1] = {0};
    bool overlong = false;
    // One slot per %d in HEADER_FORMAT: minor version, small edge, large edge and the aspect pair.
    // The loop does not bound the index, so pattern and array must change together.
    int numbers[5];
    int filledNumbers = 0;
    bool haveName = false;
    for (const char *f = HEADER_FORMAT; *f; ++f) {
        if (f[0] == '%' && f[1] == 'd') {
            if (!scanNumber(&c, &numbers[filledNumbers])) return false;
            ++filledNumbers;
            ++f;
        } else if (f[0] == '%' && f[1] == 's') {
            if (!scanToken(&c, name, &overlong)) return false;
            haveName = true;
            ++f;
        } else if (isSpace(*f)) {
            skipSpace(&c);
        } else {
            if (c.at >= c.end || *c.at != *f) return false;
            ++c.at;
        }
    }
    if (filledNumbers != 5 || !haveName) return false;

    int smallEdge = numbers[1], largeEdge = numbers[2];
    int first = numbers[3], second = numbers[4];
    TdfHeader h = {};
    h.format = formatForName(name, overlong);
    h.smallLod = lodForEdge(smallEdge);
    h.largeLod = lodForEdge(largeEdge);
    h.aspectRatio = GR_ASPECT_1x1;
    bool listed = false;
    for (const AspectPair &row : ASPECT_PAIRS)
        if (row.first == first && row.second == second) {
            h.aspectRatio = row.aspect;
            listed = true;
        }
    // A zero in the pair would divide by zero below, so width and height then stay 0 and hasShape
    // is false.
    h.hasShape = listed || (first != 0 && second != 0);
    if (h.hasShape) {
        // The second number divides the width and the first the height: edge 256 with 4 1 gives
        // 256 by 64.
        h.width = (FxU32)largeEdge / (FxU32)second;
        h.height = (FxU32)largeEdge / (FxU32)first;
    }
    *header = h;
    return true;
}

// Returns the offset just behind the fourth line feed, which must lie within the header bytes. 0
// can mean "not found" because a real offset is at least 4.
size_t tdfDataOffset(const FxU8 *file, size_t size)
{
    if (!file) return 0;
    size_t count = size < TEXTURE_FILE_HEADER_BYTES ? size : TEXTURE_FILE_HEADER_BYTES;
    int lineFeeds = 0;
    for (size_t i = 0; i < count; ++i)
        if (file[i] == '\n' && ++lineFeeds == 4) return i + 1;
    return 0;
}

bool tdfReadData(const FxU8 *file, size_t size, GrTextureFormat_t format, GuTexTable *table,
                 std::vector<FxU8> *texels)
{
    if (size > MAX_TEXTURE_FILE_BYTES) size = MAX_TEXTURE_FILE_BYTES;
    size_t offset = tdfDataOffset(file, size);
    // Also covers a null file, for which the offset is 0.
    if (offset == 0) return false;
    size_t tableBytes = 0;
    bool withTable = hasTable(format, &tableBytes);
    // The offset never exceeds size, so the subtraction cannot wrap. Testing before any write
    // leaves table and texels unchanged on failure.
    if (withTable && size - offset < tableBytes) return false;

    if (withTable && tableBytes == 80) {
        const FxU8 *block = file + offset;
        // Y values are 8-bit: only the low byte of each stored pair counts.
        for (int i = 0; i < 16; ++i) table->nccTable.yRGB[i] = block[2 * i + 1];
        // Four rows of three signed values: i = 7 reads block + 46 into iRGB[2][1]. Q follows I's
        // 24 bytes, at 56.
        for (int i = 0; i < 12; ++i)
            table->nccTable.iRGB[i / 3][i % 3] = (FxI16)bigEndian16(block + 32 + 2 * i);
        for (int i = 0; i < 12; ++i)
            table->nccTable.qRGB[i / 3][i % 3] = (FxI16)bigEndian16(block + 56 + 2 * i);
    } else if (withTable) {
        const FxU8 *entry = file + offset;
        // The first byte of an entry becomes the highest: 00 12 34 56 (hex) gives 0x00123456.
        for (int i = 0; i < 256; ++i, entry += 4)
            table->palette.data[i] =
                ((FxU32)entry[0] << 24) | ((FxU32)entry[1] << 16) | ((FxU32)entry[2] << 8) | entry[3];
    }
    offset += tableBytes;

    // Takes everything behind the table, possibly nothing; the header's dimensions play no part.
    texels->assign(file + offset, file + size);
    // Formats from this one up have two-byte texels, stored high byte first and turned here to low
    // byte first. An odd last byte stays as it is.
    if (format >= GR_TEXFMT_ARGB_8332)
        for (size_t i = 0; i + 1 < texels->size(); i += 2) {
            // Both bytes are read before either is overwritten.
            FxU16 value = bigEndian16(&(*texels)[i]);
            (*texels)[i] = (FxU8)value;
            (*texels)[i + 1] = (FxU8)(value >> 8);
        }
    return true;
}
