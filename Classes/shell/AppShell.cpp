#include "shell/AppShell.h"


#include "data/DataManager.h"
#include "data/csvManager.h"
#include "play/GameMain.h"

#include <ctime>
#include <sstream>

#include "engine/assets/FileUtils.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/storage/Settings.h"
#include "screens/GameLoading.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/HostBridge.h"
#include "shell/LoadOnce.h"
#include "shell/ScreenFit.h"

namespace {
bool gStarted = false;
bool gSeedFixed = false;
uint64_t gSeed = 0;
}  // namespace

void appFixSeed(uint64_t seed) {
  gSeedFixed = true;
  gSeed = seed;
}

uint64_t appStartSeed() { return gSeedFixed ? gSeed : static_cast<uint64_t>(std::time(nullptr)); }

bool appStarted() { return gStarted; }

void appRendererInit(int width, int height) {
  auto& director = eng::Director::instance();
  if (gStarted) {
    // The surface was recreated: textures live in the engine's cache, not in the
    // surface, so only the view is fitted again.
    director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return;
  }
  gStarted = true;
  eng::Random::seed(appStartSeed());
  director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
  eng::Size frame = director.frameSize();
  eng::Size design = designResolutionFor(frame.width, frame.height);
  curLanguage = 4;
  eng::FileUtils::instance().setSearchPaths({"res-id"});
  director.setDesignResolution(design.width, design.height);
  LoadOnce::startLoad();
  Helper::timeCompareForLife();
  Helper::saveTime();
  // The frame interval is the engine's fixed step of 1/60 s; there is no
  // statistics display to hide.
  director.runWithScene(GameLoading::create());
}

void appEnterBackground() {
  eng::Director::instance().pause();
  eng::Audio::instance().pauseMusic();
  Helper::saveTime();
  // The host may end the process while it is in the background.
  eng::Settings::instance().sync();
}

void appEnterForeground() {
  eng::Director::instance().resume();
  eng::Audio::instance().resumeMusic();
  Helper::timeCompareForLife();
}

std::string appDumpState() {
  std::ostringstream o;
  o << "\"currScene\":" << currScene << ",\"bFirstLoad\":" << (bFirstLoad ? "true" : "false")
    << ",\"curLanguage\":" << curLanguage << ",\"OFFSET_X\":" << OFFSET_X << ",\"OFFSET_Y\":" << OFFSET_Y
    << ",\"winSize_Width\":" << winSize_Width << ",\"winSize_Height\":" << winSize_Height
    << ",\"musicState\":" << (musicState ? "true" : "false") << ",\"soundState\":" << (soundState ? "true" : "false")
    << ",\"currLife\":" << currLife << ",\"currTime\":" << currTime << ",\"notifications\":[";
  bool first = true;
  for (const HostNotification& n : takeHostNotifications()) {
    o << (first ? "" : ",") << "[" << n.code << "," << n.a << "," << n.b << "]";
    first = false;
  }
  o << "]";
  return o.str();
}

void appOpenLevel(int level) {
  getDataManager()->setLevel(level);
  currLevel = level;
  CsvManager::GetInst()->loadCsvByLevel(level);
  eng::Director::instance().replaceScene(GameMain::scene());
}
