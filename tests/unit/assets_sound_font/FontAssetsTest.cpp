// The generated fonts: the bitmap fonts hold a glyph for every character of every text
// in every language, their glyphs sit on their pages with ink in them, and the digit
// fonts have one filled cell per character.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/Texts.h"

namespace {

const std::string kAssets = CORALUNE_TEST_ASSETS;
const char* const kFonts[] = {"info", "title", "fish", "upgrade"};

// The member order matters: readFont fills this with a brace list in the order x, y, width,
// height, xoffset, yoffset, xadvance, page, so a member moved here would silently take another
// one's value.
struct Glyph {
  int x, y, width, height, xoffset, yoffset, xadvance, page;
};

struct Font {
  // declaredChars starts at -1, which no map size can equal, so a font without a "chars" line
  // fails the count check instead of passing by chance.
  int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0, declaredChars = -1;
  std::vector<std::string> pageFiles;
  std::map<char32_t, Glyph> chars;
};

// key=value pairs of one line of a text .fnt file; values may be quoted.
std::map<std::string, std::string> fieldsOf(const std::string& line) {
  std::map<std::string, std::string> f;
  // Starting at the first space skips the tag word. A line without a space gives npos, so the loop
  // never runs and the map comes back empty.
  size_t i = line.find(' ');
  while (i != std::string::npos && i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t eq = line.find('=', i);
    if (eq == std::string::npos) break;
    std::string key = line.substr(i, eq - i), value;
    size_t end;
    // A quoted value runs to its closing quote and so may hold spaces. In face="A B" the '=' is at
    // 4 and the closing quote at 9, so the value starts at 6 and is 9 - 4 - 2 = 3 characters long.
    if (eq + 1 < line.size() && line[eq + 1] == '"') {
      end = line.find('"', eq + 2);
      value = line.substr(eq + 2, end == std::string::npos ? std::string::npos : end - eq - 2);
      // Step over the closing quote, or the next key would begin with it. An unclosed quote leaves
      // end at npos, which ends the loop.
      if (end != std::string::npos) ++end;
    } else {
      end = line.find(' ', eq + 1);
      value = line.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
    }
    f[key] = value;
    i = end;
  }
  return f;
}

// A missing key reads as -1, which the checks on counts, pages and advances then reject. A value
// that does not start with a number makes std::stoi throw.
int num(const std::map<std::string, std::string>& f, const char* key) {
  auto it = f.find(key);
  return it == f.end() ? -1 : std::stoi(it->second);
}

Font readFont(const std::string& path) {
  Font font;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::string tag = line.substr(0, line.find(' '));
    auto f = fieldsOf(line);
    if (tag == "common") {
      font.lineHeight = num(f, "lineHeight");
      font.base = num(f, "base");
      font.scaleW = num(f, "scaleW");
      font.scaleH = num(f, "scaleH");
      font.pages = num(f, "pages");
    } else if (tag == "page") {
      size_t id = size_t(num(f, "id"));
      // Growing to the id lets page lines come in any order: id 2 read first makes three entries,
      // two of them still unfilled.
      if (font.pageFiles.size() <= id) font.pageFiles.resize(id + 1);
      font.pageFiles[id] = f["file"];
    } else if (tag == "chars") {
      font.declaredChars = num(f, "count");
    } else if (tag == "char") {
      // A repeated id overwrites the earlier glyph, so the map ends up smaller than the declared
      // count and the test sees it.
      font.chars[char32_t(num(f, "id"))] = {num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height"),
                                            num(f, "xoffset"), num(f, "yoffset"), num(f, "xadvance"), num(f, "page")};
    }
  }
  return font;
}

std::vector<char32_t> codePoints(const char* s) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    // n is the number of continuation bytes that follow the lead byte. For E0 B8 81, n is 2 and
    // the mask 0x3F >> 2 = 0x0F leaves 0; adding six bits from each following byte gives 0x38,
    // then 0xE01.
    int n = *p < 0x80 ? 0 : *p < 0xE0 ? 1 : *p < 0xF0 ? 2 : 3;
    char32_t c = n == 0 ? *p : *p & (0x3F >> n);
    ++p;
    // Testing *p as well keeps a sequence cut short by the terminator from reading past the end of
    // the string.
    for (int k = 0; k < n && *p; ++k, ++p) c = (c << 6) | (*p & 0x3F);
    out.push_back(c);
  }
  return out;
}

// Pixels as 32-bit ARGB, whatever format the PNG decoded to; null on failure.
SDL_Surface* loadArgb(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  // The conversion made a surface of its own, so the decoded one is freed whether or not that
  // worked. The caller frees what is returned.
  SDL_FreeSurface(raw);
  return s;
}

// Counts the pixels with at least minAlpha. There is no bounds check, so the rectangle must lie
// inside the surface, which must be in the format loadArgb returns.
int inkIn(const SDL_Surface* s, int x0, int y0, int w, int h, uint8_t minAlpha) {
  int ink = 0;
  for (int y = y0; y < y0 + h; ++y) {
    // The pitch is in bytes and may include padding, so the row offset is applied to a byte
    // pointer before the cast to pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = x0; x < x0 + w; ++x) ink += (row[x] >> 24) >= minAlpha;
  }
  return ink;
}

class FontAssets : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(0), 0); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(FontAssets, EveryFontHasEveryCharacterOfEveryText) {
  for (const char* name : kFonts) {
    SCOPED_TRACE(name);
    Font font = readFont(kAssets + "/fonts/" + name + ".fnt");
    ASSERT_FALSE(font.chars.empty());
    EXPECT_EQ(font.declaredChars, int(font.chars.size()));
    for (char32_t c = 32; c <= 126; ++c) EXPECT_TRUE(font.chars.count(c)) << "ASCII " << int(c);
    int missing = 0;
    for (const TextEntry& e : allTexts())
      for (const char* text : {e.zh, e.en, e.th, e.in}) {
        if (!text) continue;
        // Codes below 32, such as line breaks, need no glyph. The counter only moves for a missing
        // character, so the first five are reported one by one and the rest show up in the total
        // below.
        for (char32_t c : codePoints(text))
          if (c >= 32 && !font.chars.count(c) && ++missing <= 5)
            ADD_FAILURE() << "text " << e.id << " needs U+" << std::hex << uint32_t(c);
      }
    EXPECT_EQ(missing, 0);
  }
}

TEST_F(FontAssets, GlyphsLieOnTheirPagesAndHaveInk) {
  for (const char* name : kFonts) {
    SCOPED_TRACE(name);
    Font font = readFont(kAssets + "/fonts/" + name + ".fnt");
    EXPECT_GT(font.base, 0);
    EXPECT_LT(font.base, font.lineHeight);
    ASSERT_GT(font.pages, 0);
    // Glyphs index the loaded pages by number, so the list must be exactly as long as declared
    // before any glyph is looked at.
    ASSERT_EQ(int(font.pageFiles.size()), font.pages);
    std::vector<SDL_Surface*> pages;
    for (const std::string& file : font.pageFiles) {
      SDL_Surface* s = loadArgb(kAssets + "/fonts/" + file);
      ASSERT_NE(s, nullptr) << file << ": " << IMG_GetError();
      EXPECT_EQ(s->w, font.scaleW);
      EXPECT_EQ(s->h, font.scaleH);
      pages.push_back(s);
    }
    for (const auto& [id, g] : font.chars) {
      SCOPED_TRACE("U+" + std::to_string(uint32_t(id)));
      EXPECT_GE(g.xadvance, 0);
      // A space may have no ink, but it must still move the pen or words would run together.
      if (id == U' ') {
        EXPECT_GT(g.xadvance, 0);
      }
      if (g.width == 0 && g.height == 0) continue;  // nothing to draw
      ASSERT_GE(g.page, 0);
      ASSERT_LT(g.page, font.pages);
      ASSERT_TRUE(g.x >= 0 && g.y >= 0 && g.x + g.width <= font.scaleW && g.y + g.height <= font.scaleH);
      EXPECT_GT(inkIn(pages[size_t(g.page)], g.x, g.y, g.width, g.height, 128), 0);
    }
    // Glyph rectangles never overlap: packing keeps them apart.
    std::vector<const Glyph*> drawn;
    for (const auto& [id, g] : font.chars)
      if (g.width > 0) drawn.push_back(&g);
    for (size_t a = 0; a < drawn.size(); ++a)
      for (size_t b = a + 1; b < drawn.size(); ++b) {
        const Glyph &p = *drawn[a], &q = *drawn[b];
        // Rectangles that only share a border count as apart: one at x = 0 with width 10 and
        // another at x = 10 pass, since 10 <= 10.
        bool apart = p.page != q.page || p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y ||
                     q.y + q.height <= p.y;
        ASSERT_TRUE(apart) << "glyphs overlap on page " << p.page;
      }
    for (SDL_Surface* s : pages) SDL_FreeSurface(s);
  }
}

TEST_F(FontAssets, DigitFontsHaveOneInkedCellPerCharacter) {
  struct Map {
    const char* file;
    int cellW, cellH;
    char first, last;
  };
  const Map maps[] = {
      {"scoreFnt.png", 59, 92, ',', ':'},
      {"gameFnt.png", 37, 47, '.', '9'},
      {"comboFnt.png", 75, 103, '/', '9'},
      {"lockFnt.png", 29, 38, '0', '9'},
  };
  for (const Map& m : maps) {
    SCOPED_TRACE(m.file);
    SDL_Surface* s = loadArgb(kAssets + "/" + m.file);
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // The characters are consecutive codes with both ends included: ',' (44) to ':' (58) makes 15
    // cells, so that image must be 59 * 15 = 885 wide.
    const int count = m.last - m.first + 1;
    EXPECT_EQ(s->w, m.cellW * count);
    EXPECT_EQ(s->h, m.cellH);
    // The cells are measured only when the image has the expected size, because inkIn would
    // otherwise read outside it.
    if (s->w == m.cellW * count && s->h == m.cellH)
      for (int i = 0; i < count; ++i) {
        // A figure fills a good part of its cell; punctuation at least a little.
        int ink = inkIn(s, i * m.cellW, 0, m.cellW, m.cellH, 200);
        bool digit = m.first + i >= '0' && m.first + i <= '9';
        // A 59 x 92 cell has 5428 pixels, so a digit there needs more than 678 inked ones and a
        // comma more than 108.
        EXPECT_GT(ink, m.cellW * m.cellH / (digit ? 8 : 50)) << "cell of '" << char(m.first + i) << "'";
        // Nothing reaches the cell's left and right edges, so figures never touch.
        EXPECT_EQ(inkIn(s, i * m.cellW, 0, 1, m.cellH, 1) + inkIn(s, (i + 1) * m.cellW - 1, 0, 1, m.cellH, 1), 0)
            << "cell of '" << char(m.first + i) << "' touches its edge";
      }
    SDL_FreeSurface(s);
  }
}

}  // namespace
