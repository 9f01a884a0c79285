#pragma once
// A picture stretched to any size without distorting its edges: the image is cut into
// nine pieces by cap insets; corners keep their size, edges stretch along one axis and
// the centre along both. When the size is smaller than the two caps together, the caps
// shrink in proportion.
#include <string>

#include "engine/nodes/Node.h"
#include "engine/video/Renderer.h"

namespace eng {

// Widths of the fixed borders, in image pixels.
struct CapInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class Scale9Sprite : public Node {
 public:
  // nullptr (and a log line) when the image cannot be had. The size starts as the image's.
  static Scale9Sprite* create(const std::string& file, CapInsets insets);
  Scale9Sprite();
  ~Scale9Sprite() override;
  const char* className() const override { return "Scale9Sprite"; }

  // Insets are clamped to the image; two that overlap are scaled down to meet.
  void setCapInsets(CapInsets insets);
  CapInsets getCapInsets() const { return insets_; }
  void setPreferredSize(Size s) { setContentSize(s); }
  Size getPreferredSize() const { return contentSize_; }
  void setContentSize(Size s) override;

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

 private:
  const Texture* texture_ = nullptr;
  CapInsets insets_;
};

}  // namespace eng
