// The colour and alpha combine units, emulated on texture stage 0.
#include "display.h"
#include "device_state_record.h"
#include "glide_state.h"
#include "call_log.h"
#include "combine_tables.h"

// The five arguments are looked up as one set, and texCombineRgbInvert is worked into the texture
// arguments at that moment. A later change of that flag reaches the device only when the stage is
// sent again. Without a device nothing is sent or recorded.
extern "C" void FX_CALL grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor,
                                       GrCombineLocal_t local, GrCombineOther_t other, FxBool invert)
{
    logApiCall("grColorCombine()");
    if (!display.d3dDevice) return;
    StageSetting s = colorCombineStage({function, factor, local, other, invert}, glideState.texCombineRgbInvert);
    sendDeviceStageState(0, D3DTSS_COLOROP, s.operation);
    sendDeviceStageState(0, D3DTSS_COLORARG1, s.arg1);
    sendDeviceStageState(0, D3DTSS_COLORARG2, s.arg2);
    // Rows without a third argument leave the last one on the device.
    if (s.setsArg0) sendDeviceStageState(0, D3DTSS_COLORARG0, s.arg0);
    // The Glide arguments are kept rather than the stage values, since several sets share one
    // stage setting and could not be told apart from it.
    glideState.colorCombineFunction = function;
    glideState.colorCombineFactor = factor;
    glideState.colorCombineLocal = local;
    glideState.colorCombineOther = other;
    glideState.colorCombineInvert = invert;
}

extern "C" void FX_CALL grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor,
                                       GrCombineLocal_t local, GrCombineOther_t other, FxBool invert)
{
    logApiCall("grAlphaCombine()");
    if (!display.d3dDevice) return;
    // The alpha unit has its own texture invert flag, so colour and alpha can be inverted
    // separately. setsArg0 is not looked at here: neither the alpha rows nor their fallback set
    // it.
    StageSetting s = alphaCombineStage({function, factor, local, other, invert}, glideState.texCombineAlphaInvert);
    sendDeviceStageState(0, D3DTSS_ALPHAOP, s.operation);
    sendDeviceStageState(0, D3DTSS_ALPHAARG1, s.arg1);
    sendDeviceStageState(0, D3DTSS_ALPHAARG2, s.arg2);
    glideState.alphaCombineFunction = function;
    glideState.alphaCombineFactor = factor;
    glideState.alphaCombineLocal = local;
    glideState.alphaCombineOther = other;
    glideState.alphaCombineInvert = invert;
}

extern "C" void FX_CALL grAlphaControlsITRGBLighting(FxBool enable)
{
    logApiCall("grAlphaControlsITRGBLighting()");
}

extern "C" void FX_CALL guColorCombineFunction(GrColorCombineFnc_t function)
{
    logApiCall("guColorCombineFunction()");
    ColorCombineCalls calls = colorCombineFunctionCalls(function);
    // The calls go out in order and each replaces the one before, so the last set is what stays on
    // the stage and in glideState.
    for (int i = 0; i < calls.count; i++) {
        const CombineArguments &a = calls.calls[i];
        grColorCombine(a.function, a.factor, a.local, a.other, a.invert);
    }
}

// Going through grAlphaCombine gives this call the same device check and the same record in
// glideState.
extern "C" void FX_CALL guAlphaSource(GrAlphaSource_t mode)
{
    logApiCall("guAlphaSource()");
    CombineArguments a = alphaSourceArguments(mode);
    grAlphaCombine(a.function, a.factor, a.local, a.other, a.invert);
}
