/*
 * Draws game artwork with cairo and writes the results to disk as PNG, JPEG and plist files. A
 * Canvas pairs a cairo surface with its context, the drawing functions paint through that context
 * in pixel coordinates with y growing downwards, and Out turns a finished canvas or string into a
 * file below its base directory while counting failures in problems_. The path helpers only build
 * an outline for the caller to fill or stroke, whereas the icon, button and text functions paint
 * and then restore the graphics state. Larger pieces are layered from smaller ones, so the order
 * of calls decides what covers what. The plist functions draw nothing and return XML text for Out
 * to store.
 */
#include "art_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// jpeglib needs FILE and size_t declared first.
#include <jpeglib.h>

namespace art {

namespace fs = std::filesystem;
constexpr double kPi = 3.14159265358979323846;

RGB rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
// Blends linearly from a at t = 0 to b at t = 1. t is not clamped, so values outside that range
// extrapolate and can leave the 0..1 channel range.
RGB mix(RGB a, RGB b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Moves each channel the fraction t of the way to white: a channel of 0.2 with t = 0.45 becomes
// 0.2 + 0.8 * 0.45 = 0.56.
RGB lighter(RGB c, double t) { return mix(c, {1, 1, 1}, t); }
RGB darker(RGB c, double t) { return mix(c, {0, 0, 0}, t); }
void setColor(cairo_t* cr, RGB c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The table is built on the first call and lives until the program ends, so callers may keep the
// returned reference.
const BubbleColor& bubbleColor(int id) {
  static const BubbleColor table[8] = {
      {"", {0.5, 0.5, 0.5}},
      {"Red", rgb255(232, 46, 58)},
      {"Blue", rgb255(38, 84, 226)},
      {"Cyan", rgb255(18, 196, 222)},
      {"Green", rgb255(56, 186, 54)},
      {"Purple", rgb255(166, 64, 214)},
      {"Orange", rgb255(252, 136, 24)},
      {"Yellow", rgb255(250, 212, 30)},
  };
  // Valid ids are 1 to 7. Entry 0 is the neutral grey that stands in for other numbers, including
  // negative ones, so the index stays inside the table.
  return table[(id >= 1 && id <= 7) ? id : 0];
}

namespace pal {
// These constants are filled in by calls to rgb255 rather than by constant expressions, so static
// initialisers in other source files must not depend on them being ready.
const RGB seaDeep = rgb255(6, 58, 120);
const RGB seaMid = rgb255(18, 120, 184);
const RGB seaLight = rgb255(84, 200, 230);
const RGB sand = rgb255(246, 218, 160);
const RGB sandDark = rgb255(212, 170, 104);
const RGB coral = rgb255(255, 110, 120);
const RGB coralDark = rgb255(190, 50, 80);
const RGB kelp = rgb255(60, 180, 100);
const RGB kelpDark = rgb255(20, 110, 70);
const RGB wood = rgb255(196, 128, 64);
const RGB woodDark = rgb255(120, 70, 30);
const RGB gold = rgb255(255, 206, 40);
const RGB goldDark = rgb255(196, 120, 10);
const RGB white = rgb255(255, 255, 255);
const RGB ink = rgb255(20, 36, 70);
const RGB panel = rgb255(30, 110, 170);
const RGB panelEdge = rgb255(255, 236, 170);
const RGB buttonGreen = rgb255(70, 200, 70);
const RGB buttonBlue = rgb255(40, 150, 230);
const RGB buttonRed = rgb255(236, 70, 70);
const RGB buttonOrange = rgb255(250, 150, 30);
const RGB buttonPurple = rgb255(160, 90, 220);
}  // namespace pal

// ---- random ----
uint32_t Rng::next() {
  s_ ^= s_ >> 12;
  s_ ^= s_ << 25;
  s_ ^= s_ >> 27;
  return static_cast<uint32_t>((s_ * 0x2545F4914F6CDD1Dull) >> 32);
}
// Dividing by 2^32 keeps the result at or above 0 and strictly below 1, as the largest input is
// 2^32 - 1.
double Rng::unit() { return next() / 4294967296.0; }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * unit(); }
// For a positive n the remainder lies in 0..n-1. Zero or a negative n returns 0 without calling
// next(), so the sequence does not advance in that case.
int Rng::below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint32_t>(n)) : 0; }

// ---- canvas and files ----
Canvas::Canvas(int w, int h) : w_(w), h_(h) {
  // ARGB32 stores each pixel as one native-endian 32-bit word with alpha in the top byte and
  // premultiplied colour below it. Out::jpeg relies on exactly this layout. A new surface starts
  // fully transparent.
  s_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr_ = cairo_create(s_);
}
Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(s_);
}

// Joins rel to the output directory and makes the parent folders, so callers can name nested files
// without preparing anything.
std::string Out::path(const std::string& rel) {
  fs::path p = fs::path(dir_) / rel;
  std::error_code ec;
  // The error code overload keeps a failure here from throwing. It is not reported at this point;
  // it shows up when the caller then fails to open the file.
  fs::create_directories(p.parent_path(), ec);
  return p.string();
}

void Out::png(const std::string& rel, const Canvas& c) {
  // Cairo may hold back drawing, so pending operations are flushed before the pixels are read.
  cairo_surface_flush(c.surface());
  if (cairo_surface_write_to_png(c.surface(), path(rel).c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", rel.c_str());
    // A failed write is counted rather than ending the run, so the remaining files are still
    // produced.
    ++problems_;
  }
}

// Feeds the canvas to libjpeg one row at a time, converting cairo's packed words to RGB bytes.
// Alpha is dropped, so the canvas should be fully painted: a half-transparent white pixel is
// stored premultiplied and would come out as mid grey.
void Out::jpeg(const std::string& rel, const Canvas& c, int quality) {
  cairo_surface_flush(c.surface());
  std::FILE* f = std::fopen(path(rel).c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", rel.c_str());
    ++problems_;
    return;
  }
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = c.w();
  info.image_height = c.h();
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that must be set first. The quality call comes after
  // because it adjusts the tables the defaults have just installed.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const unsigned char* data = cairo_image_surface_get_data(c.surface());
  int stride = cairo_image_surface_get_stride(c.surface());
  // One reused scanline buffer at three bytes per pixel; a canvas 100 wide needs 300 bytes.
  std::vector<unsigned char> row(c.w() * 3);
  // jpeg_write_scanlines advances next_scanline itself, which is why the loop has no counter of
  // its own.
  while (info.next_scanline < info.image_height) {
    // Rows are found through cairo's stride in bytes, so the pointer is moved before it is cast to
    // 32-bit pixels.
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + info.next_scanline * stride);
    for (int x = 0; x < c.w(); ++x) {
      // Backgrounds are opaque, so the premultiplied values are the colour itself.
      row[x * 3] = (src[x] >> 16) & 0xff;
      row[x * 3 + 1] = (src[x] >> 8) & 0xff;
      row[x * 3 + 2] = src[x] & 0xff;
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  // Finishing writes the last compressed data to f, so it must come before both the destroy and
  // the fclose.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffered bytes may reach the disk only at close, so a full disk can first show up here.
  if (std::fclose(f) != 0) ++problems_;
}

void Out::text(const std::string& rel, const std::string& content) {
  // Binary mode keeps the newlines in content as they are on platforms that would otherwise
  // translate them.
  std::ofstream f(path(rel), std::ios::binary);
  f << content;
  // One test after the insertion also covers a failed open, because the stream's fail state
  // persists.
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", rel.c_str());
    ++problems_;
  }
}

// ---- shapes ----
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is limited to half the shorter side so that opposite corners cannot overlap. A 100
  // x 40 box asked for r = 30 gets 20, which makes fully round ends.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Alternates between the outer radius ro and the inner radius ri at equal angles, giving two
// vertices per point. With 5 points the step is kPi / 5, or 36 degrees. Starting at -kPi / 2 puts
// the first tip straight up when rotation is 0.
void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points,
              double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = -kPi / 2 + rotation + i * kPi / points;
    double r = (i % 2) ? ri : ro;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// Builds four curves from the bottom tip at cy + 0.42 s, up the left side to the notch at cy -
// 0.22 s, and back down the right. The right half mirrors the left, so a control point changed on
// one side needs the same change on the other.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + 0.42 * s);
  cairo_curve_to(cr, cx - 0.1 * s, cy + 0.3 * s, cx - 0.52 * s, cy + 0.05 * s, cx - 0.5 * s,
                 cy - 0.18 * s);
  cairo_curve_to(cr, cx - 0.48 * s, cy - 0.5 * s, cx - 0.08 * s, cy - 0.52 * s, cx, cy - 0.22 * s);
  cairo_curve_to(cr, cx + 0.08 * s, cy - 0.52 * s, cx + 0.48 * s, cy - 0.5 * s, cx + 0.5 * s,
                 cy - 0.18 * s);
  cairo_curve_to(cr, cx + 0.52 * s, cy + 0.05 * s, cx + 0.1 * s, cy + 0.3 * s, cx, cy + 0.42 * s);
  cairo_close_path(cr);
}

// The tip sits at cy - 0.5 s and the lower half is a half circle of radius 0.36 s, so the shape
// ends at cy + 0.53 s.
void dropPath(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - 0.5 * s);
  cairo_curve_to(cr, cx + 0.1 * s, cy - 0.25 * s, cx + 0.36 * s, cy - 0.02 * s, cx + 0.36 * s,
                 cy + 0.17 * s);
  // With y growing downwards, going from 0 to kPi passes through the bottom. The arc begins where
  // the right curve ended and finishes where the left one starts.
  cairo_arc(cr, cx, cy + 0.17 * s, 0.36 * s, 0, kPi);
  cairo_curve_to(cr, cx - 0.36 * s, cy - 0.02 * s, cx - 0.1 * s, cy - 0.25 * s, cx, cy - 0.5 * s);
  cairo_close_path(cr);
}

void arrowPath(cairo_t* cr, double cx, double cy, double len, double width, double angle) {
  // An arrow pointing along angle (radians, 0 = right), centred at (cx, cy).
  cairo_save(cr);
  // Points are transformed as they are added to the path, and the path is not part of the saved
  // state. The rotated arrow therefore survives the restore below and can be painted in the
  // caller's coordinates.
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // The head takes 45% of the length and the shaft 45% of the width. For len 100 and width 40 the
  // tip is at 50, the head begins at 5 and the shaft is 18 thick.
  double head = len * 0.45, shaft = width * 0.45;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, len / 2, 0);
  cairo_line_to(cr, len / 2 - head, -width / 2);
  cairo_line_to(cr, len / 2 - head, -shaft / 2);
  cairo_line_to(cr, -len / 2, -shaft / 2);
  cairo_line_to(cr, -len / 2, shaft / 2);
  cairo_line_to(cr, len / 2 - head, shaft / 2);
  cairo_line_to(cr, len / 2 - head, width / 2);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Paints a disc that fades to nothing at radius r. It has no save and restore, so the context is
// left with this gradient as its source and callers must set their own colour afterwards.
void glow(cairo_t* cr, double cx, double cy, double r, RGB c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  // This extra stop makes the fade steeper near the centre than at the rim: with alpha 0.9 the
  // opacity has dropped to 0.495 at 40% of the radius.
  cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha * 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  // The context holds its own reference to a source pattern, so this gives up only the one owned
  // here.
  cairo_pattern_destroy(p);
}

// ---- bubble look ----
void gloss(cairo_t* cr, double cx, double cy, double r, double strength) {
  cairo_save(cr);
  // Broad soft highlight on the upper left.
  cairo_pattern_t* h = cairo_pattern_create_radial(cx - 0.35 * r, cy - 0.45 * r, 0.05 * r,
                                                   cx - 0.3 * r, cy - 0.4 * r, 0.62 * r);
  cairo_pattern_add_color_stop_rgba(h, 0, 1, 1, 1, 0.85 * strength);
  cairo_pattern_add_color_stop_rgba(h, 1, 1, 1, 1, 0);
  // The gradient is set before the scale below, which ties it to the unscaled coordinates: only
  // the outline is flattened, to 0.55 r by 0.385 r.
  cairo_set_source(cr, h);
  cairo_save(cr);
  cairo_translate(cr, cx - 0.3 * r, cy - 0.42 * r);
  cairo_scale(cr, 1.0, 0.7);
  cairo_arc(cr, 0, 0, 0.55 * r, 0, 2 * kPi);
  // Undoing the scale before the fill leaves the elliptical path as it was built.
  cairo_restore(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(h);
  // Sparkle.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95 * strength);
  cairo_arc(cr, cx - 0.42 * r, cy - 0.5 * r, 0.1 * r, 0, 2 * kPi);
  cairo_fill(cr);
  // Rim light at the bottom right.
  cairo_set_line_width(cr, 0.08 * r);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * strength);
  // The arc runs from 27 to 99 degrees, which with y downwards is from the lower right to just
  // past the bottom. Its stroke covers 0.80 r to 0.88 r, inside the dark rim.
  cairo_arc(cr, cx, cy, 0.84 * r, 0.15 * kPi, 0.55 * kPi);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Shades a disc from a light spot at the upper left to a darkened base at the edge, then adds an
// outline and the gloss. The current path must be empty on entry, because the first arc would
// otherwise be joined to it.
void glossyBall(cairo_t* cr, double cx, double cy, double r, RGB base, double alpha) {
  cairo_save(cr);
  cairo_pattern_t* p =
      cairo_pattern_create_radial(cx - 0.3 * r, cy - 0.35 * r, 0.1 * r, cx, cy, r);
  RGB l = lighter(base, 0.45), d = darker(base, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 0, l.r, l.g, l.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, d.r, d.g, d.b, alpha);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Thin dark edge so bubbles read against any background.
  RGB e = darker(base, 0.6);
  // The width never drops below one pixel, which is what a radius under 20 gets. At r = 40 the
  // stroke is 2 wide around radius 39, so its outer side falls exactly on r.
  cairo_set_line_width(cr, std::max(1.0, r * 0.05));
  setColor(cr, e, 0.7 * alpha);
  cairo_arc(cr, cx, cy, r - 1.0, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_restore(cr);
  gloss(cr, cx, cy, r, alpha);
}

// Fills the current path in white, outlines it and consumes it, leaving an empty path. It also
// changes the source, line width and join, so callers wrap it in save and restore.
static void fillWhiteWithEdge(cairo_t* cr, double size) {
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.0, size * 0.07));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_stroke(cr);
}

// Draws the white symbol for a bubble id, using the same numbering as bubbleColor. Simple shapes
// only build a path and break to the shared painting at the end; those needing more than one pass
// paint themselves, restore and return. Other ids draw nothing.
void colorSymbol(cairo_t* cr, int id, double cx, double cy, double s) {
  cairo_save(cr);
  // Drops leftover path pieces so they cannot be painted as part of the symbol.
  cairo_new_path(cr);
  switch (id) {
    case 1:  // red: heart
      heartPath(cr, cx, cy + 0.04 * s, s * 0.95);
      break;
    case 2:  // blue: drop
      dropPath(cr, cx, cy, s);
      break;
    case 3:  // cyan: diamond
      cairo_move_to(cr, cx, cy - 0.5 * s);
      cairo_line_to(cr, cx + 0.36 * s, cy);
      cairo_line_to(cr, cx, cy + 0.5 * s);
      cairo_line_to(cr, cx - 0.36 * s, cy);
      cairo_close_path(cr);
      break;
    case 4: {  // green: leaf
      cairo_move_to(cr, cx - 0.42 * s, cy + 0.42 * s);
      cairo_curve_to(cr, cx - 0.5 * s, cy - 0.2 * s, cx - 0.05 * s, cy - 0.5 * s, cx + 0.45 * s,
                     cy - 0.45 * s);
      cairo_curve_to(cr, cx + 0.5 * s, cy + 0.05 * s, cx + 0.2 * s, cy + 0.5 * s, cx - 0.42 * s,
                     cy + 0.42 * s);
      cairo_close_path(cr);
      // Painting now empties the path, so the midrib that follows is stroked on its own instead of
      // joining the outline.
      fillWhiteWithEdge(cr, s);
      // Midrib.
      cairo_move_to(cr, cx - 0.38 * s, cy + 0.38 * s);
      cairo_line_to(cr, cx + 0.3 * s, cy - 0.3 * s);
      cairo_set_line_width(cr, std::max(1.0, s * 0.07));
      cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
      cairo_stroke(cr);
      cairo_restore(cr);
      return;
    }
    case 5:  // purple: star
      starPath(cr, cx, cy + 0.04 * s, 0.52 * s, 0.22 * s);
      break;
    case 6: {  // orange: sun
      starPath(cr, cx, cy, 0.52 * s, 0.34 * s, 10);
      fillWhiteWithEdge(cr, s);
      // A fainter ring inside the rays suggests the disc of the sun.
      cairo_arc(cr, cx, cy, 0.24 * s, 0, 2 * kPi);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
      cairo_set_line_width(cr, std::max(1.0, s * 0.06));
      cairo_stroke(cr);
      cairo_restore(cr);
      return;
    }
    case 7:  // yellow: crescent moon
      // The moon is drawn in a temporary group because the CLEAR operator erases whatever lies
      // below it. Without the group, the bite would also cut a hole in the bubble behind.
      cairo_push_group(cr);
      cairo_arc(cr, cx - 0.04 * s, cy, 0.46 * s, 0, 2 * kPi);
      fillWhiteWithEdge(cr, s);
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      // This circle removes the upper right of the moon together with its outline there, so the
      // inner curve of the crescent has no dark edge.
      cairo_arc(cr, cx + 0.2 * s, cy - 0.14 * s, 0.36 * s, 0, 2 * kPi);
      cairo_fill(cr);
      // Ending the group also brings back the operator in force before push_group, so the paint
      // lays the crescent over the picture normally.
      cairo_pop_group_to_source(cr);
      cairo_paint(cr);
      cairo_restore(cr);
      return;
    default:
      cairo_restore(cr);
      return;
  }
  fillWhiteWithEdge(cr, s);
  cairo_restore(cr);
}

// ---- small icons ----
void drawStar(cairo_t* cr, double cx, double cy, double r, bool lit) {
  cairo_save(cr);
  RGB a = lit ? rgb255(255, 246, 140) : rgb255(150, 160, 180);
  RGB b = lit ? rgb255(255, 170, 20) : rgb255(80, 90, 115);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  starPath(cr, cx, cy + 0.06 * r, r * 0.95, r * 0.45);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, std::max(1.5, r * 0.1));
  setColor(cr, lit ? rgb255(160, 80, 0) : rgb255(50, 56, 80));
  cairo_stroke(cr);
  if (lit) {
    starPath(cr, cx - 0.05 * r, cy - 0.05 * r, r * 0.5, r * 0.22);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Stacks a gradient disc with a dark rim, an inner ring and a small star, then lays gloss over
// everything at 60% strength.
void drawCoin(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.93, 0.5);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 1, 0.78, 0.12);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.8, 0.48, 0.05);
  cairo_arc(cr, cx, cy, r - 1, 0, 2 * kPi);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, std::max(1.0, r * 0.1));
  setColor(cr, rgb255(150, 80, 0));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.68, 0, 2 * kPi);
  cairo_set_line_width(cr, std::max(1.0, r * 0.08));
  setColor(cr, rgb255(200, 120, 10), 0.8);
  cairo_stroke(cr);
  // A shell embossed in the middle.
  starPath(cr, cx, cy + 0.04 * r, r * 0.42, r * 0.2);
  setColor(cr, rgb255(255, 244, 180));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(0.8, r * 0.05));
  setColor(cr, rgb255(170, 90, 0));
  cairo_stroke(cr);
  cairo_restore(cr);
  gloss(cr, cx, cy, r, 0.6);
}

// s is the overall size, not a radius, so the gradient spans cy - s / 2 to cy + s / 2. The unlit
// form changes only the colours; the white spot is drawn in both states.
void drawHeart(cairo_t* cr, double cx, double cy, double s, bool lit) {
  cairo_save(cr);
  RGB a = lit ? rgb255(255, 120, 140) : rgb255(170, 170, 185);
  RGB b = lit ? rgb255(210, 20, 60) : rgb255(100, 100, 120);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - s / 2, cx, cy + s / 2);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  heartPath(cr, cx, cy + 0.04 * s, s);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, std::max(1.2, s * 0.06));
  setColor(cr, lit ? rgb255(120, 0, 30) : rgb255(60, 60, 80));
  cairo_stroke(cr);
  cairo_arc(cr, cx - 0.22 * s, cy - 0.14 * s, 0.1 * s, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawFireball(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  // Flames: a star of tongues around a hot core.
  glow(cr, cx, cy, r, rgb255(255, 120, 0), 0.9);
  starPath(cr, cx, cy, r * 0.95, r * 0.6, 9, 0.2);
  setColor(cr, rgb255(255, 90, 10));
  cairo_fill(cr);
  // Nine tongues are about 0.70 radians apart. The two stars differ in rotation by 0.3, close to
  // half of that, so the yellow tongues fall roughly into the gaps of the orange ones.
  starPath(cr, cx, cy, r * 0.78, r * 0.5, 9, 0.5);
  setColor(cr, rgb255(255, 170, 20));
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.1, cy - r * 0.1, 0, cx, cy, r * 0.55);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.8, 0.2);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r * 0.5, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void drawWaveIcon(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  glossyBall(cr, cx, cy, r, rgb255(40, 150, 230));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    // Places the waves at cy - 0.35 r, cy - 0.03 r and cy + 0.29 r. Each starts with its own
    // move_to, so one stroke after the loop paints all three.
    double y = cy - 0.35 * r + i * 0.32 * r;
    cairo_move_to(cr, cx - 0.6 * r, y);
    cairo_curve_to(cr, cx - 0.3 * r, y - 0.25 * r, cx - 0.1 * r, y + 0.2 * r, cx, y);
    cairo_curve_to(cr, cx + 0.15 * r, y - 0.2 * r, cx + 0.35 * r, y + 0.22 * r, cx + 0.6 * r, y);
  }
  cairo_set_line_width(cr, r * 0.13);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_stroke(cr);
  // Up arrow: the wave lifts the board.
  arrowPath(cr, cx, cy - 0.72 * r, 0.5 * r, 0.45 * r, -kPi / 2);
  setColor(cr, pal::gold);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The shackle is painted first so that the body hides its lower ends: the legs run down to cy +
// 0.05 s while the body starts at cy - 0.05 s.
void drawLock(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_set_line_width(cr, s * 0.12);
  setColor(cr, rgb255(120, 130, 150));
  cairo_arc(cr, cx, cy - 0.12 * s, 0.24 * s, kPi, 2 * kPi);
  cairo_line_to(cr, cx + 0.24 * s, cy + 0.05 * s);
  // The left leg is a separate piece, since the arc and right leg already form one line running
  // the other way.
  cairo_move_to(cr, cx - 0.24 * s, cy + 0.05 * s);
  cairo_line_to(cr, cx - 0.24 * s, cy - 0.12 * s);
  cairo_stroke(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - 0.05 * s, cx, cy + 0.5 * s);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.86, 0.35);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.8, 0.5, 0.08);
  roundRect(cr, cx - 0.38 * s, cy - 0.05 * s, 0.76 * s, 0.52 * s, 0.08 * s);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, std::max(1.0, s * 0.05));
  setColor(cr, rgb255(110, 60, 0));
  cairo_stroke(cr);
  // The keyhole is a circle plus a slot, both filled with the brown still set from the outline.
  cairo_arc(cr, cx, cy + 0.16 * s, 0.07 * s, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - 0.03 * s, cy + 0.18 * s, 0.06 * s, 0.14 * s);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The layout is designed on a 44-unit square whose top left is the origin. A size of 88 gives k =
// 2, so the first ball has radius 26 at (32, 52). Balls drawn later cover earlier ones, which puts
// the yellow one in front.
void drawBubbleHeap(cairo_t* cr, double size) {
  double k = size / 44.0;
  glossyBall(cr, 16 * k, 26 * k, 13 * k, bubbleColor(2).base);
  glossyBall(cr, 28 * k, 26 * k, 13 * k, bubbleColor(1).base);
  glossyBall(cr, 22 * k, 16 * k, 13 * k, bubbleColor(7).base);
}

void drawClock(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  glossyBall(cr, cx, cy, r, rgb255(240, 240, 250));
  cairo_set_line_width(cr, r * 0.12);
  setColor(cr, rgb255(40, 110, 200));
  cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * kPi);
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i) {
    // Twelve ticks stand 30 degrees apart. They collect in one path and are stroked together after
    // the loop.
    double a = i * kPi / 6;
    cairo_move_to(cr, cx + 0.62 * r * std::cos(a), cy + 0.62 * r * std::sin(a));
    cairo_line_to(cr, cx + 0.72 * r * std::cos(a), cy + 0.72 * r * std::sin(a));
  }
  cairo_set_line_width(cr, r * 0.07);
  setColor(cr, pal::ink);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, r * 0.12);
  // The second move_to returns to the centre so that the two hands are separate lines. They keep
  // the ink colour set for the ticks.
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx, cy - 0.5 * r);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + 0.36 * r, cy + 0.1 * r);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawChest(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  // The chest is centred on cx but lowered by 0.06 s. For s = 100 it is 90 x 62, with its top left
  // at (cx - 45, cy - 25).
  double w = s * 0.9, h = s * 0.62, x = cx - w / 2, y = cy - h / 2 + s * 0.06;
  roundRect(cr, x, y, w, h * 0.45, s * 0.12);
  setColor(cr, rgb255(176, 96, 40));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.0, s * 0.05));
  setColor(cr, rgb255(90, 45, 10));
  cairo_stroke(cr);
  // The body starts at 40% of the height while the lid ends at 45%, so they overlap and no gap
  // shows. Drawing the body second puts its edge on top.
  roundRect(cr, x, y + h * 0.4, w, h * 0.6, s * 0.05);
  setColor(cr, rgb255(150, 78, 30));
  cairo_fill_preserve(cr);
  setColor(cr, rgb255(90, 45, 10));
  cairo_stroke(cr);
  // Gold bands and clasp.
  setColor(cr, pal::gold);
  cairo_rectangle(cr, x + w * 0.18, y, w * 0.1, h);
  cairo_rectangle(cr, x + w * 0.72, y, w * 0.1, h);
  cairo_fill(cr);
  roundRect(cr, cx - s * 0.09, y + h * 0.3, s * 0.18, s * 0.2, s * 0.04);
  // The clasp is filled with the gold already set for the bands, and its edge reuses the line
  // width chosen for the lid.
  cairo_fill_preserve(cr);
  setColor(cr, pal::goldDark);
  cairo_stroke(cr);
  // Coins peeking out.
  glow(cr, cx, y + h * 0.05, s * 0.3, rgb255(255, 240, 150), 0.7);
  cairo_restore(cr);
}

// Works in coordinates centred on the key, so angle turns it about (cx, cy). Unrotated, it spans
// from 0.44 s above that point to 0.46 s below.
void drawKey(cairo_t* cr, double cx, double cy, double s, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -s / 2, 0, s / 2);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.92, 0.45);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.55, 0.05);
  // Bow (ring) at the top, shaft downwards, two teeth.
  cairo_new_path(cr);
  cairo_arc(cr, 0, -0.24 * s, 0.2 * s, 0, 2 * kPi);
  // The inner circle runs the opposite way to the outer one. Under the winding rule chosen below,
  // the two cancel inside it and leave the hole of the ring open.
  cairo_arc_negative(cr, 0, -0.24 * s, 0.09 * s, 2 * kPi, 0);
  cairo_rectangle(cr, -0.05 * s, -0.06 * s, 0.1 * s, 0.52 * s);
  cairo_rectangle(cr, 0.05 * s, 0.26 * s, 0.16 * s, 0.07 * s);
  cairo_rectangle(cr, 0.05 * s, 0.38 * s, 0.12 * s, 0.07 * s);
  // The shaft overlaps the lower edge of the ring. Both run in the same direction, so the winding
  // rule keeps the overlap solid, where the even-odd rule would cut it out.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, std::max(1.0, s * 0.04));
  setColor(cr, rgb255(120, 60, 0));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---- buttons ----
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  auto finish = [&] {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.5, s * 0.06));
    cairo_set_source_rgba(cr, 0, 0, 0.1, 0.45);
    cairo_stroke(cr);
  };
  // Strokes the same path twice, first wider in translucent dark and then in white, which leaves a
  // dark margin on both sides. With s = 50 and width 8.5 the lower stroke is 12.5 wide, so 2
  // pixels show on each side.
  auto strokeIcon = [&](double width) {
    cairo_set_line_width(cr, width + std::max(2.0, s * 0.08));
    cairo_set_source_rgba(cr, 0, 0, 0.1, 0.4);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_stroke(cr);
  };
  auto note = [&](double x, double y) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x - 0.14 * s, y + 0.24 * s);
    // Stretches only the note head into an ellipse; the restore follows before the stem is added,
    // so that and the outline are not distorted.
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, 0.12 * s, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_rectangle(cr, x - 0.03 * s, y - 0.36 * s, 0.08 * s, 0.62 * s);
    cairo_move_to(cr, x - 0.03 * s, y - 0.36 * s);
    cairo_line_to(cr, x + 0.3 * s, y - 0.24 * s);
    cairo_line_to(cr, x + 0.3 * s, y - 0.1 * s);
    cairo_line_to(cr, x + 0.05 * s, y - 0.2 * s);
    cairo_close_path(cr);
    finish();
  };
  auto speaker = [&](double x, double y) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 0.38 * s, y - 0.12 * s);
    cairo_line_to(cr, x - 0.2 * s, y - 0.12 * s);
    cairo_line_to(cr, x + 0.02 * s, y - 0.34 * s);
    cairo_line_to(cr, x + 0.02 * s, y + 0.34 * s);
    cairo_line_to(cr, x - 0.2 * s, y + 0.12 * s);
    cairo_line_to(cr, x - 0.38 * s, y + 0.12 * s);
    cairo_close_path(cr);
    finish();
  };
  // Crosses out the icon beneath, so it must be called after note or speaker. A wider dark stroke
  // under the red one keeps it readable on the white shape.
  auto slash = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 0.42 * s, cy + 0.42 * s);
    cairo_line_to(cr, cx + 0.42 * s, cy - 0.42 * s);
    cairo_set_line_width(cr, s * 0.16);
    cairo_set_source_rgba(cr, 0.1, 0, 0, 0.5);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.1);
    setColor(cr, rgb255(255, 60, 60));
    cairo_stroke(cr);
  };
  cairo_new_path(cr);
  switch (icon) {
    case Icon::None:
      break;
    case Icon::Play:
      cairo_move_to(cr, cx - 0.26 * s, cy - 0.38 * s);
      cairo_line_to(cr, cx + 0.4 * s, cy);
      cairo_line_to(cr, cx - 0.26 * s, cy + 0.38 * s);
      cairo_close_path(cr);
      finish();
      break;
    case Icon::Resume:
      // A bar before a smaller triangle: "carry on", never mistaken for play.
      roundRect(cr, cx - 0.4 * s, cy - 0.32 * s, 0.16 * s, 0.64 * s, 0.04 * s);
      cairo_move_to(cr, cx - 0.12 * s, cy - 0.32 * s);
      cairo_line_to(cr, cx + 0.42 * s, cy);
      cairo_line_to(cr, cx - 0.12 * s, cy + 0.32 * s);
      cairo_close_path(cr);
      finish();
      break;
    case Icon::Pause:
      roundRect(cr, cx - 0.3 * s, cy - 0.35 * s, 0.2 * s, 0.7 * s, 0.05 * s);
      roundRect(cr, cx + 0.1 * s, cy - 0.35 * s, 0.2 * s, 0.7 * s, 0.05 * s);
      finish();
      break;
    case Icon::Music:
      note(cx, cy);
      break;
    case Icon::MusicOff:
      note(cx, cy);
      slash();
      break;
    case Icon::Sound:
    case Icon::SoundOff:
      speaker(cx, cy);
      if (icon == Icon::Sound) {
        for (int i = 0; i < 2; ++i) {
          cairo_new_path(cr);
          // The arcs have radii 0.2 s and 0.36 s and open 54 degrees to each side of the
          // horizontal. Each is stroked separately so that no line connects them.
          cairo_arc(cr, cx + 0.04 * s, cy, (0.2 + 0.16 * i) * s, -0.3 * kPi, 0.3 * kPi);
          strokeIcon(s * 0.07);
        }
      } else {
        slash();
      }
      break;
    case Icon::Help: {
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, s * 0.95);
      cairo_text_extents_t e;
      cairo_text_extents(cr, "?", &e);
      // Extents are measured from the text origin, so subtracting the bearings as well as half the
      // size centres the visible ink rather than the baseline.
      cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
      cairo_text_path(cr, "?");
      finish();
      break;
    }
    case Icon::Back:
      arrowPath(cr, cx, cy, 0.8 * s, 0.7 * s, kPi);
      finish();
      break;
    case Icon::Next:
      arrowPath(cr, cx, cy, 0.8 * s, 0.7 * s, 0);
      finish();
      break;
    case Icon::Go:
      // Two chevrons 0.32 s apart share one path, so a single finish outlines both.
      for (int i = 0; i < 2; ++i) {
        double x = cx - 0.2 * s + i * 0.32 * s;
        cairo_move_to(cr, x - 0.16 * s, cy - 0.36 * s);
        cairo_line_to(cr, x + 0.2 * s, cy);
        cairo_line_to(cr, x - 0.16 * s, cy + 0.36 * s);
        cairo_line_to(cr, x - 0.02 * s, cy);
        cairo_close_path(cr);
      }
      finish();
      break;
    case Icon::Close:
      cairo_move_to(cr, cx - 0.28 * s, cy - 0.28 * s);
      cairo_line_to(cr, cx + 0.28 * s, cy + 0.28 * s);
      cairo_move_to(cr, cx + 0.28 * s, cy - 0.28 * s);
      cairo_line_to(cr, cx - 0.28 * s, cy + 0.28 * s);
      strokeIcon(s * 0.17);
      break;
    case Icon::Restart:
      // The arc runs from -63 to 243 degrees, leaving a gap of 54 degrees at the top.
      cairo_arc(cr, cx, cy, 0.3 * s, -0.35 * kPi, 1.35 * kPi);
      strokeIcon(s * 0.12);
      cairo_new_path(cr);
      {
        // Same angle as the start of the arc above, so the arrowhead sits on that end. The two
        // values have to change together.
        double a = -0.35 * kPi;
        double x = cx + 0.3 * s * std::cos(a), y = cy + 0.3 * s * std::sin(a);
        cairo_move_to(cr, x + 0.16 * s, y - 0.04 * s);
        cairo_line_to(cr, x - 0.08 * s, y - 0.2 * s);
        cairo_line_to(cr, x - 0.06 * s, y + 0.14 * s);
        cairo_close_path(cr);
        finish();
      }
      break;
    case Icon::Shop:
      // A shopping cart.
      cairo_move_to(cr, cx - 0.45 * s, cy - 0.3 * s);
      cairo_line_to(cr, cx - 0.3 * s, cy - 0.3 * s);
      cairo_line_to(cr, cx - 0.18 * s, cy + 0.14 * s);
      cairo_line_to(cr, cx + 0.32 * s, cy + 0.14 * s);
      cairo_line_to(cr, cx + 0.42 * s, cy - 0.18 * s);
      cairo_line_to(cr, cx - 0.24 * s, cy - 0.18 * s);
      strokeIcon(s * 0.09);
      cairo_new_path(cr);
      cairo_arc(cr, cx - 0.12 * s, cy + 0.3 * s, 0.08 * s, 0, 2 * kPi);
      // Starts the second wheel afresh; without this, cairo would connect the two wheels with a
      // line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + 0.26 * s, cy + 0.3 * s, 0.08 * s, 0, 2 * kPi);
      finish();
      break;
    case Icon::Plus:
      cairo_move_to(cr, cx - 0.32 * s, cy);
      cairo_line_to(cr, cx + 0.32 * s, cy);
      cairo_move_to(cr, cx, cy - 0.32 * s);
      cairo_line_to(cr, cx, cy + 0.32 * s);
      strokeIcon(s * 0.18);
      break;
    case Icon::Fish:
      // The squeeze to 0.62 applies to the body only. The tail is added after the restore and
      // begins at 0.2 s, inside the body's right end at 0.27 s, so the two meet.
      cairo_save(cr);
      cairo_translate(cr, cx - 0.05 * s, cy);
      cairo_scale(cr, 1, 0.62);
      cairo_arc(cr, 0, 0, 0.32 * s, 0, 2 * kPi);
      cairo_restore(cr);
      cairo_move_to(cr, cx + 0.2 * s, cy);
      cairo_line_to(cr, cx + 0.46 * s, cy - 0.22 * s);
      cairo_line_to(cr, cx + 0.46 * s, cy + 0.22 * s);
      cairo_close_path(cr);
      finish();
      // The eye is drawn after finish, on top of the white body. It lies left of centre, opposite
      // the tail, so the fish faces left.
      cairo_arc(cr, cx - 0.2 * s, cy - 0.04 * s, 0.05 * s, 0, 2 * kPi);
      setColor(cr, pal::ink);
      cairo_fill(cr);
      break;
  }
  cairo_restore(cr);
}

// Layers a shadow, a gradient body with a white rim, and a gloss band. For a 200 x 60 button the
// body is 198 x 56, and roundRect reduces the radius of 30 to 28, so the ends stay fully round.
void pillButton(cairo_t* cr, double x, double y, double w, double h, RGB base) {
  cairo_save(cr);
  double r = h / 2;
  // Drop shadow.
  roundRect(cr, x + 1, y + 3, w - 2, h - 3, r);
  cairo_set_source_rgba(cr, 0, 0, 0.1, 0.3);
  cairo_fill(cr);
  roundRect(cr, x + 1, y + 1, w - 2, h - 4, r);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  RGB l = lighter(base, 0.35), d = darker(base, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(p, 0.55, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, std::max(2.0, h * 0.06));
  setColor(cr, pal::white, 0.9);
  cairo_stroke(cr);
  // Glossy top band.
  roundRect(cr, x + h * 0.25, y + h * 0.1, w - h * 0.5, h * 0.32, h * 0.16);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Fills a w x h area whose top left is the origin, using the shorter side when they differ.
void roundButton(cairo_t* cr, double w, double h, RGB base, Icon icon) {
  // The 2 pixels taken off the radius make room for the shadow, which is shifted down by 2. In an
  // 80 x 80 area r is 38 and the shadow ends at 40 + 2 + 38 = 80.
  double r = std::min(w, h) / 2 - 2, cx = w / 2, cy = h / 2;
  cairo_save(cr);
  cairo_arc(cr, cx, cy + 2, r, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 0, 0, 0.1, 0.3);
  cairo_fill(cr);
  // White ring, then the glossy body.
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  setColor(cr, rgb255(250, 250, 255));
  cairo_fill(cr);
  // The ball covers 88% of the radius, so the remaining 12% of the pale disc shows as a ring.
  glossyBall(cr, cx, cy, r * 0.88, base);
  cairo_restore(cr);
  drawIcon(cr, icon, cx, cy + r * 0.02, r * 1.05);
}

// Draws a translucent blue panel with a pale border and a faint inner line. The border is 5 wide
// and centred on the rectangle, so 2.5 pixels lie outside it and the caller must leave that
// margin.
void panelBox(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_save(cr);
  roundRect(cr, x, y, w, h, r);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.6, 0.85, 0.96);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.28, 0.58, 0.96);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 5);
  setColor(cr, pal::panelEdge);
  cairo_stroke(cr);
  // Reducing the radius along with the inset keeps the inner corners roughly parallel to the
  // border; the floor of 2 keeps them rounded when r is small.
  roundRect(cr, x + 6, y + 6, w - 12, h - 12, std::max(2.0, r - 5));
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---- text ----
static void selectFont(cairo_t* cr, bool bold, bool italic = false, const char* family = "DejaVu Sans") {
  cairo_select_font_face(cr, family,
                         italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

// Numbers without a case of their own fall through to the CJK font. The returned strings are
// literals, so callers need not copy or free them.
const char* familyForLanguage(int language) {
  if (language == 3) return "Loma";
  if (language == 2 || language == 4) return "DejaVu Sans";
  return "Noto Sans CJK SC";
}

// Draws one line of bold text centred on (cx, cy), shrunk if needed to fit maxWidth with its
// outline. The layers go down as shadow, outline, gradient fill and gloss, each covering part of
// the one before. Short text is not enlarged.
void fancyText(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth,
               const TextStyle& st) {
  cairo_save(cr);
  selectFont(cr, true, st.italic, st.family);
  double size = st.size;
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The outline sticks out on both sides, so it counts twice. Text 380 wide with an outline of 10
  // needs 400; for a maxWidth of 300 the size is multiplied by 0.75, and 40 becomes 30.
  double need = e.width + st.outlineWidth * 2;
  if (need > maxWidth) {
    size *= maxWidth / need;
    cairo_set_font_size(cr, size);
    // Measured again because the centring and gradient below need the extents at the final size.
    cairo_text_extents(cr, text.c_str(), &e);
  }
  // Scales the outline with the text, so a shrunk label keeps its proportions: 10 becomes 7.5 when
  // the size falls from 40 to 30.
  double ow = st.outlineWidth * size / st.size;
  double x = cx - e.width / 2 - e.x_bearing, y = cy - e.height / 2 - e.y_bearing;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Shadow.
  cairo_move_to(cr, x + ow * 0.3, y + ow * 0.6);
  cairo_text_path(cr, text.c_str());
  cairo_set_line_width(cr, ow * 2);
  cairo_set_source_rgba(cr, 0, 0, 0.1, 0.35);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  // Outline.
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  // A stroke is centred on the letter edge, so it is twice as wide as the outline meant to show.
  // The fill then covers the inner half.
  cairo_set_line_width(cr, ow * 2);
  setColor(cr, st.outline);
  cairo_stroke_preserve(cr);
  // Fill.
  double top = cy - e.height / 2, bottom = cy + e.height / 2;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(p, 0, st.top.r, st.top.g, st.top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, st.bottom.r, st.bottom.g, st.bottom.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  // Gloss on the upper half of the letters.
  cairo_clip(cr);
  cairo_rectangle(cr, cx - e.width, top - 2, e.width * 2, (bottom - top) * 0.45 + 2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Draws text centred on its ink box in a single colour. Unlike fancyText it does not shrink, so
// the caller must choose a size that fits.
void plainText(cairo_t* cr, const std::string& text, double cx, double cy, double size, RGB c,
               bool bold) {
  cairo_save(cr);
  selectFont(cr, bold);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  setColor(cr, c);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

// ---- plists ----
static std::string num(double v) {
  char b[64];
  // Six significant digits without trailing zeros: 0.5 stays 0.5, while 1234567 becomes
  // 1.23457e+06.
  std::snprintf(b, sizeof b, "%.6g", v);
  return b;
}

// Describes a sprite sheet as a plist with one entry per frame, followed by metadata for the whole
// texture. Names are inserted unescaped, so they must not contain characters special to XML, and
// they act as dictionary keys, so they should be unique.
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& texture, int w,
                       int h) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
       "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
  for (const auto& f : frames) {
    // Frames are stored untrimmed and unrotated, which is why the offset is zero and the source
    // size repeats the frame size. A 64 x 32 frame at (10, 20) gives {{10,20},{64,32}} as frame
    // and {{0,0},{64,32}} as sourceColorRect.
    o << "        <key>" << f.name << "</key>\n        <dict>\n"
      << "            <key>frame</key>\n            <string>{{" << f.x << "," << f.y << "},{"
      << f.w << "," << f.h << "}}</string>\n"
      << "            <key>offset</key>\n            <string>{0,0}</string>\n"
      << "            <key>rotated</key>\n            <false/>\n"
      << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << f.w << ","
      << f.h << "}}</string>\n"
      << "            <key>sourceSize</key>\n            <string>{" << f.w << "," << f.h
      << "}</string>\n        </dict>\n";
  }
  o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
    << "        <key>format</key>\n        <integer>2</integer>\n"
    << "        <key>realTextureFileName</key>\n        <string>" << texture << "</string>\n"
    << "        <key>size</key>\n        <string>{" << w << "," << h << "}</string>\n"
    << "        <key>textureFileName</key>\n        <string>" << texture << "</string>\n"
    << "    </dict>\n</dict>\n</plist>\n";
  return o.str();
}

// Collects the settings as key and formatted value pairs, then writes them in the order they were
// added. The key strings form the file format, so they must stay as spelled even where the field
// names differ.
std::string particlePlist(const Particle& p) {
  std::vector<std::pair<std::string, std::string>> kv;  // value already formatted with its tag
  auto real = [&](const char* k, double v) { kv.emplace_back(k, "<real>" + num(v) + "</real>"); };
  auto integer = [&](const char* k, int v) {
    kv.emplace_back(k, "<integer>" + std::to_string(v) + "</integer>");
  };
  real("angle", p.angle);
  real("angleVariance", p.angleVariance);
  integer("blendFuncDestination", p.blendDst);
  integer("blendFuncSource", p.blendSrc);
  real("duration", p.duration);
  real("emitterType", p.emitterType);
  // Colour arrays are ordered red, green, blue, alpha, so index 3 is alpha. The keys are written
  // in alphabetical order, which makes the indices run backwards.
  real("finishColorAlpha", p.finish[3]);
  real("finishColorBlue", p.finish[2]);
  real("finishColorGreen", p.finish[1]);
  real("finishColorRed", p.finish[0]);
  real("finishColorVarianceAlpha", p.finishVar[3]);
  real("finishColorVarianceBlue", p.finishVar[2]);
  real("finishColorVarianceGreen", p.finishVar[1]);
  real("finishColorVarianceRed", p.finishVar[0]);
  real("finishParticleSize", p.finishSize);
  real("finishParticleSizeVariance", p.finishSizeVariance);
  real("gravityx", p.gravityX);
  real("gravityy", p.gravityY);
  real("maxParticles", p.maxParticles);
  real("maxRadius", p.maxRadius);
  real("maxRadiusVariance", p.maxRadiusVar);
  real("minRadius", p.minRadius);
  real("particleLifespan", p.lifespan);
  real("particleLifespanVariance", p.lifespanVariance);
  real("radialAccelVariance", p.radialAccelVar);
  real("radialAcceleration", p.radialAccel);
  real("rotatePerSecond", p.rotatePerSecond);
  real("rotatePerSecondVariance", p.rotatePerSecondVar);
  real("rotationEnd", p.rotationEnd);
  real("rotationEndVariance", p.rotationEndVar);
  real("rotationStart", p.rotationStart);
  real("rotationStartVariance", p.rotationStartVar);
  real("sourcePositionVariancex", p.posVarX);
  real("sourcePositionVariancey", p.posVarY);
  // The source position is fixed at the origin; only its variance comes from the particle
  // settings.
  real("sourcePositionx", 0);
  real("sourcePositiony", 0);
  real("speed", p.speed);
  real("speedVariance", p.speedVariance);
  real("startColorAlpha", p.start[3]);
  real("startColorBlue", p.start[2]);
  real("startColorGreen", p.start[1]);
  real("startColorRed", p.start[0]);
  real("startColorVarianceAlpha", p.startVar[3]);
  real("startColorVarianceBlue", p.startVar[2]);
  real("startColorVarianceGreen", p.startVar[1]);
  real("startColorVarianceRed", p.startVar[0]);
  real("startParticleSize", p.startSize);
  real("startParticleSizeVariance", p.startSizeVariance);
  real("tangentialAccelVariance", p.tangentialAccelVar);
  real("tangentialAcceleration", p.tangentialAccel);
  // Added directly because it needs a string tag, which neither helper writes. The texture name is
  // not escaped, so it must be valid XML text.
  kv.emplace_back("textureFileName", "<string>" + p.texture + "</string>");
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
       "<plist version=\"1.0\">\n<dict>\n";
  for (auto& [k, v] : kv) o << "    <key>" << k << "</key>\n    " << v << "\n";
  o << "</dict>\n</plist>\n";
  return o.str();
}

}  // namespace art
