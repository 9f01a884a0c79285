#pragma once
// What a level run keeps in the progress store (DataManager): the play scene's
// side of ScoreRules, which only counts. Each function reads or writes the
// store now; none touches a node.
#include "play/ScoreRules.h"

namespace RunStore {

// The run's rating, kept as the level's best when it beats it (the star total
// follows). Returns the rating (currStar).
int checkStar(const RunModel& m);
// The run's score as the running level's score.
void storeScore(const RunModel& m);
// The unlocks after winning level. True when it was the furthest level and the
// next one opened; replaying an older level changes nothing.
bool setData(int level);
// Coins reach the counter: coinCount grows and is stored. Returns coinCount.
int addCoins(RunModel& m, int coins);
// Re-reads the coins from the store.
void updateCoin(RunModel& m);

struct WinReward {
  int shares[3] = {0, 0, 0};  // coins of the first, second and third star
  int coins = 0;              // the coins added for the stars won
  int best = 0;               // the level's best score after this run
};
// For the result dialog of a won run: the coins for the stars, and the score
// as the level's best when it beats it (an equal one is not rewritten).
WinReward storeWinReward(int level, int stars, int score);

}  // namespace RunStore
