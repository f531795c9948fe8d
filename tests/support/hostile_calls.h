// The hostile caller: random sequences of calls over every export of the DLL,
// with arguments from edge pools per type and pointers to caller buffers
// fenced by inaccessible pages, on Wine's real device. A crash, a hang or a
// read or write outside a caller's buffer ends the process with the seed and
// the last calls, which replay it (same seed, that many calls).
#ifndef GLIDE2X_TESTS_HOSTILE_CALLS_H
#define GLIDE2X_TESTS_HOSTILE_CALLS_H

#include <stdint.h>
#include <string>
#include <vector>

struct HostileOptions {
    uint64_t seed;
    long calls;
    unsigned injectOneIn; // 0: no injected failures
};

struct HostileFigures {
    long calls, skippedCalls, opens, failedOpens, frames, downloads, locks, faultsInjected, messageBoxes;
    long leaks; // device objects or frame buffers still alive after the final close
    // Calls that took longer than 20 s and then returned: Wine's worker
    // thread behind a loaded machine, not a hang.
    long slowCalls;
};

// Runs the calls and closes the device at the end. Faults end the process.
HostileFigures runHostileCalls(const HostileOptions &options);

// The address of an export of the DLL by its plain name, or null when the
// DLL does not export it (yet).
void *exportedEntry(const char *name);

// Calls an export by its plain name with the words given; 0 when the DLL
// does not export it.
uint32_t callIfExported(const char *name, const std::vector<uint32_t> &args);

// Exports without a signature in the harness, and harness signatures that are
// not among the interface's 150 names: both must stay empty.
std::vector<std::string> exportsWithoutSignature();
int signatureCount();
int exportCount();

// Seed and call count from GLIDE_HOSTILE_SEED / GLIDE_HOSTILE_CALLS, for a
// replay or a soak; the defaults otherwise.
uint64_t environmentNumber(const char *name, uint64_t fallback);

#endif
