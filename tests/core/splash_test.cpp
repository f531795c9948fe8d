// The splash screen with stand-ins for the vendor's library: each test copies
// the variant it needs as "3dfxSpl2.dll" into a folder of its own process
// (so parallel tests never see each other's) and points the DLL search there.
// The stand-ins record their calls in the environment; the device-creation
// seam counts the opens.
#include "device_test.h"
#include "display_seams.h"
#include "display.h"
#include "splash.h"
#include "call_log.h"

namespace {

// Empty until the first install creates the folder. removeSplash clears it again, so the next test
// makes a new one.
std::string splashFolder;

std::string programFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.rfind('\\'));
}

// Replaces whatever variant an earlier call copied, since CopyFileA is told not to fail on an
// existing target. Windows refuses to overwrite a DLL that is still loaded, so a second install in
// one test needs the first one unloaded.
void installSplash(const char *variant)
{
    if (splashFolder.empty()) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        splashFolder = std::string(temp) + "glide2x-splash-" + std::to_string(GetCurrentProcessId());
        // The result is not checked: a folder left behind under the same name serves as well, and
        // a real failure shows up in the copy below.
        CreateDirectoryA(splashFolder.c_str(), NULL);
    }
    std::string from = programFolder() + "\\" + variant + ".dll", to = splashFolder + "\\3dfxSpl2.dll";
    ASSERT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE)) << "cannot copy " << from << ": error " << GetLastError();
    ASSERT_TRUE(SetDllDirectoryA(splashFolder.c_str()));
}

// Also fits tests that installed nothing. GetModuleHandleA adds no reference, so each pass of the
// loop drops one until the module is gone; a loaded DLL could not be deleted.
void removeSplash()
{
    SetDllDirectoryA(NULL);
    // The library never frees what it loaded; the test does, to delete it.
    while (HMODULE loaded = GetModuleHandleA("3dfxSpl2.dll")) FreeLibrary(loaded);
    if (splashFolder.empty()) return;
    DeleteFileA((splashFolder + "\\3dfxSpl2.dll").c_str());
    RemoveDirectoryA(splashFolder.c_str());
    splashFolder.clear();
}

// An unset variable leaves the buffer as the empty string, which reads as "no calls". A log has to
// fit in 4096 bytes with its terminator.
std::string splashCalls()
{
    char calls[4096] = "";
    GetEnvironmentVariableA("GLIDE2X_SPLASH_CALLS", calls, sizeof(calls));
    return calls;
}

std::string handle(HWND window)
{
    return std::to_string((unsigned)(uintptr_t)window);
}

size_t countOf(const std::vector<std::string> &lines, const std::string &line)
{
    size_t n = 0;
    for (const std::string &l : lines) n += l == line;
    return n;
}

struct SplashTest : ::testing::Test {
    void SetUp() override
    {
        clearSettings();
        installDisplaySeams();
        SetEnvironmentVariableA("GLIDE2X_SPLASH_CALLS", NULL);
        // Each test is the first open of its process.
        display.firstOpenDone = 0;
        // The entry pointers outlive a test while the DLL does not. Cleared here, a pointer found
        // set later was looked up by the test itself.
        splashInitEntry = NULL;
        splashEntry = NULL;
        splashShutdownEntry = NULL;
    }
    void TearDown() override
    {
        // Logging goes off before the close, so the cleanup adds no lines. The close comes before
        // the DLL and the seams are taken away.
        callLogEnabled = 0;
        grSstWinClose();
        removeSplash();
        restoreDisplaySeams();
    }
};

} // namespace

TEST_F(SplashTest, FirstOpenPlaysItUnloggedThenOpensAgain)
{
    installSplash("splash_full");
    prepareLogFolder();
    callLogEnabled = 1;
    ASSERT_TRUE(openGlide());
    EXPECT_EQ(callLogEnabled, 1u) << "logging is put back";
    // Stops the test here if no device was created, because the next line indexes the first call.
    ASSERT_EQ(deviceCreationCalls.size(), 2u) << "closed and opened again after the splash";
    HWND window = deviceCreationCalls[0].window;
    EXPECT_EQ(splashCalls(), "load;init " + handle(window) + " 640 480 2 1 1;splash 0 0 640 480 0;");
    EXPECT_EQ(display.firstOpenDone, 1);
    EXPECT_TRUE(display.d3dDevice && display.renderTargets[0] && display.renderTargets[1]);
    // The count goes from 0 to -2 in the first open, back to 0 in the close after the splash, and
    // to -2 again in the repeated open.
    EXPECT_EQ(cursorDisplayCount(), -2);
    std::vector<std::string> lines = readLogLines();
    // Two opens ran but one is logged: the splash, the close and the repeated open all happen
    // while logging is off.
    EXPECT_EQ(countOf(lines, "grSstWinOpen()"), 1u);
    EXPECT_EQ(countOf(lines, "grSplash()"), 0u);
    EXPECT_EQ(countOf(lines, "grSstWinClose()"), 0u);
    EXPECT_EQ(countOf(lines, "DEVTRUE"), 1u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "DEVTRUE");

    // Later opens neither play it nor repeat themselves.
    ASSERT_TRUE(openGlide(GR_RESOLUTION_800x600));
    // Two creations came from the first open and its repeat, so one more means that this open ran
    // once.
    EXPECT_EQ(deviceCreationCalls.size(), 3u);
    EXPECT_EQ(splashCalls(), "load;init " + handle(window) + " 640 480 2 1 1;splash 0 0 640 480 0;");
}

TEST_F(SplashTest, SplashGetsTheGlideSizeOfTheOpen)
{
    installSplash("splash_full");
    ASSERT_TRUE(openGlide(GR_RESOLUTION_960x720));
    HWND window = deviceCreationCalls[0].window;
    // The 960x720 code opens at 1024x768, and the splash is given that size, not the one in the
    // code's name.
    EXPECT_EQ(splashCalls(), "load;init " + handle(window) + " 1024 768 2 1 1;splash 0 0 1024 768 0;");
    ASSERT_EQ(deviceCreationCalls.size(), 2u);
    EXPECT_EQ(deviceCreationCalls[1].backBufferWidth, 1024u) << "opened again with the same arguments";
}

// Init receives whole numbers, so 639.9 becomes 639, while the splash call keeps the float,
// written as 639.900024. The single "load" shows that the second call reuses the loaded library
// but runs init again.
TEST_F(SplashTest, DirectCallsTruncateTheInitSizeAndPlayEachTime)
{
    installSplash("splash_full");
    prepareLogFolder();
    callLogEnabled = 1;
    grSplash(1.5f, 2.25f, 639.9f, 480.0f, 7);
    grSplash(0.0f, 0.0f, 320.0f, 240.0f, 1);
    // No window is open: the window argument is 0.
    EXPECT_EQ(splashCalls(), "load;init 0 639 480 2 1 1;splash 1.5 2.25 639.900024 480 7;"
                             "init 0 320 240 2 1 1;splash 0 0 320 240 1;");
    EXPECT_EQ(readLogLines(), std::vector<std::string>({"grSplash()", "grSplash()"}));
    EXPECT_TRUE(splashShutdownEntry) << "looked up";
    EXPECT_TRUE(GetModuleHandleA("3dfxSpl2.dll")) << "the library stays loaded";
}

TEST_F(SplashTest, ShutdownExportMissingPlaysNothingButTheOpenRepeats)
{
    installSplash("splash_no_shutdown");
    ASSERT_TRUE(openGlide());
    EXPECT_EQ(splashCalls(), "load;");
    EXPECT_TRUE(splashInitEntry && splashEntry);
    EXPECT_FALSE(splashShutdownEntry);
    // The repeat depends on the init and splash entries being found, not on the splash having
    // played. With either of those two missing, the next test sees one creation.
    EXPECT_EQ(deviceCreationCalls.size(), 2u);
    EXPECT_TRUE(GetModuleHandleA("3dfxSpl2.dll")) << "kept loaded";
}

TEST_F(SplashTest, InitOrSplashExportMissingPlaysNothingAndOpensOnce)
{
    static const struct { const char *variant; bool init, splash; } rows[] = {
        {"splash_no_init", false, true},
        {"splash_no_splash", true, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.variant);
        installSplash(r.variant);
        SetEnvironmentVariableA("GLIDE2X_SPLASH_CALLS", NULL);
        deviceCreationCalls.clear();
        // Makes each row a first open again; otherwise the second row would not try the splash at
        // all.
        display.firstOpenDone = 0;
        ASSERT_TRUE(openGlide());
        // The unload also lets the next row copy its variant over this file.
        EXPECT_EQ(splashCalls(), "load;unload;") << "freed again, nothing called";
        // The entries are not reset between rows. The second row expects splashEntry to be NULL
        // after the first row set it, so a failed lookup must overwrite the old pointer.
        EXPECT_EQ(splashInitEntry != NULL, r.init);
        EXPECT_EQ(splashEntry != NULL, r.splash);
        EXPECT_EQ(deviceCreationCalls.size(), 1u);
        EXPECT_FALSE(GetModuleHandleA("3dfxSpl2.dll"));
        grSstWinClose();
    }
}

TEST_F(SplashTest, WithoutTheLibraryOnlyLogsAndOpensOnce)
{
    // Without the extra search folder no 3dfxSpl2.dll is found; the variants beside the program
    // have other names.
    SetDllDirectoryA(NULL);
    prepareLogFolder();
    callLogEnabled = 1;
    grSplash(0, 0, 640, 480, 0);
    EXPECT_EQ(readLogLines(), std::vector<std::string>({"grSplash()"}));
    EXPECT_FALSE(splashInitEntry || splashEntry || splashShutdownEntry);
    ASSERT_TRUE(openGlide());
    EXPECT_EQ(deviceCreationCalls.size(), 1u);
    EXPECT_EQ(display.firstOpenDone, 1);
}

TEST_F(SplashTest, FailedRepeatedOpenFailsTheFirstWithLoggingPutBack)
{
    installSplash("splash_full");
    prepareLogFolder();
    callLogEnabled = 1;
    // The first creation succeeds and the repeat after the splash is refused, so the failure falls
    // inside the unlogged part.
    scriptedDeviceResults = {D3D_OK, D3DERR_NOTAVAILABLE};
    EXPECT_FALSE(openGlide());
    EXPECT_EQ(callLogEnabled, 1u);
    EXPECT_EQ(deviceCreationCalls.size(), 2u);
    EXPECT_FALSE(display.d3dDevice);
    std::vector<std::string> lines = readLogLines();
    EXPECT_EQ(countOf(lines, "DEVTRUE"), 0u);
    EXPECT_EQ(countOf(lines, "DEVFALSE ERR=8876086A"), 0u) << "the repeated open logs nothing";
    ASSERT_FALSE(lines.empty());
    // This is the first open's own swap. Nothing follows it, because the refused repeat ran
    // unlogged and the outer open adds no result line.
    EXPECT_EQ(lines.back(), "grBufferSwap()");
}
