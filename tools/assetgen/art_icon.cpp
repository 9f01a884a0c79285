// The application's icon: a glossy sea-blue bubble with its colour symbol, a sprig
// of coral before it and a little bubble rising, on no background (desktops draw
// icons on their own). Small sizes keep only the bubble, which stays readable.
#include <cmath>

#include "art_common.h"
#include "shell/AssetNames.h"

using namespace art;

namespace {


void coralSprig(cairo_t* cr, double s) {
  // Branches as thick round-capped strokes from a common foot.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  struct Branch {
    double x0, y0, x1, y1, width;
  };
  const Branch branches[] = {
      {0.30, 0.96, 0.24, 0.70, 0.085}, {0.26, 0.80, 0.12, 0.66, 0.06}, {0.25, 0.74, 0.33, 0.60, 0.055},
      {0.30, 0.96, 0.42, 0.76, 0.075}, {0.40, 0.80, 0.50, 0.70, 0.05},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Branch& b : branches) {
      cairo_move_to(cr, b.x0 * s, b.y0 * s);
      cairo_line_to(cr, b.x1 * s, b.y1 * s);
      cairo_set_line_width(cr, (pass == 0 ? b.width + 0.03 : b.width) * s);
      setColor(cr, pass == 0 ? pal::coralDark : pal::coral);
      cairo_stroke(cr);
    }
  }
}

void drawIconAt(Out& out, const AppIcon& icon) {
  const double s = icon.size;
  Canvas c(icon.size, icon.size);
  cairo_t* cr = c.cr();
  const bool small = icon.size < 32;
  const RGB blue = bubbleColor(2).base;
  if (small) {
    glossyBall(cr, s / 2, s / 2, s * 0.47, blue);
  } else {
    glossyBall(cr, s * 0.56, s * 0.44, s * 0.40, blue);
    colorSymbol(cr, 2, s * 0.56, s * 0.45, s * 0.34);
    glossyBall(cr, s * 0.86, s * 0.86, s * 0.09, bubbleColor(3).base, 0.9);
    coralSprig(cr, s);
  }
  out.png(icon.file, c);
}

int generateIcons(const assetgen::Context& ctx) {
  Out out(ctx);
  for (const AppIcon& icon : assets::appIcons()) drawIconAt(out, icon);
  return out.problems();
}

assetgen::RegisterGenerator reg("icons", generateIcons);

}  // namespace
