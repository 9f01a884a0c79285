// Feeds arbitrary bytes to the level-table parser as the content of a level file, then
// starts a level from what it parsed, as the navigator would: the board set-up, the
// launcher and the first steps of the run see every table the parser accepts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "data/csvManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/video/Renderer.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

namespace {
std::unique_ptr<eng::Renderer> gRenderer;
constexpr int kSteps = 3;  // enough for the run to start and the board to be laid out
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::setLogSink([](const std::string&) {});
  gRenderer = eng::createNullRenderer(480, 720);
  eng::TextureCache::instance().setRenderer(gRenderer.get());
  eng::FileUtils::instance().setAssetRoot(CORALUNE_FUZZ_ASSETS);
  auto& d = eng::Director::instance();
  d.setFrameSize(480, 720);
  d.setDesignResolution(480, 720);
  getDataManager()->loadData();
  WordsContainer::wordsContainer();
  winSize_Width = 480;
  winSize_Height = 720;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CsvManager* manager = CsvManager::GetInst();
  manager->loadCsvFromString(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  const CsvLevel* level = manager->getCsvLevel();
  for (const auto& [id, row] : level->rows) {
    if (row.size() != 9) __builtin_trap();
    for (const auto& cell : row)
      if (cell.size() < 2) __builtin_trap();
    if (level->getRowByID(id) != row) __builtin_trap();
  }
  if (!level->hasBubble()) return 0;  // refused before play, as the navigator does

  eng::Random::seed(size);
  fRise = 0;
  bIsPause = false;
  auto& director = eng::Director::instance();
  director.runWithScene(GameMain::scene());
  for (int i = 0; i < kSteps; ++i) director.step();
  if (GameMain* g = GameMain::sharedGameMain(); g && !g->boardProblems(false).empty()) __builtin_trap();
  director.reset();
  return 0;
}
