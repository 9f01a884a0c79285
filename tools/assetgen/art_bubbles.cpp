// Every bubble image of the board: the seven colours in their six families and
// the special kinds. A bubble is 48 x 48 (radius 24); the two lasers and the bomb
// are wider so that their anchor point sits on the bubble's centre.
#include <cmath>
#include <string>

#include "art_common.h"

using namespace art;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int S = 48;
// The radius stops half a pixel short of the canvas half-width, so a ball spans 0.5 to 47.5 and
// its smoothed edge is not cut off.
constexpr double C = 24, R = 23.5;

// Builds the output path. The family text brings its own trailing underscore, so "Dye_" gives
// "Bubble/Bubble_Dye_" followed by the colour's word.
std::string name(const char* family, int colour) {
  return std::string("Bubble/Bubble_") + family + bubbleColor(colour).word + ".png";
}

void plain(Out& out, int id) {
  Canvas c(S, S);
  glossyBall(c.cr(), C, C, R, bubbleColor(id).base);
  // The ball is otherwise bare, so the symbol gets its largest size here, 22. The other families
  // pass smaller sizes to make room for their own marks.
  colorSymbol(c.cr(), id, C, C + 1, 22);
  out.png(name("", id), c);
}

void dual(Out& out, int id) {
  // The left half; the game lays the second colour's image turned by 180 degrees
  // on top, which fills the right half.
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  // The clip has to end before the seam is drawn. The seam covers x 22.5 to 24.5 and would lose
  // its right part at the clip edge, x 24.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, C, S);
  cairo_clip(cr);
  glossyBall(cr, C, C, R, bubbleColor(id).base);
  cairo_restore(cr);
  // Turned by 180 degrees, the seam of the second image covers 23.5 to 25.5, so the two together
  // form one line from 22.5 to 25.5, centred on the bubble.
  cairo_move_to(cr, C - 0.5, 2);
  cairo_line_to(cr, C - 0.5, S - 2);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_stroke(cr);
  // Centred in the left half; the turned image puts its own symbol at x 35.5, the mirror position.
  colorSymbol(cr, id, 12.5, C, 13);
  out.png(name("Dual_", id), c);
}

void dye(Out& out, int id) {
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  RGB base = bubbleColor(id).base;
  glossyBall(cr, C, C, R, base);
  // Paint splashes around the rim: this one colours its neighbours.
  const double angles[] = {0.2, 1.3, 2.4, 3.5, 4.6, 5.6};
  for (double a : angles) {
    // Splash centres sit 17 from the middle. With the radius of 4.2 and half the outline they
    // reach 21.8, still inside the ball's 23.5.
    double x = C + 17 * std::cos(a), y = C + 17 * std::sin(a);
    cairo_arc(cr, x, y, 4.2, 0, 2 * kPi);
    setColor(cr, lighter(base, 0.55));
    // The path has to survive the fill, because a plain fill clears it and the outline stroke
    // below would then draw nothing. The same pairing is used for the other outlined shapes.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, darker(base, 0.4));
    cairo_stroke(cr);
  }
  // A paint drop carrying the colour's symbol.
  dropPath(cr, C, C, 28);
  setColor(cr, pal::white, 0.95);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, darker(base, 0.5));
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 0, 0);
  // A smaller drop in the base colour over the white one, which leaves a white rim that sets it
  // off from the ball of the same colour.
  dropPath(cr, C, C + 1.5, 20);
  setColor(cr, base);
  cairo_fill(cr);
  cairo_restore(cr);
  colorSymbol(cr, id, C, C + 4, 10);
  out.png(name("Dye_", id), c);
}

void split(Out& out, int id) {
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  RGB base = bubbleColor(id).base;
  glossyBall(cr, C, C, R, base);
  colorSymbol(cr, id, C, C + 1, 17);
  // Cracks running out from the middle: it bursts into bubbles when hit.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double dirs[] = {-2.3, -0.7, 0.9, 2.6};
  for (double a : dirs) {
    cairo_move_to(cr, C + 10 * std::cos(a), C + 10 * std::sin(a));
    for (int k = 1; k <= 3; ++k) {
      // Turning the angle by 0.22 to alternate sides makes the zigzag. The three points lie at
      // radius 14.2, 18.4 and 22.6, so a crack ends just inside the rim.
      double r = 10 + k * 4.2, j = (k % 2 ? 0.22 : -0.22);
      cairo_line_to(cr, C + r * std::cos(a + j), C + r * std::sin(a + j));
    }
  }
  // All four cracks are one path, stroked twice: wide in white, then narrow in dark. That leaves
  // 0.9 of white on either side of the dark line.
  cairo_set_line_width(cr, 3.2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.4);
  setColor(cr, darker(base, 0.7));
  cairo_stroke(cr);
  out.png(name("Split_", id), c);
}

void change(Out& out, int id) {
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  RGB base = bubbleColor(id).base;
  // A ring in the colour around a white core: it passes its colour on.
  glossyBall(cr, C, C, R, base);
  // The layers from outside in are the coloured ring from 23.5 to 14.5, a white band down to 12,
  // then the inner ball. The arrow heads below ride at radius 19, the middle of the ring.
  cairo_arc(cr, C, C, 14.5, 0, 2 * kPi);
  setColor(cr, pal::white, 0.95);
  cairo_fill(cr);
  glossyBall(cr, C, C, 12, base);
  colorSymbol(cr, id, C, C + 0.5, 12);
  // Four arrow heads chasing round the ring.
  for (int i = 0; i < 4; ++i) {
    double a = i * kPi / 2 + kPi / 4;
    double x = C + 19 * std::cos(a), y = C + 19 * std::sin(a);
    // Saved for each arrow, otherwise the translations and rotations would add up from one pass to
    // the next.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A quarter turn past the radius is the tangent. With y pointing down, growing angles run
    // clockwise, so the four heads chase each other clockwise.
    cairo_rotate(cr, a + kPi / 2);
    cairo_move_to(cr, 4.5, 0);
    cairo_line_to(cr, -3, -4);
    cairo_line_to(cr, -3, 4);
    cairo_close_path(cr);
    setColor(cr, pal::white);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColor(cr, darker(base, 0.6));
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  out.png(name("Change_", id), c);
}

void timer(Out& out, int id) {
  // The game writes the count over the middle of the bubble, so the dial stays
  // clear there and the colour's symbol sits on a badge below it.
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  RGB base = bubbleColor(id).base;
  glossyBall(cr, C, C, R, base);
  // The dial is centred at y 23, one above the ball's centre, and the ticks use the same offset;
  // move both together.
  cairo_arc(cr, C, C - 1, 13.5, 0, 2 * kPi);
  setColor(cr, pal::white, 0.9);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, darker(base, 0.6));
  cairo_stroke(cr);
  // Twelve ticks, 30 degrees apart, from radius 10.5 to 12.5. Everything within 10.5 stays empty
  // for the count.
  for (int i = 0; i < 12; ++i) {
    double a = i * kPi / 6;
    cairo_move_to(cr, C + 10.5 * std::cos(a), C - 1 + 10.5 * std::sin(a));
    cairo_line_to(cr, C + 12.5 * std::cos(a), C - 1 + 12.5 * std::sin(a));
  }
  cairo_set_line_width(cr, 1.3);
  setColor(cr, darker(base, 0.5));
  cairo_stroke(cr);
  // Bell knobs on top.
  for (int s = -1; s <= 1; s += 2) {
    cairo_arc(cr, C + s * 12, 6.5, 4, 0, 2 * kPi);
    setColor(cr, pal::gold);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColor(cr, pal::goldDark);
    cairo_stroke(cr);
  }
  // The colour's symbol under the dial, where the count never reaches.
  cairo_arc(cr, C, C + 16.5, 6, 0, 2 * kPi);
  // The badge spans y 34.5 to 46.5 while the dial reaches down to 36.5, so it has to come after
  // the dial to cover that part of its edge.
  setColor(cr, darker(base, 0.25));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  setColor(cr, pal::white, 0.8);
  cairo_stroke(cr);
  colorSymbol(cr, id, C, C + 16.5, 8.5);
  // Drawn last so that the shine lies over the dial and badge too, at reduced strength to keep
  // them readable.
  gloss(cr, C, C, R, 0.6);
  out.png(name("Timer_", id), c);
}

// No colour id and a ball colour of its own, so the image gives no hint of what is inside.
void mystery(Out& out) {
  Canvas c(S, S);
  glossyBall(c.cr(), C, C, R, rgb255(70, 40, 110));
  TextStyle st;
  st.size = 30;
  st.top = {1, 1, 1};
  st.bottom = {0.8, 0.75, 1};
  st.outline = {0.15, 0.05, 0.3};
  st.outlineWidth = 2.5;
  fancyText(c.cr(), "?", C, C + 1, 40, st);
  out.png("Bubble/Bubble_Mystery.png", c);
}

void rainbow(Out& out) {
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  for (int i = 0; i < 7; ++i) {
    cairo_move_to(cr, C, C);
    // Seven equal wedges starting at the top. The extra 0.02 radians push each wedge slightly
    // under or over its neighbour, since edges that only touch would show a thin gap after
    // smoothing.
    cairo_arc(cr, C, C, R - 0.5, i * 2 * kPi / 7 - kPi / 2, (i + 1) * 2 * kPi / 7 - kPi / 2 + 0.02);
    cairo_close_path(cr);
    // Colour ids start at 1 while the loop starts at 0.
    setColor(cr, bubbleColor(i + 1).base);
    cairo_fill(cr);
  }
  cairo_pattern_t* p = cairo_pattern_create_radial(C, C, 4, C, C, R);
  // Shapes the flat wedges into a ball: a white haze in the middle, gone by about radius 17.7,
  // then a darkening towards the rim.
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.3);
  cairo_set_source(cr, p);
  cairo_arc(cr, C, C, R, 0, 2 * kPi);
  cairo_fill(cr);
  // The context keeps its own reference while the pattern is its source, so each pattern created
  // here can be released once it has been used.
  cairo_pattern_destroy(p);
  // Its own symbol, a white arch of three bands, so it never reads as the purple star.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int band = 0; band < 3; ++band) {
    // Radii 12.5, 8.5 and 4.5. The dark underlay is 4.4 wide against a spacing of 4, so
    // neighbouring underlays overlap slightly and no wedge colour shows between the bands.
    const double r = 12.5 - band * 4.0;
    cairo_new_path(cr);
    // From pi to 2 pi the arc passes over the top, because y points down. The centre is lowered by
    // 6 to place the arch in the middle of the ball.
    cairo_arc(cr, C, C + 6, r, kPi, 2 * kPi);
    cairo_set_line_width(cr, 4.4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2.6);
    setColor(cr, pal::white);
    cairo_stroke(cr);
  }
  gloss(cr, C, C, R);
  out.png("Bubble/Bubble_Rainbow.png", c);
}

// Translucent shell shared by the air, coin, box and key bubbles. It is nearly clear in the middle
// and densest at the rim, and alpha scales the body, the ring and the gloss alike. Within half the
// radius the gradient holds its first, faintest value.
void airBody(cairo_t* cr, double alpha = 1.0) {
  cairo_pattern_t* p = cairo_pattern_create_radial(C, C, R * 0.5, C, C, R);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.8, 0.95, 1, 0.12 * alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.85, 0.7, 0.92, 1, 0.35 * alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 1, 1, 0.8 * alpha);
  cairo_set_source(cr, p);
  cairo_arc(cr, C, C, R - 0.5, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85 * alpha);
  cairo_arc(cr, C, C, R - 1.2, 0, 2 * kPi);
  cairo_stroke(cr);
  gloss(cr, C, C, R, alpha);
}

void air(Out& out) {
  Canvas c(S, S);
  airBody(c.cr());
  out.png("Bubble/Bubble_Air.png", c);
}

void coin(Out& out) {
  Canvas c(S, S);
  // The shell goes first and the coin over it, so the coin is not veiled by the shell's tint or
  // gloss.
  airBody(c.cr());
  drawCoin(c.cr(), C, C, 15);
  out.png("Bubble/Bubble_Coin.png", c);
}

void box(Out& out) {
  Canvas c(S, S);
  airBody(c.cr());
  drawChest(c.cr(), C, C, 32);
  out.png("Bubble/Bubble_Box.png", c);
}

void key(Out& out) {
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  // Comes before the shell, so the light shows through the translucent body instead of washing
  // over its rim and the key.
  glow(cr, C, C, R, rgb255(255, 240, 140), 0.7);
  airBody(cr);
  drawKey(cr, C, C, 34, 0.6);
  out.png("Bubble/Bubble_Key.png", c);
}

void matrix(Out& out) {
  // The nest grows on an air bubble: a woven ring holding eggs of every colour.
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 14; ++i) {
    double a = i * 2 * kPi / 14;
    // The arcs start every 0.449 radians but are 0.5 long, so each overlaps the next and the ring
    // closes without gaps.
    cairo_arc(cr, C, C, 17, a, a + 0.5);
    setColor(cr, (i % 2) ? pal::woodDark : pal::wood);
    cairo_stroke(cr);
  }
  // One egg per colour, in id order: one in the middle and six around it. The table and the loop
  // both count on seven colours. Some eggs lie less than 10.4 apart, so later ones cover the edges
  // of earlier ones.
  const double pos[7][2] = {{0, 0}, {-8, -6}, {8, -6}, {-8, 6}, {8, 6}, {0, -11}, {0, 11}};
  for (int i = 0; i < 7; ++i) glossyBall(cr, C + pos[i][0], C + pos[i][1], 5.2, bubbleColor(i + 1).base);
  out.png("Bubble/Bubble_Matrix.png", c);
}

void wallWood(Out& out) {
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  roundRect(cr, 2, 2, 44, 44, 7);
  // The rounded shape serves as clip and, still kept as the path, as the first fill. The planks
  // below are plain rectangles, and the clip is what rounds their outer corners.
  cairo_clip_preserve(cr);
  setColor(cr, pal::wood);
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    // Four planks of 11 starting at y 2 fill the 44 high wall exactly, down to 46.
    double y = 2 + i * 11;
    cairo_rectangle(cr, 2, y, 44, 11);
    setColor(cr, i % 2 ? rgb255(206, 140, 76) : rgb255(184, 118, 56));
    cairo_fill(cr);
    cairo_move_to(cr, 2, y + 11);
    cairo_line_to(cr, 46, y + 11);
    setColor(cr, pal::woodDark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Grain.
    cairo_move_to(cr, 8 + i * 5, y + 5);
    cairo_curve_to(cr, 16 + i * 3, y + 3, 24, y + 8, 38 - i * 2, y + 5);
    setColor(cr, rgb255(150, 90, 40), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // The final outline is centred on the wall's edge, so half of its 2.5 width lies outside the
  // shape and would be cut if the clip stayed on.
  cairo_reset_clip(cr);
  // Cross brace and nails.
  cairo_move_to(cr, 8, 8);
  cairo_line_to(cr, 40, 40);
  setColor(cr, pal::woodDark);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  // Drawn after the brace, so two of the nails cover its ends at (8, 8) and (40, 40).
  const double nails[4][2] = {{8, 8}, {40, 8}, {8, 40}, {40, 40}};
  for (auto& n : nails) {
    cairo_arc(cr, n[0], n[1], 2.2, 0, 2 * kPi);
    setColor(cr, rgb255(90, 90, 100));
    cairo_fill(cr);
  }
  roundRect(cr, 2, 2, 44, 44, 7);
  setColor(cr, pal::woodDark);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  out.png("Bubble/Wall_Wood.png", c);
}

void wallStone(Out& out) {
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  const double pts[][2] = {{10, 4}, {32, 2}, {45, 14}, {46, 32}, {36, 45}, {14, 46}, {3, 34}, {2, 14}};
  cairo_move_to(cr, pts[0][0], pts[0][1]);
  for (auto& p : pts) cairo_line_to(cr, p[0], p[1]);
  cairo_close_path(cr);
  // The inner circle sits up and to the left of the outer one, so the light falls on the stone
  // from that side.
  cairo_pattern_t* g = cairo_pattern_create_radial(18, 16, 4, 24, 24, 28);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.82, 0.82, 0.8);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.42, 0.43, 0.46);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2);
  setColor(cr, rgb255(60, 60, 68));
  cairo_stroke(cr);
  cairo_move_to(cr, 14, 12);
  cairo_line_to(cr, 22, 22);
  cairo_line_to(cr, 20, 32);
  // Starts a second line at the fork (22, 22), so one stroke draws the crack with both branches.
  cairo_move_to(cr, 22, 22);
  cairo_line_to(cr, 34, 26);
  cairo_line_to(cr, 40, 36);
  setColor(cr, rgb255(70, 70, 78));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Moss patch for the sea look.
  cairo_arc(cr, 34, 10, 5, 0, 2 * kPi);
  setColor(cr, pal::kelp, 0.7);
  cairo_fill(cr);
  out.png("Bubble/Wall_Stone.png", c);
}

void wallIron(Out& out) {
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  roundRect(cr, 2, 2, 44, 44, 5);
  // The gradient runs from corner to corner, bright, dark, then bright again, which reads as a
  // sheen on flat metal.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 48, 46);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.86, 0.88, 0.92);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.55, 0.58, 0.64);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.78, 0.83);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, rgb255(50, 56, 70));
  cairo_stroke(cr);
  roundRect(cr, 9, 9, 30, 30, 3);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, rgb255(70, 76, 90), 0.8);
  cairo_stroke(cr);
  const double rivets[4][2] = {{7, 7}, {41, 7}, {7, 41}, {41, 41}};
  for (auto& r : rivets) {
    glossyBall(cr, r[0], r[1], 3.2, rgb255(150, 155, 165));
  }
  out.png("Bubble/Wall_Iron.png", c);
}

void wallDiamond(Out& out) {
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  glow(cr, C, C, 24, rgb255(180, 250, 255), 0.6);
  // A cut gem: crown and pavilion facets.
  const double top = 9, girdle = 19, bottom = 44;
  // The outline is symmetric about x 24: a flat crown from 12 to 36, the widest line from 3 to 45
  // and the tip at the bottom. The facet lines further down reuse these corner points, so a change
  // here must be made there too.
  cairo_move_to(cr, 12, top);
  cairo_line_to(cr, 36, top);
  cairo_line_to(cr, 45, girdle);
  cairo_line_to(cr, C, bottom);
  cairo_line_to(cr, 3, girdle);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.2, 0.7, 0.9);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2);
  setColor(cr, rgb255(20, 90, 140));
  cairo_stroke(cr);
  cairo_move_to(cr, 3, girdle);
  cairo_line_to(cr, 45, girdle);
  // One continuous line from the crown's left corner through (17, girdle) to the tip and back up
  // on the right. The two lines from the top centre meet it at the same girdle points.
  cairo_move_to(cr, 12, top);
  cairo_line_to(cr, 17, girdle);
  cairo_line_to(cr, C, bottom);
  cairo_line_to(cr, 31, girdle);
  cairo_line_to(cr, 36, top);
  cairo_move_to(cr, C, top);
  cairo_line_to(cr, 17, girdle);
  cairo_move_to(cr, C, top);
  cairo_line_to(cr, 31, girdle);
  cairo_set_line_width(cr, 1);
  setColor(cr, rgb255(30, 120, 170), 0.8);
  cairo_stroke(cr);
  starPath(cr, 14, 12, 4, 1.2, 4);
  setColor(cr, pal::white);
  cairo_fill(cr);
  out.png("Bubble/Wall_Diamond.png", c);
}

void signBall(Out& out, const char* file, RGB base, double arrowAngle) {
  Canvas c(S, S);
  cairo_t* cr = c.cr();
  glossyBall(cr, C, C, R, base);
  for (int i = 0; i < 2; ++i) {
    // Places the two arrows 12 apart along the vertical. For the rise sign the sine is -1, so the
    // faint arrow lands at y 18 and the solid one at 30; for the fall sign they swap, and the
    // faint one leads either way. A horizontal angle would make the offset 0 and stack both on the
    // centre.
    double off = (i ? 6 : -6) * std::sin(arrowAngle);
    cairo_save(cr);
    cairo_translate(cr, C, C - off);
    // The arrow is drawn pointing right. As y points down, a positive angle turns it clockwise, so
    // pi / 2 points it down and -pi / 2 up.
    cairo_rotate(cr, arrowAngle);
    cairo_move_to(cr, 9, 0);
    cairo_line_to(cr, -3, -11);
    cairo_line_to(cr, -3, -5);
    cairo_line_to(cr, -9, -5);
    cairo_line_to(cr, -9, 5);
    cairo_line_to(cr, -3, 5);
    cairo_line_to(cr, -3, 11);
    cairo_close_path(cr);
    // Restoring resets the rotation but not the path, which cairo keeps outside the saved state,
    // so the arrow can still be filled and stroked below.
    cairo_restore(cr);
    if (i == 0) {
      cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
      cairo_fill(cr);
    } else {
      setColor(cr, pal::white);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1.5);
      setColor(cr, darker(base, 0.6));
      cairo_stroke(cr);
    }
  }
  gloss(cr, C, C, R, 0.5);
  out.png(file, c);
}

// Draws a skull around (cx, cy) with its parts given as fractions of s. At s = 30 the cranium has
// a radius of 12.6 and the jaw is 15 wide. The eye colour also paints the nose and the tooth
// lines, because the source is not changed again after the eyes.
void skull(cairo_t* cr, double cx, double cy, double s, RGB bone, RGB eye) {
  cairo_save(cr);
  cairo_arc(cr, cx, cy - 0.08 * s, 0.42 * s, 0, 2 * kPi);
  roundRect(cr, cx - 0.25 * s, cy + 0.1 * s, 0.5 * s, 0.32 * s, 0.08 * s);
  setColor(cr, bone);
  cairo_fill(cr);
  cairo_arc(cr, cx - 0.17 * s, cy - 0.04 * s, 0.12 * s, 0, 2 * kPi);
  // Without a new subpath, cairo would join the end of the first eye to the start of the second
  // with a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx + 0.17 * s, cy - 0.04 * s, 0.12 * s, 0, 2 * kPi);
  setColor(cr, eye);
  cairo_fill(cr);
  cairo_move_to(cr, cx, cy + 0.08 * s);
  cairo_line_to(cr, cx - 0.06 * s, cy + 0.18 * s);
  cairo_line_to(cr, cx + 0.06 * s, cy + 0.18 * s);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.04 * s);
  for (int i = -1; i <= 1; ++i) {
    // The gaps between the teeth end at 0.42 of s below the centre, which is the lower edge of the
    // jaw.
    cairo_move_to(cr, cx + i * 0.1 * s, cy + 0.28 * s);
    cairo_line_to(cr, cx + i * 0.1 * s, cy + 0.42 * s);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void marks(Out& out) {
  signBall(out, "Bubble/Mark_Rise.png", rgb255(40, 190, 110), -kPi / 2);
  signBall(out, "Bubble/Mark_Fall.png", rgb255(236, 110, 30), kPi / 2);
  Canvas c(S, S);
  glossyBall(c.cr(), C, C, R, rgb255(40, 30, 50));
  skull(c.cr(), C, C + 1, 30, rgb255(245, 245, 240), rgb255(200, 20, 30));
  out.png("Bubble/Mark_Death.png", c);
}

// The laser emitter: a bubble body with a lens, and a nozzle pointing one way.
void laserBody(cairo_t* cr, double cx, double dir) {
  RGB body = rgb255(230, 40, 120);
  // Nozzle.
  cairo_save(cr);
  cairo_translate(cr, cx, C);
  // A dir of -1 mirrors the nozzle to the left, so one set of coordinates serves both lasers. The
  // size must stay 1 either way, or the outline width would scale as well.
  cairo_scale(cr, dir, 1);
  cairo_move_to(cr, 14, -9);
  cairo_line_to(cr, 34, -13);
  cairo_line_to(cr, 34, 13);
  cairo_line_to(cr, 14, 9);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, -13, 0, 13);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.9, 0.92, 0.96);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.48, 0.56);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, rgb255(40, 44, 60));
  cairo_stroke(cr);
  glow(cr, 36, 0, 12, rgb255(255, 80, 180), 0.9);
  cairo_restore(cr);
  // Comes after the nozzle to hide its inner end: the nozzle starts 14 from the centre, well
  // inside the ball's 23.5, so no gap can open at the joint.
  glossyBall(cr, cx, C, R, body);
  // Lens with a beam mark.
  cairo_arc(cr, cx, C, 10, 0, 2 * kPi);
  setColor(cr, pal::white, 0.95);
  cairo_fill(cr);
  cairo_arc(cr, cx, C, 6.5, 0, 2 * kPi);
  setColor(cr, rgb255(255, 60, 160));
  cairo_fill(cr);
  gloss(cr, cx, C, R, 0.6);
}

void lasers(Out& out) {
  {
    // Left laser: the centre sits at 3/4 of a 96 wide image.
    Canvas c(96, S);
    // The nozzle tip reaches x 38 (72 - 34), which leaves the left part of the image to the arrow
    // around x 14.
    laserBody(c.cr(), 72, -1);
    arrowPath(c.cr(), 14, C, 24, 18, kPi);
    setColor(c.cr(), rgb255(255, 80, 170));
    cairo_fill(c.cr());
    out.png("Bubble/Bubble_Laser_L.png", c);
  }
  {
    // Right laser: the centre sits at 0.3 of an 80 wide image.
    Canvas c(80, S);
    // Here the nozzle tip reaches x 58 (24 + 34), with the arrow around x 68. The canvas width and
    // this centre belong together, since the image is anchored at the bubble's centre.
    laserBody(c.cr(), 24, 1);
    arrowPath(c.cr(), 68, C, 22, 18, 0);
    setColor(c.cr(), rgb255(255, 80, 170));
    cairo_fill(c.cr());
    out.png("Bubble/Bubble_Laser_R.png", c);
  }
  {
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    glossyBall(cr, C, C, R, rgb255(230, 40, 120));
    // Three beam vanes show that it spins and fires where it points.
    for (int i = 0; i < 3; ++i) {
      // Vanes at 180, 300 and 60 degrees. The same angle gives the position and the direction, so
      // each one points straight outwards.
      double a = kPi + i * 2 * kPi / 3;
      arrowPath(cr, C + 11 * std::cos(a), C + 11 * std::sin(a), 14, 11, a);
      setColor(cr, pal::white);
      cairo_fill(cr);
    }
    cairo_arc(cr, C, C, 5, 0, 2 * kPi);
    setColor(cr, rgb255(255, 240, 120));
    cairo_fill(cr);
    gloss(cr, C, C, R, 0.6);
    out.png("Bubble/Bubble_Laser_Around.png", c);
  }
}

void devices(Out& out) {
  {
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    glossyBall(cr, C, C, R, rgb255(60, 170, 200));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
      // The two arcs start half a turn apart. Each sweeps 135 degrees and has its head at 144,
      // which leaves a gap of 36 degrees before the other arc begins.
      double a0 = i ? kPi * 0.1 : kPi * 1.1;
      cairo_arc(cr, C, C, 12, a0, a0 + kPi * 0.75);
      cairo_set_line_width(cr, 4);
      setColor(cr, pal::white);
      cairo_stroke(cr);
      double a = a0 + kPi * 0.8;
      cairo_save(cr);
      cairo_translate(cr, C + 12 * std::cos(a), C + 12 * std::sin(a));
      cairo_rotate(cr, a + kPi / 2);
      cairo_move_to(cr, 6, 0);
      cairo_line_to(cr, -3, -6);
      cairo_line_to(cr, -3, 6);
      cairo_close_path(cr);
      // Still uses the white set for the arc. The stroke above cleared the arc's path, so only the
      // arrow head is filled.
      cairo_fill(cr);
      cairo_restore(cr);
    }
    gloss(cr, C, C, R, 0.6);
    out.png("Bubble/Bubble_Swap.png", c);
  }
  {
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    glow(cr, C, C, 24, rgb255(160, 80, 255), 0.8);
    cairo_arc(cr, C, C, 20, 0, 2 * kPi);
    setColor(cr, rgb255(20, 6, 40));
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int arm = 0; arm < 4; ++arm) {
      double a0 = arm * kPi / 2;
      cairo_move_to(cr, C + 2 * std::cos(a0), C + 2 * std::sin(a0));
      for (int k = 1; k <= 12; ++k) {
        // Each arm is a spiral of twelve short lines: the radius grows from 2 to 19 while the
        // angle turns by 2.6 radians, about 149 degrees. It stays within the dark disc of radius
        // 20.
        double t = k / 12.0, a = a0 + t * 2.6, r = 2 + t * 17;
        cairo_line_to(cr, C + r * std::cos(a), C + r * std::sin(a));
      }
      cairo_set_line_width(cr, 2.6);
      setColor(cr, arm % 2 ? rgb255(190, 120, 255) : rgb255(120, 200, 255), 0.9);
      cairo_stroke(cr);
    }
    // Covers the inner ends of the arms, which start only 2 from the centre and would crowd
    // together there.
    cairo_arc(cr, C, C, 4, 0, 2 * kPi);
    setColor(cr, rgb255(0, 0, 0));
    cairo_fill(cr);
    out.png("Bubble/Bubble_BlackHole.png", c);
  }
}

void specials(Out& out) {
  {
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    // The bright centre is moved up and to the left of the ball's own, so the steel looks lit from
    // that side.
    cairo_pattern_t* g = cairo_pattern_create_radial(C - 7, C - 8, 2, C, C, R);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.35, 0.78, 0.8, 0.86);
    cairo_pattern_add_color_stop_rgb(g, 0.75, 0.45, 0.48, 0.56);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.25, 0.27, 0.33);
    cairo_arc(cr, C, C, R - 0.5, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Reflected horizon band: polished steel.
    cairo_save(cr);
    cairo_arc(cr, C, C, R - 1, 0, 2 * kPi);
    // Cuts the full-width band to the ball's shape. The clip is undone before the rim is stroked,
    // as it would take away the outer half of that line.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, C + 3, S, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, C, C, R - 1, 0, 2 * kPi);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, rgb255(40, 44, 56));
    cairo_stroke(cr);
    gloss(cr, C, C, R);
    out.png("Bubble/Bubble_Steel.png", c);
  }
  {
    Canvas c(S, S);
    drawFireball(c.cr(), C, C, R);
    out.png("Bubble/Bubble_Fire.png", c);
  }
  {
    // The bomb: body centre at 0.42 of the width, fuse to the top-right corner.
    Canvas c(58, 58);
    cairo_t* cr = c.cr();
    // 24.4 is 0.42 of the 58 wide canvas and 29 is half its height. The fuse, cap and body are
    // placed from this point, while the fuse end and the spark have fixed positions near the
    // corner.
    double bx = 24.4, by = 29;
    // The fuse starts 20 from the centre, inside the body's radius of 23, so the ball drawn
    // afterwards hides where it begins.
    cairo_move_to(cr, bx + 12, by - 16);
    cairo_curve_to(cr, bx + 18, by - 26, bx + 28, by - 20, 55, 4);
    cairo_set_line_width(cr, 3);
    setColor(cr, rgb255(150, 110, 60));
    cairo_stroke(cr);
    glossyBall(cr, bx, by, 23, rgb255(44, 46, 60));
    roundRect(cr, bx + 6, by - 24, 12, 9, 2);
    setColor(cr, rgb255(120, 124, 140));
    cairo_fill(cr);
    glow(cr, 54, 5, 5, rgb255(255, 220, 80), 1);
    out.png("Bubble/Bubble_Bomb.png", c);
  }
  {
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    RGB v = rgb255(120, 200, 40);
    for (int i = 0; i < 10; ++i) {
      double a = i * 2 * kPi / 10;
      // Stalks start at radius 16 and the body painted after the loop has 17, so their inner ends
      // disappear under it.
      cairo_move_to(cr, C + 16 * std::cos(a), C + 16 * std::sin(a));
      cairo_line_to(cr, C + 22 * std::cos(a), C + 22 * std::sin(a));
      cairo_set_line_width(cr, 3);
      setColor(cr, darker(v, 0.3));
      cairo_stroke(cr);
      cairo_arc(cr, C + 22 * std::cos(a), C + 22 * std::sin(a), 2.3, 0, 2 * kPi);
      setColor(cr, rgb255(220, 60, 160));
      cairo_fill(cr);
    }
    glossyBall(cr, C, C, 17, v);
    for (int i = 0; i < 3; ++i) {
      // A step of 2.1 radians is close to a third of a turn, which spreads the three spots almost
      // evenly.
      double a = 0.8 + i * 2.1;
      cairo_arc(cr, C + 9 * std::cos(a), C + 9 * std::sin(a), 2.5, 0, 2 * kPi);
      setColor(cr, darker(v, 0.35), 0.8);
      cairo_fill(cr);
    }
    // Grumpy face.
    cairo_arc(cr, C - 5, C - 2, 3, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, C + 5, C - 2, 3, 0, 2 * kPi);
    setColor(cr, pal::white);
    cairo_fill(cr);
    cairo_arc(cr, C - 5, C - 1.5, 1.4, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, C + 5, C - 1.5, 1.4, 0, 2 * kPi);
    setColor(cr, pal::ink);
    cairo_fill(cr);
    // Running backwards from -0.3 takes the arc over the top, with the ends pointing down: a
    // frown. A plain cairo_arc with the same angles would go the long way round through the
    // bottom.
    cairo_arc_negative(cr, C, C + 10, 5, -0.3, -kPi + 0.3);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    out.png("Bubble/Bubble_Virus.png", c);
  }
  {
    Canvas c(S, S);
    cairo_pattern_t* p = cairo_pattern_create_radial(C, C, 4, C, C, R);
    // Dark in the middle and fully transparent at radius R and beyond, so painting the entire
    // canvas leaves no visible border.
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0.05, 0.15, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0.05, 0.15, 0);
    cairo_set_source(c.cr(), p);
    cairo_paint(c.cr());
    cairo_pattern_destroy(p);
    out.png("Bubble/Bubble_Shadow.png", c);
  }
}

// Multiplier marks sit on a plain bubble's centre: a badge nearly as big as the
// bubble, so the number reads at a glance; the bubble's colour still rims it.
void multiplier(Out& out, const char* file, const char* label, RGB base) {
  // Three pixels smaller than the bubble on each side; that margin is what lets the colour show
  // around the badge.
  constexpr int kSize = 42;
  constexpr double kMid = kSize / 2.0;
  Canvas c(kSize, kSize);
  cairo_t* cr = c.cr();
  // Twelve points between radius 16 and 20.5. The ball drawn next has radius 16 as well, so it
  // hides the middle and little more than the white points remain.
  starPath(cr, kMid, kMid + 0.5, 20.5, 16, 12);
  setColor(cr, pal::white);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, darker(base, 0.5));
  cairo_stroke(cr);
  glossyBall(cr, kMid, kMid, 16, base);
  TextStyle st;
  st.size = 22;
  st.top = {1, 1, 1};
  st.bottom = {1, 0.95, 0.7};
  // A dark shade of the badge's own colour separates the light label from the ball behind it.
  st.outline = darker(base, 0.7);
  st.outlineWidth = 2.6;
  fancyText(cr, label, kMid, kMid + 0.5, 33, st);
  out.png(file, c);
}

int generateBubbles(const assetgen::Context& ctx) {
  // Shared by the calls below, so the returned count covers the whole set. Each image gets its own
  // canvas, so nothing drawn for one carries over to another.
  Out out(ctx);
  // The ids 1 to 7 are the ones bubbleColor() is asked for throughout; six families make 42 images
  // here.
  for (int id = 1; id <= 7; ++id) {
    plain(out, id);
    dual(out, id);
    dye(out, id);
    split(out, id);
    change(out, id);
    timer(out, id);
  }
  mystery(out);
  rainbow(out);
  air(out);
  coin(out);
  box(out);
  key(out);
  matrix(out);
  wallWood(out);
  wallStone(out);
  wallIron(out);
  wallDiamond(out);
  marks(out);
  lasers(out);
  devices(out);
  specials(out);
  multiplier(out, "Bubble/Bubble_Double.png", "x2", rgb255(40, 160, 240));
  multiplier(out, "Bubble/Bubble_Treble.png", "x3", rgb255(230, 60, 140));
  multiplier(out, "Bubble/Bubble_Five.png", "+5", rgb255(40, 180, 80));
  return out.problems();
}

// Constructed before main runs, which is how the generator becomes known without a call from
// elsewhere.
assetgen::RegisterGenerator reg("bubbles", generateBubbles);

}  // namespace
