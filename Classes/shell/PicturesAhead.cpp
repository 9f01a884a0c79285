#include "shell/PicturesAhead.h"

#include "data/DataManager.h"
#include "engine/assets/TextureCache.h"
#include "engine/nodes/BitmapLabel.h"
#include "play/GameMain.h"
#include "shell/AssetNames.h"

namespace {

using Names = std::vector<std::string>;

void addFont(Names& out, const std::string& fnt) {
  if (auto font = eng::BitmapFontCache::instance().get(fnt))
    out.insert(out.end(), font->pageAssets.begin(), font->pageAssets.end());
}

void addSeries(Names& out, const AssetSeries& series) {
  for (int n = series.first; n <= series.last; ++n) out.push_back(series(n));
}

// The small pictures of a folder of the asset list: each decodes in a fraction of a
// millisecond, but a screen shows dozens. Backgrounds (JPEG) are named one by one,
// since a folder may hold several and a screen shows one.
void addFolder(Names& out, std::string_view folder) {
  for (const std::string& f : assets::listedFiles())
    if (f.starts_with(folder) && f.ends_with(".png")) out.push_back(f);
}

// Each place's pictures, in the order it shows them.
void titlePictures(Names& out) {
  out.push_back(MAIN_BG);
  out.push_back(MAIN_LOGO);
}

// The map shows the bosses of its areas and its buttons besides its own folder.
void mapPictures(Names& out) {
  addSeries(out, LEVEL_MAP);
  addFont(out, FONT_INFO);
  out.push_back(SCORE_FNT.file);
  out.push_back(GAME_FNT.file);
  addFolder(out, "Level/");
  for (const std::string* p : {&BTN_BACK, &BTN_SHOP, &ANIM_BOSS_4_PNG, &ANIM_BOSS_6_PNG, &COMMON_STAR_DIM})
    out.push_back(*p);
}

void levelInfoPictures(Names& out) {
  addFont(out, FONT_UPGRADE);
  out.push_back(COMMON_PANEL);
  addFolder(out, "Level_Info/");
  for (const std::string* p : {&COMMON_STAR_LIGHT, &BTN_CLOSE, &COMMON_LIFE}) out.push_back(*p);
}

// The level the player is on is the one a play button opens; the first level opens
// under the how-to-play veil, with its buttons and a bubble of its own.
void playPictures(Names& out) {
  out.push_back(GameMain::seaPicture(getDataManager()->getLevel()));
  addFont(out, FONT_TITLE);
  addFont(out, FONT_INFO);
  addFolder(out, "GameMain/");
  for (const std::string* p : {&BTN_GO, &BTN_MOREHELP, &BUBBLE_RED}) out.push_back(*p);
}

// The help opens from the title and, in play, when a level brings something new:
// its pages show each pet's first picture, a boss and the bubbles.
void helpPictures(Names& out) {
  addFont(out, FONT_FISH);
  addFont(out, FONT_TITLE);
  out.push_back(HELP_PANEL);
  for (const AssetSeries* pet : {&ANIM_FISH_AIM, &ANIM_FISH_BOMB, &ANIM_FISH_CLEAR, &ANIM_FISH_MARK,
                                 &ANIM_FISH_RAINBOW, &ANIM_FISH_RISE, &ANIM_FISH_STEEL})
    out.push_back((*pet)(pet->first));
  out.push_back(ANIM_BOSS_1_PNG);
  addFolder(out, "Bubble/");
}

using Place = void (*)(Names&);
struct Ahead {
  Screen from;
  std::vector<Place> next;
};
// The loading scene leads to the title at start-up and to the map from play. In
// play only the help is near: the map is looked ahead to when the level is over or
// paused, so play does not hold the map's pictures all along.
const Ahead kAhead[] = {
    {Screen::Loading, {titlePictures, mapPictures}},
    {Screen::Title, {mapPictures, helpPictures}},
    {Screen::LevelMap, {levelInfoPictures, playPictures}},
    {Screen::Play, {helpPictures}},
    {Screen::Pets, {mapPictures}},
};

}  // namespace

std::vector<std::string> picturesAhead(Screen from) {
  Names out;
  for (const Ahead& a : kAhead)
    if (a.from == from)
      for (Place p : a.next) p(out);
  return out;
}

std::vector<std::string> picturesAheadOfLeavingPlay() {
  Names out;
  mapPictures(out);
  helpPictures(out);  // still near after the pause dialog
  return out;
}

void lookAhead(std::vector<std::string> (*pictures)()) {
  auto& textures = eng::TextureCache::instance();
  if (textures.preloading()) textures.ahead(pictures());
}

void lookAhead(Screen from) {
  auto& textures = eng::TextureCache::instance();
  if (textures.preloading()) textures.ahead(picturesAhead(from));
}
