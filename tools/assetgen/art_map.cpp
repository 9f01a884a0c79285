// The level map: four sea-map strips (576 x 720, stacked eight high, so their top
// and bottom rows share one water colour and nothing crosses an edge), the level
// buttons, area locks and plates, counters, the avatar and the animated sea life.
#include <cmath>
#include <string>

#include "art_scenery.h"

using namespace art;

namespace {

// Paints the map artwork with cairo through two generators, one for the opaque background strips
// and one for the separate pieces shown over them. Each drawing function creates its own Canvas,
// paints from back to front because later shapes cover earlier ones, and hands the picture to the
// Out it was given, whose problem result the generator returns. One colour function serves the
// button, mark and plate of an area, which keeps them matching. Within a canvas, cairo keeps
// colour, line width, dash and cap from call to call, and some strokes rely on a value set for an
// earlier shape, so reordering calls can change the picture.
constexpr double kPi = 3.14159265358979323846;
constexpr int MW = 576, MH = 720;

// Water colour at height y of a strip: the same at both edges.
RGB stripWater(double y) {
  // One full sine period spans the strip: f is 0.5 at y = 0, 0.8 at 180, 0.2 at 540 and 0.5 again
  // at 720. A fractional number of periods would show as a step where two strips meet.
  double f = 0.5 + 0.3 * std::sin(2 * kPi * y / MH);
  return mix(rgb255(24, 120, 190), rgb255(70, 190, 225), f);
}

// Fills the strip with 180 flat bands of 4 pixels, each coloured for its middle row. The first
// band is sampled at y = 2 (f about 0.505) and the last at 718 (about 0.495), too close to show a
// seam. MH must stay a multiple of 4, or the last band would run past the edge.
void stripBase(cairo_t* cr) {
  for (int y = 0; y < MH; y += 4) {
    cairo_rectangle(cr, 0, y, MW, 4);
    setColor(cr, stripWater(y + 2));
    cairo_fill(cr);
  }
}

// Sand patch that fades out before the edges.
void sandPatch(cairo_t* cr, double cx, double cy, double rx, double ry, RGB c) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Scaling the unit circle makes both the outline and the gradient elliptical. cairo fixes a
  // pattern to the transform in force at cairo_set_source, so the source must be set before the
  // restore. Neither radius may be 0, since cairo rejects a scale that cannot be inverted.
  cairo_scale(cr, rx, ry);
  // The stops run from the inner circle of radius 0.2 to the rim, so the stop at 0.7 lies at
  // radius 0.2 + 0.7 * 0.8 = 0.76. Inside 0.2 the sand keeps its full 0.95 opacity.
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0.2, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, 0.75);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context holds its own reference to the pattern after cairo_set_source, so this only gives
  // up the local one. Each pattern created in these functions needs such a release.
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void mapStrip(Out& out, int n) {
  Canvas c(MW, MH);
  cairo_t* cr = c.cr();
  // The seed depends only on n, so a strip's layout does not change with the order in which strips
  // are drawn. The scenery of the switch and the extras after it share this generator: one more
  // draw inside a case also moves that strip's later shells, fish and bubbles.
  Rng rng(300 + n);
  stripBase(cr);
  // Everything stays 50 pixels away from the top and bottom edges.
  const double lo = 60, hi = MH - 60;
  switch (n) {
    case 0:  // sandy shallows
      // The two patches reach from y = 300 to 640 and from 80 to 380, clear of the top and bottom
      // edges. They do run over the left and right sides, where the canvas cuts them off; only top
      // and bottom have to join another strip.
      sandPatch(cr, 150, 470, 230, 170, pal::sand);
      sandPatch(cr, 460, 230, 200, 150, pal::sand);
      for (int i = 0; i < 14; ++i) {
        double x = rng.range(40, MW - 40), y = rng.range(lo, hi);
        if (i % 2) shell(cr, x, y, rng.range(14, 24), rgb255(255, 225, 205));
        else starfish(cr, x, y, rng.range(18, 30), rgb255(250, 120, 80), rng.unit());
      }
      break;
    case 1:  // coral reef
      for (int i = 0; i < 16; ++i) {
        // The upper limit is lowered by 80 to make room for the growth above the foot: a coral of
        // size 90 standing at the highest y, 140, still leaves 50 pixels.
        double x = rng.range(30, MW - 30), y = rng.range(lo + 80, hi);
        sandPatch(cr, x, y, 60, 24, pal::sandDark);
        // Of the 16 plants, the six with i divisible by 3 become fans. The other ten split evenly
        // between the two coral colours by odd and even i. The sand is painted first so that each
        // plant stands on its own patch.
        if (i % 3 == 0) fanCoral(cr, x, y, rng.range(30, 50), rgb255(255, 150, 70));
        else coral(cr, x, y, rng.range(60, 90), (i % 2) ? pal::coral : rgb255(240, 90, 200), rng);
      }
      break;
    case 2:  // kelp forest
      for (int i = 0; i < 28; ++i) {
        // The extra 120 equals the tallest kelp drawn below, so a plant rooted at the highest y,
        // 180, ends at about 60. Raise both numbers together.
        double x = rng.range(20, MW - 20), y = rng.range(lo + 120, hi);
        kelp(cr, x, y, rng.range(60, 120), rng.range(-15, 15), mix(pal::kelp, pal::kelpDark, rng.unit()));
      }
      // Drawn after the kelp so that the rocks cover some of the stems and give the forest depth.
      for (int i = 0; i < 5; ++i) rock(cr, rng.range(40, MW - 40), rng.range(lo + 40, hi), rng.range(60, 100), rng.range(30, 50), rgb255(110, 130, 140));
      break;
    // generateMapStrips reaches this case with n = 3; any other number outside 0 to 2 would get
    // the same scenery under its own seed and file name.
    default:  // rocky deep
      for (int i = 0; i < 14; ++i)
        rock(cr, rng.range(40, MW - 40), rng.range(lo + 50, hi), rng.range(60, 130), rng.range(30, 70), rgb255(90, 100, 130));
      for (int i = 0; i < 14; ++i)
        coral(cr, rng.range(30, MW - 30), rng.range(lo + 70, hi), rng.range(40, 70), rgb255(120, 220, 230), rng);
      break;
  }
  for (int i = 0; i < 8; ++i) {
    double x = rng.range(30, MW - 30), y = rng.range(lo, hi);
    // Odd i gives four shells. Of the even ones, 2 and 6 become orange starfish, while 0 and 4,
    // divisible by 4, become yellow ones.
    if (i % 2) shell(cr, x, y, rng.range(12, 20), rgb255(255, 225, 205));
    else starfish(cr, x, y, rng.range(14, 24), (i % 4) ? rgb255(250, 120, 80) : rgb255(255, 200, 60), rng.unit());
  }
  for (int i = 0; i < 3; ++i)
    fishSilhouette(cr, rng.range(60, MW - 60), rng.range(lo, hi), rng.range(20, 36), (i % 2) ? 1 : -1, rgb255(10, 50, 100), 0.25);
  bubbles(cr, 20, lo, MW - 40, hi - lo, rng, 25);
  // JPEG stores no transparency, which is fine here because stripBase has covered the whole canvas
  // with opaque colour. The pieces below need PNG for their see-through surroundings.
  out.jpeg("Level/Level_Map_" + std::to_string(n) + ".jpg", c);
}

// Areas are numbered from 1. Area 1 has no case of its own and takes the default colour, as would
// any number beyond 3, so a new area needs a case to be told apart.
RGB areaColor(int n) {
  switch (n) {
    case 2: return rgb255(30, 190, 180);
    case 3: return rgb255(160, 90, 230);
    default: return rgb255(250, 120, 90);
  }
}

// A level button: a shell disc high in the image; the game writes the number at
// 0.65 of the height and hangs three stars on the lower rim.
void levelButton(Out& out, const std::string& file, int w, int h, RGB base, bool locked, bool boss) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // The disc is sized by the width and placed by the height. For 64 x 110 this gives a centre of
  // (32, 38.5) and a radius of about 28, so the disc ends near y = 67, just above the number's
  // place at 71.5.
  double cx = w / 2.0, cy = h * 0.35, r = w * 0.44;
  // The horns go first so that the rim and ball painted later hide their roots. Their tips rise
  // 1.25 r above the centre: on the 80 x 136 boss button that is 47.6 - 44 = 3.6, just inside the
  // top. A larger r needs a lower centre.
  if (boss) {
    // Horns of the boss level.
    for (int s = -1; s <= 1; s += 2) {
      cairo_move_to(cr, cx + s * r * 0.45, cy - r * 0.7);
      cairo_curve_to(cr, cx + s * r * 0.8, cy - r * 1.1, cx + s * r * 1.0, cy - r * 1.2, cx + s * r * 1.05, cy - r * 1.25);
      cairo_curve_to(cr, cx + s * r * 0.9, cy - r * 0.8, cx + s * r * 0.9, cy - r * 0.6, cx + s * r * 0.75, cy - r * 0.4);
      cairo_close_path(cr);
      setColor(cr, locked ? rgb255(170, 170, 180) : rgb255(255, 236, 200));
      // The preserve form keeps the path for the outline that follows; a plain cairo_fill would
      // clear it and the stroke would draw nothing. The same pairing is used for the other
      // outlined shapes here.
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1.5);
      setColor(cr, rgb255(90, 60, 40));
      cairo_stroke(cr);
    }
  }
  cairo_arc(cr, cx, cy + 2.5, r + 2, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 0, 0, 0.1, 0.3);
  cairo_fill(cr);
  // A scalloped shell rim around a glossy pearl.
  RGB rim = locked ? rgb255(200, 205, 215) : rgb255(255, 246, 222);
  // Fourteen circles centred on the rim form the scallops. The rim disc painted next covers their
  // inner halves, leaving bumps that stick out by about 4 pixels on a 64-wide button. They are
  // darker than the rim so that the edge reads.
  for (int i = 0; i < 14; ++i) {
    double a = i * 2 * kPi / 14;
    cairo_arc(cr, cx + (r - 1) * std::cos(a), cy + (r - 1) * std::sin(a), r * 0.2, 0, 2 * kPi);
    setColor(cr, darker(rim, 0.25));
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, r + 0.5, 0, 2 * kPi);
  setColor(cr, rim);
  cairo_fill(cr);
  // The ball's radius is 3.5 less than that of the rim disc, and this difference is the visible
  // pale ring. A locked button ignores base and uses a fixed grey-blue.
  glossyBall(cr, cx, cy, r - 3, locked ? rgb255(120, 130, 150) : base);
  // The lock takes precedence over the boss badge, so a locked boss button is recognised by its
  // horns and larger size alone.
  if (locked) {
    drawLock(cr, cx, cy + 1, r * 1.0);
  } else if (boss) {
    // A little skull-and-crown badge above the number.
    starPath(cr, cx, cy - r * 0.62, r * 0.28, r * 0.12, 3);
    setColor(cr, pal::gold);
    cairo_fill(cr);
  }
  out.png(file, c);
}

// Chains are drawn first and start at (65, 55), well inside the shell, so the shell hides their
// inner ends and they seem to come out from behind it. The padlock goes last, over the ribs.
void areaMark(Out& out, int n) {
  // The locked area: a big clam shell with a padlock and chains.
  Canvas c(130, 110);
  cairo_t* cr = c.cr();
  RGB base = areaColor(n);
  cairo_set_line_width(cr, 4);
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, 65, 55);
    cairo_line_to(cr, 65 + s * 60, 30);
    setColor(cr, rgb255(120, 124, 140));
    const double dash[] = {7, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
  }
  // A count of 0 turns dashing off. Without this the shell's outline and ribs would be broken into
  // the 7-on, 3-off pattern that makes the chain links.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_move_to(cr, 10, 70);
  cairo_curve_to(cr, 14, 20, 116, 20, 120, 70);
  cairo_curve_to(cr, 100, 100, 30, 100, 10, 70);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 20, 0, 100);
  RGB l = lighter(base, 0.4), d = darker(base, 0.35);
  cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 3);
  setColor(cr, darker(base, 0.6));
  cairo_stroke(cr);
  // Five ribs fan out from the hinge at (65, 92). Their tops follow the shell's curve: the middle
  // one ends at y = 34, the outermost at x = 28.3 ends at 34 + 36.7 * 0.35 = 46.8. They are
  // collected into one path and stroked once, so the 0.6 opacity does not build up where they
  // meet.
  for (int i = 1; i < 6; ++i) {
    double x = 10 + i * 110 / 6.0;
    cairo_move_to(cr, 65, 92);
    cairo_line_to(cr, x, 34 + std::abs(x - 65) * 0.35);
  }
  cairo_set_line_width(cr, 1.5);
  setColor(cr, darker(base, 0.5), 0.6);
  cairo_stroke(cr);
  drawLock(cr, 65, 60, 50);
  out.png("Level/Level_Mark_" + std::to_string(n) + ".png", c);
}

void areaPlate(Out& out, int n) {
  // The need plate: the game writes "stars/need" right-aligned at 20 right of
  // the centre; the star icon follows it.
  Canvas c(180, 50);
  cairo_t* cr = c.cr();
  roundRect(cr, 3, 5, 174, 42, 12);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 5, 0, 47);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.82, 0.56, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.32, 0.14);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 3);
  setColor(cr, areaColor(n));
  cairo_stroke(cr);
  for (int i = 0; i < 2; ++i) {
    cairo_arc(cr, i ? 166 : 14, 26, 3, 0, 2 * kPi);
    setColor(cr, rgb255(80, 50, 20));
    cairo_fill(cr);
  }
  // The text ends at x = 90 + 20 = 110 and the star, with radius 16, begins at 120, which leaves a
  // gap of 10. It ends at 152, before the right stud at 163.
  drawStar(cr, 136, 26, 16, true);
  out.png("Level/Level_Area_" + std::to_string(n) + ".png", c);
}

void counterBase(Out& out, const std::string& file, int which) {
  Canvas c(160, 48);
  cairo_t* cr = c.cr();
  // The corner radius 17 is half the height of 34, so both ends are full half circles. The panel
  // starts at x = 16 to let the icon centred at 30 overhang its left end.
  roundRect(cr, 16, 8, 140, 34, 17);
  cairo_set_source_rgba(cr, 0.02, 0.15, 0.35, 0.7);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  setColor(cr, pal::panelEdge);
  cairo_stroke(cr);
  // The icon sits at about 0.19 of the width (the life count is written on the heart).
  if (which == 0) drawCoin(cr, 30, 24, 20);
  else if (which == 1) drawHeart(cr, 30, 24, 44);
  else drawStar(cr, 30, 24, 21, true);
  out.png(file, c);
}

void avatar(Out& out) {
  // The player's marker: a little yellow submarine with a pointer below.
  Canvas c(72, 64);
  cairo_t* cr = c.cr();
  // The pointer and the tower are painted before the hull, which then covers the pointer's base at
  // y = 50 and the tower's foot at 22. The tip at (36, 62) is the lowest point of the marker.
  cairo_move_to(cr, 36, 62);
  cairo_line_to(cr, 28, 50);
  cairo_line_to(cr, 44, 50);
  cairo_close_path(cr);
  setColor(cr, rgb255(255, 90, 60));
  cairo_fill(cr);
  roundRect(cr, 30, 6, 14, 16, 3);
  setColor(cr, rgb255(240, 170, 20));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 36, 32);
  cairo_scale(cr, 1.45, 1);
  cairo_arc(cr, 0, 0, 20, 0, 2 * kPi);
  // Restoring resets the scale but keeps the path, which is not part of cairo's saved state. The
  // outline is therefore drawn with an even pen; stroked under the 1.45 scale it would be thicker
  // at the left and right ends.
  cairo_restore(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 12, 0, 52);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.4);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.65, 0.05);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 2);
  setColor(cr, rgb255(140, 80, 0));
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, 22 + i * 14, 31, 5, 0, 2 * kPi);
    setColor(cr, rgb255(120, 220, 255));
    cairo_fill_preserve(cr);
    setColor(cr, rgb255(140, 80, 0));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  gloss(cr, 36, 32, 22, 0.5);
  out.png("Level/Level_Avator.png", c);
}

void halo(Out& out) {
  Canvas c(48, 48);
  cairo_t* cr = c.cr();
  // Bright enough to stand out on the sunlit map: a full glow, a gold ring with a
  // dark edge, and sparkles on it.
  glow(cr, 24, 24, 24, rgb255(255, 245, 150), 1.0);
  cairo_arc(cr, 24, 24, 19, 0, 2 * kPi);
  cairo_set_line_width(cr, 5.5);
  setColor(cr, rgb255(150, 90, 0), 0.8);
  // The same circle is stroked twice, 5.5 wide in brown and then 3.5 wide in gold, which leaves a
  // dark edge of 1 pixel on either side of the gold.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 3.5);
  setColor(cr, rgb255(255, 230, 90));
  cairo_stroke(cr);
  // The sparkles sit on the ring at 45, 135, 225 and 315 degrees. Ring radius 19 plus star radius
  // 4.5 makes 23.5, which just fits the half width of 24.
  for (int i = 0; i < 4; ++i) {
    const double a = i * kPi / 2 + kPi / 4;
    starPath(cr, 24 + 19 * std::cos(a), 24 + 19 * std::sin(a), 4.5, 1.6, 4);
    setColor(cr, pal::white);
    cairo_fill(cr);
  }
  out.png("Level/Level_Halo.png", c);
}

void arrowDown(Out& out, const std::string& file, int w, int h, RGB col) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // The height is passed first because it becomes the arrow's length; cairo's y axis points down,
  // so a quarter turn of kPi / 2 aims it downwards. The 4 taken off each size leaves 2 pixels per
  // side for the outline's outer half of 1.25.
  arrowPath(cr, w / 2.0, h / 2.0, h - 4, w - 4, kPi / 2);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  RGB l = lighter(col, 0.4);
  cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(p, 1, col.r, col.g, col.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setColor(cr, darker(col, 0.55));
  cairo_stroke(cr);
  out.png(file, c);
}

void fountain(Out& out) {
  // A clam that blows a column of bubbles.
  Canvas c(90, 120);
  cairo_t* cr = c.cr();
  Rng rng(5);
  for (int i = 0; i < 14; ++i) {
    // t runs from 0 at the clam to 1 at the top. The column rises from y = 80 to 4 while the
    // radius grows from 2 to 7, and the sideways swing is multiplied by t so that the bubbles
    // leave the clam in line.
    double t = i / 13.0;
    double x = 45 + std::sin(t * 9) * 8 * t, y = 80 - t * 76, r = 2 + t * 5;
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_stroke(cr);
  }
  RGB sh = rgb255(250, 170, 190);
  // The raised lid is painted over the lowest bubbles, so they seem to rise from behind it; the
  // lower shell and the pearl then cover the lid's bottom edge.
  cairo_move_to(cr, 10, 92);
  cairo_curve_to(cr, 14, 62, 76, 62, 80, 92);
  cairo_close_path(cr);
  setColor(cr, lighter(sh, 0.3));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColor(cr, darker(sh, 0.45));
  cairo_stroke(cr);
  shell(cr, 45, 112, 72, sh);
  cairo_arc(cr, 45, 90, 7, 0, 2 * kPi);
  setColor(cr, rgb255(255, 255, 240));
  cairo_fill(cr);
  gloss(cr, 45, 90, 7);
  out.png("Level/Level_Fountain.png", c);
}

void duck(Out& out) {
  Canvas c(56, 48);
  cairo_t* cr = c.cr();
  // Here y is the body colour, not a coordinate.
  RGB y = rgb255(255, 214, 40);
  cairo_save(cr);
  cairo_translate(cr, 26, 32);
  cairo_scale(cr, 1.5, 1);
  cairo_arc(cr, 0, 0, 14, 0, 2 * kPi);
  cairo_restore(cr);
  setColor(cr, y);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColor(cr, rgb255(180, 120, 0));
  cairo_stroke(cr);
  cairo_arc(cr, 38, 16, 11, 0, 2 * kPi);
  setColor(cr, y);
  cairo_fill_preserve(cr);
  setColor(cr, rgb255(180, 120, 0));
  // Uses the width of 2 still set from the body's outline.
  cairo_stroke(cr);
  cairo_move_to(cr, 47, 16);
  cairo_line_to(cr, 55, 19);
  cairo_line_to(cr, 47, 22);
  cairo_close_path(cr);
  setColor(cr, rgb255(255, 120, 20));
  cairo_fill(cr);
  cairo_arc(cr, 41, 13, 2.2, 0, 2 * kPi);
  setColor(cr, pal::ink);
  cairo_fill(cr);
  cairo_move_to(cr, 14, 30);
  cairo_curve_to(cr, 20, 24, 30, 26, 32, 34);
  cairo_set_line_width(cr, 2);
  setColor(cr, rgb255(220, 160, 0));
  cairo_stroke(cr);
  gloss(cr, 38, 16, 11, 0.6);
  out.png("Level/Level_Duck.png", c);
}

void octopus(Out& out, int frame) {
  Canvas c(84, 84);
  cairo_t* cr = c.cr();
  RGB body = rgb255(240, 100, 170);
  // The three frames use phases 0, 0.6 and 1.2. Adding i to the phase in the curve below puts each
  // arm at a different point of the wave, so they do not swing in step.
  double phase = (frame - 1) * 0.6;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 6; ++i) {
    double x0 = 22 + i * 8;
    cairo_move_to(cr, x0, 46);
    // Spreads the arms around the centre: dx is -15 for the first and +15 for the last, so outer
    // arms bend outwards most. Their roots at y = 46 are covered by the head painted afterwards.
    double dx = (i - 2.5) * 6;
    cairo_curve_to(cr, x0 + dx, 60, x0 + dx + 8 * std::sin(phase + i), 70, x0 + dx * 1.6 + 6 * std::cos(phase + i * 1.3), 80);
    cairo_set_line_width(cr, 7);
    setColor(cr, darker(body, 0.15));
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 42, 34 - (frame == 2 ? 2 : 0));
  // The head squashes from 1.1 to 1.05 to 1.0 over the frames, and frame 2 also lifts it by 2,
  // while the eyes stay in place.
  cairo_scale(cr, 1, 1.1 - 0.05 * (frame - 1));
  cairo_arc(cr, 0, 0, 24, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(34, 24, 3, 42, 34, 28);
  RGB l = lighter(body, 0.4);
  cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
  cairo_pattern_add_color_stop_rgb(p, 1, body.r, body.g, body.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 2);
  setColor(cr, darker(body, 0.45));
  cairo_stroke(cr);
  for (int s = -1; s <= 1; s += 2) {
    cairo_arc(cr, 42 + s * 9, 36, 5.5, 0, 2 * kPi);
    setColor(cr, pal::white);
    cairo_fill(cr);
    // The pupils move by -1.5, 0 and 1.5 pixels over the frames; with radius 2.8 they stay inside
    // the white of 5.5.
    cairo_arc(cr, 42 + s * 9 + (frame - 2) * 1.5, 37, 2.8, 0, 2 * kPi);
    setColor(cr, pal::ink);
    cairo_fill(cr);
  }
  cairo_arc(cr, 42, 44, 3, 0, kPi);
  setColor(cr, darker(body, 0.5));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  out.png("Level/Level_Octopus_" + std::to_string(frame) + ".png", c);
}

void ship(Out& out) {
  Canvas c(180, 124);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, 90, 86);
  // Up to the restore, coordinates are relative to (90, 86) and tilted by 0.12 radians, about 7
  // degrees, with the right end raised. The kelp is drawn after the restore so that it grows
  // upright on the sea floor.
  cairo_rotate(cr, -0.12);
  // Hull.
  cairo_move_to(cr, -84, -14);
  cairo_line_to(cr, 84, -22);
  cairo_curve_to(cr, 74, 14, 50, 30, 0, 30);
  cairo_curve_to(cr, -50, 30, -74, 14, -84, -14);
  cairo_close_path(cr);
  setColor(cr, pal::wood);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, pal::woodDark);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, -78 + i * 4, -4 + i * 10);
    cairo_line_to(cr, 78 - i * 10, -12 + i * 10);
  }
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    cairo_arc(cr, -45 + i * 30, 2, 5, 0, 2 * kPi);
    setColor(cr, rgb255(40, 30, 30));
    cairo_fill(cr);
  }
  // Broken mast with a torn sail.
  cairo_rectangle(cr, -6, -80, 7, 62);
  // The mast ends at y = -80 + 62 = -18, the height of the sloping deck line at x = 0.
  setColor(cr, pal::woodDark);
  cairo_fill(cr);
  cairo_move_to(cr, 2, -74);
  cairo_curve_to(cr, 30, -66, 40, -46, 44, -30);
  cairo_line_to(cr, 30, -36);
  cairo_line_to(cr, 24, -26);
  cairo_line_to(cr, 2, -28);
  cairo_close_path(cr);
  setColor(cr, rgb255(240, 230, 210), 0.9);
  cairo_fill(cr);
  cairo_restore(cr);
  // Seaweed climbing the wreck.
  kelp(cr, 30, 120, 40, 6, pal::kelp);
  kelp(cr, 150, 118, 30, -5, pal::kelp);
  out.png("Level/Level_Ship.png", c);
}

void crab(Out& out, int frame) {
  Canvas c(64, 48);
  cairo_t* cr = c.cr();
  RGB red = rgb255(236, 70, 50);
  // Frame 1 holds the claws low and any other frame lifts them by 6; the arm, claw and its light
  // line share this offset and stay joined.
  double up = frame == 1 ? 0 : -6;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int s = -1; s <= 1; s += 2) {
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, 32 + s * 10, 32 + i * 3);
      // In frame 2 only the middle leg of each side, i = 1, reaches 2 pixels lower, which gives
      // the walking step.
      cairo_line_to(cr, 32 + s * (22 + i * 2), 40 + i * 2 + (frame == 2 ? (i % 2) * 2 : 0));
    }
    cairo_set_line_width(cr, 3);
    setColor(cr, darker(red, 0.2));
    cairo_stroke(cr);
    cairo_move_to(cr, 32 + s * 12, 26);
    cairo_line_to(cr, 32 + s * 22, 16 + up);
    cairo_stroke(cr);
    // Claw.
    cairo_arc(cr, 32 + s * 23, 12 + up, 7, 0, 2 * kPi);
    setColor(cr, red);
    cairo_fill(cr);
    cairo_move_to(cr, 32 + s * 23, 12 + up);
    cairo_line_to(cr, 32 + s * 28, 4 + up);
    cairo_set_line_width(cr, 3);
    setColor(cr, rgb255(255, 230, 220));
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 32, 30);
  cairo_scale(cr, 1.4, 1);
  cairo_arc(cr, 0, 0, 12, 0, 2 * kPi);
  cairo_restore(cr);
  setColor(cr, red);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  setColor(cr, darker(red, 0.5));
  cairo_stroke(cr);
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, 32 + s * 5, 22);
    cairo_line_to(cr, 32 + s * 6, 15);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, 32 + s * 6, 14, 3.5, 0, 2 * kPi);
    setColor(cr, pal::white);
    cairo_fill(cr);
    cairo_arc(cr, 32 + s * 6, 14, 1.6, 0, 2 * kPi);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    // The next pass strokes its eye stalk without choosing a colour, so the outline colour is put
    // back here; otherwise the second stalk would come out in the pupil's ink.
    setColor(cr, darker(red, 0.5));
  }
  gloss(cr, 32, 30, 14, 0.4);
  out.png("Level/Level_Crab_" + std::to_string(frame) + ".png", c);
}

void dais(Out& out) {
  Canvas c(140, 70);
  cairo_t* cr = c.cr();
  // Each step is a dark ellipse with a light one 8 pixels higher, and the uncovered dark rim reads
  // as its side. The lower step comes first so that the upper one, 14 higher and narrower, stands
  // on it. The lowest edge is 44 + 8 + 18 = 70, exactly the canvas height.
  for (int layer = 0; layer < 2; ++layer) {
    double y = 44 - layer * 14, rx = 66 - layer * 14, ry = 18 - layer * 3;
    cairo_save(cr);
    cairo_translate(cr, 70, y + 8);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    setColor(cr, rgb255(120, 120, 140));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 70, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    setColor(cr, rgb255(200, 200, 215));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, rgb255(90, 90, 110));
    cairo_stroke(cr);
  }
  starfish(cr, 40, 50, 16, rgb255(250, 120, 80), 0.3);
  shell(cr, 104, 52, 14, rgb255(255, 220, 200));
  out.png("Level/Level_Dais.png", c);
}

void plants(Out& out, int frame) {
  Canvas c(44, 68);
  cairo_t* cr = c.cr();
  // The frames sway by -7, 0 and 7. The second strand goes the other way (7.6, 2 and -3.6) and the
  // third follows at 0.6, so the clump does not move as one piece.
  double sway = (frame - 2) * 7;
  kelp(cr, 14, 66, 58, sway, pal::kelp);
  kelp(cr, 28, 66, 46, -sway * 0.8 + 2, rgb255(90, 200, 110));
  kelp(cr, 22, 66, 36, sway * 0.6, pal::kelpDark);
  out.png("Level/Level_Plants_" + std::to_string(frame) + ".png", c);
}

int generateMapStrips(const assetgen::Context& ctx) {
  Out out(ctx);
  for (int n = 0; n <= 3; ++n) mapStrip(out, n);
  return out.problems();
}

int generateMapPieces(const assetgen::Context& ctx) {
  Out out(ctx);
  for (int n = 1; n <= 3; ++n) {
    levelButton(out, "Level/Level_BTN_" + std::to_string(n) + ".png", 64, 110, areaColor(n), false, false);
    areaMark(out, n);
    areaPlate(out, n);
  }
  // A locked button never uses its base colour, so the grey passed here and for the locked boss
  // has no effect on the picture.
  levelButton(out, "Level/Level_BTN_Lock.png", 64, 110, {0.5, 0.5, 0.5}, true, false);
  levelButton(out, "Level/Level_BTN_Boss.png", 80, 136, rgb255(220, 40, 50), false, true);
  levelButton(out, "Level/Level_BTN_Boss_Lock.png", 80, 136, {0.5, 0.5, 0.5}, true, true);
  counterBase(out, "Level/Level_Base_Coin.png", 0);
  counterBase(out, "Level/Level_Base_Life.png", 1);
  counterBase(out, "Level/Level_Base_Star.png", 2);
  arrowDown(out, "Level/Level_Arrow.png", 40, 52, rgb255(255, 200, 40));
  {
    Canvas c(84, 84);
    roundButton(c.cr(), 84, 84, pal::buttonOrange, Icon::Fish);
    out.png("Level/Level_BTN_Pets.png", c);
  }
  avatar(out);
  halo(out);
  fountain(out);
  duck(out);
  for (int f = 1; f <= 3; ++f) octopus(out, f);
  ship(out);
  crab(out, 1);
  crab(out, 2);
  dais(out);
  for (int f = 1; f <= 3; ++f) plants(out, f);
  return out.problems();
}

// Strips and pieces are registered under separate names, each with its own Out and its own result.
assetgen::RegisterGenerator regStrips("mapStrips", generateMapStrips);
assetgen::RegisterGenerator regPieces("mapPieces", generateMapPieces);

}  // namespace
