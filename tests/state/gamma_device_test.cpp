// The gamma ramp as the device receives it. Wine on Xvfb neither applies a
// ramp nor reads one back (GetGammaRamp gives zeros), so the device's
// SetGammaRamp is replaced by a recorder that passes each call on. White-box: the
// library's device pointer is used directly.
#include "device_test.h"
#include "device_hooks.h"
#include "display.h"

namespace {

struct GammaCall { UINT swapChain; DWORD flags; D3DGAMMARAMP ramp; };
std::vector<GammaCall> gammaCalls;

typedef void(STDMETHODCALLTYPE *SetGammaRampFn)(IDirect3DDevice9 *, UINT, DWORD, const D3DGAMMARAMP *);
SetGammaRampFn realSetGammaRamp;

void STDMETHODCALLTYPE recordSetGammaRamp(IDirect3DDevice9 *device, UINT swapChain, DWORD flags,
                                          const D3DGAMMARAMP *ramp)
{
    gammaCalls.push_back({swapChain, flags, *ramp});
    realSetGammaRamp(device, swapChain, flags, ramp);
}

void watchGammaRamp()
{
    hookDeviceMethods();
    realSetGammaRamp = (SetGammaRampFn)replaceDeviceMethod(deviceMethodSlot(&IDirect3DDevice9::SetGammaRamp),
                                                           (void *)recordSetGammaRamp);
    gammaCalls.clear();
}

void unwatchGammaRamp()
{
    unhookDeviceMethods();
}

} // namespace

TEST(GammaOnDevice, RampOfTheSettingAndTheApplicationsGamma)
{
    static const struct {
        const char *setting; // "Gamma" row: 0 is 1.0, 2 is 1.2, 4 is 1.4
        float gamma;
        FxU16 at0, at1, at2, at64, at128, at254, at255;
        const char *name;
    } cases[] = {
        {"0", 1.0f, 0, 257, 514, 16448, 32896, 65278, 65535, "1.0 and 1.0: identity"},
        {"4", 0.6f, 0, 257, 514, 16448, 32896, 65278, 65535, "1.4 - 1 + 0.6 = 1.0"},
        {"0", 1.2f, 0, 647, 1153, 20709, 36900, 65320, 65535, "1.0 - 1 + 1.2"},
        {"2", 1.0f, 0, 647, 1153, 20709, 36900, 65320, 65535, "the setting alone"},
        {"2", -5.0f, 0, 647, 1153, 20709, 36900, 65320, 65535, "a negative sum gives the setting"},
        {"2", 30.0f, 0, 49675, 51427, 61158, 63315, 65522, 65535, "at most 20"},
    };
    for (const auto &c : cases) {
        clearSettings();
        setSettingString("Gamma", c.setting);
        ASSERT_TRUE(openGlide()) << c.name;
        watchGammaRamp();
        // The slot is the right one: a direct call is recorded.
        D3DGAMMARAMP probe = {};
        display.d3dDevice->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &probe);
        ASSERT_EQ(gammaCalls.size(), 1u) << "the recorder did not see a direct SetGammaRamp";
        gammaCalls.clear();

        grGammaCorrectionValue(c.gamma);
        unwatchGammaRamp();
        ASSERT_EQ(gammaCalls.size(), 1u) << c.name;
        const GammaCall &call = gammaCalls[0];
        EXPECT_EQ(call.swapChain, 0u) << c.name;
        EXPECT_EQ(call.flags, (DWORD)D3DSGR_NO_CALIBRATION) << c.name;
        const struct { int i; FxU16 entry; } entries[] = {
            {0, c.at0}, {1, c.at1}, {2, c.at2}, {64, c.at64}, {128, c.at128}, {254, c.at254}, {255, c.at255},
        };
        for (const auto &e : entries)
            EXPECT_EQ(call.ramp.red[e.i], e.entry) << c.name << ": red entry " << e.i;
        for (int i = 0; i < 256; i++) {
            ASSERT_EQ(call.ramp.green[i], call.ramp.red[i]) << c.name << ": green entry " << i;
            ASSERT_EQ(call.ramp.blue[i], call.ramp.red[i]) << c.name << ": blue entry " << i;
        }
        grSstWinClose();
    }
}
