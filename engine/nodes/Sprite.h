#pragma once
// A picture: a whole image file or one frame of a sprite sheet.
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/assets/TextureCache.h"
#include "engine/nodes/Node.h"

namespace eng {

class Sprite : public Node {
 public:
  // nullptr (and a log line) when the image cannot be had.
  static Sprite* create(const std::string& file);
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithFrame(const SpriteFrame& frame);
  // An empty sprite that shows nothing until given a picture.
  static Sprite* create();

  Sprite();
  ~Sprite() override;
  const char* className() const override { return "Sprite"; }

  bool setTexture(const std::string& file);
  bool setSpriteFrame(const std::string& frameName);
  void setSpriteFrame(const SpriteFrame& frame);
  const SpriteFrame& getSpriteFrame() const { return frame_; }
  const Texture* getTexture() const { return frame_.texture; }

  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setBlendMode(BlendMode b) { blend_ = b; }

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

 private:
  SpriteFrame frame_;
  bool flipX_ = false, flipY_ = false;
  BlendMode blend_ = BlendMode::Alpha;
};

// A frame animation: shows each frame for `delayPerFrame` seconds, `loops` times
// (Node::kForever for endless); restores the first picture at the end unless told not to.
ActionPtr animate(std::vector<SpriteFrame> frames, float delayPerFrame, int loops = 1,
                  bool restoreOriginal = false);

}  // namespace eng
