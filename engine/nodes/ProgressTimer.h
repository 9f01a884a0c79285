#pragma once
// A bar that shows part of a picture. The shown part grows with the percentage
// (0..100) from the midpoint, along the axes the bar change rate selects. The
// defaults make a horizontal bar that fills from the left: midpoint (0, 0.5), rate (1, 0).
// Per axis with rate r and midpoint m, the shown fraction is s = 1 - r·(1 - p/100),
// starting at m·(1 - s): m = 0 fills from the low edge, 1 from the high one, 0.5 outwards.
#include <string>

#include "engine/actions/Action.h"
#include "engine/assets/TextureCache.h"
#include "engine/nodes/Node.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node {
 public:
  // nullptr (and a log line) when the image cannot be had.
  static ProgressTimer* create(const std::string& file);
  // Shows the sprite's picture (frame, colour, opacity); the sprite itself is not kept.
  static ProgressTimer* create(const Sprite* sprite);
  ProgressTimer();
  ~ProgressTimer() override;
  const char* className() const override { return "ProgressTimer"; }

  void setPercentage(float percent);  // clamped to 0..100
  float getPercentage() const { return percent_; }
  void setMidpoint(Vec2 m);           // each coordinate clamped to 0..1
  Vec2 getMidpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 r);      // each coordinate clamped to 0..1
  Vec2 getBarChangeRate() const { return rate_; }
  // The shown part in content space.
  Rect shownRect() const;

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

 private:
  void setFrame(const SpriteFrame& frame);
  SpriteFrame frame_;
  float percent_ = 0;
  Vec2 midpoint_{0, 0.5f};
  Vec2 rate_{1, 0};
};

// Moves a progress timer's percentage from where it is to `percent` over `duration` seconds.
ActionPtr progressTo(float duration, float percent);

}  // namespace eng
