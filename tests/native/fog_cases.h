// Expected fog tables and lookup, shared by the native and the Windows tests
// so both builds are held to the same bits.
#ifndef GLIDE2X_TESTS_FOG_CASES_H
#define GLIDE2X_TESTS_FOG_CASES_H

#include <math.h>
#include <string.h>
#include "fog_lookup.h"

// Single entries at and around interval boundaries. A 10 w that is whole
// (k = 10, 20, 2560) gets a fraction just above 0: the float 0.1 lies above 0.1.
static const struct { FxI32 k, index; float fraction; } FOG_LOOKUP_ENTRY_CASES[] = {
    {0, 0, 0.0f},           {9, 0, 0.0f},           {10, 0, 0x1.bffff6p-24f},
    {11, 1, 0.0f},          {12, 1, 0x1.333328p-2f}, {13, 2, 0.0f},
    {15, 2, 0.625f},        {16, 3, 0.0f},          {19, 3, 0x1.800002p-1f},
    {20, 4, 0x1.bffff6p-24f}, {21, 4, 0x1.666666p-2f}, {1000, 26, 0.859375f},
    {2047, 30, 0x1.fe8p-1f}, {2048, 31, 0.0f},       {2559, 31, 0x1.ff0002p-1f},
    {2560, 32, 0x1.bffff6p-24f}, {436905, 61, 0x1.fffc7cp-1f}, {436906, 62, 0.0f},
    {524287, 62, 0x1.fffe8p-1f}, {524288, 63, 0.0f},  {655349, 63, 0x1.ffff02p-1f},
    {655350, 63, 0.0f},     {655351, 0, 0.0f},      {655360, 0, 0.0f},
};

// Whole intervals: every k from first to last names the entry.
static const struct { FxI32 first, last, index; } FOG_LOOKUP_INTERVAL_CASES[] = {
    {10, 10, 0},       {11, 12, 1},          {13, 15, 2},           {16, 19, 3},
    {20, 21, 4},       {2048, 2559, 31},     {436906, 524287, 62},  {524288, 655350, 63},
};

inline FxU32 fnv1a(FxU32 hash, const void *data, size_t size)
{
    for (size_t i = 0; i < size; i++) hash = (hash ^ ((const unsigned char *)data)[i]) * 16777619u;
    return hash;
}

// Both tables, index table first.
inline FxU32 fogLookupChecksum()
{
    FxU32 hash = fnv1a(2166136261u, fogIndexTable, sizeof(fogIndexTable));
    return fnv1a(hash, fogFractionTable, sizeof(fogFractionTable));
}
static const FxU32 FOG_LOOKUP_CHECKSUM = 0xfc465d63u;

// The generators over a spread of arguments, sound and not, one table after
// the other.
inline FxU32 fogGeneratorsChecksum()
{
    static const float densities[] = {0.0f, 0.0005f, 0.001f, 0.003f, 0.01f, 0.05f, 0.3f, 1.0f, 2.5f, -0.5f, NAN, INFINITY};
    static const float ranges[][2] = {{0.0f, 1.0f}, {1.0f, 1000.0f}, {0.0f, 100000.0f}, {10.0f, 300.0f},
                                      {-50.0f, 50.0f}, {1000.0f, 1.0f}, {2.0f, 2.0f}, {0.3f, 65000.0f},
                                      {3.3f, 7.7f}, {NAN, 1.0f}};
    FxU32 hash = 2166136261u;
    GrFog_t table[GR_FOG_TABLE_SIZE];
    for (float density : densities) {
        guFogGenerateExp(table, density);
        hash = fnv1a(hash, table, sizeof(table));
        guFogGenerateExp2(table, density);
        hash = fnv1a(hash, table, sizeof(table));
    }
    for (const auto &range : ranges) {
        guFogGenerateLinear(table, range[0], range[1]);
        hash = fnv1a(hash, table, sizeof(table));
    }
    return hash;
}
static const FxU32 FOG_GENERATORS_CHECKSUM = 0x057dfe4au;

#endif
