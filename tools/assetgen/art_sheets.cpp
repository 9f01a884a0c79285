// The two shared sprite sheets: the play scene's small pickups and icons, and the
// shop's icons. Frame names are the names of the matching single pictures.
#include <functional>
#include <string>
#include <vector>

#include "art_common.h"

using namespace art;

namespace {

// One frame of a sheet: its name, its size, and a callback that draws it as if its own top left
// corner were the origin.
struct Piece {
  std::string name;
  int w, h;
  std::function<void(cairo_t*)> draw;
};

// Measures the row first, then draws it. Both loops must step by width + 2, or frames would run
// off the canvas. The shop sheet becomes 272 x 56, with frames at x = 0, 34, 92 and 150.
void sheet(Out& out, const std::string& stem, const std::vector<Piece>& pieces) {
  // One row, two pixels apart so filtering never bleeds between frames.
  int w = 0, h = 0;
  for (const auto& p : pieces) {
    w += p.w + 2;
    h = std::max(h, p.h);
  }
  Canvas c(w, h);
  std::vector<SheetFrame> frames;
  int x = 0;
  for (const auto& p : pieces) {
    cairo_save(c.cr());
    cairo_translate(c.cr(), x, 0);
    // The clip keeps glows and outlines out of the neighbouring frames. The restore below undoes
    // clip and shift before the next piece.
    cairo_rectangle(c.cr(), 0, 0, p.w, p.h);
    cairo_clip(c.cr());
    p.draw(c.cr());
    cairo_restore(c.cr());
    // Frames are aligned to the top, so y is 0 even for pieces lower than the row.
    frames.push_back({p.name, x, 0, p.w, p.h});
    x += p.w + 2;
  }
  out.png(stem + ".png", c);
  out.text(stem + ".plist", sheetPlist(frames, stem + ".png", w, h));
}

int generateSheets(const assetgen::Context& ctx) {
  Out out(ctx);
  // Sizes repeat those of the single pictures, such as common_life.png in art_screens.cpp, and
  // should stay equal to them.
  sheet(out, "BubbleShooter_GameMain",
        {
            {"GameMain_Coin.png", 32, 32, [](cairo_t* cr) { drawCoin(cr, 16, 16, 15); }},
            {"GameMain_Box.png", 40, 40, [](cairo_t* cr) { drawChest(cr, 20, 20, 38); }},
            {"GameMain_Key.png", 48, 48, [](cairo_t* cr) { drawKey(cr, 24, 24, 40, 0.6); }},
            {"GameMain_FireBall.png", 56, 56, [](cairo_t* cr) { drawFireball(cr, 28, 28, 26); }},
            {"GameMain_Wave.png", 56, 56, [](cairo_t* cr) { drawWaveIcon(cr, 28, 28, 26); }},
            {"GameMain_Star_Light.png", 36, 36, [](cairo_t* cr) { drawStar(cr, 18, 18, 17, true); }},
            {"GameMain_Star_Dim.png", 36, 36, [](cairo_t* cr) { drawStar(cr, 18, 18, 17, false); }},
            {"common_life.png", 40, 36, [](cairo_t* cr) { drawHeart(cr, 20, 18, 36); }},
        });
  sheet(out, "BubbleShooter_Shop",
        {
            {"Shop_Coin.png", 32, 32, [](cairo_t* cr) { drawCoin(cr, 16, 16, 15); }},
            {"Shop_Fire.png", 56, 56, [](cairo_t* cr) { drawFireball(cr, 28, 28, 26); }},
            {"Shop_Wave.png", 56, 56, [](cairo_t* cr) { drawWaveIcon(cr, 28, 28, 26); }},
            {"Shop_Btn_Buy.png", 120, 54, [](cairo_t* cr) { pillButton(cr, 0, 0, 120, 54, pal::buttonOrange); }},
        });
  return out.problems();
}

// Registers the generator as a side effect of construction at program start.
assetgen::RegisterGenerator reg("sheets", generateSheets);

}  // namespace
