/*
 * Keeps the window's position, size and fullscreen flag in a settings store and adapts them to the
 * displays present. A placement from loadPlacement() has passed range checks but may lie off every
 * display, which is what fitToDisplays() settles.
 */
#include "WindowPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The store's keys.
constexpr const char* kX = "x";
constexpr const char* kY = "y";
constexpr const char* kWidth = "width";
constexpr const char* kHeight = "height";
constexpr const char* kFullscreen = "fullscreen";

constexpr int kMinSide = 16, kMaxSide = 16384;
// A window must show at least this much of itself on a display to stay there.
constexpr int kMinShown = 64;

// The length two spans share, or 0 when they are apart. A window spanning 0 to 800 and a display
// from 750 share 50, less than kMinShown.
float overlap(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0)); }
}  // namespace

std::string defaultConfigDir() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/coralune";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/coralune";
  return "coralune-config";
}

std::optional<WindowPlacement> loadPlacement(const eng::Settings& store) {
  // Any missing number rejects the whole placement; the fullscreen flag is not required.
  for (const char* key : {kX, kY, kWidth, kHeight})
    if (!store.has(key)) return std::nullopt;
  WindowPlacement p{store.getInt(kX), store.getInt(kY), store.getInt(kWidth), store.getInt(kHeight),
                    store.getBool(kFullscreen)};
  if (p.width < kMinSide || p.height < kMinSide || p.width > kMaxSide || p.height > kMaxSide) return std::nullopt;
  if (std::abs(p.x) > 4 * kMaxSide || std::abs(p.y) > 4 * kMaxSide) return std::nullopt;
  return p;
}

bool driverPlacesWindows(std::string_view videoDriver) { return videoDriver != "wayland"; }

void storePlacement(eng::Settings& store, const WindowPlacement& p) {
  store.setInt(kX, p.x);
  store.setInt(kY, p.y);
  store.setInt(kWidth, p.width);
  store.setInt(kHeight, p.height);
  store.setBool(kFullscreen, p.fullscreen);
  store.flush();
}

// The first display in the list that shows at least kMinShown both across and down wins, even if a
// later one shows more. With no displays the placement comes back unchanged.
WindowPlacement fitToDisplays(WindowPlacement p, const std::vector<eng::Rect>& displays) {
  if (displays.empty()) return p;
  const eng::Rect* home = nullptr;
  for (const eng::Rect& d : displays) {
    float w = overlap(static_cast<float>(p.x), static_cast<float>(p.x + p.width), d.minX(), d.maxX());
    float h = overlap(static_cast<float>(p.y), static_cast<float>(p.y + p.height), d.minY(), d.maxY());
    if (w >= kMinShown && h >= kMinShown) {
      home = &d;
      break;
    }
  }
  const bool stays = home != nullptr;
  if (!home) home = &displays.front();
  // The inner max keeps clamp's upper bound from falling below its lower one on a tiny display.
  p.width = std::clamp(p.width, kMinSide, std::max(kMinSide, static_cast<int>(home->size.width)));
  p.height = std::clamp(p.height, kMinSide, std::max(kMinSide, static_cast<int>(home->size.height)));
  if (!stays) {
    // Uses the size already clamped: 800 wide on a 1920 display starting at 0 gives x = 560.
    p.x = static_cast<int>(home->minX() + (home->size.width - p.width) / 2);
    p.y = static_cast<int>(home->minY() + (home->size.height - p.height) / 2);
  }
  return p;
}
