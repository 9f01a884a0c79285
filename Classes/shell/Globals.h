#pragma once
// Process-wide state shared by every screen of the game.

extern int curLanguage;      // 1 Chinese (and any other value), 2 English, 3 Thai, 4 Indonesian
extern int OFFSET_X;         // the centred 480 x 720 play area, in design pixels
extern int OFFSET_Y;
extern float SCALE_FACTOR;   // reference (640 x 960) to design pixels
extern int winSize_Width;    // visible design size, truncated
extern int winSize_Height;
extern float BUBBLE_RADIUS;
extern float BUBBLE_SPEED;
extern float fRise;          // the board's vertical scroll
extern int currLevel;        // level of the current run
extern int currStar;         // stars and progress percent of the last run
extern int currProgress;
extern int currLife;         // lives, and seconds to the next life
extern int currTime;
extern int currScene;        // the screen last entered (nav::enter); the loading scene forwards by it
extern bool bFirstLoad;
extern int nLevelState;      // LevelState: whether the map moves on to the next level
extern bool bIsPause;
extern bool musicState;
extern bool soundState;

namespace LevelState {
inline constexpr int Stay = 0;
inline constexpr int Next = 1;  // the player left a won level with "next"
}  // namespace LevelState
