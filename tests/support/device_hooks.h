// Device calls recorded in tests: a private copy of the device's method table
// is put in front of the device object, with chosen slots replaced. Wine's own
// table, shared by every device, is never written.
#ifndef GLIDE2X_TESTS_DEVICE_HOOKS_H
#define GLIDE2X_TESTS_DEVICE_HOOKS_H

#include <stddef.h>
#include <string.h>
#include <d3d9.h>

// The table slot of a method, from its pointer-to-member (GCC's ABI: a
// virtual member holds 1 + the slot's byte offset).
template <class Member> int deviceMethodSlot(Member member)
{
    static_assert(sizeof(Member) == 2 * sizeof(ptrdiff_t), "a pointer to member is two words");
    ptrdiff_t words[2];
    memcpy(words, &member, sizeof(words));
    return (int)((words[0] - 1) / (ptrdiff_t)sizeof(void *));
}

// For the device the library holds; unhook before the device is released.
void hookDeviceMethods();
// The method that was in the slot; calls go on to it.
void *replaceDeviceMethod(int slot, void *replacement);
void unhookDeviceMethods();

// After hookDeviceMethods: every SetRenderState and SetTextureStageState is
// counted in deviceStateSets (reset to 0 here) and passed on.
void countDeviceStateSets();
extern int deviceStateSets;

#endif
