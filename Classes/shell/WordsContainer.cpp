#include "shell/WordsContainer.h"

#include "engine/core/Director.h"
#include "shell/Globals.h"

void WordsContainer::wordsContainer() {
  eng::Size vis = eng::Director::instance().visibleSize();
  int w = static_cast<int>(vis.width), h = static_cast<int>(vis.height);
  // A 480 x 720 play area centred along the longer spare dimension.
  if (static_cast<float>(h) / static_cast<float>(w) > 1.5f) {
    OFFSET_Y = (h - 720) / 2;
    OFFSET_X = 0;
  } else {
    OFFSET_X = (w - 480) / 2;
    OFFSET_Y = 0;
  }
  SCALE_FACTOR = 0.75f;
}
