/*
 * Defines the shared state with its starting values: the scale of 0.75 turns the 640 x 960
 * reference into 480 x 720, with no offset.
 */
#include "shell/Globals.h"

#include "data/DataManager.h"

int curLanguage = 4;
int OFFSET_X = 0;
int OFFSET_Y = 0;
float SCALE_FACTOR = 0.75f;
int winSize_Width = 480;
int winSize_Height = 720;
float BUBBLE_RADIUS = 24.0f;
float BUBBLE_SPEED = 30.0f;
float fRise = 0.0f;
int currLevel = 1;
int currStar = 0;
int currProgress = 0;
int currLife = DataManager::kMaxLives;
int currTime = 0;
int currScene = 0;
bool bFirstLoad = true;
int nLevelState = 0;
bool bIsPause = false;
bool musicState = true;
bool soundState = true;
