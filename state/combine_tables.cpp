// The combine units on texture stage 0: the recognised argument combinations
// and the utility argument sets.
#include "combine_tables.h"
#include "d3d_values.h"

namespace {

// The Glide names as the rows spell them.
namespace fn {
// Zero is made by subtracting the constant from itself. The inverted colour rows make one by
// adding the constant to its complement: 0.3 + 0.7 = 1, whatever the constant is.
constexpr GrCombineFunction_t ZERO = GR_COMBINE_FUNCTION_ZERO;
// The result is the local source alone, so factor and other do not change it. They are still
// compared in the lookup, which is why the same stage setting is repeated for each factor and
// other a row accepts.
constexpr GrCombineFunction_t LOCAL = GR_COMBINE_FUNCTION_LOCAL;
// Only alpha rows use this function; a colour call with it gets the colour fallback.
constexpr GrCombineFunction_t LOCAL_ALPHA = GR_COMBINE_FUNCTION_LOCAL_ALPHA;
// Factor times other. MODULATE does the product, 0.5 * 0.8 = 0.4, and with factor ONE the rows
// need no product and select the other source directly.
constexpr GrCombineFunction_t SCALE_OTHER = GR_COMBINE_FUNCTION_SCALE_OTHER;
// Factor times other, plus local. With factor ONE this is a plain ADD of texture and local: 0.5 +
// 0.2 = 0.7.
constexpr GrCombineFunction_t SCALE_OTHER_ADD_LOCAL = GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL;
// MODULATECOLOR_ADDALPHA gives ARG1 * ARG2 plus the alpha of ARG1, so the order of the arguments
// matters: DIFFUSE stands first to have its own alpha added. With factor LOCAL, diffuse 0.5,
// texture 0.4 and diffuse alpha 0.1 give 0.3. Swapped, the alpha of the other source would be
// added.
constexpr GrCombineFunction_t SCALE_OTHER_ADD_LOCAL_ALPHA = GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL_ALPHA;
// SUBTRACT gives ARG1 - ARG2, so the texture must come first and the local source second: 0.7 -
// 0.2 = 0.5.
constexpr GrCombineFunction_t SCALE_OTHER_MINUS_LOCAL = GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL;
// f * (other - local) + local equals f * other + (1 - f) * local, which is why blending operations
// can stand for it. With f = 0.25, other 0.8 and local 0.4 both forms give 0.5.
constexpr GrCombineFunction_t SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL =
    GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL;
constexpr GrCombineFunction_t SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL_ALPHA =
    GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL_ALPHA;
} // namespace fn
namespace factor {
// ZERO, LOCAL and LOCAL_ALPHA are names of functions as well as of factors, so the rows need the
// namespace to say which is meant.
constexpr GrCombineFactor_t ZERO = GR_COMBINE_FACTOR_ZERO;
constexpr GrCombineFactor_t LOCAL = GR_COMBINE_FACTOR_LOCAL;
constexpr GrCombineFactor_t OTHER_ALPHA = GR_COMBINE_FACTOR_OTHER_ALPHA;
constexpr GrCombineFactor_t LOCAL_ALPHA = GR_COMBINE_FACTOR_LOCAL_ALPHA;
// Colour rows that take this factor as an argument add ALPHAREPLICATE, which spreads the texture's
// alpha over red, green and blue. In the alpha rows TEXTURE with or without it reads the same
// value.
constexpr GrCombineFactor_t TEXTURE_ALPHA = GR_COMBINE_FACTOR_TEXTURE_ALPHA;
// The two rows with this factor use MULTIPLYADD, which gives ARG0 + ARG1 * ARG2, here local +
// texture * other. Local 0.2, texture 0.5 and other 0.6 give 0.5.
constexpr GrCombineFactor_t LOD_FRACTION = GR_COMBINE_FACTOR_LOD_FRACTION;
// With SCALE_OTHER the other source goes into ARG1 of a SELECTARG1. The TFACTOR in ARG2 is filler
// there: the operation does not read it.
constexpr GrCombineFactor_t ONE = GR_COMBINE_FACTOR_ONE;
// COMPLEMENT on the local argument supplies the one minus: local 0.3 scales the other source by
// 0.7.
constexpr GrCombineFactor_t ONE_MINUS_LOCAL = GR_COMBINE_FACTOR_ONE_MINUS_LOCAL;
// In the LERP row no complement is needed. LERP gives ARG0 * ARG1 + (1 - ARG0) * ARG2, so with the
// local alpha as ARG0 the local colour goes into ARG1 and the texture into ARG2. Alpha 0.25, local
// 0.8 and texture 0.4 give 0.2 + 0.3 = 0.5.
constexpr GrCombineFactor_t ONE_MINUS_LOCAL_ALPHA = GR_COMBINE_FACTOR_ONE_MINUS_LOCAL_ALPHA;
} // namespace factor
namespace local {
// As an argument the iterated source is the device's DIFFUSE and the constant one is TFACTOR, both
// here and for the other source below.
constexpr GrCombineLocal_t ITERATED = GR_COMBINE_LOCAL_ITERATED;
constexpr GrCombineLocal_t CONSTANT = GR_COMBINE_LOCAL_CONSTANT;
} // namespace local
namespace other {
constexpr GrCombineOther_t ITERATED = GR_COMBINE_OTHER_ITERATED;
// The one source that the texture combine's invert flag acts on, through combineTextureArgument.
constexpr GrCombineOther_t TEXTURE = GR_COMBINE_OTHER_TEXTURE;
constexpr GrCombineOther_t CONSTANT = GR_COMBINE_OTHER_CONSTANT;
} // namespace other

// Stage operations and arguments as the rows name them.
const FxU32 SELECTARG1 = d3d::TOP_SELECTARG1, MODULATE = d3d::TOP_MODULATE, ADD = d3d::TOP_ADD,
            SUBTRACT = d3d::TOP_SUBTRACT, BLENDDIFFUSEALPHA = d3d::TOP_BLENDDIFFUSEALPHA,
            BLENDTEXTUREALPHA = d3d::TOP_BLENDTEXTUREALPHA,
            MODULATECOLOR_ADDALPHA = d3d::TOP_MODULATECOLOR_ADDALPHA,
            MULTIPLYADD = d3d::TOP_MULTIPLYADD, LERP = d3d::TOP_LERP;
// DIFFUSE, TFACTOR and TEXTURE each name a source; COMPLEMENT and ALPHAREPLICATE are modifier bits
// ORed onto one. A row must hold exactly one source in each argument it uses.
const FxU32 DIFFUSE = d3d::TA_DIFFUSE, TFACTOR = d3d::TA_TFACTOR, TEXTURE = d3d::TA_TEXTURE,
            COMPLEMENT = d3d::TA_COMPLEMENT, ALPHAREPLICATE = d3d::TA_ALPHAREPLICATE;

} // namespace

// Function, factor, local, other, invert; operation, ARG1, ARG2, ARG0.
const CombineRow COLOR_COMBINE_ROWS[] = {
    {{fn::ZERO, factor::ZERO, local::CONSTANT, other::TEXTURE, 1}, ADD, TFACTOR, TFACTOR | COMPLEMENT, NO_ARG0},
    {{fn::ZERO, factor::ZERO, local::CONSTANT, other::CONSTANT, 0}, SUBTRACT, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::ZERO, factor::ZERO, local::CONSTANT, other::CONSTANT, 1}, ADD, TFACTOR, TFACTOR | COMPLEMENT, NO_ARG0},
    {{fn::LOCAL, factor::ZERO, local::ITERATED, other::TEXTURE, 0}, SELECTARG1, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::ZERO, local::ITERATED, other::CONSTANT, 0}, SELECTARG1, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::ZERO, local::CONSTANT, other::TEXTURE, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::ZERO, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::LOCAL, local::ITERATED, other::CONSTANT, 0}, SELECTARG1, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::LOCAL, local::CONSTANT, other::TEXTURE, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::LOCAL, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::ONE, local::ITERATED, other::ITERATED, 0}, SELECTARG1, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::ONE, local::ITERATED, other::TEXTURE, 0}, SELECTARG1, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::ONE, local::ITERATED, other::CONSTANT, 0}, SELECTARG1, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::ONE, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::ONE_MINUS_LOCAL, local::CONSTANT, other::TEXTURE, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL, local::ITERATED, other::ITERATED, 0}, MODULATE, DIFFUSE, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL, local::ITERATED, other::TEXTURE, 0}, MODULATE, DIFFUSE, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL, local::ITERATED, other::CONSTANT, 0}, MODULATE, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL, local::CONSTANT, other::ITERATED, 0}, MODULATE, TFACTOR, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL, local::CONSTANT, other::TEXTURE, 0}, MODULATE, TFACTOR, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL, local::CONSTANT, other::CONSTANT, 0}, MODULATE, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL_ALPHA, local::ITERATED, other::TEXTURE, 0}, MODULATE, DIFFUSE | ALPHAREPLICATE, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL_ALPHA, local::CONSTANT, other::TEXTURE, 0}, BLENDDIFFUSEALPHA, TFACTOR | ALPHAREPLICATE, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL_ALPHA, local::CONSTANT, other::CONSTANT, 0}, MODULATE, TFACTOR | ALPHAREPLICATE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::TEXTURE_ALPHA, local::CONSTANT, other::ITERATED, 0}, MODULATE, TEXTURE | ALPHAREPLICATE, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::ITERATED, 0}, SELECTARG1, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::TEXTURE, 0}, SELECTARG1, TEXTURE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::CONSTANT, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::CONSTANT, other::ITERATED, 0}, SELECTARG1, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::CONSTANT, other::TEXTURE, 0}, SELECTARG1, TEXTURE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::CONSTANT, other::TEXTURE, 1}, SELECTARG1, TEXTURE | COMPLEMENT, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE_MINUS_LOCAL, local::ITERATED, other::TEXTURE, 0}, MODULATE, TEXTURE, DIFFUSE | COMPLEMENT, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE_MINUS_LOCAL_ALPHA, local::CONSTANT, other::TEXTURE, 0}, MODULATE, TEXTURE, TFACTOR | ALPHAREPLICATE, NO_ARG0},
    {{fn::SCALE_OTHER_ADD_LOCAL, factor::LOCAL_ALPHA, local::ITERATED, other::TEXTURE, 0}, BLENDDIFFUSEALPHA, TEXTURE, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER_ADD_LOCAL, factor::ONE, local::ITERATED, other::TEXTURE, 0}, ADD, TEXTURE, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER_ADD_LOCAL, factor::ONE, local::CONSTANT, other::TEXTURE, 0}, ADD, TEXTURE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER_ADD_LOCAL_ALPHA, factor::LOCAL, local::ITERATED, other::TEXTURE, 0}, MODULATECOLOR_ADDALPHA, DIFFUSE, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER_ADD_LOCAL_ALPHA, factor::LOCAL, local::ITERATED, other::CONSTANT, 0}, MODULATECOLOR_ADDALPHA, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER_ADD_LOCAL_ALPHA, factor::ONE, local::ITERATED, other::TEXTURE, 0}, MODULATECOLOR_ADDALPHA, DIFFUSE, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER_ADD_LOCAL_ALPHA, factor::ONE, local::ITERATED, other::CONSTANT, 0}, MODULATECOLOR_ADDALPHA, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER_MINUS_LOCAL, factor::ONE, local::ITERATED, other::TEXTURE, 0}, SUBTRACT, TEXTURE, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER_MINUS_LOCAL, factor::ONE, local::CONSTANT, other::TEXTURE, 0}, SUBTRACT, TEXTURE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL, factor::OTHER_ALPHA, local::CONSTANT, other::CONSTANT, 0}, BLENDDIFFUSEALPHA, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL, factor::LOCAL_ALPHA, local::ITERATED, other::ITERATED, 0}, BLENDDIFFUSEALPHA, DIFFUSE, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL, factor::LOCAL_ALPHA, local::CONSTANT, other::TEXTURE, 0}, BLENDDIFFUSEALPHA, TEXTURE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL, factor::TEXTURE_ALPHA, local::ITERATED, other::TEXTURE, 0}, LERP, TEXTURE, DIFFUSE, TEXTURE | ALPHAREPLICATE},
    {{fn::SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL, factor::TEXTURE_ALPHA, local::CONSTANT, other::ITERATED, 0}, BLENDTEXTUREALPHA, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL, factor::LOD_FRACTION, local::ITERATED, other::CONSTANT, 0}, MULTIPLYADD, TEXTURE, TFACTOR, DIFFUSE},
    {{fn::SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL, factor::LOD_FRACTION, local::CONSTANT, other::ITERATED, 0}, MULTIPLYADD, TEXTURE, DIFFUSE, TFACTOR},
    {{fn::SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL, factor::ONE_MINUS_LOCAL_ALPHA, local::CONSTANT, other::TEXTURE, 0}, LERP, TFACTOR, TEXTURE, TFACTOR | ALPHAREPLICATE},
    {{fn::SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL_ALPHA, factor::ONE, local::ITERATED, other::TEXTURE, 0}, ADD, TEXTURE, DIFFUSE | ALPHAREPLICATE, NO_ARG0},
};
// Taken from the array, so a new row needs no other change. The first match wins: a second row
// with the same five arguments would not be reached, and the order of differing rows does not
// matter.
const int COLOR_COMBINE_ROW_COUNT = sizeof(COLOR_COMBINE_ROWS) / sizeof(COLOR_COMBINE_ROWS[0]);

// No alpha row sets an ARG0.
const CombineRow ALPHA_COMBINE_ROWS[] = {
    {{fn::ZERO, factor::ZERO, local::CONSTANT, other::ITERATED, 0}, SUBTRACT, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::ZERO, factor::ZERO, local::CONSTANT, other::CONSTANT, 0}, SUBTRACT, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::ZERO, factor::LOCAL, local::ITERATED, other::CONSTANT, 0}, SUBTRACT, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::ZERO, factor::LOCAL, local::CONSTANT, other::CONSTANT, 0}, SUBTRACT, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::ZERO, factor::ONE, local::CONSTANT, other::CONSTANT, 0}, SUBTRACT, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::ZERO, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::LOCAL, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::LOCAL, factor::ONE, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::LOCAL_ALPHA, factor::ZERO, local::ITERATED, other::CONSTANT, 0}, SELECTARG1, DIFFUSE | ALPHAREPLICATE, TFACTOR, NO_ARG0},
    {{fn::LOCAL_ALPHA, factor::ZERO, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR | ALPHAREPLICATE, TFACTOR, NO_ARG0},
    {{fn::LOCAL_ALPHA, factor::LOCAL_ALPHA, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR | ALPHAREPLICATE, TFACTOR, NO_ARG0},
    {{fn::LOCAL_ALPHA, factor::ONE, local::ITERATED, other::TEXTURE, 0}, SELECTARG1, DIFFUSE | ALPHAREPLICATE, TFACTOR, NO_ARG0},
    {{fn::LOCAL_ALPHA, factor::ONE, local::ITERATED, other::CONSTANT, 0}, SELECTARG1, DIFFUSE | ALPHAREPLICATE, TFACTOR, NO_ARG0},
    {{fn::LOCAL_ALPHA, factor::ONE, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR | ALPHAREPLICATE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL, local::ITERATED, other::TEXTURE, 0}, MODULATE, DIFFUSE, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL, local::ITERATED, other::CONSTANT, 0}, MODULATE, DIFFUSE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL, local::CONSTANT, other::ITERATED, 0}, MODULATE, TFACTOR, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL, local::CONSTANT, other::TEXTURE, 0}, MODULATE, TFACTOR, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL_ALPHA, local::ITERATED, other::TEXTURE, 0}, MODULATE, DIFFUSE | ALPHAREPLICATE, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL_ALPHA, local::ITERATED, other::CONSTANT, 0}, MODULATE, DIFFUSE | ALPHAREPLICATE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::LOCAL_ALPHA, local::CONSTANT, other::TEXTURE, 0}, MODULATE, TFACTOR | ALPHAREPLICATE, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::TEXTURE_ALPHA, local::ITERATED, other::ITERATED, 0}, MODULATE, TEXTURE | ALPHAREPLICATE, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::TEXTURE_ALPHA, local::ITERATED, other::CONSTANT, 0}, MODULATE, TEXTURE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::TEXTURE_ALPHA, local::CONSTANT, other::ITERATED, 0}, MODULATE, TEXTURE | ALPHAREPLICATE, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::TEXTURE_ALPHA, local::CONSTANT, other::TEXTURE, 0}, MODULATE, TEXTURE | ALPHAREPLICATE, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::TEXTURE_ALPHA, local::CONSTANT, other::CONSTANT, 0}, MODULATE, TEXTURE | ALPHAREPLICATE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::TEXTURE, 0}, SELECTARG1, TEXTURE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::TEXTURE, 1}, SELECTARG1, TEXTURE | COMPLEMENT, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::CONSTANT, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::CONSTANT, 1}, SELECTARG1, TFACTOR | COMPLEMENT, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::CONSTANT, other::TEXTURE, 0}, SELECTARG1, TEXTURE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::CONSTANT, other::CONSTANT, 0}, SELECTARG1, TFACTOR, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE, local::CONSTANT, other::CONSTANT, 1}, SELECTARG1, TFACTOR | COMPLEMENT, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE_MINUS_LOCAL, local::ITERATED, other::ITERATED, 0}, MODULATE, DIFFUSE | COMPLEMENT, DIFFUSE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE_MINUS_LOCAL, local::ITERATED, other::TEXTURE, 0}, MODULATE, DIFFUSE | COMPLEMENT, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER, factor::ONE_MINUS_LOCAL, local::CONSTANT, other::TEXTURE, 0}, MODULATE, TFACTOR | COMPLEMENT, TEXTURE, NO_ARG0},
    {{fn::SCALE_OTHER_ADD_LOCAL, factor::ONE, local::CONSTANT, other::TEXTURE, 0}, ADD, TEXTURE, TFACTOR, NO_ARG0},
    {{fn::SCALE_OTHER_ADD_LOCAL, factor::ONE, local::CONSTANT, other::TEXTURE, 1}, MODULATE, TEXTURE | COMPLEMENT, TFACTOR | COMPLEMENT, NO_ARG0},
    {{fn::SCALE_OTHER_MINUS_LOCAL, factor::ONE, local::CONSTANT, other::TEXTURE, 0}, SUBTRACT, TEXTURE, TFACTOR, NO_ARG0},
};
// An ARG0 added to a row here would come back from the lookup but not reach the device, because
// grAlphaCombine sends only the operation and the first two arguments.
const int ALPHA_COMBINE_ROW_COUNT = sizeof(ALPHA_COMBINE_ROWS) / sizeof(ALPHA_COMBINE_ROWS[0]);

namespace {

// Combinations outside the tables, the local source DEPTH among them. Rows are
// searched, never indexed by an argument, so any 32-bit value is safe.
const StageSetting COLOR_FALLBACK = {ADD, DIFFUSE, TFACTOR, false, 0};
// This fallback is in regular use: the alpha table has no row for LOCAL with the iterated source,
// so the iterated alpha source of guAlphaSource ends here and gets DIFFUSE, the iterated alpha it
// asks for. Changing the fallback would change that source too.
const StageSetting ALPHA_FALLBACK = {SELECTARG1, DIFFUSE, TFACTOR, false, 0};

// All five arguments must be equal; there is no wildcard for those a function ignores. Invert is
// compared as a number too, and since the rows hold 0 or 1, an invert of 2 matches none of them.
bool sameArguments(const CombineArguments &a, const CombineArguments &b)
{
    return a.function == b.function && a.factor == b.factor && a.local == b.local &&
           a.other == b.other && a.invert == b.invert;
}

// Turns the first matching row into stage values, with the texture invert applied to its
// arguments. For SCALE_OTHER, ONE, CONSTANT, TEXTURE, 0 and the invert on, the row's SELECTARG1,
// TEXTURE, TFACTOR becomes SELECTARG1, TEXTURE | COMPLEMENT, TFACTOR.
StageSetting lookUp(const CombineRow *rows, int count, const StageSetting &fallback,
                    const CombineArguments &arguments, FxBool textureInvert)
{
    for (int i = 0; i < count; i++) {
        const CombineRow &row = rows[i];
        if (!sameArguments(row.match, arguments)) continue;
        StageSetting s;
        s.operation = row.operation;
        s.arg1 = combineTextureArgument(row.arg1, textureInvert);
        s.arg2 = combineTextureArgument(row.arg2, textureInvert);
        // NO_ARG0 is a marker, not an argument, so it is tested before any translation and
        // replaced by 0. The caller must look at setsArg0 before using arg0, as 0 alone does not
        // say that it is unset.
        s.setsArg0 = row.arg0 != NO_ARG0;
        s.arg0 = s.setsArg0 ? combineTextureArgument(row.arg0, textureInvert) : 0;
        return s;
    }
    // Returned without the texture invert. Both fallbacks read only DIFFUSE and TFACTOR, so there
    // is nothing to invert; one that named TEXTURE would need the translation above.
    return fallback;
}

// guColorCombineFunction, indexed by GrColorCombineFnc_t.
const ColorCombineCalls COLOR_COMBINE_FUNCTIONS[] = {
    /* ZERO */ {1, {{fn::ZERO, factor::ZERO, local::CONSTANT, other::CONSTANT, 0}}},
    /* CCRGB */ {1, {{fn::LOCAL, factor::ZERO, local::CONSTANT, other::CONSTANT, 0}}},
    /* ITRGB */ {1, {{fn::LOCAL, factor::ZERO, local::ITERATED, other::CONSTANT, 0}}},
    /* ITRGB_DELTA0 */ {1, {{fn::LOCAL, factor::ZERO, local::CONSTANT, other::CONSTANT, 0}}},
    /* DECAL_TEXTURE */ {1, {{fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::TEXTURE, 0}}},
    /* TEXTURE_TIMES_CCRGB */ {1, {{fn::SCALE_OTHER, factor::LOCAL, local::CONSTANT, other::TEXTURE, 0}}},
    /* TEXTURE_TIMES_ITRGB */ {1, {{fn::SCALE_OTHER, factor::LOCAL, local::ITERATED, other::TEXTURE, 0}}},
    /* TEXTURE_TIMES_ITRGB_DELTA0 */ {1, {{fn::SCALE_OTHER, factor::LOCAL, local::CONSTANT, other::TEXTURE, 0}}},
    /* TEXTURE_TIMES_ITRGB_ADD_ALPHA */
    {1, {{fn::SCALE_OTHER_ADD_LOCAL_ALPHA, factor::LOCAL, local::ITERATED, other::TEXTURE, 0}}},
    /* TEXTURE_TIMES_ALPHA */ {1, {{fn::SCALE_OTHER, factor::LOCAL_ALPHA, local::ITERATED, other::TEXTURE, 0}}},
    /* TEXTURE_TIMES_ALPHA_ADD_ITRGB */
    {1, {{fn::SCALE_OTHER_ADD_LOCAL, factor::LOCAL_ALPHA, local::ITERATED, other::TEXTURE, 0}}},
    /* TEXTURE_ADD_ITRGB */ {1, {{fn::SCALE_OTHER_ADD_LOCAL, factor::ONE, local::ITERATED, other::TEXTURE, 0}}},
    /* TEXTURE_SUB_ITRGB */ {1, {{fn::SCALE_OTHER_MINUS_LOCAL, factor::ONE, local::ITERATED, other::TEXTURE, 0}}},
    /* CCRGB_BLEND_ITRGB_ON_TEXALPHA */
    {1, {{fn::SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL, factor::TEXTURE_ALPHA, local::CONSTANT, other::ITERATED, 0}}},
    /* DIFF_SPEC_A */ {1, {{fn::SCALE_OTHER_ADD_LOCAL, factor::LOCAL_ALPHA, local::ITERATED, other::TEXTURE, 0}}},
    /* DIFF_SPEC_B */
    {2, {{fn::SCALE_OTHER, factor::ONE, local::ITERATED, other::TEXTURE, 0},
         {fn::SCALE_OTHER_ADD_LOCAL_ALPHA, factor::LOCAL, local::ITERATED, other::TEXTURE, 0}}},
    /* ONE */ {1, {{fn::ZERO, factor::ZERO, local::CONSTANT, other::TEXTURE, 1}}},
};
// The table is indexed by the enum's value, so its entries must stay in that order. The 17 entries
// cover the values 0 to 16, and this count is the bound that keeps other values out.
const int COLOR_COMBINE_FUNCTION_COUNT = sizeof(COLOR_COMBINE_FUNCTIONS) / sizeof(COLOR_COMBINE_FUNCTIONS[0]);

// guAlphaSource, indexed by GrAlphaSource_t.
const CombineArguments ALPHA_SOURCES[] = {
    /* CC_ALPHA */ {fn::LOCAL, factor::ZERO, local::CONSTANT, other::CONSTANT, 0},
    /* ITERATED_ALPHA */ {fn::LOCAL, factor::ZERO, local::ITERATED, other::CONSTANT, 0},
    /* TEXTURE_ALPHA */ {fn::SCALE_OTHER, factor::ONE, local::CONSTANT, other::TEXTURE, 0},
    /* TEXTURE_ALPHA_TIMES_ITERATED_ALPHA */ {fn::SCALE_OTHER, factor::LOCAL, local::ITERATED, other::TEXTURE, 0},
};
// The same holds here: four entries for the values 0 to 3, in the order of the enum.
const int ALPHA_SOURCE_COUNT = sizeof(ALPHA_SOURCES) / sizeof(ALPHA_SOURCES[0]);

} // namespace

// Puts the texture unit's invert into the stage argument, since the stage reads the texture
// directly. Arguments that name another source come back unchanged.
FxU32 combineTextureArgument(FxU32 argument, FxBool textureInvert)
{
    // The mask strips the modifier bits before the comparison, so a replicated texture alpha is
    // recognised as well. In Direct3D's values TEXTURE | ALPHAREPLICATE is 0x22; masked it is 2,
    // and the result is 0x32.
    if ((argument & d3d::TA_SELECTMASK) == TEXTURE && textureInvert == FXTRUE) return argument | COMPLEMENT;
    return argument;
}

// Depends on its arguments alone and touches neither the device nor glideState; the caller sends
// and records. A set without a row gives ADD of DIFFUSE and TFACTOR.
StageSetting colorCombineStage(const CombineArguments &arguments, FxBool textureInvert)
{
    return lookUp(COLOR_COMBINE_ROWS, COLOR_COMBINE_ROW_COUNT, COLOR_FALLBACK, arguments, textureInvert);
}

// The same search over the alpha rows. The two tables do not accept the same sets, so arguments
// with a colour row may still take the fallback here.
StageSetting alphaCombineStage(const CombineArguments &arguments, FxBool textureInvert)
{
    return lookUp(ALPHA_COMBINE_ROWS, ALPHA_COMBINE_ROW_COUNT, ALPHA_FALLBACK, arguments, textureInvert);
}

// Gives the list of grColorCombine calls that make up one utility function. Only DIFF_SPEC_B has
// two; for it the second set, texture times iterated plus alpha, is the one left in force.
ColorCombineCalls colorCombineFunctionCalls(GrColorCombineFnc_t function)
{
    // The cast lets one comparison reject negative values too: -1 becomes 4294967295, well above
    // the count.
    if ((FxU32)function < (FxU32)COLOR_COMBINE_FUNCTION_COUNT) return COLOR_COMBINE_FUNCTIONS[function];
    // An unknown value is treated as ONE: function ZERO with invert set, which the colour table
    // turns into the constant plus its complement, full white.
    return COLOR_COMBINE_FUNCTIONS[GR_COLORCOMBINE_ONE];
}

// Gives the grAlphaCombine arguments for one utility alpha source, with the same unsigned bound
// check as above.
CombineArguments alphaSourceArguments(GrAlphaSource_t mode)
{
    if ((FxU32)mode < (FxU32)ALPHA_SOURCE_COUNT) return ALPHA_SOURCES[mode];
    // An unknown mode gives texture alpha times iterated alpha, which the alpha table turns into
    // MODULATE of DIFFUSE and TEXTURE: 0.5 and 0.5 give 0.25.
    return ALPHA_SOURCES[GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA];
}
