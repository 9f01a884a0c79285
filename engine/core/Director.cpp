/*
 * Turns real time into fixed steps for the running scene and maps between design units and frame
 * pixels. advanceRealTime() collects clock time and calls step() for each whole step it covers;
 * step() runs the scene tree, then swaps in a pending scene, then destroys orphans. While a scene
 * is running, replaceScene() just records the request, so the scene is not swapped while its own
 * tree is being stepped.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <chrono>

#include "engine/input/Input.h"
#include "engine/nodes/Node.h"
#include "engine/video/RenderContext.h"
#include "engine/video/Renderer.h"

namespace eng {

namespace {
double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Director& Director::instance() {
  static Director d;
  return d;
}

void Director::setFrameSize(float w, float h) {
  frame_ = {std::max(1.0f, w), std::max(1.0f, h)};
  refit();
}

void Director::setDesignResolution(float w, float h) {
  design_ = {std::max(1.0f, w), std::max(1.0f, h)};
  refit();
}

void Director::refit() {
  // The smaller ratio fits both sides. A 960x720 frame with a 480x720 design gives min(2, 1) = 1
  // and a viewport at x = 240, leaving bars of 240 pixels left and right.
  scale_ = std::min(frame_.width / design_.width, frame_.height / design_.height);
  float vw = design_.width * scale_, vh = design_.height * scale_;
  viewport_ = {(frame_.width - vw) / 2, (frame_.height - vh) / 2, vw, vh};
}

Vec2 Director::frameToDesign(Vec2 p) const {
  return {(p.x - viewport_.origin.x) / scale_, (frame_.height - p.y - viewport_.origin.y) / scale_};
}

Affine Director::designToFrame() const {
  // y grows upwards in design units and downwards in pixels.
  return {scale_, 0, 0, -scale_, viewport_.origin.x, frame_.height - viewport_.origin.y};
}

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (running_) {
    replaceScene(scene);
    return;
  }
  running_ = scene;
  scene->setRunningRecursive(true);
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene || scene == running_) return;
  next_ = scene;
}

bool Director::holds(const Node* n) const { return n && (n == running_ || n == next_); }

void Director::applyPendingScene() {
  if (!next_) return;
  Scene* old = running_;
  running_ = next_;
  // Cleared before the scenes are told of the change, so a replaceScene() made during the swap is
  // kept for the next step.
  next_ = nullptr;
  if (old) old->setRunningRecursive(false);  // detached and destroyed with the orphans
  InputDispatcher::instance().touchCancelled();
  running_->setRunningRecursive(true);
  running_->onEnterTransitionDidFinish();
}

void Director::step() {
  if (paused_) return;
  ++frames_;
  if (running_) running_->stepTree(kStep);
  applyPendingScene();
  Node::destroyOrphans();
}

void Director::setClock(Clock clock) {
  clock_ = std::move(clock);
  clockStarted_ = false;
  pending_ = 0;
}

int Director::advanceRealTime(const std::function<bool()>& beforeStep) {
  double now = readClock();
  if (!clockStarted_) {
    clockStarted_ = true;
    lastTime_ = now;
    pending_ = 0;
    return 0;
  }
  pending_ += std::max(0.0, now - lastTime_);
  lastTime_ = now;
  const double stepLen = kStepSeconds;
  // After a stall of one second pending_ drops from about 1.0 to 0.083, which is five steps.
  pending_ = std::min(pending_, kMaxCatchUpSteps * stepLen);
  int taken = 0;
  // A hair of tolerance for the clock's rounding: sixty sixtieths make a second.
  constexpr double kSlack = 1e-9;
  while (pending_ + kSlack >= stepLen && !ended_) {
    bool paused = paused_;
    // Stopping here leaves this step's time in pending_, so it is still owed at the next call.
    if (beforeStep && !beforeStep()) break;
    pending_ = std::max(0.0, pending_ - stepLen);
    if (!paused) step();
    ++taken;
  }
  return taken;
}

double Director::readClock() const { return clock_ ? clock_() : steadySeconds(); }

double Director::timeToNextStep() const {
  // With 10 ms pending and 4 ms gone since the last reading, about 2.7 ms remain.
  double since = clockStarted_ ? std::max(0.0, readClock() - lastTime_) : 0.0;
  return std::max(0.0, kStepSeconds - pending_ - since);
}

void Director::drawFrame(Renderer& renderer) {
  RenderContext ctx(renderer);
  renderer.clear({0, 0, 0, 255});
  if (running_) running_->visit(ctx, designToFrame(), 255);
}

void Director::reset() {
  Scene* s = running_;
  // Unset first, so the director no longer reports the scene while it is being stopped. A pending
  // scene is forgotten without being started.
  running_ = nullptr;
  next_ = nullptr;
  if (s) s->setRunningRecursive(false);
  Node::destroyOrphans();
  InputDispatcher::instance().reset();
  paused_ = false;
  ended_ = false;
  frames_ = 0;
  clock_ = nullptr;
  clockStarted_ = false;
  pending_ = 0;
}

}  // namespace eng
