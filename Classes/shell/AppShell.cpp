/*
 * Connects a host to the game: start-up, moves to the background and back, launcher input and
 * state dumps pass through these free functions. Choices a host makes beforehand, such as seed and
 * language, wait in file-level variables until appRendererInit reads them on its first call. Pet
 * choices are read later, whenever appPetsForPlay is asked. Launcher calls go to the shared
 * GameMain and do nothing when there is none.
 */
#include "shell/AppShell.h"

#include <ctime>

#include "data/DataManager.h"
#include "play/GameMain.h"

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/storage/Settings.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/HostBridge.h"
#include "shell/LoadOnce.h"
#include "shell/Navigator.h"
#include "shell/ScreenFit.h"

namespace {
bool gStarted = false;
bool gSeedFixed = false;
uint64_t gSeed = 0;
// Unset means the player's stored choice; a set but empty list means playing with no pets.
std::optional<std::vector<PetRules::PetPick>> gChosenPets;
std::optional<int> gLanguage;
}  // namespace

void appFixSeed(uint64_t seed) {
  gSeedFixed = true;
  gSeed = seed;
}

// Without a fixed seed each call reads the system time anew, so two calls can give different
// values.
uint64_t appStartSeed() { return gSeedFixed ? gSeed : static_cast<uint64_t>(std::time(nullptr)); }

bool appStarted() { return gStarted; }

// Matches the whole code exactly: "en" gives 2, but "EN" or "en-US" gives nothing.
std::optional<int> appLanguageForCode(std::string_view code) {
  if (code == "zh") return 1;
  if (code == "en") return 2;
  if (code == "th") return 3;
  if (code == "id" || code == "in") return 4;
  return std::nullopt;
}

void appSetClock(std::function<long long()> clock) { Helper::setClock(std::move(clock)); }

// Takes effect only if called before the first appRendererInit, which copies the choice into
// curLanguage.
void appChooseLanguage(int language) { gLanguage = language; }

int appStartLanguage() { return gLanguage.value_or(4); }

void appRendererInit(int width, int height) {
  auto& director = eng::Director::instance();
  if (gStarted) {
    // The surface was recreated: textures live in the engine's cache, not in the
    // surface, so only the view is fitted again.
    director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return;
  }
  // Set before the rest of start-up, so seeding, loading and the switch to the loading scene
  // happen once per process.
  gStarted = true;
  eng::Random::seed(appStartSeed());
  // The frame size has to be set before it is read back to work out the design resolution.
  director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
  eng::Size frame = director.frameSize();
  eng::Size design = designResolutionFor(frame.width, frame.height);
  curLanguage = appStartLanguage();
  // The language's own folder holds its pictures with words ("res-id" for the
  // Indonesian set at start-up); everything else lies in the folder itself.
  eng::FileUtils::instance().setSearchPaths({assets::languageFolder(curLanguage)});
  director.setDesignResolution(design.width, design.height);
  LoadOnce::startLoad();
  // The comparison comes before the new save, which would otherwise replace the time it is
  // measured against.
  Helper::timeCompareForLife();
  Helper::saveTime();
  // The frame interval is the engine's fixed step of 1/60 s; there is no
  // statistics display to hide.
  nav::go(Screen::Loading);
}

void appEnterBackground() {
  eng::Director::instance().pause();
  eng::Audio::instance().pauseMusic();
  // Saved before the sync below, so that the snapshot is among the settings written out.
  Helper::saveTime();
  // The host may end the process while it is in the background.
  eng::Settings::instance().sync();
}

void appEnterForeground() {
  eng::Director::instance().resume();
  eng::Audio::instance().resumeMusic();
  Helper::timeCompareForLife();
  // There is a GameMain only during play; on other screens nothing needs pausing.
  if (GameMain* game = GameMain::sharedGameMain()) game->pauseOnReturn();
}

void appDumpState(eng::JsonObject& out) {
  out.add("currScene", currScene)
      .add("bFirstLoad", bFirstLoad)
      .add("curLanguage", curLanguage)
      .add("OFFSET_X", OFFSET_X)
      .add("OFFSET_Y", OFFSET_Y)
      .add("winSize_Width", winSize_Width)
      .add("winSize_Height", winSize_Height)
      .add("musicState", musicState)
      .add("soundState", soundState)
      .add("currLife", currLife)
      .add("currTime", currTime);
  eng::JsonArray sent;
  // Taking the notifications also empties the queue, so a dump changes state: a second one
  // straight after lists none of these again.
  for (const HostNotification& n : takeHostNotifications()) sent.add(eng::JsonArray{n.code, n.a, n.b});
  out.add("notifications", sent);
}

void appKeepEveryAsset() {
  // Cuts the path after its last slash, so "a/b.plist" gives "a/". Only plists under that folder
  // are parsed as effects; sprite sheets elsewhere share the extension.
  const std::string effects = AIR_PLIST.substr(0, AIR_PLIST.rfind('/') + 1);
  for (const std::string& name : assets::listedFiles()) {
    if (name.ends_with(".png") || name.ends_with(".jpg")) {
      eng::TextureCache::instance().get(name);
    } else if (name.starts_with(effects) && name.ends_with(".plist")) {
      // The parsed result is dropped; the call is made for what the loader keeps.
      eng::ParticleConfig config;
      eng::ParticleSystem::loadConfig(name, config);
    } else if (name.ends_with(".fnt")) {
      // Font pages are named inside the font, so they are fetched through it as well as by the
      // picture branch.
      if (const auto font = eng::BitmapFontCache::instance().get(name))
        for (const std::string& page : font->pageAssets) eng::TextureCache::instance().get(page);
    }
  }
  // Comes last so that it covers the textures loaded above.
  eng::TextureCache::instance().keepLoaded();
}

void appOpenLevel(int level) { nav::openLevel(level); }

void appTurnLauncher(float degrees) {
  if (GameMain* play = GameMain::sharedGameMain()) play->turnLauncher(degrees);
}

void appFireLauncher() {
  if (GameMain* play = GameMain::sharedGameMain()) play->fireLauncher();
}

void appSwapLauncher() {
  if (GameMain* play = GameMain::sharedGameMain()) play->swapLauncher();
}

void appChoosePets(std::optional<std::vector<PetRules::PetPick>> picks) { gChosenPets = std::move(picks); }

// levels is indexed by pet id, so a host's pick must carry an id from 0 to kPetCount - 1.
// pickLevel settles the level of each pick from the pick itself and the player's stored level.
std::vector<PetRules::PetPick> appPetsForPlay() {
  DataManager* data = getDataManager();
  std::vector<int> levels;
  for (int id = 0; id < DataManager::kPetCount; ++id) levels.push_back(data->getFishLevelById(id));
  if (!gChosenPets) return PetRules::activePets(data->getFishActive(), levels);
  std::vector<PetRules::PetPick> picks;
  for (const PetRules::PetPick& p : *gChosenPets)
    picks.push_back({p.id, PetRules::pickLevel(p, levels[static_cast<size_t>(p.id)])});
  return picks;
}
