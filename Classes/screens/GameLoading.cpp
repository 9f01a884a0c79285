#include "screens/GameLoading.h"

#include <algorithm>

#include "HelloWorldScene.h"
#include "data/DataManager.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "shell/AppShell.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"

namespace {
const char* const kFinishCheck = "finishCheck";
constexpr float kCheckInterval = 0.5f;
}  // namespace

GameLoading* GameLoading::create() {
  auto* scene = make<GameLoading>();
  scene->init();
  return scene;
}

void GameLoading::init() {
  // Without the logo the scene still forwards as it should: an empty screen for a moment.
  if (auto* logo = eng::Sprite::create(COMPANY_LOGO)) {
    eng::Size vis = eng::Director::instance().visibleSize();
    logo->setPosition(vis.width / 2, vis.height / 2);
    addChild(logo);
  }
  ready = false;
}

void GameLoading::onEnterTransitionDidFinish() {
  eng::Scene::onEnterTransitionDidFinish();
  scheduleUpdate();
  if (bFirstLoad) scheduleOnce(kFinishCheck, kCheckInterval, [this](float) { finishCheck(); });
}

void GameLoading::update(float) {
  unscheduleUpdate();
  switch (currScene) {
    case 0:
      if (bFirstLoad) {
        ready = true;
        getDataManager()->initOnFirstRun();
      } else {
        goToLevelMap();  // play was pressed on the title screen
      }
      break;
    case 1:
      goToLevelMap();  // back from a level
      break;
    case 3:
      eng::Director::instance().replaceScene(HelloWorld::scene());
      break;
    default:
      break;  // any other value stays
  }
}

void GameLoading::goToLevelMap() {
  // The level map is not part of the game yet. Until it is, going to the map opens
  // the player's level (the next one after "next"), so play always leads somewhere.
  DataManager* dm = getDataManager();
  int level = dm->getLevel();
  if (nLevelState == 1) {
    nLevelState = 0;
    level = std::min(level + 1, dm->getUnlockLevel());
  }
  appOpenLevel(std::clamp(level, 1, DataManager::kLevelCount));
}

void GameLoading::finishCheck() {
  if (!ready) {
    scheduleOnce(kFinishCheck, kCheckInterval, [this](float) { finishCheck(); });
    return;
  }
  eng::Director::instance().replaceScene(HelloWorld::scene());
  ready = true;
  bFirstLoad = false;
}

void GameLoading::dumpState(eng::JsonObject& out) const { out.add("ready", ready); }
