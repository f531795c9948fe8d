// Sampler state of the one texture unit, put on sampler 0 at once, and the
// sampling features the emulation lacks, which only log.
#include "call_log.h"
#include "display.h"
#include "glide_state.h"

namespace {

// Indexed by whether the Glide mode is non-zero: every mode but point
// sampling filters, every clamp mode but wrap clamps.
const DWORD FILTER_OF_MODE[2] = {D3DTEXF_POINT, D3DTEXF_LINEAR};
const DWORD ADDRESS_OF_MODE[2] = {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP};

} // namespace

extern "C" void FX_CALL grTexMipMapMode(GrChipID_t tmu, GrMipMapMode_t mode, FxBool lodBlend)
{
    logApiCall("grTexMipMapMode()");
    if (tmu > 0) return;
    // Only level 0 of a converted texture holds texels, so no mode may reach
    // the others.
    if (IDirect3DDevice9 *device = display.d3dDevice) device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

extern "C" void FX_CALL grTexFilterMode(GrChipID_t tmu, GrTextureFilterMode_t minFilterMode,
                                        GrTextureFilterMode_t magFilterMode)
{
    logApiCall("grTexFilterMode()");
    if (tmu > 0) return;
    if (IDirect3DDevice9 *device = display.d3dDevice) {
        device->SetSamplerState(0, D3DSAMP_MINFILTER, FILTER_OF_MODE[minFilterMode != 0]);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, FILTER_OF_MODE[magFilterMode != 0]);
    }
    // Stored without a device too, as the other setters do.
    glideState.texMinFilter = minFilterMode;
    glideState.texMagFilter = magFilterMode;
}

extern "C" void FX_CALL grTexClampMode(GrChipID_t tmu, GrTextureClampMode_t sClampMode,
                                       GrTextureClampMode_t tClampMode)
{
    logApiCall("grTexClampMode()");
    if (tmu > 0) return;
    if (IDirect3DDevice9 *device = display.d3dDevice) {
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, ADDRESS_OF_MODE[sClampMode != 0]);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, ADDRESS_OF_MODE[tClampMode != 0]);
    }
    glideState.texClampS = sClampMode;
    glideState.texClampT = tClampMode;
}

extern "C" void FX_CALL grTexDetailControl(GrChipID_t tmu, int lodBias, FxU8 detailScale, float detailMax)
{
    logApiCall("grTexDetailControl()");
}

extern "C" void FX_CALL grTexLodBiasValue(GrChipID_t tmu, float bias)
{
    logApiCall("grTexLodBiasValue()");
}

extern "C" void FX_CALL grTexMultibase(GrChipID_t tmu, FxBool enable)
{
    logApiCall("grTexMultibase()");
}

extern "C" void FX_CALL grTexMultibaseAddress(GrChipID_t tmu, FxU32 range, FxU32 startAddress, FxU32 evenOdd,
                                              const GrTexInfo *info)
{
    logApiCall("grTexMultibaseAddress()");
}
