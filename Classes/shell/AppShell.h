#pragma once
// The entry points a host calls (the desktop host and the Android bridge alike).
#include <cstdint>

// Renderer initialisation with the surface size in pixels: the first call runs the
// start-up sequence; later calls (the surface was recreated) only restore resources.
void appRendererInit(int width, int height);
// The application goes to the background / comes back.
void appEnterBackground();
void appEnterForeground();
// Hosts that replay scripts fix the seed instead of seeding from the clock.
void appFixSeed(uint64_t seed);
bool appStarted();
