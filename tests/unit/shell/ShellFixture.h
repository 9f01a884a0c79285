/*
 * Gives each shell test its own settings file, screen, audio recorder and set of globals, and
 * takes them down again. SetUp() orders the steps so that loadData() runs last, on the new store.
 * The helpers step frames, send taps and count recorded audio calls; much of the state is in
 * singletons and globals, so a value a test changes must be reset here or by that test.
 */
#pragma once
// The shell as the start-up leaves it, on the null renderer: generated assets, a
// fresh settings file, a 540 x 960 screen (design 480 x 852), every asset name,
// the recording audio back end and no pending host notifications.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "engine/video/Renderer.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/HostBridge.h"
#include "shell/WordsContainer.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() writes the real name over the X's, so this has to be a writable array and not a
    // literal.
    char pattern[] = "/tmp/coralune-shell-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    eng::Settings::instance().open(dir_ + "/settings.txt");
    auto& files = eng::FileUtils::instance();
    files.setAssetRoot(CORALUNE_TEST_ASSETS);
    files.setSearchPaths({"res-id"});
    renderer_ = eng::createNullRenderer(540, 960);
    eng::TextureCache::instance().setRenderer(renderer_.get());
    auto& d = eng::Director::instance();
    d.reset();
    d.setFrameSize(540, 960);
    d.setDesignResolution(480, 852);
    WordsContainer::wordsContainer();
    winSize_Width = 480;
    winSize_Height = 852;
    eng::Random::seed(5);
    eng::Audio::install(std::make_unique<eng::RecordingAudio>());
    // Throws away what an earlier test left in the record.
    takeHostNotifications();
    musicState = soundState = true;
    currScene = 0;
    bFirstLoad = true;
    currLife = 5;
    currTime = 60;
    getDataManager()->loadData();
  }

  void TearDown() override {
    eng::Director::instance().reset();
    // The cache holds a bare pointer, so it is cleared before the member that owns the renderer is
    // destroyed.
    eng::TextureCache::instance().setRenderer(nullptr);
    // Clocks set by tests may refer to their locals, which are gone by now.
    Helper::setClock(nullptr);
    eng::Settings::instance().open("");
    std::error_code ec;
    // The error_code form reports a failed removal without throwing.
    std::filesystem::remove_all(dir_, ec);
  }

  // The cast relies on the RecordingAudio installed in SetUp(); a test that installs another back
  // end must not call this.
  eng::RecordingAudio& audio() { return static_cast<eng::RecordingAudio&>(eng::Audio::instance()); }
  eng::Settings& store() { return eng::Settings::instance(); }
  eng::Director& director() { return eng::Director::instance(); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) director().step();
  }
  // Calls of one kind made to the audio engine, e.g. "playEffect".
  int count(const std::string& op) const {
    int n = 0;
    for (const auto& c : static_cast<eng::RecordingAudio&>(eng::Audio::instance()).calls()) n += c.op == op;
    return n;
  }
  void tap(eng::Vec2 p) {
    eng::InputDispatcher::instance().touchBegan(p);
    eng::InputDispatcher::instance().touchEnded(p);
  }

  std::string dir_;
  std::unique_ptr<eng::Renderer> renderer_;
};
