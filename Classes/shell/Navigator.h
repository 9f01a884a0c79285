#pragma once
// Where the player can be, and the one place that knows how to get there.
//
// Scenes are left through a fresh loading scene: the leaving screen records itself
// (currScene) and goes to Screen::Loading, whose first frame asks afterLoading()
// where to forward. Dialogs are layers over the running scene and are opened by
// that scene, not routed here.
//
// A new screen: its files, one value below, and one line in makeScene().
#include <optional>

namespace eng {
class Scene;
}

enum class Screen {
  Loading,   // the maker's logo; the transit between play and the menus
  Title,     // HelloWorld
  LevelMap,  // LevelSelect
  Play,      // GameMain
  Pets,      // the aquarium, reached from the level map
};

namespace nav {

// Records that the player is on `screen`: the loading scene forwards by it and
// dialogs opened from several places (shop, help) read it. The loading scene
// itself is never recorded.
void enter(Screen screen);
// The screen last recorded; nothing when the stored value names none.
std::optional<Screen> current();

// Where a loading scene forwards to after `from`; nothing means it stays.
std::optional<Screen> afterLoading(std::optional<Screen> from);

// A new scene for `screen` (nullptr if it could not be built).
eng::Scene* makeScene(Screen screen);
// Makes the scene of `screen` and has the director run it in place of the running one.
void go(Screen screen);

// Whether level's table lays out a bubble to play (loading it; a refusal is logged).
// Ask before spending anything on a level.
bool playable(int level);

// Loads a level's table, makes it the current level and goes to the play scene. A
// table that lays out no bubble is refused (one log line, nothing stored): the player
// goes back to the level map instead, and it returns false.
bool openLevel(int level);

}  // namespace nav
