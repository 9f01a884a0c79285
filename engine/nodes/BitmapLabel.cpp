/*
 * Turns a text-format font description and a UTF-8 string into textured quads. The parser fills a
 * BitmapFontData, the cache shares one parsed font per name, and a label decodes its string and
 * lays it out against that font. The layout points at glyphs inside the font, so the label holds
 * the font for as long as it holds the layout. Changing the font, text or alignment rebuilds the
 * layout, and drawing just walks the finished quads.
 */
#include "engine/nodes/BitmapLabel.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/video/RenderContext.h"

namespace eng {

namespace {

constexpr int kMaxPages = 64;
constexpr int kMaxCoord = 1 << 15;   // no page or glyph measure is larger than this
constexpr char32_t kMaxCode = 0x10FFFF;

// One "tag key=value key="quoted value" ..." line.
struct FntLine {
  std::string_view tag;
  std::vector<std::pair<std::string_view, std::string_view>> fields;

  // The first field wins when a key is repeated. The pointer goes into fields and is good until
  // the next splitLine on this object.
  const std::string_view* find(std::string_view key) const {
    for (auto& f : fields)
      if (f.first == key) return &f.second;
    return nullptr;
  }
  // False when absent or not a whole integer within [lo, hi].
  bool getInt(std::string_view key, int& v, int lo = -kMaxCoord, int hi = kMaxCoord) const {
    const std::string_view* s = find(key);
    if (!s || s->empty()) return false;
    int x = 0;
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), x);
    // from_chars stops at the first character that does not fit, so the end is checked too: "-3"
    // passes, "12px" fails. v is written only on success, which lets callers preset a default.
    if (ec != std::errc() || end != s->data() + s->size() || x < lo || x > hi) return false;
    v = x;
    return true;
  }
  // Leaves v alone when the key is absent; false only when present but damaged.
  bool getOptionalInt(std::string_view key, int& v, int lo = -kMaxCoord, int hi = kMaxCoord) const {
    return !find(key) || getInt(key, v, lo, hi);
  }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// False for a line cut short inside a quoted value. A stray word without '=' is passed over.
bool splitLine(std::string_view line, FntLine& out) {
  // The tag and fields are views into the line, so its text must outlive them. After a false
  // return the tag and the fields read so far remain, and the caller can still tell what kind of
  // line was damaged.
  size_t i = 0, n = line.size();
  auto skip = [&] {
    while (i < n && isSpace(line[i])) ++i;
  };
  skip();
  size_t start = i;
  while (i < n && !isSpace(line[i])) ++i;
  out.tag = line.substr(start, i - start);
  out.fields.clear();
  while (true) {
    skip();
    if (i >= n) return true;
    size_t k = i;
    while (i < n && line[i] != '=' && !isSpace(line[i])) ++i;
    if (i >= n || line[i] != '=') continue;
    std::string_view key = line.substr(k, i - k);
    ++i;
    std::string_view value;
    if (i < n && line[i] == '"') {
      // The closing quote is one followed by a space or the end, so letter=""" names '"'.
      size_t close = i + 1;
      while (close < n && !(line[close] == '"' && (close + 1 == n || isSpace(line[close + 1])))) ++close;
      if (close >= n) return false;
      // For letter=""" the second quote is followed by another quote and passed over, the third
      // ends the value, and the single quote between them is left.
      value = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t v = i;
      while (i < n && !isSpace(line[i])) ++i;
      value = line.substr(v, i - v);
    }
    out.fields.emplace_back(key, value);
  }
}

}  // namespace

bool parseBitmapFont(std::string_view text, BitmapFontData& out, std::string* error) {
  out = BitmapFontData{};
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  bool haveCommon = false;
  int declaredPages = -1;
  std::map<int, std::string> pageFiles;
  // Glyphs wait here until the whole text is read, because the page count and page size they are
  // checked against may come on a later line.
  std::vector<std::pair<char32_t, BitmapGlyph>> glyphs;
  FntLine line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view raw = text.substr(pos, eol - pos);
    pos = eol + 1;
    // The result is looked at per tag below, so a cut line of a kind that is not needed is not
    // counted as damage.
    bool whole = splitLine(raw, line);
    if (line.tag == "common") {
      int lh = 0;
      // A bad common line fails the whole font, while a bad page, char or kerning line is just
      // counted: without a line height no text can be laid out.
      if (!whole || !line.getInt("lineHeight", lh, 1, kMaxCoord)) return fail("no usable line height");
      out.lineHeight = lh;
      if (!line.getOptionalInt("base", out.base) || !line.getOptionalInt("scaleW", out.scaleW, 0, kMaxCoord) ||
          !line.getOptionalInt("scaleH", out.scaleH, 0, kMaxCoord))
        return fail("damaged common line");
      if (line.find("pages") && !line.getInt("pages", declaredPages, 1, kMaxPages)) return fail("bad page count");
      haveCommon = true;
    } else if (line.tag == "page") {
      int id = -1;
      const std::string_view* file = line.find("file");
      if (!whole || !line.getInt("id", id, 0, kMaxPages - 1) || !file || file->empty()) {
        ++out.skippedLines;
        continue;
      }
      // A repeated id replaces the earlier file; repeated kerning pairs and glyph codes likewise
      // keep the last one.
      pageFiles[id] = std::string(*file);
    } else if (line.tag == "char") {
      int id = -1;
      BitmapGlyph g;
      // Position, size and advance are required; offsets and page keep their default of 0 when
      // absent. Offsets and advance may be negative.
      bool ok = whole && line.getInt("id", id, 0, static_cast<int>(kMaxCode)) &&
                line.getInt("x", g.x, 0, kMaxCoord) && line.getInt("y", g.y, 0, kMaxCoord) &&
                line.getInt("width", g.width, 0, kMaxCoord) && line.getInt("height", g.height, 0, kMaxCoord) &&
                line.getInt("xadvance", g.xadvance) && line.getOptionalInt("xoffset", g.xoffset) &&
                line.getOptionalInt("yoffset", g.yoffset) && line.getOptionalInt("page", g.page, 0, kMaxPages - 1);
      if (!ok) {
        ++out.skippedLines;
        continue;
      }
      glyphs.emplace_back(static_cast<char32_t>(id), g);
    } else if (line.tag == "kerning") {
      int first = -1, second = -1, amount = 0;
      if (!whole || !line.getInt("first", first, 0, static_cast<int>(kMaxCode)) ||
          !line.getInt("second", second, 0, static_cast<int>(kMaxCode)) || !line.getInt("amount", amount)) {
        ++out.skippedLines;
        continue;
      }
      out.kerning[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] = amount;
    }
    // "info", "chars", "kernings" and unknown lines carry nothing we need.
  }
  if (!haveCommon) return fail("no common line");

  // Pages: ids 0..count-1, each with a file. A page line beyond the declared count is damage.
  int count = declaredPages;
  // Without a declared count the highest id decides: pages 0 and 2 give a count of 3, and the
  // missing page 1 then fails the font below.
  if (count < 0) count = pageFiles.empty() ? 0 : pageFiles.rbegin()->first + 1;
  for (auto& entry : pageFiles)
    if (entry.first >= count) ++out.skippedLines;
  if (count == 0) return fail("no pages");
  out.pages.resize(count);
  for (int i = 0; i < count; ++i) {
    auto it = pageFiles.find(i);
    if (it == pageFiles.end()) return fail("a page without a file");
    out.pages[i] = it->second;
  }

  // Glyphs must sit on an existing page and, when the page size is known, inside it.
  for (auto& [code, g] : glyphs) {
    // On a page 256 wide, a glyph at x 250 with width 10 reaches 260 and is left out. Both terms
    // are at most 32768, so the sum cannot overflow an int.
    bool inside = g.page < count && (out.scaleW == 0 || g.x + g.width <= out.scaleW) &&
                  (out.scaleH == 0 || g.y + g.height <= out.scaleH);
    if (!inside) {
      ++out.skippedLines;
      continue;
    }
    out.glyphs[code] = g;
  }
  return true;
}

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length, 0 meaning it cannot start a character. For
    // E2 82 AC the length is 3 and the value grows from 2 to 0x82 to 0x20AC.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    // The length is checked against the end first, so the loop below never reads past a character
    // cut short.
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 0x2) ok = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are damage too.
    static constexpr char32_t kMinFor[5] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 would decode to 0, below the two-byte minimum of 0x80, so it is refused.
    if (ok && (cp < kMinFor[len] || cp > kMaxCode || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a good character right after a broken one is kept; C0 80
      // gives two U+FFFD.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Works in two passes: the first places glyphs along their lines and measures each line, the
// second applies alignment and flips to y up, which needs the widest line and the number of lines.
// The result points into font.glyphs, so the font must outlive it unchanged.
TextLayout layoutText(const BitmapFontData& font, std::u32string_view text, TextAlign align) {
  TextLayout out;
  if (text.empty()) return out;
  struct Pending {
    size_t line;
    float x;
    char32_t code;
    const BitmapGlyph* glyph;
  };
  std::vector<Pending> pending;
  std::vector<float> widths(1, 0.0f);
  char32_t prev = 0;
  bool havePrev = false;
  for (char32_t c : text) {
    if (c == U'\n') {
      widths.push_back(0);
      havePrev = false;
      continue;
    }
    if (c == U'\r') continue;
    auto it = font.glyphs.find(c);
    if (it == font.glyphs.end()) {
      if (std::find(out.missing.begin(), out.missing.end(), c) == out.missing.end()) out.missing.push_back(c);
      // A missing glyph takes no width and leaves prev alone, so its neighbours are kerned as if
      // they stood side by side.
      continue;
    }
    // The reference holds for this pass of the loop only: a newline grows widths and may move its
    // elements.
    float& pen = widths.back();
    if (havePrev) {
      auto k = font.kerning.find({prev, c});
      if (k != font.kerning.end()) pen += static_cast<float>(k->second);
    }
    pending.push_back({widths.size() - 1, pen, c, &it->second});
    pen += static_cast<float>(it->second.xadvance);
    prev = c;
    havePrev = true;
  }
  float lh = static_cast<float>(font.lineHeight);
  // Advances can be negative, hence the floor of 0 on the width. A trailing newline counts as a
  // line of its own in the height.
  out.size = {std::max(0.0f, *std::max_element(widths.begin(), widths.end())), lh * widths.size()};
  for (const Pending& p : pending) {
    const BitmapGlyph& g = *p.glyph;
    // A glyph without area, such as a typical space, has already moved the pen and needs no quad.
    if (g.width == 0 || g.height == 0) continue;
    float slack = out.size.width - widths[p.line];
    // With a widest line of 100, a line of 60 has a slack of 40 and starts at 0, 20 or 40 for
    // left, center or right.
    float start = align == TextAlign::Left ? 0 : align == TextAlign::Center ? slack / 2 : slack;
    // With two lines of height 20, the second has its top at 20; a glyph with yoffset 3 and height
    // 12 then gets its lower edge at 20 - 3 - 12 = 5.
    float top = out.size.height - lh * p.line;
    out.glyphs.push_back({p.code, p.glyph,
                          {start + p.x + g.xoffset, top - g.yoffset - g.height, static_cast<float>(g.width),
                           static_cast<float>(g.height)}});
  }
  return out;
}

// ---- cache

BitmapFontCache& BitmapFontCache::instance() {
  static BitmapFontCache c;
  return c;
}

std::shared_ptr<BitmapFont> BitmapFontCache::get(const std::string& name) {
  auto it = fonts_.find(name);
  if (it != fonts_.end()) return it->second;
  // A font that failed stays failed (one log line, no re-reading every time).
  std::shared_ptr<BitmapFont>& slot = fonts_[name];
  // The slot stays null until the font is complete, so each early return below leaves the failure
  // on record until clear().
  std::string bytes;
  if (!FileUtils::instance().readFile(name, bytes)) return nullptr;  // the file layer logged why
  auto font = std::make_shared<BitmapFont>();
  std::string why;
  if (!parseBitmapFont(bytes, font->data, &why)) {
    logProblem("font", name, "BitmapFont: \"%s\" is unusable: %s", name.c_str(), why.c_str());
    return nullptr;
  }
  if (font->data.skippedLines > 0)
    logProblem("font", name, "BitmapFont: \"%s\": %d damaged lines left out", name.c_str(), font->data.skippedLines);
  font->name = name;
  size_t slash = name.rfind('/');
  // Page names are relative to the .fnt file: "fonts/a.fnt" gives the folder "fonts/", and a name
  // without a slash gives none.
  std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  for (const std::string& page : font->data.pages) font->pageAssets.push_back(folder + page);
  slot = std::move(font);
  return slot;
}

// ---- label

BitmapLabel::BitmapLabel() { anchor_ = {0.5f, 0.5f}; }

BitmapLabel::~BitmapLabel() { releasePages(); }

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntName, TextAlign align) {
  auto* l = make<BitmapLabel>();
  l->align_ = align;
  l->text_ = text;
  l->setFont(fntName);
  return l;
}

// Undoes the addUser calls of setFont, one for each page that was found. It runs on every font
// change and on destruction, so the counts stay balanced.
void BitmapLabel::releasePages() {
  for (const Texture* t : pages_)
    if (t) t->removeUser();
  pages_.clear();
}

bool BitmapLabel::setFont(const std::string& fntName) {
  std::shared_ptr<BitmapFont> font = BitmapFontCache::instance().get(fntName);
  releasePages();
  font_ = std::move(font);
  if (font_)
    for (const std::string& page : font_->pageAssets) {
      const Texture* t = TextureCache::instance().get(page);
      if (t) t->addUser();
      // A null is stored too, because draw uses the glyph's page id as the index into pages_.
      pages_.push_back(t);
    }
  relayout();
  return font_ != nullptr;
}

void BitmapLabel::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void BitmapLabel::setAlignment(TextAlign align) {
  if (align == align_) return;
  align_ = align;
  relayout();
}

// Must run after any change to font_, text_ or align_. After a font change the old layout still
// points at glyphs of the previous font, which may be gone once font_ is replaced.
void BitmapLabel::relayout() {
  if (!font_) {
    // Without a font the label is empty and has no size, but it keeps its text, so a later setFont
    // can show it.
    layout_ = {};
    contentSize_ = {};
    return;
  }
  layout_ = layoutText(font_->data, decodeUtf8(text_), align_);
  // The set belongs to the shared font, so a code point already reported through one label is not
  // reported again by another label using it.
  for (char32_t c : layout_.missing)
    if (font_->reportedMissing.insert(c).second)
      logProblem("font glyph", font_->name, "BitmapLabel: font \"%s\" has no glyph for U+%04X", font_->name.c_str(), static_cast<unsigned>(c));
  contentSize_ = layout_.size;
}

void BitmapLabel::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  if (!ctx.drawing()) return;
  Color4B tint{color_.r, color_.g, color_.b, opacity};
  for (const auto& p : layout_.glyphs) {
    const BitmapGlyph& g = *p.glyph;
    // A page outside pages_ is passed on as a null texture, the same as a page whose picture was
    // not found.
    const Texture* tex = static_cast<size_t>(g.page) < pages_.size() ? pages_[g.page] : nullptr;
    ctx.drawImage(world, tex,
                  {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.width),
                   static_cast<float>(g.height)},
                  false, p.dst, tint);
  }
}

}  // namespace eng
