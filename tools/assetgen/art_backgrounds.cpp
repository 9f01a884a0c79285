// Full-screen backgrounds (JPEG): the play scene's three sea themes, the title
// screen and the pets screen. They are 576 x 864, a little more than the widest
// (567) and the tallest (852) design screen, and are drawn centred.
#include <cmath>

#include "art_scenery.h"

using namespace art;

namespace {

constexpr int W = 576, H = 864;

// Colours of one sea scene. The top and bottom pairs are the ends of the water and sand gradients,
// accentA paints the tall corals at the sides, accentB the fans and the middle coral.
struct Theme {
  RGB top, bottom, sandTop, sandBottom, accentA, accentB, plant;
};

Theme theme(int n) {
  switch (n) {
    case 2:  // kelp forest
      return {rgb255(56, 178, 200), rgb255(8, 78, 110), rgb255(226, 214, 150), rgb255(170, 150, 90),
              rgb255(250, 180, 60), rgb255(255, 120, 90), rgb255(50, 170, 90)};
    case 3:  // twilight lagoon
      return {rgb255(70, 120, 210), rgb255(30, 30, 110), rgb255(210, 190, 210), rgb255(140, 120, 160),
              rgb255(200, 90, 230), rgb255(80, 220, 220), rgb255(60, 150, 150)};
    // Theme 1 has no case of its own and lands here, as would any number other than 2 and 3.
    default:  // coral reef
      return {rgb255(70, 200, 235), rgb255(14, 90, 160), pal::sand, pal::sandDark, pal::coral,
              rgb255(255, 170, 60), pal::kelp};
  }
}

// A sea scene; `calm` keeps the middle clear for the board.
void seaScene(cairo_t* cr, const Theme& t, Rng& rng, bool calm) {
  // Painted from back to front, so the order of the calls is the depth order: water moved further
  // down would cover what was drawn before it. The random draws are shared in sequence as well, so
  // adding or removing one changes the shapes after it.
  water(cr, W, H, t.top, t.bottom);
  lightRays(cr, W, H, rng, 7, calm ? 0.12 : 0.2);
  // Distant reef silhouettes.
  for (int i = 0; i < 7; ++i) {
    double x = rng.range(0, W), h = rng.range(60, 160);
    rock(cr, x, H - 70, rng.range(120, 220), h, mix(t.bottom, t.top, 0.25));
  }
  fishSilhouette(cr, rng.range(60, 200), rng.range(200, 360), 40, 1, darker(t.bottom, 0.2), 0.3);
  fishSilhouette(cr, rng.range(360, 520), rng.range(300, 480), 30, -1, darker(t.bottom, 0.2), 0.25);
  fishSilhouette(cr, rng.range(380, 520), rng.range(120, 260), 24, -1, darker(t.bottom, 0.2), 0.25);
  sandBank(cr, W, H - 90, H, rng, t.sandTop, t.sandBottom);
  // Plants on both sides, corals, rocks and shells on the floor.
  for (int side = 0; side < 2; ++side) {
    // With the random 0 to 50 added, kelp stands at x 20 to 70 on the left and 506 to 556 on the
    // right, which leaves the middle to the board.
    double x0 = side ? W - 70 : 20;
    for (int i = 0; i < 4; ++i)
      kelp(cr, x0 + rng.range(0, 50), H - 70 + rng.range(0, 20), rng.range(calm ? 120 : 180, calm ? 260 : 360),
           rng.range(-25, 25), mix(t.plant, darker(t.plant, 0.4), rng.unit()));
    coral(cr, side ? W - 40 : 40, H - 60, rng.range(110, 150), t.accentA, rng);
    fanCoral(cr, side ? W - 110 : 110, H - 55, rng.range(40, 60), t.accentB);
  }
  rock(cr, W * 0.3, H - 30, 90, 50, rgb255(120, 120, 140));
  rock(cr, W * 0.72, H - 25, 70, 38, rgb255(110, 120, 130));
  coral(cr, W * 0.5, H - 40, 80, t.accentB, rng);
  for (int i = 0; i < 6; ++i) {
    double x = rng.range(30, W - 30), y = rng.range(H - 60, H - 10);
    if (i % 2)
      shell(cr, x, y, rng.range(14, 22), rgb255(255, 220, 200));
    else
      starfish(cr, x, y, rng.range(16, 26), rgb255(250, 120, 80), rng.range(0, 1));
  }
  bubbles(cr, 0, 0, W, H - 100, rng, calm ? 24 : 40);
  // Soft vignette.
  cairo_pattern_t* v = cairo_pattern_create_radial(W / 2.0, H * 0.45, H * 0.3, W / 2.0, H * 0.45, H * 0.75);
  // Clear up to 259 pixels from the centre (288, 389), then darkening towards 648. The bottom
  // corners are about 556 away, so they get roughly 0.27 of the dark blue rather than the full
  // 0.35.
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0.1, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.1, 0.35);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  // Drops only this function's reference; the context holds its own while the pattern is its
  // source.
  cairo_pattern_destroy(v);
}

int generatePlayBackgrounds(const assetgen::Context& ctx) {
  Out out(ctx);
  for (int n = 1; n <= 3; ++n) {
    Canvas c(W, H);
    // A fixed seed per theme (101, 102, 103) gives each one its own layout, repeated on every run.
    // The generator is local, as concurrent generators must not share state.
    Rng rng(100 + n);
    seaScene(c.cr(), theme(n), rng, true);
    out.jpeg("GameMain/GameMain_BG_" + std::to_string(n) + ".jpg", c);
    // Theme 1 is also written under the name without a number.
    if (n == 1) out.jpeg("GameMain/GameMain_BG.jpg", c);
  }
  return out.problems();
}

int generateMenuBackgrounds(const assetgen::Context& ctx) {
  Out out(ctx);
  {
    Canvas c(W, H);
    Rng rng(7);
    seaScene(c.cr(), theme(1), rng, false);
    // A sunny surface at the top of the title screen.
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 120);
    // The light fades to nothing at y 120, exactly where the rectangle ends, so no edge shows.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.9, 0);
    cairo_rectangle(cr, 0, 0, W, 120);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Twelve waves of 48 pixels span the 576 width. Each starts and ends at y 18, so they meet,
    // and one stroke after the loop draws them together.
    for (int x = 0; x < W; x += 48) {
      cairo_move_to(cr, x, 18);
      cairo_curve_to(cr, x + 12, 8, x + 36, 28, x + 48, 18);
    }
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_stroke(cr);
    out.jpeg("Main_BG.jpg", c);
  }
  {
    Canvas c(W, H);
    Rng rng(21);
    Theme t = theme(2);
    seaScene(c.cr(), t, rng, false);
    // Rocky ledges where the pets rest.
    cairo_t* cr = c.cr();
    const double ledges[][2] = {{140, 700}, {420, 610}, {150, 470}, {430, 380}, {110, 240}};
    // Drawn after the whole scene, so the ledges lie on top of the vignette and are not darkened
    // by it.
    for (auto& l : ledges) {
      rock(cr, l[0], l[1], 150, 34, rgb255(110, 130, 150));
      kelp(cr, l[0] - 50, l[1], 60, 8, pal::kelp);
    }
    out.jpeg("Pet_BG.jpg", c);
  }
  return out.problems();
}

// These static objects register both generators before main runs. The two may then run at the same
// time, and both call seaScene(), so it must keep working on its arguments and locals only.
assetgen::RegisterGenerator regPlay("playBackgrounds", generatePlayBackgrounds);
assetgen::RegisterGenerator regMenu("menuBackgrounds", generateMenuBackgrounds);

}  // namespace
