// The window open's call log through the loaded DLL, as a program sees it:
// its diagnostic lines, the entry points it calls, in order. The setters the
// state replay calls grow as they land, so the lines between the replay and
// the clears are only checked for what must not be among them.
#include <algorithm>
#include "glide_test.h"

namespace {

// Seven 4-byte arguments make the 28 in the exported name "_grSstWinOpen@28". A changed parameter
// list would change that name too.
typedef int(__stdcall *OpenFn)(uint32_t, int, int, int, int, int, int);
typedef void(__stdcall *VoidFn)(void);

struct Glide {
    HMODULE dll;
    OpenFn open;
    VoidFn close, shutdown;
};

// The log folder and the settings are put in order before the DLL is loaded, so nothing it reads
// can come from an earlier test.
Glide loadWithLog()
{
    prepareLogFolder();
    clearSettings();
    Glide g;
    g.dll = loadGlide(true);
    g.open = glideFunction<OpenFn>(g.dll, "_grSstWinOpen@28");
    g.close = glideFunction<VoidFn>(g.dll, "_grSstWinClose@0");
    g.shutdown = glideFunction<VoidFn>(g.dll, "_grGlideShutdown@0");
    return g;
}

// Returning TRUE continues the enumeration and FALSE ends it, so the first window of the class is
// the one reported. A class name too long for the buffer is cut at 31 characters and cannot match
// by accident.
BOOL CALLBACK findOwnWindow(HWND window, LPARAM found)
{
    char name[32];
    GetClassNameA(window, name, sizeof(name));
    if (strcmp(name, "OrveltWnd") != 0) return TRUE;
    *(HWND *)found = window;
    return FALSE;
}

// Looks at the calling thread's windows and returns NULL when none has the class, so it must run
// on the thread that called the open.
HWND ownWindow()
{
    HWND found = NULL;
    EnumThreadWindows(GetCurrentThreadId(), findOwnWindow, (LPARAM)&found);
    return found;
}

// The handle is written as a signed decimal, so one with the top bit set would appear as a
// negative number.
std::string handleLine(const char *prefix, HWND window)
{
    return prefix + std::to_string((int)(intptr_t)window);
}

// Counts whole-line matches from `from` up to but not including `to`, and stops early at the end
// of the log.
size_t countOf(const std::vector<std::string> &lines, size_t from, size_t to, const std::string &line)
{
    size_t n = 0;
    for (size_t i = from; i < to && i < lines.size(); i++) n += lines[i] == line;
    return n;
}

// The open's lines after "DEVOK" at `at`: the replay first, the two clears
// next to each other, the fog lookup, the gamma and the swap right before
// "DEVTRUE". Returns the index of
// "DEVTRUE", or lines.size() when the shape is wrong.
size_t checkOpenTail(const std::vector<std::string> &lines, size_t at)
{
    EXPECT_LT(at + 1, lines.size());
    // The ASSERT macros cannot be used in a function that returns a value, so the failed
    // expectation is followed by a return before the lines are indexed.
    if (at + 1 >= lines.size()) return lines.size();
    EXPECT_EQ(lines[at], "DEVOK");
    EXPECT_EQ(lines[at + 1], "grGlideSetState()");
    size_t end = at + 1;
    while (end < lines.size() && lines[end] != "DEVTRUE") end++;
    EXPECT_LT(end, lines.size()) << "no DEVTRUE after DEVOK";
    if (end >= lines.size()) return end;
    EXPECT_EQ(lines[end - 1], "grBufferSwap()");
    // Counts over the whole stretch from "DEVOK" to "DEVTRUE", so a stray clear or swap among the
    // replayed setters is caught as well.
    EXPECT_EQ(countOf(lines, at, end, "grBufferClear()"), 2u);
    EXPECT_EQ(countOf(lines, at, end, "grBufferSwap()"), 1u);
    size_t clear = at;
    while (clear < end && lines[clear] != "grBufferClear()") clear++;
    EXPECT_EQ(lines[clear + 1], "grBufferClear()") << "the two clears are not next to each other";
    // Then the fog lookup's 64 table-index calls, the gamma ramp, the first swap.
    std::vector<std::string> afterClears(64, "guFogTableIndexToW()");
    afterClears.push_back("grGammaCorrectionValue()");
    afterClears.push_back("grBufferSwap()");
    // An exact match of 66 lines: 64 lookups, the gamma call and the swap. The min keeps the start
    // from passing `end` when the clears sit too close to "DEVTRUE", which would make an invalid
    // range.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + std::min(clear + 2, end), lines.begin() + end), afterClears);
    EXPECT_EQ(countOf(lines, at, end, "grSplash()"), 0u) << "the splash is never logged";
    EXPECT_EQ(countOf(lines, at, end, "grSstWinOpen()"), 0u);
    EXPECT_EQ(countOf(lines, at, end, "grSstWinClose()"), 0u);
    return end;
}

std::string dump(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &l : lines) all += "  " + l + "\n";
    return all;
}

} // namespace

TEST(OpenLog, FirstOpenWithoutAWindowFromOpenToDevTrue)
{
    Glide g = loadWithLog();
    ASSERT_TRUE(g.open && g.close);
    ASSERT_EQ(g.open(0, 7, 0, 0, 0, 2, 1), 1);
    HWND own = ownWindow();
    ASSERT_TRUE(own) << "no OrveltWnd window on this thread";
    std::vector<std::string> lines = readLogLines();
    std::vector<std::string> head = {"grSstWinOpen()", "HWND=0", "HWND=NULL", "ACTIVEHWND=NULL", "CREATE OWN WINDOW",
                                     handleLine("HWNDAFTER=", own), "DEVOK"};
    ASSERT_GE(lines.size(), head.size()) << dump(lines);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head) << dump(lines);
    // The head ends with "DEVOK", so its last index, 6 here, is where the tail begins.
    size_t end = checkOpenTail(lines, head.size() - 1);
    EXPECT_EQ(end + 1, lines.size()) << "DEVTRUE is the last line\n" << dump(lines);
    g.close();
    lines = readLogLines();
    EXPECT_EQ(lines.back(), "grSstWinClose()");
}

TEST(OpenLog, SecondOpenClosesTheFirstAndUsesTheActiveWindow)
{
    Glide g = loadWithLog();
    ASSERT_EQ(g.open(0, 7, 0, 0, 0, 2, 1), 1);
    HWND own = ownWindow();
    // The log keeps growing across opens, so this length marks where the second open's lines
    // begin.
    size_t first = readLogLines().size();
    ASSERT_EQ(g.open(0, 8, 0, 0, 0, 2, 1), 1);
    std::vector<std::string> lines = readLogLines();
    // The open device is closed before the window is chosen. "ACTIVEHWND=NULL" and "CREATE OWN
    // WINDOW" are absent because the first open's window is still there and active.
    std::vector<std::string> head = {"grSstWinOpen()", "grSstWinClose()", "HWND=0", "HWND=NULL",
                                     handleLine("HWNDAFTER=", own), "DEVOK"};
    ASSERT_GE(lines.size(), first + head.size()) << dump(lines);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + first, lines.begin() + first + head.size()), head)
        << dump(lines);
    size_t end = checkOpenTail(lines, first + head.size() - 1);
    EXPECT_EQ(end + 1, lines.size()) << dump(lines);
    g.shutdown();
    lines = readLogLines();
    ASSERT_GE(lines.size(), 2u);
    // With a device open, the shutdown logs itself first and then goes through the close, which
    // logs its own line.
    EXPECT_EQ(lines[lines.size() - 2], "grGlideShutdown()");
    EXPECT_EQ(lines.back(), "grSstWinClose()");
}

TEST(OpenLog, PassedWindowIsLoggedAsItsHandle)
{
    Glide g = loadWithLog();
    HWND app = CreateWindowExA(0, "STATIC", "app", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    ASSERT_EQ(g.open((uint32_t)(uintptr_t)app, 7, 0, 0, 0, 2, 1), 1);
    std::vector<std::string> lines = readLogLines();
    // A passed window is used directly, so the active-window and own-window lines do not appear
    // and both handle lines name the same window.
    std::vector<std::string> head = {"grSstWinOpen()", handleLine("HWND=", app), handleLine("HWNDAFTER=", app), "DEVOK"};
    ASSERT_GE(lines.size(), head.size()) << dump(lines);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head) << dump(lines);
    g.close();
    DestroyWindow(app);
}

// Without a device the shutdown does not reach the close, so no "grSstWinClose()" line follows its
// own.
TEST(OpenLog, ShutdownWithoutDeviceOnlyLogs)
{
    Glide g = loadWithLog();
    g.shutdown();
    EXPECT_EQ(readLogLines(), std::vector<std::string>({"grGlideShutdown()"}));
}
