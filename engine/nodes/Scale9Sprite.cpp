/*
 * Draws one texture as a three by three grid whose outer rows and columns come from the cap
 * insets. The insets are fitted to the image when they are set, and fitted again to the current
 * content size on each draw. The stored insets are not touched by drawing, so caps squeezed at a
 * small size return in full when the node grows.
 */
#include "engine/nodes/Scale9Sprite.h"

#include <algorithm>

#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/video/RenderContext.h"

namespace eng {

namespace {

// Two borders along one axis that fit within `extent`.
void fitPair(float& a, float& b, float extent) {
  a = std::max(0.0f, a);
  b = std::max(0.0f, b);
  if (a + b > extent && a + b > 0) {
    // Both shrink by the same factor: 30 and 10 in an extent of 20 give k = 0.5, so 15 and 5.
    float k = extent / (a + b);
    a *= k;
    b *= k;
  }
}

}  // namespace

Scale9Sprite::Scale9Sprite() { anchor_ = {0.5f, 0.5f}; }

Scale9Sprite::~Scale9Sprite() {
  if (texture_) texture_->removeUser();
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, CapInsets insets) {
  const Texture* t = TextureCache::instance().get(file);
  if (!t) {
    logProblem("picture", file, "Scale9Sprite: no picture \"%s\"", file.c_str());
    return nullptr;
  }
  auto* s = make<Scale9Sprite>();
  s->texture_ = t;
  t->addUser();
  s->contentSize_ = {static_cast<float>(t->width()), static_cast<float>(t->height())};
  // Must come after texture_ is set: without a texture the extents are 0 and both pairs of insets
  // collapse to 0.
  s->setCapInsets(insets);
  return s;
}

void Scale9Sprite::setCapInsets(CapInsets in) {
  float w = texture_ ? static_cast<float>(texture_->width()) : 0;
  float h = texture_ ? static_cast<float>(texture_->height()) : 0;
  fitPair(in.left, in.right, w);
  fitPair(in.top, in.bottom, h);
  insets_ = in;
}

void Scale9Sprite::setContentSize(Size s) { Node::setContentSize({std::max(0.0f, s.width), std::max(0.0f, s.height)}); }

void Scale9Sprite::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (!ctx.drawing() || !texture_) return;
  float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  // Source columns and rows in image pixels (rows top-down), destination in content space (bottom-up).
  float sx[4] = {0, insets_.left, tw - insets_.right, tw};
  float sy[4] = {0, insets_.top, th - insets_.bottom, th};
  float left = insets_.left, right = insets_.right, bottom = insets_.bottom, top = insets_.top;
  fitPair(left, right, contentSize_.width);
  fitPair(bottom, top, contentSize_.height);
  float dx[4] = {0, left, contentSize_.width - right, contentSize_.width};
  // Listed from the top down to match sy: height 100, top 10 and bottom 20 give 100, 90, 20, 0, so
  // row 0 is drawn at y 90 with height 10.
  float dyTop[4] = {contentSize_.height, contentSize_.height - top, bottom, 0};
  Color4B tint{color_.r, color_.g, color_.b, opacity};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      Rect dst{dx[col], dyTop[row + 1], dx[col + 1] - dx[col], dyTop[row] - dyTop[row + 1]};
      // A zero inset, or caps that fill the whole size, leave empty cells.
      if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) continue;
      ctx.drawImage(world, texture_, src, false, dst, tint);
    }
}

}  // namespace eng
