// The overlay quad's placement and coordinates for every Glide size the open
// offers at every output size of the settings. The device is stood in for by
// its arithmetic: the corners' float values interpolated exactly (in double)
// at each pixel centre the quad covers, and point sampled by truncation. What
// this cannot show, the device's own rounding, is what the margin checked
// here leaves room for; the device tests check the pixels themselves.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string>
#include "lfb_overlay_quad.h"
#include "settings.h"

namespace {

struct GlideSize {
    FxU32 width, height;
};

const GlideSize GLIDE_SIZES[] = {
    {320, 240}, {400, 300}, {512, 384}, {640, 480}, {640, 400}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200},
};

// The Glide column or row whose block holds output pixel i: its centre on an
// edge goes to the block below or to the right.
FxU32 glideTexelOf(FxU32 i, FxU32 glideSize, FxU32 outputSize)
{
    return (FxU32)(((uint64_t)2 * i + 1) * glideSize / (2 * (uint64_t)outputSize));
}

FxU32 greatestCommonDivisor(FxU32 a, FxU32 b)
{
    return b == 0 ? a : greatestCommonDivisor(b, a % b);
}

// Every pair the settings can make, named for messages.
struct SizePair {
    FxU32 glideWidth, glideHeight, outputWidth, outputHeight;
    std::string name;
};

std::vector<SizePair> everySizePair()
{
    std::vector<SizePair> pairs;
    for (const GlideSize &g : GLIDE_SIZES)
        for (unsigned row = 0; row < OUTPUT_RESOLUTION_ROWS; row++) {
            DisplaySizes s = displaySizesFromSettings(g.width, g.height, row, DEFAULT_GAMMA_ROW);
            char name[64];
            snprintf(name, sizeof(name), "%ux%u at setting %u (%ux%u)", (unsigned)g.width, (unsigned)g.height, row,
                     (unsigned)s.outputWidth, (unsigned)s.outputHeight);
            pairs.push_back({g.width, g.height, s.outputWidth, s.outputHeight, name});
        }
    return pairs;
}

// One axis of a quad: its two edges and the coordinates they carry.
struct QuadAxis {
    float low, high, c0, c1;
};

QuadAxis rowsOf(const LfbOverlayQuad &q)
{
    return {q.top, q.bottom, q.v0, q.v1};
}

QuadAxis columnsOf(const LfbOverlayQuad &q)
{
    return {q.left, q.right, q.u0, q.u1};
}

// Walks the output pixels along one axis as the device would: a centre
// (whole number) is covered when low <= centre < high; it shows the texel
// its interpolated coordinate truncates to. Fails on a covered pixel that
// shows another texel than its own, on a pixel owned by [first, end) left
// uncovered, and on a covered pixel owned by another; `closest` becomes the
// smallest distance, in texels, of a covered pixel's coordinate from an edge.
::testing::AssertionResult samplesOwnTexels(const QuadAxis &a, FxU32 glideSize, FxU32 outputSize, FxU32 first,
                                            FxU32 end, double *closest)
{
    if (a.low != floorf(a.low) + 0.5f || a.high != floorf(a.high) + 0.5f)
        return ::testing::AssertionFailure() << "edges " << a.low << " and " << a.high
                                             << " do not lie midway between pixel centres";
    for (FxU32 i = 0; i < outputSize; i++) {
        FxU32 own = glideTexelOf(i, glideSize, outputSize);
        bool owned = own >= first && own < end;
        bool covered = a.low <= (double)i && (double)i < a.high;
        if (owned != covered)
            return ::testing::AssertionFailure() << "pixel " << i << " of texel " << own << " is "
                                                 << (covered ? "covered" : "left out") << " by the band " << first
                                                 << " to " << end;
        if (!covered) continue;
        double at = ((double)a.c0 + ((double)i - a.low) / ((double)a.high - a.low) * ((double)a.c1 - a.c0)) *
                    glideSize;
        double texel = floor(at);
        if (texel != (double)own)
            return ::testing::AssertionFailure() << "pixel " << i << " samples " << at << ", texel " << texel
                                                 << ", expected texel " << own;
        double distance = fmin(at - texel, texel + 1 - at);
        if (distance < *closest) *closest = distance;
    }
    return ::testing::AssertionSuccess();
}

// What the offset promises: every coordinate gcd(G, O) / (2 O) of a texel
// from an edge, less what the float corners may lose.
double promisedMargin(FxU32 glideSize, FxU32 outputSize)
{
    return 0.95 * greatestCommonDivisor(glideSize, outputSize) / (2.0 * outputSize);
}

} // namespace

TEST(LfbOverlayQuad, OffsetsByHand)
{
    static const struct {
        FxU32 glideSize, outputSize;
        double expected;
        const char *why;
    } cases[] = {
        {480, 480, 0.0, "same size: centres mid-texel"},
        {320, 1280, 0.0, "a whole scale: no centre on an edge"},
        {300, 1024, 0.0, "centres a 512th on both sides of edges, none on one"},
        {1024, 1050, 1.0 / 1050, "centres on edges and a 525th below them"},
        {480, 900, 1.0 / 30, "centres on edges and a 15th below them"},
        {640, 1440, 1.0 / 18, "a scale of 2.25"},
        {0, 480, 0.0, "no Glide size"},
        {480, 0, 0.0, "no output size"},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(lfbTexelNudge(c.glideSize, c.outputSize), c.expected)
            << c.glideSize << " over " << c.outputSize << ": " << c.why;
}

TEST(LfbOverlayQuad, EveryOutputPixelSamplesTheTexelUnderItsCentre)
{
    double worst = 1.0;
    for (const SizePair &p : everySizePair()) {
        LfbOverlayQuad q =
            lfbOverlayQuad(p.glideWidth, p.glideHeight, p.outputWidth, p.outputHeight, LfbRows{0, p.glideHeight});
        double rows = 1.0, columns = 1.0;
        EXPECT_TRUE(samplesOwnTexels(rowsOf(q), p.glideHeight, p.outputHeight, 0, p.glideHeight, &rows))
            << p.name << ", rows";
        EXPECT_TRUE(samplesOwnTexels(columnsOf(q), p.glideWidth, p.outputWidth, 0, p.glideWidth, &columns))
            << p.name << ", columns";
        EXPECT_GE(rows, promisedMargin(p.glideHeight, p.outputHeight)) << p.name << ", rows";
        EXPECT_GE(columns, promisedMargin(p.glideWidth, p.outputWidth)) << p.name << ", columns";
        worst = fmin(worst, fmin(rows, columns));
    }
    // The precision the offset's comment asks of the device.
    EXPECT_GE(worst, 0.95 / 1050) << "closest coordinate to an edge, in texels";
}

TEST(LfbOverlayQuad, ABandCoversExactlyTheOutputRowsItsTexelsOwn)
{
    for (const SizePair &p : everySizePair())
        for (FxU32 height = 1; height <= 2; height++)
            for (FxU32 first = 0; first + height <= p.glideHeight; first++) {
                LfbRows band = {first, first + height};
                LfbOverlayQuad q = lfbOverlayQuad(p.glideWidth, p.glideHeight, p.outputWidth, p.outputHeight, band);
                double closest = 1.0;
                ASSERT_TRUE(samplesOwnTexels(rowsOf(q), p.glideHeight, p.outputHeight, band.first, band.end, &closest))
                    << p.name << ", rows " << band.first << " to " << band.end;
                ASSERT_GE(closest, promisedMargin(p.glideHeight, p.outputHeight))
                    << p.name << ", rows " << band.first << " to " << band.end;
            }
}
