#pragma once
// Where the window was and how big, kept between runs in the player's config folder
// (not in the progress store: it belongs to this desktop, not to the player's game).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/storage/Settings.h"

struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
};

// $XDG_CONFIG_HOME/coralune, else ~/.config/coralune.
std::string defaultConfigDir();

// What the store remembers; nothing when it holds no whole, sane placement.
std::optional<WindowPlacement> loadPlacement(const eng::Settings& store);
// Writes and flushes it.
void storePlacement(eng::Settings& store, const WindowPlacement& p);

// Whether SDL's video driver can put a window where the program asks. Wayland
// cannot (and SDL reports back whatever position it was asked for), so there the
// position is neither restored nor read back: the one remembered is kept as it was.
bool driverPlacesWindows(std::string_view videoDriver);

// A remembered placement on the displays there are now (their usable areas, the
// first the primary): kept where it is if enough of it shows on one of them, else
// centred on the primary; never larger than the display it lands on.
WindowPlacement fitToDisplays(WindowPlacement p, const std::vector<eng::Rect>& displays);
