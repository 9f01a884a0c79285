#pragma once
// The SDL_Renderer back end, for hosts (not for game code).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/video/Renderer.h"

struct SDL_Window;

namespace eng {

// Draws into a window, with what the machine does best: SDL's accelerated renderer on a
// real graphics chip; without one (OpenGL would only be Mesa drawing on the processor,
// in many threads) our software renderer, which shows only what changed and loads no
// OpenGL at all. SDL_RENDER_DRIVER, when set, asks for SDL's renderer by that name.
// nullptr when nothing works.
std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window, bool vsync);
// SDL's renderer for a window, accelerated when available (software otherwise).
std::unique_ptr<Renderer> createSdlWindowRenderer(SDL_Window* window, bool vsync);
// Our software renderer into memory; needs no display at all.
std::unique_ptr<Renderer> createSoftwareRenderer(int width, int height);
// Whether the machine has a graphics chip of its own to draw with.
bool hasGraphicsChip();
// SDL window flags the window wants from the start for createWindowRenderer's choice:
// SDL would otherwise remake (and map again) a window for OpenGL.
uint32_t windowFlagsForRenderer();
// Which SDL render driver is in use ("opengl", "software", ...).
std::string rendererName(const Renderer& r);

}  // namespace eng
