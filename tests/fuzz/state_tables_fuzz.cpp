// The state translation tables with any value a program passes: every lookup
// stays inside its table (ASan and UBSan watch), colour formats outside the
// four read as RGBA, the gamma ramp and frame pacing stay defined for any
// float and interval.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include "blend_alpha_tables.h"
#include "color_format.h"
#include "combine_tables.h"
#include "constant_color_gamma_logic.h"
#include "dds_image.h"
#include "depth_cull_clip_tables.h"
#include "frame_pacing.h"
#include "hints_logic.h"
#include "texture_combine_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FxI32 v[12] = {};
    memcpy(v, data, size < sizeof(v) ? size : sizeof(v));
    float f[2];
    memcpy(f, v, sizeof(f));

    CombineArguments args = {v[0], v[1], v[2], v[3], v[4]};
    colorCombineStage(args, v[5]);
    alphaCombineStage(args, v[5]);
    combineTextureArgument((FxU32)v[6], v[5]);
    colorCombineFunctionCalls(v[6]);
    alphaSourceArguments(v[7]);
    blendFactorsToD3d(v[0], v[1], v[2], v[3]);
    blendingEnabled(v[0], v[1], v[2], v[3]);
    alphaTestToD3d(v[8]);
    ditherEnableToD3d(v[8]);
    cullModeToD3d(v[9]);
    depthFunctionToD3d(v[9]);
    storedDepthBias((FxI16)v[10]);
    textureArgumentForInvert((FxU32)v[10], v[11]);
    TexCombineArguments texArgs;
    texCombineFunctionArguments(v[11], &texArgs);
    stwHintFor(v[0], (FxU32)v[1]);

    UnpackedColor c = unpackGrColor((GrColor_t)v[2], v[3]);
    if (v[3] < 0 || v[3] > 3) {
        UnpackedColor rgba = unpackGrColor((GrColor_t)v[2], 2);
        if (memcmp(&c, &rgba, sizeof(c)) != 0) abort();
    }
    packGrColor(c.a, c.r, c.g, c.b, v[3]);
    colorComponentByte(f[0]);
    FxU16 ramp[GAMMA_RAMP_SIZE];
    buildGammaRamp(combinedGamma(f[0], f[1]), ramp);
    framePacingTarget((FxU32)v[4], (FxU32)v[5], framePacingPeriod(v[6], (FxU32)v[7]));
    FxU8 header[DDS_HEADER_SIZE];
    makeDdsHeader(header, (FxU32)v[8], (FxU32)v[9]);
    return 0;
}
