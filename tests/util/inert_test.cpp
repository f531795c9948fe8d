// The utility and PCI calls without work: through the DLL each answers 0,
// logs only its name and touches nothing its arguments point to.
#include "glide_test.h"
#include <string.h>

namespace {

// argCount counts 32-bit stack arguments and agrees with the byte count after the @ in the export
// name: @24 goes with 6.
struct InertRow { const char *exportName; int argCount; const char *logged; };

const InertRow INERT[] = {
    {"_guEncodeRLE16@16", 4, "guEncodeRLE16()"},
    {"_guFbReadRegion@24", 6, "guFbReadRegion()"},
    {"_guFbWriteRegion@24", 6, "guFbWriteRegion()"},
    {"_guMovieSetName@4", 1, "guMovieSetName()"},
    {"_guMovieStart@0", 0, "guMovieStart()"},
    {"_guMovieStop@0", 0, "guMovieStop()"},
    {"_guMPInit@0", 0, "guMPInit()"},
    {"_guMPDrawTriangle@12", 3, "guMPDrawTriangle()"},
    {"_guMPTexCombineFunction@4", 1, "guMPTexCombineFunction()"},
    {"_guMPTexSource@8", 2, "guMPTexSource()"},
    {"_pciOpen@0", 0, "pciOpen()"},
    {"_pciClose@0", 0, "pciClose()"},
    {"_pciDeviceExists@4", 1, "pciDeviceExists()"},
    {"_pciFindCard@12", 3, "pciFindCard()"},
    {"_pciFindCardMulti@16", 4, "pciFindCardMulti()"},
    {"_pciFindFreeMTRR@4", 1, "pciFindFreeMTRR()"},
    {"_pciFindMTRRMatch@16", 4, "pciFindMTRRMatch()"},
    {"_pciGetConfigData@20", 5, "pciGetConfigData()"},
    {"_pciGetErrorCode@0", 0, "pciGetErrorCode()"},
    {"_pciGetErrorString@0", 0, "pciGetErrorString()"},
    {"_pciMapCard@20", 5, "pciMapCard()"},
    {"_pciMapCardMulti@24", 6, "pciMapCardMulti()"},
    {"_pciMapPhysicalToLinear@12", 3, "pciMapPhysicalToLinear()"},
    {"_pciOutputDebugString@4", 1, "pciOutputDebugString()"},
    {"_pciSetConfigData@20", 5, "pciSetConfigData()"},
    {"_pciSetMTRR@16", 4, "pciSetMTRR()"},
    {"_pciSetPassThroughBase@4", 1, "pciSetPassThroughBase()"},
    {"_pciUnmapPhysical@8", 2, "pciUnmapPhysical()"},
};

// The largest argCount in INERT. guards holds one buffer per argument, so a row with more
// arguments needs a larger value here.
const int MAX_ARGS = 6;
const int GUARD_BYTES = 64;
// Not zero, so that an entry point clearing its output would show.
const unsigned char GUARD_PATTERN = 0xA5;

} // namespace

TEST(InertEntryPoints, AnswerZeroLogTheirNameAndLeaveArgumentsAlone)
{
    prepareLogFolder();
    HMODULE dll = loadGlide(true);
    ASSERT_TRUE(dll);
    static unsigned char guards[MAX_ARGS][GUARD_BYTES];
    memset(guards, GUARD_PATTERN, sizeof(guards));
    // The log is not removed between calls, so this list grows by one line per call, two per row,
    // and each comparison covers the whole log so far.
    std::vector<std::string> expected;
    for (const InertRow &row : INERT) {
        void *fn = glideExport(dll, row.exportName);
        ASSERT_TRUE(fn) << "no export " << row.exportName;
        // Once with pointers to guarded memory, once with values that fault
        // if followed (kernel half of the address space, unaligned).
        std::vector<uint32_t> guarded, garbage;
        for (int i = 0; i < row.argCount; i++) {
            guarded.push_back((uint32_t)(uintptr_t)guards[i]);
            // Argument 0 is 0xDEAD0001 and argument 5 is 0xE3B20001: all are odd and above
            // 0x80000000.
            garbage.push_back(0xDEAD0001u + 0x01010000u * i);
        }
        for (const std::vector<uint32_t> *args : {&guarded, &garbage}) {
            // Starts away from 0, so the check below passes only if callStdcall stored a balance
            // here.
            int imbalance = 12345;
            uint32_t result = callStdcall(fn, *args, &imbalance);
            EXPECT_EQ(result, 0u) << row.exportName << " answered " << result;
            EXPECT_EQ(imbalance, 0) << row.exportName << " left the stack off by " << imbalance;
            expected.push_back(row.logged);
            std::vector<std::string> lines = readLogLines();
            EXPECT_EQ(lines, expected) << "after " << row.exportName;
            // After a mismatch the log as it stands becomes the baseline, so one wrong line does
            // not fail every later row too.
            if (lines != expected) expected = lines;
        }
        // All six buffers are compared, whatever the row's argCount. The first changed byte ends
        // the test, because the guards are not refilled and later rows would be blamed for it.
        for (int i = 0; i < MAX_ARGS; i++)
            for (int b = 0; b < GUARD_BYTES; b++)
                ASSERT_EQ(guards[i][b], GUARD_PATTERN)
                    << row.exportName << " wrote byte " << b << " of argument " << i + 1;
    }
    FreeLibrary(dll);
}
