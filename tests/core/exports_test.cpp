// The DLL as a program sees it: the export table under decorated names, each
// export callable with the stack left balanced, and the version resource.
#include "glide_test.h"
#include <algorithm>
#include <set>

namespace {

// Arguments for a safe call of every export without a device: 'p' is a pointer
// to zeroed scratch memory, 'i' the number 0, 'f' the float 1.0. Functions
// that return a float are listed in FLOAT_RESULTS.
struct ExportRow { const char *name; const char *args; };

// The row order is part of the test: the balance test below calls the exports from top to bottom
// in one loaded DLL, so the open has to stay ahead of the buffer calls and the close ahead of the
// rows meant to run without a device. Each letter of args is one 4-byte argument, so seven letters
// for grSstWinOpen match its @28. An export added to the DLL needs a row here, or the table test
// reports it as unexpected.
const ExportRow EXPORTS[] = {
    {"_grGlideInit@0", ""},
    // Opens a real 320x240 device, which the calls below use and the close ends.
    {"_grSstWinOpen@28", "iiiiiii"},
    {"_grBufferClear@12", "iii"},
    {"_grBufferSwap@4", "i"},
    {"_grRenderBuffer@4", "i"},
    {"_grSplash@20", "fffff"},
    {"_grSstWinClose@0", ""},
    {"_grGlideShutdown@0", ""},
    {"_grGlideGetState@4", "p"},
    {"_grGlideSetState@4", "p"},
    {"_grGlideGetVersion@4", "p"},
    {"_grGlideShamelessPlug@4", "i"},
    {"_grSstScreenWidth@0", ""},
    {"_grSstScreenHeight@0", ""},
    {"_grSstControl@4", "i"},
    {"_grSstConfigPipeline@12", "iii"},
    {"_grSstStatus@0", ""},
    {"_grSstPerfStats@4", "p"},
    {"_grSstResetPerfStats@0", ""},
    {"_grSstVideoLine@0", ""},
    {"_grSstVidMode@8", "ip"},
    {"_grSstIsBusy@0", ""},
    {"_grSstQueryBoards@4", "p"},
    {"_grSstQueryHardware@4", "p"},
    {"_grSstSelect@4", "i"},
    {"_grSstIdle@0", ""},
    {"_grSstOrigin@4", "i"},
    {"_grSstVRetraceOn@0", ""},
    {"_grBufferNumPending@0", ""},
    {"_grErrorSetCallback@4", "p"},
    {"_grTriStats@8", "pp"},
    {"_grResetTriStats@0", ""},
    {"_grCheckForRoom@4", "i"},
    {"_ConvertAndDownloadRle@64", "iiiiiiipiiiiiiip"},
    // render state
    {"_grCullMode@4", "i"},
    {"_grClipWindow@16", "iiii"},
    {"_grDepthBiasLevel@4", "i"},
    {"_grDepthBufferFunction@4", "i"},
    {"_grDepthBufferMode@4", "i"},
    {"_grDepthMask@4", "i"},
    {"_grAlphaBlendFunction@16", "iiii"},
    {"_grAlphaTestFunction@4", "i"},
    {"_grAlphaTestReferenceValue@4", "i"},
    {"_grDitherMode@4", "i"},
    {"_grGammaCorrectionValue@4", "f"},
    {"_grConstantColorValue@4", "i"},
    {"_grConstantColorValue4@16", "ffff"},
    {"_grColorMask@8", "ii"},
    {"_grColorCombine@20", "iiiii"},
    {"_grAlphaCombine@20", "iiiii"},
    {"_grAlphaControlsITRGBLighting@4", "i"},
    {"_guColorCombineFunction@4", "i"},
    {"_guAlphaSource@4", "i"},
    {"_grHints@8", "ii"},
    {"_grChromakeyValue@4", "i"},
    {"_grChromakeyMode@4", "i"},
    {"_grDisableAllEffects@0", ""},
    {"_grTexCombine@28", "iiiiiii"},
    {"_grTexCombineFunction@8", "ii"},
    {"_guTexCombineFunction@8", "ii"},

    // fog
    {"_grFogColorValue@4", "i"},
    {"_grFogMode@4", "i"},
    {"_grFogTable@4", "p"},
    {"_guFogTableIndexToW@4", "i"},
    {"_guFogGenerateLinear@12", "pff"},
    {"_guFogGenerateExp@8", "pf"},
    {"_guFogGenerateExp2@8", "pf"},
    // primitive drawing
    {"_grDrawTriangle@12", "ppp"},
    {"_grDrawPolygon@12", "ipp"},
    {"_grDrawPolygonVertexList@8", "ip"},
    {"_grDrawPlanarPolygon@12", "ipp"},
    {"_grDrawPlanarPolygonVertexList@8", "ip"},
    {"_grAADrawPolygon@12", "ipp"},
    {"_grAADrawPolygonVertexList@8", "ip"},
    {"_grAADrawTriangle@24", "pppiii"},
    {"_guDrawTriangleWithClip@12", "ppp"},
    {"_guAADrawTriangleWithClip@12", "ppp"},
    {"_guDrawPolygonVertexListWithClip@8", "ip"},
    {"_grDrawPoint@4", "p"},
    {"_grDrawLine@8", "pp"},
    {"_grAADrawPoint@4", "p"},
    {"_grAADrawLine@8", "pp"},
    // texture memory
    {"_grTexMipMapMode@12", "iii"},
    {"_grTexFilterMode@12", "iii"},
    {"_grTexClampMode@12", "iii"},
    {"_grTexDetailControl@16", "iiif"},
    {"_grTexLodBiasValue@8", "if"},
    {"_grTexMultibase@8", "ii"},
    {"_grTexMultibaseAddress@20", "iiiip"},
    {"_grTexMinAddress@4", "i"},
    {"_grTexMaxAddress@4", "i"},
    {"_grTexCalcMemRequired@16", "iiii"},
    {"_grTexTextureMemRequired@8", "ip"},
    {"_grTexDownloadMipMapLevelPartial@40", "iiiiiiipii"},
    {"_grTexDownloadMipMapLevel@32", "iiiiiiip"},
    {"_grTexDownloadMipMap@16", "iiip"},
    {"_grTexDownloadTable@12", "iip"},
    {"_grTexDownloadTablePartial@20", "iipii"},
    {"_grTexNCCTable@8", "ii"},
    {"_grTexSource@16", "iiip"},
    {"_guTexAllocateMemory@60", "iiiiiiiiiiiiifi"},
    {"_guTexChangeAttributes@48", "iiiiiiiiiiii"},
    {"_guTexCreateColorMipMap@0", ""},
    {"_guTexSource@4", "i"},
    {"_guTexDownloadMipMap@12", "ipp"},
    {"_guTexDownloadMipMapLevel@12", "iip"},
    {"_guTexGetCurrentMipMap@4", "i"},
    {"_guTexGetMipMapInfo@4", "i"},
    {"_guTexMemQueryAvail@4", "i"},
    {"_guTexMemReset@0", ""},
    // linear frame buffer (no device here: each call refuses or only logs)
    {"_grLfbLock@24", "iiiiip"},
    {"_grLfbUnlock@8", "ii"},
    {"_grLfbWriteColorFormat@4", "i"},
    {"_grLfbWriteColorSwizzle@8", "ii"},
    {"_grLfbConstantAlpha@4", "i"},
    {"_grLfbConstantDepth@4", "i"},
    {"_grLfbReadRegion@28", "iiiiiip"},
    {"_grLfbWriteRegion@32", "iiiiiiip"},
    // inert
    {"_guEncodeRLE16@16", "iiii"},
    {"_guFbReadRegion@24", "iiiiii"},
    {"_guFbWriteRegion@24", "iiiiii"},
    {"_guMovieSetName@4", "i"},
    {"_guMovieStart@0", ""},
    {"_guMovieStop@0", ""},
    {"_guMPInit@0", ""},
    {"_guMPDrawTriangle@12", "iii"},
    {"_guMPTexCombineFunction@4", "i"},
    {"_guMPTexSource@8", "ii"},
    {"_pciOpen@0", ""},
    {"_pciClose@0", ""},
    {"_pciDeviceExists@4", "i"},
    {"_pciFindCard@12", "iii"},
    {"_pciFindCardMulti@16", "iiii"},
    {"_pciFindFreeMTRR@4", "i"},
    {"_pciFindMTRRMatch@16", "iiii"},
    {"_pciGetConfigData@20", "iiiii"},
    {"_pciGetErrorCode@0", ""},
    {"_pciGetErrorString@0", ""},
    {"_pciMapCard@20", "iiiii"},
    {"_pciMapCardMulti@24", "iiiiii"},
    {"_pciMapPhysicalToLinear@12", "iii"},
    {"_pciOutputDebugString@4", "i"},
    {"_pciSetConfigData@20", "iiiii"},
    {"_pciSetMTRR@16", "iiii"},
    {"_pciSetPassThroughBase@4", "i"},
    {"_pciUnmapPhysical@8", "ii"},
    // texture files and inert utility entry points
    {"_gu3dfGetInfo@8", "pp"},
    {"_gu3dfLoad@8", "pp"},
    {"_guEndianSwapBytes@4", "i"},
    {"_guEndianSwapWords@4", "i"},
};

// A 32-bit x86 function returns a float on the floating-point stack and not in EAX, so the caller
// has to know which exports do so. The entries must match the decorated spelling in EXPORTS letter
// for letter.
const char *const FLOAT_RESULTS[] = {"_guFogTableIndexToW@4"};

// Searches by the whole decorated name; a name that is not listed counts as returning no float.
bool returnsFloat(const char *name)
{
    for (const char *f : FLOAT_RESULTS)
        if (strcmp(f, name) == 0) return true;
    return false;
}

// Reads the decimal number after the last '@', so "_grTexCombine@28" gives 28. A name without '@'
// gives -1, which can never equal four times a string length and therefore fails the comparison in
// the table test.
int declaredBytes(const std::string &name)
{
    size_t at = name.rfind('@');
    return at == std::string::npos ? -1 : atoi(name.c_str() + at + 1);
}

} // namespace

// Compares the names in both directions, so one run lists every unexpected and every missing
// export, and then checks the table against itself.
TEST(Exports, TableHoldsExactlyTheDecoratedNames)
{
    HMODULE dll = loadGlide();
    ASSERT_TRUE(dll);
    std::vector<std::string> names = exportedNames(dll);
    // Sets drop order and duplicates, so the comparison is about names alone, not about ordinals
    // or the order of rows.
    std::set<std::string> expected, got(names.begin(), names.end());
    for (const ExportRow &row : EXPORTS) expected.insert(row.name);
    for (const std::string &name : got)
        EXPECT_TRUE(expected.count(name)) << "unexpected export " << name;
    for (const std::string &name : expected)
        EXPECT_TRUE(got.count(name)) << "missing export " << name;
    // The other test pushes one 32-bit word per letter, so a row with a wrong letter count would
    // look like a stack fault of the DLL. The sixteen letters of ConvertAndDownloadRle, for
    // example, give 4 * 16 = 64, the number in its name.
    for (const ExportRow &row : EXPORTS)
        EXPECT_EQ(declaredBytes(row.name), 4 * (int)strlen(row.args)) << row.name;
    FreeLibrary(dll);
}

// All rows run against one load of the DLL, so state set by one call, above all the open device,
// is still there for the next.
TEST(Exports, EveryCallLeavesTheStackBalanced)
{
    HMODULE dll = loadGlide();
    ASSERT_TRUE(dll);
    // The buffer is 16384 * 4 = 65536 bytes, static to keep it off the stack. All 'p' arguments of
    // a call share it: grDrawTriangle gets the same zeroed vertex three times.
    static uint32_t scratch[16384];
    float one = 1.0f;
    for (const ExportRow &row : EXPORTS) {
        void *fn = glideExport(dll, row.name);
        // A missing export ends the test here, before a null address could be called.
        ASSERT_TRUE(fn) << row.name;
        std::vector<uint32_t> args;
        for (const char *a = row.args; *a; a++) {
            // An earlier export may have written into the buffer; clearing it keeps that output
            // from becoming this call's input.
            memset(scratch, 0, sizeof(scratch));
            // The pointer fits into one argument word only in a 32-bit process. A float is passed
            // as its bit pattern; a plain conversion would pass the integer 1 instead of 1.0.
            args.push_back(*a == 'p' ? (uint32_t)(uintptr_t)scratch : *a == 'f' ? floatBits(one) : 0u);
        }
        // Starts at a value that cannot pass the check below, so a count that was never stored
        // shows up as a failure.
        int imbalance = 12345;
        // Under stdcall the called function removes its own arguments, so one built with another
        // argument count leaves the stack pointer off. The return value is of no interest here.
        callStdcall(fn, args, &imbalance, returnsFloat(row.name));
        // This check does not end the loop, so the rows after a failing one still run, the close
        // among them.
        EXPECT_EQ(imbalance, 0) << row.name << " left the stack off by " << imbalance << " bytes";
    }
    FreeLibrary(dll);
}

// Walks the import table of the DLL as it is mapped in memory and compares each library name with
// a fixed list.
TEST(Exports, ImportsOnlyPlatformLibraries)
{
    HMODULE dll = loadGlide();
    ASSERT_TRUE(dll);
    // Entries have to be in lower case, because the imported names are lowered before they are
    // compared.
    static const char *allowed[] = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll",
                                    "winmm.dll", "d3d9.dll", "ddraw.dll", "d3dx9_43.dll",
                                    "msvcrt.dll", "ntdll.dll"};
    // A module handle is the address the image is mapped at, so the relative addresses in its
    // headers can be added to it directly, without translation to file offsets.
    const BYTE *base = (const BYTE *)dll;
    const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)(base + ((const IMAGE_DOS_HEADER *)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A zero address means there is no import table; the walk would then read the DOS header as a
    // descriptor.
    ASSERT_NE(dir.VirtualAddress, 0u);
    int count = 0;
    // The array carries no count: a descriptor filled with zeros ends it, and its Name of 0 stops
    // the loop.
    for (const IMAGE_IMPORT_DESCRIPTOR *d = (const IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress); d->Name; d++) {
        std::string name = (const char *)(base + d->Name);
        // The spelling in an import table varies in case: "KERNEL32.dll" has to match
        // "kernel32.dll".
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        bool ok = false;
        for (const char *a : allowed) ok = ok || name == a;
        EXPECT_TRUE(ok) << "imports " << name;
        count++;
    }
    // Without this a walk that found no library at all would pass.
    EXPECT_GT(count, 0);
    FreeLibrary(dll);
}

TEST(VersionResource, VersionsAndStrings)
{
    wchar_t path[MAX_PATH];
    HMODULE dll = loadGlide();
    ASSERT_TRUE(dll);
    // The path comes from the loaded module, so the resource is read from the very file that was
    // loaded, wherever the loader found it.
    GetModuleFileNameW(dll, path, MAX_PATH);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, info.data()));

    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;
    // The result points into info and is not a copy, so info has to outlive every pointer queried
    // from it.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", (void **)&fixed, &length));
    // The high word is the major and the low word the minor number: 0x0002 and 0x002D read as
    // 2.45.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x0002002Du);
    // The low half continues the number with 0x0000 and 0x1F44, that is 0 and 8004, so the full
    // version is 2.45.0.8004.
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00001F44u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x0002002Du);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00001F44u);
    EXPECT_EQ(fixed->dwFileType, (DWORD)VFT_DLL);
    EXPECT_EQ(fixed->dwFileOS, (DWORD)VOS__WINDOWS32);

    struct { WORD language, codePage; } *translation = NULL;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", (void **)&translation, &length));
    // The length is in bytes, and one pair of language and code page takes four. Only the first
    // pair is used.
    ASSERT_GE(length, 4u);
    char block[64];
    // A string block is named by eight hex digits, language first, so the zero padding matters:
    // language 0x0409 with code page 0x04B0 gives 040904b0.
    snprintf(block, sizeof(block), "\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);

    static const struct { const wchar_t *key, *value; } strings[] = {
        {L"CompanyName", L"3Dfx Interactive, Inc."},
        {L"FileDescription", L"3Dfx Interactive, Inc. Glide DLL"},
        {L"FileVersion", L"2.45"},
        {L"InternalName", L"glide2x.dll"},
        {L"OriginalFilename", L"glide2x.dll"},
        {L"ProductName", L"Glide(tm) for Voodoo Graphics\u00A9 and Windows\u00AE 95/98"},
        {L"ProductVersion", L"2.45"},
        {L"Graphics Subsystem", L"Voodoo Graphics(tm)"},
    };
    for (const auto &s : strings) {
        wchar_t query[128];
        // The block is a narrow string and the key a wide one, hence %hs next to %ls. The longest
        // query, for "Graphics Subsystem", has 25 + 18 = 43 characters and fits well into 128.
        swprintf(query, 128, L"%hs%ls", block, s.key);
        wchar_t *value = NULL;
        ASSERT_TRUE(VerQueryValueW(info.data(), query, (void **)&value, &length)) << "no string " << s.key;
        // Wrapping both sides in wstring compares the text; the bare pointers would compare
        // addresses.
        EXPECT_EQ(std::wstring(value), std::wstring(s.value)) << "string " << s.key;
    }
    FreeLibrary(dll);
}
