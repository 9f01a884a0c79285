#pragma once
// The pictures of the screens and dialogs the player may open next, most likely
// first: in a window the texture cache decodes them on its worker while the player
// is still where they are (see eng::TextureCache::ahead). Only what makes a frame
// late is named: bitmap fonts, backgrounds, and the folders of small pictures a
// screen shows by the dozen.
#include <string>
#include <vector>

#include "shell/Navigator.h"

// What may come next once `from` is built.
std::vector<std::string> picturesAhead(Screen from);
// What may come next while a level's result or the pause dialog is up: the way out
// of the level, to the map, and what play itself may still open.
std::vector<std::string> picturesAheadOfLeavingPlay();

// Hands a list to the texture cache when it decodes ahead (in a window); headless,
// where nothing waits for a frame, the lists are not even made.
void lookAhead(std::vector<std::string> (*pictures)());
void lookAhead(Screen from);
