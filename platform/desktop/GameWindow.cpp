/*
 * Opens the game's SDL window from the stored placement and writes that placement back when
 * fullscreen is toggled and when the window closes. Between those, move and resize events keep
 * normal_ at the last geometry the window had while neither fullscreen, maximized nor minimized,
 * so that is what gets stored whatever state the window ends in.
 */
#include "GameWindow.h"

#include <SDL_image.h>

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/video/SdlRenderer.h"

namespace {
constexpr const char* kTitle = "Coralune";
// Smaller than this the board cannot be made out.
constexpr int kMinSide = 160;

std::vector<eng::Rect> usableDisplays() {
  std::vector<eng::Rect> out;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    // Falls back to the display's full bounds when its usable area cannot be had; a display that
    // gives neither is left out.
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
      out.emplace_back(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                       static_cast<float>(r.h));
  }
  return out;
}

void setIcon(SDL_Window* w, const std::string& file) {
  if (file.empty()) return;
  SDL_Surface* icon = IMG_Load(file.c_str());
  if (!icon) {
    eng::log("coralune: no window icon (%s)", IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(w, icon);
  SDL_FreeSurface(icon);
}
}  // namespace

GameWindow::GameWindow(const Request& r) {
  placementStore_.open(r.placementFile);
  std::optional<WindowPlacement> remembered = loadPlacement(placementStore_);
  const char* driver = SDL_GetCurrentVideoDriver();
  placeable_ = driverPlacesWindows(driver ? driver : "");
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = r.width, height = r.height;
  if (remembered) {
    const WindowPlacement fitted = fitToDisplays(*remembered, usableDisplays());
    // Where the window cannot be placed, the remembered position waits for a desktop that can.
    normal_.x = remembered->x;
    // With normal_ seeded here and followPlacement() leaving the position alone when the window
    // cannot be placed, store() writes the old position back unchanged.
    normal_.y = remembered->y;
    if (placeable_) {
      x = fitted.x;
      y = fitted.y;
    }
    if (!r.sizeGiven) {
      width = fitted.width;
      height = fitted.height;
    }
  }
  window_ = SDL_CreateWindow(kTitle, x, y, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | eng::windowFlagsForRenderer());
  if (!window_) {
    std::fprintf(stderr, "coralune: cannot open a window: %s\n", SDL_GetError());
    return;
  }
  setIcon(window_, r.iconFile);
  SDL_SetWindowMinimumSize(window_, kMinSide, kMinSide);
  // Records the real windowed geometry before any switch to fullscreen, so normal_ has a size even
  // if no window event ever arrives.
  followPlacement();
  // Fullscreen comes back as the player left it, unless a size was asked for.
  if (remembered && remembered->fullscreen && !r.sizeGiven) toggleFullscreen();
}

GameWindow::~GameWindow() {
  // A window that never opened stores nothing, so the kept placement survives the failure.
  if (!window_) return;
  store();
  SDL_DestroyWindow(window_);
}

bool GameWindow::isFullscreen() const {
  // The desktop fullscreen flag contains the plain fullscreen bit, so this test is true for either
  // kind.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::toggleFullscreen() {
  // Taken before the switch, since followPlacement() ignores a window that is already fullscreen.
  if (!isFullscreen()) followPlacement();
  if (SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    eng::log("coralune: fullscreen failed: %s", SDL_GetError());
  store();
}

bool GameWindow::isFullscreenKey(const SDL_KeyboardEvent& k) {
  if (k.repeat) return false;
  return k.keysym.sym == SDLK_F11 ||
         ((k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT));
}

void GameWindow::followPlacement() {
  const Uint32 f = SDL_GetWindowFlags(window_);
  if (f & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
    return;
  if (placeable_) SDL_GetWindowPosition(window_, &normal_.x, &normal_.y);
  SDL_GetWindowSize(window_, &normal_.width, &normal_.height);
}

void GameWindow::windowEvent(const SDL_WindowEvent& e) {
  if (e.event == SDL_WINDOWEVENT_MOVED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED) followPlacement();
}

void GameWindow::store() {
  WindowPlacement p = normal_;
  p.fullscreen = isFullscreen();
  storePlacement(placementStore_, p);
}
