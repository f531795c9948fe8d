// The 16-bit and 32-bit byte-order exchanges of the utility interface.
#include "call_log.h"

extern "C" FxU32 FX_CALL guEndianSwapBytes(FxU32 value)
{
    logApiCall("guEndianSwapBytes()");
    // Callers take the low 16 bits; the upper bits keep what the shift leaves.
    return (value << 8) + ((value >> 8) & 0xff);
}

extern "C" FxU32 FX_CALL guEndianSwapWords(FxU32 value)
{
    logApiCall("guEndianSwapWords()");
    return (value >> 16) + (value << 16);
}
