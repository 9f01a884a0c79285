#pragma once
// Text drawn from a picture of fixed-size cells: cell i (left to right, then row by row
// downwards) shows the character with code `firstChar + i`. One line; characters the
// picture has no cell for are left out.
#include <string>

#include "engine/nodes/Node.h"
#include "engine/video/Renderer.h"

namespace eng {

class CharMapLabel : public Node {
 public:
  // Always gives a label; with a picture that cannot be had it shows nothing (and logs).
  static CharMapLabel* create(const std::string& text, const std::string& imageFile, int cellWidth,
                              int cellHeight, int firstChar);
  CharMapLabel();
  ~CharMapLabel() override;
  const char* className() const override { return "CharMapLabel"; }

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  // Cells the current text shows.
  size_t cellCount() const { return cells_.size(); }

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

 private:
  void relayout();
  const Texture* texture_ = nullptr;
  std::string imageFile_;
  int cellW_ = 0, cellH_ = 0, firstChar_ = 0, columns_ = 0, capacity_ = 0;
  std::string text_;
  std::vector<int> cells_;             // cell index per shown character
};

}  // namespace eng
