// 3DF files as a program reads them through the exports: each test writes
// its own small file byte by byte to the temporary folder, then checks the
// Gu3dfInfo fields, the table and texel bytes, and the call log, in which
// the size and every 16-bit exchange show as the exports they go through.
#include <string.h>
#include <string>
#include <vector>
#include "glide_test.h"
#include "glide.h"

namespace {

// gu3dfGetInfo and gu3dfLoad take the same two arguments, so one type serves both.
typedef FxBool(__stdcall *TdfCall)(const char *, Gu3dfInfo *);
typedef FxU32(__stdcall *CalcMemRequired)(GrLOD_t, GrLOD_t, GrAspectRatio_t, GrTextureFormat_t);

// The function pointers hold only while dll stays loaded, so each test frees it last.
struct Readers {
    HMODULE dll;
    TdfCall getInfo, load;
    CalcMemRequired calc;
};

// Each test asserts the pointers it is about to call before using them.
Readers loadReaders()
{
    prepareLogFolder();
    Readers r;
    r.dll = loadGlide(true);
    r.getInfo = glideFunction<TdfCall>(r.dll, "_gu3dfGetInfo@8");
    r.load = glideFunction<TdfCall>(r.dll, "_gu3dfLoad@8");
    r.calc = glideFunction<CalcMemRequired>(r.dll, "_grTexCalcMemRequired@16");
    return r;
}

// The process id in the name keeps test runs going on at the same time from sharing a file. Binary
// mode matters: text mode would put a 0x0d before every 0x0a and shift the data. The caller
// deletes the file.
std::string writeFile(const char *name, const std::vector<FxU8> &bytes)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + name + std::to_string(GetCurrentProcessId()) + ".3df";
    FILE *file = fopen(path.c_str(), "wb");
    if (file) {
        // With no bytes the file is still created, at length zero, which the "empty" case relies
        // on.
        if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
    return path;
}

// The string's terminating zero is not copied, so the data begins right after the header's last
// newline.
std::vector<FxU8> fileBytes(const std::string &header, const std::vector<FxU8> &rest)
{
    std::vector<FxU8> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// The fill makes a field nobody wrote read as 0xcccccccc. data is NULL so that a load has to
// supply its own buffer; a test that brings a buffer sets it afterwards.
Gu3dfInfo filledInfo()
{
    Gu3dfInfo info;
    memset(&info, 0xcc, sizeof(info));
    info.data = NULL;
    return info;
}

std::vector<std::string> repeated(std::vector<std::string> lines, const char *line, int times)
{
    lines.insert(lines.end(), times, line);
    return lines;
}

} // namespace

TEST(TextureFile, LoadSwapsSixteenBitTexelsIntoANewBuffer)
{
    Readers r = loadReaders();
    ASSERT_TRUE(r.load);
    // Levels 2x1 and 1x1 hold three 16-bit texels, 6 bytes, while the room needed is 8. The
    // seventh byte is therefore still loaded, but it has no partner and stays unswapped: three
    // exchanges, then 0x9a as it was.
    std::string path = writeFile("argb1555", fileBytes("3df v1.0\nargb1555\nlod range: 1 2\naspect ratio: 2 1\n",
                                                       {0x12, 0x34, 0xab, 0xcd, 0x56, 0x78, 0x9a}));
    Gu3dfInfo info = filledInfo();
    removeLog();
    ASSERT_EQ(FXTRUE, r.load(path.c_str(), &info));
    EXPECT_EQ(readLogLines(), repeated({"gu3dfLoad()", "grTexCalcMemRequired()", "grTexTextureMemRequired()"},
                                       "guEndianSwapBytes()", 3));
    EXPECT_EQ(2u, info.header.width);
    EXPECT_EQ(1u, info.header.height);
    EXPECT_EQ(GR_LOD_1, info.header.small_lod);
    EXPECT_EQ(GR_LOD_2, info.header.large_lod);
    EXPECT_EQ(GR_ASPECT_2x1, info.header.aspect_ratio);
    EXPECT_EQ(GR_TEXFMT_ARGB_1555, info.header.format);
    EXPECT_EQ(8u, info.mem_required);
    // This format carries no table, so the fill must still be there.
    EXPECT_EQ(0xccccccccu, info.table.palette.data[0]);
    ASSERT_TRUE(info.data != NULL);
    const FxU8 expected[] = {0x34, 0x12, 0xcd, 0xab, 0x78, 0x56, 0x9a};
    EXPECT_EQ(0, memcmp(info.data, expected, sizeof(expected)));
    DeleteFileA(path.c_str());
    FreeLibrary(r.dll);
}

TEST(TextureFile, GetInfoReadsTheHeaderOnly)
{
    Readers r = loadReaders();
    ASSERT_TRUE(r.getInfo && r.calc);
    std::vector<FxU8> ncc(80, 7);
    std::string path = writeFile("yiq", fileBytes("3df v1.0\r\nyiq\r\nlod range: 1 256\r\naspect ratio: 8 1\r\n", ncc));
    FxU32 expectedMem = r.calc(GR_LOD_1, GR_LOD_256, GR_ASPECT_8x1, GR_TEXFMT_YIQ_422);
    Gu3dfInfo info = filledInfo(), before = info;
    // Drops what the calc call above logged, which would otherwise stand before gu3dfGetInfo() in
    // the list.
    removeLog();
    ASSERT_EQ(FXTRUE, r.getInfo(path.c_str(), &info));
    EXPECT_EQ(readLogLines(),
              (std::vector<std::string>{"gu3dfGetInfo()", "grTexCalcMemRequired()", "grTexTextureMemRequired()"}));
    // The larger side takes the large LOD, 256, and the 8 to 1 ratio gives 256 / 8 = 32 for the
    // other.
    EXPECT_EQ(256u, info.header.width);
    EXPECT_EQ(32u, info.header.height);
    EXPECT_EQ(GR_LOD_1, info.header.small_lod);
    EXPECT_EQ(GR_LOD_256, info.header.large_lod);
    EXPECT_EQ(GR_ASPECT_8x1, info.header.aspect_ratio);
    EXPECT_EQ(GR_TEXFMT_YIQ_422, info.header.format);
    EXPECT_EQ(expectedMem, info.mem_required);
    EXPECT_EQ(0, memcmp(&info.table, &before.table, sizeof(info.table))) << "the table is not read";
    EXPECT_TRUE(info.data == NULL);
    DeleteFileA(path.c_str());
    FreeLibrary(r.dll);
}

TEST(TextureFile, NccTableLoadsWhenAnAspectNumberIsZero)
{
    Readers r = loadReaders();
    ASSERT_TRUE(r.load);
    std::vector<FxU8> rest;
    // Y entries are high byte first, 0x1234 for the first one. Only the low byte reaches yRGB, so
    // the 18 must vanish and 52 + i remain.
    for (int i = 0; i < 16; ++i) { rest.push_back(18); rest.push_back((FxU8)(52 + i)); }
    // Signed 16-bit entries, high byte first: 0xFFFE is -2 and each next one is lower by 1. The
    // first 12 go to iRGB, the other 12 to qRGB, which so begins at -14.
    for (int i = 0; i < 24; ++i) { rest.push_back(255); rest.push_back((FxU8)(254 - i)); }
    // The single 16-bit texel of the 1x1 level.
    rest.push_back(0xa1);
    rest.push_back(0xb2);
    std::string path = writeFile("ayiq", fileBytes("3df v1.0\nayiq8422\nlod range: 1 1\naspect ratio: 0 1\n", rest));
    Gu3dfInfo info = filledInfo();
    removeLog();
    ASSERT_EQ(FXTRUE, r.load(path.c_str(), &info));
    // No shape: no size asked for, width, height and room as the caller had them.
    EXPECT_EQ(readLogLines(), repeated({"gu3dfLoad()"}, "guEndianSwapBytes()", 25));
    EXPECT_EQ(0xccccccccu, info.header.width);
    EXPECT_EQ(0xccccccccu, info.header.height);
    EXPECT_EQ(0xccccccccu, info.mem_required);
    EXPECT_EQ(GR_ASPECT_1x1, info.header.aspect_ratio);
    EXPECT_EQ(GR_TEXFMT_AYIQ_8422, info.header.format);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(52 + i, info.table.nccTable.yRGB[i]) << i;
    for (int i = 0; i < 12; ++i) {
        // Entries fill the table row by row: i = 4 lands in [1][1] and is -6.
        EXPECT_EQ(-2 - i, info.table.nccTable.iRGB[i / 3][i % 3]) << i;
        EXPECT_EQ(-14 - i, info.table.nccTable.qRGB[i / 3][i % 3]) << i;
    }
    EXPECT_EQ(0xccccccccu, info.table.nccTable.packed_data[0]);
    ASSERT_TRUE(info.data != NULL);
    EXPECT_EQ(0xa1b2, *(FxU16 *)info.data);
    DeleteFileA(path.c_str());
    FreeLibrary(r.dll);
}

TEST(TextureFile, ACallersBufferTakesNoMoreThanTheRoomTheTextureNeeds)
{
    Readers r = loadReaders();
    ASSERT_TRUE(r.load);
    // One palette entry, high byte first, that must read as 0x00112233. The resize pads the
    // palette to its 256 entries of 4 bytes.
    std::vector<FxU8> rest = {0, 17, 34, 51};
    rest.resize(1024, 0);
    // More texel bytes than the 8 the texture needs, so a load that read to the end of the file
    // would run into the 0xee bytes after them.
    for (int i = 0; i < 20; ++i) rest.push_back((FxU8)(i + 1));
    std::string path = writeFile("p8", fileBytes("3df v1.0\np8\nlod range: 1 1\naspect ratio: 1 1\n", rest));
    FxU8 buffer[32];
    memset(buffer, 0xee, sizeof(buffer));
    Gu3dfInfo info = filledInfo();
    info.data = buffer;
    ASSERT_EQ(FXTRUE, r.load(path.c_str(), &info));
    EXPECT_EQ(8u, info.mem_required);
    EXPECT_EQ(0x00112233u, info.table.palette.data[0]);
    EXPECT_EQ(0u, info.table.palette.data[255]);
    EXPECT_TRUE(info.data == buffer);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(i < 8 ? i + 1 : 0xee, buffer[i]) << "byte " << i;
    DeleteFileA(path.c_str());
    FreeLibrary(r.dll);
}

TEST(TextureFile, BadFilesFailAndLeaveTheInfoAlone)
{
    Readers r = loadReaders();
    ASSERT_TRUE(r.getInfo && r.load);
    // "nolf" has a readable header but no newline at all, so only the load fails. The two short
    // tables miss their full size, 1024 and 80 bytes, by 24 bytes and by 1; getInfo does not read
    // tables and still succeeds.
    static const struct {
        const char *name;
        std::string bytes;
        FxBool getInfo, load;
    } cases[] = {
        {"empty", "", FXFALSE, FXFALSE},
        {"nothdr", "3df v1.0\nrgb565\nlod range: big\naspect ratio: 1 1\n", FXFALSE, FXFALSE},
        {"nolf", "3df v1.0 i8 lod range: 1 1 aspect ratio: 1 1 xy", FXTRUE, FXFALSE},
        {"shortpal", "3df v1.0\np8\nlod range: 1 1\naspect ratio: 1 1\n" + std::string(1000, 'x'), FXTRUE, FXFALSE},
        {"shortncc", "3df v1.0\nyiq\nlod range: 1 1\naspect ratio: 1 1\n" + std::string(79, 'x'), FXTRUE, FXFALSE},
    };
    for (const auto &c : cases) {
        std::string path = writeFile(c.name, std::vector<FxU8>(c.bytes.begin(), c.bytes.end()));
        Gu3dfInfo info = filledInfo(), before = info;
        EXPECT_EQ(c.load, r.load(path.c_str(), &info)) << c.name;
        if (!c.load) {
            EXPECT_EQ(0, memcmp(&info, &before, sizeof(info))) << c.name << ": a failed load wrote";
        }
        // Puts the fill back, so that getInfo is judged on its own writes.
        info = before;
        EXPECT_EQ(c.getInfo, r.getInfo(path.c_str(), &info)) << c.name;
        if (!c.getInfo) {
            EXPECT_EQ(0, memcmp(&info, &before, sizeof(info))) << c.name;
        }
        DeleteFileA(path.c_str());
    }
    Gu3dfInfo info = filledInfo(), before = info;
    // Written and deleted again, which gives a well-formed path with no file behind it.
    std::string missing = writeFile("missing", {});
    DeleteFileA(missing.c_str());
    EXPECT_EQ(FXFALSE, r.load(missing.c_str(), &info));
    EXPECT_EQ(FXFALSE, r.getInfo(missing.c_str(), &info));
    EXPECT_EQ(FXFALSE, r.load(NULL, &info));
    EXPECT_EQ(FXFALSE, r.getInfo(NULL, &info));
    EXPECT_EQ(0, memcmp(&info, &before, sizeof(info)));
    // A readable file, so the NULL info is the only reason left for the calls to fail.
    std::string good = writeFile("good", fileBytes("3df v1.0\ni8\nlod range: 1 1\naspect ratio: 1 1\n", {5}));
    EXPECT_EQ(FXFALSE, r.load(good.c_str(), NULL));
    EXPECT_EQ(FXFALSE, r.getInfo(good.c_str(), NULL));
    DeleteFileA(good.c_str());
    FreeLibrary(r.dll);
}

TEST(TextureFile, ByteOrderExchangesLogThemselves)
{
    prepareLogFolder();
    HMODULE dll = loadGlide(true);
    typedef FxU32(__stdcall *Swap)(FxU32);
    Swap bytes = glideFunction<Swap>(dll, "_guEndianSwapBytes@4");
    Swap words = glideFunction<Swap>(dll, "_guEndianSwapWords@4");
    ASSERT_TRUE(bytes && words);
    removeLog();
    // Only the low 16 bits are compared; the test does not pin down the upper half.
    EXPECT_EQ(0x3412u, bytes(0x1234) & 0xffff);
    // The 16-bit halves change places while the bytes within each keep their order.
    EXPECT_EQ(0x5678abcdu, words(0xabcd5678));
    EXPECT_EQ(readLogLines(), (std::vector<std::string>{"guEndianSwapBytes()", "guEndianSwapWords()"}));
    FreeLibrary(dll);
}
