// A small Glide program in the manner of a game of the time: it loads
// glide2x.dll, queries the hardware and prints what it found.
#include <windows.h>
#include <stdio.h>
#include "glide.h"

// Entry points are looked up by their decorated names, typed from glide.h.
#define GLIDE_ENTRY(name) static decltype(&name) p_##name
#define GLIDE_LOAD(dll, name, bytes) \
    (p_##name = (decltype(&name))(void *)GetProcAddress(dll, "_" #name "@" #bytes))

GLIDE_ENTRY(grGlideInit);
GLIDE_ENTRY(grGlideGetVersion);
GLIDE_ENTRY(grSstQueryHardware);

static bool loadGlide()
{
    HMODULE dll = LoadLibraryA("glide2x.dll");
    if (!dll) return false;
    bool ok = true;
    ok &= GLIDE_LOAD(dll, grGlideInit, 0) != NULL;
    ok &= GLIDE_LOAD(dll, grGlideGetVersion, 4) != NULL;
    ok &= GLIDE_LOAD(dll, grSstQueryHardware, 4) != NULL;
    return ok;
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
    return 0;
}
