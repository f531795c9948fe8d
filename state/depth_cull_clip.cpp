// Culling, clip window, depth bias, depth compare, depth-buffer mode and
// depth writes.
#include "display.h"
#include "device_state_record.h"
#include "glide_state.h"
#include "call_log.h"
#include "depth_cull_clip_tables.h"

// Each call is logged, translated through the depth and cull tables, sent to the device if there
// is one, and recorded in glideState in Glide's own terms. Only the cull mode goes unrecorded
// without a device; the depth bias never goes to the device here.
extern "C" void FX_CALL grCullMode(GrCullMode_t mode)
{
    logApiCall("grCullMode()");
    if (!display.d3dDevice) return;
    sendDeviceRenderState(D3DRS_CULLMODE, cullModeToD3d(mode));
    glideState.cullMode = mode;
}

extern "C" void FX_CALL grClipWindow(FxU32 minx, FxU32 miny, FxU32 maxx, FxU32 maxy)
{
    logApiCall("grClipWindow()");
    if (display.d3dDevice) {
        // Uses the origin in force at this call. With a lower-left origin, scale 2 and output
        // height 960, miny 20 and maxy 100 give y = (480 - 100) * 2 = 760 and height 160.
        ClipViewport v = clipWindowViewport(minx, miny, maxx, maxy, glideState.originLocation, display.scaleX,
                                            display.scaleY, display.outputWidth, display.outputHeight);
        D3DVIEWPORT9 viewport = {v.x, v.y, v.width, v.height, 0.0f, 1.0f};
        display.d3dDevice->SetViewport(&viewport);
    }
    // The window is kept as passed, neither scaled nor cut to the output.
    glideState.clipMinX = minx;
    glideState.clipMinY = miny;
    glideState.clipMaxX = maxx;
    glideState.clipMaxY = maxy;
}

extern "C" void FX_CALL grDepthBiasLevel(FxI16 level)
{
    logApiCall("grDepthBiasLevel()");
    // A level of -37 is stored as -250, any other unchanged.
    glideState.depthBiasLevel = storedDepthBias(level);
}

extern "C" void FX_CALL grDepthBufferFunction(GrCmpFnc_t function)
{
    logApiCall("grDepthBufferFunction()");
    // A value outside the table reaches the device as CMP_NEVER, while glideState keeps the
    // original.
    if (display.d3dDevice) sendDeviceRenderState(D3DRS_ZFUNC, depthFunctionToD3d(function));
    glideState.depthFunction = function;
}

extern "C" void FX_CALL grDepthBufferMode(GrDepthBufferMode_t mode)
{
    logApiCall("grDepthBufferMode()");
    // A clear without rectangles covers just the current viewport.
    if (display.d3dDevice) {
        // Every mode uses the one depth buffer as a z-buffer; the modes differ
        // in the depth drawing computes.
        sendDeviceRenderState(D3DRS_ZENABLE, mode != GR_DEPTHBUFFER_DISABLE ? D3DZB_TRUE : D3DZB_FALSE);
        // The bias modes compare against a fresh far plane.
        if (mode == GR_DEPTHBUFFER_ZBUFFER_COMPARE_TO_BIAS || mode == GR_DEPTHBUFFER_WBUFFER_COMPARE_TO_BIAS)
            display.d3dDevice->Clear(0, NULL, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    }
    glideState.depthBufferMode = mode;
}

extern "C" void FX_CALL grDepthMask(FxBool enable)
{
    logApiCall("grDepthMask()");
    // Only exactly FXTRUE turns writes on; another nonzero value turns them off but is recorded as
    // given.
    if (display.d3dDevice) sendDeviceRenderState(D3DRS_ZWRITEENABLE, enable == FXTRUE ? TRUE : FALSE);
    glideState.depthWriteMask = enable;
}
