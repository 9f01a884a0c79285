/*
 * Turns a string into a row of equal cells cut from one texture. create() fixes the grid,
 * relayout() maps each byte of the text to a cell index and sets the content size, and draw()
 * turns each index back into a column and row. A failed setup leaves capacity_ at 0, so relayout()
 * keeps no cells and draw() never divides by a zero columns_.
 */
#include "engine/nodes/CharMapLabel.h"

#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/video/RenderContext.h"

namespace eng {

CharMapLabel::CharMapLabel() { anchor_ = {0.5f, 0.5f}; }

CharMapLabel::~CharMapLabel() {
  // Pairs with the addUser() in create(), which runs exactly when texture_ is set.
  if (texture_) texture_->removeUser();
}

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& imageFile, int cellWidth,
                                   int cellHeight, int firstChar) {
  auto* l = make<CharMapLabel>();
  l->imageFile_ = imageFile;
  l->firstChar_ = firstChar;
  if (cellWidth <= 0 || cellHeight <= 0) {
    logProblem("char map size", imageFile, "CharMapLabel: \"%s\": bad cell size %dx%d", imageFile.c_str(), cellWidth,
               cellHeight);
  } else if ((l->texture_ = TextureCache::instance().get(imageFile))) {
    l->texture_->addUser();
    l->cellW_ = cellWidth;
    l->cellH_ = cellHeight;
    l->columns_ = l->texture_->width() / cellWidth;
    // Whole cells only: a 160x64 picture with 16x32 cells has 10 columns and 20 cells. With
    // firstChar 48, 'A' (65) is cell 17, drawn from column 7, row 1.
    l->capacity_ = l->columns_ * (l->texture_->height() / cellHeight);
    if (l->capacity_ == 0)
      logProblem("char map fit", imageFile, "CharMapLabel: \"%s\": cells of %dx%d do not fit the picture",
                 imageFile.c_str(), cellWidth, cellHeight);
  }
  l->text_ = text;
  l->relayout();
  return l;
}

void CharMapLabel::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void CharMapLabel::relayout() {
  cells_.clear();
  for (char ch : text_) {
    // Where char is signed, bytes above 127 would otherwise give negative codes.
    auto c = static_cast<unsigned char>(ch);
    int cell = static_cast<int>(c) - firstChar_;
    if (cell >= 0 && cell < capacity_) {
      cells_.push_back(cell);
    } else if (capacity_ > 0) {
      logProblem("char map cell", imageFile_ + " " + std::to_string(c), "CharMapLabel: \"%s\" has no cell for character %d",
                 imageFile_.c_str(), static_cast<int>(c));
    }
  }
  // Left-out characters take no width, so the text closes up around them.
  contentSize_ = {static_cast<float>(cells_.size() * cellW_), static_cast<float>(cellH_)};
}

void CharMapLabel::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (!ctx.drawing() || !texture_) return;
  Color4B tint{color_.r, color_.g, color_.b, opacity};
  float w = static_cast<float>(cellW_), h = static_cast<float>(cellH_);
  for (size_t i = 0; i < cells_.size(); ++i) {
    int cell = cells_[i];
    Rect src{static_cast<float>(cell % columns_) * w, static_cast<float>(cell / columns_) * h, w, h};
    ctx.drawImage(world, texture_, src, false, {static_cast<float>(i) * w, 0, w, h}, tint);
  }
}

}  // namespace eng
