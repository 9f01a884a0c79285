// The character-map digit fonts: one row of fixed cells in character-code order from a
// first character. Bold, glossy figures from DejaVu Sans Bold, narrowed to the cells,
// in the game's palette. A few cells draw a sign the game needs rather than their own
// character: in scoreFnt ":" is a percent sign (it follows the progress figure), and
// the first cell of gameFnt (".") and of comboFnt ("/") is a multiplication sign, since
// the shop counters are written "." + count and the combo figure "/" + count.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Registry.h"
#include "font_faces.h"
#include "shell/AssetNames.h"

namespace assetgen::font {
namespace {

struct Rgb {
  double r, g, b;
};

struct Look {
  Rgb top, middle, bottom;  // fill gradient over the height of the figures
  Rgb edge;                 // outline
  double edgeWidth;         // outline width as a share of the cell height
  double gloss;             // opacity of the highlight over the upper half
};

// File name, cell size, first character and cell count come from the game's asset list.
struct CharMap {
  const CharMapFont& font;
  Look look;
  char32_t (*drawnAs)(char);
};

char32_t same(char c) { return char32_t(c); }
char32_t scoreSign(char c) { return c == ':' ? U'%' : char32_t(c); }
char32_t timesFor(char c, char sign) { return c == sign ? U'\u00D7' : char32_t(c); }
char32_t gameSign(char c) { return timesFor(c, GAME_FNT.first); }
char32_t comboSign(char c) { return timesFor(c, COMBO_FNT.first); }

const CharMap kMaps[] = {
    // Score: white to gold with a deep brown edge.
    {SCORE_FNT, {{1.0, 1.0, 0.93}, {1.0, 0.84, 0.25}, {0.96, 0.58, 0.08}, {0.35, 0.16, 0.03}, 0.055, 0.5}, scoreSign},
    // Counters on buttons: white with a navy edge.
    {GAME_FNT, {{1.0, 1.0, 1.0}, {0.93, 0.97, 1.0}, {0.72, 0.86, 1.0}, {0.06, 0.20, 0.42}, 0.06, 0.45}, gameSign},
    // Combo count: orange with a dark red edge.
    {COMBO_FNT, {{1.0, 0.95, 0.6}, {1.0, 0.62, 0.12}, {0.92, 0.32, 0.04}, {0.42, 0.09, 0.0}, 0.055, 0.5}, comboSign},
    // Pet lock level: dark figures with a light edge, for the light lock plate.
    {LOCK_FNT, {{0.20, 0.30, 0.52}, {0.10, 0.18, 0.36}, {0.05, 0.10, 0.24}, {1.0, 1.0, 1.0}, 0.06, 0.2}, same},
};

const char* kFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Box {
  double x0, y0, x1, y1;  // pixels, y down, pen at the origin on the baseline
};

Box outlineBox(FT_Face face) {
  FT_BBox b;
  FT_Outline_Get_CBox(&face->glyph->outline, &b);
  return {b.xMin / 64.0, -b.yMax / 64.0, b.xMax / 64.0, -b.yMin / 64.0};
}

std::string drawMap(FT_Face face, const CharMap& m, const std::string& path) {
  const int count = m.font.cells;
  const double r = m.look.edgeWidth * m.font.cellHeight;  // outline
  const double margin = r + 1.5;  // outline plus antialiasing inside the cell
  // Size the figures so a digit fills the cell's height less the margins.
  FT_Set_Char_Size(face, 0, 100 * 64, 72, 72);
  if (FT_Load_Char(face, '0', FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return "no digit glyph";
  Box zero = outlineBox(face);
  const double digitH = (m.font.cellHeight - 2 * margin) * 0.9;
  const double size = 100 * digitH / (zero.y1 - zero.y0);
  FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(size * 64)), 72, 72);
  FT_Load_Char(face, '0', FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  zero = outlineBox(face);
  // Digits are condensed further when they would not fit the cell's width.
  const double digitScale = std::min(1.0, (m.font.cellWidth - 2 * margin) / (zero.x1 - zero.x0));
  // The baseline puts the digits in the middle of the cell.
  const double baseline = (m.font.cellHeight + (zero.y1 - zero.y0)) / 2.0;
  const double figureTop = baseline - (zero.y1 - zero.y0);

  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m.font.cellWidth * count, m.font.cellHeight);
  cairo_t* cr = cairo_create(surface);
  std::string problem;
  for (int i = 0; i < count && problem.empty(); ++i) {
    char32_t cp = m.drawnAs(char(m.font.first + i));
    if (FT_Load_Char(face, FT_ULong(cp), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 || face->glyph->outline.n_points == 0) {
      problem = "no glyph for character " + std::to_string(unsigned(cp));
      break;
    }
    Box b = outlineBox(face);
    double sx = std::min(digitScale, (m.font.cellWidth - 2 * margin) / (b.x1 - b.x0));
    // Centre horizontally; keep on the common baseline but inside the cell (a comma
    // hangs below the digits and is lifted when it would leave the cell).
    double x = i * m.font.cellWidth + (m.font.cellWidth - (b.x1 - b.x0) * sx) / 2 - b.x0 * sx;
    double y = baseline;
    if (y + b.y1 > m.font.cellHeight - margin) y = m.font.cellHeight - margin - b.y1;
    if (y + b.y0 < margin) y = margin - b.y0;

    cairo_save(cr);
    cairo_rectangle(cr, i * m.font.cellWidth, 0, m.font.cellWidth, m.font.cellHeight);
    cairo_clip(cr);
    cairo_new_path(cr);
    appendOutline(cr, face->glyph->outline, x, y, sx);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2 * r);
    cairo_set_source_rgb(cr, m.look.edge.r, m.look.edge.g, m.look.edge.b);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, figureTop, 0, baseline);
    cairo_pattern_add_color_stop_rgb(fill, 0, m.look.top.r, m.look.top.g, m.look.top.b);
    cairo_pattern_add_color_stop_rgb(fill, 0.5, m.look.middle.r, m.look.middle.g, m.look.middle.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, m.look.bottom.r, m.look.bottom.g, m.look.bottom.b);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    // Gloss: a white sheen fading out over the upper half of the figure.
    cairo_clip(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, figureTop, 0, figureTop + (baseline - figureTop) * 0.55);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, m.look.gloss);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  if (problem.empty() && cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) problem = "cannot write " + path;
  cairo_surface_destroy(surface);
  return problem;
}

int generateCharMaps(const Context& ctx) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) {
    std::fprintf(stderr, "digit fonts: FreeType does not start\n");
    return 1;
  }
  int problems = 0;
  FT_Face face;
  if (FT_New_Face(lib, kFacePath, 0, &face) != 0) {
    std::fprintf(stderr, "digit fonts: cannot open %s\n", kFacePath);
    FT_Done_FreeType(lib);
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(ctx.outDir, ec);
  for (const CharMap& m : kMaps) {
    std::string err = drawMap(face, m, ctx.outDir + "/" + m.font.file);
    if (!err.empty()) {
      std::fprintf(stderr, "digit fonts: %s: %s\n", m.font.file, err.c_str());
      ++problems;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return problems;
}

const RegisterGenerator reg("digit_fonts", generateCharMaps);

}  // namespace
}  // namespace assetgen::font
