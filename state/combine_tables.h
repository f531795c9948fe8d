// The colour and alpha combine units as texture stage 0 settings.
// Portable: no platform call.
#ifndef GLIDE2X_COMBINE_TABLES_H
#define GLIDE2X_COMBINE_TABLES_H

#include "glide.h"

// The five arguments of grColorCombine or grAlphaCombine.
struct CombineArguments {
    GrCombineFunction_t function;
    GrCombineFactor_t factor;
    GrCombineLocal_t local;
    GrCombineOther_t other;
    FxBool invert;
};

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
