// Random calls over every export, with hostile arguments and fenced caller
// buffers, on Wine's real device, some runs with platform calls failing under
// the library at random. A crash, a hang or a touch of a fence page ends the
// process with the seed and the last calls (see hostile_calls.h); a run that
// returns has survived, and every device object and frame buffer it made must
// be gone after the final close. The runs cannot see wrong pixels: the
// device tests check those.
#include "device_test.h"
#include "hostile_calls.h"

namespace {

// A crash must reach the harness's own report, not gtest's handler.
const bool noCatching = (GTEST_FLAG_SET(catch_exceptions, false), true);

void expectSurvived(const HostileFigures &f, long calls, unsigned injectOneIn)
{
    EXPECT_EQ(f.calls, calls);
    // A run with failures in which none came has tested the intact platform.
    if (injectOneIn) {
        EXPECT_GT(f.faultsInjected, 0) << "no platform call failed in a run with 1 in " << injectOneIn << " failing";
    }
    EXPECT_EQ(f.leaks, 0) << "device objects, texture records or frame buffers left after the close";
    EXPECT_GT(f.opens, 0) << "no open succeeded: the drawing paths were not reached";
    EXPECT_GT(f.frames, 0);
    EXPECT_GT(f.downloads, 0);
    printf("calls %ld (skipped exports %ld), opens %ld (failed %ld), frames %ld, downloads %ld, locks %ld, "
           "faults injected %ld, message boxes %ld, slow calls %ld, leaks %ld\n",
           f.calls, f.skippedCalls, f.opens, f.failedOpens, f.frames, f.downloads, f.locks, f.faultsInjected,
           f.messageBoxes, f.slowCalls, f.leaks);
}

struct HostileCalls : DeviceTest {};

} // namespace

TEST(HostileCallsTable, EveryExportHasASignature)
{
    EXPECT_EQ(signatureCount(), 150);
    EXPECT_GT(exportCount(), 100);
    std::vector<std::string> missing = exportsWithoutSignature();
    EXPECT_TRUE(missing.empty()) << "exported but unknown to the harness: " << missing[0];
}

// Six bounded runs of 20,000 calls, one ctest entry each, so that the shards
// share them: three with the platform intact, three with about one checked
// call in 300 failing.
static void run(uint64_t seed, unsigned injectOneIn)
{
    expectSurvived(runHostileCalls({seed, 20000, injectOneIn}), 20000, injectOneIn);
}

TEST_F(HostileCalls, Seed1) { run(1, 0); }
TEST_F(HostileCalls, Seed2) { run(2, 0); }
TEST_F(HostileCalls, Seed3) { run(3, 0); }
TEST_F(HostileCalls, Seed4WithFailures) { run(4, 300); }
TEST_F(HostileCalls, Seed5WithFailures) { run(5, 300); }
TEST_F(HostileCalls, Seed6WithFailures) { run(6, 300); }

// GLIDE_HOSTILE_SEED and GLIDE_HOSTILE_CALLS replay a reported failure;
// GLIDE_HOSTILE_INJECT gives the failure rate of the run that found it.
TEST_F(HostileCalls, Replay)
{
    uint64_t seed = environmentNumber("GLIDE_HOSTILE_SEED", 0);
    if (!seed) GTEST_SKIP() << "no GLIDE_HOSTILE_SEED given";
    long calls = (long)environmentNumber("GLIDE_HOSTILE_CALLS", 100000);
    unsigned injectOneIn = (unsigned)environmentNumber("GLIDE_HOSTILE_INJECT", 0);
    expectSurvived(runHostileCalls({seed, calls, injectOneIn}), calls, injectOneIn);
}
