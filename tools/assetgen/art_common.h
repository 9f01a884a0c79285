#pragma once
// Shared drawing kit of the image generators: one palette, one bubble look, one
// button look, outlined text, and the writers for PNG, JPEG and plist files.
// Everything here is either pure or works on a caller-owned Cairo context, so
// generators running in parallel threads never share mutable state.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Registry.h"

namespace art {

struct RGB {
  double r, g, b;
};
RGB rgb255(int r, int g, int b);
RGB mix(RGB a, RGB b, double t);  // t = 0 gives a, 1 gives b
RGB lighter(RGB c, double t);     // towards white
RGB darker(RGB c, double t);      // towards black
void setColor(cairo_t* cr, RGB c, double alpha = 1.0);

// The seven bubble colours, indexed by colour id 1..7 (red, blue, cyan, green,
// purple, orange, yellow); index 0 is unused.
struct BubbleColor {
  const char* word;  // as it appears in file names
  RGB base;
};
const BubbleColor& bubbleColor(int id);

// Palette shared by every screen.
namespace pal {
extern const RGB seaDeep, seaMid, seaLight, sand, sandDark, coral, coralDark, kelp, kelpDark,
    wood, woodDark, gold, goldDark, white, ink, panel, panelEdge, buttonGreen, buttonBlue,
    buttonRed, buttonOrange, buttonPurple;
}

// Small deterministic generator for scenery placement (each generator owns one).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t next();
  double unit();                          // [0, 1)
  double range(double lo, double hi);     // [lo, hi)
  int below(int n);                       // [0, n)

 private:
  uint64_t s_;
};

// An ARGB32 canvas with its context.
class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return s_; }
  int w() const { return w_; }
  int h() const { return h_; }

 private:
  int w_, h_;
  cairo_surface_t* s_;
  cairo_t* cr_;
};

// Writes files below the asset folder and counts failures.
class Out {
 public:
  explicit Out(const assetgen::Context& ctx) : dir_(ctx.outDir) {}
  void png(const std::string& rel, const Canvas& c);
  void jpeg(const std::string& rel, const Canvas& c, int quality = 90);
  void text(const std::string& rel, const std::string& content);
  int problems() const { return problems_; }
  std::string path(const std::string& rel);  // full path, parent folders created

 private:
  std::string dir_;
  int problems_ = 0;
};

// ---- shapes ----
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points = 5,
              double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void dropPath(cairo_t* cr, double cx, double cy, double size);
void arrowPath(cairo_t* cr, double cx, double cy, double len, double width, double angle);
// Radial glow: colour at the centre fading to transparent at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, RGB c, double alpha = 1.0);

// ---- the bubble look ----
// A glossy sphere of radius r: shaded body, rim, highlight and sparkle.
void glossyBall(cairo_t* cr, double cx, double cy, double r, RGB base, double alpha = 1.0);
// Just the gloss (highlight and sparkle) over whatever was drawn.
void gloss(cairo_t* cr, double cx, double cy, double r, double strength = 1.0);
// The white symbol that tells colour id 1..7 apart without colour.
void colorSymbol(cairo_t* cr, int colorId, double cx, double cy, double size);

// ---- stars, coins and small icons used on many screens ----
void drawStar(cairo_t* cr, double cx, double cy, double r, bool lit);
void drawCoin(cairo_t* cr, double cx, double cy, double r);
void drawHeart(cairo_t* cr, double cx, double cy, double size, bool lit = true);
void drawFireball(cairo_t* cr, double cx, double cy, double r);
void drawWaveIcon(cairo_t* cr, double cx, double cy, double r);
void drawLock(cairo_t* cr, double cx, double cy, double size);
void drawClock(cairo_t* cr, double cx, double cy, double r);
// Three bubbles in a heap, the sign of a shot limit, filling a size x size square.
void drawBubbleHeap(cairo_t* cr, double size);
void drawChest(cairo_t* cr, double cx, double cy, double size);
void drawKey(cairo_t* cr, double cx, double cy, double size, double angle = 0);

// ---- buttons ----
enum class Icon {
  None, Play, Pause, Music, MusicOff, Sound, SoundOff, Help, Back, Close, Restart, Resume,
  Next, Shop, Go, Plus, Fish
};
// A round glossy button filling a w x h canvas (circle of the smaller side).
void roundButton(cairo_t* cr, double w, double h, RGB base, Icon icon);
// A pill-shaped glossy button.
void pillButton(cairo_t* cr, double x, double y, double w, double h, RGB base);
// An icon in white with a dark edge, centred at (cx, cy), roughly size across.
void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size);

// ---- panels ----
void panelBox(cairo_t* cr, double x, double y, double w, double h, double r);

// ---- text ----
struct TextStyle {
  double size = 40;
  RGB top = {1, 0.95, 0.5};
  RGB bottom = {1, 0.6, 0.1};
  RGB outline = {0.35, 0.12, 0.05};
  double outlineWidth = 6;
  bool italic = false;
  const char* family = "DejaVu Sans";  // a fontconfig family covering the text's script
};
// The face of a language's words (`curLanguage` numbering): the CJK face for
// Chinese, a Thai face for Thai, the Latin face otherwise.
const char* familyForLanguage(int language);
// Draws text centred at (cx, cy), shrunk to fit maxWidth; gradient fill, dark
// outline, a soft drop shadow and a glossy top.
void fancyText(cairo_t* cr, const std::string& text, double cx, double cy, double maxWidth,
               const TextStyle& st);
// Plain text centred at (cx, cy).
void plainText(cairo_t* cr, const std::string& text, double cx, double cy, double size, RGB c,
               bool bold = true);

// ---- plist writers ----
struct SheetFrame {
  std::string name;
  int x, y, w, h;
};
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& texture, int w,
                       int h);

struct Particle {
  int maxParticles = 50;
  double duration = 0.5;  // -1 = forever
  int emitterType = 0;    // 0 gravity, 1 radial
  double angle = 90, angleVariance = 360;
  double speed = 100, speedVariance = 30;
  double lifespan = 0.8, lifespanVariance = 0.3;
  double startSize = 30, startSizeVariance = 8, finishSize = 5, finishSizeVariance = 0;
  double start[4] = {1, 1, 1, 1}, startVar[4] = {0, 0, 0, 0};
  double finish[4] = {1, 1, 1, 0}, finishVar[4] = {0, 0, 0, 0};
  double posVarX = 0, posVarY = 0;
  double gravityX = 0, gravityY = 0;
  double radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
  double rotationStart = 0, rotationStartVar = 0, rotationEnd = 0, rotationEndVar = 0;
  // radial emitter
  double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0,
         rotatePerSecondVar = 0;
  int blendSrc = 770, blendDst = 1;  // GL_SRC_ALPHA, GL_ONE (additive)
  std::string texture;               // file name relative to the plist's folder
};
std::string particlePlist(const Particle& p);

}  // namespace art
