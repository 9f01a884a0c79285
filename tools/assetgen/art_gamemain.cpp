// The play scene's pieces (banner, ceiling, launcher, aim, dead line, item
// buttons, flying pickups, beam) and every caption image. Captions are drawn in
// each of the four languages from the text table, one folder per language.
#include <cstdio>
#include <cmath>
#include <string>

#include "art_scenery.h"
#include "data/Texts.h"
#include "shell/AssetNames.h"

using namespace art;

namespace {

constexpr double kPi = 3.14159265358979323846;

void sidePillar(Out& out) {
  // Thin coral column at each side of the board; symmetric, since both sides use it.
  Canvas c(24, 864);
  cairo_t* cr = c.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 24, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.22, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.55, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.22, 0.3);
  roundRect(cr, 3, 0, 18, 864, 8);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int y = 14; y < 864; y += 28) {
    cairo_arc(cr, 12, y, 4, 0, 2 * kPi);
    setColor(cr, rgb255(255, 200, 190), 0.8);
    cairo_fill(cr);
    cairo_arc(cr, 12, y + 14, 2, 0, 2 * kPi);
    setColor(cr, rgb255(140, 40, 60), 0.6);
    cairo_fill(cr);
  }
  out.png("GameMain/GameMain_FG.png", c);
}

// The level's sign on the banner: a pennant on a pole, as on the level map, so
// the number beside it never reads as a count of stars.
// Fills the current path with a blend from `top` at y 0 to `bottom` at y `height`,
// then draws the panels' edge along it.
void fillFramed(cairo_t* cr, double height, RGB top, RGB bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 4);
  setColor(cr, pal::panelEdge);
  cairo_stroke(cr);
}

void levelFlag(cairo_t* cr, double cx, double cy) {
  cairo_save(cr);
  roundRect(cr, cx - 8, cy - 13, 3.5, 26, 1.5);
  setColor(cr, rgb255(240, 230, 210));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  setColor(cr, pal::woodDark);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - 4.5, cy - 13);
  cairo_curve_to(cr, cx + 2, cy - 15, cx + 6, cy - 8, cx + 12, cy - 9);
  cairo_line_to(cr, cx + 9, cy - 3);
  cairo_curve_to(cr, cx + 4, cy - 2, cx + 1, cy - 6, cx - 4.5, cy - 2);
  cairo_close_path(cr);
  setColor(cr, pal::coral);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.4);
  setColor(cr, pal::coralDark);
  cairo_stroke(cr);
  cairo_arc(cr, cx - 6.25, cy + 12, 5, kPi, 2 * kPi);
  setColor(cr, pal::sand);
  cairo_fill(cr);
  cairo_restore(cr);
}

void banner(Out& out) {
  // 480 x 100, as tall as the steel shot's stop line needs. The counters sit 34
  // above the lower edge (image row 66) and the target caption at (277, 40); the face
  // ends just below the counters' slots, the rows under it are only a soft shadow,
  // so a short screen keeps the row above the ceiling in view.
  constexpr int kW = 480, kH = 100;
  constexpr double face = assets::kBannerFaceDepth, row = 66, corner = 10;
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, face - 2, 0, face + 9);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0.05, 0.15, 0.35);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0.05, 0.15, 0);
  cairo_rectangle(cr, 6, face - 2, kW - 12, 11);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
  auto facePath = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, kW, 0);
    cairo_line_to(cr, kW, face - corner);
    cairo_arc(cr, kW - corner, face - corner, corner, 0, kPi / 2);
    cairo_line_to(cr, corner, face);
    cairo_arc(cr, corner, face - corner, corner, kPi / 2, kPi);
    cairo_close_path(cr);
  };
  facePath();
  // Solid: nothing of the board may show through the counters.
  fillFramed(cr, face, {0.05, 0.25, 0.5}, {0.1, 0.45, 0.75});
  // Slots, on the counters' line, as deep as the digits and a little more.
  auto slot = [&](double cx, double w) {
    roundRect(cr, cx - w / 2, row - 10, w, 20, 10);
    cairo_set_source_rgba(cr, 0, 0.08, 0.2, 0.6);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_stroke(cr);
  };
  slot(82, 50);
  slot(165, 66);
  slot(406, 120);
  cairo_save(cr);
  cairo_translate(cr, 46, row);
  cairo_scale(cr, 0.8, 0.8);
  levelFlag(cr, 0, 0);
  cairo_restore(cr);
  drawCoin(cr, 124, row, 10);
  // Little corals hanging on the rim, clear of the target caption.
  for (double x : {20.0, 92.0, 164.0, 370.0, 460.0}) {
    cairo_arc(cr, x, 10, 5, 0, 2 * kPi);
    setColor(cr, static_cast<int>(x) % 3 ? pal::coral : rgb255(255, 200, 80), 0.9);
    cairo_fill(cr);
  }
  out.png("GameMain/GameMain_Banner.png", c);
}

void ceiling(Out& out) {
  // The reef ledge the board hangs from; its bottom edge is row 0's top line, and
  // it is tall so that no bare edge shows however far the board is lowered. It is
  // as wide as the board between the pillars' middles and a little more, so its
  // ends hide under the pillars on every screen, the widest included.
  constexpr int kW = 500;
  Canvas c(kW, 480);
  cairo_t* cr = c.cr();
  Rng rng(41);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 470);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.12, 0.16, 0.36);
  cairo_pattern_add_color_stop_rgb(p, 0.8, 0.3, 0.3, 0.58);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.46, 0.42, 0.7);
  cairo_rectangle(cr, 0, 0, kW, 470);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Boulders in the rock face, lighter towards the bottom.
  for (int i = 0; i < 60; ++i) {
    double y = rng.range(0, 450), x = rng.range(-20, kW + 20);
    rock(cr, x, y + 30, rng.range(40, 110), rng.range(24, 50), mix(rgb255(50, 56, 100), rgb255(120, 110, 170), y / 450));
  }
  // Corals and sponges growing down from the ledge.
  for (int x = 6; x < kW; x += 34) {
    double len = rng.range(10, 26);
    RGB col = (x / 34) % 3 == 0 ? pal::coral : (x / 34) % 3 == 1 ? rgb255(255, 180, 70) : rgb255(200, 110, 230);
    roundRect(cr, x + rng.range(0, 10), 458, 9, len, 4.5);
    setColor(cr, col);
    cairo_fill(cr);
  }
  for (int i = 0; i < 8; ++i) {
    double x = rng.range(20, kW - 20);
    cairo_save(cr);
    cairo_translate(cr, x, 470);
    cairo_scale(cr, 1, -1);
    kelp(cr, 0, 0, rng.range(14, 26), rng.range(-4, 4), pal::kelp);
    cairo_restore(cr);
  }
  // The ledge's lip.
  cairo_move_to(cr, 0, 462);
  for (int x = 0; x <= kW; x += 12) cairo_line_to(cr, x, 464 + 3 * std::sin(x * 0.11));
  cairo_line_to(cr, kW, 472);
  cairo_line_to(cr, 0, 472);
  cairo_close_path(cr);
  setColor(cr, rgb255(255, 226, 160));
  cairo_fill(cr);
  for (int i = 0; i < 10; ++i) shell(cr, rng.range(20, kW - 20), 468, rng.range(10, 16), rgb255(255, 210, 200));
  out.png("GameMain/GameMain_Top.png", c);
}

void deadLine(Out& out) {
  Canvas c(432, 10);
  cairo_t* cr = c.cr();
  for (int x = 0; x < 432; x += 24) {
    roundRect(cr, x + 2, 2, 16, 6, 3);
    setColor(cr, rgb255(255, 70, 70), 0.9);
    cairo_fill(cr);
  }
  out.png("GameMain/GameMain_Line.png", c);
  Canvas b(40, 40);
  cr = b.cr();
  rock(cr, 20, 38, 38, 30, rgb255(140, 120, 130));
  glossyBall(cr, 20, 20, 9, rgb255(255, 70, 70));
  out.png("GameMain/GameMain_Line_Base.png", b);
}

void launcher(Out& out) {
  // The bubble rests at 0.428 of the height from the bottom (row 57 of 100).
  Canvas c(110, 100);
  cairo_t* cr = c.cr();
  double cx = 55, cy = 57;
  // Shell base.
  cairo_move_to(cr, 8, 98);
  cairo_curve_to(cr, 10, 66, 100, 66, 102, 98);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 66, 0, 98);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.8, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.8, 0.45, 0.3);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 2);
  setColor(cr, rgb255(130, 60, 40));
  cairo_stroke(cr);
  for (int i = 1; i < 7; ++i) {
    cairo_move_to(cr, cx, 98);
    cairo_line_to(cr, 8 + i * 94 / 7.0, 74);
  }
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Ring that holds the bubble.
  cairo_arc(cr, cx, cy, 29, 0, 2 * kPi);
  cairo_set_line_width(cr, 6);
  setColor(cr, rgb255(255, 236, 170));
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, 32, 0, 2 * kPi);
  cairo_set_line_width(cr, 1.5);
  setColor(cr, rgb255(150, 90, 20));
  cairo_stroke(cr);
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4;
    cairo_arc(cr, cx + 29 * std::cos(a), cy + 29 * std::sin(a), 2.5, 0, 2 * kPi);
    setColor(cr, pal::gold);
    cairo_fill(cr);
  }
  out.png("GameMain/GameMain_Launcher.png", c);
}

// The aim marker's shape: an arrowhead over four dots fading towards the launcher.
void aimShape(cairo_t* cr) {
  for (int i = 0; i < 4; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 14, 58 - i * 12, 3.5 - i * 0.3, 0, 2 * kPi);
  }
  cairo_move_to(cr, 14, 3);
  cairo_line_to(cr, 25, 19);
  cairo_line_to(cr, 14, 14);
  cairo_line_to(cr, 3, 19);
  cairo_close_path(cr);
}

void aim(Out& out) {
  // White so that the game's tint shows the loaded colour.
  Canvas c(28, 64);
  cairo_t* cr = c.cr();
  aimShape(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
  out.png("GameMain/GameMain_Aim.png", c);
  // The marker's edge, laid over it untinted: a dark line inside a light rim, so
  // the shape shows under any tint (black ones included) on dark and light ground.
  Canvas e(28, 64);
  cr = e.cr();
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  aimShape(cr);
  cairo_set_line_width(cr, 3.2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.4);
  cairo_set_source_rgba(cr, 0.05, 0.08, 0.2, 1);
  cairo_stroke(cr);
  out.png("GameMain/GameMain_Aim_Edge.png", e);
}

// The limit's plate on the launcher's foot: the limit's sign on the left and a dark
// window on the right, under the spot the game puts the counter on (14 to the right
// of the plate's centre and 2 below it, in reference units), so the white count
// reads on any ground.
void limitPlate(Out& out, const char* file, bool shots) {
  // Low, so that on a screen with no room below the play area it still clears the
  // screen's lower edge.
  constexpr int kW = 96, kH = 30;
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  roundRect(cr, 1.5, 2, kW - 3, kH - 4, (kH - 4) / 2.0);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, kH - 2);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.2, 0.5, 0.85);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.22, 0.5);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 2.5);
  setColor(cr, rgb255(255, 236, 170));
  cairo_stroke(cr);
  // The window, centred 10.5 right of and 1.5 below the plate's centre.
  roundRect(cr, 33, 6, 59, 21, 10.5);
  cairo_set_source_rgba(cr, 0, 0.06, 0.18, 0.9);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_stroke(cr);
  cairo_save(cr);
  if (shots) {
    cairo_translate(cr, 5, 1);
    drawBubbleHeap(cr, 27);
  } else {
    drawClock(cr, 18, kH / 2.0, 11.5);
  }
  cairo_restore(cr);
  out.png(file, c);
}

// Blast pieces, grown and faded by the game: a flash, a shock ring and a spark.
void blastPieces(Out& out) {
  {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    glow(cr, 64, 64, 64, rgb255(255, 150, 40), 0.9);
    glow(cr, 64, 64, 34, rgb255(255, 250, 220), 1.0);
    out.png("GameMain/GameMain_Flash.png", c);
  }
  {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(64, 64, 40, 64, 64, 63);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.8, 0.4, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 0.95, 0.8, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 1, 0.6, 0.2, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.4, 0.1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    out.png("GameMain/GameMain_Blast_Ring.png", c);
  }
  {
    Canvas c(24, 24);
    cairo_t* cr = c.cr();
    glow(cr, 12, 12, 12, rgb255(255, 170, 60), 1.0);
    starPath(cr, 12, 12, 9, 3, 4);
    setColor(cr, rgb255(255, 250, 220));
    cairo_fill(cr);
    out.png("GameMain/GameMain_Spark.png", c);
  }
}

// The plate that holds the pause button, hanging from the banner's right end, so
// the button sits on the banner's frame instead of on the board.
void bannerTab(Out& out) {
  constexpr int kW = 84, kH = 86;
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, kW, 0);
  cairo_line_to(cr, kW, kH - 30);
  cairo_curve_to(cr, kW, kH - 4, kW - 18, kH - 2, kW / 2.0, kH - 2);
  cairo_curve_to(cr, 18, kH - 2, 6, kH - 14, 6, kH - 36);
  cairo_curve_to(cr, 6, 14, 0, 8, 0, 0);
  cairo_close_path(cr);
  fillFramed(cr, kH, {0.1, 0.45, 0.75}, {0.06, 0.3, 0.6});
  // The banner's own lower rim runs on over the tab's top; cover the seam.
  cairo_rectangle(cr, 0, 0, kW, 3);
  cairo_set_source_rgb(cr, 0.1, 0.45, 0.75);
  cairo_fill(cr);
  out.png("GameMain/GameMain_Banner_Tab.png", c);
}

void items(Out& out) {
  {
    Canvas c(72, 72);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 36, 36, 34, 0, 2 * kPi);
    setColor(cr, rgb255(255, 240, 200));
    cairo_fill(cr);
    cairo_arc(cr, 36, 36, 31, 0, 2 * kPi);
    setColor(cr, rgb255(120, 30, 10));
    cairo_fill(cr);
    drawFireball(cr, 36, 36, 27);
    out.png("GameMain/GameMain_FireBall.png", c);
  }
  {
    Canvas c(72, 72);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 36, 36, 34, 0, 2 * kPi);
    setColor(cr, rgb255(255, 240, 200));
    cairo_fill(cr);
    drawWaveIcon(cr, 36, 36, 31);
    out.png("GameMain/GameMain_Wave.png", c);
  }
  {
    Canvas c(30, 30);
    cairo_t* cr = c.cr();
    glossyBall(cr, 15, 15, 13.5, rgb255(255, 236, 120));
    out.png("GameMain/GameMain_Count.png", c);
  }
  {
    Canvas c(58, 58);
    roundButton(c.cr(), 58, 58, pal::buttonBlue, Icon::Pause);
    out.png("GameMain/Btn_Pause.png", c);
  }
  limitPlate(out, "GameMain/GameMain_Limit_Time.png", false);
  limitPlate(out, "GameMain/GameMain_Limit_Bubble.png", true);
  {
    Canvas c(32, 32);
    drawCoin(c.cr(), 16, 16, 15);
    out.png("GameMain/GameMain_Coin.png", c);
  }
  {
    Canvas c(40, 40);
    drawChest(c.cr(), 20, 20, 38);
    out.png("GameMain/GameMain_Box.png", c);
  }
  {
    Canvas c(48, 48);
    glow(c.cr(), 24, 24, 24, rgb255(255, 240, 140), 0.8);
    drawKey(c.cr(), 24, 24, 40, 0.6);
    out.png("GameMain/GameMain_Key.png", c);
  }
}

void skull(Out& out) {
  Canvas c(64, 64);
  cairo_t* cr = c.cr();
  glow(cr, 32, 32, 32, rgb255(200, 40, 60), 0.7);
  double s = 52, cx = 32, cy = 32;
  cairo_arc(cr, cx, cy - 0.08 * s, 0.42 * s, 0, 2 * kPi);
  roundRect(cr, cx - 0.25 * s, cy + 0.1 * s, 0.5 * s, 0.32 * s, 0.08 * s);
  setColor(cr, rgb255(250, 248, 240));
  cairo_fill(cr);
  cairo_arc(cr, cx - 0.17 * s, cy - 0.04 * s, 0.12 * s, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx + 0.17 * s, cy - 0.04 * s, 0.12 * s, 0, 2 * kPi);
  setColor(cr, rgb255(40, 10, 20));
  cairo_fill(cr);
  cairo_move_to(cr, cx, cy + 0.08 * s);
  cairo_line_to(cr, cx - 0.06 * s, cy + 0.18 * s);
  cairo_line_to(cr, cx + 0.06 * s, cy + 0.18 * s);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_line_width(cr, 2);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, cx + i * 5, cy + 0.28 * s);
    cairo_line_to(cr, cx + i * 5, cy + 0.42 * s);
  }
  cairo_stroke(cr);
  out.png("GameMain/GameMain_Skull.png", c);
}

void laserBeam(Out& out) {
  // Stretched along x by the game; the glow runs across y.
  Canvas c(64, 28);
  cairo_t* cr = c.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 28);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.2, 0.6, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 0.3, 0.7, 0.7);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.3, 0.7, 0.7);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.2, 0.6, 0);
  cairo_rectangle(cr, 0, 0, 64, 28);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  out.png("GameMain/GameMain_Laser.png", c);
}

void tutorialPieces(Out& out) {
  {
    Canvas c(40, 56);
    cairo_t* cr = c.cr();
    arrowPath(cr, 20, 28, 52, 36, kPi / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 56);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.7, 0.1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, rgb255(150, 80, 0));
    cairo_stroke(cr);
    out.png("GameMain/GameMain_Arrow.png", c);
  }
  {
    // A tapping hand with ripples.
    Canvas c(72, 80);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 2; ++i) {
      cairo_arc(cr, 26, 16, 10 + i * 7, 0, 2 * kPi);
      cairo_set_line_width(cr, 2);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.8 - i * 0.3);
      cairo_stroke(cr);
    }
    roundRect(cr, 20, 12, 13, 40, 6.5);
    roundRect(cr, 20, 40, 40, 36, 12);
    setColor(cr, rgb255(255, 226, 196));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, rgb255(150, 90, 60));
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, 36 + i * 8, 44);
      cairo_line_to(cr, 36 + i * 8, 54);
    }
    cairo_stroke(cr);
    out.png("GameMain/GameMain_Course.png", c);
  }
  {
    Canvas c(64, 64);
    roundButton(c.cr(), 64, 64, pal::buttonOrange, Icon::Pause);
    glow(c.cr(), 32, 32, 32, rgb255(255, 255, 200), 0.25);
    out.png("GameMain/GameMain_Course_Pause.png", c);
  }
  {
    // A coral tower, drawn for side decoration.
    Canvas c(80, 200);
    cairo_t* cr = c.cr();
    Rng rng(3);
    rock(cr, 40, 198, 76, 170, rgb255(150, 110, 120));
    coral(cr, 40, 60, 80, pal::coral, rng);
    for (int i = 0; i < 6; ++i) {
      cairo_arc(cr, rng.range(20, 60), rng.range(80, 190), rng.range(3, 6), 0, 2 * kPi);
      setColor(cr, rgb255(60, 40, 50), 0.5);
      cairo_fill(cr);
    }
    out.png("GameMain/GameMain_Tower.png", c);
  }
  {
    // Help picture for the controls: a finger tapping above the launcher.
    Canvas c(96, 96);
    cairo_t* cr = c.cr();
    glossyBall(cr, 48, 78, 15, bubbleColor(1).base);
    colorSymbol(cr, 1, 48, 78, 14);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int i = 0; i < 4; ++i) {
      cairo_arc(cr, 48 + i * 7, 58 - i * 12, 2.5, 0, 2 * kPi);
      setColor(cr, pal::white, 0.9);
      cairo_fill(cr);
    }
    cairo_arc(cr, 78, 12, 8, 0, 2 * kPi);
    cairo_set_line_width(cr, 2);
    setColor(cr, pal::white);
    cairo_stroke(cr);
    roundRect(cr, 73, 10, 10, 30, 5);
    roundRect(cr, 72, 32, 22, 28, 8);
    setColor(cr, rgb255(255, 226, 196));
    cairo_fill_preserve(cr);
    setColor(cr, rgb255(150, 90, 60));
    cairo_stroke(cr);
    out.png("GameMain_Control.png", c);
  }
}

void resultStars(Out& out) {
  Canvas l(80, 80), d(80, 80);
  glow(l.cr(), 40, 40, 40, rgb255(255, 240, 150), 0.5);
  drawStar(l.cr(), 40, 40, 34, true);
  drawStar(d.cr(), 40, 40, 34, false);
  out.png("GameMain_Star_Light.png", l);
  out.png("GameMain_Star_Dim.png", d);
}

struct Caption {
  const std::string& file;
  const char* textId;
  int w, h;
  RGB top, bottom, outline;
  // The words' size; 0 for the usual share of the picture's height.
  double textSize = 0;
};

void captions(Out& out) {
  const RGB goldT = {1, 0.97, 0.55}, goldB = {1, 0.55, 0.05}, brown = {0.4, 0.14, 0.02};
  const RGB blueT = {0.85, 1, 1}, blueB = {0.2, 0.7, 1}, navy = {0.02, 0.15, 0.4};
  const RGB greenT = {0.9, 1, 0.6}, greenB = {0.2, 0.8, 0.2}, forest = {0.02, 0.3, 0.05};
  const RGB redT = {1, 0.8, 0.7}, redB = {0.95, 0.15, 0.15}, wine = {0.35, 0.02, 0.05};
  const RGB pinkT = {1, 0.85, 1}, pinkB = {0.9, 0.3, 0.9}, plum = {0.3, 0.02, 0.35};
  const Caption list[] = {
      {TXT_READY, "cap.ready", 180, 60, blueT, blueB, navy},
      {TXT_GO, "cap.go", 110, 64, greenT, greenB, forest},
      {TXT_GOOD, "cap.good", 170, 60, greenT, greenB, forest},
      {TXT_NICE, "cap.nice", 160, 60, blueT, blueB, navy},
      {TXT_GREAT, "cap.great", 180, 60, pinkT, pinkB, plum},
      {TXT_EXCELLENT, "cap.excellent", 220, 60, goldT, goldB, brown},
      {TXT_COMBO, "cap.combo", 150, 52, goldT, goldB, brown},
      {TXT_TARGETDONE, "cap.target_done", 230, 56, greenT, greenB, forest},
      {TXT_FAIL, "cap.fail", 160, 60, redT, redB, wine},
      {TXT_BLOCKED, "cap.blocked", 180, 52, {0.95, 0.95, 1}, {0.6, 0.62, 0.7}, wine},
      {GAMEMAIN_TXT_TARGET, "cap.target", 110, 32, goldT, goldB, brown},
      {GAMEMAIN_TXT_SCORE, "cap.score", 100, 32, goldT, goldB, brown},
      {TXT_BESTSCORE, "cap.best", 130, 36, goldT, goldB, brown},
      {TXT_PROGRESS, "cap.progress", 170, 40, blueT, blueB, navy},
      {TXT_SCORE, "cap.score", 130, 36, goldT, goldB, brown},
      // Low, with words of the usual size: the coins counted up under it pulse up
      // to half as large again, and must not reach it.
      {TXT_REWARD, "cap.reward", 130, 30, greenT, greenB, forest, 26},
      {TXT_TITLE_COMPLETE, "cap.title_complete", 320, 64, goldT, goldB, brown},
      {TXT_TITLE_GAMEOVER, "cap.title_gameover", 300, 64, redT, redB, wine},
      {TXT_TITLE_HELP, "cap.title_help", 220, 64, blueT, blueB, navy},
      {TXT_TITLE_LEVEL, "cap.title_level", 220, 64, goldT, goldB, brown},
      {TXT_TITLE_PAUSE, "cap.title_pause", 240, 64, blueT, blueB, navy},
      {TXT_TITLE_SHOP, "cap.title_shop", 220, 64, goldT, goldB, brown},
  };
  for (int language = 1; language <= 4; ++language) {
    const std::string folder = assets::languageFolder(language);
    for (const auto& cap : list) {
      const char* words = textFor(cap.textId, language);
      if (!*words) {
        std::fprintf(stderr, "assetgen: no text %s for %s\n", cap.textId, cap.file.c_str());
        continue;  // the picture stays unwritten, which the run reports
      }
      Canvas c(cap.w, cap.h);
      TextStyle st;
      st.size = cap.textSize > 0 ? cap.textSize : cap.h * 0.72;
      st.top = cap.top;
      st.bottom = cap.bottom;
      st.outline = cap.outline;
      st.outlineWidth = std::max(2.5, cap.h * 0.07);
      st.family = familyForLanguage(language);
      fancyText(c.cr(), words, cap.w / 2.0, cap.h / 2.0, cap.w - 4, st);
      out.png(folder + "/" + cap.file, c);
    }
  }
}

int generateGameMain(const assetgen::Context& ctx) {
  Out out(ctx);
  sidePillar(out);
  banner(out);
  ceiling(out);
  deadLine(out);
  launcher(out);
  aim(out);
  items(out);
  blastPieces(out);
  bannerTab(out);
  skull(out);
  laserBeam(out);
  tutorialPieces(out);
  resultStars(out);
  return out.problems();
}

int generateCaptions(const assetgen::Context& ctx) {
  Out out(ctx);
  captions(out);
  return out.problems();
}

assetgen::RegisterGenerator regMain("gameMain", generateGameMain);
assetgen::RegisterGenerator regCaptions("captions", generateCaptions);

}  // namespace
