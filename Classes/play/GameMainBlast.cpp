// Ripples, explosions and laser beams. Which bubbles they reach is decided by
// the board rules; the ripple's nudges, the explosion's particles and the drawn
// beam come with the blast effects.
#include "play/GameMain.h"
#include "shell/WordsContainer.h"

std::vector<RowCol> GameMain::getShockList(RowCol centre) { return BoardRules::getShockList(board, centre); }

void GameMain::shockBubbles(const std::vector<RowCol>&, bool) {}

void GameMain::explosionAnim(eng::Vec2) { playSound(AUDIOS_BOMB_EXPLODE); }

void GameMain::laserAnim(const BoardRules::LaserShot&) { playSound(AUDIOS_LASER); }
