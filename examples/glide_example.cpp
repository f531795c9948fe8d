// A small Glide program in the manner of a game of the time: it loads
// glide2x.dll, queries the hardware, opens a 640x480 screen and runs a few
// frames that clear it to dark blue. Given a file name, it creates that file
// once its last frame is shown and waits (at most 10 s) for a file named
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

static const int FRAMES = 30;
static const GrColor_t DARK_BLUE = 0x00102060;   // ARGB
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
    for (int frame = 0; frame < FRAMES; frame++) {
        pumpMessages();
        p_grBufferClear(DARK_BLUE, 0xFF, 0xFFFF);
        p_grBufferSwap(1);
    }
    printf("%d frames shown\n", FRAMES);
    if (argc > 1) waitForScreenshot(argv[1]);
    p_grSstWinClose();
    p_grGlideShutdown();
    return 0;
}
