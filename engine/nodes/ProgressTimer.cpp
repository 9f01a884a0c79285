/*
 * Draws a picture cut down to a rectangle that depends on a percentage, and animates that
 * percentage. The creators pass a checked frame to setFrame, which also sets the content size. On
 * each draw, shownRect gives the visible part, which is intersected with the trimmed picture and
 * mapped back to atlas pixels. The action from progressTo reads the percentage when it starts and
 * writes it through setPercentage, so the clamping there applies to it too.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/video/RenderContext.h"

namespace eng {

ProgressTimer::ProgressTimer() { anchor_ = {0.5f, 0.5f}; }

ProgressTimer::~ProgressTimer() {
  if (frame_.texture) frame_.texture->removeUser();
}

ProgressTimer* ProgressTimer::create(const std::string& file) {
  const Texture* t = TextureCache::instance().get(file);
  if (!t) {
    logProblem("picture", file, "ProgressTimer: no picture \"%s\"", file.c_str());
    return nullptr;
  }
  auto* p = make<ProgressTimer>();
  p->setFrame(wholeFrame(t));
  return p;
}

ProgressTimer* ProgressTimer::create(const Sprite* sprite) {
  if (!sprite || !sprite->getTexture()) {
    log("ProgressTimer: no picture to show");
    return nullptr;
  }
  auto* p = make<ProgressTimer>();
  p->setFrame(sprite->getSpriteFrame());
  p->setColor(sprite->getColor());
  p->setOpacity(sprite->getOpacity());
  return p;
}

// Call it once, on a fresh timer: it takes a use of the new texture, which the destructor gives
// back, and releases none for an earlier frame. The texture must not be null; both creators check
// that first.
void ProgressTimer::setFrame(const SpriteFrame& frame) {
  frame.texture->addUser();
  frame_ = frame;
  contentSize_ = frame.sourceSize;
}

void ProgressTimer::setPercentage(float p) { percent_ = std::clamp(p, 0.0f, 100.0f); }
void ProgressTimer::setMidpoint(Vec2 m) { midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)}; }
void ProgressTimer::setBarChangeRate(Vec2 r) { rate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)}; }

Rect ProgressTimer::shownRect() const {
  // Kept in percent until the end, so round percentages give whole-pixel cuts.
  float px = 100 - rate_.x * (100 - percent_), py = 100 - rate_.y * (100 - percent_);
  // With width 200, rate 1, midpoint 0.5 and 25 percent, w is 50 and x is 0.5 * 150 = 75. A rate
  // of 0 keeps the axis at full size whatever the percentage.
  float w = contentSize_.width * px / 100, h = contentSize_.height * py / 100;
  return {midpoint_.x * (contentSize_.width - w), midpoint_.y * (contentSize_.height - h), w, h};
}

void ProgressTimer::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (!ctx.drawing() || !frame_.texture) return;
  // The picture's trimmed rectangle within the source area (content space, y up).
  float pw = frame_.rect.size.width, ph = frame_.rect.size.height;
  float px = (frame_.sourceSize.width - pw) / 2 + frame_.offset.x;
  float py = (frame_.sourceSize.height - ph) / 2 + frame_.offset.y;
  Rect shown = shownRect();
  float x0 = std::max(shown.minX(), px), x1 = std::min(shown.maxX(), px + pw);
  float y0 = std::max(shown.minY(), py), y1 = std::min(shown.maxY(), py + ph);
  // Nothing to draw while the cut is still inside the trimmed margin: if the picture starts at 25
  // and the shown part ends at 20, x1 <= x0.
  if (x1 <= x0 || y1 <= y0) return;
  // The same part of the picture, in picture pixels from its top-left corner.
  float u0 = x0 - px, u1 = x1 - px, v0 = (py + ph) - y1, v1 = (py + ph) - y0;
  Rect src;
  if (frame_.rotated) {
    // Stored turned clockwise: picture x runs down the atlas, picture y runs leftwards.
    src = {frame_.rect.origin.x + (ph - v1), frame_.rect.origin.y + u0, u1 - u0, v1 - v0};
  } else {
    src = {frame_.rect.origin.x + u0, frame_.rect.origin.y + v0, u1 - u0, v1 - v0};
  }
  ctx.drawImage(world, frame_.texture, src, frame_.rotated, {x0, y0, x1 - x0, y1 - y0},
                {color_.r, color_.g, color_.b, opacity});
}

namespace {
class ProgressToAction : public IntervalAction {
 public:
  ProgressToAction(float d, float to) : IntervalAction(d), to_(to) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    if (auto* p = dynamic_cast<ProgressTimer*>(t)) from_ = p->getPercentage();
  }
  void update(float t) override {
    // From 0 towards 150, the bar reaches 100 at two thirds of the time and stays there, because
    // the setter clamps. A target that is not a ProgressTimer is left alone.
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
  }
  ActionPtr clone() const override { return std::make_unique<ProgressToAction>(duration_, to_); }

 private:
  float to_;
  float from_ = 0;
};
}  // namespace

ActionPtr progressTo(float duration, float percent) { return std::make_unique<ProgressToAction>(duration, percent); }

}  // namespace eng
