#include "shell/Navigator.h"

#include <string>

#include "HelloWorldScene.h"
#include "data/DataManager.h"
#include "data/csvManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "play/GameMain.h"
#include "screens/GameLoading.h"
#include "screens/LevelSelect.h"
#include "screens/Pets.h"
#include "shell/Globals.h"
#include "shell/PicturesAhead.h"

namespace {

// The values currScene takes for the screens that record themselves.
struct SceneCode {
  Screen screen;
  int code;
};
constexpr SceneCode kSceneCodes[] = {
    {Screen::Title, 0},
    {Screen::Play, 1},
    {Screen::LevelMap, 3},
};

// Where a loading scene leads after each screen.
struct Forward {
  Screen from, to;
};
constexpr Forward kAfterLoading[] = {
    {Screen::Title, Screen::LevelMap},  // play on the title screen
    {Screen::Play, Screen::LevelMap},   // a level was left
    {Screen::LevelMap, Screen::Title},  // back on the map
};

// Loads a level's table and makes it the current level. A table that lays out no
// bubble (missing, empty, header only) would open a board that can never be won: it
// is refused with a log line, and nothing is stored.
bool loadLevel(int level) {
  if (!nav::playable(level)) return false;
  getDataManager()->setLevel(level);
  currLevel = level;
  return true;
}

}  // namespace

namespace nav {

void enter(Screen screen) {
  for (const SceneCode& c : kSceneCodes)
    if (c.screen == screen) currScene = c.code;
}

std::optional<Screen> current() {
  for (const SceneCode& c : kSceneCodes)
    if (c.code == currScene) return c.screen;
  return std::nullopt;
}

std::optional<Screen> afterLoading(std::optional<Screen> from) {
  for (const Forward& f : kAfterLoading)
    if (from == f.from) return f.to;
  return std::nullopt;
}

eng::Scene* makeScene(Screen screen) {
  switch (screen) {
    case Screen::Loading: return GameLoading::create();
    case Screen::Title: return HelloWorld::scene();
    case Screen::LevelMap: return LevelSelect::scene();
    case Screen::Play: return GameMain::scene();
    case Screen::Pets: return Pets::scene();
  }
  return nullptr;
}

void go(Screen screen) {
  eng::Scene* scene = makeScene(screen);
  if (!scene) {
    eng::log("Navigator: screen %d could not be built; staying", static_cast<int>(screen));
    return;
  }
  eng::Director::instance().runWithScene(scene);
  // Built: what it shows is loaded, and the worker starts on what may come next.
  lookAhead(screen);
}

bool playable(int level) {
  CsvManager::GetInst()->loadCsvByLevel(level);
  if (CsvManager::GetInst()->getCsvLevel()->hasBubble()) return true;
  eng::logProblem("level without bubbles", std::to_string(level), "Navigator: level %d has no bubble to play; not opened",
                  level);
  return false;
}

bool openLevel(int level) {
  if (loadLevel(level)) {
    go(Screen::Play);
    return true;
  }
  go(Screen::LevelMap);
  return false;
}

}  // namespace nav
