/*
 * Lets menu and particle tests run the engine without a window and inspect what it would have
 * drawn. The fixture starts a fresh director, points the global file and texture singletons at a
 * private folder and a null renderer, then runs an empty scene. Tests add nodes to that scene,
 * advance it frame by frame, and either switch the texture cache to the recorder or draw a subtree
 * into it directly. Teardown has to undo the singleton changes, because they outlive the fixture.
 */
#pragma once
// Shared pieces for the menu and particle tests: a temporary asset folder, a log
// catcher and a renderer that keeps the quads it is given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nodes/Node.h"
#include "engine/video/RenderContext.h"
#include "engine/video/Renderer.h"

namespace menu_particles_test {

class QuadRecorder : public eng::Renderer {
 public:
  std::vector<Quad> quads;

  int outputWidth() const override { return 480; }
  int outputHeight() const override { return 720; }
  // Keeps just the image's size; the pixels are dropped, so tests can check geometry but not
  // picture content.
  std::unique_ptr<eng::Texture> createTexture(const eng::Image& image) override {
    return std::make_unique<Tex>(image.width, image.height, false);
  }
  std::unique_ptr<eng::Texture> createTarget(int w, int h) override { return std::make_unique<Tex>(w, h, true); }
  void clear(eng::Color4B) override {}
  void drawQuad(const Quad& q) override { quads.push_back(q); }
  void drawTriangles(const eng::Texture*, const std::vector<eng::Vertex>&, eng::BlendMode) override {}
  void setClip(const eng::Rect*) override {}
  void pushTarget(eng::Texture*) override {}
  void popTarget() override {}
  void present() override {}
  bool readPixels(eng::Image&) override { return false; }

  // Draws a subtree with design units as output units (no flip), recording its quads.
  void drawTree(eng::Node* root) {
    // Starts from an empty list, so the quads afterwards belong to this call alone and indexes
    // start at 0.
    quads.clear();
    eng::RenderContext ctx(*this);
    root->visit(ctx, eng::Affine{}, 255);
  }
  static eng::Vec2 centre(const Quad& q) {
    return (q.corners[0] + q.corners[1] + q.corners[2] + q.corners[3]) / 4;
  }
  // Measured along the edge from corner 0 to corner 1, so rotation does not change it: corners
  // (0,0) and (3,4) give 5.
  static float width(const Quad& q) { return q.corners[0].distance(q.corners[1]); }

 private:
  struct Tex : eng::Texture {
    Tex(int w, int h, bool target) : eng::Texture(w, h, target) {}
  };
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds a pointer to this object, so the destructor must put the old sink back before
    // the object goes. Nested captures have to end in reverse order.
    previous_ = eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { eng::setLogSink(previous_); }
  bool contains(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  eng::LogSink previous_;
};

// A fresh director, a renderer for the texture cache and an empty asset folder.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::instance().reset();
    // Test name plus process id keeps test processes running at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("coralune-mp-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::FileUtils::instance().setAssetRoot(dir_.string());
    null_ = eng::createNullRenderer(480, 720);
    eng::TextureCache::instance().setRenderer(null_.get());
    scene_ = eng::Scene::create();
    eng::Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    eng::Director::instance().reset();
    // The cache was given a raw pointer, so it is detached before the fixture's renderers are
    // destroyed.
    eng::TextureCache::instance().setRenderer(nullptr);
    eng::FileUtils::instance().setAssetRoot("");
    std::filesystem::remove_all(dir_);
  }
  // Switches the texture cache to a renderer that records quads.
  void record() { eng::TextureCache::instance().setRenderer(&recorder_); }

  void writePng(const std::string& name, int w, int h) {
    eng::Image img;
    img.width = w;
    img.height = h;
    // Opaque white pixels. The cast makes the product a size_t before multiplying, so it is not
    // computed in int.
    img.pixels.assign(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
    std::filesystem::create_directories((dir_ / name).parent_path());
    ASSERT_TRUE(eng::savePng(img, (dir_ / name).string()));
  }
  void writeFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((dir_ / name).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Binary mode keeps line endings as given.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  static void steps(int n) {
    for (int i = 0; i < n; ++i) eng::Director::instance().step();
  }

  std::filesystem::path dir_;
  std::unique_ptr<eng::Renderer> null_;
  QuadRecorder recorder_;
  eng::Scene* scene_ = nullptr;
};

}  // namespace menu_particles_test
