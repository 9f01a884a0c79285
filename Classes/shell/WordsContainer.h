#pragma once
// The asset-name constants (BUBBLE_BLUE, GAMEMAIN_LAUNCHER, ...) come with this header;
// they are listed in AssetNames.def.
#include "shell/AssetNames.h"

class WordsContainer {
 public:
  // Fixes the play-area offsets for the design size in force. The asset names are
  // constants and need no setting up.
  static void wordsContainer();
};
