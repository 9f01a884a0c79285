// Particle textures and the particle descriptions of every effect. Textures are
// mostly white so that each effect's start and finish colours tint them.
#include <cmath>
#include <string>

#include "art_common.h"

using namespace art;

namespace {

// Writes the small sprites that particles are drawn with, then one description file per effect
// that names one of those sprites and sets its motion, size and colour over a particle's life.
// Each effect is filled in from a fresh Particle in its own block, so a setting left out keeps
// that type's default and nothing carries over from the effect before. Sprites and descriptions go
// to the same folder and are linked by plain file name only, so renaming a sprite means changing
// each effect that uses it.
constexpr double kPi = 3.14159265358979323846;
constexpr int kAdditive = 1, kNormal = 771;  // destination blend: GL_ONE, GL_ONE_MINUS_SRC_ALPHA

void textures(Out& out) {
  {
    Canvas c(32, 32);
    cairo_pattern_t* p = cairo_pattern_create_radial(16, 16, 0, 16, 16, 16);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 0.95, 0.8, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.7, 0);
    cairo_set_source(c.cr(), p);
    // Paints the whole square, yet the corners stay clear: beyond the outer radius cairo extends
    // the last stop, whose opacity is 0.
    cairo_paint(c.cr());
    cairo_pattern_destroy(p);
    out.png("particle/fire.png", c);
  }
  {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    // The soft glow lies beneath the solid star, so the thin points do not end abruptly when the
    // sprite is drawn small.
    glow(cr, 16, 16, 16, {1, 1, 1}, 0.5);
    starPath(cr, 16, 16, 15, 5, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    out.png("particle/stars.png", c);
  }
  {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    glow(cr, 32, 32, 32, {1, 1, 1}, 0.6);
    starPath(cr, 32, 33, 28, 12, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    out.png("particle/stars2.png", c);
  }
  {
    Canvas c(32, 32);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 16, 16, 14, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    // The faint filling and the strong rim use the same path, which makes the bubble look hollow.
    // Radius 14 plus half the line width is 15, so the rim stays inside the 32-pixel sprite.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_stroke(cr);
    cairo_arc(cr, 11, 11, 3.5, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    out.png("particle/air.png", c);
  }
}

// Taking the array by reference fixes its length at four, so passing an array of another size
// fails to compile. The order is red, green, blue, opacity, for variances as well as colours.
void color(double (&dst)[4], double r, double g, double b, double a) {
  dst[0] = r;
  dst[1] = g;
  dst[2] = b;
  dst[3] = a;
}

void effects(Out& out) {
  auto write = [&](const char* name, const Particle& p) {
    // The name becomes the file name, so two effects with the same name would be written to the
    // same path.
    out.text(std::string("particle/") + name + ".plist", particlePlist(p));
  };
  {
    // A popped bubble: a quick puff of sparkles.
    Particle p;
    p.maxParticles = 18;
    p.duration = 0.1;
    p.speed = 110;
    p.speedVariance = 40;
    // A variance spreads a value both ways: sparkles live 0.25 to 0.55 seconds. With 0.1 seconds
    // of emission, the puff is gone after about 0.65.
    p.lifespan = 0.4;
    p.lifespanVariance = 0.15;
    p.startSize = 18;
    p.finishSize = 4;
    color(p.start, 1, 1, 1, 1);
    color(p.startVar, 0.2, 0.2, 0.2, 0);
    color(p.finish, 0.6, 0.9, 1, 0);
    p.rotationEnd = 180;
    p.rotationEndVar = 90;
    p.texture = "stars.png";
    write("burst", p);
  }
  {
    // Air bubbles rising from where a falling bubble hits the bottom.
    Particle p;
    p.maxParticles = 14;
    p.duration = 0.3;
    p.angle = 90;
    p.angleVariance = 35;
    p.speed = 70;
    p.speedVariance = 30;
    // Positive gravity points up, the same way as angle 90, so the bubbles speed up as they rise.
    // Effects whose sparks should fall use a negative value.
    p.gravityY = 60;
    p.lifespan = 1.0;
    p.lifespanVariance = 0.3;
    p.startSize = 12;
    p.startSizeVariance = 6;
    p.finishSize = 18;
    p.posVarX = 12;
    color(p.start, 1, 1, 1, 0.9);
    color(p.finish, 0.8, 0.95, 1, 0);
    // Normal blending lays the sprite over the scene by its opacity; an additive blend could only
    // brighten what lies behind.
    p.blendDst = kNormal;
    p.texture = "air.png";
    write("air", p);
  }
  {
    // The fireball's blast.
    Particle p;
    p.maxParticles = 140;
    p.duration = 0.2;
    p.speed = 230;
    p.speedVariance = 90;
    p.lifespan = 0.7;
    p.lifespanVariance = 0.25;
    p.startSize = 54;
    p.startSizeVariance = 16;
    p.finishSize = 12;
    p.posVarX = p.posVarY = 12;
    // Negative radial acceleration pulls particles back to the centre and brakes the blast. An
    // average one travels 230 * 0.7 - 0.5 * 120 * 0.49, about 132 units.
    p.radialAccel = -120;
    color(p.start, 1, 0.65, 0.15, 1);
    color(p.startVar, 0, 0.2, 0.1, 0);
    color(p.finish, 0.9, 0.15, 0.05, 0);
    p.texture = "fire.png";
    write("fireExplosion", p);
  }
  {
    // The bomb's blast: hotter core, wider ring, a touch of smoke.
    Particle p;
    p.maxParticles = 160;
    p.duration = 0.15;
    p.speed = 280;
    p.speedVariance = 100;
    p.lifespan = 0.8;
    p.lifespanVariance = 0.3;
    p.startSize = 60;
    p.startSizeVariance = 20;
    p.finishSize = 20;
    p.posVarX = p.posVarY = 8;
    // The stronger pull is outweighed by more speed and a longer life: 280 * 0.8 - 0.5 * 200 *
    // 0.64 = 160 units, against about 132 for the fireball.
    p.radialAccel = -200;
    color(p.start, 1, 0.85, 0.4, 1);
    color(p.startVar, 0, 0.15, 0.2, 0);
    // Ends in a dull grey instead of red, which gives the smoke.
    color(p.finish, 0.35, 0.3, 0.3, 0);
    p.texture = "fire.png";
    write("bombExplosion", p);
  }
  {
    // Taking the key: golden sparkles spinning out.
    Particle p;
    p.maxParticles = 60;
    p.duration = 0.25;
    p.speed = 150;
    p.speedVariance = 50;
    p.lifespan = 1.0;
    p.lifespanVariance = 0.3;
    p.startSize = 26;
    p.startSizeVariance = 8;
    p.finishSize = 6;
    // Acceleration at right angles to the line from the centre bends the straight paths into a
    // swirl.
    p.tangentialAccel = 80;
    color(p.start, 1, 0.92, 0.4, 1);
    color(p.finish, 1, 0.7, 0.1, 0);
    p.rotationEnd = 360;
    p.rotationEndVar = 180;
    p.texture = "stars.png";
    write("keyExplosion", p);
  }
  {
    // A result star lighting up.
    Particle p;
    p.maxParticles = 36;
    p.duration = 0.2;
    p.speed = 130;
    p.speedVariance = 40;
    // Over an average life of 0.9 seconds this pulls a sparkle down by 0.5 * 120 * 0.81, about 49
    // units, so the burst droops as it fades.
    p.gravityY = -120;
    p.lifespan = 0.9;
    p.lifespanVariance = 0.3;
    p.startSize = 22;
    p.startSizeVariance = 8;
    p.finishSize = 4;
    color(p.start, 1, 0.95, 0.5, 1);
    color(p.finish, 1, 1, 1, 0);
    p.rotationEnd = 270;
    p.texture = "stars.png";
    write("stars", p);
  }
  {
    // Sparks of the burning fuse; runs until the bomb removes it.
    Particle p;
    p.maxParticles = 30;
    p.duration = -1;
    // With the variance the sparks leave between 25 and 115 degrees, mostly up and to the right.
    p.angle = 70;
    p.angleVariance = 45;
    p.speed = 45;
    p.speedVariance = 20;
    p.gravityY = -60;
    p.lifespan = 0.45;
    p.lifespanVariance = 0.15;
    p.startSize = 16;
    p.startSizeVariance = 5;
    p.finishSize = 2;
    color(p.start, 1, 0.9, 0.4, 1);
    color(p.finish, 1, 0.3, 0.05, 0);
    p.texture = "fire.png";
    write("bomb_burning", p);
  }
  {
    // A timer bubble going off, or a shot hitting the boss.
    Particle p;
    p.maxParticles = 70;
    p.duration = 0.12;
    p.speed = 170;
    p.speedVariance = 60;
    p.lifespan = 0.6;
    p.lifespanVariance = 0.2;
    p.startSize = 34;
    p.startSizeVariance = 10;
    p.finishSize = 6;
    color(p.start, 1, 0.35, 0.3, 1);
    // Only green and blue vary; red stays at 1, so the sparks range from red towards orange and
    // pink.
    color(p.startVar, 0, 0.2, 0.2, 0);
    color(p.finish, 1, 0.8, 0.3, 0);
    p.texture = "fire.png";
    write("timerBurst", p);
  }
  {
    // Decorative bubbles drifting up from the sea floor.
    Particle p;
    p.maxParticles = 10;
    p.duration = 2.5;
    p.angle = 90;
    p.angleVariance = 8;
    p.speed = 55;
    p.speedVariance = 20;
    p.gravityY = 25;
    // Bubbles live 3.5 to 6.5 seconds, longer than the 2.5 seconds of emission, so the effect can
    // stay visible for about 9 seconds after it starts.
    p.lifespan = 5;
    p.lifespanVariance = 1.5;
    p.startSize = 10;
    p.startSizeVariance = 6;
    p.finishSize = 18;
    p.finishSizeVariance = 6;
    p.posVarX = 12;
    color(p.start, 1, 1, 1, 0.85);
    color(p.finish, 0.85, 0.95, 1, 0.1);
    p.blendDst = kNormal;
    p.texture = "air.png";
    write("bubbleRise", p);
  }
  {
    // A pet using its skill: many-coloured sparkles.
    Particle p;
    p.maxParticles = 45;
    p.duration = 0.3;
    p.speed = 90;
    p.speedVariance = 30;
    p.lifespan = 0.8;
    p.lifespanVariance = 0.25;
    p.startSize = 24;
    p.startSizeVariance = 8;
    p.finishSize = 4;
    color(p.start, 0.8, 0.8, 0.8, 1);
    // Each channel starts between 0.6 and 1, and the differences between channels make the mixed
    // tints.
    color(p.startVar, 0.2, 0.2, 0.2, 0);
    color(p.finish, 1, 1, 1, 0);
    p.tangentialAccel = 60;
    p.texture = "stars.png";
    write("skill", p);
  }
  {
    // The sparkle line that flies from a pet to a cell: emits while it moves.
    Particle p;
    p.maxParticles = 40;
    p.duration = -1;
    // A spark drifts only about 20 * 0.3 = 6 units in its life, so the visible line comes from the
    // emitter's own movement. The negative duration means that it does not stop by itself.
    p.speed = 20;
    p.speedVariance = 10;
    p.lifespan = 0.3;
    p.lifespanVariance = 0.1;
    p.startSize = 22;
    p.startSizeVariance = 6;
    p.finishSize = 4;
    color(p.start, 1, 0.5, 0.9, 1);
    color(p.startVar, 0, 0.3, 0.1, 0);
    color(p.finish, 0.5, 0.9, 1, 0);
    p.texture = "fire.png";
    write("laser", p);
  }
  {
    // A pet growing a level: big stars bursting around it.
    Particle p;
    p.maxParticles = 50;
    p.duration = 0.3;
    p.speed = 130;
    p.speedVariance = 40;
    p.gravityY = -50;
    p.lifespan = 1.2;
    p.lifespanVariance = 0.3;
    p.startSize = 36;
    p.startSizeVariance = 12;
    p.finishSize = 8;
    // Sparks start anywhere within 20 units sideways and 14 up or down of the centre, so the stars
    // surround the pet instead of leaving one point.
    p.posVarX = 20;
    p.posVarY = 14;
    color(p.start, 1, 0.95, 0.55, 1);
    color(p.startVar, 0, 0.05, 0.4, 0);
    color(p.finish, 1, 1, 1, 0);
    p.rotationEnd = 360;
    p.texture = "stars2.png";
    write("upgradeFish", p);
  }
  {
    // A pet chosen for the level: a ring of green and gold sparkles circling in.
    Particle p;
    p.maxParticles = 40;
    p.duration = 0.5;
    // Type 1 places particles by radius and angle instead of speed and gravity, which is why
    // neither is set here. They start about 42 units out and close in to 4.
    p.emitterType = 1;
    p.maxRadius = 42;
    p.maxRadiusVar = 6;
    p.minRadius = 4;
    // In an average life of 0.7 seconds a sparkle turns 240 * 0.7 = 168 degrees, nearly half a
    // circle on its way in.
    p.rotatePerSecond = 240;
    p.rotatePerSecondVar = 30;
    p.lifespan = 0.7;
    p.lifespanVariance = 0.2;
    p.startSize = 20;
    p.startSizeVariance = 6;
    p.finishSize = 4;
    color(p.start, 0.5, 1, 0.4, 1);
    color(p.startVar, 0.4, 0, 0.2, 0);
    color(p.finish, 1, 0.9, 0.3, 0);
    p.texture = "stars.png";
    write("active", p);
  }
  {
    // A star of the pre-level dialog lighting up.
    Particle p;
    p.maxParticles = 26;
    p.duration = 0.15;
    p.speed = 90;
    p.speedVariance = 30;
    p.lifespan = 0.6;
    p.lifespanVariance = 0.2;
    p.startSize = 30;
    p.startSizeVariance = 10;
    p.finishSize = 6;
    color(p.start, 1, 0.9, 0.4, 1);
    color(p.finish, 1, 1, 0.9, 0);
    p.rotationEnd = 180;
    p.texture = "stars2.png";
    write("starLight", p);
  }
}

int generateParticles(const assetgen::Context& ctx) {
  Out out(ctx);
  textures(out);
  effects(out);
  return out.problems();
}

// The icon generator's object is also called reg; the unnamed namespaces keep the two from
// clashing at link time.
assetgen::RegisterGenerator reg("particles", generateParticles);

}  // namespace
