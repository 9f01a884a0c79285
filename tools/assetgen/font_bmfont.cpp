// The game's bitmap fonts ("fonts/*.fnt", text format, with PNG pages). Each holds a
// glyph for every character of every text in the text table, in all four languages,
// plus printable ASCII, so no label can ever show a missing glyph. Glyphs come from
// DejaVu Sans (Latin), Noto Sans CJK SC (Chinese) and Loma (Thai), drawn with Cairo
// from the FreeType outlines: a stroke for the outline, then the fill on top.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Registry.h"
#include "data/Texts.h"
#include "font_atlas.h"
#include "font_faces.h"

namespace assetgen::font {
namespace {

struct Rgb {
  double r, g, b;
};

struct Style {
  const char* name;  // fonts/NAME.fnt, pages fonts/NAME_i.png
  bool bold;
  double size;     // pixel size of the Latin face
  double outline;  // outline width in pixels (0: none)
  Rgb top, bottom;  // fill gradient from cap height down to the baseline
  Rgb edge;         // outline colour
};

constexpr Rgb kWhite{1, 1, 1};

// info is tinted by the game (black counters, yellow hints), so its fill is plain white
// with a thin dark edge that keeps it readable on any background.
const Style kStyles[] = {
    {"info", true, 26, 1.6, kWhite, kWhite, {0.07, 0.11, 0.24}},
    {"title", true, 48, 3.5, kWhite, {1.0, 0.94, 0.72}, {0.02, 0.32, 0.60}},
    {"fish", true, 36, 2.0, kWhite, kWhite, {0.03, 0.22, 0.33}},
    {"upgrade", true, 40, 3.5, kWhite, {1.0, 0.86, 0.42}, {0.75, 0.27, 0.08}},
};

// Chinese glyphs fill their em square and Thai ones leave room for stacked marks, so
// both are scaled to sit next to Latin text at a similar visual size.
double scriptScale(Script s) { return s == Script::Chinese ? 0.96 : s == Script::Thai ? 1.1 : 1.0; }

struct Needed {
  std::set<char32_t> points;
  std::map<char32_t, std::string> firstUse;  // for messages: the text id a character comes from
  std::vector<std::string> problems;
};

Needed neededCharacters() {
  Needed n;
  for (char32_t c = 32; c <= 126; ++c) n.points.insert(c);
  for (const TextEntry& e : allTexts()) {
    for (const char* text : {e.zh, e.en, e.th, e.in}) {
      if (!text) continue;
      std::vector<char32_t> cps;
      if (!decodeUtf8(text, cps)) n.problems.push_back(std::string("text ") + e.id + " is not valid UTF-8");
      for (char32_t c : cps) {
        if (c < 32 || c == 0x7F) continue;  // line breaks and other controls are not drawn
        if (n.points.insert(c).second) n.firstUse[c] = e.id;
      }
    }
  }
  return n;
}

std::string hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
  return buf;
}

// Draws one glyph of `face` (already sized) in the style. `capTop` is the height of the
// Latin capitals above the baseline, where the fill gradient starts.
PlacedGlyph drawGlyph(FT_Face face, char32_t cp, const Style& st, double capTop) {
  PlacedGlyph g;
  g.id = cp;
  FT_GlyphSlot slot = face->glyph;
  double advance = slot->advance.x / 64.0;
  const FT_Outline& outline = slot->outline;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || outline.n_points == 0) {
    g.xadvance = int(std::lround(advance));
    return g;
  }
  FT_BBox box;
  FT_Outline_Get_CBox(const_cast<FT_Outline*>(&outline), &box);
  const double r = st.outline;
  int left = int(std::floor(box.xMin / 64.0 - r)) - 1, right = int(std::ceil(box.xMax / 64.0 + r)) + 1;
  int top = int(std::ceil(box.yMax / 64.0 + r)) + 1, bottom = int(std::floor(box.yMin / 64.0 - r)) - 1;
  g.width = right - left;
  g.height = top - bottom;
  g.image.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g.width, g.height));
  cairo_t* cr = cairo_create(g.image.get());
  appendOutline(cr, outline, -left, top);
  if (r > 0) {
    cairo_set_source_rgb(cr, st.edge.r, st.edge.g, st.edge.b);
    cairo_set_line_width(cr, 2 * r);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, top - capTop, 0, top);
  cairo_pattern_add_color_stop_rgb(fill, 0, st.top.r, st.top.g, st.top.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, st.bottom.r, st.bottom.g, st.bottom.b);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  cairo_destroy(cr);
  cairo_surface_flush(g.image.get());
  // Outlines add width on both sides; spacing glyphs by it keeps neighbours' edges
  // apart. Marks that sit on the previous glyph (no advance, like Thai vowels and tone
  // marks) move back by the same amount so they stay over it.
  const bool mark = advance <= 0;
  g.xadvance = mark ? 0 : int(std::lround(advance + r));
  g.xoffset = mark ? left - int(std::lround(r)) : left;
  g.yoffset = top;  // pixels above the baseline for now; turned into an offset from the line top below
  return g;
}

int generateFont(const Context& ctx, const Style& st) {
  const std::string dir = ctx.outDir + "/fonts";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int problems = 0;
  auto problem = [&](const std::string& what) {
    std::fprintf(stderr, "bitmap font %s: %s\n", st.name, what.c_str());
    ++problems;
  };

  FaceSet faces(st.bold);
  if (!faces.error().empty()) {
    problem(faces.error());
    return problems;
  }
  Needed needed = neededCharacters();
  for (const std::string& p : needed.problems) problem(p);

  for (Script s : {Script::Latin, Script::Chinese, Script::Thai})
    FT_Set_Char_Size(faces.face(s), 0, FT_F26Dot6(std::lround(st.size * scriptScale(s) * 64)), 72, 72);
  FT_Face latin = faces.face(Script::Latin);
  double capTop = st.size * 0.73;
  if (FT_Load_Char(latin, 'H', FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) capTop = latin->glyph->metrics.horiBearingY / 64.0;

  std::vector<PlacedGlyph> glyphs;
  std::map<char32_t, FT_UInt> latinIndex;  // for kerning pairs
  for (char32_t cp : needed.points) {
    FT_Face face = faces.faceFor(cp);
    if (!face) {
      auto use = needed.firstUse.find(cp);
      problem("no font has " + hex(cp) + (use != needed.firstUse.end() ? " (text " + use->second + ")" : ""));
      continue;
    }
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(cp));
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
      problem("cannot load " + hex(cp));
      continue;
    }
    if (face == latin) latinIndex[cp] = index;
    glyphs.push_back(drawGlyph(face, cp, st, capTop));
  }

  // One baseline for all scripts. The line is as tall as the Latin face's ascender and
  // descender plus the outline: compact enough for the game's stacked captions. Thai
  // tone marks stacked over vowels reach above that line top (negative yoffset).
  const int edge = int(std::ceil(st.outline));
  const int base = int(std::lround(latin->size->metrics.ascender / 64.0)) + edge;
  const int lineHeight = base + int(std::lround(-latin->size->metrics.descender / 64.0)) + edge;
  for (PlacedGlyph& g : glyphs) g.yoffset = g.image ? base - g.yoffset : 0;

  const int spacing = 2;
  Atlas atlas = pack(glyphs, spacing);
  if (atlas.pages == 0) {
    problem("glyphs do not fit on texture pages");
    return problems;
  }
  std::vector<std::string> pageFiles;
  if (std::string e = writePages(glyphs, atlas, dir, st.name, pageFiles); !e.empty()) problem(e);

  std::vector<std::string> kernings;
  if (FT_HAS_KERNING(latin)) {
    for (auto [a, ia] : latinIndex)
      for (auto [b, ib] : latinIndex) {
        FT_Vector k;
        if (FT_Get_Kerning(latin, ia, ib, FT_KERNING_UNFITTED, &k) != 0) continue;
        long amount = std::lround(k.x / 64.0);
        if (amount != 0)
          kernings.push_back("kerning first=" + std::to_string(a) + " second=" + std::to_string(b) + " amount=" +
                             std::to_string(amount));
      }
  }

  std::ostringstream f;
  f << "info face=\"" << faces.description() << "\" size=" << std::lround(st.size) << " bold=" << (st.bold ? 1 : 0)
    << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << spacing << ","
    << spacing << " outline=" << int(std::ceil(st.outline)) << "\n";
  f << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << atlas.width << " scaleH=" << atlas.height
    << " pages=" << atlas.pages << " packed=0 alphaChnl=2 redChnl=2 greenChnl=2 blueChnl=2\n";
  for (size_t p = 0; p < pageFiles.size(); ++p) f << "page id=" << p << " file=\"" << pageFiles[p] << "\"\n";
  f << "chars count=" << glyphs.size() << "\n";
  for (const PlacedGlyph& g : glyphs)
    f << "char id=" << uint32_t(g.id) << " x=" << g.x << " y=" << g.y << " width=" << g.width << " height=" << g.height
      << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance << " page=" << g.page
      << " chnl=15\n";
  f << "kernings count=" << kernings.size() << "\n";
  for (const std::string& k : kernings) f << k << "\n";

  std::ofstream out(dir + "/" + st.name + ".fnt", std::ios::binary | std::ios::trunc);
  out << f.str();
  out.close();
  if (!out) problem("cannot write " + dir + "/" + st.name + ".fnt");
  return problems;
}

template <int I>
int generate(const Context& ctx) {
  return generateFont(ctx, kStyles[I]);
}

const RegisterGenerator regInfo("font_info", generate<0>);
const RegisterGenerator regTitle("font_title", generate<1>);
const RegisterGenerator regFish("font_fish", generate<2>);
const RegisterGenerator regUpgrade("font_upgrade", generate<3>);

}  // namespace
}  // namespace assetgen::font
