// The vendor's splash library, loaded by grSplash when it is present.
#ifndef GLIDE2X_SPLASH_H
#define GLIDE2X_SPLASH_H

#include "glide.h"

typedef FxU32(__stdcall *SplashInitFunction)(FxU32 window, FxU32 width, FxU32 height,
                                             FxU32 a, FxU32 b, FxU32 c);
typedef FxU32(__stdcall *SplashFunction)(float x, float y, float width, float height, FxU32 frame);
typedef void(__stdcall *SplashShutdownFunction)(void);

// Overwritten by every grSplash that finds the library; null at load.
extern SplashInitFunction splashInitEntry;
extern SplashFunction splashEntry;
extern SplashShutdownFunction splashShutdownEntry;   // kept, never called

#endif
