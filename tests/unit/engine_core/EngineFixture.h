/*
 * Starts the shared director and texture cache afresh for a test and lets the test advance frames
 * by hand through steps(), with no real clock involved.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/nodes/Node.h"
#include "engine/video/Renderer.h"

// A running scene on the null renderer, torn down after each test.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = eng::createNullRenderer(480, 720);
    eng::TextureCache::instance().setRenderer(renderer_.get());
    auto& d = eng::Director::instance();
    d.reset();
    d.setFrameSize(480, 720);
    d.setDesignResolution(480, 720);
    scene_ = eng::Scene::create();
    d.runWithScene(scene_);
  }
  void TearDown() override {
    eng::Director::instance().reset();
    // The cache is shared and outlives the fixture, so its raw pointer is cleared before renderer_
    // is destroyed.
    eng::TextureCache::instance().setRenderer(nullptr);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) eng::Director::instance().step();
  }
  eng::Scene* scene_ = nullptr;
  std::unique_ptr<eng::Renderer> renderer_;
};
