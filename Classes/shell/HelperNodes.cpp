// Helper: positions in the reference space, buttons and the shared animations.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"

// Scales first, then shifts by the offset: with a factor of 0.75 and OFFSET_Y at 40, (320, 480)
// becomes (240, 400).
eng::Vec2 Helper::getPos(float x, float y) {
  return {x * SCALE_FACTOR + static_cast<float>(OFFSET_X), y * SCALE_FACTOR + static_cast<float>(OFFSET_Y)};
}

// Stretches each axis on its own and ignores SCALE_FACTOR and the offsets, so on a 480 x 800 area
// (320, 480) lands at (240, 400).
eng::Vec2 Helper::getPosByScale(float x, float y) {
  return {x / 640.0f * static_cast<float>(winSize_Width), y / 960.0f * static_cast<float>(winSize_Height)};
}

eng::MenuItemImage* Helper::getMenuItemSprite(const std::string& file, eng::MenuItem::Callback callback) {
  auto* item = eng::MenuItemImage::create(file, file, std::move(callback));
  if (item) item->setPressedScale(0.95f);
  return item;
}

eng::MenuItemToggle* Helper::makeSwitch(const std::string& on, const std::string& off,
                                        eng::MenuItem::Callback callback) {
  auto* first = eng::MenuItemImage::create(on, off);
  auto* second = eng::MenuItemImage::create(off, on);
  if (!first || !second) return nullptr;
  first->setPressedScale(0.95f);
  second->setPressedScale(0.95f);
  return eng::MenuItemToggle::create(first, second, std::move(callback));
}

// A null item is ignored, and the pressed scale changes only after setImages reports success.
void Helper::SetMenuImage(eng::MenuItemImage* item, const std::string& file) {
  if (item && item->setImages(file, file)) item->setPressedScale(0.98f);
}

eng::Scale9Sprite* Helper::get9sprite(const std::string& file, eng::CapInsets insets, eng::Size size) {
  auto* s = eng::Scale9Sprite::create(file, insets);
  if (s) s->setPreferredSize(size);
  return s;
}

eng::ActionPtr Helper::createAnim(const std::string& prefix, float duration, int n, int loops) {
  std::vector<eng::SpriteFrame> frames;
  for (int i = 1; i <= n; ++i) {
    std::string name = prefix + "_" + std::to_string(i) + ".png";
    // A sheet frame wins over a loose file of the same name; the texture cache is asked only when
    // the sheets have none.
    if (const eng::SpriteFrame* f = eng::SpriteFrameCache::instance().get(name)) {
      frames.push_back(*f);
    } else if (const eng::Texture* t = eng::TextureCache::instance().get(name)) {
      frames.push_back(eng::wholeFrame(t));
    }
  }
  // Also covers n of 0 or less: the loop then adds nothing, and the division by n below is never
  // reached.
  if (frames.empty()) return nullptr;
  // The time per frame is a share of n, not of the frames found: with 4 frames over 1 s and one
  // left out, the other three keep 0.25 s each.
  return eng::animate(std::move(frames), duration / static_cast<float>(n), loops);
}

// Runs 0.45 s in all, so kPressSeconds (0.3) ends 0.05 s into the last step, while the button is
// still growing back to 1.
eng::ActionPtr Helper::spring() {
  return eng::sequence(eng::scaleTo(0.05f, 1.2f), eng::scaleTo(0.2f, 0.9f), eng::scaleTo(0.2f, 1.0f));
}

// One beat takes 1.2 s and ends at scale 1, where the next begins, so the repeat shows no jump.
eng::ActionPtr Helper::heartbeat() {
  return eng::repeatForever(eng::sequence(eng::scaleTo(0.3f, 1.02f), eng::scaleTo(0.3f, 1.0f),
                                          eng::scaleTo(0.3f, 0.98f), eng::scaleTo(0.3f, 1.0f)));
}

namespace {

// The drift of Helper::flow. Positions change by the curve's difference from the
// last step rather than being set, so a slide of the same node keeps its course;
// the squash scales about the scale the node had when the drift began.
class FlowAction : public eng::Action {
 public:
  struct Loop {
    float duration;
    eng::Vec2 c1, c2;  // control points of a closed cubic Bezier from and to (0, 0)
  };
  static constexpr float kSquash = 0.4f;
  static constexpr float kSquashDepth = 0.05f;

  // The list must not be empty: step indexes it at once and wraps the phase by its size.
  explicit FlowAction(std::vector<Loop> loops) : loops_(std::move(loops)) {}

  void start(eng::Node* target) override {
    eng::Action::start(target);
    baseX_ = target->getScaleX();
    baseY_ = target->getScaleY();
    phase_ = 0;
    elapsed_ = 0;
    last_ = {};
  }

  // Time left over when a phase ends is spent in the next, so a long frame does not slow the
  // drift. The result is 0 on every call, as the cycle has no end.
  float step(float dt) override {
    // Each loop is followed by its squash: phases 0, 2, 4 move, 1, 3, 5 squash.
    while (dt > 0) {
      const Loop& loop = loops_[static_cast<size_t>(phase_ / 2)];
      float length = phase_ % 2 == 0 ? loop.duration : kSquash;
      float used = std::min(dt, length - elapsed_);
      elapsed_ += used;
      dt -= used;
      float t = std::min(1.0f, elapsed_ / length);
      if (phase_ % 2 == 0) {
        float u = 1 - t;
        // With both ends at (0, 0) only the two middle Bezier terms remain. Halfway, each weighs
        // 0.375, so control points (8, 0) and (8, 0) give (6, 0).
        eng::Vec2 p = loop.c1 * (3 * u * u * t) + loop.c2 * (3 * u * t * t);
        target_->setPosition(target_->getPosition() + (p - last_));
        last_ = p;
      } else {
        // Half a sine wave: no change at either end, and at the middle 5% wider and 5% flatter.
        float k = kSquashDepth * std::sin(std::numbers::pi_v<float> * t);
        target_->setScale(baseX_ * (1 + k), baseY_ * (1 - k));
      }
      // The tolerance ends a phase that rounding leaves a hair short, instead of carrying a sliver
      // into the next step.
      if (elapsed_ + eng::kTimeEpsilon >= length) {
        // Sets the exact starting scale again, so rounding from the sine cannot build up over many
        // rounds.
        if (phase_ % 2 == 1) target_->setScale(baseX_, baseY_);
        phase_ = (phase_ + 1) % (2 * static_cast<int>(loops_.size()));
        elapsed_ = 0;
        // The next loop starts from its own origin; a stale point here would make the node jump.
        last_ = {};
      } else {
        break;
      }
    }
    return 0;
  }

  // The copy has the same curves but none of the progress; start takes the scale from its own
  // target.
  eng::ActionPtr clone() const override { return std::make_unique<FlowAction>(loops_); }

 private:
  std::vector<Loop> loops_;
  int phase_ = 0;
  float elapsed_ = 0;
  eng::Vec2 last_;
  float baseX_ = 1, baseY_ = 1;
};

float drift() {
  // 6 to 14 design units either way.
  float v = static_cast<float>(Helper::getRandomNumber(6, 9));
  return Helper::getRandomNumber(0, 2) == 0 ? -v : v;
}

}  // namespace

eng::ActionPtr Helper::flow() {
  std::vector<FlowAction::Loop> loops;
  // Each loop lasts 8 to 15 whole seconds, and the curves are drawn anew on every call, so nodes
  // given separate drifts do not move in step.
  for (int i = 0; i < 3; ++i)
    loops.push_back({static_cast<float>(getRandomNumber(8, 8)), {drift(), drift()}, {drift(), drift()}});
  return std::make_unique<FlowAction>(std::move(loops));
}

void Helper::randBubbleRise(eng::Node* parent) {
  if (!parent) return;
  int count = getRandomNumber(1, 3);
  for (int i = 0; i < count; ++i) {
    auto* rise = eng::ParticleSystem::create(BUBBLE_RISE_PLIST);
    if (!rise) return;
    // At a width of 480 the place runs from 20 to 459. The lower bound of 1 keeps the count
    // positive on a very narrow area.
    rise->setPosition(static_cast<float>(getRandomNumber(20, std::max(1, winSize_Width - 40))), 0);
    rise->setAutoRemoveOnFinish(true);
    parent->addChild(rise, 10);
  }
}

eng::Sprite* Helper::addBackdrop(eng::Node* parent, const std::string& picture, int z) {
  const eng::Rect frame = eng::Director::instance().frameInDesign();
  // Half a unit of slack, because the frame is fractional while the window size is held in whole
  // units.
  constexpr float kNoBar = 0.5f;
  if (frame.size.width <= static_cast<float>(winSize_Width) + kNoBar &&
      frame.size.height <= static_cast<float>(winSize_Height) + kNoBar)
    return nullptr;
  eng::Sprite* backdrop = eng::Sprite::create(picture);
  if (!backdrop) return nullptr;
  const eng::Size size = backdrop->getContentSize();
  backdrop->setPosition(frame.minX() + frame.size.width / 2, frame.minY() + frame.size.height / 2);
  // The larger ratio covers both axes: a 480 x 720 picture in a 960 x 720 frame takes scale 2 and
  // overhangs above and below. The floor of 1 avoids dividing by zero.
  backdrop->setScale(std::max(frame.size.width / std::max(1.0f, size.width), frame.size.height / std::max(1.0f, size.height)));
  backdrop->setColor({110, 130, 160});
  parent->addChild(backdrop, z);
  return backdrop;
}
