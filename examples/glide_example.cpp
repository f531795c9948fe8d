// A small Glide program in the manner of a game of the time: it loads
// glide2x.dll, queries the hardware, opens a 640x480 screen and runs a few
// frames of a small scene: a shaded triangle, two triangles that cut through
// each other in the depth buffer, a blended one over them, a fogged ground
// that fades into the distance, a row of points under a line, and three
// textured squares over the ground: a checkerboard, a paletted one whose
// palette turns every frame, and one with chroma-keyed holes. Given a file
// name, it creates that file once its last frame is shown and waits (at most 10 s) for a file named
// "screenshot-taken" in the same folder before it closes, so a script can
// capture the frame.
#include <windows.h>
#include <stdio.h>
#include <string>
#include "glide.h"

// Entry points are looked up by their decorated names, typed from glide.h.
#define GLIDE_ENTRY(name) static decltype(&name) p_##name
#define GLIDE_LOAD(dll, name, bytes) \
    (p_##name = (decltype(&name))(void *)GetProcAddress(dll, "_" #name "@" #bytes))

GLIDE_ENTRY(grGlideInit);
GLIDE_ENTRY(grGlideGetVersion);
GLIDE_ENTRY(grSstQueryHardware);
GLIDE_ENTRY(grSstWinOpen);
GLIDE_ENTRY(grBufferClear);
GLIDE_ENTRY(grBufferSwap);
GLIDE_ENTRY(grSstWinClose);
GLIDE_ENTRY(grGlideShutdown);
GLIDE_ENTRY(grDepthBufferMode);
GLIDE_ENTRY(grDepthBufferFunction);
GLIDE_ENTRY(grDepthMask);
GLIDE_ENTRY(guColorCombineFunction);
GLIDE_ENTRY(guAlphaSource);
GLIDE_ENTRY(grAlphaBlendFunction);
GLIDE_ENTRY(grDrawTriangle);
GLIDE_ENTRY(grDrawPolygonVertexList);
GLIDE_ENTRY(grDrawPoint);
GLIDE_ENTRY(grDrawLine);
GLIDE_ENTRY(guFogGenerateExp);
GLIDE_ENTRY(grFogTable);
GLIDE_ENTRY(grFogColorValue);
GLIDE_ENTRY(grFogMode);
GLIDE_ENTRY(grTexDownloadMipMap);
GLIDE_ENTRY(grTexDownloadTable);
GLIDE_ENTRY(grTexSource);
GLIDE_ENTRY(grChromakeyMode);
GLIDE_ENTRY(grChromakeyValue);
GLIDE_ENTRY(grLfbLock);
GLIDE_ENTRY(grLfbUnlock);
GLIDE_ENTRY(grLfbReadRegion);

static const int FRAMES = 30;
static const GrColor_t DARK_BLUE = 0x00102060;   // ARGB
static const GrColor_t FOG_GREY = 0x00A0A0B0;
static const DWORD SCREENSHOT_WAIT_MS = 10000;

static bool loadGlide()
{
    HMODULE dll = LoadLibraryA("glide2x.dll");
    if (!dll) return false;
    bool ok = true;
    ok &= GLIDE_LOAD(dll, grGlideInit, 0) != NULL;
    ok &= GLIDE_LOAD(dll, grGlideGetVersion, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grSstQueryHardware, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grSstWinOpen, 28) != NULL;
    ok &= GLIDE_LOAD(dll, grBufferClear, 12) != NULL;
    ok &= GLIDE_LOAD(dll, grBufferSwap, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grSstWinClose, 0) != NULL;
    ok &= GLIDE_LOAD(dll, grGlideShutdown, 0) != NULL;
    ok &= GLIDE_LOAD(dll, grDepthBufferMode, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grDepthBufferFunction, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grDepthMask, 4) != NULL;
    ok &= GLIDE_LOAD(dll, guColorCombineFunction, 4) != NULL;
    ok &= GLIDE_LOAD(dll, guAlphaSource, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grAlphaBlendFunction, 16) != NULL;
    ok &= GLIDE_LOAD(dll, grDrawTriangle, 12) != NULL;
    ok &= GLIDE_LOAD(dll, grDrawPolygonVertexList, 8) != NULL;
    ok &= GLIDE_LOAD(dll, grDrawPoint, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grDrawLine, 8) != NULL;
    ok &= GLIDE_LOAD(dll, guFogGenerateExp, 8) != NULL;
    ok &= GLIDE_LOAD(dll, grFogTable, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grFogColorValue, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grFogMode, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grTexDownloadMipMap, 16) != NULL;
    ok &= GLIDE_LOAD(dll, grTexDownloadTable, 12) != NULL;
    ok &= GLIDE_LOAD(dll, grTexSource, 16) != NULL;
    ok &= GLIDE_LOAD(dll, grChromakeyMode, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grChromakeyValue, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grLfbLock, 24) != NULL;
    ok &= GLIDE_LOAD(dll, grLfbUnlock, 8) != NULL;
    ok &= GLIDE_LOAD(dll, grLfbReadRegion, 28) != NULL;
    return ok;
}

// The window of the library's own is served by the program's message loop.
static void pumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

static void waitForScreenshot(const char *signalFile)
{
    std::string signal = signalFile;
    size_t slash = signal.find_last_of("\\/");
    std::string taken = (slash == std::string::npos ? std::string() : signal.substr(0, slash + 1)) + "screenshot-taken";
    HANDLE file = CreateFileA(signalFile, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot create %s\n", signalFile);
        return;
    }
    CloseHandle(file);
    DWORD start = GetTickCount();
    while (GetFileAttributesA(taken.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() - start > SCREENSHOT_WAIT_MS) {
            fprintf(stderr, "no screenshot within %lu ms\n", SCREENSHOT_WAIT_MS);
            return;
        }
        pumpMessages();
        Sleep(50);
    }
}

// A vertex at screen position (x, y), distance w from the eye, in a colour.
static GrVertex vertex(float x, float y, float w, float r, float g, float b, float a = 255.0f)
{
    GrVertex v = {};
    v.x = x;
    v.y = y;
    v.r = r;
    v.g = g;
    v.b = b;
    v.a = a;
    v.oow = 1.0f / w;
    v.z = 65535.0f / w;
    return v;
}

// Three 64x64 textures in texture memory, one per square.
static const int TEXTURE_SIDE = 64;
static const FxU32 CHECKER_ADDRESS = 0, PALETTED_ADDRESS = 0x10000, KEYED_ADDRESS = 0x20000;
static const FxU16 MAGENTA_565 = 0xF81F;
static const GrColor_t MAGENTA = 0x00FF00FF;   // ARGB

static FxU16 checker[TEXTURE_SIDE * TEXTURE_SIDE];
static FxU8 bands[TEXTURE_SIDE * TEXTURE_SIDE];
static FxU16 holes[TEXTURE_SIDE * TEXTURE_SIDE];
static GuTexPalette rainbow;

static GrTexInfo textureInfo(GrTextureFormat_t format, void *data)
{
    GrTexInfo info = {GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, format, data};
    return info;
}

static FxU32 rainbowEntry(int i)
{
    // Red, green and blue rise and fall a third of a turn apart.
    int phase[3] = {i, (i + 85) & 255, (i + 170) & 255};
    FxU32 rgb = 0;
    for (int c = 0; c < 3; c++) {
        int v = phase[c] < 128 ? phase[c] * 2 : (255 - phase[c]) * 2;
        rgb = (rgb << 8) | (FxU32)(v > 255 ? 255 : v);
    }
    return rgb;
}

static void downloadTextures()
{
    for (int y = 0; y < TEXTURE_SIDE; y++) {
        for (int x = 0; x < TEXTURE_SIDE; x++) {
            int i = y * TEXTURE_SIDE + x;
            checker[i] = ((x / 8 + y / 8) & 1) ? 0xFD20 : 0x0410;   // orange and teal
            bands[i] = (FxU8)(x * 4 + y * 2);
            int dx = x - 32, dy = y - 32, d = dx * dx + dy * dy;
            holes[i] = d < 100 || (d > 400 && d < 800) ? MAGENTA_565 : 0xFFE0;   // yellow rings around holes
        }
    }
    for (int i = 0; i < 256; i++) rainbow.data[i] = rainbowEntry(i);
    p_grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, &rainbow);
    GrTexInfo info = textureInfo(GR_TEXFMT_RGB_565, checker);
    p_grTexDownloadMipMap(GR_TMU0, CHECKER_ADDRESS, GR_MIPMAPLEVELMASK_BOTH, &info);
    info = textureInfo(GR_TEXFMT_P_8, bands);
    p_grTexDownloadMipMap(GR_TMU0, PALETTED_ADDRESS, GR_MIPMAPLEVELMASK_BOTH, &info);
    info = textureInfo(GR_TEXFMT_RGB_565, holes);
    p_grTexDownloadMipMap(GR_TMU0, KEYED_ADDRESS, GR_MIPMAPLEVELMASK_BOTH, &info);
}

// A square in front of everything, texture coordinates over its whole side.
static void drawTexturedSquare(float left, float top, float side)
{
    const float s[4] = {0, 255, 255, 0}, t[4] = {0, 0, 255, 255};
    const float x[4] = {left, left + side, left + side, left}, y[4] = {top, top, top + side, top + side};
    GrVertex square[4];
    for (int n = 0; n < 4; n++) {
        square[n] = vertex(x[n], y[n], 1, 255, 255, 255);
        square[n].tmuvtx[0].sow = s[n] * square[n].oow;
        square[n].tmuvtx[0].tow = t[n] * square[n].oow;
        square[n].tmuvtx[0].oow = square[n].oow;
    }
    p_grDrawPolygonVertexList(4, square);
}

static void drawTexturedSquares(int frame)
{
    // The palette turns a step each frame: the paletted square is converted
    // again at its next triangle.
    GuTexPalette turned;
    for (int i = 0; i < 256; i++) turned.data[i] = rainbow.data[(i + frame * 8) & 255];
    p_grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, &turned);

    p_guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE);
    GrTexInfo info = textureInfo(GR_TEXFMT_RGB_565, NULL);
    p_grTexSource(GR_TMU0, CHECKER_ADDRESS, GR_MIPMAPLEVELMASK_BOTH, &info);
    drawTexturedSquare(60, 320, 130);
    info = textureInfo(GR_TEXFMT_P_8, NULL);
    p_grTexSource(GR_TMU0, PALETTED_ADDRESS, GR_MIPMAPLEVELMASK_BOTH, &info);
    drawTexturedSquare(255, 320, 130);
    // Magenta texels are keyed out: the ground shows through the holes.
    p_grChromakeyValue(MAGENTA);
    p_grChromakeyMode(GR_CHROMAKEY_ENABLE);
    info = textureInfo(GR_TEXFMT_RGB_565, NULL);
    p_grTexSource(GR_TMU0, KEYED_ADDRESS, GR_MIPMAPLEVELMASK_BOTH, &info);
    drawTexturedSquare(450, 320, 130);
    p_grChromakeyMode(GR_CHROMAKEY_DISABLE);
    p_guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
}

static void drawScene(int frame)
{
    // A shaded triangle, red, green and blue at its corners.
    GrVertex a = vertex(60, 250, 10, 255, 0, 0), b = vertex(170, 50, 10, 0, 255, 0),
             c = vertex(280, 250, 10, 0, 0, 255);
    p_grDrawTriangle(&a, &b, &c);

    // Two triangles leaning through each other: the depth buffer shows
    // which one is in front where.
    GrVertex y1 = vertex(330, 60, 4, 255, 220, 0), y2 = vertex(600, 150, 40, 255, 220, 0),
             y3 = vertex(330, 240, 4, 255, 220, 0);
    GrVertex c1 = vertex(600, 60, 4, 0, 200, 220), c2 = vertex(600, 240, 4, 0, 200, 220),
             c3 = vertex(330, 150, 40, 0, 200, 220);
    p_grDrawTriangle(&y1, &y2, &y3);
    p_grDrawTriangle(&c1, &c2, &c3);

    // A half-transparent white triangle over both groups.
    p_grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
    GrVertex w1 = vertex(220, 120, 2, 255, 255, 255, 110), w2 = vertex(420, 120, 2, 255, 255, 255, 110),
             w3 = vertex(320, 220, 2, 255, 255, 255, 110);
    p_grDrawTriangle(&w1, &w2, &w3);
    p_grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);

    // A ground that fades into the fog towards the horizon.
    p_grFogMode(GR_FOG_WITH_TABLE);
    GrVertex ground[4] = {vertex(0, 479, 2, 200, 120, 40), vertex(639, 479, 2, 200, 120, 40),
                          vertex(639, 300, 300, 200, 120, 40), vertex(0, 300, 300, 200, 120, 40)};
    p_grDrawPolygonVertexList(4, ground);
    p_grFogMode(GR_FOG_DISABLE);

    // Points under a line, near the top.
    GrVertex l1 = vertex(40, 20, 1, 255, 255, 255), l2 = vertex(600, 20, 1, 255, 255, 255);
    p_grDrawLine(&l1, &l2);
    for (int i = 0; i < 28; i++) {
        GrVertex p = vertex(40.0f + i * 20.0f, 30, 1, 255, 255, 0);
        p_grDrawPoint(&p);
    }
    drawTexturedSquares(frame);
}

// A 2D panel written straight into the back buffer, as menus and status bars
// were: a white frame around a colour ramp. On the last frame one of its
// pixels is read back.
static void drawPanel(bool report)
{
    const int left = 460, top = 400, width = 160, height = 60;
    GrLfbInfo_t info = {};
    info.size = sizeof(info);
    if (!p_grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_565, GR_ORIGIN_UPPER_LEFT, FXFALSE,
                     &info))
        return;
    for (int y = 0; y < height; y++) {
        FxU16 *row = (FxU16 *)((FxU8 *)info.lfbPtr + (top + y) * info.strideInBytes) + left;
        for (int x = 0; x < width; x++) {
            bool border = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            FxU16 ramp = (FxU16)(((x * 31 / width) << 11) | ((y * 63 / height) << 5) | 0x0C);
            row[x] = border ? 0xFFFF : ramp;
        }
    }
    p_grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    if (!report) return;
    FxU16 pixel = 0;
    if (p_grLfbReadRegion(GR_BUFFER_BACKBUFFER, left + width - 10, top + height / 2, 1, 1, 2, &pixel))
        printf("panel pixel at (%d, %d): 0x%04X\n", left + width - 10, top + height / 2, pixel);
}

int main(int argc, char **argv)
{
    if (!loadGlide()) {
        fprintf(stderr, "glide2x.dll not found or incomplete\n");
        return 1;
    }
    char version[80];
    p_grGlideInit();
    p_grGlideGetVersion(version);
    GrHwConfiguration hw;
    if (!p_grSstQueryHardware(&hw)) {
        fprintf(stderr, "no Voodoo Graphics board\n");
        return 1;
    }
    printf("Glide %s, %d board(s)\n", version, (int)hw.num_sst);

    if (!p_grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB, GR_ORIGIN_UPPER_LEFT, 2, 1)) {
        fprintf(stderr, "cannot open a 640x480 screen\n");
        p_grGlideShutdown();
        return 1;
    }
    p_grDepthBufferMode(GR_DEPTHBUFFER_WBUFFER);
    p_grDepthBufferFunction(GR_CMP_LESS);
    p_grDepthMask(FXTRUE);
    p_guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
    p_guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
    GrFog_t fog[GR_FOG_TABLE_SIZE];
    p_guFogGenerateExp(fog, 0.012f);
    p_grFogTable(fog);
    p_grFogColorValue(FOG_GREY);
    downloadTextures();

    for (int frame = 0; frame < FRAMES; frame++) {
        pumpMessages();
        p_grBufferClear(DARK_BLUE, 0xFF, 0xFFFF);
        drawScene(frame);
        drawPanel(frame == FRAMES - 1);
        p_grBufferSwap(1);
    }
    printf("%d frames shown\n", FRAMES);
    if (argc > 1) waitForScreenshot(argv[1]);
    p_grSstWinClose();
    p_grGlideShutdown();
    return 0;
}
