#include <string.h>
#include "dds_image.h"

static void putU32(FxU8 *at, FxU32 value)
{
    at[0] = (FxU8)value;
    at[1] = (FxU8)(value >> 8);
    at[2] = (FxU8)(value >> 16);
    at[3] = (FxU8)(value >> 24);
}

static void putU16(FxU8 *at, FxU32 value)
{
    at[0] = (FxU8)value;
    at[1] = (FxU8)(value >> 8);
}

void makeDdsHeader(FxU8 *buffer, FxU32 width, FxU32 height)
{
    memset(buffer, 0, DDS_HEADER_SIZE);
    memcpy(buffer, "DDS ", 4);
    putU32(buffer + 4, 124);             // header size
    putU32(buffer + 8, 0x00001007);      // caps, height, width, pixel format
    // The header's fields are 32-bit, but only 16 bits of each size are kept.
    putU16(buffer + 12, height);
    putU16(buffer + 16, width);
    putU32(buffer + 76, 32);             // pixel format size
    putU32(buffer + 80, 0x00000041);     // RGB with alpha
    putU32(buffer + 88, 32);             // bits per pixel
    putU32(buffer + 92, 0x00FF0000);     // red
    putU32(buffer + 96, 0x0000FF00);     // green
    putU32(buffer + 100, 0x000000FF);    // blue
    putU32(buffer + 104, 0xFF000000);    // alpha
    putU32(buffer + 108, 0x00001002);    // texture with alpha
}
