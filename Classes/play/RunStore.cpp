/*
 * Moves a run's stars, score, coins and unlocks between the RunModel and the DataManager.
 */
#include "play/RunStore.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "data/DataManager.h"

namespace RunStore {

int checkStar(const RunModel& m) {
  const int stars = ScoreRules::starRating(m);
  getDataManager()->raiseStarByLevel(m.level, stars);
  return stars;
}

void storeScore(const RunModel& m) { getDataManager()->setScore(m.score); }

bool setData(int level) {
  DataManager* dm = getDataManager();
  // Compared before unlockAfterWin, which can move the unlock level.
  const bool furthest = level >= dm->getUnlockLevel();
  dm->unlockAfterWin(level);
  return furthest;
}

int addCoins(RunModel& m, int coins) {
  const int shown = ScoreRules::addCoinAnim(m, coins);
  getDataManager()->setCoin(shown);
  return shown;
}

void updateCoin(RunModel& m) { m.coinCount = getDataManager()->getCoin(); }

WinReward storeWinReward(int level, int stars, int score) {
  DataManager* dm = getDataManager();
  WinReward r;
  std::vector<int> c = DataManager::getCoinByStar(stars, level);
  // The list must hold four entries: the three shares, then the total.
  for (int i = 0; i < 3; ++i) r.shares[i] = c[i];
  r.coins = c[3];
  // Added in a wider type, then clamped: 2147483640 plus 50 is stored as 2147483647 instead of
  // overflowing.
  const long long coins = static_cast<long long>(dm->getCoin()) + r.coins;
  dm->setCoin(static_cast<int>(std::clamp<long long>(coins, INT_MIN, INT_MAX)));
  dm->raiseScoreByLevel(level, score);
  r.best = std::max(dm->getScoreByLevel(level), score);
  return r;
}

}  // namespace RunStore
