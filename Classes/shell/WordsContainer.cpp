#include "shell/WordsContainer.h"

#include <algorithm>
#include <string>

#include "engine/core/Director.h"
#include "shell/Globals.h"

std::string BUBBLE_BLUE;
std::string BUBBLE_CYAN;
std::string BUBBLE_GREEN;
std::string BUBBLE_ORANGE;
std::string BUBBLE_PURPLE;
std::string BUBBLE_RED;
std::string BUBBLE_YELLOW;
std::string BUBBLE_DUAL_BLUE;
std::string BUBBLE_DUAL_CYAN;
std::string BUBBLE_DUAL_GREEN;
std::string BUBBLE_DUAL_ORANGE;
std::string BUBBLE_DUAL_PURPLE;
std::string BUBBLE_DUAL_RED;
std::string BUBBLE_DUAL_YELLOW;
std::string BUBBLE_DYE_BLUE;
std::string BUBBLE_DYE_CYAN;
std::string BUBBLE_DYE_GREEN;
std::string BUBBLE_DYE_ORANGE;
std::string BUBBLE_DYE_PURPLE;
std::string BUBBLE_DYE_RED;
std::string BUBBLE_DYE_YELLOW;
std::string BUBBLE_SPLIT_BLUE;
std::string BUBBLE_SPLIT_CYAN;
std::string BUBBLE_SPLIT_GREEN;
std::string BUBBLE_SPLIT_ORANGE;
std::string BUBBLE_SPLIT_PURPLE;
std::string BUBBLE_SPLIT_RED;
std::string BUBBLE_SPLIT_YELLOW;
std::string BUBBLE_CHANGE_BLUE;
std::string BUBBLE_CHANGE_CYAN;
std::string BUBBLE_CHANGE_GREEN;
std::string BUBBLE_CHANGE_ORANGE;
std::string BUBBLE_CHANGE_PURPLE;
std::string BUBBLE_CHANGE_RED;
std::string BUBBLE_CHANGE_YELLOW;
std::string BUBBLE_TIMER_BLUE;
std::string BUBBLE_TIMER_CYAN;
std::string BUBBLE_TIMER_GREEN;
std::string BUBBLE_TIMER_ORANGE;
std::string BUBBLE_TIMER_PURPLE;
std::string BUBBLE_TIMER_RED;
std::string BUBBLE_TIMER_YELLOW;
std::string LEVELINFO_AIM_DIM;
std::string LEVELINFO_AIM_LIGHT;
std::string LEVELINFO_BOMB_DIM;
std::string LEVELINFO_BOMB_LIGHT;
std::string LEVELINFO_CLEAR_DIM;
std::string LEVELINFO_CLEAR_LIGHT;
std::string LEVELINFO_MARK_DIM;
std::string LEVELINFO_MARK_LIGHT;
std::string LEVELINFO_RAINBOW_DIM;
std::string LEVELINFO_RAINBOW_LIGHT;
std::string LEVELINFO_RISE_DIM;
std::string LEVELINFO_RISE_LIGHT;
std::string LEVELINFO_STEEL_DIM;
std::string LEVELINFO_STEEL_LIGHT;
std::string FIRE_EXPLOSION_PLIST;
std::string BOMB_EXPLOSION_PLIST;
std::string KEY_EXPLOSION_PLIST;
std::string STARS_PLIST;
std::string AIR_PLIST;
std::string BURST_PLIST;
std::string BOMB_BURNING_PLIST;
std::string BUBBLESHOOTER_GAMEMAIN_PLIST;
std::string BUBBLESHOOTER_SHOP_PLIST;
std::string FIRE_PNG;
std::string STARS_PNG;
std::string AIR_PNG;
std::string STARS_lARGE_PNG;
std::string BUBBLESHOOTER_GAMEMAIN_PNG;
std::string BUBBLESHOOTER_SHOP_PNG;
std::string BUBBLE_AIR;
std::string BUBBLE_BOMB;
std::string BUBBLE_BOX;
std::string BUBBLE_COIN;
std::string BUBBLE_FIRE;
std::string BUBBLE_KEY;
std::string BUBBLE_LASER_L;
std::string BUBBLE_LASER_R;
std::string BUBBLE_LASER_AROUND;
std::string BUBBLE_MYSTERY;
std::string BUBBLE_RAINBOW;
std::string BUBBLE_SHADOW;
std::string BUBBLE_STEEL;
std::string BUBBLE_MARK_DEATH;
std::string BUBBLE_MARK_FALL;
std::string BUBBLE_MARK_RISE;
std::string BUBBLE_WALL_IRON;
std::string BUBBLE_WALL_STONE;
std::string BUBBLE_WALL_WOOD;
std::string BUBBLE_WALL_DIAMOND;
std::string BUBBLE_DEVICE_BLACKHOLE;
std::string BUBBLE_DEVICE_SWAP;
std::string BUBBLE_DEVICE_MULTIPLESWAP;
std::string BUBBLE_MATRIX;
std::string BUBBLE_DOUBLE;
std::string BUBBLE_TREBLE;
std::string BUBBLE_FIVE;
std::string BUBBLE_VIRUS;
std::string MUSIC_ON;
std::string MUSIC_OFF;
std::string SOUND_ON;
std::string SOUND_OFF;
std::string MAIN_HELP;
std::string MAIN_PLAY;
std::string MAIN_LOGO;
std::string MAIN_BG;
std::string BTN_BACK;
std::string BTN_GO;
std::string BTN_HELP;
std::string BTN_MOREHELP;
std::string BTN_MUSIC_ON;
std::string BTN_MUSIC_OFF;
std::string BTN_NEXT;
std::string BTN_PAUSE;
std::string BTN_START;
std::string BTN_RESTART;
std::string BTN_RESUME;
std::string BTN_SHOP;
std::string BTN_SOUND_ON;
std::string BTN_SOUND_OFF;
std::string BTN_CLOSE;
std::string GAMEMAIN_BG;
std::string GAMEMAIN_FG;
std::string GAMEMAIN_BANNER;
std::string GAMEMAIN_FIREBALL;
std::string GAMEMAIN_LAUNCHER;
std::string GAMEMAIN_LINE;
std::string GAMEMAIN_LINE_BASE;
std::string GAMEMAIN_TOWER;
std::string GAMEMAIN_WAVE;
std::string GAMEMAIN_KEY;
std::string GAMEMAIN_COIN;
std::string GAMEMAIN_BOX;
std::string GAMEMAIN_CONTROL;
std::string GAMEMAIN_TOP;
std::string GAMEMAIN_AIM;
std::string GAMEMAIN_LASER;
std::string GAMEMAIN_SKULL;
std::string GAMEMAIN_COURSE;
std::string GAMEMAIN_LIMIT_BUBBLE;
std::string GAMEMAIN_LIMIT_TIME;
std::string GAMEMAIN_COUNT;
std::string GAMEMAIN_TXT_TARGET;
std::string GAMEMAIN_TXT_SCORE;
std::string GAMEMAIN_COURSE_PAUSE;
std::string GAMEMAIN_STAR_LIGHT;
std::string GAMEMAIN_STAR_DIM;
std::string GAMEMAIN_ARROW;
std::string PET_BG;
std::string PET_COIN;
std::string PET_FEED;
std::string PET_LOCK;
std::string PET_ARROW;
std::string PET_TIPS;
std::string COMMON_LIFE;
std::string COMMON_ADDLIFE_DIM;
std::string COMMON_LIFE_BASE;
std::string COMMON_ADDLIFE_LIGHT;
std::string COMMON_PANEL;
std::string COMMON_STAR_DIM;
std::string COMMON_STAR_LIGHT;
std::string COMMON_TIPS_PANEL;
std::string COMMON_ARROW;
std::string UPGRADE_BTN_UPGRADE;
std::string UPGRADE_COIN;
std::string UPGRADE_PROGRESS;
std::string UPGRADE_BASE;
std::string UPGRADE_STAR_DIM;
std::string UPGRADE_STAR_LIGHT;
std::string UPGRADE_BUBBLE;
std::string UPGRADE_LINE;
std::string LEVEL_BASE_STAR;
std::string LEVEL_BASE_LIFE;
std::string LEVEL_BASE_COIN;
std::string LEVEL_ARROW;
std::string LEVEL_BTN_PETS;
std::string LEVEL_AVATOR;
std::string LEVEL_HALO;
std::string LEVEL_BTN_LOCK;
std::string LEVEL_BTN_BOSS;
std::string LEVELINFO_STAR_LIGHT;
std::string LEVELINFO_STAR_DIM;
std::string LEVELINFO_LIMIT_TIME;
std::string LEVELINFO_LIMIT_BUBBLE;
std::string LEVELINFO_TARGET;
std::string LEVELINFO_BTN_BACK;
std::string LEVELINFO_BTN_PLAY;
std::string LEVELINFO_LIGHT;
std::string LEVELINFO_BANNER;
std::string LEVELINFO_AVATOR_ADD;
std::string LEVELINFO_AVATOR_LOCK;
std::string TXT_BESTSCORE;
std::string TXT_BLOCKED;
std::string TXT_EXCELLENT;
std::string TXT_GO;
std::string TXT_GOOD;
std::string TXT_GREAT;
std::string TXT_NICE;
std::string TXT_PROGRESS;
std::string TXT_READY;
std::string TXT_SCORE;
std::string TXT_COMBO;
std::string TXT_TITLE_COMPLETE;
std::string TXT_TITLE_GAMEOVER;
std::string TXT_TITLE_HELP;
std::string TXT_TITLE_LEVEL;
std::string TXT_TITLE_PAUSE;
std::string TXT_TITLE_SHOP;
std::string TXT_TARGETDONE;
std::string TXT_FAIL;
std::string TXT_REWARD;
std::string SHOP_BANNER;
std::string SHOP_COIN;
std::string SHOP_FIRE;
std::string SHOP_ITEM;
std::string SHOP_TOP;
std::string SHOP_WAVE;
std::string HELP_PANEL;
std::string HELP_SELECT;
std::string HELP_UNSELECT;
std::string HELP_BANNER;
std::string HELP_SHADE;
std::string AUDIOS_BG;
std::string AUDIOS_CLICK;
std::string AUDIOS_HIT_AIR;
std::string AUDIOS_ALARM;
std::string AUDIOS_BOMB_EXPLODE;
std::string AUDIOS_HIT_BUBBLE;
std::string AUDIOS_SPLIT;
std::string AUDIOS_SHOOT;
std::string AUDIOS_BUMPER;
std::string AUDIOS_NICE;
std::string AUDIOS_GOOD;
std::string AUDIOS_COOL;
std::string AUDIOS_EXCELLENT;
std::string AUDIOS_HIT_COIN;
std::string AUDIOS_GET_COIN;
std::string AUDIOS_COMBO;
std::string AUDIOS_FIRE_EXPLODE;
std::string AUDIOS_LIGHT_STAR;
std::string AUDIOS_HIT_KEY;
std::string AUDIOS_DYE;
std::string AUDIOS_WIN;
std::string AUDIOS_LOSE;
std::string AUDIOS_HIT_WOOD;
std::string AUDIOS_HIT_STONE;
std::string AUDIOS_HIT_IRON;
std::string AUDIOS_READYGO;
std::string AUDIOS_FIRE_SHOOT;
std::string AUDIOS_BOMB_SHOOT;
std::string AUDIOS_STEEL_SHOOT;
std::string AUDIOS_FIRE_BURNING;
std::string AUDIOS_FUSE_BURNING;
std::string AUDIOS_QUICK_MOVE;
std::string AUDIOS_HIT_WALL;
std::string AUDIOS_BUBBLE_BURST;
std::string AUDIOS_LEVEL_CLICK;
std::string AUDIOS_LASER;
std::string AUDIOS_BOSS;
std::string AUDIOS_TIMEUP;
std::string AUDIOS_TIMESHOW;

void WordsContainer::wordsContainer() {
  eng::Size vis = eng::Director::instance().visibleSize();
  int w = static_cast<int>(vis.width), h = static_cast<int>(vis.height);
  // A 480 x 720 play area centred along the longer spare dimension.
  if (static_cast<float>(h) / static_cast<float>(w) > 1.5f) {
    OFFSET_Y = (h - 720) / 2;
    OFFSET_X = 0;
  } else {
    OFFSET_X = (w - 480) / 2;
    OFFSET_Y = 0;
  }
  SCALE_FACTOR = 0.75f;

  BUBBLE_BLUE = "Bubble/Bubble_Blue.png";
  BUBBLE_CYAN = "Bubble/Bubble_Cyan.png";
  BUBBLE_GREEN = "Bubble/Bubble_Green.png";
  BUBBLE_ORANGE = "Bubble/Bubble_Orange.png";
  BUBBLE_PURPLE = "Bubble/Bubble_Purple.png";
  BUBBLE_RED = "Bubble/Bubble_Red.png";
  BUBBLE_YELLOW = "Bubble/Bubble_Yellow.png";
  BUBBLE_DUAL_BLUE = "Bubble/Bubble_Dual_Blue.png";
  BUBBLE_DUAL_CYAN = "Bubble/Bubble_Dual_Cyan.png";
  BUBBLE_DUAL_GREEN = "Bubble/Bubble_Dual_Green.png";
  BUBBLE_DUAL_ORANGE = "Bubble/Bubble_Dual_Orange.png";
  BUBBLE_DUAL_PURPLE = "Bubble/Bubble_Dual_Purple.png";
  BUBBLE_DUAL_RED = "Bubble/Bubble_Dual_Red.png";
  BUBBLE_DUAL_YELLOW = "Bubble/Bubble_Dual_Yellow.png";
  BUBBLE_DYE_BLUE = "Bubble/Bubble_Dye_Blue.png";
  BUBBLE_DYE_CYAN = "Bubble/Bubble_Dye_Cyan.png";
  BUBBLE_DYE_GREEN = "Bubble/Bubble_Dye_Green.png";
  BUBBLE_DYE_ORANGE = "Bubble/Bubble_Dye_Orange.png";
  BUBBLE_DYE_PURPLE = "Bubble/Bubble_Dye_Purple.png";
  BUBBLE_DYE_RED = "Bubble/Bubble_Dye_Red.png";
  BUBBLE_DYE_YELLOW = "Bubble/Bubble_Dye_Yellow.png";
  BUBBLE_SPLIT_BLUE = "Bubble/Bubble_Split_Blue.png";
  BUBBLE_SPLIT_CYAN = "Bubble/Bubble_Split_Cyan.png";
  BUBBLE_SPLIT_GREEN = "Bubble/Bubble_Split_Green.png";
  BUBBLE_SPLIT_ORANGE = "Bubble/Bubble_Split_Orange.png";
  BUBBLE_SPLIT_PURPLE = "Bubble/Bubble_Split_Purple.png";
  BUBBLE_SPLIT_RED = "Bubble/Bubble_Split_Red.png";
  BUBBLE_SPLIT_YELLOW = "Bubble/Bubble_Split_Yellow.png";
  BUBBLE_CHANGE_BLUE = "Bubble/Bubble_Change_Blue.png";
  BUBBLE_CHANGE_CYAN = "Bubble/Bubble_Change_Cyan.png";
  BUBBLE_CHANGE_GREEN = "Bubble/Bubble_Change_Green.png";
  BUBBLE_CHANGE_ORANGE = "Bubble/Bubble_Change_Orange.png";
  BUBBLE_CHANGE_PURPLE = "Bubble/Bubble_Change_Purple.png";
  BUBBLE_CHANGE_RED = "Bubble/Bubble_Change_Red.png";
  BUBBLE_CHANGE_YELLOW = "Bubble/Bubble_Change_Yellow.png";
  BUBBLE_TIMER_BLUE = "Bubble/Bubble_Timer_Blue.png";
  BUBBLE_TIMER_CYAN = "Bubble/Bubble_Timer_Cyan.png";
  BUBBLE_TIMER_GREEN = "Bubble/Bubble_Timer_Green.png";
  BUBBLE_TIMER_ORANGE = "Bubble/Bubble_Timer_Orange.png";
  BUBBLE_TIMER_PURPLE = "Bubble/Bubble_Timer_Purple.png";
  BUBBLE_TIMER_RED = "Bubble/Bubble_Timer_Red.png";
  BUBBLE_TIMER_YELLOW = "Bubble/Bubble_Timer_Yellow.png";
  LEVELINFO_AIM_DIM = "Level_Info/Avator_Aim_Dim.png";
  LEVELINFO_AIM_LIGHT = "Level_Info/Avator_Aim_Light.png";
  LEVELINFO_BOMB_DIM = "Level_Info/Avator_Bomb_Dim.png";
  LEVELINFO_BOMB_LIGHT = "Level_Info/Avator_Bomb_Light.png";
  LEVELINFO_CLEAR_DIM = "Level_Info/Avator_Clear_Dim.png";
  LEVELINFO_CLEAR_LIGHT = "Level_Info/Avator_Clear_Light.png";
  LEVELINFO_MARK_DIM = "Level_Info/Avator_Mark_Dim.png";
  LEVELINFO_MARK_LIGHT = "Level_Info/Avator_Mark_Light.png";
  LEVELINFO_RAINBOW_DIM = "Level_Info/Avator_Rainbow_Dim.png";
  LEVELINFO_RAINBOW_LIGHT = "Level_Info/Avator_Rainbow_Light.png";
  LEVELINFO_RISE_DIM = "Level_Info/Avator_Rise_Dim.png";
  LEVELINFO_RISE_LIGHT = "Level_Info/Avator_Rise_Light.png";
  LEVELINFO_STEEL_DIM = "Level_Info/Avator_Steel_Dim.png";
  LEVELINFO_STEEL_LIGHT = "Level_Info/Avator_Steel_Light.png";
  FIRE_EXPLOSION_PLIST = "particle/fireExplosion.plist";
  BOMB_EXPLOSION_PLIST = "particle/bombExplosion.plist";
  KEY_EXPLOSION_PLIST = "particle/keyExplosion.plist";
  STARS_PLIST = "particle/stars.plist";
  AIR_PLIST = "particle/air.plist";
  BURST_PLIST = "particle/burst.plist";
  BOMB_BURNING_PLIST = "particle/bomb_burning.plist";
  BUBBLESHOOTER_GAMEMAIN_PLIST = "BubbleShooter_GameMain.plist";
  BUBBLESHOOTER_SHOP_PLIST = "BubbleShooter_Shop.plist";
  FIRE_PNG = "particle/fire.png";
  STARS_PNG = "particle/stars.png";
  AIR_PNG = "particle/air.png";
  STARS_lARGE_PNG = "particle/stars2.png";
  BUBBLESHOOTER_GAMEMAIN_PNG = "BubbleShooter_GameMain.png";
  BUBBLESHOOTER_SHOP_PNG = "BubbleShooter_Shop.png";
  BUBBLE_AIR = "Bubble/Bubble_Air.png";
  BUBBLE_BOMB = "Bubble/Bubble_Bomb.png";
  BUBBLE_BOX = "Bubble/Bubble_Box.png";
  BUBBLE_COIN = "Bubble/Bubble_Coin.png";
  BUBBLE_FIRE = "Bubble/Bubble_Fire.png";
  BUBBLE_KEY = "Bubble/Bubble_Key.png";
  BUBBLE_LASER_L = "Bubble/Bubble_Laser_L.png";
  BUBBLE_LASER_R = "Bubble/Bubble_Laser_R.png";
  BUBBLE_LASER_AROUND = "Bubble/Bubble_Laser_Around.png";
  BUBBLE_MYSTERY = "Bubble/Bubble_Mystery.png";
  BUBBLE_RAINBOW = "Bubble/Bubble_Rainbow.png";
  BUBBLE_SHADOW = "Bubble/Bubble_Shadow.png";
  BUBBLE_STEEL = "Bubble/Bubble_Steel.png";
  BUBBLE_MARK_DEATH = "Bubble/Mark_Death.png";
  BUBBLE_MARK_FALL = "Bubble/Mark_Fall.png";
  BUBBLE_MARK_RISE = "Bubble/Mark_Rise.png";
  BUBBLE_WALL_IRON = "Bubble/Wall_Iron.png";
  BUBBLE_WALL_STONE = "Bubble/Wall_Stone.png";
  BUBBLE_WALL_WOOD = "Bubble/Wall_Wood.png";
  BUBBLE_WALL_DIAMOND = "Bubble/Wall_Diamond.png";
  BUBBLE_DEVICE_BLACKHOLE = "Bubble/Bubble_BlackHole.png";
  BUBBLE_DEVICE_SWAP = "Bubble/Bubble_Swap.png";
  BUBBLE_DEVICE_MULTIPLESWAP = "Bubble/Bubble_Swap.png";
  BUBBLE_MATRIX = "Bubble/Bubble_Matrix.png";
  BUBBLE_DOUBLE = "Bubble/Bubble_Double.png";
  BUBBLE_TREBLE = "Bubble/Bubble_Treble.png";
  BUBBLE_FIVE = "Bubble/Bubble_Five.png";
  BUBBLE_VIRUS = "Bubble/Bubble_Virus.png";
  MUSIC_ON = "Btn_Music_On.png";
  MUSIC_OFF = "Btn_Music_Off.png";
  SOUND_ON = "Btn_Sound_On.png";
  SOUND_OFF = "Btn_Sound_Off.png";
  MAIN_HELP = "Btn_Help.png";
  MAIN_PLAY = "Btn_Play.png";
  MAIN_LOGO = "Main_Logo.png";
  MAIN_BG = "Main_BG.jpg";
  BTN_BACK = "Btn_Back.png";
  BTN_GO = "Btn_Go.png";
  BTN_HELP = "Btn_Help.png";
  BTN_MOREHELP = "Btn_MoreHelp.png";
  BTN_MUSIC_ON = "Btn_Music_On.png";
  BTN_MUSIC_OFF = "Btn_Music_Off.png";
  BTN_NEXT = "Btn_Next.png";
  BTN_PAUSE = "GameMain/Btn_Pause.png";
  BTN_START = "Btn_Play.png";
  BTN_RESTART = "Btn_Restart.png";
  BTN_RESUME = "Btn_Resume.png";
  BTN_SHOP = "Btn_Shop.png";
  BTN_SOUND_ON = "Btn_Sound_On.png";
  BTN_SOUND_OFF = "Btn_Sound_Off.png";
  BTN_CLOSE = "Btn_Close.png";
  GAMEMAIN_BG = "GameMain/GameMain_BG.jpg";
  GAMEMAIN_FG = "GameMain/GameMain_FG.png";
  GAMEMAIN_BANNER = "GameMain/GameMain_Banner.png";
  GAMEMAIN_FIREBALL = "GameMain/GameMain_FireBall.png";
  GAMEMAIN_LAUNCHER = "GameMain/GameMain_Launcher.png";
  GAMEMAIN_LINE = "GameMain/GameMain_Line.png";
  GAMEMAIN_LINE_BASE = "GameMain/GameMain_Line_Base.png";
  GAMEMAIN_TOWER = "GameMain/GameMain_Tower.png";
  GAMEMAIN_WAVE = "GameMain/GameMain_Wave.png";
  GAMEMAIN_KEY = "GameMain/GameMain_Key.png";
  GAMEMAIN_COIN = "GameMain/GameMain_Coin.png";
  GAMEMAIN_BOX = "GameMain/GameMain_Box.png";
  GAMEMAIN_CONTROL = "GameMain_Control.png";
  GAMEMAIN_TOP = "GameMain/GameMain_Top.png";
  GAMEMAIN_AIM = "GameMain/GameMain_Aim.png";
  GAMEMAIN_LASER = "GameMain/GameMain_Laser.png";
  GAMEMAIN_SKULL = "GameMain/GameMain_Skull.png";
  GAMEMAIN_COURSE = "GameMain/GameMain_Course.png";
  GAMEMAIN_LIMIT_BUBBLE = "GameMain/GameMain_Limit_Bubble.png";
  GAMEMAIN_LIMIT_TIME = "GameMain/GameMain_Limit_Time.png";
  GAMEMAIN_COUNT = "GameMain/GameMain_Count.png";
  GAMEMAIN_TXT_TARGET = "GameMain/GameMain_Txt_Target.png";
  GAMEMAIN_TXT_SCORE = "GameMain/GameMain_Txt_Score.png";
  GAMEMAIN_COURSE_PAUSE = "GameMain/GameMain_Course_Pause.png";
  GAMEMAIN_STAR_LIGHT = "GameMain_Star_Light.png";
  GAMEMAIN_STAR_DIM = "GameMain_Star_Dim.png";
  GAMEMAIN_ARROW = "GameMain/GameMain_Arrow.png";
  PET_BG = "Pet_BG.jpg";
  PET_COIN = "Pet_Coin.png";
  PET_FEED = "Pet_Feed.png";
  PET_LOCK = "Pet_Lock.png";
  PET_ARROW = "Pet_Arrow.png";
  PET_TIPS = "Pet_Tips.png";
  COMMON_LIFE = "common_life.png";
  COMMON_ADDLIFE_DIM = "common_addLife_dim.png";
  COMMON_LIFE_BASE = "common_life_base.png";
  COMMON_ADDLIFE_LIGHT = "common_addLife_light.png";
  COMMON_PANEL = "Common_Info_BG.png";
  COMMON_STAR_DIM = "Common_Star_Dim.png";
  COMMON_STAR_LIGHT = "Common_Star_Light.png";
  COMMON_TIPS_PANEL = "Common_Tips_Panel.png";
  COMMON_ARROW = "Common_Arrow.png";
  UPGRADE_BTN_UPGRADE = "Upgrade_Btn_Upgrade.png";
  UPGRADE_COIN = "Upgrade_Coin.png";
  UPGRADE_PROGRESS = "Upgrade_Progress.png";
  UPGRADE_BASE = "Upgrade_Base.png";
  UPGRADE_STAR_DIM = "Upgrade_Star_Dim.png";
  UPGRADE_STAR_LIGHT = "Upgrade_Star_Light.png";
  UPGRADE_BUBBLE = "Upgrade_Bubble.png";
  UPGRADE_LINE = "Upgrade_Line.png";
  LEVEL_BASE_STAR = "Level/Level_Base_Star.png";
  LEVEL_BASE_LIFE = "Level/Level_Base_Life.png";
  LEVEL_BASE_COIN = "Level/Level_Base_Coin.png";
  LEVEL_ARROW = "Level/Level_Arrow.png";
  LEVEL_BTN_PETS = "Level/Level_BTN_Pets.png";
  LEVEL_AVATOR = "Level/Level_Avator.png";
  LEVEL_HALO = "Level/Level_Halo.png";
  LEVEL_BTN_LOCK = "Level/Level_BTN_Lock.png";
  LEVEL_BTN_BOSS = "Level/Level_BTN_Boss.png";
  LEVELINFO_STAR_LIGHT = "Level_Info/LevelInfo_Star_Light.png";
  LEVELINFO_STAR_DIM = "Level_Info/LevelInfo_Star_Dim.png";
  LEVELINFO_LIMIT_TIME = "Level_Info/LevelInfo_Limit_Time.png";
  LEVELINFO_LIMIT_BUBBLE = "Level_Info/LevelInfo_Limit_Bubble.png";
  LEVELINFO_TARGET = "Level_Info/LevelInfo_Target.png";
  LEVELINFO_BTN_BACK = "Level_Info/LevelInfo_Btn_Back.png";
  LEVELINFO_BTN_PLAY = "Level_Info/LevelInfo_Btn_Play.png";
  LEVELINFO_LIGHT = "Level_Info/LevelInfo_Light.png";
  LEVELINFO_BANNER = "Level_Info/LevelInfo_Banner.png";
  LEVELINFO_AVATOR_ADD = "Level_Info/Avator_Add.png";
  LEVELINFO_AVATOR_LOCK = "Level_Info/Avator_Lock.png";
  TXT_BESTSCORE = "Txt_BestScore.png";
  TXT_BLOCKED = "GameMain/Txt_Blocked.png";
  TXT_EXCELLENT = "GameMain/Txt_Excellent.png";
  TXT_GO = "GameMain/Txt_Go.png";
  TXT_GOOD = "GameMain/Txt_Good.png";
  TXT_GREAT = "GameMain/Txt_Great.png";
  TXT_NICE = "GameMain/Txt_Nice.png";
  TXT_PROGRESS = "Txt_Porgress.png";
  TXT_READY = "GameMain/Txt_Ready.png";
  TXT_SCORE = "Txt_Score.png";
  TXT_COMBO = "GameMain/Txt_Combo.png";
  TXT_TITLE_COMPLETE = "Txt_Title_Complete.png";
  TXT_TITLE_GAMEOVER = "Txt_Title_GameOver.png";
  TXT_TITLE_HELP = "Txt_Title_Help.png";
  TXT_TITLE_LEVEL = "Txt_Title_Level.png";
  TXT_TITLE_PAUSE = "Txt_Title_Pause.png";
  TXT_TITLE_SHOP = "Txt_Title_Shop.png";
  TXT_TARGETDONE = "GameMain/Txt_TargetDone.png";
  TXT_FAIL = "GameMain/Txt_Fail.png";
  TXT_REWARD = "Txt_Reward.png";
  SHOP_BANNER = "Shop_Banner.png";
  SHOP_COIN = "Shop_Coin.png";
  SHOP_FIRE = "Shop_Fire.png";
  SHOP_ITEM = "Shop_Btn_Buy.png";
  SHOP_TOP = "Shop_Top.png";
  SHOP_WAVE = "Shop_Wave.png";
  HELP_PANEL = "Help_Panel.png";
  HELP_SELECT = "Help_Select.png";
  HELP_UNSELECT = "Help_Unselect.png";
  HELP_BANNER = "Help_Banner.png";
  HELP_SHADE = "Help_Shade.png";
  AUDIOS_BG = "audios/bg.mp3";
  AUDIOS_CLICK = "audios/click.ogg";
  AUDIOS_HIT_AIR = "audios/hit_air.ogg";
  AUDIOS_ALARM = "audios/alarm.ogg";
  AUDIOS_BOMB_EXPLODE = "audios/bomb_explode.ogg";
  AUDIOS_HIT_BUBBLE = "audios/hit_bubble.ogg";
  AUDIOS_SPLIT = "audios/split.ogg";
  AUDIOS_SHOOT = "audios/shoot.ogg";
  AUDIOS_BUMPER = "audios/bumper.ogg";
  AUDIOS_NICE = "audios/nice.ogg";
  AUDIOS_GOOD = "audios/good.ogg";
  AUDIOS_COOL = "audios/cool.ogg";
  AUDIOS_EXCELLENT = "audios/excellent.ogg";
  AUDIOS_HIT_COIN = "audios/hit_coin.ogg";
  AUDIOS_GET_COIN = "audios/getCoin.ogg";
  AUDIOS_COMBO = "audios/combo.ogg";
  AUDIOS_FIRE_EXPLODE = "audios/fireball_explode.ogg";
  AUDIOS_LIGHT_STAR = "audios/light_star.ogg";
  AUDIOS_HIT_KEY = "audios/hit_key.ogg";
  AUDIOS_DYE = "audios/dye.ogg";
  AUDIOS_WIN = "audios/win.ogg";
  AUDIOS_LOSE = "audios/lose.ogg";
  AUDIOS_HIT_WOOD = "audios/hit_wood.ogg";
  AUDIOS_HIT_STONE = "audios/hit_stone.ogg";
  AUDIOS_HIT_IRON = "audios/hit_iron.ogg";
  AUDIOS_READYGO = "audios/readyGo.ogg";
  AUDIOS_FIRE_SHOOT = "audios/fireball_shoot.ogg";
  AUDIOS_BOMB_SHOOT = "audios/bomb_shoot.ogg";
  AUDIOS_STEEL_SHOOT = "audios/steel_shoot.ogg";
  AUDIOS_FIRE_BURNING = "audios/fire_burning.ogg";
  AUDIOS_FUSE_BURNING = "audios/fuse_burning.ogg";
  AUDIOS_QUICK_MOVE = "audios/quick_move.ogg";
  AUDIOS_HIT_WALL = "audios/hit_wall.ogg";
  AUDIOS_BUBBLE_BURST = "audios/bubble_burst.ogg";
  AUDIOS_LEVEL_CLICK = "audios/level_click.ogg";
  AUDIOS_LASER = "audios/laser.ogg";
  AUDIOS_BOSS = "audios/boss.ogg";
  AUDIOS_TIMEUP = "audios/timeUp.ogg";
  AUDIOS_TIMESHOW = "audios/timeShow.ogg";
}

const std::vector<const std::string*>& WordsContainer::allNames() {
  static const std::vector<const std::string*> names = {
      &BUBBLE_BLUE,
      &BUBBLE_CYAN,
      &BUBBLE_GREEN,
      &BUBBLE_ORANGE,
      &BUBBLE_PURPLE,
      &BUBBLE_RED,
      &BUBBLE_YELLOW,
      &BUBBLE_DUAL_BLUE,
      &BUBBLE_DUAL_CYAN,
      &BUBBLE_DUAL_GREEN,
      &BUBBLE_DUAL_ORANGE,
      &BUBBLE_DUAL_PURPLE,
      &BUBBLE_DUAL_RED,
      &BUBBLE_DUAL_YELLOW,
      &BUBBLE_DYE_BLUE,
      &BUBBLE_DYE_CYAN,
      &BUBBLE_DYE_GREEN,
      &BUBBLE_DYE_ORANGE,
      &BUBBLE_DYE_PURPLE,
      &BUBBLE_DYE_RED,
      &BUBBLE_DYE_YELLOW,
      &BUBBLE_SPLIT_BLUE,
      &BUBBLE_SPLIT_CYAN,
      &BUBBLE_SPLIT_GREEN,
      &BUBBLE_SPLIT_ORANGE,
      &BUBBLE_SPLIT_PURPLE,
      &BUBBLE_SPLIT_RED,
      &BUBBLE_SPLIT_YELLOW,
      &BUBBLE_CHANGE_BLUE,
      &BUBBLE_CHANGE_CYAN,
      &BUBBLE_CHANGE_GREEN,
      &BUBBLE_CHANGE_ORANGE,
      &BUBBLE_CHANGE_PURPLE,
      &BUBBLE_CHANGE_RED,
      &BUBBLE_CHANGE_YELLOW,
      &BUBBLE_TIMER_BLUE,
      &BUBBLE_TIMER_CYAN,
      &BUBBLE_TIMER_GREEN,
      &BUBBLE_TIMER_ORANGE,
      &BUBBLE_TIMER_PURPLE,
      &BUBBLE_TIMER_RED,
      &BUBBLE_TIMER_YELLOW,
      &LEVELINFO_AIM_DIM,
      &LEVELINFO_AIM_LIGHT,
      &LEVELINFO_BOMB_DIM,
      &LEVELINFO_BOMB_LIGHT,
      &LEVELINFO_CLEAR_DIM,
      &LEVELINFO_CLEAR_LIGHT,
      &LEVELINFO_MARK_DIM,
      &LEVELINFO_MARK_LIGHT,
      &LEVELINFO_RAINBOW_DIM,
      &LEVELINFO_RAINBOW_LIGHT,
      &LEVELINFO_RISE_DIM,
      &LEVELINFO_RISE_LIGHT,
      &LEVELINFO_STEEL_DIM,
      &LEVELINFO_STEEL_LIGHT,
      &FIRE_EXPLOSION_PLIST,
      &BOMB_EXPLOSION_PLIST,
      &KEY_EXPLOSION_PLIST,
      &STARS_PLIST,
      &AIR_PLIST,
      &BURST_PLIST,
      &BOMB_BURNING_PLIST,
      &BUBBLESHOOTER_GAMEMAIN_PLIST,
      &BUBBLESHOOTER_SHOP_PLIST,
      &FIRE_PNG,
      &STARS_PNG,
      &AIR_PNG,
      &STARS_lARGE_PNG,
      &BUBBLESHOOTER_GAMEMAIN_PNG,
      &BUBBLESHOOTER_SHOP_PNG,
      &BUBBLE_AIR,
      &BUBBLE_BOMB,
      &BUBBLE_BOX,
      &BUBBLE_COIN,
      &BUBBLE_FIRE,
      &BUBBLE_KEY,
      &BUBBLE_LASER_L,
      &BUBBLE_LASER_R,
      &BUBBLE_LASER_AROUND,
      &BUBBLE_MYSTERY,
      &BUBBLE_RAINBOW,
      &BUBBLE_SHADOW,
      &BUBBLE_STEEL,
      &BUBBLE_MARK_DEATH,
      &BUBBLE_MARK_FALL,
      &BUBBLE_MARK_RISE,
      &BUBBLE_WALL_IRON,
      &BUBBLE_WALL_STONE,
      &BUBBLE_WALL_WOOD,
      &BUBBLE_WALL_DIAMOND,
      &BUBBLE_DEVICE_BLACKHOLE,
      &BUBBLE_DEVICE_SWAP,
      &BUBBLE_DEVICE_MULTIPLESWAP,
      &BUBBLE_MATRIX,
      &BUBBLE_DOUBLE,
      &BUBBLE_TREBLE,
      &BUBBLE_FIVE,
      &BUBBLE_VIRUS,
      &MUSIC_ON,
      &MUSIC_OFF,
      &SOUND_ON,
      &SOUND_OFF,
      &MAIN_HELP,
      &MAIN_PLAY,
      &MAIN_LOGO,
      &MAIN_BG,
      &BTN_BACK,
      &BTN_GO,
      &BTN_HELP,
      &BTN_MOREHELP,
      &BTN_MUSIC_ON,
      &BTN_MUSIC_OFF,
      &BTN_NEXT,
      &BTN_PAUSE,
      &BTN_START,
      &BTN_RESTART,
      &BTN_RESUME,
      &BTN_SHOP,
      &BTN_SOUND_ON,
      &BTN_SOUND_OFF,
      &BTN_CLOSE,
      &GAMEMAIN_BG,
      &GAMEMAIN_FG,
      &GAMEMAIN_BANNER,
      &GAMEMAIN_FIREBALL,
      &GAMEMAIN_LAUNCHER,
      &GAMEMAIN_LINE,
      &GAMEMAIN_LINE_BASE,
      &GAMEMAIN_TOWER,
      &GAMEMAIN_WAVE,
      &GAMEMAIN_KEY,
      &GAMEMAIN_COIN,
      &GAMEMAIN_BOX,
      &GAMEMAIN_CONTROL,
      &GAMEMAIN_TOP,
      &GAMEMAIN_AIM,
      &GAMEMAIN_LASER,
      &GAMEMAIN_SKULL,
      &GAMEMAIN_COURSE,
      &GAMEMAIN_LIMIT_BUBBLE,
      &GAMEMAIN_LIMIT_TIME,
      &GAMEMAIN_COUNT,
      &GAMEMAIN_TXT_TARGET,
      &GAMEMAIN_TXT_SCORE,
      &GAMEMAIN_COURSE_PAUSE,
      &GAMEMAIN_STAR_LIGHT,
      &GAMEMAIN_STAR_DIM,
      &GAMEMAIN_ARROW,
      &PET_BG,
      &PET_COIN,
      &PET_FEED,
      &PET_LOCK,
      &PET_ARROW,
      &PET_TIPS,
      &COMMON_LIFE,
      &COMMON_ADDLIFE_DIM,
      &COMMON_LIFE_BASE,
      &COMMON_ADDLIFE_LIGHT,
      &COMMON_PANEL,
      &COMMON_STAR_DIM,
      &COMMON_STAR_LIGHT,
      &COMMON_TIPS_PANEL,
      &COMMON_ARROW,
      &UPGRADE_BTN_UPGRADE,
      &UPGRADE_COIN,
      &UPGRADE_PROGRESS,
      &UPGRADE_BASE,
      &UPGRADE_STAR_DIM,
      &UPGRADE_STAR_LIGHT,
      &UPGRADE_BUBBLE,
      &UPGRADE_LINE,
      &LEVEL_BASE_STAR,
      &LEVEL_BASE_LIFE,
      &LEVEL_BASE_COIN,
      &LEVEL_ARROW,
      &LEVEL_BTN_PETS,
      &LEVEL_AVATOR,
      &LEVEL_HALO,
      &LEVEL_BTN_LOCK,
      &LEVEL_BTN_BOSS,
      &LEVELINFO_STAR_LIGHT,
      &LEVELINFO_STAR_DIM,
      &LEVELINFO_LIMIT_TIME,
      &LEVELINFO_LIMIT_BUBBLE,
      &LEVELINFO_TARGET,
      &LEVELINFO_BTN_BACK,
      &LEVELINFO_BTN_PLAY,
      &LEVELINFO_LIGHT,
      &LEVELINFO_BANNER,
      &LEVELINFO_AVATOR_ADD,
      &LEVELINFO_AVATOR_LOCK,
      &TXT_BESTSCORE,
      &TXT_BLOCKED,
      &TXT_EXCELLENT,
      &TXT_GO,
      &TXT_GOOD,
      &TXT_GREAT,
      &TXT_NICE,
      &TXT_PROGRESS,
      &TXT_READY,
      &TXT_SCORE,
      &TXT_COMBO,
      &TXT_TITLE_COMPLETE,
      &TXT_TITLE_GAMEOVER,
      &TXT_TITLE_HELP,
      &TXT_TITLE_LEVEL,
      &TXT_TITLE_PAUSE,
      &TXT_TITLE_SHOP,
      &TXT_TARGETDONE,
      &TXT_FAIL,
      &TXT_REWARD,
      &SHOP_BANNER,
      &SHOP_COIN,
      &SHOP_FIRE,
      &SHOP_ITEM,
      &SHOP_TOP,
      &SHOP_WAVE,
      &HELP_PANEL,
      &HELP_SELECT,
      &HELP_UNSELECT,
      &HELP_BANNER,
      &HELP_SHADE,
      &AUDIOS_BG,
      &AUDIOS_CLICK,
      &AUDIOS_HIT_AIR,
      &AUDIOS_ALARM,
      &AUDIOS_BOMB_EXPLODE,
      &AUDIOS_HIT_BUBBLE,
      &AUDIOS_SPLIT,
      &AUDIOS_SHOOT,
      &AUDIOS_BUMPER,
      &AUDIOS_NICE,
      &AUDIOS_GOOD,
      &AUDIOS_COOL,
      &AUDIOS_EXCELLENT,
      &AUDIOS_HIT_COIN,
      &AUDIOS_GET_COIN,
      &AUDIOS_COMBO,
      &AUDIOS_FIRE_EXPLODE,
      &AUDIOS_LIGHT_STAR,
      &AUDIOS_HIT_KEY,
      &AUDIOS_DYE,
      &AUDIOS_WIN,
      &AUDIOS_LOSE,
      &AUDIOS_HIT_WOOD,
      &AUDIOS_HIT_STONE,
      &AUDIOS_HIT_IRON,
      &AUDIOS_READYGO,
      &AUDIOS_FIRE_SHOOT,
      &AUDIOS_BOMB_SHOOT,
      &AUDIOS_STEEL_SHOOT,
      &AUDIOS_FIRE_BURNING,
      &AUDIOS_FUSE_BURNING,
      &AUDIOS_QUICK_MOVE,
      &AUDIOS_HIT_WALL,
      &AUDIOS_BUBBLE_BURST,
      &AUDIOS_LEVEL_CLICK,
      &AUDIOS_LASER,
      &AUDIOS_BOSS,
      &AUDIOS_TIMEUP,
      &AUDIOS_TIMESHOW,
  };
  return names;
}
