// The texture combine unit: its invert flags on the stage-0 texture
// arguments, and the argument sets of grTexCombineFunction. Portable: no
// platform call.
#ifndef GLIDE2X_TEXTURE_COMBINE_TABLES_H
#define GLIDE2X_TEXTURE_COMBINE_TABLES_H

#include "glide.h"

// A stage-0 argument after an invert flag changed: the plain texture becomes
// complemented when the flag is exactly 1, the complemented texture plain
// otherwise; every other value (other sources, an alpha-replicated texture)
// stays.
FxU32 textureArgumentForInvert(FxU32 argument, FxBool invert);

// The six values grTexCombine is given after the unit.
struct TexCombineArguments {
    GrCombineFunction_t rgbFunction;
    GrCombineFactor_t rgbFactor;
    GrCombineFunction_t alphaFunction;
    GrCombineFactor_t alphaFactor;
    FxBool rgbInvert;
    FxBool alphaInvert;
};

// The grTexCombine arguments of a grTexCombineFunction value; false for the
// detail and trilinear functions and every value outside the table, which
// make no call.
bool texCombineFunctionArguments(GrTextureCombineFnc_t function, TexCombineArguments *arguments);

#endif
