#include "shell/LoadOnce.h"

#include "data/SettingsKeys.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/storage/Settings.h"
#include "shell/AppShell.h"
#include "shell/Globals.h"
#include "shell/Navigator.h"
#include "shell/WordsContainer.h"

void LoadOnce::startLoad() {
  WordsContainer::wordsContainer();
  resetParameters();
  loadAudios();
}

void LoadOnce::resetParameters() {
  eng::Random::seed(appStartSeed());
  eng::Size vis = eng::Director::instance().visibleSize();
  winSize_Width = static_cast<int>(vis.width);
  winSize_Height = static_cast<int>(vis.height);
  bFirstLoad = true;
  // A process starts where the title is: the first loading scene does the
  // first-run work and then shows it.
  nav::enter(Screen::Title);
  // SCALE_FACTOR was fixed by wordsContainer.
  BUBBLE_RADIUS = 32 * SCALE_FACTOR;
  BUBBLE_SPEED = 40 * SCALE_FACTOR;
}

void LoadOnce::loadAudios() {
  const auto& s = eng::Settings::instance();
  musicState = s.getBool(storeKey::kMusic, true);
  soundState = s.getBool(storeKey::kSound, true);
  auto& audio = eng::Audio::instance();
  if (musicState) audio.playMusic(AUDIOS_BG, true);
  else audio.stopMusic();
}
