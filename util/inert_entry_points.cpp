// Utility and PCI calls with no work on Direct3D 9: exported so that programs
// importing them load, each logs its name and answers 0. The arguments are
// left unnamed on purpose: none is read, no pointer is followed.
#include "glide.h"
#include "call_log.h"

// Run-length encoding and frame-buffer regions (the working region calls are
// grLfbReadRegion and grLfbWriteRegion, which these do not forward to).
extern "C" FxU32 FX_CALL guEncodeRLE16(FxU32, FxU32, FxU32, FxU32)
{
    logApiCall("guEncodeRLE16()");
    return 0;
}

extern "C" FxU32 FX_CALL guFbReadRegion(FxU32, FxU32, FxU32, FxU32, FxU32, FxU32)
{
    logApiCall("guFbReadRegion()");
    return 0;
}

extern "C" FxU32 FX_CALL guFbWriteRegion(FxU32, FxU32, FxU32, FxU32, FxU32, FxU32)
{
    logApiCall("guFbWriteRegion()");
    return 0;
}

// Movie recording.
extern "C" FxU32 FX_CALL guMovieSetName(FxU32)
{
    logApiCall("guMovieSetName()");
    return 0;
}

extern "C" FxU32 FX_CALL guMovieStart(void)
{
    logApiCall("guMovieStart()");
    return 0;
}

extern "C" FxU32 FX_CALL guMovieStop(void)
{
    logApiCall("guMovieStop()");
    return 0;
}

// Multi-pass rendering: draws nothing.
extern "C" FxU32 FX_CALL guMPInit(void)
{
    logApiCall("guMPInit()");
    return 0;
}

extern "C" FxU32 FX_CALL guMPDrawTriangle(FxU32, FxU32, FxU32)
{
    logApiCall("guMPDrawTriangle()");
    return 0;
}

extern "C" FxU32 FX_CALL guMPTexCombineFunction(FxU32)
{
    logApiCall("guMPTexCombineFunction()");
    return 0;
}

extern "C" FxU32 FX_CALL guMPTexSource(FxU32, FxU32)
{
    logApiCall("guMPTexSource()");
    return 0;
}

// PCI access: there is no card, so every answer is false, zero or null.
extern "C" FxU32 FX_CALL pciOpen(void)
{
    logApiCall("pciOpen()");
    return 0;
}

extern "C" FxU32 FX_CALL pciClose(void)
{
    logApiCall("pciClose()");
    return 0;
}

extern "C" FxU32 FX_CALL pciDeviceExists(FxU32)
{
    logApiCall("pciDeviceExists()");
    return 0;
}

extern "C" FxU32 FX_CALL pciFindCard(FxU32, FxU32, FxU32)
{
    logApiCall("pciFindCard()");
    return 0;
}

extern "C" FxU32 FX_CALL pciFindCardMulti(FxU32, FxU32, FxU32, FxU32)
{
    logApiCall("pciFindCardMulti()");
    return 0;
}

extern "C" FxU32 FX_CALL pciFindFreeMTRR(FxU32)
{
    logApiCall("pciFindFreeMTRR()");
    return 0;
}

extern "C" FxU32 FX_CALL pciFindMTRRMatch(FxU32, FxU32, FxU32, FxU32)
{
    logApiCall("pciFindMTRRMatch()");
    return 0;
}

extern "C" FxU32 FX_CALL pciGetConfigData(FxU32, FxU32, FxU32, FxU32, FxU32)
{
    logApiCall("pciGetConfigData()");
    return 0;
}

extern "C" FxU32 FX_CALL pciGetErrorCode(void)
{
    logApiCall("pciGetErrorCode()");
    return 0;
}

extern "C" FxU32 FX_CALL pciGetErrorString(void)
{
    logApiCall("pciGetErrorString()");
    return 0;
}

extern "C" FxU32 FX_CALL pciMapCard(FxU32, FxU32, FxU32, FxU32, FxU32)
{
    logApiCall("pciMapCard()");
    return 0;
}

extern "C" FxU32 FX_CALL pciMapCardMulti(FxU32, FxU32, FxU32, FxU32, FxU32, FxU32)
{
    logApiCall("pciMapCardMulti()");
    return 0;
}

extern "C" FxU32 FX_CALL pciMapPhysicalToLinear(FxU32, FxU32, FxU32)
{
    logApiCall("pciMapPhysicalToLinear()");
    return 0;
}

extern "C" FxU32 FX_CALL pciOutputDebugString(FxU32)
{
    logApiCall("pciOutputDebugString()");
    return 0;
}

extern "C" FxU32 FX_CALL pciSetConfigData(FxU32, FxU32, FxU32, FxU32, FxU32)
{
    logApiCall("pciSetConfigData()");
    return 0;
}

extern "C" FxU32 FX_CALL pciSetMTRR(FxU32, FxU32, FxU32, FxU32)
{
    logApiCall("pciSetMTRR()");
    return 0;
}

extern "C" FxU32 FX_CALL pciSetPassThroughBase(FxU32)
{
    logApiCall("pciSetPassThroughBase()");
    return 0;
}

extern "C" FxU32 FX_CALL pciUnmapPhysical(FxU32, FxU32)
{
    logApiCall("pciUnmapPhysical()");
    return 0;
}
