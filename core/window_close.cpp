// Window and device close: everything the open made is released, the cursor
// shown and an adopted window given back. The library's own window stays.
#include "display.h"
#include "device_state_record.h"
#include <mmsystem.h>
#include "display_open.h"
#include "glide_state.h"
#include "lfb_state.h"
#include "texture_state.h"
#include "call_log.h"

template <class T> static void releaseObject(T *&object)
{
    if (object) {
        object->Release();
        object = NULL;
    }
}

extern "C" void FX_CALL grSstWinClose(void)
{
    logApiCall("grSstWinClose()");
    deleteTextureRecords();
    if (lfbLocked == 1) {
        // Written pixels reach their render target while it still exists.
        grLfbUnlock(glideState.lfbLockType, glideState.lfbLockBuffer);
    }
    // A restored snapshot may name a buffer the unlock refuses; the lock
    // ends with the device all the same, or the next open would inherit it
    // and none of its swaps would exchange the buffers.
    lfbLocked = 0;
    relockAfterSwap = 0;
    invalidateReadback();
    releaseObject(display.renderTargets[0]);
    releaseObject(display.renderTargets[1]);
    releaseObject(readbackSurface);
    releaseObject(readbackTarget);
    releaseObject(overlaySprite);
    releaseObject(overlayStagingTexture);
    releaseObject(overlayTexture);
    for (int i = 0; i < LFB_BUFFER_COUNT; i++) {
        if (lfbBuffers[i]) {
            VirtualFree(lfbBuffers[i], 0, MEM_RELEASE);
            lfbBuffers[i] = NULL;
        }
    }
    // Releasing DirectDraw ends its exclusive level.
    releaseObject(display.directDraw);
    releaseObject(display.d3dDevice);
    resetDeviceStateRecord();
    releaseObject(display.d3dObject);
    // Undoes every hiding by the open and the swaps.
    while (ShowCursor(TRUE) < 0) {
    }
    if (display.windowAdopted == 1) giveWindowBack();
    timeEndPeriod(1);
}

extern "C" void FX_CALL grGlideShutdown(void)
{
    logApiCall("grGlideShutdown()");
    if (display.d3dDevice) grSstWinClose();
}
