// The seven pet fish (a picture per level 0..5: an egg asleep at level 0, then a
// fish that grows and gains finery), their dim and light avatars, and the three
// bosses as animated sprite sheets.
#include <cmath>
#include <string>
#include <vector>

#include "art_common.h"

using namespace art;

namespace {

// Draws vector fish, eggs and boss animations with Cairo and writes them as PNG files, plus a
// plist per boss sheet. A table of pets feeds one parametric painter, so a species is mostly data:
// colours and a pattern that switches shapes on or off. Bosses have a painter each, called once
// per frame on a fresh canvas and then pasted side by side into a sheet. Every painter works back
// to front, with later shapes hiding the roots of earlier ones, so the order of the blocks is part
// of the picture. Two registered entry points run the pets and the bosses separately, each with
// its own failure count.
constexpr double kPi = 3.14159265358979323846;

// Selects more than the body markings: Tall and Spikes also change the body height, Spikes and
// Sword add parts outside the body, Veil replaces the tail and Wings enlarges the side fin.
enum class Pattern { Stripes, Spikes, Tall, Scales, Wings, Sword, Veil };

struct Pet {
  // Becomes part of the picture file names, so changing it renames the pet's output files.
  const char* word;
  // The body colour fades into belly towards the bottom; fin colours the tail, dorsal fin and
  // spikes, and in a lighter tint the sword and side fin. Outlines are the body colour darkened.
  RGB body, belly, fin;
  Pattern pattern;
};

// In pet id order.
const Pet kPets[7] = {
    {"Aim", rgb255(255, 120, 30), rgb255(255, 200, 140), rgb255(255, 255, 255), Pattern::Stripes},
    {"Bomb", rgb255(230, 190, 60), rgb255(255, 240, 180), rgb255(150, 110, 40), Pattern::Spikes},
    {"Clear", rgb255(40, 170, 240), rgb255(200, 240, 255), rgb255(250, 220, 60), Pattern::Tall},
    {"Rainbow", rgb255(150, 90, 230), rgb255(230, 210, 255), rgb255(90, 220, 230), Pattern::Scales},
    {"Rise", rgb255(60, 200, 110), rgb255(210, 255, 200), rgb255(140, 240, 255), Pattern::Wings},
    {"Steel", rgb255(150, 165, 190), rgb255(230, 236, 245), rgb255(70, 90, 130), Pattern::Sword},
    {"Mark", rgb255(240, 80, 150), rgb255(255, 200, 225), rgb255(255, 140, 200), Pattern::Veil},
};

// Draws one eye of radius r, either a closed lid or a white ball with pupil and glint. It expects
// an empty path, because cairo_arc would otherwise join a line from the current point. It leaves
// the line width and colour changed, so callers must set their own before the next stroke.
void eye(cairo_t* cr, double x, double y, double r, bool asleep = false) {
  if (asleep) {
    // Cairo's y axis points down, so angles between 0 and pi trace the lower half of the circle
    // and the lid sags like a U.
    cairo_arc(cr, x, y, r * 0.9, 0.15 * kPi, 0.85 * kPi);
    cairo_set_line_width(cr, r * 0.35);
    setColor(cr, pal::ink);
    cairo_stroke(cr);
    return;
  }
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  setColor(cr, pal::white);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, r * 0.15);
  setColor(cr, pal::ink);
  cairo_stroke(cr);
  // The pupil sits a little to the right, the way the fish and side-view bosses face. Its far edge
  // is at 0.15r + 0.6r = 0.75r, still inside the white.
  cairo_arc(cr, x + r * 0.15, y + r * 0.05, r * 0.6, 0, 2 * kPi);
  setColor(cr, pal::ink);
  cairo_fill(cr);
  cairo_arc(cr, x + r * 0.35, y - r * 0.2, r * 0.22, 0, 2 * kPi);
  setColor(cr, pal::white);
  cairo_fill(cr);
}

// A fish facing right, centred at (cx, cy), `len` long; grade 1..5 adds finery.
void drawFish(cairo_t* cr, const Pet& p, double cx, double cy, double len, int grade) {
  // Body height as a share of the length: at len 90 a Tall fish is 64.8 high, a Spikes fish 72 and
  // the others 45. Most vertical offsets below are multiples of h, so they follow the species.
  double h = len * (p.pattern == Pattern::Tall ? 0.72 : p.pattern == Pattern::Spikes ? 0.8 : 0.5);
  // With a body of 0.72 len, this shift puts the nose at cx + 0.42 len and the back of the body at
  // cx - 0.30 len, leaving room on the left for the tail.
  double bx = cx + len * 0.06;  // body centre, the tail takes the left
  double bl = len * 0.72;       // body length
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  RGB edge = darker(p.body, 0.5);
  // Keeps outlines visible on small fish: the avatar's len of 46 would give 1.15, so 1.2 is used,
  // while len 90 gives 2.25.
  double lw = std::max(1.2, len * 0.025);
  // Tail.
  double tx = bx - bl * 0.45;
  // Both tails start slightly inside the body ellipse, which is painted later and hides the joint.
  // The Veil tail uses two wide curves; the plain one is a fork with a curved notch.
  if (p.pattern == Pattern::Veil) {
    cairo_move_to(cr, tx + 6, cy);
    cairo_curve_to(cr, tx - len * 0.2, cy - h * 1.3, tx - len * 0.4, cy - h * 0.6, tx - len * 0.28, cy);
    cairo_curve_to(cr, tx - len * 0.4, cy + h * 0.6, tx - len * 0.2, cy + h * 1.3, tx + 6, cy);
  } else {
    cairo_move_to(cr, tx + 4, cy);
    cairo_line_to(cr, tx - len * 0.2, cy - h * 0.55);
    cairo_curve_to(cr, tx - len * 0.14, cy, tx - len * 0.14, cy, tx - len * 0.2, cy + h * 0.55);
  }
  cairo_close_path(cr);
  setColor(cr, p.fin);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, lw);
  setColor(cr, edge);
  cairo_stroke(cr);
  // Dorsal fin (and the wings of the Rise fish).
  cairo_move_to(cr, bx - bl * 0.2, cy - h * 0.42);
  cairo_curve_to(cr, bx - bl * 0.1, cy - h * 0.95, bx + bl * 0.15, cy - h * 0.8, bx + bl * 0.2, cy - h * 0.4);
  cairo_close_path(cr);
  setColor(cr, p.fin);
  cairo_fill_preserve(cr);
  setColor(cr, edge);
  cairo_stroke(cr);
  // Twelve triangles, 30 degrees apart, have their bases on the body's edge and their tips at 0.62
  // of its axes instead of 0.5. The offsets of 3 along (-sin, cos) give each base its width. They
  // are gathered into one path and filled together.
  if (p.pattern == Pattern::Spikes) {
    for (int i = 0; i < 12; ++i) {
      double a = i * 2 * kPi / 12;
      double ex = bx + bl * 0.5 * std::cos(a), ey = cy + h * 0.5 * std::sin(a);
      cairo_move_to(cr, ex - 3 * std::sin(a), ey + 3 * std::cos(a));
      cairo_line_to(cr, bx + bl * 0.62 * std::cos(a), cy + h * 0.62 * std::sin(a));
      cairo_line_to(cr, ex + 3 * std::sin(a), ey - 3 * std::cos(a));
      cairo_close_path(cr);
    }
    setColor(cr, p.fin);
    cairo_fill(cr);
  }
  if (p.pattern == Pattern::Sword) {
    cairo_move_to(cr, bx + bl * 0.45, cy - h * 0.08);
    // The tip reaches 0.2 len past the nose, or cx + 0.62 len. At level 5 that is 62 + 0.62 * 90 =
    // 117.8, just within the 120 pixel wide picture, so a longer sword or fish would be cut off.
    cairo_line_to(cr, bx + bl * 0.5 + len * 0.2, cy + h * 0.02);
    cairo_line_to(cr, bx + bl * 0.45, cy + h * 0.1);
    cairo_close_path(cr);
    setColor(cr, lighter(p.fin, 0.3));
    cairo_fill_preserve(cr);
    setColor(cr, edge);
    cairo_stroke(cr);
  }
  // Body.
  cairo_save(cr);
  // A unit circle under a scaled matrix becomes the body ellipse. The matrix is restored before
  // painting, which keeps the path but stops the gradient and the pen from being stretched.
  cairo_translate(cr, bx, cy);
  cairo_scale(cr, bl / 2, h / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2);
  cairo_pattern_add_color_stop_rgb(g, 0, p.body.r, p.body.g, p.body.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, p.body.r, p.body.g, p.body.b);
  cairo_pattern_add_color_stop_rgb(g, 1, p.belly.r, p.belly.g, p.belly.b);
  cairo_set_source(cr, g);
  // The path is kept because the same ellipse becomes the clip for the markings.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_save(cr);
  // Clipping uses up the path, which is why the ellipse is built again for the outline after the
  // markings. The surrounding save and restore is what lifts the clip.
  cairo_clip(cr);
  // Markings, clipped to the body.
  switch (p.pattern) {
    case Pattern::Stripes:
      for (int i = 0; i < 3; ++i) {
        double x = bx - bl * 0.28 + i * bl * 0.26;
        // Bars are 2h tall, deliberately more than the body, so the clip shapes their ends to its
        // curve.
        cairo_rectangle(cr, x - len * 0.045, cy - h, len * 0.09, 2 * h);
        setColor(cr, pal::white);
        cairo_fill_preserve(cr);
        setColor(cr, pal::ink);
        cairo_set_line_width(cr, lw * 0.8);
        cairo_stroke(cr);
      }
      break;
    case Pattern::Scales:
      for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 3; ++j) {
          // Odd columns sit 0.1h lower, which staggers the scales.
          double x = bx - bl * 0.35 + i * bl * 0.1, y = cy - h * 0.25 + j * h * 0.22 + (i % 2) * h * 0.1;
          cairo_arc(cr, x, y, len * 0.05, 0, 2 * kPi);
          // The modulo keeps the colour id within 1..7, since index 0 is unused: i = 6, j = 2
          // gives 1 + 8 % 7 = 2.
          setColor(cr, bubbleColor(1 + (i + j) % 7).base, 0.75);
          cairo_fill(cr);
        }
      }
      break;
    case Pattern::Tall:
      for (int i = 0; i < 2; ++i) {
        cairo_rectangle(cr, bx - bl * 0.15 + i * bl * 0.25, cy - h, len * 0.06, 2 * h);
        setColor(cr, pal::ink, 0.7);
        cairo_fill(cr);
      }
      break;
    case Pattern::Spikes:
      for (int i = 0; i < 6; ++i) {
        // Six spots in two rows of three: i % 3 picks the column and i / 3 the row, so i = 4 is
        // the middle of the second row.
        cairo_arc(cr, bx - bl * 0.25 + (i % 3) * bl * 0.2, cy - h * 0.2 + (i / 3) * h * 0.25, len * 0.03, 0, 2 * kPi);
        setColor(cr, darker(p.body, 0.3));
        cairo_fill(cr);
      }
      break;
    case Pattern::Sword:
      cairo_rectangle(cr, bx - bl, cy - h * 0.05, 2 * bl, h * 0.1);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
      cairo_fill(cr);
      break;
    // Wings and Veil have no body markings; their difference lies in the fin and the tail.
    default:
      break;
  }
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, bx, cy);
  cairo_scale(cr, bl / 2, h / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  // The outline comes after the markings so that they cannot paint over its inner half.
  cairo_set_line_width(cr, lw);
  setColor(cr, edge);
  cairo_stroke(cr);
  // Pectoral fin / wing.
  double wing = p.pattern == Pattern::Wings ? 1.0 : 0.45;
  cairo_move_to(cr, bx - bl * 0.02, cy + h * 0.08);
  cairo_curve_to(cr, bx - bl * 0.3 * wing - 4, cy - h * 0.1 - h * wing * 0.6, bx - bl * 0.35 * wing - 6, cy + h * 0.3,
                 bx - bl * 0.02, cy + h * 0.22);
  cairo_close_path(cr);
  setColor(cr, lighter(p.fin, 0.2), 0.9);
  cairo_fill_preserve(cr);
  setColor(cr, edge);
  cairo_stroke(cr);
  // Face.
  double ex = bx + bl * 0.26, ey = cy - h * 0.1;
  eye(cr, ex, ey, std::max(3.0, len * 0.075));
  cairo_arc(cr, bx + bl * 0.4, cy + h * 0.12, len * 0.04, 0.1 * kPi, 0.9 * kPi);
  cairo_set_line_width(cr, lw);
  setColor(cr, pal::ink);
  cairo_stroke(cr);
  // Cheek.
  cairo_arc(cr, bx + bl * 0.2, cy + h * 0.12, len * 0.04, 0, 2 * kPi);
  setColor(cr, rgb255(255, 120, 140), 0.5);
  cairo_fill(cr);
  // Shine.
  cairo_save(cr);
  cairo_translate(cr, bx - bl * 0.05, cy - h * 0.25);
  cairo_scale(cr, bl * 0.28, h * 0.12);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill(cr);
  // Finery by grade: a gold fin tip at 3, a crown at 5, sparkles at 4 and 5.
  if (grade >= 3) {
    cairo_arc(cr, bx + bl * 0.02, cy - h * 0.78, len * 0.035, 0, 2 * kPi);
    setColor(cr, pal::gold);
    cairo_fill(cr);
  }
  if (grade >= 5) {
    // The crown's base lies at the height of the body's top, a little forward of its middle, and
    // all its points scale with len.
    double kx = bx + bl * 0.16, ky = cy - h * 0.5;
    cairo_move_to(cr, kx - len * 0.09, ky);
    cairo_line_to(cr, kx - len * 0.1, ky - len * 0.12);
    cairo_line_to(cr, kx - len * 0.045, ky - len * 0.06);
    cairo_line_to(cr, kx, ky - len * 0.14);
    cairo_line_to(cr, kx + len * 0.045, ky - len * 0.06);
    cairo_line_to(cr, kx + len * 0.1, ky - len * 0.12);
    cairo_line_to(cr, kx + len * 0.09, ky);
    cairo_close_path(cr);
    setColor(cr, pal::gold);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, lw * 0.8);
    setColor(cr, pal::goldDark);
    cairo_stroke(cr);
  }
  if (grade >= 4) {
    // Sparkle offsets are fractions of len from the centre of the whole fish, with the vertical
    // ones reduced by 0.7. At level 5 the lowest is at 52 + 0.55 * 63 = 86.65, inside the 100
    // pixel high picture.
    const double sp[3][2] = {{-0.45, -0.55}, {0.5, -0.5}, {0.45, 0.55}};
    for (auto& s : sp) {
      starPath(cr, cx + s[0] * len, cy + s[1] * len * 0.7, len * 0.06, len * 0.02, 4);
      setColor(cr, rgb255(255, 250, 180));
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// Paints the level 0 picture in a square of roughly s around the centre, using only the pet's body
// colour. The glow goes first, then the shell, spots, face and letters, and the pebbles last so
// they cover the egg's lower tip.
void egg(cairo_t* cr, const Pet& p, double cx, double cy, double s) {
  // Asleep: an egg in a little bubble nest, with a sleeping face and "z".
  cairo_save(cr);
  glow(cr, cx, cy + s * 0.05, s * 0.6, rgb255(200, 240, 255), 0.5);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 0.8, 1);
  cairo_arc(cr, 0, 0, s * 0.38, 0, 2 * kPi);
  cairo_restore(cr);
  // The inner circle is shifted up and to the left, so the white highlight falls there and the
  // shell looks round.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - s * 0.1, cy - s * 0.15, s * 0.05, cx, cy, s * 0.4);
  RGB l = lighter(p.body, 0.6);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, l.r, l.g, l.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2);
  setColor(cr, darker(p.body, 0.3));
  cairo_stroke(cr);
  for (int i = 0; i < 5; ++i) {
    // Steps of 1.3 radians spread five spots unevenly around the shell on an ellipse smaller than
    // the egg, so they stay within its edge.
    double a = i * 1.3 + 0.4;
    cairo_arc(cr, cx + s * 0.18 * std::cos(a), cy + s * 0.24 * std::sin(a), s * 0.035, 0, 2 * kPi);
    setColor(cr, p.body, 0.8);
    cairo_fill(cr);
  }
  eye(cr, cx - s * 0.09, cy - s * 0.02, s * 0.05, true);
  eye(cr, cx + s * 0.09, cy - s * 0.02, s * 0.05, true);
  for (int i = 0; i < 2; ++i) {
    // The second letter is further up and to the right and larger: with s = 90 the sizes are 14.4
    // and 19.8.
    double x = cx + s * (0.34 + i * 0.12), y = cy - s * (0.3 + i * 0.14);
    TextStyle st;
    st.size = s * (0.16 + i * 0.06);
    st.top = {1, 1, 1};
    st.bottom = {0.8, 0.9, 1};
    st.outline = {0.1, 0.2, 0.5};
    st.outlineWidth = 2;
    fancyText(cr, "z", x, y, s, st);
  }
  // Pebbles of the nest.
  for (int i = 0; i < 7; ++i) {
    // Pebbles are 0.12s apart but 0.14s wide, so they overlap into a closed row centred under the
    // egg.
    cairo_arc(cr, cx - s * 0.36 + i * s * 0.12, cy + s * 0.38, s * 0.07, 0, 2 * kPi);
    setColor(cr, i % 2 ? pal::sand : pal::sandDark);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Writes eight pictures per pet: levels 0 to 5 and two avatars. Each has its own canvas, so no
// drawing state carries over.
void petPictures(Out& out) {
  for (const Pet& p : kPets) {
    for (int level = 0; level <= 5; ++level) {
      Canvas c(120, 100);
      if (level == 0) egg(c.cr(), p, 60, 52, 90);
      else drawFish(c.cr(), p, 62, 52, 50 + level * 8, level);
      out.png(std::string("Anim/Fish_") + p.word + "_" + std::to_string(level) + "_1.png", c);
    }
    // Avatars for the pre-level dialog and the play scene's pet slots.
    for (int dim = 0; dim < 2; ++dim) {
      Canvas c(64, 64);
      cairo_t* cr = c.cr();
      cairo_arc(cr, 32, 32, 30, 0, 2 * kPi);
      setColor(cr, dim ? rgb255(150, 155, 170) : rgb255(255, 236, 170));
      cairo_fill(cr);
      // This smaller disc covers all but the outer 3.5 pixels of the first one, which remain as
      // the ring.
      cairo_arc(cr, 32, 32, 26.5, 0, 2 * kPi);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 58);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.5, 0.85, 1);
      cairo_pattern_add_color_stop_rgb(g, 1, 0.1, 0.45, 0.8);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      cairo_save(cr);
      cairo_clip(cr);
      // Grade 1 keeps finery out of the avatar, and the clip trims whatever reaches past the inner
      // disc, such as a long sword or tail.
      drawFish(cr, p, 34, 34, 46, 1);
      cairo_restore(cr);
      if (dim) {
        // Washed out and darkened: this pet cannot come along yet.
        cairo_arc(cr, 32, 32, 30, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.1, 0.12, 0.2, 0.55);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        // This operator keeps the hue and lightness underneath but takes the saturation of the
        // source. The source is grey, with no saturation, so the avatar, ring included, turns
        // grey.
        cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
        cairo_arc(cr, 32, 32, 30, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      } else {
        gloss(cr, 32, 32, 28, 0.5);
      }
      out.png(std::string("Level_Info/Avator_") + p.word + (dim ? "_Dim.png" : "_Light.png"), c);
    }
  }
}

// ---- bosses ----
constexpr int BW = 128, BH = 112;

void pufferBoss(cairo_t* cr, int frame, int frames) {
  // Boss 1: a grumpy pufferfish that swells and shrinks.
  double t = (frame - 1) / double(frames);
  // The radius drives nearly every other measure here: it is about 43.5 in frame 2 and 24.5 in
  // frame 5.
  double r = 34 + 10 * std::sin(t * 2 * kPi);
  double cx = 60, cy = 56;
  RGB body = rgb255(250, 130, 50);
  cairo_move_to(cr, cx - r + 4, cy);
  // Twice the frequency of the swelling, so the tail opens and closes two times per loop.
  cairo_line_to(cr, cx - r - 22, cy - 16 - 6 * std::sin(t * 4 * kPi));
  cairo_line_to(cr, cx - r - 22, cy + 16 + 6 * std::sin(t * 4 * kPi));
  cairo_close_path(cr);
  setColor(cr, rgb255(255, 200, 60));
  cairo_fill(cr);
  for (int i = 0; i < 16; ++i) {
    double a = i * 2 * kPi / 16;
    // Spike bases lie 2 pixels inside the ball, which is drawn afterwards and hides them.
    cairo_move_to(cr, cx + (r - 2) * std::cos(a - 0.12), cy + (r - 2) * std::sin(a - 0.12));
    cairo_line_to(cr, cx + (r + 9) * std::cos(a), cy + (r + 9) * std::sin(a));
    cairo_line_to(cr, cx + (r - 2) * std::cos(a + 0.12), cy + (r - 2) * std::sin(a + 0.12));
    cairo_close_path(cr);
  }
  setColor(cr, rgb255(140, 60, 20));
  cairo_fill(cr);
  glossyBall(cr, cx, cy, r, body);
  eye(cr, cx + r * 0.35, cy - r * 0.25, r * 0.2);
  // Angry brow.
  cairo_move_to(cr, cx + r * 0.12, cy - r * 0.55);
  cairo_line_to(cr, cx + r * 0.6, cy - r * 0.4);
  cairo_set_line_width(cr, 4);
  setColor(cr, pal::ink);
  cairo_stroke(cr);
  // The mouth grows faster than the body, from a radius of about 1.8 when smallest to 9 when fully
  // swollen.
  cairo_arc(cr, cx + r * 0.6, cy + r * 0.25, r * 0.14 * (1 + 0.5 * std::sin(t * 2 * kPi)), 0, 2 * kPi);
  setColor(cr, rgb255(120, 20, 20));
  cairo_fill(cr);
}

void sharkBoss(cairo_t* cr, int frame, int frames) {
  // Boss 4: a shark whose tail swishes and jaw snaps.
  double t = (frame - 1) / double(frames);
  // Over four frames swish is 0, 14, 0, -14 and jaw is 12, 8, 4, 8, so the mouth is widest in
  // frame 1 and narrowest in frame 3. Both tail tips get the same swish, which swings the tail
  // without changing its spread.
  double swish = 14 * std::sin(t * 2 * kPi), jaw = 4 + 8 * (0.5 + 0.5 * std::cos(t * 2 * kPi));
  RGB body = rgb255(100, 130, 170), belly = rgb255(235, 240, 250);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, 26, 56);
  cairo_line_to(cr, 4, 30 + swish);
  cairo_line_to(cr, 12, 56);
  cairo_line_to(cr, 4, 84 + swish);
  cairo_close_path(cr);
  setColor(cr, body);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, darker(body, 0.5));
  cairo_stroke(cr);
  cairo_move_to(cr, 56, 36);
  cairo_line_to(cr, 70, 8);
  cairo_line_to(cr, 82, 38);
  cairo_close_path(cr);
  setColor(cr, body);
  cairo_fill_preserve(cr);
  setColor(cr, darker(body, 0.5));
  cairo_stroke(cr);
  cairo_move_to(cr, 20, 56);
  cairo_curve_to(cr, 40, 26, 100, 28, 124, 52);
  // The outline turns inward from the nose to the corner of the mouth and out again to the lower
  // jaw. Only the corner and the jaw tip depend on jaw: frame 1 puts the tip at y = 74, frame 3 at
  // 66.
  cairo_line_to(cr, 96, 56 + jaw * 0.3);
  cairo_line_to(cr, 122, 62 + jaw);
  cairo_curve_to(cr, 100, 86, 40, 84, 20, 56);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 30, 0, 86);
  cairo_pattern_add_color_stop_rgb(g, 0, body.r, body.g, body.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, body.r, body.g, body.b);
  // Stops this close together make a nearly hard line between back and belly, between y = 60.8 and
  // 63.6.
  cairo_pattern_add_color_stop_rgb(g, 0.6, belly.r, belly.g, belly.b);
  cairo_pattern_add_color_stop_rgb(g, 1, belly.r, belly.g, belly.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, darker(body, 0.5));
  cairo_stroke(cr);
  // Teeth.
  for (int i = 0; i < 4; ++i) {
    double x = 100 + i * 5.5;
    // The teeth hang from the upper jaw and do not move with the lower one.
    cairo_move_to(cr, x, 55 + i * 0.3);
    cairo_line_to(cr, x + 2.5, 60 + i * 0.3);
    cairo_line_to(cr, x + 5, 55 + i * 0.3);
    cairo_close_path(cr);
  }
  setColor(cr, pal::white);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 76 + i * 6, 50);
    cairo_line_to(cr, 74 + i * 6, 62);
  }
  cairo_set_line_width(cr, 2);
  setColor(cr, darker(body, 0.4));
  cairo_stroke(cr);
  eye(cr, 100, 44, 5.5);
  cairo_move_to(cr, 93, 37);
  cairo_line_to(cr, 106, 40);
  cairo_set_line_width(cr, 3);
  setColor(cr, pal::ink);
  cairo_stroke(cr);
}

void jellyBoss(cairo_t* cr, int frame, int frames) {
  // Boss 6: a big jellyfish pulsing, tentacles waving.
  double t = (frame - 1) / double(frames);
  // Used as the horizontal scale, with its inverse as the vertical one, so the bell flattens as it
  // widens and keeps its area. Three frames give about 1, 1.10 and 0.90.
  double squash = 1 + 0.12 * std::sin(t * 2 * kPi);
  RGB body = rgb255(190, 90, 230);
  double cx = 64, top = 14;
  // The cap is left set without a save, which works because each frame gets its own context.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 6; ++i) {
    double x = 30 + i * 13.6;
    cairo_move_to(cr, x, 58);
    for (int k = 1; k <= 6; ++k) {
      double y = 58 + k * 8.5;
      // The k term bends the tentacle along its length, t moves the wave and i shifts each
      // tentacle's phase so they do not sway in step. The root has no offset and stays under the
      // bell, which is drawn later.
      cairo_line_to(cr, x + 6 * std::sin(k * 0.9 + t * 2 * kPi + i), y);
    }
    cairo_set_line_width(cr, 4);
    setColor(cr, i % 2 ? lighter(body, 0.3) : rgb255(255, 150, 220), 0.9);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, cx, top + 44);
  cairo_scale(cr, squash, 1 / squash);
  cairo_move_to(cr, -44, 0);
  cairo_curve_to(cr, -44, -56, 44, -56, 44, 0);
  for (int i = 0; i < 6; ++i) {
    // Six scallops close the rim from right to left. Dividing by 6.0 matters: integer division
    // would give steps of 14 and end at -40 instead of -44.
    double x0 = 44 - i * (88 / 6.0);
    cairo_curve_to(cr, x0 - 4, 8, x0 - 11, 8, x0 - 88 / 6.0, 0);
  }
  cairo_close_path(cr);
  cairo_restore(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 12, top + 14, 4, cx, top + 30, 50);
  RGB l = lighter(body, 0.5);
  cairo_pattern_add_color_stop_rgba(g, 0, l.r, l.g, l.b, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 1, body.r, body.g, body.b, 0.95);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, darker(body, 0.5));
  cairo_stroke(cr);
  eye(cr, cx - 13, top + 30, 7);
  eye(cr, cx + 13, top + 30, 7);
  for (int s = -1; s <= 1; s += 2) {
    // The inner ends are lower than the outer ones, which makes the mirrored brows frown.
    cairo_move_to(cr, cx + s * 6, top + 18);
    cairo_line_to(cr, cx + s * 20, top + 15);
  }
  cairo_set_line_width(cr, 3);
  setColor(cr, pal::ink);
  cairo_stroke(cr);
  cairo_arc(cr, cx, top + 46, 5 + 2 * std::sin(t * 2 * kPi), 0, 2 * kPi);
  setColor(cr, rgb255(90, 10, 60));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, cx - 18, top + 10);
  cairo_scale(cr, 12, 5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
}

using BossFn = void (*)(cairo_t*, int, int);

// Renders each frame on a separate canvas, copies it into a single-row sheet and records its
// rectangle, then writes the sheet and the plist that describes it.
void bossSheet(Out& out, int boss, int frames, BossFn draw) {
  Canvas sheet(BW * frames, BH);
  std::vector<SheetFrame> list;
  for (int f = 1; f <= frames; ++f) {
    Canvas one(BW, BH);
    draw(one.cr(), f, frames);
    // The horizontal offset must match the one recorded in the list below. Frame 3 goes to x = 256
    // in both. Painting leaves the other cells alone, since the source is transparent outside its
    // own surface.
    cairo_set_source_surface(sheet.cr(), one.surface(), (f - 1) * BW, 0);
    cairo_paint(sheet.cr());
    std::string name = "Boss_" + std::to_string(boss) + "_" + std::to_string(f) + ".png";
    list.push_back({name, (f - 1) * BW, 0, BW, BH});
    // The help screen also shows boss 1's first frame as a plain picture.
    if (f == 1 && boss == 1) out.png("Anim/" + name, one);
  }
  // The same name goes into the plist and the picture's path, so the two stay paired.
  std::string tex = "Boss_" + std::to_string(boss) + ".png";
  out.png("Anim/" + tex, sheet);
  out.text("Anim/Boss_" + std::to_string(boss) + ".plist", sheetPlist(list, tex, BW * frames, BH));
}

int generatePets(const assetgen::Context& ctx) {
  Out out(ctx);
  petPictures(out);
  return out.problems();
}

int generateBosses(const assetgen::Context& ctx) {
  Out out(ctx);
  // The frame count sets both the sheet width and the phase step, so it can change here without
  // touching the painter.
  bossSheet(out, 1, 5, pufferBoss);
  bossSheet(out, 4, 4, sharkBoss);
  bossSheet(out, 6, 3, jellyBoss);
  return out.problems();
}

// These objects exist for their constructors, which run during static initialization; nothing else
// here refers to them.
assetgen::RegisterGenerator regPets("pets", generatePets);
assetgen::RegisterGenerator regBosses("bosses", generateBosses);

}  // namespace
