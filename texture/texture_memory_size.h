// The bytes a mipmap takes in the emulated texture memory, in its native
// format. Portable: no platform call.
#ifndef GLIDE2X_TEXTURE_MEMORY_SIZE_H
#define GLIDE2X_TEXTURE_MEMORY_SIZE_H

#include "glide.h"

// The levels largeLod down to smallLod, those of one parity only when evenOdd
// is GR_MIPMAPLEVELMASK_EVEN or _ODD, every dimension at least one texel,
// the sum rounded up to a multiple of 8. Any value of any argument is safe:
// unknown LODs count as one texel, unknown aspect ratios as 1x1, formats from
// 8 up as two bytes per texel and every other as one.
FxU32 textureMemoryRequired(FxU32 evenOdd, GrLOD_t smallLod, GrLOD_t largeLod, GrAspectRatio_t aspectRatio,
                            GrTextureFormat_t format);

#endif
