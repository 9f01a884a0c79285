/*
 * Paints sea-floor scenery into the caller's Cairo context with vector paths and gradients. In
 * Cairo y grows downward, so shapes that rise from a ground point subtract from y, and upward
 * angles are negative. The functions that take an Rng advance the caller's generator, so the order
 * of calls, and of draws inside them, decides what a given seed produces. The water, ray, sand and
 * bubble painters leave their source or line width behind in the context, while the single-object
 * painters save and restore it.
 */
#include "art_scenery.h"

#include <cmath>

namespace art {

constexpr double kPi = 3.14159265358979323846;

void water(cairo_t* cr, double w, double h, RGB top, RGB bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context took its own reference in cairo_set_source, so this drops ours without freeing the
  // gradient too early. Skipping it would leak.
  cairo_pattern_destroy(p);
}

void lightRays(cairo_t* cr, double w, double h, Rng& rng, int count, double alpha) {
  for (int i = 0; i < count; ++i) {
    double x = rng.range(-0.1 * w, 1.0 * w), width = rng.range(0.04 * w, 0.12 * w);
    double slant = 0.25 * h;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h * 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, alpha * rng.range(0.5, 1));
    // Fading to zero alpha hides the cut where the ray stops at 85% of the height.
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.9, 0);
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + width, 0);
    // With h = 400 the slant is 100, so a ray 20 wide at x = 50 covers 50..70 at the top and
    // 150..194 at y = 340.
    cairo_line_to(cr, x + width * 2.2 + slant, h * 0.85);
    cairo_line_to(cr, x + slant, h * 0.85);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

void sandBank(cairo_t* cr, double w, double y, double h, Rng& rng, RGB top, RGB bottom) {
  double a1 = rng.range(8, 18), a2 = rng.range(3, 8), ph = rng.range(0, 6.28);
  // h is the y of the bottom edge here, not a thickness. The path goes up the left side, along the
  // waves and back down the right.
  cairo_move_to(cr, 0, h);
  // One sine makes a single full wave across w, the other repeats about every 126 units. A width
  // that is a multiple of 8 puts the last sample exactly on the right edge.
  for (int x = 0; x <= w; x += 8)
    cairo_line_to(cr, x, y + a1 * std::sin(x / w * 2 * kPi + ph) + a2 * std::sin(x * 0.05 + ph));
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - a1, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Speckles.
  for (int i = 0; i < static_cast<int>(w / 6); ++i) {
    double sx = rng.range(0, w), sy = rng.range(y + 10, h);
    cairo_arc(cr, sx, sy, rng.range(0.6, 1.6), 0, 2 * kPi);
    setColor(cr, darker(bottom, 0.2), 0.35);
    cairo_fill(cr);
  }
}

// Draws one segment, then two smaller children from its end. The angle is measured from straight
// up, positive to the right. Colour and line cap come from the caller. Depth 3 gives 1 + 2 + 4 + 8
// = 15 segments, the last 8 with round tips.
static void coralBranch(cairo_t* cr, double x, double y, double len, double angle, double width,
                        int depth, Rng& rng) {
  double x2 = x + len * std::sin(angle), y2 = y - len * std::cos(angle);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x2, y2);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  if (depth == 0) {
    cairo_arc(cr, x2, y2, width * 0.55, 0, 2 * kPi);
    cairo_fill(cr);
    return;
  }
  int n = 2;
  for (int i = 0; i < n; ++i) {
    double a = angle + (i ? 1 : -1) * rng.range(0.25, 0.6);
    coralBranch(cr, x2, y2, len * rng.range(0.6, 0.8), a, width * 0.75, depth - 1, rng);
  }
}

void coral(cairo_t* cr, double x, double y, double size, RGB c, Rng& rng) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Dark edge pass, then the body, both growing the same branches.
  double lean = rng.range(-0.2, 0.2);
  // Both copies start from the same generator state, so the passes draw identical angles and
  // lengths. Sharing one generator would make the body miss its edge.
  Rng r1 = rng, r2 = rng;
  setColor(cr, darker(c, 0.35));
  coralBranch(cr, x, y, size * 0.38, lean, size * 0.16, 3, r1);
  setColor(cr, c);
  // The narrower stroke leaves the dark rim visible: for size 70 the trunk is 7.7 over 11.2, so
  // 1.75 shows on each side.
  coralBranch(cr, x, y, size * 0.38, lean, size * 0.11, 3, r2);
  // The branches used up only the copies, so the caller's generator moves on by the same amount
  // whatever the branch depth.
  rng.next();
  cairo_restore(cr);
}

void fanCoral(cairo_t* cr, double x, double y, double size, RGB c) {
  cairo_save(cr);
  cairo_move_to(cr, x, y);
  // From -0.92 pi to -0.08 pi the arc passes over the top, a fan of about 151 degrees.
  cairo_arc(cr, x, y, size, -kPi * 0.92, -kPi * 0.08);
  cairo_close_path(cr);
  setColor(cr, c, 0.85);
  cairo_fill(cr);
  cairo_set_line_width(cr, std::max(1.0, size * 0.04));
  setColor(cr, darker(c, 0.35), 0.9);
  for (int i = 0; i <= 8; ++i) {
    double a = -kPi * 0.92 + i * kPi * 0.84 / 8;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + size * 0.95 * std::cos(a), y + size * 0.95 * std::sin(a));
  }
  for (int k = 1; k <= 3; ++k) {
    // Without a new sub-path, cairo_arc would join the end of the previous line to the start of
    // this arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, size * k / 4.0, -kPi * 0.92, -kPi * 0.08);
  }
  // Ribs and arcs go into one stroke, so their crossings do not turn darker at 0.9 alpha.
  cairo_stroke(cr);
  cairo_restore(cr);
}

void kelp(cairo_t* cr, double x, double y, double height, double sway, RGB c) {
  cairo_save(cr);
  int n = 10;
  double w = std::max(3.0, height * 0.05);
  // Left edge up, right edge down.
  cairo_move_to(cr, x - w / 2, y);
  for (int i = 1; i <= n; ++i) {
    double t = i / double(n);
    // The factor t pins the root in place. Halfway up the offset is about 0.5 * sway, and at the
    // tip sin(3.2) brings it almost back to zero.
    double cx = x + sway * std::sin(t * 3.2) * t;
    // The strand narrows to 30% of its width at the tip. The loop for the right edge must use the
    // same formulas.
    cairo_line_to(cr, cx - w / 2 * (1 - t * 0.7), y - height * t);
  }
  for (int i = n; i >= 0; --i) {
    double t = i / double(n);
    double cx = x + sway * std::sin(t * 3.2) * t;
    cairo_line_to(cr, cx + w / 2 * (1 - t * 0.7), y - height * t);
  }
  cairo_close_path(cr);
  setColor(cr, c);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  setColor(cr, darker(c, 0.35));
  cairo_stroke(cr);
  // Leaves.
  for (int i = 2; i < n; i += 2) {
    double t = i / double(n);
    double cx = x + sway * std::sin(t * 3.2) * t, cy = y - height * t;
    // Leaves 2 and 6 go right, 4 and 8 go left.
    double side = (i % 4) ? 1 : -1;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, side * 0.9);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, side * w * 1.4, 0, w * 1.5, 0, 2 * kPi);
    // Restoring before the fill is fine because the path is not part of the saved state: the
    // squashed, rotated ellipse stays as built.
    cairo_restore(cr);
    setColor(cr, lighter(c, 0.1));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void rock(cairo_t* cr, double x, double y, double w, double h, RGB c) {
  cairo_save(cr);
  cairo_move_to(cr, x - w / 2, y);
  // The two curves meet at the peak with level control points on both sides, so the top has no
  // kink. y is the ground line.
  cairo_curve_to(cr, x - w / 2, y - h * 0.8, x - w * 0.2, y - h, x + w * 0.05, y - h);
  cairo_curve_to(cr, x + w * 0.35, y - h, x + w / 2, y - h * 0.6, x + w / 2, y);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(x - w / 2, y - h, x + w / 2, y);
  RGB l = lighter(c, 0.25), d = darker(c, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, darker(c, 0.5), 0.7);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void shell(cairo_t* cr, double x, double y, double s, RGB c) {
  cairo_save(cr);
  cairo_move_to(cr, x, y);
  cairo_arc(cr, x, y, s / 2, -kPi, 0);
  cairo_close_path(cr);
  setColor(cr, c);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(0.8, s * 0.05));
  setColor(cr, darker(c, 0.4));
  cairo_stroke(cr);
  for (int i = 1; i < 6; ++i) {
    double a = -kPi + i * kPi / 6;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + s / 2 * std::cos(a), y + s / 2 * std::sin(a));
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void starfish(cairo_t* cr, double x, double y, double s, RGB c, double angle) {
  cairo_save(cr);
  starPath(cr, x, y, s / 2, s / 5, 5, angle);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, c);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.0, s * 0.06));
  setColor(cr, darker(c, 0.35));
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    // One dot per 72 degrees, starting from straight up and turned by the same angle as the star.
    double a = -kPi / 2 + angle + i * 2 * kPi / 5;
    cairo_arc(cr, x + s * 0.2 * std::cos(a), y + s * 0.2 * std::sin(a), s * 0.03, 0, 2 * kPi);
    setColor(cr, lighter(c, 0.5));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void bubbles(cairo_t* cr, double x, double y, double w, double h, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) {
    // The three draws run left to right, so reordering them changes the picture for a given seed.
    double bx = x + rng.range(0, w), by = y + rng.range(0, h), r = rng.range(1.5, 5.5);
    cairo_arc(cr, bx, by, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_stroke(cr);
    // The highlight lies up and left, and reaches about 0.8 r from the centre, so it stays inside
    // the bubble.
    cairo_arc(cr, bx - r * 0.35, by - r * 0.35, r * 0.3, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
  }
}

void fishSilhouette(cairo_t* cr, double x, double y, double s, double dir, RGB c, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // A negative dir mirrors the fish and its size stretches it, so callers pass 1 or -1 for a plain
  // flip. Zero would put the context into an error state.
  cairo_scale(cr, dir, 1);
  cairo_move_to(cr, s * 0.5, 0);
  cairo_curve_to(cr, s * 0.3, -s * 0.3, -s * 0.2, -s * 0.3, -s * 0.3, 0);
  cairo_curve_to(cr, -s * 0.2, s * 0.3, s * 0.3, s * 0.3, s * 0.5, 0);
  // Tail and body overlap a little and share one fill, so a translucent fish has no darker patch.
  // Both outlines run the same way round; under the default winding rule, reversing one would cut
  // a hole in the overlap.
  cairo_move_to(cr, -s * 0.25, 0);
  cairo_line_to(cr, -s * 0.55, -s * 0.2);
  cairo_line_to(cr, -s * 0.55, s * 0.2);
  cairo_close_path(cr);
  setColor(cr, c, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace art
