/*
 * Checks bitmap font text from the raw file up to drawn quads. One small font in a string feeds
 * the stages in turn: the parser, the UTF-8 decoder, the line layout, and finally the label node,
 * which loads the same font from disk. The parser tests damage that string in one place at a time
 * and compare what survives. The layout and label tests rely on its exact metrics, so changing a
 * number in the font changes the expected sizes and positions further down.
 */
#include "engine/nodes/BitmapLabel.h"

#include <gtest/gtest.h>

#include <tuple>

#include "NodeTestSupport.h"

namespace {

using eng::BitmapFontData;
using eng::TextAlign;

// A tiny font: A, B, space and é on one 64x16 page, with kerning between A and B.
const char* kTinyFnt =
    "info face=\"Tiny\" size=10 bold=0 padding=0,0,0,0\n"
    "common lineHeight=10 base=8 scaleW=64 scaleH=16 pages=1 packed=0\n"
    "page id=0 file=\"tiny.png\"\n"
    "chars count=4\n"
    "char id=65 x=0 y=0 width=6 height=8 xoffset=0 yoffset=2 xadvance=7 page=0\n"
    "char id=66 x=8 y=0 width=5 height=8 xoffset=1 yoffset=2 xadvance=6 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0\n"
    "char id=233 x=16 y=2 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=0\r\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-1\n";

// Replaces the first match only, and case counts: "height=10" passes over "lineHeight=10" and hits
// the glyph with code 233. If the text is not found, the expectation fails and replace then throws
// std::out_of_range, so a stale pattern cannot go unnoticed.
std::string tinyWith(const std::string& from, const std::string& to) {
  std::string s = kTinyFnt;
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return s.replace(at, from.size(), to);
}

TEST(BitmapFontParse, ReadsTheWholeFont) {
  BitmapFontData f;
  ASSERT_TRUE(eng::parseBitmapFont(kTinyFnt, f));
  EXPECT_EQ(f.lineHeight, 10);
  EXPECT_EQ(f.base, 8);
  ASSERT_EQ(f.pages, std::vector<std::string>{"tiny.png"});
  ASSERT_EQ(f.glyphs.size(), 4u);
  // Code 233 is the last glyph and its line ends in \r\n, so this also shows that a carriage
  // return does not spoil the final value.
  const auto& e = f.glyphs.at(233);
  EXPECT_EQ(std::make_tuple(e.x, e.y, e.width, e.height, e.xoffset, e.yoffset, e.xadvance),
            std::make_tuple(16, 2, 6, 10, 0, 0, 7));
  EXPECT_EQ(f.kerning.at({65, 66}), -1);
  EXPECT_EQ(f.skippedLines, 0);
}

// Two grades of damage: a bad common line or a missing page makes the whole font unusable, while a
// bad glyph, kerning or surplus page line is dropped and counted, and the rest stays usable.
TEST(BitmapFontParse, DamagedInputGivesASoundResult) {
  struct Case {
    const char* what;
    std::string text;
    bool usable;
    // Compared only when the font is usable; the skipped count is compared in both cases.
    size_t glyphs;
    int skipped;
  };
  // Twenty digits, more than an unsigned 64-bit integer can hold, so number parsing has to cope
  // with overflow.
  const std::string huge = "99999999999999999999";
  // Some cases sit just past a limit: x=60 with width 5 ends at 65 on a page 64 wide, and 1114112
  // is one above the last Unicode code point, 1114111. The junk string is given its length because
  // it starts with a zero byte.
  const Case cases[] = {
      {"empty", "", false, 0, 0},
      {"binary junk", std::string("\0\xff\x01=\"\n=\n\"", 9), false, 0, 0},
      {"no common line", tinyWith("common lineHeight=10 base=8 scaleW=64 scaleH=16 pages=1 packed=0\n", ""),
       false, 0, 0},
      {"no line height", tinyWith("lineHeight=10 ", ""), false, 0, 0},
      {"negative line height", tinyWith("lineHeight=10", "lineHeight=-10"), false, 0, 0},
      {"line height not a number", tinyWith("lineHeight=10", "lineHeight=1x"), false, 0, 0},
      {"huge page count", tinyWith("pages=1", "pages=" + huge), false, 0, 0},
      {"a declared page has no file", tinyWith("pages=1", "pages=2"), false, 0, 0},
      {"truncated page line", tinyWith("file=\"tiny.png\"", "file=\"tiny"), false, 0, 1},
      {"page id beyond the count", tinyWith("chars count", "page id=3 file=\"x.png\"\nchars count"), true, 4, 1},
      {"huge glyph count", tinyWith("chars count=4", "chars count=" + huge), true, 4, 0},
      {"negative width", tinyWith("width=5", "width=-5"), true, 3, 1},
      {"huge height", tinyWith("height=10", "height=" + huge), true, 3, 1},
      {"glyph on a missing page", tinyWith("xadvance=6 page=0", "xadvance=6 page=3"), true, 3, 1},
      {"glyph outside the page", tinyWith("char id=66 x=8", "char id=66 x=60"), true, 3, 1},
      {"code beyond Unicode", tinyWith("char id=66", "char id=1114112"), true, 3, 1},
      {"glyph without advance", tinyWith("xoffset=1 yoffset=2 xadvance=6", "xoffset=1 yoffset=2"), true, 3, 1},
      {"truncated glyph line", tinyWith("y=0 width=5 height=8 xoffset=1 yoffset=2 xadvance=6 page=0", "y="), true, 3, 1},
      {"truncated kerning line", tinyWith("amount=-1", "amount="), true, 4, 1},
      {"exporter extras", tinyWith("char id=66 x=8", "char id=66 letter=\"\"\" stray x=8"), true, 4, 0},
      {"no final newline", std::string(kTinyFnt).substr(0, std::string(kTinyFnt).size() - 1), true, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BitmapFontData f;
    std::string why;
    bool ok = eng::parseBitmapFont(c.text, f, &why);
    EXPECT_EQ(ok, c.usable);
    if (ok) {
      EXPECT_EQ(f.glyphs.size(), c.glyphs);
    } else {
      // A refused font must come with a reason.
      EXPECT_FALSE(why.empty());
    }
    EXPECT_EQ(f.skippedLines, c.skipped);
  }
}

TEST(BitmapFontParse, EveryCutOfAGoodFileIsSafe) {
  // A download or copy cut short anywhere: never a crash, and what is kept is consistent.
  std::string full = kTinyFnt;
  // Runs from the empty text up to and including the whole one.
  for (size_t n = 0; n <= full.size(); ++n) {
    BitmapFontData f;
    // The view has no terminator at the cut, so the parser must go by its length. A refusal is a
    // valid outcome here; the checks below apply to accepted fonts.
    if (!eng::parseBitmapFont(std::string_view(full).substr(0, n), f)) continue;
    ASSERT_FALSE(f.pages.empty());
    for (auto& [code, g] : f.glyphs) {
      // The cast turns a negative page into a huge number, so this one comparison covers both ends
      // of the range.
      ASSERT_LT(static_cast<size_t>(g.page), f.pages.size());
      // Touching the edge is allowed: x=58 with width 6 ends exactly at 64.
      ASSERT_LE(g.x + g.width, f.scaleW);
      ASSERT_LE(g.y + g.height, f.scaleH);
    }
  }
}

TEST(BitmapFontUtf8, DecodesAndReplacesDamage) {
  // Sequences of one, two, three and four bytes, each giving one code point.
  EXPECT_EQ(eng::decodeUtf8("A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x90\x9F"), (std::u32string{U'A', 0xE9, 0x4E2D, 0x1F41F}));
  // A lone continuation byte, a cut sequence, an overlong slash and a surrogate.
  EXPECT_EQ(eng::decodeUtf8("\x80" "A\xE4\xB8"), (std::u32string{0xFFFD, U'A', 0xFFFD, 0xFFFD}));
  // Requires that nothing but the replacement character comes out, and leaves open how many there
  // are.
  EXPECT_EQ(eng::decodeUtf8("\xC0\xAF\xED\xA0\x80").find_first_not_of(U'\xFFFD'), std::u32string::npos);
}

TEST(BitmapTextLayout, LinesKerningAndAlignment) {
  BitmapFontData f;
  ASSERT_TRUE(eng::parseBitmapFont(kTinyFnt, f));
  // Line one "AB": A at 0, B pulled in by the kerning to 6 (+1 offset); 12 wide.
  // Line two "A": 7 wide. Two lines of 10.
  struct Case {
    TextAlign align;
    float secondLineX;
  };
  for (Case c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, 2.5f}, Case{TextAlign::Right, 5}}) {
    auto l = eng::layoutText(f, U"AB\nA", c.align);
    EXPECT_EQ(l.size, eng::Size(12, 20));
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_EQ(l.glyphs[0].dst, eng::Rect(0, 10, 6, 8));
    EXPECT_EQ(l.glyphs[1].dst, eng::Rect(7, 10, 5, 8));
    EXPECT_EQ(l.glyphs[2].dst, eng::Rect(c.secondLineX, 0, 6, 8));
  }
  // A space advances without a quad; a trailing line break adds an empty line.
  auto spaced = eng::layoutText(f, U"A A\n", TextAlign::Left);
  // 7 + 4 + 7 = 18 wide, and the empty second line makes the height 20.
  EXPECT_EQ(spaced.size, eng::Size(18, 20));
  EXPECT_EQ(spaced.glyphs.size(), 2u);
  // Empty text has no height at all, not that of one blank line.
  EXPECT_EQ(eng::layoutText(f, U"", TextAlign::Left).size, eng::Size(0, 0));
}

class BitmapLabelTest : public nodetest::AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    writeFile("fonts/tiny.fnt", kTinyFnt);
    // The size matches scaleW and scaleH in the font, and the page is named there without its
    // folder.
    writePng("fonts/tiny.png", 64, 16);
  }
};

TEST_F(BitmapLabelTest, DrawsGlyphsFromThePageNextToTheFont) {
  auto* label = eng::BitmapLabel::create("AB\nA", "fonts/tiny.fnt", TextAlign::Right);
  EXPECT_EQ(label->getContentSize(), eng::Size(12, 20));
  EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  // With the anchor at the corner, the recorded corners equal layout coordinates.
  label->setAnchorPoint({0, 0});
  label->setColor({10, 20, 30});
  label->setOpacity(128);
  nodetest::drawFlat(label, recorder);
  ASSERT_EQ(recorder.quads.size(), 3u);
  const auto& q = recorder.quads[2];  // the A of the second line, pushed right
  ASSERT_NE(q.texture, nullptr);
  EXPECT_EQ(q.texture->width(), 64);
  EXPECT_EQ(q.src, eng::Rect(0, 0, 6, 8));
  // Corners 0 and 2 are opposite: the glyph is 6 wide and 8 high, so it runs from (5, 0) to (11,
  // 8).
  EXPECT_EQ(q.corners[0], eng::Vec2(5, 0));
  EXPECT_EQ(q.corners[2], eng::Vec2(11, 8));
  EXPECT_EQ(q.color, (eng::Color4B{10, 20, 30, 128}));

  label->setString("\xC3\xA9");
  EXPECT_EQ(label->getContentSize(), eng::Size(7, 10));
  recorder.quads.clear();
  nodetest::drawFlat(label, recorder);
  ASSERT_EQ(recorder.quads.size(), 1u);
  EXPECT_EQ(recorder.quads[0].src, eng::Rect(16, 2, 6, 10));
}

TEST_F(BitmapLabelTest, MissingGlyphsAreSkippedAndReportedOnce) {
  nodetest::LogCapture logs;
  auto* a = eng::BitmapLabel::create("AzA", "fonts/tiny.fnt");
  // The unknown z takes no room: two A's of 7 each.
  EXPECT_EQ(a->getContentSize().width, 14);
  EXPECT_EQ(a->glyphCount(), 2u);
  a->setString("zz");
  eng::BitmapLabel::create("Az", "fonts/tiny.fnt");
  // The same z turns up in three strings and two labels of one font, yet gives one log line.
  EXPECT_EQ(logs.count("U+007A"), 1);
}

TEST_F(BitmapLabelTest, AFontThatCannotBeHadGivesAnEmptyLabel) {
  // Has a common line but no line height, so the parser refuses it.
  writeFile("fonts/broken.fnt", "common base=3\n");
  nodetest::LogCapture logs;
  for (const char* name : {"fonts/none.fnt", "fonts/broken.fnt"}) {
    auto* label = eng::BitmapLabel::create("AB", name);
    EXPECT_EQ(label->getContentSize(), eng::Size(0, 0));
    nodetest::drawFlat(label, recorder);
  }
  EXPECT_TRUE(recorder.quads.empty());
  EXPECT_EQ(logs.count("fonts/none.fnt"), 1);
  EXPECT_EQ(logs.count("fonts/broken.fnt"), 1);
}

}  // namespace
