// The device states the library has set: render states, texture-stage states
// and the vertex format. The library is the only user of its device, so the
// record tells what the device holds without asking it (Wine takes a lock for
// every Get), and drawing sets only what differs.
//
// The record stays true only while every such state the library sets goes
// through here. Code that sets one directly on the device must leave it as it
// found it, or tell the record with one of the setters below. Texture
// bindings and sampler states are not kept here.
#ifndef GLIDE2X_DEVICE_STATE_RECORD_H
#define GLIDE2X_DEVICE_STATE_RECORD_H

#include <d3d9.h>

// Forgets every value: the next read asks the device, the next set reaches
// it. Called whenever a device is made or released.
void resetDeviceStateRecord();

// Reach the device only when it holds another value (read once when the
// record has none).
void setDeviceRenderState(D3DRENDERSTATETYPE state, DWORD value);
void setDeviceStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
void setDeviceFvf(DWORD fvf);

// Reach the device at every call, for the setters that send their value
// even when it is unchanged.
void sendDeviceRenderState(D3DRENDERSTATETYPE state, DWORD value);
void sendDeviceStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);

// The value on the device: from the record, or read once and kept.
DWORD deviceRenderStateValue(D3DRENDERSTATETYPE state);
DWORD deviceStageStateValue(DWORD stage, D3DTEXTURESTAGESTATETYPE type);

#endif
