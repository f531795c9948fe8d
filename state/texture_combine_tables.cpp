// The texture combine unit's argument handling and utility argument sets.
#include "texture_combine_tables.h"
#include "d3d_values.h"

namespace {

const FxU32 TEXTURE = d3d::TA_TEXTURE, TEXTURE_COMPLEMENT = d3d::TA_TEXTURE | d3d::TA_COMPLEMENT;

// The Glide names as the rows spell them.
const GrCombineFunction_t ZERO = GR_COMBINE_FUNCTION_ZERO, LOCAL = GR_COMBINE_FUNCTION_LOCAL,
                          SCALE_OTHER = GR_COMBINE_FUNCTION_SCALE_OTHER,
                          SCALE_OTHER_ADD_LOCAL = GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL,
                          SCALE_OTHER_MINUS_LOCAL = GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL;
const GrCombineFactor_t F_ZERO = GR_COMBINE_FACTOR_ZERO, F_LOCAL = GR_COMBINE_FACTOR_LOCAL,
                        F_ONE = GR_COMBINE_FACTOR_ONE;

struct FunctionRow { bool calls; TexCombineArguments arguments; };

// Indexed by GrTextureCombineFnc_t.
const FunctionRow TEX_COMBINE_FUNCTIONS[] = {
    /* ZERO */ {true, {ZERO, F_ZERO, ZERO, F_ZERO, 0, 0}},
    /* DECAL */ {true, {LOCAL, F_ZERO, LOCAL, F_ZERO, 0, 0}},
    /* OTHER */ {true, {SCALE_OTHER, F_ONE, SCALE_OTHER, F_ONE, 0, 0}},
    /* ADD */ {true, {SCALE_OTHER_ADD_LOCAL, F_ONE, SCALE_OTHER_ADD_LOCAL, F_ONE, 0, 0}},
    /* MULTIPLY */ {true, {SCALE_OTHER, F_LOCAL, SCALE_OTHER, F_LOCAL, 0, 0}},
    /* SUBTRACT */ {true, {SCALE_OTHER_MINUS_LOCAL, F_ONE, SCALE_OTHER_MINUS_LOCAL, F_ONE, 0, 0}},
    /* DETAIL */ {false, {}},
    /* DETAIL_OTHER */ {false, {}},
    /* TRILINEAR_ODD */ {false, {}},
    /* TRILINEAR_EVEN */ {false, {}},
    /* ONE */ {true, {ZERO, F_ZERO, ZERO, F_ZERO, 1, 1}},
};
const int TEX_COMBINE_FUNCTION_COUNT = sizeof(TEX_COMBINE_FUNCTIONS) / sizeof(TEX_COMBINE_FUNCTIONS[0]);

} // namespace

FxU32 textureArgumentForInvert(FxU32 argument, FxBool invert)
{
    if (invert == FXTRUE) return argument == TEXTURE ? TEXTURE_COMPLEMENT : argument;
    return argument == TEXTURE_COMPLEMENT ? TEXTURE : argument;
}

bool texCombineFunctionArguments(GrTextureCombineFnc_t function, TexCombineArguments *arguments)
{
    // Unsigned, so a negative value is outside the table too.
    if ((FxU32)function >= (FxU32)TEX_COMBINE_FUNCTION_COUNT) return false;
    const FunctionRow &row = TEX_COMBINE_FUNCTIONS[function];
    if (row.calls) *arguments = row.arguments;
    return row.calls;
}
