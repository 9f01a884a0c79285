/*
 * Builds lists of asset paths, one function per kind of file, with nothing read from disk. Each
 * list function returns a fresh vector, so callers may change their copy. Many paths are put
 * together from parts in loops, so a search for a full file name may find nothing here even though
 * the file is listed. Paths are relative and carry no language folder, which leaves the choice of
 * a translated picture to the search path.
 */
#pragma once
// Every file the game loads, by its path in the asset folder: the images, sprite
// sheets and particle files, the fonts, the sounds and the level tables. The asset
// check and the asset tests hold the generated folder against it; add a name here
// whenever the game starts to load a new file.
#include <string>
#include <vector>

namespace assets {

// Despite the name, the list also holds the plist files that belong to the pictures, so a sheet
// and its atlas are added side by side. The order has no meaning beyond grouping, and nothing here
// removes duplicates.
inline std::vector<std::string> imageManifest() {
  std::vector<std::string> m;
  // Captures m by reference, so every call appends to the list being returned.
  auto add = [&m](std::initializer_list<const char*> names) {
    for (const char* n : names) m.emplace_back(n);
  };
  // Seven colours by six families give 42 names. The empty family is the plain bubble:
  // "Bubble/Bubble_Blue.png" beside "Bubble/Bubble_Dual_Blue.png". A new colour therefore needs a
  // picture in all six families.
  const char* colours[] = {"Blue", "Cyan", "Green", "Orange", "Purple", "Red", "Yellow"};
  for (const char* c : colours) {
    std::string w = c;
    for (const char* family : {"", "Dual_", "Dye_", "Split_", "Change_", "Timer_"})
      m.push_back(std::string("Bubble/Bubble_") + family + w + ".png");
  }
  // Bubbles, marks and walls that have no colour variants are written out in full.
  add({"Bubble/Bubble_Air.png", "Bubble/Bubble_Bomb.png", "Bubble/Bubble_Box.png",
       "Bubble/Bubble_Coin.png", "Bubble/Bubble_Fire.png", "Bubble/Bubble_Key.png",
       "Bubble/Bubble_Laser_L.png", "Bubble/Bubble_Laser_R.png", "Bubble/Bubble_Laser_Around.png",
       "Bubble/Bubble_Mystery.png", "Bubble/Bubble_Rainbow.png", "Bubble/Bubble_Shadow.png",
       "Bubble/Bubble_Steel.png", "Bubble/Mark_Death.png", "Bubble/Mark_Fall.png",
       "Bubble/Mark_Rise.png", "Bubble/Wall_Iron.png", "Bubble/Wall_Stone.png",
       "Bubble/Wall_Wood.png", "Bubble/Wall_Diamond.png", "Bubble/Bubble_BlackHole.png",
       "Bubble/Bubble_Swap.png", "Bubble/Bubble_Matrix.png", "Bubble/Bubble_Double.png",
       "Bubble/Bubble_Treble.png", "Bubble/Bubble_Five.png", "Bubble/Bubble_Virus.png"});

  // Each name stands for eight pictures: a dim and a light avatar, and one for each level from 0
  // to 5, such as "Anim/Fish_Aim_0_1.png". Raising the top pet level means extending the loop
  // below as well.
  const char* pets[] = {"Aim", "Bomb", "Clear", "Mark", "Rainbow", "Rise", "Steel"};
  for (const char* p : pets) {
    std::string w = p;
    m.push_back("Level_Info/Avator_" + w + "_Dim.png");
    m.push_back("Level_Info/Avator_" + w + "_Light.png");
    for (int level = 0; level <= 5; ++level)
      m.push_back("Anim/Fish_" + w + "_" + std::to_string(level) + "_1.png");
  }
  // The numbers are not consecutive, so they are listed one by one. Each adds a picture and a
  // plist of the same name.
  for (int b : {1, 4, 6}) {
    m.push_back("Anim/Boss_" + std::to_string(b) + ".png");
    m.push_back("Anim/Boss_" + std::to_string(b) + ".plist");
  }
  // A single picture with no plist of its own, so it stays outside the loop.
  add({"Anim/Boss_1_1.png"});

  // Particle descriptions come first, then the pictures in the same folder, then two sprite sheets
  // with their atlases. There are fewer particle pictures than descriptions, so the two don't pair
  // up by name.
  add({"particle/fireExplosion.plist", "particle/bombExplosion.plist",
       "particle/keyExplosion.plist", "particle/stars.plist", "particle/air.plist",
       "particle/burst.plist", "particle/bomb_burning.plist", "particle/timerBurst.plist",
       "particle/bubbleRise.plist", "particle/skill.plist", "particle/laser.plist",
       "particle/upgradeFish.plist", "particle/active.plist", "particle/starLight.plist",
       "particle/fire.png", "particle/stars.png", "particle/air.png", "particle/stars2.png",
       "BubbleShooter_GameMain.plist", "BubbleShooter_GameMain.png", "BubbleShooter_Shop.plist",
       "BubbleShooter_Shop.png"});

  add({"Btn_Music_On.png", "Btn_Music_Off.png", "Btn_Sound_On.png", "Btn_Sound_Off.png",
       "Btn_Help.png", "Btn_Play.png", "Main_Logo.png", "Main_BG.jpg", "Btn_Back.png",
       "Btn_Go.png", "Btn_MoreHelp.png", "Btn_Next.png", "GameMain/Btn_Pause.png",
       "Btn_Restart.png", "Btn_Resume.png", "Btn_Shop.png", "Btn_Close.png", "companylogo.png"});

  // The folder is part of the name and not uniform: "GameMain_Control.png" and the two
  // GameMain_Star pictures lie at the top level, the others in GameMain/.
  add({"GameMain/GameMain_BG.jpg", "GameMain/GameMain_BG_1.jpg", "GameMain/GameMain_BG_2.jpg",
       "GameMain/GameMain_BG_3.jpg", "GameMain/GameMain_FG.png", "GameMain/GameMain_Banner.png",
       "GameMain/GameMain_FireBall.png", "GameMain/GameMain_Launcher.png",
       "GameMain/GameMain_Line.png", "GameMain/GameMain_Line_Base.png",
       "GameMain/GameMain_Tower.png", "GameMain/GameMain_Wave.png", "GameMain/GameMain_Key.png",
       "GameMain/GameMain_Coin.png", "GameMain/GameMain_Box.png", "GameMain_Control.png",
       "GameMain/GameMain_Top.png", "GameMain/GameMain_Aim.png", "GameMain/GameMain_Laser.png",
       "GameMain/GameMain_Skull.png", "GameMain/GameMain_Course.png",
       "GameMain/GameMain_Limit_Bubble.png", "GameMain/GameMain_Limit_Time.png",
       "GameMain/GameMain_Count.png", "GameMain/GameMain_Txt_Target.png",
       "GameMain/GameMain_Txt_Score.png", "GameMain/GameMain_Course_Pause.png",
       "GameMain_Star_Light.png", "GameMain_Star_Dim.png", "GameMain/GameMain_Arrow.png"});

  add({"Pet_BG.jpg", "Pet_Coin.png", "Pet_Feed.png", "Pet_Lock.png", "Pet_Arrow.png",
       "Pet_Tips.png"});
  // Upper and lower case differ within this group ("common_life.png", "Common_Arrow.png"). On a
  // case-sensitive file system such as Android's assets, a changed letter is a different file.
  add({"common_life.png", "common_addLife_dim.png", "common_life_base.png",
       "common_addLife_light.png", "Common_Info_BG.png", "Common_Star_Dim.png",
       "Common_Star_Light.png", "Common_Tips_Panel.png", "Common_Arrow.png"});
  add({"Upgrade_Btn_Upgrade.png", "Upgrade_Coin.png", "Upgrade_Progress.png", "Upgrade_Base.png",
       "Upgrade_Star_Dim.png", "Upgrade_Star_Light.png", "Upgrade_Bubble.png", "Upgrade_Line.png"});

  add({"Level/Level_Base_Star.png", "Level/Level_Base_Life.png", "Level/Level_Base_Coin.png",
       "Level/Level_Arrow.png", "Level/Level_BTN_Pets.png", "Level/Level_Avator.png",
       "Level/Level_Halo.png", "Level/Level_BTN_Lock.png", "Level/Level_BTN_Boss.png",
       "Level/Level_BTN_Boss_Lock.png", "Level/Level_Fountain.png", "Level/Level_Duck.png",
       "Level/Level_Ship.png", "Level/Level_Dais.png", "Level/Level_Crab_1.png",
       "Level/Level_Crab_2.png"});
  // Map pictures count from 0 to 3 and are jpg, while the numbered pieces below count from 1 to 3
  // and are png; the two loops can't be merged as they stand.
  for (int n = 0; n <= 3; ++n) m.push_back("Level/Level_Map_" + std::to_string(n) + ".jpg");
  for (int n = 1; n <= 3; ++n) {
    std::string k = std::to_string(n);
    // Five pieces for each number give 15 names, for example "Level/Level_Octopus_2.png".
    for (const char* piece : {"BTN_", "Mark_", "Area_", "Octopus_", "Plants_"})
      m.push_back(std::string("Level/Level_") + piece + k + ".png");
  }

  add({"Level_Info/LevelInfo_Star_Light.png", "Level_Info/LevelInfo_Star_Dim.png",
       "Level_Info/LevelInfo_Limit_Time.png", "Level_Info/LevelInfo_Limit_Bubble.png",
       "Level_Info/LevelInfo_Target.png", "Level_Info/LevelInfo_Btn_Back.png",
       "Level_Info/LevelInfo_Btn_Play.png", "Level_Info/LevelInfo_Light.png",
       "Level_Info/LevelInfo_Banner.png", "Level_Info/Avator_Add.png",
       "Level_Info/Avator_Lock.png"});

  // Names must equal the files on disk letter for letter, "Txt_Porgress.png" included; changing
  // the spelling here alone would make the list point at another file.
  add({"Txt_BestScore.png", "GameMain/Txt_Blocked.png", "GameMain/Txt_Excellent.png",
       "GameMain/Txt_Go.png", "GameMain/Txt_Good.png", "GameMain/Txt_Great.png",
       "GameMain/Txt_Nice.png", "Txt_Porgress.png", "GameMain/Txt_Ready.png", "Txt_Score.png",
       "GameMain/Txt_Combo.png", "Txt_Title_Complete.png", "Txt_Title_GameOver.png",
       "Txt_Title_Help.png", "Txt_Title_Level.png", "Txt_Title_Pause.png", "Txt_Title_Shop.png",
       "GameMain/Txt_TargetDone.png", "GameMain/Txt_Fail.png", "Txt_Reward.png"});

  add({"Shop_Banner.png", "Shop_Coin.png", "Shop_Fire.png", "Shop_Btn_Buy.png", "Shop_Top.png",
       "Shop_Wave.png"});
  add({"Help_Panel.png", "Help_Select.png", "Help_Unselect.png", "Help_Banner.png",
       "Help_Shade.png"});
  return m;
}

// Only the font descriptions are listed. Their page images are named inside each fnt file, and the
// asset check follows them from there.
inline std::vector<std::string> fontManifest() {
  return {"fonts/info.fnt", "fonts/title.fnt", "fonts/fish.fnt", "fonts/upgrade.fnt"};
}

// Character-map digit images: name, cell width, cell height, first character, cells.
struct CharMapFont {
  // Points at a string literal in the table below, so copies of the struct can share it without
  // owning it.
  const char* file;
  int cellWidth, cellHeight;
  char first;
  // Number of cells in the row, which fixes the least width of the image: 15 cells of 59 make 885.
  int cells;
};
// The first character and the cell count belong together. Counting on by character code, '0' with
// 10 cells ends at '9', '/' with 11 and '.' with 12 also end at '9', and ',' with 15 ends at ':'.
// Changing one without the other would shift or cut off the digits. These images are not in
// imageManifest, since they need their cell sizes checked too.
inline std::vector<CharMapFont> charMapManifest() {
  return {{"scoreFnt.png", 59, 92, ',', 15},
          {"gameFnt.png", 37, 47, '.', 12},
          {"comboFnt.png", 75, 103, '/', 11},
          {"lockFnt.png", 29, 38, '0', 10}};
}

// The names are bare: the loop adds the folder and the extension, so "click" becomes
// "audios/click.ogg". A sound in another format would not fit this list.
inline std::vector<std::string> soundManifest() {
  std::vector<std::string> m;
  for (const char* n :
       {"click", "hit_air", "alarm", "bomb_explode", "hit_bubble", "split", "shoot", "bumper", "nice", "good",
        "cool", "excellent", "hit_coin", "getCoin", "combo", "fireball_explode", "light_star", "hit_key", "dye",
        "win", "lose", "hit_wood", "hit_stone", "hit_iron", "readyGo", "fireball_shoot", "bomb_shoot",
        "steel_shoot", "fire_burning", "fuse_burning", "quick_move", "hit_wall", "bubble_burst", "level_click",
        "laser", "boss", "timeUp", "timeShow"})
    m.push_back(std::string("audios/") + n + ".ogg");
  return m;
}
// Kept apart from the sounds because it is an mp3, and the asset check decodes music with a
// different setting from effects.
inline const char* musicManifest() { return "audios/bg.mp3"; }

// Numbers run from 1 to 110 without padding, from "csv/level_1.csv" to "csv/level_110.csv". The
// upper bound is fixed here, so a level table added beyond it is not listed until the bound is
// raised.
inline std::vector<std::string> levelManifest() {
  std::vector<std::string> m;
  for (int n = 1; n <= 110; ++n) m.push_back("csv/level_" + std::to_string(n) + ".csv");
  return m;
}

}  // namespace assets
