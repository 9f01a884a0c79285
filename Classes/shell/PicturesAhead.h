#pragma once
// The pictures of the screens and dialogs the player may open next from a screen,
// most likely first: what the window decodes ahead while the player is still here.
// Only the big ones are named (bitmap fonts, backgrounds, panels): a small button
// decodes within a fraction of a frame.
#include <string>
#include <vector>

#include "shell/Navigator.h"

std::vector<std::string> picturesAhead(Screen from);
