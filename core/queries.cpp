// Queries that answer fixed or stored values, and core calls that only log.
#include <string.h>
#include "glide_state.h"
#include "call_log.h"
#include "display.h"

// Answers the application's questions about the board, mostly with constants. Every call logs its
// name first and then returns without touching the device. The screen sizes come from the display
// context that the open filled, and grSstOrigin is the one call that changes shared state, the
// origin in the Glide state record. Calls that fill a caller's buffer skip the writing when the
// pointer is null.
extern "C" void FX_CALL grGlideGetVersion(char *version)
{
    logApiCall("grGlideGetVersion()");
    // Five bytes: the four characters and the terminating zero, so the caller's buffer must hold
    // at least that many.
    if (version) memcpy(version, "2.45", 5);
}

extern "C" FxU32 FX_CALL grGlideShamelessPlug(FxBool on)
{
    logApiCall("grGlideShamelessPlug()");
    return 0;
}

extern "C" FxU32 FX_CALL grSstScreenWidth(void)
{
    logApiCall("grSstScreenWidth()");
    // The size the application draws in, not the output size picked in the registry: 640 even when
    // the output is 1280 wide.
    return display.glideWidth;
}

extern "C" FxU32 FX_CALL grSstScreenHeight(void)
{
    logApiCall("grSstScreenHeight()");
    return display.glideHeight;
}

extern "C" FxBool FX_CALL grSstControl(FxU32 code)
{
    logApiCall("grSstControl()");
    return FXTRUE;
}

extern "C" FxU32 FX_CALL grSstConfigPipeline(FxU32 a, FxU32 b, FxU32 c)
{
    logApiCall("grSstConfigPipeline()");
    return 0;
}

extern "C" FxU32 FX_CALL grSstStatus(void)
{
    logApiCall("grSstStatus()");
    return 1;
}

extern "C" void FX_CALL grSstPerfStats(GrSstPerfStats_t *stats)
{
    logApiCall("grSstPerfStats()");
    if (!stats) return;
    stats->pixelsIn = 0;
    stats->chromaFail = 0;
    stats->zFuncFail = 0;
    stats->aFuncFail = 0;
    stats->pixelsOut = 0;
}

extern "C" FxU32 FX_CALL grSstResetPerfStats(void)
{
    logApiCall("grSstResetPerfStats()");
    return 0;
}

extern "C" FxU32 FX_CALL grSstVideoLine(void)
{
    logApiCall("grSstVideoLine()");
    return 0;
}

extern "C" FxU32 FX_CALL grSstVidMode(FxU32 a, FxU32 b)
{
    logApiCall("grSstVidMode()");
    return 0;
}

extern "C" FxBool FX_CALL grSstIsBusy(void)
{
    logApiCall("grSstIsBusy()");
    // A loop that polls until the board is idle ends at its first call.
    return FXFALSE;
}

extern "C" FxBool FX_CALL grSstQueryHardware(GrHwConfiguration *config)
{
    logApiCall("grSstQueryHardware()");
    // A null pointer still reports success; just the description is left out.
    if (!config) return FXTRUE;
    // Only these 32 bytes: one Voodoo Graphics board, 4 MB frame buffer,
    // one texture unit with 4 MB, no scan-line interleave.
    FxU32 words[8] = {1, GR_SSTTYPE_VOODOO, 4, 2, 1, 0, 1, 4};
    // The words are copied by position, so their order has to match the leading fields of
    // GrHwConfiguration.
    memcpy(config, words, sizeof(words));
    return FXTRUE;
}

extern "C" FxBool FX_CALL grSstQueryBoards(GrHwConfiguration *config)
{
    logApiCall("grSstQueryBoards()");
    // Passes through the exported query, so both give the same answer and the log shows both
    // names.
    return grSstQueryHardware(config);
}

extern "C" FxU32 FX_CALL grSstSelect(FxI32 whichSst)
{
    logApiCall("grSstSelect()");
    return 0;
}

extern "C" FxU32 FX_CALL grSstIdle(void)
{
    logApiCall("grSstIdle()");
    return 0;
}

extern "C" void FX_CALL grSstOrigin(GrOriginLocation_t origin)
{
    logApiCall("grSstOrigin()");
    // Stores the origin and nothing more: no clip window is recomputed here, which is why the
    // replay calls this before grClipWindow.
    glideState.originLocation = origin;
}

extern "C" FxI32 FX_CALL grBufferNumPending(void)
{
    logApiCall("grBufferNumPending()");
    return 0;
}

extern "C" FxU32 FX_CALL grErrorSetCallback(GrErrorCallbackFnc_t callback)
{
    logApiCall("grErrorSetCallback()");
    return 0;
}

extern "C" void FX_CALL grTriStats(FxU32 *processed, FxU32 *drawn)
{
    logApiCall("grTriStats()");
    // The pointers are checked separately, so a caller may ask for just one of the counts.
    if (processed) *processed = 0;
    if (drawn) *drawn = 0;
}

extern "C" FxU32 FX_CALL grResetTriStats(void)
{
    logApiCall("grResetTriStats()");
    return 0;
}

extern "C" FxU32 FX_CALL grCheckForRoom(FxI32 n)
{
    logApiCall("grCheckForRoom()");
    return 0;
}

// None of the arguments is read, but their number is part of the interface: where the called
// function clears the stack, it must remove all 16 x 4 = 64 bytes.
extern "C" FxU32 FX_CALL ConvertAndDownloadRle(FxU32 a0, FxU32 a1, FxU32 a2, FxU32 a3,
                                                FxU32 a4, FxU32 a5, FxU32 a6, FxU32 a7,
                                                FxU32 a8, FxU32 a9, FxU32 a10, FxU32 a11,
                                                FxU32 a12, FxU32 a13, FxU32 a14, FxU32 a15)
{
    logApiCall("ConvertAndDownloadRle()");
    return 0;
}
