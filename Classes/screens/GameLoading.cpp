#include "screens/GameLoading.h"

#include <optional>

#include "data/DataManager.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Navigator.h"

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
  // A scene asked for before this first frame (the host opening a level straight
  // away) goes ahead; forwarding as well would build a second scene over it.
  if (eng::Director::instance().hasPendingScene()) return;
  std::optional<Screen> from = nav::current();
  if (from == Screen::Title && bFirstLoad) {
    // The process has just started: the first-run work, then the finish check
    // moves on to the title screen.
    ready = true;
    getDataManager()->initOnFirstRun();
  } else if (std::optional<Screen> to = nav::afterLoading(from)) {
    nav::go(*to);
  }
}

void GameLoading::finishCheck() {
  if (!ready) {
    scheduleOnce(kFinishCheck, kCheckInterval, [this](float) { finishCheck(); });
    return;
  }
  nav::go(Screen::Title);
  ready = true;
  bFirstLoad = false;
}

void GameLoading::dumpState(eng::JsonObject& out) const { out.add("ready", ready); }
