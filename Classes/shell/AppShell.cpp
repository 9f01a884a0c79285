#include "shell/AppShell.h"

#include <ctime>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nodes/Sprite.h"
#include "shell/ScreenFit.h"

namespace {
bool gStarted = false;
bool gSeedFixed = false;
uint64_t gSeed = 0;

// Shown until the loading scene exists.
eng::Scene* firstScene() {
  auto* scene = eng::Scene::create();
  eng::Size vis = eng::Director::instance().visibleSize();
  scene->addChild(eng::LayerColor::create({10, 60, 110, 255}));
  if (auto* logo = eng::Sprite::create("companylogo.png")) {
    logo->setPosition(vis.width / 2, vis.height / 2);
    scene->addChild(logo);
  }
  return scene;
}
}  // namespace

void appFixSeed(uint64_t seed) {
  gSeedFixed = true;
  gSeed = seed;
}

bool appStarted() { return gStarted; }

void appRendererInit(int width, int height) {
  auto& director = eng::Director::instance();
  if (gStarted) {
    // The surface was recreated: the game's state stays as it is.
    director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return;
  }
  gStarted = true;
  eng::Random::seed(gSeedFixed ? gSeed : static_cast<uint64_t>(std::time(nullptr)));
  director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
  eng::Size design = designResolutionFor(static_cast<float>(width), static_cast<float>(height));
  eng::FileUtils::instance().setSearchPaths({"res-id"});
  director.setDesignResolution(design.width, design.height);
  director.runWithScene(firstScene());
}

void appEnterBackground() {
  eng::Director::instance().pause();
  eng::Audio::instance().pauseMusic();
}

void appEnterForeground() {
  eng::Director::instance().resume();
  eng::Audio::instance().resumeMusic();
}
