// The utility allocator: ids and start addresses read from its results and
// from the library's own tables (white-box, the tests link its objects).
// First-fit layouts are set up with records put into the table directly,
// each with its native byte count. Binding and downloading by id run on
// Wine's real device and are read back from the call log and the records.
// The program's own heap operators, which the library's objects linked into
// it use too, tell whether a record was given back.
#include <string.h>
#include <new>
#include <vector>
#include "device_test.h"
#include "display.h"
#include "glide_state.h"
#include "texture_state.h"

namespace {

// The id table, the records and the texture memory are process globals, so each test resets them
// on both sides. The test then starts with id 0 at address 0 and leaves no records to the next
// one. No device is opened here.
struct Allocator : ::testing::Test {
    void SetUp() override { guTexMemReset(); }
    void TearDown() override { guTexMemReset(); }
};

// A fatal failure in SetUp makes gtest skip the test body, so the body can rely on an open device.
struct AllocatorDevice : DeviceTest {
    void SetUp() override { ASSERT_TRUE(openGlide()); }
};

// Has no SetUp that opens the device, because the test must allocate first and choose itself when
// to open.
struct AllocatorBeforeOpen : DeviceTest {};

// Heap blocks a test watches, and whether each has been deleted since.
const int WATCHED_MAX = 8;
// Plain arrays, because noteDeleted reads them from inside operator delete; a container that
// allocates or frees there would re-enter the operators below.
const void *watchedBlocks[WATCHED_MAX];
bool watchedDeleted[WATCHED_MAX];
int watchedCount;

// The block must still be alive when it is passed in. On a ninth block the assertion returns from
// this helper only, so the test goes on with that block unwatched and is reported as failed.
void watchBlock(const void *block)
{
    ASSERT_LT(watchedCount, WATCHED_MAX) << "more blocks than can be watched";
    watchedDeleted[watchedCount] = false;
    watchedBlocks[watchedCount++] = block;
}

// A flag is set here and never cleared, so it means deleted at least once since watchBlock. It
// stays true even if the heap hands the same address out again. Only addresses are compared; the
// block is not read.
void noteDeleted(const void *block)
{
    for (int i = 0; i < watchedCount; i++)
        if (watchedBlocks[i] == block) watchedDeleted[i] = true;
}

// Level and aspect arguments stay fixed whatever size is asked for; the tests expect the space
// taken to follow from width, height and format. A 4 x 4 texture in the default 8-bit format takes
// 16 bytes.
GrMipMapId_t allocate(FxI32 width, FxI32 height, GrTextureFormat_t format = GR_TEXFMT_RGB_332,
                      GrChipID_t tmu = GR_TMU0)
{
    return guTexAllocateMemory(tmu, GR_MIPMAPLEVELMASK_BOTH, width, height, format, GR_MIPMAP_DISABLE, GR_LOD_8,
                               GR_LOD_8, GR_ASPECT_1x1, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_WRAP,
                               GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_POINT_SAMPLED, 0.0f, FXFALSE);
}

// A record of bytes native bytes (one row of an 8-bit format) at address.
void placeRecord(FxU32 address, FxU32 bytes)
{
    // The table owns the record once it is stored, so no test deletes it by hand. The converted
    // size counts four bytes per texel: 100 native bytes, being 100 texels, give 400.
    TextureRecord *record = new TextureRecord();
    record->levelWidth = bytes;
    record->levelHeight = 1;
    record->convertedSize = bytes * 4;
    record->textureAddress = address;
    storeTextureRecord(address, record);
}

// The id indexes the table unchecked, so it must be one the allocator handed out and not the null
// handle.
FxU32 addressOf(GrMipMapId_t id)
{
    return mipMapIdTable[id];
}

} // namespace

// All the operators here share the process heap, so a block from either form of new can go to
// either form of delete. A request for zero bytes becomes one byte, and a failed allocation
// returns null as this form promises.
void *operator new(size_t size, const std::nothrow_t &) noexcept
{
    return HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
}

void *operator new(size_t size)
{
    void *block = operator new(size, std::nothrow);
    if (!block) throw std::bad_alloc();
    return block;
}

// Every deletion passes through here, so the watch list sees it before the memory goes back to the
// heap. noteDeleted must not allocate or free, or it would come back here.
void operator delete(void *block) noexcept
{
    noteDeleted(block);
    if (block) HeapFree(GetProcessHeap(), 0, block);
}

// The compiler may choose this sized form for a type whose size it knows; forwarding keeps such
// deletions visible to noteDeleted.
void operator delete(void *block, size_t) noexcept
{
    operator delete(block);
}

TEST_F(Allocator, ASequenceOfAllocationsFillsMemoryFromTheStart)
{
    // Each address is the previous one plus the previous native size. The 16-bit 2 x 2 texture at
    // 32 takes 4 * 2 = 8 bytes, so the next starts at 40, and the 8-bit one after it takes 4,
    // which leads to 44.
    static const struct { FxI32 width, height; GrTextureFormat_t format; GrMipMapId_t id; FxU32 address; } steps[] = {
        {4, 4, GR_TEXFMT_RGB_332, 0, 0},
        {4, 4, GR_TEXFMT_RGB_332, 1, 16},
        {2, 2, GR_TEXFMT_ARGB_8332, 2, 32},   // 8 bytes
        {2, 2, GR_TEXFMT_P_8, 3, 40},         // 4 bytes
        {3, 1, GR_TEXFMT_RGB_565, 4, 44},
    };
    for (const auto &s : steps) {
        GrMipMapId_t id = allocate(s.width, s.height, s.format);
        ASSERT_EQ(id, s.id) << "at " << s.address;
        EXPECT_EQ(addressOf(id), s.address) << "id " << id;
        const TextureRecord *r = textureRecordAt(s.address);
        ASSERT_TRUE(r) << "id " << id;
        EXPECT_EQ(r->convertedTexture, nullptr);
        EXPECT_EQ(r->levelWidth, (FxU32)s.width);
        EXPECT_EQ(r->levelHeight, (FxU32)s.height);
        // The converted copy counts four bytes per texel whatever the native format is: 4 x 4
        // gives 64 here but moves the next address by only 16.
        EXPECT_EQ(r->convertedSize, (FxU32)(s.width * s.height * 4));
        EXPECT_EQ(r->textureAddress, s.address);
        EXPECT_EQ(r->textureFormat, s.format);
    }
    // Checked before the call with unit -1 below, which succeeds and takes a sixth id.
    EXPECT_EQ(mipMapIdCount, 5u);
    EXPECT_EQ(allocate(4, 4, GR_TEXFMT_RGB_332, 1), GR_NULL_MIPMAP_HANDLE) << "unit 1";
    EXPECT_NE(allocate(1, 1, GR_TEXFMT_RGB_332, -1), GR_NULL_MIPMAP_HANDLE) << "a negative unit counts as 0";
}

TEST_F(Allocator, FirstFitOverTheRecordsItLandsOn)
{
    struct Placed { FxU32 address, bytes; };
    // In the first case the record covers 5 to 104 and leaves five bytes before it, so eight bytes
    // go to 105 while five fit at 0. With overlapping records the scan steps from the end of the
    // first, 100, and does not look back at the one that began at 50. The whole memory is 2048 *
    // 4096 = 0x800000 bytes. 65536 * 65536 is 2^32, which would read as 0 in 32 bits and seem to
    // fit anywhere.
    static const struct {
        std::vector<Placed> records;
        FxI32 width, height;
        FxI32 expected;  // -1: refused
        const char *name;
    } cases[] = {
        {{{5, 100}}, 8, 1, 105, "the gap before a record is too small"},
        {{{5, 100}}, 5, 1, 0, "the gap before a record fits exactly"},
        {{{0, 100}, {50, 100}}, 10, 1, 100, "the end of the first of overlapping records, inside the second"},
        {{{0, 100}, {100, 1}}, 10, 1, 101, "records end to end"},
        {{}, 2048, 4096, 0, "exactly the whole memory"},
        {{}, 2048, 4097, -1, "more than the whole memory"},
        {{{TEXTURE_MEMORY_SIZE - 1, 1}}, 2048, 4096, -1, "the whole memory less its last byte"},
        {{{0, 0}, {1, 0}}, 2, 1, 2, "records without bytes are stepped over"},
        {{}, 0, 4, -1, "no width"},
        {{}, 4, 0, -1, "no height"},
        {{}, -4, -4, -1, "negative sizes"},
        {{}, 65536, 65536, -1, "a byte count past 32 bits"},
    };
    for (const auto &c : cases) {
        // Resetting for each case drops the records of the last one and restarts the ids, which is
        // why each success below must give id 0.
        guTexMemReset();
        for (const Placed &p : c.records) placeRecord(p.address, p.bytes);
        GrMipMapId_t id = allocate(c.width, c.height);
        if (c.expected < 0) {
            EXPECT_EQ(id, GR_NULL_MIPMAP_HANDLE) << c.name;
            EXPECT_EQ(mipMapIdCount, 0u) << c.name << ": the counter moved";
            continue;
        }
        ASSERT_EQ(id, 0) << c.name;
        EXPECT_EQ(addressOf(id), (FxU32)c.expected) << c.name;
        EXPECT_TRUE(textureRecordAt(c.expected)) << c.name;
    }
}

TEST_F(Allocator, IdsWrapToOneAndAReusedIdNamesTheNewerAllocation)
{
    // Setting the counter directly reaches the wrap without thousands of allocations. After 4999
    // it goes to 1 and not 0, so id 0 is not handed out a second time here. The addresses go on
    // through the wrap as 0, 4 and 8, because the ids have no part in the placing.
    mipMapIdCount = 4998;
    static const struct { GrMipMapId_t id; FxU32 countAfter; } steps[] = {{4998, 4999}, {4999, 1}, {1, 2}};
    FxU32 address = 0;
    for (const auto &s : steps) {
        EXPECT_EQ(allocate(4, 1), s.id);
        EXPECT_EQ(mipMapIdCount, s.countAfter) << "after id " << s.id;
        EXPECT_EQ(mipMapIdTable[s.id], address) << "id " << s.id;
        address += 4;
    }
}

TEST_F(Allocator, InfoOfAnAllocationAndOfIdsWithoutRecords)
{
    GrMipMapId_t first = allocate(4, 4);
    // Neighbouring arguments of the same kind get different values, such as wrap for s and clamp
    // for t, so a swapped pair shows up in the comparison. The first allocation fills bytes 0 to
    // 15, which puts this one at 16.
    GrMipMapId_t id = guTexAllocateMemory(GR_TMU0, 0xF2, 8, 4, GR_TEXFMT_RGB_565, GR_MIPMAP_NEAREST, GR_LOD_32,
                                          GR_LOD_8, GR_ASPECT_2x1, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_CLAMP,
                                          GR_TEXTUREFILTER_POINT_SAMPLED, GR_TEXTUREFILTER_BILINEAR, 2.5f, FXTRUE);
    ASSERT_EQ(id, 1);
    startCallLog();
    GrMipMapInfo *info = guTexGetMipMapInfo(id);
    EXPECT_EQ(stopCallLog(), (std::vector<std::string>{"guTexGetMipMapInfo()", "valid=1"}));
    ASSERT_TRUE(info);
    // The result points into the record itself and is not a copy, so it must not be read after the
    // reset further down.
    EXPECT_EQ(info, &textureRecordAt(16)->mipMapInfo);
    GrMipMapInfo expected;
    // The structures are compared byte for byte, so each field not assigned below, and any
    // padding, must be zero in the record too.
    memset(&expected, 0, sizeof(expected));
    expected.valid = 1;
    expected.width = 8;
    expected.height = 4;
    expected.aspect_ratio = GR_ASPECT_2x1;
    expected.data = textureMemory + 16;
    expected.format = GR_TEXFMT_RGB_565;
    expected.mipmap_mode = GR_MIPMAP_NEAREST;
    expected.magfilter_mode = GR_TEXTUREFILTER_BILINEAR;
    expected.minfilter_mode = GR_TEXTUREFILTER_POINT_SAMPLED;
    expected.s_clamp_mode = GR_TEXTURECLAMP_WRAP;
    expected.t_clamp_mode = GR_TEXTURECLAMP_CLAMP;
    expected.lod_min = GR_LOD_32;
    expected.lod_max = GR_LOD_8;
    expected.odd_even_mask = 0xF2;
    expected.tmu_base_address = 16;
    expected.trilinear = FXTRUE;
    EXPECT_EQ(memcmp(info, &expected, sizeof(expected)), 0) << "the fields of the allocation";
    const TextureRecord *r = textureRecordAt(16);
    EXPECT_EQ(r->lodHeld, GR_LOD_32);
    EXPECT_EQ(r->mipmapLargeLod, GR_LOD_8);
    EXPECT_EQ(r->textureAspect, GR_ASPECT_2x1);
    EXPECT_EQ(r->evenOddMask, 0xF2);

    // Ids outside the table give no record; an id never handed out names
    // address 0, which holds the first allocation.
    static const struct { GrMipMapId_t id; bool found; } ids[] = {
        {-1, false}, {5000, false}, {0x7FFFFFFF, false}, {4999, true}, {first, true},
    };
    for (const auto &c : ids) {
        startCallLog();
        GrMipMapInfo *got = guTexGetMipMapInfo(c.id);
        std::vector<std::string> lines = stopCallLog();
        EXPECT_EQ(got != NULL, c.found) << "id " << c.id;
        // A found id logs the call and its valid line; an id without a record logs the call alone.
        EXPECT_EQ(lines.size(), c.found ? 2u : 1u) << "id " << c.id;
    }
    guTexMemReset();
    EXPECT_EQ(guTexGetMipMapInfo(id), nullptr) << "a deleted record";
}

TEST_F(Allocator, ChangedAttributesKeepTheStartAndTheScanStillEnds)
{
    GrMipMapId_t id = allocate(4, 4);
    EXPECT_EQ(guTexChangeAttributes(77, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0), FXTRUE) << "an id naming address 0";
    guTexMemReset();
    // After the reset id 3 still reads address 0 from the table, but no record is there. The call
    // reports success all the same and must not create a record or move the counter.
    EXPECT_EQ(guTexChangeAttributes(3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0), FXTRUE) << "no record";
    EXPECT_EQ(mipMapIdCount, 0u);

    id = allocate(4, 4);
    ASSERT_EQ(id, 0);
    EXPECT_EQ(guTexChangeAttributes(id, 16, 2, GR_TEXFMT_ARGB_1555, GR_MIPMAP_NEAREST, GR_LOD_16, GR_LOD_2,
                                    GR_ASPECT_8x1, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP,
                                    GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR),
              FXTRUE);
    const TextureRecord *r = textureRecordAt(0);
    EXPECT_EQ(r->levelWidth, 16u);
    EXPECT_EQ(r->levelHeight, 2u);
    // 16 * 2 texels at four bytes each. The native size is 16 * 2 * 2 = 64 bytes, and that is the
    // one that decides where the next allocation starts.
    EXPECT_EQ(r->convertedSize, 128u);
    EXPECT_EQ(r->textureFormat, GR_TEXFMT_ARGB_1555);
    EXPECT_EQ(r->lodHeld, GR_LOD_16);
    EXPECT_EQ(r->mipmapLargeLod, GR_LOD_2);
    EXPECT_EQ(r->mipMapInfo.lod_min, GR_LOD_8) << "kept from the allocation";
    EXPECT_EQ(r->mipMapInfo.lod_max, GR_LOD_8) << "kept from the allocation";
    EXPECT_EQ(r->mipMapInfo.width, 16);
    EXPECT_EQ(r->mipMapInfo.format, GR_TEXFMT_ARGB_1555);
    EXPECT_EQ(r->mipMapInfo.magfilter_mode, GR_TEXTUREFILTER_BILINEAR);
    EXPECT_EQ(allocate(1, 1), 1);
    EXPECT_EQ(addressOf(1), 64u) << "the scan steps over the record's new native size";

    // Any width and height: the walk steps at least one address and ends at
    // the end of memory.
    static const struct { FxI32 width, height; FxI32 next; const char *name; } sizes[] = {
        {0, 0, 1, "no texels"},
        {-1, -1, -1, "sizes read as unsigned fill the memory"},
        {0x10000, 0x10000, -1, "a product past 32 bits"},
    };
    // Two records exist by now, at 0 and at 64. Only the one at 0 takes the size under test. With
    // no texels it is stepped over by one address, so the next allocation lands at 1; the other
    // two sizes leave no room at all.
    for (const auto &s : sizes) {
        guTexChangeAttributes(0, s.width, s.height, GR_TEXFMT_RGB_332, 0, 0, 0, 0, 0, 0, 0, 0);
        // The record at 64 is given no bytes, so it cannot affect where the allocation lands.
        guTexChangeAttributes(1, 0, 0, GR_TEXFMT_RGB_332, 0, 0, 0, 0, 0, 0, 0, 0);
        const FxU32 count = mipMapIdCount;
        GrMipMapId_t got = allocate(1, 1);
        if (s.next < 0) {
            EXPECT_EQ(got, GR_NULL_MIPMAP_HANDLE) << s.name;
            EXPECT_EQ(mipMapIdCount, count) << s.name;
        } else {
            ASSERT_NE(got, GR_NULL_MIPMAP_HANDLE) << s.name;
            EXPECT_EQ(addressOf(got), (FxU32)s.next) << s.name;
            // Later ones land on the records just made and step past them.
            delete textureRecordAt(addressOf(got));
            // The slot must be emptied along with the delete, or a later scan or reset would reach
            // a record that is gone.
            storeTextureRecord(addressOf(got), NULL);
        }
    }
}

TEST_F(Allocator, QueriesAndTheResetWithoutADevice)
{
    static const struct { GrChipID_t tmu; FxU32 avail; } units[] = {{0, 0x800000}, {1, 0}, {-1, 0}};
    // Unit -1 has no memory here, although allocating on it counts as unit 0.
    for (const auto &u : units) EXPECT_EQ(guTexMemQueryAvail(u.tmu), u.avail) << "unit " << u.tmu;
    EXPECT_EQ(guTexCreateColorMipMap(), nullptr);

    allocate(4, 4);
    // The second allocation gives id 1 the address 16, so finding 0 in its table entry after the
    // reset proves that the entry was cleared.
    allocate(4, 4);
    // A record and a byte at the last address, 0x7FFFFF, show that the reset reaches the very end
    // of memory.
    placeRecord(0x7FFFFF, 1);
    textureMemory[5] = 0x77;
    textureMemory[0x7FFFFF] = 0x66;
    currentMipMapId = 1;
    glideState.textureActive = 1;
    glideState.currentTextureAddress = 16;
    textureTablesDirty = 0;
    startCallLog();
    guTexMemReset();
    // The log holds this one line, so the reset does its work without going through other logged
    // calls.
    EXPECT_EQ(stopCallLog(), std::vector<std::string>{"guTexMemReset()"});
    for (FxU32 a : {0u, 16u, 0x7FFFFFu}) EXPECT_FALSE(textureRecordAt(a)) << "record at " << a;
    EXPECT_EQ(textureMemory[5], 0);
    EXPECT_EQ(textureMemory[0x7FFFFF], 0);
    EXPECT_EQ(mipMapIdCount, 0u);
    EXPECT_EQ(mipMapIdTable[1], 0u);
    EXPECT_EQ(guTexGetCurrentMipMap(GR_TMU0), GR_NULL_MIPMAP_HANDLE);
    EXPECT_EQ(glideState.textureActive, 0);
    EXPECT_EQ(glideState.currentTextureAddress, 0u);
    EXPECT_EQ(textureTablesDirty, 1);
    EXPECT_EQ(allocate(4, 4), 0);
    EXPECT_EQ(addressOf(0), 0u);
}

TEST_F(AllocatorDevice, SourceAndDownloadsByIdGoThroughTheCoreCalls)
{
    guTexMemReset();
    GrMipMapId_t id = guTexAllocateMemory(GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 8, 8, GR_TEXFMT_RGB_565,
                                          GR_MIPMAP_DISABLE, GR_LOD_8, GR_LOD_8, GR_ASPECT_1x1, GR_TEXTURECLAMP_CLAMP,
                                          GR_TEXTURECLAMP_CLAMP, GR_TEXTUREFILTER_POINT_SAMPLED,
                                          GR_TEXTUREFILTER_POINT_SAMPLED, 0.0f, FXFALSE);
    ASSERT_EQ(id, 0);
    startCallLog();
    guTexSource(id);
    // The order matters as well as the set: the filter, clamp and mipmap modes are applied before
    // the source is selected.
    EXPECT_EQ(stopCallLog(), (std::vector<std::string>{"guTexSource()", "grTexFilterMode()", "grTexClampMode()",
                                                         "grTexMipMapMode()", "grTexSource()"}));
    EXPECT_EQ(glideState.textureActive, 1) << "selected, though it has no texture yet";
    EXPECT_EQ(guTexGetCurrentMipMap(GR_TMU0), 0);

    // 64 texels of two bytes make the 128 bytes cleared and compared below.
    std::vector<FxU16> texels(64, 0xF800);
    const void *pointer = texels.data();
    // The two calls take the data differently, one as a pointer and one as a pointer to a pointer.
    // The wrappers give them one shape, so the loop can check that the caller's own pointer stays
    // where it was.
    static const struct { void (*download)(GrMipMapId_t, const void **); const char *name; } calls[] = {
        {[](GrMipMapId_t i, const void **p) { guTexDownloadMipMap(i, *p, NULL); }, "guTexDownloadMipMap()"},
        {[](GrMipMapId_t i, const void **p) { guTexDownloadMipMapLevel(i, GR_LOD_8, p); },
         "guTexDownloadMipMapLevel()"},
        {[](GrMipMapId_t i, const void **p) { guTexDownloadMipMapLevel(i, GR_LOD_8, p); },
         "guTexDownloadMipMapLevel()"},
    };
    for (const auto &c : calls) {
        // Clearing first makes sure that matching bytes come from this download and not from the
        // one before.
        memset(textureMemory, 0, 128);
        startCallLog();
        c.download(id, &pointer);
        EXPECT_EQ(stopCallLog(), (std::vector<std::string>{c.name, "grTexDownloadMipMapLevelPartial()"})) << c.name;
        EXPECT_EQ(pointer, (const void *)texels.data()) << c.name << ": the caller's pointer moved";
        EXPECT_EQ(memcmp(textureMemory, texels.data(), 128), 0) << c.name;
        ASSERT_TRUE(textureRecordAt(0)->convertedTexture) << c.name;
    }
    startCallLog();
    guTexDownloadMipMapLevel(id, GR_LOD_8, NULL);
    EXPECT_EQ(stopCallLog(), std::vector<std::string>{"guTexDownloadMipMapLevel()"}) << "a null pointer to a pointer";

    // GR_NULL_MIPMAP_HANDLE and 5000 name id 4999; unit -1 reads as unit 0.
    mipMapIdTable[4999] = 0;
    for (GrMipMapId_t other : {GR_NULL_MIPMAP_HANDLE, 5000}) {
        // A marker that differs from 4999, so the checks fail if guTexSource leaves the current id
        // alone.
        currentMipMapId = 3;
        guTexSource(other);
        EXPECT_EQ(guTexGetCurrentMipMap(GR_TMU0), 4999) << "id " << other;
        EXPECT_EQ(guTexGetCurrentMipMap(-1), 4999) << "id " << other;
        EXPECT_EQ(guTexGetCurrentMipMap(1), GR_NULL_MIPMAP_HANDLE) << "id " << other;
    }
    IDirect3DBaseTexture9 *bound = NULL;
    display.d3dDevice->GetTexture(0, &bound);
    EXPECT_EQ(bound, (IDirect3DBaseTexture9 *)textureRecordAt(0)->convertedTexture);
    // GetTexture adds a reference to what it returns, which has to be given back here.
    if (bound) bound->Release();
    mipMapIdTable[4999] = 0x1000;  // no record there
    currentMipMapId = 3;
    guTexSource(4999);
    EXPECT_EQ(guTexGetCurrentMipMap(GR_TMU0), 3) << "an id without a record changes nothing";
}

// The allocator needs no device; what it made before an open is owned by the
// table like any other record, so the open that empties the table frees it.
TEST_F(AllocatorBeforeOpen, RecordsMadeWithoutADeviceAreFreedByTheNextOpen)
{
    // With a device already open, the open below would not be the first one after the allocations,
    // and the test would prove nothing.
    ASSERT_EQ(display.d3dDevice, nullptr);
    guTexMemReset();
    watchedCount = 0;
    for (FxI32 side : {4, 8, 16}) {
        GrMipMapId_t id = allocate(side, side);
        ASSERT_NE(id, GR_NULL_MIPMAP_HANDLE) << side << " x " << side;
        ASSERT_TRUE(textureRecordAt(addressOf(id))) << side << " x " << side;
        // The record's address is noted while it is alive; after the open only the flag may be
        // used, since the pointer is then stale.
        watchBlock(textureRecordAt(addressOf(id)));
    }
    ASSERT_TRUE(openGlide());
    for (int i = 0; i < watchedCount; i++)
        EXPECT_TRUE(watchedDeleted[i]) << "record " << i << " made before the open was not deleted by it";
    EXPECT_FALSE(textureRecordAt(0)) << "the open left the first record in the table";
    // Ends the watch, so later deletions at reused addresses are no longer matched.
    watchedCount = 0;
}
