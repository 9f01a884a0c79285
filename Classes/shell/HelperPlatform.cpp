// Helper: notifications to the host, sound effects and the two audio switches.
#include "data/SettingsKeys.h"
#include "engine/audio/Audio.h"
#include "engine/storage/Settings.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/HostBridge.h"
#include "shell/WordsContainer.h"

void Helper::CallPlatform(eng::Node*, int code, int a, int b) { sendHostNotification(code, a, b); }

// The switch is read at each call, so a change of soundState applies from the next effect on.
void Helper::playEffect(const std::string& file) {
  if (soundState) eng::Audio::instance().playEffect(file, false);
}

void Helper::switchSound(eng::MenuItemToggle* toggle) {
  // Clicked first: heard when switching off, not when switching on.
  playEffect(AUDIOS_CLICK);
  // soundState still holds the old value here: on (true) selects index 1, the off picture.
  // Flipping it first would show the wrong state.
  if (toggle) toggle->setSelectedIndex(soundState ? 1 : 0);
  soundState = !soundState;
  auto& s = eng::Settings::instance();
  s.setBool(storeKey::kSound, soundState);
  s.flush();
}

// The click depends on soundState, not musicState, so it is heard both ways while effects are on.
void Helper::switchMusic(eng::MenuItemToggle* toggle) {
  playEffect(AUDIOS_CLICK);
  auto& audio = eng::Audio::instance();
  if (musicState) {
    if (toggle) toggle->setSelectedIndex(1);
    musicState = false;
    audio.stopMusic();
  } else {
    if (toggle) toggle->setSelectedIndex(0);
    musicState = true;
    audio.playMusic(AUDIOS_BG, true);
  }
  // Stored after the branch, so the value written is the new state.
  auto& s = eng::Settings::instance();
  s.setBool(storeKey::kMusic, musicState);
  s.flush();
}
