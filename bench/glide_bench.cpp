// The library beside raw Direct3D 9: each case does the same work through
// glide2x.dll, loaded by name as a game loads it, and through a device of
// this program's own, in one process and at one size (640x480).
//
// The machine is shared and noisy, so the two sides alternate: every round
// makes a raw device, runs one batch and releases it, and opens the library,
// runs the same batch and closes it, the raw side first in even rounds and
// the library first in odd ones (whichever follows a released device pays for
// what Wine and Mesa tidy up after it). Each opened side runs its batch
// once untimed (a new device compiles its shaders at its first draws) and
// then once timed. The three drawing cases take their rounds in turn (one of
// each, then the next), so that each meets the machine's slow and fast spells
// alike. Each side's figure is its fastest round. Draw batches end
// with a read of the picture on both sides (reduced to 16-bit pixels on the
// device, as the library reads it), or swaps until Wine's queue has drained,
// so the work that Wine queues for its worker thread is counted.
//
// Usage: glide_bench [results.json]. Environment: BENCH_ROUNDS (default 7),
// BENCH_DRAW_ROUNDS (the drawing cases, default 41 or BENCH_ROUNDS if more),
// BENCH_SERIES_ROUNDS (default 5), BENCH_ONLY (comma-separated case and
// series names; all when unset).
#include <windows.h>
#include <d3d9.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>
#include <algorithm>
#include <functional>
#include "glide.h"

// Entry points are looked up by their decorated names, typed from glide.h.
#define GLIDE_ENTRY(name) static decltype(&name) p_##name
#define GLIDE_LOAD(dll, name, bytes) \
    (p_##name = (decltype(&name))(void *)GetProcAddress(dll, "_" #name "@" #bytes))

GLIDE_ENTRY(grGlideInit);
GLIDE_ENTRY(grSstWinOpen);
GLIDE_ENTRY(grSstWinClose);
GLIDE_ENTRY(grBufferClear);
GLIDE_ENTRY(grBufferSwap);
GLIDE_ENTRY(grDepthBufferMode);
GLIDE_ENTRY(grDepthBufferFunction);
GLIDE_ENTRY(grDepthMask);
GLIDE_ENTRY(guColorCombineFunction);
GLIDE_ENTRY(grTexCombineFunction);
GLIDE_ENTRY(grDrawTriangle);
GLIDE_ENTRY(grDrawPolygonVertexList);
GLIDE_ENTRY(grTexMinAddress);
GLIDE_ENTRY(grTexDownloadMipMap);
GLIDE_ENTRY(grTexDownloadTable);
GLIDE_ENTRY(grTexSource);
GLIDE_ENTRY(guTexMemReset);
GLIDE_ENTRY(grLfbLock);
GLIDE_ENTRY(grLfbUnlock);
GLIDE_ENTRY(grLfbReadRegion);

namespace {

const int WIDTH = 640, HEIGHT = 480;
const int TRIANGLES = 20000;
const int POLYGONS = 5000, POLYGON_VERTICES = 8;
const int DOWNLOADS = 200;
const int PALETTE_FRAMES = 200;
const int LFB_WRITES = 50;
const int READ_PICTURES = 5;
const int TEXTURE_SIZE = 256;
const DWORD PLAIN_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR;
const DWORD TEXTURED_FVF = PLAIN_FVF | D3DFVF_TEX1;

struct RawVertex {
    float x, y, z, rhw;
    DWORD diffuse, specular;
    float u, v;
};

HWND window;
int rounds = 7, seriesRounds = 5;
// A drawing round costs under a second, and the fastest figure of either
// side comes from a short fast spell of the machine that a round meets now
// and then (a batch of 36 ms among batches of 55 to 65): with 21 rounds one
// side often met one where the other did not, with 41 both met several.
int drawRounds = 41;

bool wanted(const char *name)
{
    const char *only = getenv("BENCH_ONLY");
    if (!only || !*only) return true;
    std::string list = std::string(",") + only + ",";
    return list.find(std::string(",") + name + ",") != std::string::npos;
}

double nowMs()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * (double)t.QuadPart / (double)frequency.QuadPart;
}

void pumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// ---------------------------------------------------------------- workloads

// Small Gouraud triangles scattered over the screen at varied depths; both
// sides draw the same ones in the same order.
std::vector<GrVertex> glideTriangles;
std::vector<RawVertex> rawTriangles;
std::vector<GrVertex> glidePolygons;
std::vector<RawVertex> rawPolygons;
std::vector<FxU16> texels565;
std::vector<FxU8> texels8;
std::vector<DWORD> paletteImages[2];
GuTexPalette palettes[2];
const int DISTINCT_TRIANGLES = 509;

GrVertex glideVertex(float x, float y, float z, FxU32 colour, float s, float t)
{
    GrVertex v = {};
    v.x = x;
    v.y = y;
    v.ooz = z * 65535.0f;
    v.oow = 1.0f;
    v.r = (float)((colour >> 16) & 0xFF);
    v.g = (float)((colour >> 8) & 0xFF);
    v.b = (float)(colour & 0xFF);
    v.a = 255.0f;
    v.tmuvtx[0].sow = s;
    v.tmuvtx[0].tow = t;
    v.tmuvtx[0].oow = 1.0f;
    return v;
}

RawVertex rawVertex(const GrVertex &g)
{
    RawVertex v = {g.x, g.y, g.ooz / 65535.0f, g.oow,
                   0xFF000000u | ((DWORD)g.r << 16) | ((DWORD)g.g << 8) | (DWORD)g.b, 0xFF000000u,
                   g.tmuvtx[0].sow / TEXTURE_SIZE, g.tmuvtx[0].tow / TEXTURE_SIZE};
    return v;
}

void makeWorkloads()
{
    unsigned seed = 12345;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int n = 0; n < DISTINCT_TRIANGLES; n++) {
        float x = (float)next(WIDTH - 40) + 8, y = (float)next(HEIGHT - 40) + 8;
        float z = 0.1f + 0.8f * (float)next(1000) / 1000.0f;
        glideTriangles.push_back(glideVertex(x, y, z, 0xFF2040, 0, 0));
        glideTriangles.push_back(glideVertex(x + 24, y + 4, z, 0x20FF40, 255, 0));
        glideTriangles.push_back(glideVertex(x + 6, y + 22, z, 0x4020FF, 0, 255));
    }
    for (const GrVertex &v : glideTriangles) rawTriangles.push_back(rawVertex(v));
    // Convex octagons of radius 14.
    for (int n = 0; n < DISTINCT_TRIANGLES; n++) {
        float cx = (float)next(WIDTH - 60) + 30, cy = (float)next(HEIGHT - 60) + 30;
        float z = 0.1f + 0.8f * (float)next(1000) / 1000.0f;
        static const float ring[8][2] = {{14, 0}, {10, 10}, {0, 14}, {-10, 10}, {-14, 0}, {-10, -10}, {0, -14}, {10, -10}};
        for (int k = 0; k < POLYGON_VERTICES; k++)
            glidePolygons.push_back(glideVertex(cx + ring[k][0], cy + ring[k][1], z, 0x102030 * (k + 1), 0, 0));
    }
    for (const GrVertex &v : glidePolygons) rawPolygons.push_back(rawVertex(v));

    for (int y = 0; y < TEXTURE_SIZE; y++)
        for (int x = 0; x < TEXTURE_SIZE; x++) {
            texels565.push_back((FxU16)(((x >> 3) << 11) | ((y >> 2) << 5) | ((x ^ y) >> 3)));
            texels8.push_back((FxU8)(x ^ y));
        }
    for (int p = 0; p < 2; p++) {
        for (int i = 0; i < 256; i++) palettes[p].data[i] = p ? (FxU32)(i * 0x010101) : (FxU32)(i << 16 | (255 - i));
        for (FxU8 t : texels8) paletteImages[p].push_back(0xFF000000u | palettes[p].data[t]);
    }
}

// ---------------------------------------------------------------- raw side

struct RawDevice {
    IDirect3D9 *d3d;
    IDirect3DDevice9 *device;
    IDirect3DSurface9 *target;   // drawn into, as the library draws into its own
    IDirect3DSurface9 *readback; // system-memory copy of the target
    // The target reduced to 16-bit pixels on the device and its system-memory
    // copy: the library reads its picture this way, so a batch that ends
    // with a read pays the same for it on both sides.
    IDirect3DSurface9 *reduced;
    IDirect3DSurface9 *reducedCopy;
};

bool openRaw(RawDevice &r)
{
    r = RawDevice();
    r.d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!r.d3d) return false;
    D3DPRESENT_PARAMETERS p = {};
    p.BackBufferWidth = WIDTH;
    p.BackBufferHeight = HEIGHT;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = FALSE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24X8;
    p.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    p.FullScreen_RefreshRateInHz = 60;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (FAILED(r.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                   D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &p, &r.device))) {
        r.d3d->Release();
        r.d3d = NULL;
        return false;
    }
    IDirect3DDevice9 *d = r.device;
    d->CreateRenderTarget(WIDTH, HEIGHT, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &r.target, NULL);
    d->CreateOffscreenPlainSurface(WIDTH, HEIGHT, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &r.readback, NULL);
    d->CreateRenderTarget(WIDTH, HEIGHT, D3DFMT_R5G6B5, D3DMULTISAMPLE_NONE, 0, FALSE, &r.reduced, NULL);
    d->CreateOffscreenPlainSurface(WIDTH, HEIGHT, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, &r.reducedCopy, NULL);
    d->SetRenderTarget(0, r.target);
    // The states the library's device holds for a Gouraud, depth-tested
    // program, set once.
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    d->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    d->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    d->SetFVF(PLAIN_FVF);
    d->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    d->BeginScene();
    return true;
}

void closeRaw(RawDevice &r)
{
    if (r.device) {
        r.device->EndScene();
        if (r.readback) r.readback->Release();
        if (r.reducedCopy) r.reducedCopy->Release();
        if (r.reduced) r.reduced->Release();
        if (r.target) r.target->Release();
        r.device->Release();
    }
    if (r.d3d) r.d3d->Release();
    r = RawDevice();
    pumpMessages();
}

// The whole picture to system memory, and one pixel of it read.
DWORD flushRaw(RawDevice &r)
{
    r.device->GetRenderTargetData(r.target, r.readback);
    D3DLOCKED_RECT locked;
    RECT one = {0, 0, 1, 1};
    DWORD pixel = 0;
    if (SUCCEEDED(r.readback->LockRect(&locked, &one, D3DLOCK_READONLY))) {
        pixel = *(DWORD *)locked.pBits;
        r.readback->UnlockRect();
    }
    return pixel;
}

IDirect3DTexture9 *rawTexture(RawDevice &r, D3DFORMAT format, D3DPOOL pool, int width, int height)
{
    IDirect3DTexture9 *texture = NULL;
    r.device->CreateTexture(width, height, 1, 0, format, pool, &texture, NULL);
    return texture;
}

void fillRawTexture(IDirect3DTexture9 *texture, const void *texels, size_t rowBytes, int rows)
{
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, NULL, 0))) return;
    for (int y = 0; y < rows; y++)
        memcpy((char *)locked.pBits + y * locked.Pitch, (const char *)texels + y * rowBytes, rowBytes);
    texture->UnlockRect(0);
}

void useTexturedStage(IDirect3DDevice9 *d, IDirect3DTexture9 *texture)
{
    d->SetTexture(0, texture);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetFVF(TEXTURED_FVF);
}

// ---------------------------------------------------------------- library side

bool openGlide()
{
    p_grGlideInit();
    if (!p_grSstWinOpen((FxU32)(uintptr_t)window, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                        GR_ORIGIN_UPPER_LEFT, 2, 1))
        return false;
    p_grDepthBufferMode(GR_DEPTHBUFFER_ZBUFFER);
    p_grDepthBufferFunction(GR_CMP_LESS);
    p_grDepthMask(FXTRUE);
    p_guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
    p_grBufferClear(0, 0, 0xFFFF);
    return true;
}

void closeGlide()
{
    p_grSstWinClose();
    pumpMessages();
}

// A read of one pixel where the frame buffer can be read. Otherwise swaps:
// Wine lets only a few presents wait in its queue, so the last of
// PRESENTS_TO_FLUSH swaps returns once the draws before the first are done
// (and the raw side presents in the same way).
const int PRESENTS_TO_FLUSH = 4;

bool glideReadsPixels() { return p_grLfbReadRegion != nullptr; }

void flushGlide()
{
    if (glideReadsPixels()) {
        FxU16 pixel = 0;
        p_grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 0, 1, 1, sizeof(pixel), &pixel);
        return;
    }
    for (int n = 0; n < PRESENTS_TO_FLUSH; n++) p_grBufferSwap(0);
}

// What the library's read of one pixel does on its device: the picture
// reduced to 16-bit pixels, copied to system memory, one pixel read.
void flushRawReduced(RawDevice &r)
{
    r.device->StretchRect(r.target, NULL, r.reduced, NULL, D3DTEXF_NONE);
    r.device->GetRenderTargetData(r.reduced, r.reducedCopy);
    D3DLOCKED_RECT locked;
    RECT one = {0, 0, 1, 1};
    if (SUCCEEDED(r.reducedCopy->LockRect(&locked, &one, D3DLOCK_READONLY))) r.reducedCopy->UnlockRect();
}

void flushRawLikeGlide(RawDevice &r)
{
    if (glideReadsPixels()) {
        flushRawReduced(r);
        return;
    }
    for (int n = 0; n < PRESENTS_TO_FLUSH; n++) {
        IDirect3DSurface9 *back = NULL;
        r.device->EndScene();
        if (SUCCEEDED(r.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
            r.device->StretchRect(r.target, NULL, back, NULL, D3DTEXF_NONE);
            back->Release();
        }
        r.device->Present(NULL, NULL, NULL, NULL);
        r.device->BeginScene();
    }
}

GrTexInfo textureInfo(GrLOD_t lod, GrTextureFormat_t format, const void *data)
{
    GrTexInfo info = {lod, lod, GR_ASPECT_1x1, format, (void *)data};
    return info;
}

// ---------------------------------------------------------------- measuring

struct Figures {
    std::vector<double> wrapper, raw;
};

double fastest(const std::vector<double> &v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double slowest(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

std::string jsonList(const std::vector<double> &v)
{
    std::string s = "[";
    char number[32];
    for (size_t i = 0; i < v.size(); i++) {
        snprintf(number, sizeof(number), "%s%.4f", i ? ", " : "", v[i]);
        s += number;
    }
    return s + "]";
}

std::vector<std::string> jsonCases, jsonSeries;

// One side's batch: given the opened side, returns the milliseconds it took,
// or a negative number when the side could not be opened.
typedef std::function<double(RawDevice &)> RawBatch;
typedef std::function<double()> GlideBatch;

// Each opened side runs the batch twice and the second run is timed: a new
// device compiles its shaders at its first draws, which a game pays once and
// not on every frame.
double runRaw(const RawBatch &batch)
{
    RawDevice r;
    if (!openRaw(r)) return -1;
    double ms = batch(r);
    if (ms >= 0) ms = batch(r);
    closeRaw(r);
    return ms;
}

double runGlide(const GlideBatch &batch)
{
    if (!openGlide()) return -1;
    double ms = batch();
    if (ms >= 0) ms = batch();
    closeGlide();
    return ms;
}

// The ratio of each round's two batches, which ran back to back under much
// the same load: their median is a second view of a noisy machine.
double medianRoundRatio(const Figures &f)
{
    std::vector<double> ratios;
    for (size_t n = 0; n < f.raw.size() && n < f.wrapper.size(); n++)
        if (f.raw[n] > 0) ratios.push_back(f.wrapper[n] / f.raw[n]);
    if (ratios.empty()) return 0;
    std::sort(ratios.begin(), ratios.end());
    size_t middle = ratios.size() / 2;
    return ratios.size() % 2 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
}

void report(const char *name, double target, const Figures &f)
{
    double w = fastest(f.wrapper), r = fastest(f.raw);
    double ratio = r > 0 ? w / r : 0;
    printf("bench %s wrapper_ms %.3f raw_ms %.3f ratio %.3f target %.2f %s\n", name, w, r, ratio, target,
           ratio > 0 && ratio <= target ? "ok" : "MISS");
    printf("  spread %s wrapper %.3f..%.3f ms raw %.3f..%.3f ms over %d rounds, median round ratio %.3f\n", name, w,
           slowest(f.wrapper), r, slowest(f.raw), (int)f.wrapper.size(), medianRoundRatio(f));
    fflush(stdout);
    char head[256];
    snprintf(head, sizeof(head),
             "{\"case\": \"%s\", \"target\": %.2f, \"wrapper_ms\": %.4f, \"raw_ms\": %.4f, \"ratio\": %.4f, "
             "\"median_round_ratio\": %.4f, ",
             name, target, w, r, ratio, medianRoundRatio(f));
    jsonCases.push_back(std::string(head) + "\"wrapper_rounds\": " + jsonList(f.wrapper) +
                        ", \"raw_rounds\": " + jsonList(f.raw) + "}");
}

void skip(const char *name, const char *missing)
{
    printf("bench %s skipped: glide2x.dll does not export %s\n", name, missing);
    fflush(stdout);
    jsonCases.push_back(std::string("{\"case\": \"") + name + "\", \"skipped\": \"" + missing + "\"}");
}

struct Comparison {
    const char *name;
    double target;
    RawBatch raw;
    GlideBatch glide;
    int rounds;
    Figures figures;
    bool failed;
};

// Set while the drawing cases are gathered, so that their rounds run
// together.
std::vector<Comparison> *gathering = nullptr;

// A warm-up of each side of every comparison, then the alternating rounds:
// one round of each comparison before the next round of any. The machine
// has slow and fast spells lasting from a fraction of a second to minutes,
// and comparisons run one after another would each meet only some of them.
void compareTogether(std::vector<Comparison> &list)
{
    int most = 0;
    for (Comparison &c : list) {
        runRaw(c.raw);
        runGlide(c.glide);
        most = std::max(most, c.rounds);
    }
    for (int n = 0; n < most; n++) {
        for (Comparison &c : list) {
            if (c.failed || n >= c.rounds) continue;
            // Which side goes first changes every round: the side that
            // follows a released device pays for what Wine and Mesa tidy up
            // after it.
            double r, w;
            if (n % 2 == 0) {
                r = runRaw(c.raw);
                w = runGlide(c.glide);
            } else {
                w = runGlide(c.glide);
                r = runRaw(c.raw);
            }
            if (r < 0 || w < 0) {
                printf("bench %s failed: could not open the %s device\n", c.name, r < 0 ? "raw" : "library's");
                fflush(stdout);
                c.failed = true;
                continue;
            }
            c.figures.raw.push_back(r);
            c.figures.wrapper.push_back(w);
        }
    }
    for (Comparison &c : list)
        if (!c.failed) report(c.name, c.target, c.figures);
}

void compare(const char *name, double target, const RawBatch &raw, const GlideBatch &glide, int roundCount)
{
    Comparison c = {name, target, raw, glide, roundCount, Figures(), false};
    if (gathering) {
        gathering->push_back(c);
        return;
    }
    std::vector<Comparison> one(1, c);
    compareTogether(one);
}

const char *firstMissing(const std::vector<std::pair<const char *, const void *>> &entries)
{
    for (const auto &e : entries)
        if (!e.second) return e.first;
    return nullptr;
}

// ---------------------------------------------------------------- cases

void drawTriangleCase()
{
    compare("draw_triangle", 1.05,
        [](RawDevice &r) {
            double start = nowMs();
            for (int n = 0; n < TRIANGLES; n++)
                r.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, &rawTriangles[3 * (n % DISTINCT_TRIANGLES)],
                                          sizeof(RawVertex));
            flushRawLikeGlide(r);
            return nowMs() - start;
        },
        []() {
            double start = nowMs();
            for (int n = 0; n < TRIANGLES; n++) {
                const GrVertex *v = &glideTriangles[3 * (n % DISTINCT_TRIANGLES)];
                p_grDrawTriangle(&v[0], &v[1], &v[2]);
            }
            flushGlide();
            return nowMs() - start;
        }, drawRounds);
}

void selectGlideTexture(GrTextureFormat_t format, const void *data)
{
    GrTexInfo info = textureInfo(GR_LOD_256, format, data);
    FxU32 address = p_grTexMinAddress(GR_TMU0);
    p_grTexDownloadMipMap(GR_TMU0, address, GR_MIPMAPLEVELMASK_BOTH, &info);
    p_grTexSource(GR_TMU0, address, GR_MIPMAPLEVELMASK_BOTH, &info);
    p_guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE);
    p_grTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
}

void drawTexturedCase()
{
    if (const char *missing = firstMissing({{"grTexDownloadMipMap", (const void *)p_grTexDownloadMipMap},
                                            {"grTexSource", (const void *)p_grTexSource}}))
        return skip("draw_textured", missing);
    compare("draw_textured", 1.05,
        [](RawDevice &r) {
            std::vector<DWORD> image(TEXTURE_SIZE * TEXTURE_SIZE, 0xFF808080u);
            IDirect3DTexture9 *texture = rawTexture(r, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, TEXTURE_SIZE, TEXTURE_SIZE);
            fillRawTexture(texture, image.data(), TEXTURE_SIZE * 4, TEXTURE_SIZE);
            useTexturedStage(r.device, texture);
            double start = nowMs();
            for (int n = 0; n < TRIANGLES; n++)
                r.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, &rawTriangles[3 * (n % DISTINCT_TRIANGLES)],
                                          sizeof(RawVertex));
            flushRawLikeGlide(r);
            double ms = nowMs() - start;
            r.device->SetTexture(0, NULL);
            texture->Release();
            return ms;
        },
        []() {
            selectGlideTexture(GR_TEXFMT_RGB_565, texels565.data());
            double start = nowMs();
            for (int n = 0; n < TRIANGLES; n++) {
                const GrVertex *v = &glideTriangles[3 * (n % DISTINCT_TRIANGLES)];
                p_grDrawTriangle(&v[0], &v[1], &v[2]);
            }
            flushGlide();
            return nowMs() - start;
        }, drawRounds);
}

void drawPolygonCase()
{
    compare("draw_polygon", 1.10,
        [](RawDevice &r) {
            double start = nowMs();
            for (int n = 0; n < POLYGONS; n++)
                r.device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, POLYGON_VERTICES - 2,
                                          &rawPolygons[POLYGON_VERTICES * (n % DISTINCT_TRIANGLES)],
                                          sizeof(RawVertex));
            flushRawLikeGlide(r);
            return nowMs() - start;
        },
        []() {
            double start = nowMs();
            for (int n = 0; n < POLYGONS; n++)
                p_grDrawPolygonVertexList(POLYGON_VERTICES, &glidePolygons[POLYGON_VERTICES * (n % DISTINCT_TRIANGLES)]);
            flushGlide();
            return nowMs() - start;
        }, drawRounds);
}

void texDownloadCase()
{
    if (!p_grTexDownloadMipMap) return skip("tex_download", "grTexDownloadMipMap");
    compare("tex_download", 3.0,
        [](RawDevice &r) {
            IDirect3DTexture9 *texture = rawTexture(r, D3DFMT_R5G6B5, D3DPOOL_MANAGED, TEXTURE_SIZE, TEXTURE_SIZE);
            double start = nowMs();
            for (int n = 0; n < DOWNLOADS; n++) fillRawTexture(texture, texels565.data(), TEXTURE_SIZE * 2, TEXTURE_SIZE);
            double ms = nowMs() - start;
            texture->Release();
            return ms;
        },
        []() {
            GrTexInfo info = textureInfo(GR_LOD_256, GR_TEXFMT_RGB_565, texels565.data());
            FxU32 address = p_grTexMinAddress(GR_TMU0);
            double start = nowMs();
            for (int n = 0; n < DOWNLOADS; n++) p_grTexDownloadMipMap(GR_TMU0, address, GR_MIPMAPLEVELMASK_BOTH, &info);
            return nowMs() - start;
        }, rounds);
}

void texPaletteCase()
{
    if (const char *missing = firstMissing({{"grTexDownloadMipMap", (const void *)p_grTexDownloadMipMap},
                                            {"grTexSource", (const void *)p_grTexSource},
                                            {"grTexDownloadTable", (const void *)p_grTexDownloadTable}}))
        return skip("tex_palette", missing);
    compare("tex_palette", 1.5,
        [](RawDevice &r) {
            IDirect3DTexture9 *texture = rawTexture(r, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, TEXTURE_SIZE, TEXTURE_SIZE);
            useTexturedStage(r.device, texture);
            double start = nowMs();
            for (int n = 0; n < PALETTE_FRAMES; n++) {
                fillRawTexture(texture, paletteImages[n & 1].data(), TEXTURE_SIZE * 4, TEXTURE_SIZE);
                r.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, &rawTriangles[3 * (n % DISTINCT_TRIANGLES)],
                                          sizeof(RawVertex));
            }
            flushRawLikeGlide(r);
            double ms = nowMs() - start;
            r.device->SetTexture(0, NULL);
            texture->Release();
            return ms;
        },
        []() {
            p_grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, &palettes[1]);
            selectGlideTexture(GR_TEXFMT_P_8, texels8.data());
            double start = nowMs();
            for (int n = 0; n < PALETTE_FRAMES; n++) {
                p_grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, &palettes[n & 1]);
                const GrVertex *v = &glideTriangles[3 * (n % DISTINCT_TRIANGLES)];
                p_grDrawTriangle(&v[0], &v[1], &v[2]);
            }
            flushGlide();
            return nowMs() - start;
        }, rounds);
}

// Every pixel of a write lock written; the values change from lock to lock.
void writeLockedPixels(const GrLfbInfo_t &info, int frame)
{
    for (int y = 0; y < HEIGHT; y++) {
        FxU16 *row = (FxU16 *)((char *)info.lfbPtr + y * info.strideInBytes);
        for (int x = 0; x < WIDTH; x++) row[x] = (FxU16)(x + y + frame);
    }
}

bool lockForWriting(GrLfbInfo_t &info)
{
    info = GrLfbInfo_t();
    info.size = sizeof(info);
    return p_grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, GR_ORIGIN_UPPER_LEFT, FXFALSE,
                       &info) && info.lfbPtr;
}

void lfbWriteCase()
{
    if (const char *missing = firstMissing({{"grLfbLock", (const void *)p_grLfbLock},
                                            {"grLfbUnlock", (const void *)p_grLfbUnlock}}))
        return skip("lfb_write", missing);
    compare("lfb_write", 1.5,
        [](RawDevice &r) {
            IDirect3DTexture9 *staging = rawTexture(r, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, WIDTH, HEIGHT);
            IDirect3DTexture9 *shown = rawTexture(r, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, WIDTH, HEIGHT);
            RawVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                 {WIDTH - 0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 1, 0},
                                 {-0.5f, HEIGHT - 0.5f, 0, 1, 0xFFFFFFFF, 0, 0, 1},
                                 {WIDTH - 0.5f, HEIGHT - 0.5f, 0, 1, 0xFFFFFFFF, 0, 1, 1}};
            useTexturedStage(r.device, shown);
            r.device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
            double start = nowMs();
            for (int n = 0; n < LFB_WRITES; n++) {
                D3DLOCKED_RECT locked;
                if (SUCCEEDED(staging->LockRect(0, &locked, NULL, 0))) {
                    for (int y = 0; y < HEIGHT; y++) {
                        DWORD *row = (DWORD *)((char *)locked.pBits + y * locked.Pitch);
                        for (int x = 0; x < WIDTH; x++) {
                            FxU16 p = (FxU16)(x + y + n);
                            row[x] = 0xFF000000u | ((p & 0xF800u) << 8) | ((p & 0x07E0u) << 5) | ((p & 0x1Fu) << 3);
                        }
                    }
                    staging->UnlockRect(0);
                }
                r.device->UpdateTexture(staging, shown);
                r.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(RawVertex));
            }
            flushRawLikeGlide(r);
            double ms = nowMs() - start;
            r.device->SetTexture(0, NULL);
            staging->Release();
            shown->Release();
            return ms;
        },
        []() {
            double start = nowMs();
            for (int n = 0; n < LFB_WRITES; n++) {
                GrLfbInfo_t info;
                if (!lockForWriting(info)) return -1.0;
                writeLockedPixels(info, n);
                p_grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
            }
            flushGlide();
            return nowMs() - start;
        }, rounds);
}

FxU16 to565(DWORD p) { return (FxU16)(((p >> 8) & 0xF800u) | ((p >> 5) & 0x07E0u) | ((p >> 3) & 0x1Fu)); }

void lfbReadRowsCase()
{
    if (!p_grLfbReadRegion) return skip("lfb_read_rows", "grLfbReadRegion");
    static std::vector<FxU16> picture(WIDTH * HEIGHT);
    compare("lfb_read_rows", 1.5,
        [](RawDevice &r) {
            r.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, &rawTriangles[0], sizeof(RawVertex));
            flushRaw(r);
            double start = nowMs();
            for (int n = 0; n < READ_PICTURES; n++) {
                r.device->GetRenderTargetData(r.target, r.readback);
                D3DLOCKED_RECT locked;
                if (FAILED(r.readback->LockRect(&locked, NULL, D3DLOCK_READONLY))) return -1.0;
                for (int y = 0; y < HEIGHT; y++) {
                    const DWORD *row = (const DWORD *)((const char *)locked.pBits + y * locked.Pitch);
                    for (int x = 0; x < WIDTH; x++) picture[y * WIDTH + x] = to565(row[x]);
                }
                r.readback->UnlockRect();
            }
            return nowMs() - start;
        },
        []() {
            const GrVertex *v = &glideTriangles[0];
            p_grDrawTriangle(&v[0], &v[1], &v[2]);
            flushGlide();
            double start = nowMs();
            for (int n = 0; n < READ_PICTURES; n++)
                for (int y = 0; y < HEIGHT; y++)
                    p_grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, y, WIDTH, 1, WIDTH * 2, &picture[y * WIDTH]);
            return nowMs() - start;
        }, rounds);
}

// ---------------------------------------------------------------- series

void reportSeries(const char *name, const char *unit, int x, const std::vector<double> &ms,
                  const std::vector<double> &lockMs = std::vector<double>())
{
    printf("series %s %s %d wrapper_ms %.3f spread %.3f..%.3f", name, unit, x, fastest(ms), fastest(ms), slowest(ms));
    if (!lockMs.empty()) printf(" lock_ms %.3f", fastest(lockMs));
    printf("\n");
    fflush(stdout);
    char head[160];
    snprintf(head, sizeof(head), "{\"series\": \"%s\", \"%s\": %d, \"wrapper_ms\": %.4f, ", name, unit, x, fastest(ms));
    std::string entry = std::string(head) + "\"rounds\": " + jsonList(ms);
    if (!lockMs.empty()) entry += ", \"lock_rounds\": " + jsonList(lockMs);
    jsonSeries.push_back(entry + "}");
}

void skipSeries(const char *name, const char *missing)
{
    printf("series %s skipped: glide2x.dll does not export %s\n", name, missing);
    fflush(stdout);
    jsonSeries.push_back(std::string("{\"series\": \"") + name + "\", \"skipped\": \"" + missing + "\"}");
}

// The unlock against the pages written since the lock (0 is the lock
// alone). Each point is named by the pages it really wrote: a lock holds
// fewer pages than the largest point asks for.
void unlockSeries()
{
    if (const char *missing = firstMissing({{"grLfbLock", (const void *)p_grLfbLock},
                                            {"grLfbUnlock", (const void *)p_grLfbUnlock}}))
        return skipSeries("lfb_unlock_pages", missing);
    const size_t PAGE = 4096, ALL = (size_t)-1;
    const size_t points[] = {0, 1, 16, 256, ALL};
    for (size_t asked : points) {
        std::vector<double> unlockMs, lockMs;
        size_t written = 0;
        for (int n = 0; n < seriesRounds; n++) {
            if (!openGlide()) return;
            double locking = 0, unlocking = 0;
            for (int k = 0; k < LFB_WRITES; k++) {
                GrLfbInfo_t info;
                double t0 = nowMs();
                if (!lockForWriting(info)) break;
                double t1 = nowMs();
                size_t bytes = (size_t)info.strideInBytes * HEIGHT;
                size_t pages = (bytes + PAGE - 1) / PAGE;
                written = std::min(asked, pages);
                // One pixel at the start of each page written.
                for (size_t p = 0; p < written; p++) ((FxU16 *)((char *)info.lfbPtr + p * PAGE))[0] = (FxU16)k;
                double t2 = nowMs();
                p_grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
                double t3 = nowMs();
                locking += t1 - t0;
                unlocking += t3 - t2;
            }
            closeGlide();
            unlockMs.push_back(unlocking);
            lockMs.push_back(locking);
        }
        reportSeries("lfb_unlock_pages", asked == ALL ? "pages_all" : "pages", (int)written, unlockMs, lockMs);
    }
}

// Live records: one small level downloaded at each of count addresses.
const FxU32 RECORD_STEP = 64;
void makeRecords(int count)
{
    static const FxU16 texel[64] = {};
    GrTexInfo info = textureInfo(GR_LOD_1, GR_TEXFMT_RGB_565, texel);
    FxU32 base = p_grTexMinAddress(GR_TMU0);
    for (int n = 0; n < count; n++) p_grTexDownloadMipMap(GR_TMU0, base + n * RECORD_STEP, GR_MIPMAPLEVELMASK_BOTH, &info);
}

const int RECORD_POINTS[] = {10, 1000, 10000};

void downloadRecordsSeries()
{
    if (!p_grTexDownloadMipMap) return skipSeries("tex_download_records", "grTexDownloadMipMap");
    for (int records : RECORD_POINTS) {
        std::vector<double> ms;
        for (int n = 0; n < seriesRounds; n++) {
            if (!openGlide()) return;
            makeRecords(records);
            static FxU16 level[8 * 8];
            GrTexInfo info = textureInfo(GR_LOD_8, GR_TEXFMT_RGB_565, level);
            // Well past the records: none is overlapped.
            FxU32 address = p_grTexMinAddress(GR_TMU0) + 0x700000;
            double start = nowMs();
            for (int k = 0; k < DOWNLOADS; k++) p_grTexDownloadMipMap(GR_TMU0, address, GR_MIPMAPLEVELMASK_BOTH, &info);
            ms.push_back(nowMs() - start);
            closeGlide();
        }
        reportSeries("tex_download_records", "records", records, ms);
    }
}

void closeRecordsSeries()
{
    if (!p_grTexDownloadMipMap) return skipSeries("close_records", "grTexDownloadMipMap");
    for (int records : RECORD_POINTS) {
        std::vector<double> ms;
        for (int n = 0; n < seriesRounds; n++) {
            if (!openGlide()) return;
            makeRecords(records);
            double start = nowMs();
            p_grSstWinClose();
            ms.push_back(nowMs() - start);
            pumpMessages();
        }
        reportSeries("close_records", "records", records, ms);
    }
}

void memResetRecordsSeries()
{
    if (const char *missing = firstMissing({{"grTexDownloadMipMap", (const void *)p_grTexDownloadMipMap},
                                            {"guTexMemReset", (const void *)p_guTexMemReset}}))
        return skipSeries("tex_mem_reset_records", missing);
    for (int records : RECORD_POINTS) {
        std::vector<double> ms;
        for (int n = 0; n < seriesRounds; n++) {
            if (!openGlide()) return;
            makeRecords(records);
            double start = nowMs();
            p_guTexMemReset();
            ms.push_back(nowMs() - start);
            closeGlide();
        }
        reportSeries("tex_mem_reset_records", "records", records, ms);
    }
}

// ---------------------------------------------------------------- program

bool loadGlide()
{
    HMODULE dll = LoadLibraryA("glide2x.dll");
    if (!dll) return false;
    // What every case needs; the others are looked up and may be missing.
    bool ok = true;
    ok &= GLIDE_LOAD(dll, grGlideInit, 0) != NULL;
    ok &= GLIDE_LOAD(dll, grSstWinOpen, 28) != NULL;
    ok &= GLIDE_LOAD(dll, grSstWinClose, 0) != NULL;
    ok &= GLIDE_LOAD(dll, grBufferClear, 12) != NULL;
    ok &= GLIDE_LOAD(dll, grBufferSwap, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grDepthBufferMode, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grDepthBufferFunction, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grDepthMask, 4) != NULL;
    ok &= GLIDE_LOAD(dll, guColorCombineFunction, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grTexCombineFunction, 8) != NULL;
    ok &= GLIDE_LOAD(dll, grDrawTriangle, 12) != NULL;
    ok &= GLIDE_LOAD(dll, grDrawPolygonVertexList, 8) != NULL;
    ok &= GLIDE_LOAD(dll, grTexMinAddress, 4) != NULL;
    GLIDE_LOAD(dll, grTexDownloadMipMap, 16);
    GLIDE_LOAD(dll, grTexDownloadTable, 12);
    GLIDE_LOAD(dll, grTexSource, 16);
    GLIDE_LOAD(dll, guTexMemReset, 0);
    GLIDE_LOAD(dll, grLfbLock, 24);
    GLIDE_LOAD(dll, grLfbUnlock, 8);
    GLIDE_LOAD(dll, grLfbReadRegion, 28);
    return ok;
}

HWND makeWindow()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "GlideBench";
    RegisterClassA(&windowClass);
    HWND w = CreateWindowExA(0, "GlideBench", "glide bench", WS_POPUP | WS_VISIBLE, 0, 0, WIDTH, HEIGHT, NULL, NULL,
                             NULL, NULL);
    pumpMessages();
    return w;
}

int envInt(const char *name, int fallback)
{
    const char *value = getenv(name);
    int n = value ? atoi(value) : 0;
    return n > 0 ? n : fallback;
}

void writeJson(const char *path)
{
    FILE *file = fopen(path, "wb");
    if (!file) {
        printf("bench: cannot write %s\n", path);
        return;
    }
    fprintf(file, "{\"rounds\": %d, \"draw_rounds\": %d, \"series_rounds\": %d, \"flush\": \"%s\",\n \"cases\": [\n",
            rounds, drawRounds, seriesRounds,
            glideReadsPixels() ? "pixel read" : "four swaps");
    for (size_t i = 0; i < jsonCases.size(); i++) fprintf(file, "  %s%s\n", jsonCases[i].c_str(), i + 1 < jsonCases.size() ? "," : "");
    fprintf(file, " ],\n \"series\": [\n");
    for (size_t i = 0; i < jsonSeries.size(); i++)
        fprintf(file, "  %s%s\n", jsonSeries[i].c_str(), i + 1 < jsonSeries.size() ? "," : "");
    fprintf(file, " ]}\n");
    fclose(file);
}

} // namespace

int main(int argc, char **argv)
{
    rounds = envInt("BENCH_ROUNDS", 7);
    drawRounds = envInt("BENCH_DRAW_ROUNDS", rounds > drawRounds ? rounds : drawRounds);
    seriesRounds = envInt("BENCH_SERIES_ROUNDS", 5);
    if (!loadGlide()) {
        printf("bench: glide2x.dll is missing or lacks its drawing entry points\n");
        return 1;
    }
    window = makeWindow();
    makeWorkloads();
    printf("bench: %d rounds (%d for the drawing cases), draw batches end with %s on both sides\n", rounds,
           drawRounds, glideReadsPixels() ? "a read of one pixel" : "four swaps");
    fflush(stdout);

    static const struct { const char *name; void (*run)(); } parts[] = {
        {"draw_triangle", drawTriangleCase},
        {"draw_textured", drawTexturedCase},
        {"draw_polygon", drawPolygonCase},
        {"tex_download", texDownloadCase},
        {"tex_palette", texPaletteCase},
        {"lfb_write", lfbWriteCase},
        {"lfb_read_rows", lfbReadRowsCase},
        {"lfb_unlock_pages", unlockSeries},
        {"tex_download_records", downloadRecordsSeries},
        {"close_records", closeRecordsSeries},
        {"tex_mem_reset_records", memResetRecordsSeries},
    };
    // The drawing cases share their rounds; the others run one by one.
    const size_t DRAWING_PARTS = 3;
    std::vector<Comparison> drawing;
    gathering = &drawing;
    for (size_t n = 0; n < DRAWING_PARTS; n++)
        if (wanted(parts[n].name)) parts[n].run();
    gathering = nullptr;
    compareTogether(drawing);
    for (size_t n = DRAWING_PARTS; n < sizeof(parts) / sizeof(parts[0]); n++)
        if (wanted(parts[n].name)) parts[n].run();

    writeJson(argc > 1 ? argv[1] : "results.json");
    DestroyWindow(window);
    return 0;
}
