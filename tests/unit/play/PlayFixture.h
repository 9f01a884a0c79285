#pragma once
// A real play scene on the null renderer: a 480 x 720 screen (no offsets), the
// generated assets, a fresh progress store, and level files written into a
// temporary overlay folder. Everything is put back after each test.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/csvManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "engine/video/Renderer.h"
#include "play/GameMain.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

// The tests' way into the play scene's private state: what a test sets up or
// looks at beyond the read-only run (GameMain::runModel) and the board.
class PlayInside {
 public:
  explicit PlayInside(const GameMain* g) : g_(const_cast<GameMain*>(g)) {}
  RunModel& run() const { return g_->run; }
  BossFight& boss() const { return g_->boss; }
  auto& aimLineOn() const { return g_->aimLineOn; }
  auto& background() const { return g_->background; }
  auto& clearCount() const { return g_->clearCount; }
  auto& coinLabel() const { return g_->coinLabel; }
  auto& colorCount() const { return g_->colorCount; }
  auto& colorList() const { return g_->colorList; }
  auto& currentBubble() const { return g_->currentBubble; }
  auto& deadLine() const { return g_->deadLine; }
  auto& deadLinePoint() const { return g_->deadLinePoint; }
  auto& deadLineWarning() const { return g_->deadLineWarning; }
  auto& dropMode() const { return g_->dropMode; }
  auto& dropRemaining() const { return g_->dropRemaining; }
  auto& endFallTime() const { return g_->endFallTime; }
  auto& keyCaption() const { return g_->keyCaption; }
  auto& keyCol() const { return g_->keyCol; }
  auto& launcher() const { return g_->launcher; }
  auto& launcherPoint() const { return g_->launcherPoint; }
  auto& limitIcon() const { return g_->limitIcon; }
  auto& limitLabel() const { return g_->limitLabel; }
  auto& limitPoint() const { return g_->limitPoint; }
  auto& nextBubble() const { return g_->nextBubble; }
  auto& outcome() const { return g_->outcome; }
  auto& pauseMenu() const { return g_->pauseMenu; }
  auto& riseMode() const { return g_->riseMode; }
  auto& rowMax() const { return g_->rowMax; }
  auto& scoreLabel() const { return g_->scoreLabel; }
  auto& shotDirection() const { return g_->shotDirection; }
  auto& swapArea() const { return g_->swapArea; }
  auto& targetCaption() const { return g_->targetCaption; }
  auto& targetNumber() const { return g_->targetNumber; }
  auto& topBar() const { return g_->topBar; }
  auto& topRow() const { return g_->topRow; }
  auto& touchable() const { return g_->touchable; }
  auto& waitingPoint() const { return g_->waitingPoint; }

 private:
  GameMain* g_;
};
inline PlayInside in(const GameMain* g) { return PlayInside(g); }

class PlayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "coralune-play-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    renderer_ = eng::createNullRenderer(480, 720);
    eng::TextureCache::instance().setRenderer(renderer_.get());
    auto& d = eng::Director::instance();
    d.reset();
    d.setFrameSize(480, 720);
    d.setDesignResolution(480, 720);
    eng::FileUtils::instance().setAssetRoot(CORALUNE_TEST_ASSETS);
    eng::FileUtils::instance().setOverlay(dir_.string());
    // As at start-up: the language's folder holds the pictures with words.
    eng::FileUtils::instance().setSearchPaths({assets::languageFolder(curLanguage)});
    eng::Settings::instance().open((dir_ / "settings").string());
    getDataManager()->loadData();
    WordsContainer::wordsContainer();
    winSize_Width = 480;
    winSize_Height = 720;
    fRise = 0;
    soundState = true;
    eng::Random::seed(1);
  }

  void TearDown() override {
    eng::Director::instance().reset();
    eng::InputDispatcher::instance().reset();
    eng::TextureCache::instance().setRenderer(nullptr);
    eng::FileUtils::instance().setOverlay("");
    eng::FileUtils::instance().setSearchPaths({});
    eng::Settings::instance().open("");
    fRise = 0;
    bIsPause = false;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A level file: the header values, then one text line of nine cells per row
  // ("kind|colour" or "kind|colour|extra", "0|0" for none), row IDs from 1.
  void writeLevel(int n, const std::string& header, const std::vector<std::string>& rows) {
    std::filesystem::create_directories(dir_ / "csv");
    std::ofstream out(dir_ / "csv" / ("level_" + std::to_string(n) + ".csv"));
    out << "test level\nlimit,limit type,target,rows,basic score\n" << header << "\nrow,c1,c2,c3,c4,c5,c6,c7,c8,c9\n-\n";
    for (size_t i = 0; i < rows.size(); ++i) out << (i + 1) << "," << rows[i] << "\n";
  }

  // n rows that all read the same.
  static std::vector<std::string> rowsOf(int n, const std::string& row) {
    return std::vector<std::string>(static_cast<size_t>(n), row);
  }

  // Makes the play scene of level n (loaded the way the pre-level dialog does) and runs it.
  GameMain* play(int n) {
    getDataManager()->setLevel(n);
    CsvManager::GetInst()->loadCsvByLevel(n);
    eng::Scene* scene = GameMain::scene();
    eng::Director::instance().runWithScene(scene);
    return GameMain::sharedGameMain();
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) eng::Director::instance().step();
  }

  // Taps where the tutorial waits (the veil's start button, an explanation), as a
  // player would, and lets the tap act.
  void tapTutorialAway(GameMain* g) {
    const std::optional<eng::Vec2> at = g->playView().tutorialTap;
    ASSERT_TRUE(at.has_value());
    eng::InputDispatcher::instance().touchBegan(*at);
    eng::InputDispatcher::instance().touchEnded(*at);
    steps(30);
  }

  // Steps until the launcher is loaded and takes touches again (on level 1, once
  // the veil's start button has been pressed).
  void untilReady(GameMain* g) {
    if (g->tutorial().veilShown()) tapTutorialAway(g);
    for (int i = 0; i < 600 && !(g->runModel().gameState == GameState::Ready && in(g).touchable() && in(g).currentBubble()); ++i)
      steps(1);
    ASSERT_TRUE(in(g).touchable() && in(g).currentBubble()) << "the launcher never became ready";
    steps(10);  // let the launcher bubble finish its jump
  }

  // Makes the launcher bubble a plain bubble of this colour.
  static void load(GameMain* g, int kind, int color) {
    in(g).currentBubble()->setBubbleType(kind);
    in(g).currentBubble()->setBubbleColor(color);
    in(g).currentBubble()->changeColor();
  }

  // A finger that touches at p and lifts there.
  static void tap(eng::Vec2 p) {
    eng::InputDispatcher::instance().touchBegan(p);
    eng::InputDispatcher::instance().touchEnded(p);
  }

  std::filesystem::path dir_;
  std::unique_ptr<eng::Renderer> renderer_;
};

// A play scene whose sounds are recorded instead of played.
class HeardPlayScene : public PlayScene {
 protected:
  void SetUp() override {
    PlayScene::SetUp();
    auto audio = std::make_unique<eng::RecordingAudio>();
    audio_ = audio.get();
    eng::Audio::install(std::move(audio));
  }
  void TearDown() override {
    eng::Audio::install(std::make_unique<eng::RecordingAudio>());
    PlayScene::TearDown();
  }

  // How many times the effect in file has been started.
  int played(const std::string& file) const {
    return static_cast<int>(std::count_if(audio_->calls().begin(), audio_->calls().end(), [&](const auto& c) {
      return c.op == "playEffect" && c.file == file;
    }));
  }

  eng::RecordingAudio* audio_ = nullptr;
};

inline constexpr const char* kEmptyRow = "0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0";
inline constexpr const char* kBlueRow = "0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2";
