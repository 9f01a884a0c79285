/*
 * Opens the Latin, Chinese and Thai faces in one weight, picks the face that can draw a code
 * point, turns glyph outlines into Cairo paths and decodes UTF-8. The faces live as long as their
 * FaceSet, so a pointer from faceFor must not outlive it. appendOutline walks an outline through
 * four callbacks that share a PathState; it only extends the path, and the caller strokes or fills
 * it.
 */
#include "font_faces.h"

namespace assetgen::font {
namespace {

struct FaceFile {
  const char* regular;
  const char* bold;
  int index;  // face inside a collection
};

// Latin, Chinese (the collection's Simplified Chinese face), Thai.
const FaceFile kFiles[3] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2},
    {"/usr/share/fonts/truetype/tlwg/Loma.ttf", "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf", 0},
};

bool isThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK punctuation, kana, unified ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
         (c >= 0x20000 && c <= 0x2FFFF);  // supplementary ideographs
}

struct PathState {
  cairo_t* cr;
  double x, y, sx;
  bool open;
};

// Outline coordinates are in 1/64 pixel with y up, while Cairo's y runs down: with the pen at y =
// 30, a point at 640 lands at 30 - 10 = 20. Only x is scaled, so sx narrows a glyph without
// changing its height.
double px(const PathState& s, const FT_Vector* v) { return s.x + v->x / 64.0 * s.sx; }
double py(const PathState& s, const FT_Vector* v) { return s.y - v->y / 64.0; }

int moveTo(const FT_Vector* to, void* user) {
  auto& s = *static_cast<PathState*>(user);
  // FreeType reports no end of a contour, so the start of the next one closes the last;
  // appendOutline closes the final one.
  if (s.open) cairo_close_path(s.cr);
  cairo_move_to(s.cr, px(s, to), py(s, to));
  s.open = true;
  return 0;
}

int lineTo(const FT_Vector* to, void* user) {
  auto& s = *static_cast<PathState*>(user);
  cairo_line_to(s.cr, px(s, to), py(s, to));
  return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto& s = *static_cast<PathState*>(user);
  double x0, y0;
  cairo_get_current_point(s.cr, &x0, &y0);
  double cx = px(s, control), cy = py(s, control), x = px(s, to), y = py(s, to);
  // Cairo has only cubic curves. Control points two thirds of the way from each end to the conic's
  // control give the same curve: 0, 3, 6 becomes 0, 2, 4, 6.
  cairo_curve_to(s.cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x), y + 2.0 / 3 * (cy - y), x, y);
  return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto& s = *static_cast<PathState*>(user);
  cairo_curve_to(s.cr, px(s, c1), py(s, c1), px(s, c2), py(s, c2), px(s, to), py(s, to));
  return 0;
}

}  // namespace

FaceSet::FaceSet(bool bold) {
  if (FT_Init_FreeType(&lib_) != 0) {
    lib_ = nullptr;
    error_ = "FreeType does not start";
    return;
  }
  for (int i = 0; i < 3; ++i) {
    const char* path = bold ? kFiles[i].bold : kFiles[i].regular;
    if (FT_New_Face(lib_, path, kFiles[i].index, &faces_[i]) != 0) {
      faces_[i] = nullptr;
      // The loop goes on after a failure, so the message names every file that did not open.
      error_ += std::string(error_.empty() ? "" : "; ") + "cannot open " + path;
    }
  }
}

FaceSet::~FaceSet() {
  // Faces go before the library, which destroys any still open and would leave these pointers
  // dangling.
  for (FT_Face f : faces_)
    if (f) FT_Done_Face(f);
  if (lib_) FT_Done_FreeType(lib_);
}

FT_Face FaceSet::faceFor(char32_t cp) const {
  Script order[3] = {Script::Latin, Script::Chinese, Script::Thai};
  if (isThai(cp)) order[0] = Script::Thai, order[2] = Script::Latin;
  else if (isCjk(cp)) order[0] = Script::Chinese, order[1] = Script::Latin;
  for (Script s : order) {
    FT_Face f = faces_[int(s)];
    // Glyph index 0 means the face has no glyph for the character.
    if (f && FT_Get_Char_Index(f, FT_ULong(cp)) != 0) return f;
  }
  return nullptr;
}

std::string FaceSet::description() const {
  std::string d;
  for (FT_Face f : faces_) {
    if (!f) continue;
    if (!d.empty()) d += ", ";
    d += std::string(f->family_name) + " " + f->style_name;
  }
  return d;
}

void appendOutline(cairo_t* cr, const FT_Outline& outline, double x, double y, double xScale) {
  static const FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
  PathState s{cr, x, y, xScale, false};
  FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &s);
  if (s.open) cairo_close_path(cr);
}

bool decodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  bool ok = true;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= text.size()) {
      ok = false;
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte: E0 B8 81 starts as 0, becomes 0x38 and
    // ends as 0x0E01.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((d & 0xC0) != 0x80) good = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms (C0 80 gives 0, below 0x80), surrogates and values past U+10FFFF are refused.
    // Only one byte is skipped, so a valid character right after a bad lead byte is still found.
    if (!good || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      ok = false;
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return ok;
}

}  // namespace assetgen::font
