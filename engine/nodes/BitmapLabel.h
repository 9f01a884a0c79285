#pragma once
// Text in a bitmap font (the BMFont text format: a .fnt description plus page images).
// Fonts are parsed once and kept by name; pages are pictures next to the .fnt file.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/video/Renderer.h"

namespace eng {

struct BitmapGlyph {
  int x = 0, y = 0, width = 0, height = 0;  // in the page image, origin top-left
  int xoffset = 0, yoffset = 0;             // from the pen position and the line's top
  int xadvance = 0;
  int page = 0;
};

struct BitmapFontData {
  int lineHeight = 0;
  int base = 0;
  int scaleW = 0, scaleH = 0;       // page size the glyph rectangles refer to (0: unknown)
  std::vector<std::string> pages;   // page image file names by page id, as written in the file
  std::unordered_map<char32_t, BitmapGlyph> glyphs;
  std::map<std::pair<char32_t, char32_t>, int> kerning;
  int skippedLines = 0;             // damaged char/kerning/page lines left out
};

// Parses a .fnt in the text format. Damaged glyph, kerning or page lines are left out
// (and counted); false when the font as a whole is unusable (no line height, no pages,
// a page without a file), with a reason in `error`. Never throws, for any input.
bool parseBitmapFont(std::string_view text, BitmapFontData& out, std::string* error = nullptr);

// Decodes UTF-8; each invalid byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

enum class TextAlign { Left, Center, Right };

// Where every glyph of a text goes, in content space (origin bottom-left, y up).
struct TextLayout {
  struct Placed {
    char32_t code;
    const BitmapGlyph* glyph;
    Rect dst;
  };
  Size size;  // widest line's advance by the number of lines times the line height
  std::vector<Placed> glyphs;
  std::vector<char32_t> missing;  // code points the font lacks, in order of first appearance
};
TextLayout layoutText(const BitmapFontData& font, std::u32string_view text, TextAlign align);

// A parsed font and where its pages live as assets.
struct BitmapFont {
  std::string name;
  BitmapFontData data;
  std::vector<std::string> pageAssets;  // page file names relative to the asset root
  std::set<char32_t> reportedMissing;   // so a missing glyph is logged once per font
};

class BitmapFontCache {
 public:
  static BitmapFontCache& instance();
  // Parses on first use; nullptr (and a log line) when the file is missing or unusable.
  // Labels share the font, so clearing the cache never pulls it from under one.
  std::shared_ptr<BitmapFont> get(const std::string& fntName);
  void clear() { fonts_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<BitmapFont>> fonts_;
};

class BitmapLabel : public Node {
 public:
  // Always gives a label; with a font that cannot be had it shows nothing (and logs).
  static BitmapLabel* create(const std::string& text, const std::string& fntName,
                             TextAlign align = TextAlign::Left);
  BitmapLabel();
  ~BitmapLabel() override;
  const char* className() const override { return "BitmapLabel"; }

  bool setFont(const std::string& fntName);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setAlignment(TextAlign align);
  TextAlign getAlignment() const { return align_; }
  // Number of glyph quads the current text draws.
  size_t glyphCount() const { return layout_.glyphs.size(); }

  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

 private:
  void relayout();
  void releasePages();
  std::shared_ptr<BitmapFont> font_;
  std::vector<const Texture*> pages_;
  std::string text_;
  TextAlign align_ = TextAlign::Left;
  TextLayout layout_;
};

}  // namespace eng
