#include "play/BossFight.h"

#include "play/ScoreRules.h"

void BossFight::initBoss() {
  const RunModel& run = host_.runModel();
  if (!ScoreRules::hasBoss(run.level) || run.gameState <= GameState::Failed) return;
  // The boss is not part of the game yet: the level plays on without one.
}
