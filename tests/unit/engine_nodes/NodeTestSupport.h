/*
 * Lets node tests check drawing and asset loading without a real renderer: quads, triangle batches
 * and log lines land in plain vectors that a test compares. AssetTest ties the parts together:
 * SetUp points the process-wide FileUtils and TextureCache at a temporary folder and at the
 * recorder, so a picture written with writePng can be loaded by name and its quads read back.
 * Those singletons outlive the test, which is why TearDown undoes the settings. Recording only
 * appends, so a test that draws twice clears the vectors in between.
 */
#pragma once
// Helpers shared by the node tests: a renderer that records what it is asked to draw,
// and a temporary asset overlay the tests write their pictures and fonts into.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/video/RenderContext.h"
#include "engine/video/Renderer.h"

namespace nodetest {

class RecordingRenderer : public eng::Renderer {
 public:
  // The vertices are a copy and stay valid after the draw; the texture is a borrowed pointer, null
  // for untextured shapes.
  struct Batch {
    const eng::Texture* texture;
    std::vector<eng::Vertex> vertices;
    eng::BlendMode blend;
  };
  int outputWidth() const override { return 100; }
  int outputHeight() const override { return 100; }
  // Only the size is kept and the pixels are dropped, so tests can check source rectangles but not
  // picture colours.
  std::unique_ptr<eng::Texture> createTexture(const eng::Image& img) override {
    return std::make_unique<Tex>(img.width, img.height, false);
  }
  std::unique_ptr<eng::Texture> createTarget(int w, int h) override {
    ++targetsMade;
    return std::make_unique<Tex>(w, h, true);
  }
  void clear(eng::Color4B) override {}
  void drawQuad(const Quad& q) override { quads.push_back(q); }
  void drawTriangles(const eng::Texture* t, const std::vector<eng::Vertex>& v, eng::BlendMode b) override {
    batches.push_back({t, v, b});
  }
  void setClip(const eng::Rect*) override {}
  void pushTarget(eng::Texture*) override { ++targetsPushed; }
  void popTarget() override {}
  void present() override {}
  bool readPixels(eng::Image&) override { return false; }

  std::vector<Quad> quads;
  std::vector<Batch> batches;
  int targetsMade = 0, targetsPushed = 0;

 private:
  struct Tex : eng::Texture {
    Tex(int w, int h, bool t) : eng::Texture(w, h, t) {}
  };
};

// Draws a node tree with content coordinates as output coordinates (no flip).
inline void drawFlat(eng::Node* root, eng::Renderer& r, bool drawing = true) {
  // Identity transform and opacity 255 at the top, so recorded positions and colours come from the
  // tree alone.
  eng::RenderContext ctx(r, drawing);
  root->visit(ctx, eng::Affine{}, 255);
}

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, so the capture must stay where it was built until the
    // destructor puts the old sink back.
    old_ = eng::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~LogCapture() { eng::setLogSink(old_); }
  int count(const std::string& part) const {
    int n = 0;
    // Adds 0 or 1 per line: a line holding the text twice counts once.
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  eng::LogSink old_;
};

// A test with its own asset overlay folder and a recording renderer for the texture cache.
class AssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps tests running in parallel out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("coralune_nodes_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    oldOverlay_ = eng::FileUtils::instance().overlay();
    eng::FileUtils::instance().setOverlay(dir_.string());
    eng::TextureCache::instance().setRenderer(&recorder);
    eng::BitmapFontCache::instance().clear();
  }
  void TearDown() override {
    eng::Node::destroyOrphans();
    eng::BitmapFontCache::instance().clear();
    // The recorder dies with the fixture, so the cache must not keep pointing at it.
    eng::TextureCache::instance().setRenderer(nullptr);
    eng::FileUtils::instance().setOverlay(oldOverlay_);
    std::filesystem::remove_all(dir_);
  }
  void writeFile(const std::string& name, const std::string& bytes) {
    auto p = dir_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void writePng(const std::string& name, int w, int h, uint32_t argb = 0xFFFFFFFF) {
    eng::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h, argb);
    auto p = dir_ / name;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(eng::savePng(img, p.string()));
  }

  RecordingRenderer recorder;

 private:
  std::filesystem::path dir_;
  std::string oldOverlay_;
};

}  // namespace nodetest
