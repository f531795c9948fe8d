// Helpers for tests on Wine's real device. They call the library's functions
// directly (every test program links its objects) and read the render targets
// back exactly through the library's own records.
#ifndef GLIDE2X_TESTS_DEVICE_TEST_H
#define GLIDE2X_TESTS_DEVICE_TEST_H

#include <d3d9.h>
#include "glide_test.h"
#include "glide.h"
#include "glide_state.h"

// grSstWinOpen with no window of the program's own, 60 Hz, two colour buffers.
bool openGlide(GrScreenResolution_t resolution = GR_RESOLUTION_640x480,
               GrOriginLocation_t origin = GR_ORIGIN_UPPER_LEFT,
               GrColorFormat_t format = GR_COLORFORMAT_ARGB);

// One pixel of renderTargets[index] at output coordinates, as X8R8G8B8 with
// the X byte masked off.
FxU32 renderTargetPixel(int index, int x, int y);

// One pixel of the target drawing currently goes to.
FxU32 drawnPixel(int x, int y);

// Whole rows of a render target, for coverage checks: width x height words.
std::vector<FxU32> renderTargetPixels(int index);

// Vertices for tests: position and colour, the rest zero, oow 1.
GrVertex vertexAt(float x, float y, float r = 255, float g = 255, float b = 255, float a = 255);

// The state record as grGlideGetState hands it out, and the bytes in which
// two records differ, for failure messages.
GlideState stateSnapshot();
std::string differingStateBytes(const GlideState &expected, const GlideState &got);

// The call log of the library's own records, switched on and off in-process.
void startCallLog();
std::vector<std::string> stopCallLog();

// Device states as the library left them.
DWORD deviceRenderState(D3DRENDERSTATETYPE state);
DWORD deviceStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state);

// A fixture whose tests end with the device closed: a process that exits with
// a full-screen device open is at times killed by Wine on its way out.
class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override;
};

// Colours within a few steps per channel (for interpolated values).
::testing::AssertionResult colorNear(FxU32 expected, FxU32 got, int tolerance);

#endif
