// The record of device states: a value and a known flag per state, all
// forgotten together.
#include <string.h>
#include "device_state_record.h"
#include "display.h"

namespace {

// Room for every state number Direct3D 9 defines (render states up to 209,
// stage states up to 32, eight stages).
const DWORD RENDER_STATES = 256;
const DWORD STAGES = 8;
const DWORD STAGE_STATES = 33;

struct DeviceStateRecord {
    DWORD renderValue[RENDER_STATES];
    bool renderKnown[RENDER_STATES];
    DWORD stageValue[STAGES][STAGE_STATES];
    bool stageKnown[STAGES][STAGE_STATES];
    DWORD fvf;
    bool fvfKnown;
};

DeviceStateRecord record;

bool recordedRenderState(D3DRENDERSTATETYPE state) { return (DWORD)state < RENDER_STATES; }
bool recordedStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type)
{
    return stage < STAGES && (DWORD)type < STAGE_STATES;
}

// The value from the record, or read from the device and kept; false when
// neither can tell.
bool knownRenderState(D3DRENDERSTATETYPE state, DWORD &value)
{
    if (!recordedRenderState(state)) return false;
    if (!record.renderKnown[state]) {
        IDirect3DDevice9 *device = display.d3dDevice;
        if (!device || FAILED(device->GetRenderState(state, &record.renderValue[state]))) return false;
        record.renderKnown[state] = true;
    }
    value = record.renderValue[state];
    return true;
}

bool knownStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD &value)
{
    if (!recordedStageState(stage, type)) return false;
    if (!record.stageKnown[stage][type]) {
        IDirect3DDevice9 *device = display.d3dDevice;
        if (!device || FAILED(device->GetTextureStageState(stage, type, &record.stageValue[stage][type]))) return false;
        record.stageKnown[stage][type] = true;
    }
    value = record.stageValue[stage][type];
    return true;
}

} // namespace

void resetDeviceStateRecord() { memset(&record, 0, sizeof(record)); }

void sendDeviceRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    IDirect3DDevice9 *device = display.d3dDevice;
    if (!device) return;
    device->SetRenderState(state, value);
    if (!recordedRenderState(state)) return;
    record.renderValue[state] = value;
    record.renderKnown[state] = true;
}

void setDeviceRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // A state not yet known is read once, so a new device is not sent what
    // it already holds.
    DWORD current;
    if (knownRenderState(state, current) && current == value) return;
    sendDeviceRenderState(state, value);
}

void sendDeviceStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    IDirect3DDevice9 *device = display.d3dDevice;
    if (!device) return;
    device->SetTextureStageState(stage, type, value);
    if (!recordedStageState(stage, type)) return;
    record.stageValue[stage][type] = value;
    record.stageKnown[stage][type] = true;
}

void setDeviceStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    DWORD current;
    if (knownStageState(stage, type, current) && current == value) return;
    sendDeviceStageState(stage, type, value);
}

void setDeviceFvf(DWORD fvf)
{
    IDirect3DDevice9 *device = display.d3dDevice;
    if (!device || (record.fvfKnown && record.fvf == fvf)) return;
    device->SetFVF(fvf);
    record.fvf = fvf;
    record.fvfKnown = true;
}

DWORD deviceRenderStateValue(D3DRENDERSTATETYPE state)
{
    DWORD value = 0;
    if (knownRenderState(state, value)) return value;
    // States outside the record are asked every time; a failed read gives 0.
    IDirect3DDevice9 *device = display.d3dDevice;
    if (!device || FAILED(device->GetRenderState(state, &value))) return 0;
    return value;
}

DWORD deviceStageStateValue(DWORD stage, D3DTEXTURESTAGESTATETYPE type)
{
    DWORD value = 0;
    if (knownStageState(stage, type, value)) return value;
    IDirect3DDevice9 *device = display.d3dDevice;
    if (!device || FAILED(device->GetTextureStageState(stage, type, &value))) return 0;
    return value;
}
