// Buttons, panels, counters and icons of the menus and dialogs: title screen,
// pre-level dialog, result, pause, shop, help, pets screen and upgrade dialog.
#include <cmath>
#include <string>

#include "art_scenery.h"
#include "data/Texts.h"
#include "shell/AssetNames.h"

using namespace art;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Draws an icon button that fills a square canvas and hands it to out under the given name.
void round(Out& out, const std::string& file, int size, RGB base, Icon icon) {
  Canvas c(size, size);
  roundButton(c.cr(), size, size, base, icon);
  out.png(file, c);
}

// Draws a pill that fills the canvas, with an icon and an optional word. iconX is a fraction of
// the width and counts only without a label, since a label moves the icon to the left end.
void pill(Out& out, const std::string& file, int w, int h, RGB base, Icon icon, double iconX = 0.5,
          const char* label = nullptr, const char* family = "DejaVu Sans") {
  Canvas c(w, h);
  pillButton(c.cr(), 0, 0, w, h, base);
  // For a 150 x 64 pill with a label the icon is centred at x = 39.7. Without one it sits at 75
  // for iconX = 0.5.
  double ix = label ? h * 0.62 : w * iconX;
  drawIcon(c.cr(), icon, ix, h / 2.0 - 1, h * 0.62);
  if (label) {
    TextStyle st;
    st.size = h * 0.46;
    st.top = {1, 1, 1};
    st.bottom = {1, 0.95, 0.8};
    st.outline = darker(base, 0.6);
    st.outlineWidth = 3;
    st.family = family;
    // The text is centred in what the icon leaves free: at 150 x 64 its centre is x = 103 and the
    // width passed is 66.8.
    fancyText(c.cr(), label, (w + h) / 2.0 - 4, h / 2.0 - 1, w - h * 1.3, st);
  }
  out.png(file, c);
}

void buttons(Out& out) {
  round(out, "Btn_Music_On.png", 88, pal::buttonPurple, Icon::Music);
  // The off states share this grey and the size of their on states, so a toggle can swap pictures
  // without moving.
  round(out, "Btn_Music_Off.png", 88, rgb255(130, 130, 150), Icon::MusicOff);
  round(out, "Btn_Sound_On.png", 88, pal::buttonBlue, Icon::Sound);
  round(out, "Btn_Sound_Off.png", 88, rgb255(130, 130, 150), Icon::SoundOff);
  round(out, "Btn_Help.png", 88, pal::buttonOrange, Icon::Help);
  round(out, "Btn_Back.png", 88, pal::buttonRed, Icon::Back);
  round(out, "Btn_Restart.png", 88, pal::buttonBlue, Icon::Restart);
  round(out, "Btn_Resume.png", 88, rgb255(30, 180, 170), Icon::Resume);
  round(out, "Btn_Shop.png", 88, pal::buttonOrange, Icon::Shop);
  round(out, "Btn_Next.png", 88, pal::buttonGreen, Icon::Next);
  round(out, "Btn_Close.png", 60, pal::buttonRed, Icon::Close);
  round(out, "Btn_Play.png", 150, pal::buttonGreen, Icon::Play);
  // The buttons with a word are drawn in every language, each in its folder.
  for (int language = 1; language <= 4; ++language) {
    const std::string folder = std::string(assets::languageFolder(language)) + "/";
    const char* family = familyForLanguage(language);
    pill(out, folder + BTN_GO, 150, 64, pal::buttonGreen, Icon::Go, 0.5, textFor("cap.btn_go", language), family);
    pill(out, folder + BTN_MOREHELP, 150, 64, pal::buttonBlue, Icon::Help, 0.5, textFor("cap.btn_help", language), family);
    pill(out, folder + LEVELINFO_BTN_PLAY, 200, 72, pal::buttonGreen, Icon::Play, 0.5, textFor("cap.btn_play", language),
         family);
  }
  // This one carries no word, so it is drawn once, outside the language loop, with a centred icon.
  pill(out, "Level_Info/LevelInfo_Btn_Back.png", 150, 64, pal::buttonRed, Icon::Back);
}

// Draws the game logo and the company logo, each in its own block with its own canvas.
void logo(Out& out) {
  {
    Canvas c(400, 180);
    cairo_t* cr = c.cr();
    // A fixed seed gives the same corals on every run. Both corals draw from this generator, so
    // changing or swapping the first alters the second as well.
    Rng rng(9);
    // Bubbles of all seven colours around the name.
    const double pos[7][3] = {{40, 40, 20}, {360, 44, 18}, {22, 120, 14}, {380, 124, 16},
                              {330, 150, 12}, {70, 156, 12}, {200, 20, 12}};
    // Each row holds x, y and radius. Colour numbers start at 1, hence i + 1.
    for (int i = 0; i < 7; ++i) glossyBall(cr, pos[i][0], pos[i][1], pos[i][2], bubbleColor(i + 1).base);
    coral(cr, 60, 178, 70, pal::coral, rng);
    coral(cr, 340, 178, 60, rgb255(255, 170, 60), rng);
    TextStyle st;
    st.size = 86;
    st.top = {1, 0.98, 0.7};
    st.bottom = {1, 0.45, 0.35};
    st.outline = {0.1, 0.15, 0.45};
    st.outlineWidth = 8;
    // The name comes last so that it lies over the balls and corals.
    fancyText(cr, "Coralune", 200, 92, 360, st);
    out.png("Main_Logo.png", c);
  }
  {
    Canvas c(320, 160);
    cairo_t* cr = c.cr();
    roundRect(cr, 4, 4, 312, 152, 28);
    // The gradient runs from 4 to 156, exactly the height of the rounded box, so both end colours
    // are reached.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 4, 0, 156);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.3, 0.8, 0.95);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.35, 0.65);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    glossyBall(cr, 70, 80, 40, pal::coral);
    starPath(cr, 70, 82, 22, 10);
    setColor(cr, pal::white);
    cairo_fill(cr);
    TextStyle st;
    st.size = 40;
    st.top = {1, 1, 1};
    st.bottom = {0.85, 0.95, 1};
    st.outline = {0.02, 0.15, 0.4};
    st.outlineWidth = 4;
    fancyText(cr, "Coralune", 200, 66, 200, st);
    // Only the size changes; colours and outline carry over from the line above.
    st.size = 24;
    fancyText(cr, "Games", 200, 108, 180, st);
    out.png("companylogo.png", c);
  }
}

void commonPieces(Out& out) {
  {
    // Left half of the dialog panel; the game mirrors it for the right half, so
    // its right edge is open.
    Canvas c(200, 460);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 200, 460);
    cairo_clip(cr);
    // The box reaches from x = 2 to 242 on a canvas 200 wide, so its right border and corners are
    // cut off. Narrowing it to fit would put a seam in the middle of the mirrored dialog.
    panelBox(cr, 2, 2, 240, 456, 30);
    cairo_restore(cr);
    // Bubbles and a coral sprig in the corner.
    Rng rng(12);
    // The bubbles stay 20 away from the canvas sides, wider than the largest radius of 5.5, so
    // none is cut at the seam.
    bubbles(cr, 20, 20, 160, 420, rng, 10);
    out.png("Common_Info_BG.png", c);
  }
  // Light and dim stars share canvas, centre and radius, so one can replace the other in place.
  Canvas sl(36, 36), sd(36, 36);
  drawStar(sl.cr(), 18, 18, 17, true);
  drawStar(sd.cr(), 18, 18, 17, false);
  out.png("Common_Star_Light.png", sl);
  out.png("Common_Star_Dim.png", sd);
  {
    Canvas c(360, 90);
    cairo_t* cr = c.cr();
    // A 4 wide line on a box inset by 3 spans 1 to 5, so the border is not clipped at the canvas
    // edge. Keep the inset above half the line width.
    roundRect(cr, 3, 3, 354, 84, 24);
    cairo_set_source_rgba(cr, 0.02, 0.12, 0.3, 0.85);
    // The preserving fill keeps the path for the border; a plain cairo_fill would clear it and
    // leave nothing to stroke.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, pal::panelEdge);
    cairo_stroke(cr);
    out.png("Common_Tips_Panel.png", c);
  }
  {
    Canvas c(44, 60);
    cairo_t* cr = c.cr();
    arrowPath(cr, 22, 30, 56, 40, kPi / 2);
    setColor(cr, rgb255(255, 210, 40));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    // Round joins keep the outline from ending in long spikes at the arrow's sharp corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, rgb255(160, 80, 0));
    cairo_stroke(cr);
    out.png("Common_Arrow.png", c);
  }
  {
    Canvas c(40, 36);
    drawHeart(c.cr(), 20, 18, 36);
    out.png("common_life.png", c);
  }
  {
    Canvas c(150, 44);
    cairo_t* cr = c.cr();
    roundRect(cr, 8, 6, 138, 32, 16);
    cairo_set_source_rgba(cr, 0.02, 0.15, 0.35, 0.75);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::panelEdge);
    cairo_stroke(cr);
    out.png("common_life_base.png", c);
  }
  // Draws the dim picture first, then the lit one, on equal canvases. The two differ in the glow,
  // the heart's flag and the badge colour.
  for (int lit = 0; lit < 2; ++lit) {
    Canvas c(60, 60);
    cairo_t* cr = c.cr();
    // The glow has to come before the heart, or it would wash over it.
    if (lit) glow(cr, 30, 30, 30, rgb255(255, 230, 140), 0.7);
    drawHeart(cr, 28, 30, 46, lit);
    // The badge reaches to x = 56 and y = 54, inside the 60 x 60 canvas. Its plus is centred on
    // the same point.
    cairo_arc(cr, 46, 44, 10, 0, 2 * kPi);
    setColor(cr, lit ? pal::buttonGreen : rgb255(130, 130, 150));
    cairo_fill(cr);
    drawIcon(cr, Icon::Plus, 46, 44, 16);
    out.png(lit ? "common_addLife_light.png" : "common_addLife_dim.png", c);
  }
}

void levelInfoPieces(Out& out) {
  {
    Canvas c(24, 24);
    cairo_t* cr = c.cr();
    glossyBall(cr, 12, 12, 11, pal::buttonGreen);
    drawIcon(cr, Icon::Plus, 12, 12, 18);
    out.png("Level_Info/Avator_Add.png", c);
  }
  {
    Canvas c(32, 36);
    drawLock(c.cr(), 16, 20, 32);
    out.png("Level_Info/Avator_Lock.png", c);
  }
  Canvas sl(76, 76), sd(76, 76);
  // Only the lit star gets a glow, painted first so that it stays behind. Both stars keep the same
  // centre and radius.
  glow(sl.cr(), 38, 38, 38, rgb255(255, 240, 150), 0.5);
  drawStar(sl.cr(), 38, 38, 33, true);
  drawStar(sd.cr(), 38, 38, 33, false);
  out.png("Level_Info/LevelInfo_Star_Light.png", sl);
  out.png("Level_Info/LevelInfo_Star_Dim.png", sd);
  {
    Canvas c(40, 40);
    drawClock(c.cr(), 20, 20, 18);
    out.png("Level_Info/LevelInfo_Limit_Time.png", c);
  }
  {
    Canvas c(40, 40);
    drawBubbleHeap(c.cr(), 40);
    out.png("Level_Info/LevelInfo_Limit_Bubble.png", c);
  }
  {
    Canvas c(40, 40);
    cairo_t* cr = c.cr();
    // The discs have radii 18, 13.5, 9 and 4.5, coloured red, white, red, white. They must go from
    // large to small, as each covers the middle of the one before and leaves a ring.
    for (int i = 0; i < 4; ++i) {
      cairo_arc(cr, 20, 20, 18 - i * 4.5, 0, 2 * kPi);
      setColor(cr, i % 2 ? pal::white : pal::buttonRed);
      cairo_fill(cr);
    }
    // The dart runs from the top right corner to just beside the centre at (20, 20).
    cairo_move_to(cr, 38, 2);
    cairo_line_to(cr, 21, 19);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::woodDark);
    cairo_stroke(cr);
    out.png("Level_Info/LevelInfo_Target.png", c);
  }
  {
    Canvas c(320, 130);
    cairo_t* cr = c.cr();
    // Fourteen wedges of pi / 14 start every pi / 7, so rays and gaps are equally wide, about 12.9
    // degrees each.
    for (int i = 0; i < 14; ++i) {
      double a = i * kPi / 7;
      cairo_move_to(cr, 160, 65);
      // Radius 200 is more than the 173 from the centre to a canvas corner, so the curved ends of
      // the rays fall outside the picture. The arc is joined to the centre by the preceding move.
      cairo_arc(cr, 160, 65, 200, a, a + kPi / 14);
      cairo_close_path(cr);
    }
    // The light is fully clear at radius 160, half the canvas width, so the rays fade out before
    // the left and right edges.
    cairo_pattern_t* p = cairo_pattern_create_radial(160, 65, 10, 160, 65, 160);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.8, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.8, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    glow(cr, 160, 65, 90, rgb255(255, 255, 220), 0.5);
    out.png("Level_Info/LevelInfo_Light.png", c);
  }
  {
    Canvas c(340, 36);
    cairo_t* cr = c.cr();
    roundRect(cr, 2, 2, 336, 32, 16);
    cairo_set_source_rgba(cr, 0.0, 0.1, 0.25, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_stroke(cr);
    out.png("Level_Info/LevelInfo_Banner.png", c);
  }
}

void upgradePieces(Out& out) {
  {
    Canvas c(200, 68);
    cairo_t* cr = c.cr();
    pillButton(cr, 0, 0, 200, 68, pal::buttonGreen);
    // This arrow takes the opposite quarter turn to the arrows in commonPieces and petPieces.
    arrowPath(cr, 38, 32, 36, 34, -kPi / 2);
    setColor(cr, pal::white);
    cairo_fill(cr);
    drawCoin(cr, 82, 46, 11);
    TextStyle st;
    st.size = 22;
    st.top = {1, 1, 1};
    st.bottom = {1, 0.95, 0.8};
    st.outline = darker(pal::buttonGreen, 0.6);
    st.outlineWidth = 3;
    // The word is fixed in the picture and, unlike the labels in buttons, is drawn for one
    // language.
    fancyText(cr, "Upgrade", 122, 22, 130, st);
    out.png("Upgrade_Btn_Upgrade.png", c);
  }
  {
    Canvas c(28, 28);
    drawCoin(c.cr(), 14, 14, 13);
    out.png("Upgrade_Coin.png", c);
  }
  {
    Canvas c(310, 22);
    cairo_t* cr = c.cr();
    // The bar has no border, so it can fill its canvas to the edge. Centred on the 326 x 36 of
    // Upgrade_Base.png it would leave 8 at the sides and 7 above and below.
    roundRect(cr, 0, 0, 310, 22, 11);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 22);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.55, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A half-transparent strip near the top edge serves as the shine, and must follow the main
    // fill.
    roundRect(cr, 8, 3, 294, 6, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    out.png("Upgrade_Progress.png", c);
  }
  {
    Canvas c(326, 36);
    cairo_t* cr = c.cr();
    roundRect(cr, 2, 2, 322, 32, 16);
    cairo_set_source_rgba(cr, 0.02, 0.1, 0.25, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::panelEdge);
    cairo_stroke(cr);
    out.png("Upgrade_Base.png", c);
  }
  Canvas sl(30, 30), sd(30, 30);
  drawStar(sl.cr(), 15, 15, 14, true);
  drawStar(sd.cr(), 15, 15, 14, false);
  out.png("Upgrade_Star_Light.png", sl);
  out.png("Upgrade_Star_Dim.png", sd);
  {
    Canvas c(140, 140);
    cairo_t* cr = c.cr();
    // The gradient starts at radius 30, and inside that the first stop continues. Alpha climbs
    // from 0.15 to 0.35 at radius 62.3 (30 + 0.85 * 38), then quickly to 0.85 at the rim, which
    // keeps the middle see-through.
    cairo_pattern_t* p = cairo_pattern_create_radial(70, 70, 30, 70, 70, 68);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.7, 0.95, 1, 0.15);
    cairo_pattern_add_color_stop_rgba(p, 0.85, 0.6, 0.9, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 1, 1, 0.85);
    cairo_arc(cr, 70, 70, 68, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    gloss(cr, 70, 70, 68);
    out.png("Upgrade_Bubble.png", c);
  }
  {
    Canvas c(4, 24);
    // The line is 2 wide on a canvas of 4, leaving one clear pixel on each side.
    cairo_rectangle(c.cr(), 1, 0, 2, 24);
    cairo_set_source_rgba(c.cr(), 1, 1, 1, 0.8);
    cairo_fill(c.cr());
    out.png("Upgrade_Line.png", c);
  }
}

// The coin, fireball, wave and buy button are drawn again with the same sizes for the shop sheet
// in art_sheets.cpp, so change both places together.
void shopPieces(Out& out) {
  {
    Canvas c(380, 72);
    cairo_t* cr = c.cr();
    roundRect(cr, 3, 3, 374, 66, 18);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, 69);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.98, 0.94, 0.82, 0.97);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.78, 0.58, 0.97);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::woodDark);
    cairo_stroke(cr);
    // The pale disc is 56 across, the same as the canvases of Shop_Fire.png and Shop_Wave.png.
    cairo_arc(cr, 57, 36, 28, 0, 2 * kPi);
    setColor(cr, rgb255(255, 255, 255), 0.6);
    cairo_fill(cr);
    out.png("Shop_Banner.png", c);
  }
  {
    Canvas c(32, 32);
    drawCoin(c.cr(), 16, 16, 15);
    out.png("Shop_Coin.png", c);
  }
  {
    Canvas c(56, 56);
    drawFireball(c.cr(), 28, 28, 26);
    out.png("Shop_Fire.png", c);
  }
  {
    Canvas c(56, 56);
    drawWaveIcon(c.cr(), 28, 28, 26);
    out.png("Shop_Wave.png", c);
  }
  {
    Canvas c(120, 54);
    pillButton(c.cr(), 0, 0, 120, 54, pal::buttonOrange);
    out.png("Shop_Btn_Buy.png", c);
  }
  {
    Canvas c(400, 80);
    cairo_t* cr = c.cr();
    roundRect(cr, 4, 4, 392, 72, 30);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 4, 0, 76);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.75, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.4, 0.1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The current source keeps the gradient alive until setColor replaces it, so it may be
    // released before the border is drawn.
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 4);
    setColor(cr, pal::panelEdge);
    cairo_stroke(cr);
    drawIcon(cr, Icon::Shop, 44, 40, 50);
    drawCoin(cr, 356, 40, 20);
    out.png("Shop_Top.png", c);
  }
}

void helpPieces(Out& out) {
  {
    Canvas c(470, 500);
    panelBox(c.cr(), 3, 3, 464, 494, 26);
    out.png("Help_Panel.png", c);
  }
  {
    // Same canvas size as Help_Select.png below, so a tab can change state without shifting.
    Canvas c(140, 44);
    cairo_t* cr = c.cr();
    roundRect(cr, 2, 2, 136, 40, 14);
    cairo_set_source_rgba(cr, 0.02, 0.2, 0.45, 0.9);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_stroke(cr);
    out.png("Help_Unselect.png", c);
  }
  {
    Canvas c(140, 44);
    pillButton(c.cr(), 0, 0, 140, 44, pal::buttonOrange);
    out.png("Help_Select.png", c);
  }
  {
    // Stretched as a nine-slice: corners of about 22 x 14 stay as drawn. Solid
    // enough to read as a plate over any help picture.
    Canvas c(80, 60);
    cairo_t* cr = c.cr();
    roundRect(cr, 2, 2, 76, 56, 14);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, 58);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.16, 0.5, 0.82, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.04, 0.25, 0.55, 0.85);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_stroke(cr);
    out.png("Help_Banner.png", c);
  }
  {
    // The shade under a scrolling list: clearly darker towards the edge it hides.
    Canvas c(480, 40);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 40);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.02, 0.16, 0.36, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.02, 0.16, 0.36, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.12, 0.3, 1);
    cairo_set_source(c.cr(), p);
    // Paint covers the whole canvas without a path. Alpha is 0.3 at y = 10, 0.6 at 20, 0.8 at 30
    // and 1 at the bottom.
    cairo_paint(c.cr());
    cairo_pattern_destroy(p);
    out.png("Help_Shade.png", c);
  }
}

void petPieces(Out& out) {
  {
    Canvas c(32, 32);
    drawCoin(c.cr(), 16, 16, 15);
    out.png("Pet_Coin.png", c);
  }
  {
    // Feed button: a pinch of fish food.
    Canvas c(96, 40);
    cairo_t* cr = c.cr();
    pillButton(cr, 0, 0, 96, 40, pal::buttonGreen);
    const double dots[5][2] = {{36, 16}, {46, 12}, {56, 17}, {42, 24}, {52, 25}};
    for (int i = 0; i < 5; ++i) {
      cairo_arc(cr, dots[i][0], dots[i][1], 4, 0, 2 * kPi);
      // Grains 0, 2 and 4 are orange, 1 and 3 yellow. The path is kept after the fill for the thin
      // dark outline.
      setColor(cr, i % 2 ? rgb255(255, 200, 80) : rgb255(230, 110, 60));
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 1);
      setColor(cr, rgb255(90, 40, 10));
      cairo_stroke(cr);
    }
    drawIcon(cr, Icon::Fish, 74, 19, 22);
    out.png("Pet_Feed.png", c);
  }
  {
    // Lock button: the unlocking level is written right of the padlock.
    Canvas c(96, 40);
    cairo_t* cr = c.cr();
    pillButton(cr, 0, 0, 96, 40, rgb255(130, 130, 150));
    drawLock(cr, 20, 18, 24);
    out.png("Pet_Lock.png", c);
  }
  {
    Canvas c(40, 52);
    cairo_t* cr = c.cr();
    arrowPath(cr, 20, 26, 48, 36, kPi / 2);
    setColor(cr, rgb255(255, 210, 40));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, rgb255(160, 80, 0));
    cairo_stroke(cr);
    out.png("Pet_Arrow.png", c);
  }
  {
    Canvas c(220, 84);
    cairo_t* cr = c.cr();
    roundRect(cr, 3, 3, 214, 62, 20);
    // The tail begins at y = 64, one unit above the box's bottom edge at 65, so no gap shows
    // between them.
    cairo_move_to(cr, 140, 64);
    cairo_line_to(cr, 154, 82);
    cairo_line_to(cr, 164, 64);
    cairo_close_path(cr);
    setColor(cr, rgb255(255, 252, 235));
    cairo_fill(cr);
    // The fill cleared the path, so the box is built again. Only the box is stroked; the tail gets
    // no outline.
    roundRect(cr, 3, 3, 214, 62, 20);
    cairo_set_line_width(cr, 3);
    setColor(cr, pal::woodDark);
    cairo_stroke(cr);
    TextStyle st;
    st.size = 24;
    st.top = {1, 0.7, 0.3};
    st.bottom = {0.9, 0.35, 0.1};
    st.outline = {0.35, 0.12, 0.02};
    st.outlineWidth = 2.5;
    fancyText(cr, "Feed me!", 110, 34, 190, st);
    out.png("Pet_Tips.png", c);
  }
}

// Runs four groups against one Out and returns its problems() once all of them have been drawn.
// generateDialogs works the same way for the other four.
int generateScreens(const assetgen::Context& ctx) {
  Out out(ctx);
  buttons(out);
  logo(out);
  commonPieces(out);
  levelInfoPieces(out);
  return out.problems();
}

int generateDialogs(const assetgen::Context& ctx) {
  Out out(ctx);
  upgradePieces(out);
  shopPieces(out);
  helpPieces(out);
  petPieces(out);
  return out.problems();
}

// Constructing these objects at program start registers the two generators under their names;
// nothing here calls the functions directly. Moved into a static library, this object file could
// be dropped by the linker because no other code refers to it.
assetgen::RegisterGenerator regScreens("screens", generateScreens);
assetgen::RegisterGenerator regDialogs("dialogs", generateDialogs);

}  // namespace
