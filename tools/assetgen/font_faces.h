#pragma once
// The system fonts the bitmap fonts are drawn from, and the small pieces every font
// generator needs: choosing a face by coverage, glyph outlines as Cairo paths, UTF-8.
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>
#include <string_view>
#include <vector>

namespace assetgen::font {

enum class Script { Latin, Chinese, Thai };

// One FreeType library with a Latin, a Chinese and a Thai face in one weight. Each
// generator owns its own set: FreeType objects must not be shared between threads.
class FaceSet {
 public:
  explicit FaceSet(bool bold);
  ~FaceSet();
  FaceSet(const FaceSet&) = delete;
  FaceSet& operator=(const FaceSet&) = delete;

  // "" when every face opened, else what went wrong.
  const std::string& error() const { return error_; }
  // The face to draw a code point with: Thai and CJK ranges go to their own faces,
  // everything else to the Latin face, falling back to whichever face has the glyph.
  // nullptr when no face has it.
  FT_Face faceFor(char32_t cp) const;
  FT_Face face(Script s) const { return faces_[int(s)]; }
  // Names of the faces, for the font files' info line.
  std::string description() const;

 private:
  FT_Library lib_ = nullptr;
  FT_Face faces_[3] = {nullptr, nullptr, nullptr};
  std::string error_;
};

// Appends the outline of a glyph (font units already scaled to pixels, y up) to the
// current Cairo path with the pen at (x, y) on the baseline.
void appendOutline(cairo_t* cr, const FT_Outline& outline, double x, double y, double xScale = 1.0);

// Decodes UTF-8; false if the text is not valid UTF-8 (the valid part is still returned).
bool decodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace assetgen::font
