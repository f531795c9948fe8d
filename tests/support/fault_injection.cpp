/*
 * Numbers the failable platform calls and makes chosen ones fail, while the rest go on to the real
 * platform. Calls arrive by two routes: the functions put into displayPlatform, and stubs placed
 * in the method tables of the devices, textures and surfaces those functions create. Both routes
 * ask injectNow, which counts the call in the global injection record and decides by the current
 * mode. Objects made through the seams are also kept in sets until their last release, which gives
 * the live counts. Slots must be found before the first object is created, because the stubs are
 * placed by them.
 */
#include "fault_injection.h"
#include <string.h>
#include <set>
#include "device_hooks.h"
#include "display_platform.h"
#include "lfb_state.h"
#include "texture_state.h"

// Zeroed at start, which means INJECT_OFF; lastName and failedName are null rather than "" until
// the first resetInjection.
InjectionState injection;

namespace {

bool injectNow(const char *name)
{
    // Counted before the test below, so the first call is number 1 and a failAt of 0 matches no
    // call.
    injection.calls++;
    injection.lastName = name;
    // Later calls are still numbered and can still fail; only their names are dropped.
    if (injection.calls <= INJECTION_NAMES_KEPT) injection.names[injection.calls - 1] = name;
    bool fail = false;
    // A oneIn of 0 would divide by zero below, so in random mode it means that nothing fails.
    if (injection.mode == INJECT_NTH) {
        fail = injection.calls == injection.failAt;
    } else if (injection.mode == INJECT_RANDOM && injection.oneIn) {
        // The state wraps at 32 bits, and the low 8 bits are shifted out because they repeat with
        // short periods in such a generator. From seed 1 the state becomes 1015568748, and shifted
        // it is 3967065: a oneIn of 5 fails this call, a oneIn of 10 lets it pass. The same seed
        // and order of calls give the same failures.
        injection.random = injection.random * 1664525u + 1013904223u;
        fail = (injection.random >> 8) % injection.oneIn == 0;
    }
    if (fail) {
        injection.injected++;
        injection.failedAt = injection.calls;
        injection.failedName = name;
    }
    return fail;
}

// Method tables: Wine shares one per interface among all its objects. The
// device gets a private copy put in front of it. Textures and surfaces are
// checked by their table's address when passed back to the device, so their
// shared table itself is patched while the injection is installed, and put
// back at its removal.
enum Table { DEVICE, TEXTURE, SURFACE, TABLES };
// Entries per table, in the order of enum Table. None may exceed the 128 that copy and saved have
// room for.
const int TABLE_SIZES[TABLES] = {119, 22, 17};
// For the device, copy is the table the object really points to. For textures and surfaces it is
// only the image written over the shared table, and original then points to saved.
struct MethodTable {
    void *copy[128];
    void **original;   // where calls go on to
    void *saved[128];  // a shared table's own entries, before patching
    void **patched;    // the shared table patched, or null
};
// One entry per interface, not per object: objects of a kind share the same stubs and the same
// real methods.
MethodTable tables[TABLES];
// The objects made through the seams and not yet released for good.
std::set<void *> made[TABLES];

void updateLive()
{
    // The indices follow enum Table. Call this after every change to the sets, or the counts a
    // test reads go stale.
    injection.liveDevices = (long)made[0].size();
    injection.liveTextures = (long)made[1].size();
    injection.liveSurfaces = (long)made[2].size();
}

void putBehindCopy(Table table, void *object);

template <class T> void *wordOf(T value)
{
    void *word = nullptr;
    // Copies the raw bytes, at most one pointer's worth; a narrower value leaves the remaining
    // bytes zero.
    memcpy(&word, &value, sizeof(T) < sizeof(word) ? sizeof(T) : sizeof(word));
    return word;
}

// The failable methods, numbered; their slots are found at install.
enum Method {
    // These numbers index slots, METHOD_TABLE and METHOD_NAMES, so a new method needs an entry at
    // the same position in both lists, a line in findSlots and a stub in fillCopy.
    CREATE_TEXTURE, GET_BACK_BUFFER, GET_RENDER_TARGET_DATA, STRETCH_RECT, PRESENT, BEGIN_SCENE, END_SCENE,
    CLEAR, SET_RENDER_TARGET, DRAW_PRIMITIVE_UP, UPDATE_TEXTURE, SET_TEXTURE, GET_RENDER_TARGET, UPDATE_SURFACE,
    SET_VIEWPORT, TEXTURE_LOCK, TEXTURE_SURFACE_LEVEL, TEXTURE_LEVEL_DESC, TEXTURE_UNLOCK, SURFACE_LOCK,
    SURFACE_UNLOCK, SURFACE_GET_DC, SURFACE_DESC, METHODS
};
int slots[METHODS];
const Table METHOD_TABLE[METHODS] = {
    DEVICE, DEVICE, DEVICE, DEVICE, DEVICE, DEVICE, DEVICE, DEVICE, DEVICE, DEVICE, DEVICE, DEVICE, DEVICE, DEVICE,
    DEVICE, TEXTURE, TEXTURE, TEXTURE, TEXTURE, SURFACE, SURFACE, SURFACE, SURFACE,
};
const char *const METHOD_NAMES[METHODS] = {
    "IDirect3DDevice9::CreateTexture", "IDirect3DDevice9::GetBackBuffer", "IDirect3DDevice9::GetRenderTargetData",
    "IDirect3DDevice9::StretchRect", "IDirect3DDevice9::Present", "IDirect3DDevice9::BeginScene",
    "IDirect3DDevice9::EndScene", "IDirect3DDevice9::Clear", "IDirect3DDevice9::SetRenderTarget",
    "IDirect3DDevice9::DrawPrimitiveUP", "IDirect3DDevice9::UpdateTexture", "IDirect3DDevice9::SetTexture",
    "IDirect3DDevice9::GetRenderTarget", "IDirect3DDevice9::UpdateSurface", "IDirect3DDevice9::SetViewport",
    "IDirect3DTexture9::LockRect", "IDirect3DTexture9::GetSurfaceLevel", "IDirect3DTexture9::GetLevelDesc",
    "IDirect3DTexture9::UnlockRect", "IDirect3DSurface9::LockRect", "IDirect3DSurface9::UnlockRect",
    "IDirect3DSurface9::GetDC", "IDirect3DSurface9::GetDesc",
};

// Only the library's own calls fail: the helpers it calls (D3DX) make device
// calls of their own, whose failures are theirs to handle, not the library's.
bool fromLibrary(void *returnAddress)
{
    static uintptr_t start, end;
    // Worked out once from the headers of the program's own image; a start of 0 means not yet
    // done.
    if (!start) {
        const BYTE *base = (const BYTE *)GetModuleHandleA(NULL);
        const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)(base + ((const IMAGE_DOS_HEADER *)base)->e_lfanew);
        start = (uintptr_t)base;
        end = start + nt->OptionalHeader.SizeOfImage;
    }
    // The range is half open: with start 0x400000 and an image size of 0x20000, 0x41FFFF is inside
    // and 0x420000 is not.
    return (uintptr_t)returnAddress >= start && (uintptr_t)returnAddress < end;
}

// A failing call answers as Wine does for a refused one: an error, and a
// null in the out pointer it names (Out; -1 for none).
template <int M, int Out, class... A> HRESULT __stdcall failable(void *self, A... args)
{
    // The caller is checked first, so a call from another module is neither numbered nor failed,
    // and the numbering does not depend on how many device calls a helper makes.
    if (fromLibrary(__builtin_return_address(0)) && injectNow(METHOD_NAMES[M])) {
        if constexpr (Out >= 0) {
            // Out counts the arguments after self from 0: for CreateTexture it is 6, the
            // IDirect3DTexture9 ** after width, height, levels, usage, format and pool.
            void *words[] = {wordOf(args)...};
            *(void **)words[Out] = NULL;
        }
        return D3DERR_INVALIDCALL;
    }
    typedef HRESULT(__stdcall * Real)(void *, A...);
    // Looks the method up in original, not in the object's table, which holds this stub and would
    // call it again without end.
    return ((Real)tables[METHOD_TABLE[M]].original[slots[M]])(self, args...);
}

typedef ULONG(__stdcall *ReleaseCall)(void *);
template <Table T> ULONG __stdcall countedRelease(void *self)
{
    // The object may be gone once this returns, so from here on self serves only as a key and is
    // not dereferenced.
    ULONG left = ((ReleaseCall)tables[T].original[2])(self);
    if (left == 0) {
        // Erasing an object that was not made through the seams does nothing. Such objects do
        // arrive here, because the patched table serves every texture or surface that shares it.
        made[T].erase(self);
        updateLive();
    }
    return left;
}

struct Replacement {
    Method method;
    void *stub;
};

// Builds the table with its stubs from t.original, which must already point to the real methods,
// as must slots to their places.
void fillCopy(Table table)
{
    MethodTable &t = tables[table];
    memcpy(t.copy, t.original, TABLE_SIZES[table] * sizeof(void *));
    static void *const releases[TABLES] = {(void *)countedRelease<DEVICE>, (void *)countedRelease<TEXTURE>,
                                           (void *)countedRelease<SURFACE>};
    // Slot 2 is Release in every COM interface, after QueryInterface and AddRef.
    t.copy[2] = releases[table];
    static const Replacement replacements[] = {
        {CREATE_TEXTURE, (void *)failable<CREATE_TEXTURE, 6, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                          IDirect3DTexture9 **, HANDLE *>},
        {GET_BACK_BUFFER, (void *)failable<GET_BACK_BUFFER, 3, UINT, UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface9 **>},
        {GET_RENDER_TARGET_DATA, (void *)failable<GET_RENDER_TARGET_DATA, -1, IDirect3DSurface9 *, IDirect3DSurface9 *>},
        {STRETCH_RECT, (void *)failable<STRETCH_RECT, -1, IDirect3DSurface9 *, const RECT *, IDirect3DSurface9 *,
                                        const RECT *, D3DTEXTUREFILTERTYPE>},
        {PRESENT, (void *)failable<PRESENT, -1, const RECT *, const RECT *, HWND, const RGNDATA *>},
        {BEGIN_SCENE, (void *)failable<BEGIN_SCENE, -1>},
        {END_SCENE, (void *)failable<END_SCENE, -1>},
        {CLEAR, (void *)failable<CLEAR, -1, DWORD, const D3DRECT *, DWORD, D3DCOLOR, float, DWORD>},
        {SET_RENDER_TARGET, (void *)failable<SET_RENDER_TARGET, -1, DWORD, IDirect3DSurface9 *>},
        {DRAW_PRIMITIVE_UP, (void *)failable<DRAW_PRIMITIVE_UP, -1, D3DPRIMITIVETYPE, UINT, const void *, UINT>},
        {UPDATE_TEXTURE, (void *)failable<UPDATE_TEXTURE, -1, IDirect3DBaseTexture9 *, IDirect3DBaseTexture9 *>},
        {SET_TEXTURE, (void *)failable<SET_TEXTURE, -1, DWORD, IDirect3DBaseTexture9 *>},
        {GET_RENDER_TARGET, (void *)failable<GET_RENDER_TARGET, 1, DWORD, IDirect3DSurface9 **>},
        {UPDATE_SURFACE, (void *)failable<UPDATE_SURFACE, -1, IDirect3DSurface9 *, const RECT *, IDirect3DSurface9 *,
                                          const POINT *>},
        {SET_VIEWPORT, (void *)failable<SET_VIEWPORT, -1, const D3DVIEWPORT9 *>},
        {TEXTURE_LOCK, (void *)failable<TEXTURE_LOCK, -1, UINT, D3DLOCKED_RECT *, const RECT *, DWORD>},
        {TEXTURE_SURFACE_LEVEL, (void *)failable<TEXTURE_SURFACE_LEVEL, 1, UINT, IDirect3DSurface9 **>},
        {TEXTURE_LEVEL_DESC, (void *)failable<TEXTURE_LEVEL_DESC, -1, UINT, D3DSURFACE_DESC *>},
        {TEXTURE_UNLOCK, (void *)failable<TEXTURE_UNLOCK, -1, UINT>},
        {SURFACE_LOCK, (void *)failable<SURFACE_LOCK, -1, D3DLOCKED_RECT *, const RECT *, DWORD>},
        {SURFACE_UNLOCK, (void *)failable<SURFACE_UNLOCK, -1>},
        {SURFACE_GET_DC, (void *)failable<SURFACE_GET_DC, 0, HDC *>},
        {SURFACE_DESC, (void *)failable<SURFACE_DESC, -1, D3DSURFACE_DESC *>},
    };
    // A slot number means something only within its own interface, so each stub goes just into the
    // table its method belongs to.
    for (const Replacement &r : replacements)
        if (METHOD_TABLE[r.method] == table) t.copy[slots[r.method]] = r.stub;
}

void writeTable(void **table, void *const *entries, int count)
{
    DWORD old;
    // Method tables usually lie in read-only memory, where the memcpy would fault without this.
    VirtualProtect(table, count * sizeof(void *), PAGE_READWRITE, &old);
    memcpy(table, entries, count * sizeof(void *));
    // The last argument must be a valid pointer or the call fails, so old is used again to take
    // the value nobody reads.
    VirtualProtect(table, count * sizeof(void *), old, &old);
}

void unpatch(Table table)
{
    MethodTable &t = tables[table];
    // Does nothing if no table is patched, and clearing patched afterwards lets it be called twice
    // without harm.
    if (t.patched) writeTable(t.patched, t.saved, TABLE_SIZES[table]);
    t.patched = NULL;
}

// Registers a new object and makes its calls pass through the stubs. The device has its table
// pointer changed; a texture or surface has the shared table itself rewritten, so the first one
// made covers the others of its kind.
void putBehindCopy(Table table, void *object)
{
    void **own = *(void ***)object;
    MethodTable &t = tables[table];
    made[table].insert(object);
    updateLive();
    if (table == DEVICE) {
        // Taking the copy for an original would make the stubs call themselves.
        if (own == t.copy) return;
        // A later device with the same table reuses the copy already filled.
        if (own != t.original) {
            t.original = own;
            fillCopy(table);
        }
        *(void ***)object = t.copy;
        return;
    }
    // The shared table already holds the stubs; saving it now would record them as the real
    // methods.
    if (own == t.patched) return;
    // There is room to save one shared table per kind, so a table patched earlier gets its own
    // entries back before saved is overwritten.
    unpatch(table);
    memcpy(t.saved, own, TABLE_SIZES[table] * sizeof(void *));
    // Must point to the saved entries: the shared table is about to hold the stubs, and calling
    // through it would loop.
    t.original = t.saved;
    fillCopy(table);
    writeTable(own, t.copy, TABLE_SIZES[table]);
    t.patched = own;
}

void findSlots()
{
    // A pointer to a virtual member gives its slot. With 4-byte pointers, a method in slot 13 is
    // held as 1 + 13 * 4 = 53, and (53 - 1) / 4 gives 13 back.
    slots[CREATE_TEXTURE] = deviceMethodSlot(&IDirect3DDevice9::CreateTexture);
    slots[GET_BACK_BUFFER] = deviceMethodSlot(&IDirect3DDevice9::GetBackBuffer);
    slots[GET_RENDER_TARGET_DATA] = deviceMethodSlot(&IDirect3DDevice9::GetRenderTargetData);
    slots[STRETCH_RECT] = deviceMethodSlot(&IDirect3DDevice9::StretchRect);
    slots[PRESENT] = deviceMethodSlot(&IDirect3DDevice9::Present);
    slots[BEGIN_SCENE] = deviceMethodSlot(&IDirect3DDevice9::BeginScene);
    slots[END_SCENE] = deviceMethodSlot(&IDirect3DDevice9::EndScene);
    slots[CLEAR] = deviceMethodSlot(&IDirect3DDevice9::Clear);
    slots[SET_RENDER_TARGET] = deviceMethodSlot(&IDirect3DDevice9::SetRenderTarget);
    slots[DRAW_PRIMITIVE_UP] = deviceMethodSlot(&IDirect3DDevice9::DrawPrimitiveUP);
    slots[UPDATE_TEXTURE] = deviceMethodSlot(&IDirect3DDevice9::UpdateTexture);
    slots[SET_TEXTURE] = deviceMethodSlot(&IDirect3DDevice9::SetTexture);
    slots[GET_RENDER_TARGET] = deviceMethodSlot(&IDirect3DDevice9::GetRenderTarget);
    slots[UPDATE_SURFACE] = deviceMethodSlot(&IDirect3DDevice9::UpdateSurface);
    slots[SET_VIEWPORT] = deviceMethodSlot(&IDirect3DDevice9::SetViewport);
    slots[TEXTURE_LOCK] = deviceMethodSlot(&IDirect3DTexture9::LockRect);
    slots[TEXTURE_SURFACE_LEVEL] = deviceMethodSlot(&IDirect3DTexture9::GetSurfaceLevel);
    slots[TEXTURE_LEVEL_DESC] = deviceMethodSlot(&IDirect3DTexture9::GetLevelDesc);
    slots[TEXTURE_UNLOCK] = deviceMethodSlot(&IDirect3DTexture9::UnlockRect);
    slots[SURFACE_LOCK] = deviceMethodSlot(&IDirect3DSurface9::LockRect);
    slots[SURFACE_UNLOCK] = deviceMethodSlot(&IDirect3DSurface9::UnlockRect);
    slots[SURFACE_GET_DC] = deviceMethodSlot(&IDirect3DSurface9::GetDC);
    slots[SURFACE_DESC] = deviceMethodSlot(&IDirect3DSurface9::GetDesc);
}

// --- the seams ---------------------------------------------------------------

void noSleep(DWORD)
{
}

void noWallpaper(void)
{
}

IDirect3D9 *failingDirect3D(UINT version)
{
    return injectNow("Direct3DCreate9") ? NULL : DEFAULT_DISPLAY_PLATFORM.createDirect3D(version);
}

HRESULT failingDevice(IDirect3D9 *d3d, HWND window, DWORD behaviour, D3DPRESENT_PARAMETERS *parameters,
                      IDirect3DDevice9 **device)
{
    // Numbered here because CreateDevice belongs to IDirect3D9, whose table is not patched. The
    // device's own methods are covered from the moment it exists.
    if (injectNow("IDirect3D9::CreateDevice")) {
        *device = NULL;
        return D3DERR_NOTAVAILABLE;
    }
    HRESULT result = DEFAULT_DISPLAY_PLATFORM.createDevice(d3d, window, behaviour, parameters, device);
    // Done before the device is handed back, so the caller's first method call already goes
    // through the stubs.
    if (SUCCEEDED(result) && *device) putBehindCopy(DEVICE, *device);
    return result;
}

void *failingAllocation(SIZE_T size, DWORD type)
{
    return injectNow("VirtualAlloc") ? NULL : DEFAULT_DISPLAY_PLATFORM.allocateMemory(size, type);
}

HRESULT failingTexture(IDirect3DDevice9 *device, const void *image, UINT imageSize, UINT width, UINT height,
                       DWORD usage, D3DPOOL pool, IDirect3DTexture9 **texture)
{
    if (injectNow("D3DXCreateTextureFromFileInMemory")) return E_OUTOFMEMORY;
    HRESULT result =
        DEFAULT_DISPLAY_PLATFORM.createTextureFromImage(device, image, imageSize, width, height, usage, pool, texture);
    // The first texture made here patches the table that later ones share; from then on this only
    // adds the texture to the live set.
    if (SUCCEEDED(result) && *texture) putBehindCopy(TEXTURE, *texture);
    return result;
}

HRESULT failingSprite(IDirect3DDevice9 *device, ID3DXSprite **sprite)
{
    return injectNow("D3DXCreateSprite") ? E_OUTOFMEMORY : DEFAULT_DISPLAY_PLATFORM.createSprite(device, sprite);
}

HRESULT failingRenderTarget(IDirect3DDevice9 *device, UINT width, UINT height, D3DFORMAT format,
                            IDirect3DSurface9 **surface)
{
    if (injectNow("IDirect3DDevice9::CreateRenderTarget")) return D3DERR_OUTOFVIDEOMEMORY;
    HRESULT result = DEFAULT_DISPLAY_PLATFORM.createRenderTarget(device, width, height, format, surface);
    // Render targets and offscreen surfaces are counted in one set, so liveSurfaces is the sum of
    // both.
    if (SUCCEEDED(result) && *surface) putBehindCopy(SURFACE, *surface);
    return result;
}

HRESULT failingOffscreen(IDirect3DDevice9 *device, UINT width, UINT height, D3DFORMAT format,
                         IDirect3DSurface9 **surface)
{
    if (injectNow("IDirect3DDevice9::CreateOffscreenPlainSurface")) return D3DERR_OUTOFVIDEOMEMORY;
    HRESULT result = DEFAULT_DISPLAY_PLATFORM.createOffscreenSurface(device, width, height, format, surface);
    if (SUCCEEDED(result) && *surface) putBehindCopy(SURFACE, *surface);
    return result;
}

typedef UINT(WINAPI *GetWriteWatchCall)(DWORD, PVOID, SIZE_T, PVOID *, ULONG_PTR *, ULONG *);
typedef UINT(WINAPI *ResetWriteWatchCall)(LPVOID, SIZE_T);
GetWriteWatchCall realGetWriteWatch;
ResetWriteWatchCall realResetWriteWatch;

UINT WINAPI failingGetWriteWatch(DWORD flags, PVOID base, SIZE_T size, PVOID *addresses, ULONG_PTR *count,
                                 ULONG *granularity)
{
    // GetWriteWatch returns 0 for success, so any other value is a failure.
    if (injectNow("GetWriteWatch")) return 1;
    return realGetWriteWatch(flags, base, size, addresses, count, granularity);
}

UINT WINAPI failingResetWriteWatch(LPVOID base, SIZE_T size)
{
    if (injectNow("ResetWriteWatch")) return 1;
    return realResetWriteWatch(base, size);
}

FARPROC failingFind(HMODULE module, const char *name)
{
    if (injectNow("GetProcAddress")) return NULL;
    FARPROC found = DEFAULT_DISPLAY_PLATFORM.findFunction(module, name);
    if (!found) return found;
    // The lookup itself can fail above; when it succeeds, these two functions are handed out as
    // wrappers, so that each later call through them can fail as well. The real address is stored
    // first, since the wrapper calls it.
    if (strcmp(name, "GetWriteWatch") == 0) {
        realGetWriteWatch = (GetWriteWatchCall)(void *)found;
        return (FARPROC)(void *)failingGetWriteWatch;
    }
    if (strcmp(name, "ResetWriteWatch") == 0) {
        realResetWriteWatch = (ResetWriteWatchCall)(void *)found;
        return (FARPROC)(void *)failingResetWriteWatch;
    }
    return found;
}

HHOOK dialogHook;

// A message box of a failure path ends at once, as if OK were pressed.
LRESULT CALLBACK dismissDialogs(int code, WPARAM wParam, LPARAM lParam)
{
    // Activation comes once the window exists, with its handle in wParam. Other hook codes carry
    // other values there and are just passed on.
    if (code == HCBT_ACTIVATE) {
        char name[16] = "";
        GetClassNameA((HWND)wParam, name, sizeof(name));
        // The system's window class for dialogs, message boxes included.
        if (strcmp(name, "#32770") == 0) {
            injection.messageBoxes++;
            // Posted, not sent, so the box takes it from its own message loop after the activation
            // is over.
            PostMessageA((HWND)wParam, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(dialogHook, code, wParam, lParam);
}

} // namespace

void installFaultInjection()
{
    // Comes before the seams are set: fillCopy run with slots still zero would write its stubs
    // over slot 0.
    findSlots();
    displayPlatform.sleep = noSleep;
    displayPlatform.restoreWallpaper = noWallpaper;
    displayPlatform.createDirect3D = failingDirect3D;
    displayPlatform.createDevice = failingDevice;
    displayPlatform.allocateMemory = failingAllocation;
    displayPlatform.createTextureFromImage = failingTexture;
    displayPlatform.createSprite = failingSprite;
    displayPlatform.createRenderTarget = failingRenderTarget;
    displayPlatform.createOffscreenSurface = failingOffscreen;
    displayPlatform.findFunction = failingFind;
    // A second install keeps the hook it has instead of stacking another. The hook watches the
    // calling thread only.
    if (!dialogHook) dialogHook = SetWindowsHookExA(WH_CBT, dismissDialogs, NULL, GetCurrentThreadId());
}

void removeFaultInjection()
{
    // Restores every seam at once, including any set by installDisplaySeams. A device still open
    // keeps its private copy, so its calls go on being numbered and the mode still applies to
    // them.
    displayPlatform = DEFAULT_DISPLAY_PLATFORM;
    unpatch(TEXTURE);
    unpatch(SURFACE);
    if (dialogHook) UnhookWindowsHookEx(dialogHook);
    dialogHook = NULL;
}

void resetInjection(InjectionMode mode, long failAt, unsigned oneIn, unsigned seed)
{
    // The live counts, injected and messageBoxes run on across resets. Entries of names past calls
    // can still be those of an earlier run.
    injection.mode = mode;
    injection.calls = 0;
    injection.failAt = failAt;
    injection.oneIn = oneIn;
    injection.random = seed;
    injection.lastName = "";
    injection.failedAt = 0;
    injection.failedName = "";
}

long texturesHeld()
{
    // Each comparison adds 0 or 1, so the two overlay textures count separately from the table's
    // converted ones.
    long n = (overlayStagingTexture != NULL) + (overlayTexture != NULL);
    for (FxU32 a = 0; a < TEXTURE_MEMORY_SIZE; a++)
        if (textureRecordTable[a] && textureRecordTable[a]->convertedTexture) n++;
    return n;
}
