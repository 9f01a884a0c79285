#pragma once
// The SDL_Renderer back end, for hosts (not for game code).
#include <memory>
#include <string>

#include "engine/video/Renderer.h"

struct SDL_Window;

namespace eng {

// Draws into a window: accelerated when the system offers it, software otherwise.
// nullptr when neither works.
std::unique_ptr<Renderer> createWindowRenderer(SDL_Window* window, bool vsync);
// Draws into memory with SDL's software renderer; needs no display at all.
std::unique_ptr<Renderer> createSoftwareRenderer(int width, int height);
// Which SDL render driver is in use ("opengl", "software", ...).
std::string rendererName(const Renderer& r);

}  // namespace eng
