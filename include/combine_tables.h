// The colour and alpha combine units as texture stage 0 settings.
// Portable: no platform call.
#ifndef GLIDE2X_COMBINE_TABLES_H
#define GLIDE2X_COMBINE_TABLES_H

#include <stdint.h>
#include "glide.h"

// A Glide combine value as the tables hold it: wider than the 32-bit
// arguments, so a name whose number is not known can hold a value that no
// argument equals.
typedef int64_t CombineValue;

namespace combine {

// Names of the combine enumerations. A name glide.h does not define yet holds
// NO_VALUE: the table rows and argument sets that use it are kept as written
// but can never match or be passed until its number is added.
constexpr CombineValue NO_VALUE = INT64_MIN;

namespace fn {
constexpr CombineValue ZERO = NO_VALUE;
constexpr CombineValue LOCAL = GR_COMBINE_FUNCTION_LOCAL;
constexpr CombineValue LOCAL_ALPHA = NO_VALUE;
constexpr CombineValue SCALE_OTHER = GR_COMBINE_FUNCTION_SCALE_OTHER;
constexpr CombineValue SCALE_OTHER_ADD_LOCAL = NO_VALUE;
constexpr CombineValue SCALE_OTHER_ADD_LOCAL_ALPHA = NO_VALUE;
constexpr CombineValue SCALE_OTHER_MINUS_LOCAL = NO_VALUE;
constexpr CombineValue SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL = NO_VALUE;
constexpr CombineValue SCALE_OTHER_MINUS_LOCAL_ADD_LOCAL_ALPHA = NO_VALUE;
} // namespace fn

namespace factor {
constexpr CombineValue ZERO = NO_VALUE;
constexpr CombineValue LOCAL = NO_VALUE;
constexpr CombineValue OTHER_ALPHA = NO_VALUE;
constexpr CombineValue LOCAL_ALPHA = NO_VALUE;
constexpr CombineValue TEXTURE_ALPHA = NO_VALUE;
constexpr CombineValue LOD_FRACTION = NO_VALUE;
constexpr CombineValue ONE = GR_COMBINE_FACTOR_ONE;
constexpr CombineValue ONE_MINUS_LOCAL = NO_VALUE;
constexpr CombineValue ONE_MINUS_LOCAL_ALPHA = NO_VALUE;
} // namespace factor

namespace local {
constexpr CombineValue ITERATED = GR_COMBINE_LOCAL_ITERATED;
constexpr CombineValue CONSTANT = GR_COMBINE_LOCAL_CONSTANT;
} // namespace local

namespace other {
constexpr CombineValue ITERATED = GR_COMBINE_OTHER_ITERATED;
constexpr CombineValue TEXTURE = GR_COMBINE_OTHER_TEXTURE;
constexpr CombineValue CONSTANT = GR_COMBINE_OTHER_CONSTANT;
} // namespace other

} // namespace combine

// The five arguments of grColorCombine or grAlphaCombine.
struct CombineArguments { CombineValue function, factor, local, other, invert; };

// True when every value is a real Glide number (none is NO_VALUE).
bool combineArgumentsKnown(const CombineArguments &arguments);

// What one combine call sets on stage 0. The texture argument is already
// complemented when the unit's texture invert flag is exactly 1.
struct StageSetting {
    FxU32 operation, arg1, arg2;
    bool setsArg0; // only the lerp and multiply-add colour rows
    FxU32 arg0;
};

// A row's argument as the device gets it: the texture source complemented
// when the invert flag is exactly 1 (once, even if the row complements it).
FxU32 combineTextureArgument(FxU32 argument, FxBool textureInvert);

StageSetting colorCombineStage(const CombineArguments &arguments, FxBool textureInvert);
StageSetting alphaCombineStage(const CombineArguments &arguments, FxBool textureInvert);

// One table row: the five arguments it matches and the stage setting it gives.
struct CombineRow {
    CombineArguments match;
    FxU32 operation, arg1, arg2, arg0;
};
enum : FxU32 { NO_ARG0 = 0xFFFFFFFF };

extern const CombineRow COLOR_COMBINE_ROWS[];
extern const int COLOR_COMBINE_ROW_COUNT;
extern const CombineRow ALPHA_COMBINE_ROWS[];
extern const int ALPHA_COMBINE_ROW_COUNT;

// The grColorCombine calls of guColorCombineFunction, in order (one, or two
// for DIFF_SPEC_B); values outside the table act as GR_COLORCOMBINE_ONE.
struct ColorCombineCalls { int count; CombineArguments calls[2]; };
ColorCombineCalls colorCombineFunctionCalls(GrColorCombineFnc_t function);

// The grAlphaCombine arguments of guAlphaSource; values outside the table act
// as GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA.
CombineArguments alphaSourceArguments(GrAlphaSource_t mode);

#endif
