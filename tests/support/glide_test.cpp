/*
 * Loads the library as a DLL, calls its exports with raw argument words, and manages the log file
 * and registry settings a test depends on. The calls check the stack as well as the result, since
 * a stdcall function must pop exactly its own arguments. Log and settings outlive the process, so
 * a test clears them before it relies on them.
 */
#include "glide_test.h"

static const char LOG_FOLDER[] = "E:\\glide\\orvelt\\logs";
static const char LOG_FILE[] = "E:\\glide\\orvelt\\logs\\log.wri";
static const char SETTINGS[] = "Software\\Skelvar Software\\Orvelt";

HMODULE loadGlide(bool withLog)
{
    // Set before loading, so the library finds it from its first instruction on; NULL removes the
    // variable.
    SetEnvironmentVariableA("GLIDE2X_LOG", withLog ? "1" : NULL);
    HMODULE dll = LoadLibraryA("glide2x.dll");
    EXPECT_NE(dll, (HMODULE)NULL) << "LoadLibraryA(\"glide2x.dll\") failed, error " << GetLastError();
    return dll;
}

void *glideExport(HMODULE dll, const char *decoratedName)
{
    return (void *)GetProcAddress(dll, decoratedName);
}

// Pushes the arguments itself, so the callee's own pop shows in ESP.
extern "C" uint32_t callStdcallRaw(void *function, const uint32_t *args, int count, int *imbalance,
                                   int floatResult);
// Pushes the words last to first and keeps the earlier ESP in EDI, which the callee must preserve.
// The imbalance is EDI less the ESP after the call: with three words pushed, a callee that pops 8
// bytes gives 4, one that pops 12 gives 0, and one that pops too much gives a negative number. ESP
// is then put right, and EAX passes through as the result.
asm(".intel_syntax noprefix\n"
    ".globl _callStdcallRaw\n"
    "_callStdcallRaw:\n"
    "  push ebp\n"
    "  mov ebp, esp\n"
    "  push esi\n"
    "  push edi\n"
    "  push ebx\n"
    "  mov ecx, [ebp+16]\n"
    "  mov esi, [ebp+12]\n"
    "  mov edi, esp\n"
    "1:\n"
    "  test ecx, ecx\n"
    "  jz 2f\n"
    "  dec ecx\n"
    "  push dword ptr [esi+ecx*4]\n"
    "  jmp 1b\n"
    "2:\n"
    "  call dword ptr [ebp+8]\n"
    // A float result sits on the x87 stack: drop it, as a caller would.
    "  cmp dword ptr [ebp+24], 0\n"
    "  je 3f\n"
    "  fstp st(0)\n"
    "3:\n"
    "  mov edx, edi\n"
    "  sub edx, esp\n"
    "  mov esp, edi\n"
    "  mov ecx, [ebp+20]\n"
    "  mov [ecx], edx\n"
    "  pop ebx\n"
    "  pop edi\n"
    "  pop esi\n"
    "  pop ebp\n"
    "  ret\n"
    ".att_syntax\n");

uint32_t callStdcall(void *function, const std::vector<uint32_t> &args, int *imbalance, bool floatResult)
{
    // The imbalance is written without a check, so the pointer must not be null.
    return callStdcallRaw(function, args.data(), (int)args.size(), imbalance, floatResult ? 1 : 0);
}

std::vector<std::string> exportedNames(HMODULE dll)
{
    std::vector<std::string> names;
    const BYTE *base = (const BYTE *)dll;
    const IMAGE_DOS_HEADER *dos = (const IMAGE_DOS_HEADER *)base;
    const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // No export directory, so there are no names. Functions exported by ordinal alone do not
    // appear in the list either.
    if (!dir.VirtualAddress) return names;
    const IMAGE_EXPORT_DIRECTORY *exports = (const IMAGE_EXPORT_DIRECTORY *)(base + dir.VirtualAddress);
    const DWORD *nameRvas = (const DWORD *)(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; i++) names.push_back((const char *)(base + nameRvas[i]));
    return names;
}

void prepareLogFolder()
{
    // CreateDirectoryA makes one level at a time, so parents come first; a folder that exists
    // already just makes the call fail, which is ignored.
    CreateDirectoryA("E:\\glide", NULL);
    CreateDirectoryA("E:\\glide\\orvelt", NULL);
    CreateDirectoryA(LOG_FOLDER, NULL);
    DeleteFileA(LOG_FILE);
}

void removeLog()
{
    DeleteFileA(LOG_FILE);
}

std::vector<std::string> readLogLines(bool *exists)
{
    std::vector<std::string> lines;
    // Binary mode keeps CR LF as written, which the split below checks for.
    FILE *file = fopen(LOG_FILE, "rb");
    if (exists) *exists = file != NULL;
    if (!file) return lines;
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0) text.append(chunk, n);
    fclose(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "log ends without CR LF: \"" << text.substr(start) << "\"";
            lines.push_back(text.substr(start));
            break;
        }
        // "a\r\n\r\nb\r\n" gives "a", "" and "b": empty lines are kept, and the final CR LF adds
        // none.
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

void clearSettings()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, SETTINGS);
}

void setSettingRaw(const char *name, DWORD type, const void *data, DWORD size)
{
    HKEY key;
    // On failure this leaves only the present function; the calling test runs on.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SETTINGS, 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, (const BYTE *)data, size), ERROR_SUCCESS);
    RegCloseKey(key);
}

void setSettingString(const char *name, const std::string &value)
{
    // The size includes the terminating zero, as REG_SZ data should.
    setSettingRaw(name, REG_SZ, value.c_str(), (DWORD)value.size() + 1);
}

uint32_t floatBits(float value)
{
    uint32_t bits;
    // Copies the bit pattern without converting: 1.0f gives 0x3F800000, the word callStdcall needs
    // for a float argument.
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}
