// Many open/close cycles in one process must not grow the process: kernel
// handles, the thread's windows and committed private memory are measured
// after a warm-up (Wine keeps some objects of its own from the first device
// on) and again after the cycles, with a small slack for Wine's own caches.
// Wine answers GetProcessHandleCount and GetGuiResources with 0, so handles
// are counted by asking about every handle value. Wine's Direct3D itself keeps
// a few handles of every device it made, even when all are released: that
// much is measured with bare device cycles and allowed.
// Each cycle costs Wine about half a second: this program has a longer limit.
#include "device_test.h"
#include "display.h"
#include "process_usage.h"

namespace {

// A device made and released without the library, as the open makes it.
void bareDeviceCycle(HWND window)
{
    IDirect3D9 *d3d = Direct3DCreate9(31);
    ASSERT_TRUE(d3d);
    D3DPRESENT_PARAMETERS p = display.presentParameters;
    IDirect3DDevice9 *device = NULL;
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, 0x82, &p, &device), D3D_OK);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

void cycle()
{
    ASSERT_TRUE(openGlide());
    grBufferClear(0x204080, 0, 0);
    grBufferSwap(0);
    grSstWinClose();
}

} // namespace

TEST(OpenCloseCycles, HundredCyclesLeaveNoGrowth)
{
    clearSettings();
    for (int i = 0; i < 3; i++) cycle();
    const int bareCycles = 10;
    unsigned bareBefore = processUsage().handles;
    for (int i = 0; i < bareCycles; i++) bareDeviceCycle(display.outputWindow);
    unsigned wineHandlesPerCycle = (processUsage().handles - bareBefore + bareCycles - 1) / bareCycles;
    ProcessUsage before = processUsage();
    for (int i = 0; i < 100; i++) {
        cycle();
        if (HasFatalFailure()) return;
    }
    ProcessUsage after = processUsage();
    // One cycle's frame buffers alone are 3.6 MB: a leak of any of them shows.
    const SIZE_T memorySlack = 1024 * 1024;
    ASSERT_GT(before.handles, 0u) << "no handle found: the count cannot see a leak";
    EXPECT_LE(after.handles, before.handles + 100 * wineHandlesPerCycle + 4)
        << "kernel handles " << before.handles << " -> " << after.handles << ", Wine's own "
        << wineHandlesPerCycle << " per device";
    EXPECT_EQ(after.windows, before.windows) << "windows " << before.windows << " -> " << after.windows;
    EXPECT_LE(after.committed, before.committed + memorySlack)
        << "committed private bytes " << before.committed << " -> " << after.committed;
}
