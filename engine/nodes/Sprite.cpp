/*
 * Shows a sprite frame and plays frame animations on it. Pictures set by file or frame name are
 * looked up in a cache and end in the setSpriteFrame overload that takes a frame, which keeps the
 * texture's use count and the content size in step with the frame. A failed lookup leaves the
 * current picture as it was. The animation changes pictures through that same overload, so the
 * content size follows each frame shown.
 */
#include "engine/nodes/Sprite.h"

#include "engine/core/Log.h"
#include "engine/video/RenderContext.h"

namespace eng {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite::~Sprite() {
  if (frame_.texture) frame_.texture->removeUser();
}

Sprite* Sprite::create() { return make<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  auto* s = make<Sprite>();
  if (!s->setTexture(file)) {
    delete s;
    return nullptr;
  }
  return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  auto* s = make<Sprite>();
  if (!s->setSpriteFrame(name)) {
    delete s;
    return nullptr;
  }
  return s;
}

Sprite* Sprite::createWithFrame(const SpriteFrame& frame) {
  auto* s = make<Sprite>();
  s->setSpriteFrame(frame);
  return s;
}

bool Sprite::setTexture(const std::string& file) {
  const Texture* t = TextureCache::instance().get(file);
  if (!t) {
    logProblem("picture", file, "Sprite: no picture \"%s\"", file.c_str());
    return false;
  }
  setSpriteFrame(wholeFrame(t));
  return true;
}

bool Sprite::setSpriteFrame(const std::string& name) {
  const SpriteFrame* f = SpriteFrameCache::instance().get(name);
  if (!f) {
    logProblem("sprite frame", name, "Sprite: no sprite frame \"%s\"", name.c_str());
    return false;
  }
  setSpriteFrame(*f);
  return true;
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
  // The new use is taken before the old one is dropped, so the count does not dip when both frames
  // share a texture.
  if (frame.texture) frame.texture->addUser();
  if (frame_.texture) frame_.texture->removeUser();
  frame_ = frame;
  contentSize_ = frame.sourceSize;
}

void Sprite::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (!frame_.texture || !ctx.drawing()) return;
  float w = frame_.rect.size.width, h = frame_.rect.size.height;
  // A trimmed frame sits inside its source rectangle, shifted by its offset.
  float x = (frame_.sourceSize.width - w) / 2 + frame_.offset.x;
  float y = (frame_.sourceSize.height - h) / 2 + frame_.offset.y;
  // Mirrors the position within the source rectangle, while the flags passed to drawImage mirror
  // the pixels. With source width 100, w 60 and x 25, the flipped x is 15.
  if (flipX_) x = frame_.sourceSize.width - x - w;
  if (flipY_) y = frame_.sourceSize.height - y - h;
  ctx.drawImage(world, frame_.texture, frame_.rect, frame_.rotated, {x, y, w, h},
                {color_.r, color_.g, color_.b, opacity}, flipX_, flipY_, blend_);
}

namespace {
class AnimateAction : public IntervalAction {
 public:
  // The duration is worked out before frames_ takes over the vector, since the base is initialised
  // first. An endless animation gets the length of one loop.
  AnimateAction(std::vector<SpriteFrame> frames, float perFrame, int loops, bool restore)
      : IntervalAction(perFrame * frames.size() * (loops < 0 ? 1 : loops)),
        frames_(std::move(frames)), perFrame_(perFrame), loops_(loops), restore_(restore) {}
  void start(Node* t) override {
    IntervalAction::start(t);
    if (auto* s = dynamic_cast<Sprite*>(t)) original_ = s->getSpriteFrame();
    // No frame index matches -1, so the first show after a start sets its picture even when the
    // action is run again.
    shown_ = -1;
  }
  float step(float dt) override {
    if (loops_ >= 0) return IntervalAction::step(dt);
    // Endless: never done; show the frame for the time elapsed.
    elapsed_ += dt;
    // With four frames of 0.25 s, 1.6 s gives 6, and 6 % 4 shows frame 2. This path does not go
    // through update, so it restores nothing.
    show(static_cast<size_t>(elapsed_ / perFrame_) % frames_.size());
    return 0;
  }
  void update(float t) override {
    auto* s = dynamic_cast<Sprite*>(target_);
    if (!s || frames_.empty()) return;
    // The end is handled apart because t = 1 would give i = total, which wraps round to frame 0
    // instead of staying on the last one.
    if (t >= 1.0f) {
      if (restore_) s->setSpriteFrame(original_);
      else show(frames_.size() - 1);
      return;
    }
    size_t total = frames_.size() * static_cast<size_t>(loops_ < 1 ? 1 : loops_);
    // With four frames and two loops total is 8, so t = 0.6 gives 4, the first frame of the second
    // loop.
    size_t i = static_cast<size_t>(t * total);
    show(i % frames_.size());
  }
  ActionPtr clone() const override { return std::make_unique<AnimateAction>(frames_, perFrame_, loops_, restore_); }

 private:
  void show(size_t i) {
    if (static_cast<int>(i) == shown_) return;
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setSpriteFrame(frames_[i]);
    shown_ = static_cast<int>(i);
  }
  std::vector<SpriteFrame> frames_;
  float perFrame_;
  int loops_;
  bool restore_;
  SpriteFrame original_;
  int shown_ = -1;
};
}  // namespace

ActionPtr animate(std::vector<SpriteFrame> frames, float perFrame, int loops, bool restore) {
  // Keeps out an empty list and a zero frame time, either of which would make the endless step
  // divide by zero.
  if (frames.empty() || perFrame <= 0) return delay(0);
  return std::make_unique<AnimateAction>(std::move(frames), perFrame, loops, restore);
}

}  // namespace eng
