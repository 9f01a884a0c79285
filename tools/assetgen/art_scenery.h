#pragma once
// Sea-floor scenery shared by the backgrounds and the level map: water, light
// rays, sand, corals, kelp, rocks, shells and drifting bubbles.
#include "art_common.h"

namespace art {

// Vertical water gradient from top to bottom colour over the whole canvas.
void water(cairo_t* cr, double w, double h, RGB top, RGB bottom);
// Soft slanted light shafts from the top edge.
void lightRays(cairo_t* cr, double w, double h, Rng& rng, int count, double alpha);
// A wavy sand bank whose top edge sits around y (extends to the bottom).
void sandBank(cairo_t* cr, double w, double y, double h, Rng& rng, RGB top, RGB bottom);
// A branching coral growing up from (x, y).
void coral(cairo_t* cr, double x, double y, double size, RGB c, Rng& rng);
// A fan coral (flat, lacy) from (x, y).
void fanCoral(cairo_t* cr, double x, double y, double size, RGB c);
// A swaying kelp strand from (x, y) up by height.
void kelp(cairo_t* cr, double x, double y, double height, double sway, RGB c);
void rock(cairo_t* cr, double x, double y, double w, double h, RGB c);
void shell(cairo_t* cr, double x, double y, double size, RGB c);
void starfish(cairo_t* cr, double x, double y, double size, RGB c, double angle);
// Little air bubbles scattered in a rectangle.
void bubbles(cairo_t* cr, double x, double y, double w, double h, Rng& rng, int count);
// A small fish silhouette seen from the side, facing right when dir > 0.
void fishSilhouette(cairo_t* cr, double x, double y, double size, double dir, RGB c,
                    double alpha);

}  // namespace art
