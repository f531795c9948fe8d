// Core calls that need no device, driven through the loaded DLL: the snapshot
// bytes, the call log, the version and hardware queries and the statistics.
#include "glide_test.h"

namespace {
// These types have to carry __stdcall: the exports remove their own arguments, and a call through
// a pointer of another convention would leave the stack off.
typedef void(__stdcall *VoidFn)(void);
typedef void(__stdcall *PtrFn)(void *);
typedef int(__stdcall *BoolPtrFn)(void *);
}

// The buffer is larger than the record, so its last 96 bytes act as a guard.
TEST(Snapshot, BeforeAnyOpenIsZeroAndTouchesOnly304Bytes)
{
    HMODULE dll = loadGlide();
    auto getState = glideFunction<PtrFn>(dll, "_grGlideGetState@4");
    ASSERT_TRUE(getState);
    unsigned char buffer[400];
    // The fill is neither 0 nor a value the record should hold, so written and untouched bytes can
    // be told apart.
    memset(buffer, 0xCD, sizeof(buffer));
    getState(buffer);
    for (int i = 0; i < 304; i++) ASSERT_EQ(buffer[i], 0) << "byte " << i;
    for (int i = 304; i < 400; i++) ASSERT_EQ(buffer[i], 0xCD) << "byte " << i << " was written";
}

TEST(Snapshot, ReadsAndWritesNoByteAfterThe304)
{
    // The record ends right before a page that cannot be touched: a read or
    // write of byte 305 would fault.
    HMODULE dll = loadGlide();
    auto getState = glideFunction<PtrFn>(dll, "_grGlideGetState@4");
    auto setState = glideFunction<PtrFn>(dll, "_grGlideSetState@4");
    ASSERT_TRUE(getState && setState);
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // Both pages come from one allocation, so they are sure to be adjacent; the second is then
    // closed to any access.
    unsigned char *pages = (unsigned char *)VirtualAlloc(NULL, 2 * info.dwPageSize, MEM_RESERVE | MEM_COMMIT,
                                                         PAGE_READWRITE);
    ASSERT_TRUE(pages);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old));
    // Places the last byte of the record directly before the closed page; with pages of 4096 bytes
    // the record starts at offset 3792.
    unsigned char *record = pages + info.dwPageSize - 304;
    getState(record);
    setState(record);
    // Checks the bytes after both calls, so a set that altered the caller's record would show as
    // well.
    for (int i = 0; i < 304; i++) ASSERT_EQ(record[i], 0) << "byte " << i;
    // MEM_RELEASE wants the address of the whole allocation and a size of 0.
    VirtualFree(pages, 0, MEM_RELEASE);
}

// Setting a snapshot stores its bytes and replays setters, which work out some bytes anew. The
// pattern therefore has to hold the values the replay arrives at in those places, or the
// comparison would fail on them.
TEST(Snapshot, SetStateCopiesWholeRecordAndReplaysOrigin)
{
    HMODULE dll = loadGlide();
    auto getState = glideFunction<PtrFn>(dll, "_grGlideGetState@4");
    auto setState = glideFunction<PtrFn>(dll, "_grGlideSetState@4");
    auto origin = glideFunction<void(__stdcall *)(int)>(dll, "_grSstOrigin@4");
    ASSERT_TRUE(getState && setState && origin);
    unsigned char in[312], out[312];
    // Neighbouring bytes differ, and the pattern repeats only after 256 bytes, so a shifted or
    // partial copy shows. Byte 36 is 253, and byte 37 wraps from 260 to 4.
    for (int i = 0; i < 312; i++) in[i] = (unsigned char)(i * 7 + 1);
    // Origin lower left; the rest of the bytes are stored as they come.
    in[0] = 1; in[1] = in[2] = in[3] = 0;
    // The blend setter recomputes whether blending is on (offset 220) from the
    // four factors, which this pattern does not make one, zero, one, zero.
    in[220] = 1; in[221] = in[222] = in[223] = 0;
    // The fog colour bytes as the replay works them out from the fog colour
    // value (bytes 92 to 95) in the ARGB order a process starts with.
    in[96] = in[94]; in[97] = in[93]; in[98] = in[92];
    // The chroma-key bytes likewise from the key's value (bytes 164 to 167).
    in[168] = in[166]; in[169] = in[165]; in[170] = in[164];
    setState(in);
    memset(out, 0xEE, sizeof(out));
    getState(out);
    EXPECT_EQ(memcmp(in, out, 304), 0) << "the snapshot did not come back byte for byte";
    for (int i = 304; i < 312; i++) EXPECT_EQ(out[i], 0xEE) << "byte " << i;
    // The snapshot stored origin 1, so a 0 read back can only come from this call.
    origin(0);
    getState(out);
    EXPECT_EQ(out[0], 0) << "grSstOrigin(0) not in the snapshot";
}

// Three exports are called and three lines appear, but not one for each: the retrace query leaves
// none, and the board query leaves two, its own and that of the hardware query.
TEST(CallLog, LinesAreNamesWithCrLfAndRetraceIsNeverLogged)
{
    prepareLogFolder();
    // The folder has to be prepared before the load, because the log is started when the DLL
    // attaches to the process.
    HMODULE dll = loadGlide(true);
    auto init = glideFunction<VoidFn>(dll, "_grGlideInit@0");
    auto retrace = glideFunction<int(__stdcall *)(void)>(dll, "_grSstVRetraceOn@0");
    auto boards = glideFunction<BoolPtrFn>(dll, "_grSstQueryBoards@4");
    ASSERT_TRUE(init && retrace && boards);
    init();
    retrace();
    unsigned char config[64] = {0};
    boards(config);
    bool exists = false;
    std::vector<std::string> lines = readLogLines(&exists);
    ASSERT_TRUE(exists) << "no log file with GLIDE2X_LOG=1";
    // The exact list also fixes the order: the board query is logged before the hardware query.
    std::vector<std::string> expected = {"grGlideInit()", "grSstQueryBoards()", "grSstQueryHardware()"};
    EXPECT_EQ(lines, expected);
    FreeLibrary(dll);
}

TEST(CallLog, ProcessAttachStartsAnEmptyLog)
{
    prepareLogFolder();
    // Binary mode writes the CR LF as given; text mode would turn it into CR CR LF.
    FILE *old = fopen("E:\\glide\\orvelt\\logs\\log.wri", "wb");
    ASSERT_TRUE(old);
    fputs("old line\r\n", old);
    fclose(old);
    HMODULE dll = loadGlide(true);
    glideFunction<VoidFn>(dll, "_grGlideInit@0")();
    std::vector<std::string> expected = {"grGlideInit()"};
    EXPECT_EQ(readLogLines(), expected);
    FreeLibrary(dll);
}

TEST(CallLog, OffByDefaultCreatesNothing)
{
    prepareLogFolder();
    HMODULE dll = loadGlide(false);
    glideFunction<VoidFn>(dll, "_grGlideInit@0")();
    // Starts as true, so the check passes only if readLogLines reports that there is no file.
    bool exists = true;
    readLogLines(&exists);
    EXPECT_FALSE(exists) << "a log was written with logging off";
    FreeLibrary(dll);
}

// The counterpart of the attach test above: the same old file has to survive the load and a call
// when logging is off.
TEST(CallLog, OffLeavesAnOldLogAlone)
{
    prepareLogFolder();
    FILE *old = fopen("E:\\glide\\orvelt\\logs\\log.wri", "wb");
    ASSERT_TRUE(old);
    fputs("old line\r\n", old);
    fclose(old);
    HMODULE dll = loadGlide(false);
    glideFunction<VoidFn>(dll, "_grGlideInit@0")();
    EXPECT_EQ(readLogLines(), std::vector<std::string>({"old line"})) << "deleted or written with logging off";
    FreeLibrary(dll);
}

TEST(CallLog, MissingFolderIsNoError)
{
    prepareLogFolder();
    // RemoveDirectoryA removes only an empty folder, so it has to follow prepareLogFolder
    // directly, before anything is logged.
    RemoveDirectoryA("E:\\glide\\orvelt\\logs");
    HMODULE dll = loadGlide(true);
    glideFunction<VoidFn>(dll, "_grGlideInit@0")();
    bool exists = true;
    readLogLines(&exists);
    // The call has to return normally, and the DLL must not have created the folder and file by
    // itself.
    EXPECT_FALSE(exists);
    FreeLibrary(dll);
}

TEST(Queries, VersionIsFiveBytes)
{
    HMODULE dll = loadGlide();
    char buffer[80];
    memset(buffer, 'x', sizeof(buffer));
    glideFunction<PtrFn>(dll, "_grGlideGetVersion@4")(buffer);
    // The five bytes are the four characters and the terminating zero; memcmp checks that zero
    // too, and the loop below shows that the other 75 bytes stay untouched.
    EXPECT_EQ(memcmp(buffer, "2.45\0", 5), 0);
    for (int i = 5; i < 80; i++) ASSERT_EQ(buffer[i], 'x') << "byte " << i;
}

// Both queries have to give the same answer: they fill eight words, 32 bytes, and return 1.
TEST(Queries, HardwareDescriptionIsOneVoodooGraphicsBoard)
{
    HMODULE dll = loadGlide();
    static const char *names[] = {"_grSstQueryHardware@4", "_grSstQueryBoards@4"};
    for (const char *name : names) {
        uint32_t config[40];
        // The words after the eighth keep this pattern unless a query writes too far.
        memset(config, 0xAB, sizeof(config));
        EXPECT_EQ(glideFunction<BoolPtrFn>(dll, name)(config), 1) << name;
        const uint32_t expected[8] = {1, 0, 4, 2, 1, 0, 1, 4};
        for (int i = 0; i < 8; i++) EXPECT_EQ(config[i], expected[i]) << name << " word " << i;
        for (int i = 8; i < 40; i++) ASSERT_EQ(config[i], 0xABABABABu) << name << " wrote word " << i;
    }
}

TEST(Queries, FixedAnswers)
{
    HMODULE dll = loadGlide();
    // Here args only sets the number of words to push; its letters are not looked at, so 'i' also
    // stands for pointers that are not followed.
    static const struct { const char *name; const char *args; uint32_t result; } cases[] = {
        {"_grSstControl@4", "i", 1},          {"_grSstStatus@0", "", 1},
        {"_grSstVideoLine@0", "", 0},         {"_grSstIsBusy@0", "", 0},
        {"_grBufferNumPending@0", "", 0},     {"_grSstScreenWidth@0", "", 0},
        {"_grSstScreenHeight@0", "", 0},      {"_grGlideShamelessPlug@4", "i", 0},
        {"_grSstConfigPipeline@12", "iii", 0}, {"_grSstResetPerfStats@0", "", 0},
        {"_grSstVidMode@8", "ii", 0},         {"_grSstSelect@4", "i", 0},
        {"_grSstIdle@0", "", 0},              {"_grErrorSetCallback@4", "i", 0},
        {"_grResetTriStats@0", "", 0},        {"_grCheckForRoom@4", "i", 0},
        {"_ConvertAndDownloadRle@64", "iiiiiiiiiiiiiiii", 0},
    };
    for (const auto &c : cases) {
        // A non-zero argument shows that none of them is read as an answer.
        std::vector<uint32_t> args(strlen(c.args), 0x12345678u);
        int imbalance = 0;
        EXPECT_EQ(callStdcall(glideExport(dll, c.name), args, &imbalance), c.result) << c.name;
    }
}

TEST(Queries, StatisticsWriteZeroCounters)
{
    HMODULE dll = loadGlide();
    // Five counters and one more word as a guard; the starting 9 shows which of them were written.
    uint32_t stats[6] = {9, 9, 9, 9, 9, 9};
    glideFunction<PtrFn>(dll, "_grSstPerfStats@4")(stats);
    for (int i = 0; i < 5; i++) EXPECT_EQ(stats[i], 0u) << "counter " << i;
    EXPECT_EQ(stats[5], 9u) << "wrote past the five counters";
    // Both start at a value other than 0, so a call that wrote nothing would fail the checks.
    uint32_t processed = 7, drawn = 7;
    glideFunction<void(__stdcall *)(uint32_t *, uint32_t *)>(dll, "_grTriStats@8")(&processed, &drawn);
    EXPECT_EQ(processed, 0u);
    EXPECT_EQ(drawn, 0u);
}
