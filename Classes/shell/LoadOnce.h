#pragma once
// The preloader the start-up sequence runs once: asset names and play-area
// geometry, the per-process globals, and the background music by its switch.
class LoadOnce {
 public:
  // WordsContainer::wordsContainer, then resetParameters, then loadAudios.
  static void startLoad();
  // Seeds the random generator, stores the visible design size, and resets
  // bFirstLoad, currScene and the bubble radius and speed.
  static void resetParameters();
  // Reads the music and sound switches; starts or stops the background music.
  static void loadAudios();
};
