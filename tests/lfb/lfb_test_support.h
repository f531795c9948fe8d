// What the frame-buffer tests share: a recorder in place of the message box,
// direct fills of the render targets, the device's back buffer read back,
// and a fixture that opens 640x480 and puts the seams back.
#ifndef GLIDE2X_TESTS_LFB_TEST_SUPPORT_H
#define GLIDE2X_TESTS_LFB_TEST_SUPPORT_H

#include <string.h>
#include <string>
#include <vector>
#include "device_test.h"
#include "display.h"
#include "display_platform.h"
#include "lfb_state.h"

inline std::vector<std::string> &shownMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

inline void recordMessage(const char *text)
{
    shownMessages().push_back(text);
}

inline void fillTarget(int index, D3DCOLOR color)
{
    display.d3dDevice->ColorFill(display.renderTargets[index], NULL, color);
}

// One pixel of the device's own back buffer, the picture the last present
// showed (X byte masked off).
inline FxU32 deviceBackBufferPixel(int x, int y)
{
    IDirect3DSurface9 *backBuffer = NULL;
    FxU32 value = 0xDEADBEEF;
    if (FAILED(display.d3dDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) return value;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(backBuffer->LockRect(&locked, NULL, D3DLOCK_READONLY))) {
        value = ((const FxU32 *)((const BYTE *)locked.pBits + y * locked.Pitch))[x] & 0x00FFFFFF;
        backBuffer->UnlockRect();
    }
    backBuffer->Release();
    return value;
}

// The record as a program hands it in: its size set, the rest zero.
inline GrLfbInfo_t newLockInfo()
{
    GrLfbInfo_t info;
    memset(&info, 0, sizeof(info));
    info.size = sizeof(info);
    return info;
}

// Every pixel of a render target in one colour; a failure names the first
// pixel that differs and how many do.
inline ::testing::AssertionResult everyPixelIs(int index, FxU32 expected)
{
    std::vector<FxU32> pixels = renderTargetPixels(index);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < pixels.size(); i++)
        if (pixels[i] != expected && differing++ == 0) first = i;
    if (pixels.empty()) return ::testing::AssertionFailure() << "no pixels read";
    if (differing == 0) return ::testing::AssertionSuccess();
    char text[128];
    snprintf(text, sizeof(text), "expected 0x%06X everywhere; %u pixels differ, the first at index %u is 0x%06X",
             (unsigned)expected, (unsigned)differing, (unsigned)first, (unsigned)pixels[first]);
    return ::testing::AssertionFailure() << text;
}

inline int backIndex()
{
    return glideState.backBufferIndex & 1;
}

inline int frontIndex()
{
    return backIndex() ^ 1;
}

// Opens 640x480 with the origin asked for; every message goes to the
// recorder instead of a box that would wait for a user.
class LfbTest : public DeviceTest {
protected:
    void SetUp() override
    {
        shownMessages().clear();
        displayPlatform.showMessage = recordMessage;
    }
    void open(GrOriginLocation_t origin = GR_ORIGIN_UPPER_LEFT)
    {
        ASSERT_TRUE(openGlide(GR_RESOLUTION_640x480, origin));
        ASSERT_EQ(display.scaleX, 1.0f);
    }
    void TearDown() override
    {
        DeviceTest::TearDown();
        displayPlatform.showMessage = DEFAULT_DISPLAY_PLATFORM.showMessage;
    }
};

#endif
