// Checked platform calls made to fail on demand, under the library and on
// Wine's real device: the window open's seams, the device's methods, and the
// methods of every texture and surface made through the seams (a private copy
// of their method table is put in front of each, as device_hooks.h does for
// one device). Every failable call is numbered as it happens; the mode says
// which of them fail. Textures and surfaces made through the seams are counted
// while they live, so a test sees one the library forgot to release.
#ifndef GLIDE2X_TESTS_FAULT_INJECTION_H
#define GLIDE2X_TESTS_FAULT_INJECTION_H

#include <windows.h>
#include <d3d9.h>

enum InjectionMode {
    INJECT_OFF,    // nothing fails; calls are still numbered
    INJECT_NTH,    // only the call numbered failAt fails
    INJECT_RANDOM, // each call fails with a chance of 1 in oneIn
};

enum { INJECTION_NAMES_KEPT = 512 };

struct InjectionState {
    InjectionMode mode;
    long calls;          // failable calls so far
    long failAt;         // for INJECT_NTH
    unsigned oneIn;      // for INJECT_RANDOM
    unsigned random;     // its generator's state
    long injected;       // failures handed out
    const char *lastName; // the call made last
    // The call that failed last since the reset, by number and name (0 and
    // "" for none): a sweep sees that the call it meant to fail was reached.
    long failedAt;
    const char *failedName;
    // The names of the first calls since the reset, names[n - 1] for call n.
    const char *names[INJECTION_NAMES_KEPT];
    long liveTextures, liveSurfaces, liveDevices;
    long messageBoxes;   // dialogs dismissed by the hook
};

extern InjectionState injection;

// Puts the failing stand-ins into displayPlatform (sleep becomes a no-op
// that is recorded, the wallpaper broadcast is dropped) and a hook that
// dismisses any dialog box of this thread, so no failure path can block.
void installFaultInjection();
void removeFaultInjection();

// Starts numbering afresh in the given mode.
void resetInjection(InjectionMode mode, long failAt = 0, unsigned oneIn = 0, unsigned seed = 1);

// The device textures the library holds by its own records, to compare with
// injection.liveTextures.
long texturesHeld();

#endif
