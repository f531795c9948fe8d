// Helpers shared by the Windows tests: load the DLL as a program does, call
// exports by their decorated names, read the call log and set the settings.
#ifndef GLIDE2X_TESTS_GLIDE_TEST_H
#define GLIDE2X_TESTS_GLIDE_TEST_H

#include <windows.h>
#include <stdint.h>
#include <string>
#include <vector>
#include <gtest/gtest.h>

// Loads glide2x.dll by name; logging on when asked (before the load, since the
// library decides at process attach).
HMODULE loadGlide(bool withLog = false);

// The export under its decorated name, or null.
void *glideExport(HMODULE dll, const char *decoratedName);

template <class F> F glideFunction(HMODULE dll, const char *decoratedName)
{
    return reinterpret_cast<F>(glideExport(dll, decoratedName));
}

// Calls a stdcall function with 32-bit arguments and reports how many bytes
// the callee left on the stack (negative: it popped too many). A function
// returning a float leaves it on the x87 stack, which floatResult pops.
uint32_t callStdcall(void *function, const std::vector<uint32_t> &args, int *imbalance,
                     bool floatResult = false);

// Every name in the DLL's export table.
std::vector<std::string> exportedNames(HMODULE dll);

// The call log: where it lives inside the test's E: drive, and its lines.
void prepareLogFolder();
std::vector<std::string> readLogLines(bool *exists = nullptr);
void removeLog();

// The settings key under HKEY_CURRENT_USER.
void clearSettings();
void setSettingString(const char *name, const std::string &value);
void setSettingRaw(const char *name, DWORD type, const void *data, DWORD size);

uint32_t floatBits(float value);

#endif
