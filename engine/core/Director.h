#pragma once
// Runs one scene at a time, advances game time in fixed steps and draws frames.
#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace eng {

class Scene;
class Node;
class Renderer;

class Director {
 public:
  // One step of game time; the same in seconds of real time, unrounded.
  static constexpr double kStepSeconds = 1.0 / 60.0;
  static constexpr float kStep = static_cast<float>(kStepSeconds);
  // After a stall (a slow frame, a debugger) real time is made up by at most this many
  // steps at once; the rest of the stall is dropped rather than replayed in a burst.
  static constexpr int kMaxCatchUpSteps = 5;
  // Seconds on a monotonic clock.
  using Clock = std::function<double()>;

  static Director& instance();

  // ---- screen fitting (show-all: the whole design area visible, scaled uniformly)
  void setFrameSize(float width, float height);
  Size frameSize() const { return frame_; }
  void setDesignResolution(float width, float height);
  Size designSize() const { return design_; }
  Size visibleSize() const { return design_; }
  // Output pixels per design unit, and where the design area sits in the frame.
  float viewScale() const { return scale_; }
  Rect viewport() const { return viewport_; }
  // The whole frame in design units: the design area and the bars beside or above
  // and below it, which show whatever is drawn there.
  Rect frameInDesign() const {
    return {-viewport_.origin.x / scale_, -viewport_.origin.y / scale_, frame_.width / scale_, frame_.height / scale_};
  }
  // A point in frame pixels (origin top-left) to design units (origin bottom-left).
  Vec2 frameToDesign(Vec2 pixel) const;
  // Design units to output pixels (origin top-left).
  Affine designToFrame() const;

  // ---- scenes
  // Makes a scene the running one at once (the first scene).
  void runWithScene(Scene* scene);
  // Replaces the running scene at the end of the current step.
  void replaceScene(Scene* scene);
  Scene* runningScene() const { return running_; }
  // True while a replacement waits for the end of the step.
  bool hasPendingScene() const { return next_ != nullptr; }
  // True for the running scene and the one waiting to replace it.
  bool holds(const Node* n) const;

  // ---- the frame loop
  // One fixed step of game time: timers, updates and actions of the running scene,
  // then a pending scene replacement, then destruction of detached nodes.
  void step();
  void drawFrame(Renderer& renderer);
  // ---- real time (window hosts; headless hosts call step() themselves)
  // The clock real time is read from (steady_clock unless a test injects another).
  void setClock(Clock clock);
  // Takes as many steps as the real time since the previous call calls for, carrying
  // the remainder to the next call and capped at kMaxCatchUpSteps. The first call only
  // starts the count. `beforeStep` runs before each step, also while paused (scripted
  // input goes on in the background; a director it resumes steps from the next one on);
  // returning false stops the catch-up there.
  // Returns the steps counted (taken or, while paused, skipped).
  int advanceRealTime(const std::function<bool()>& beforeStep = nullptr);
  // Real time left, from now, until the next step is due.
  double timeToNextStep() const;
  // Background and foreground: a paused director takes no steps.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Asks the host to end the process's frame loop.
  void end() { ended_ = true; }
  bool hasEnded() const { return ended_; }
  long long frameCount() const { return frames_; }
  double gameTime() const { return frames_ * static_cast<double>(kStep); }

  // Tears everything down (tests, shutdown).
  void reset();

 private:
  void applyPendingScene();
  void refit();
  double readClock() const;
  Size frame_{480, 720};
  Size design_{480, 720};
  float scale_ = 1;
  Rect viewport_{0, 0, 480, 720};
  Scene* running_ = nullptr;
  Scene* next_ = nullptr;
  bool paused_ = false;
  bool ended_ = false;
  long long frames_ = 0;
  Clock clock_;
  bool clockStarted_ = false;
  double lastTime_ = 0;
  double pending_ = 0;  // real time not yet made up by steps
};

}  // namespace eng
