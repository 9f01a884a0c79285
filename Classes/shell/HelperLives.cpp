// Helper: the life clock. Lives come back one every 60 s up to five, also while
// the game is closed: a snapshot (time, lives, countdown) is stored whenever the
// player leaves a screen that shows lives, and every screen that shows them
// recomputes them from the last snapshot, so no time is credited twice.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "data/DataManager.h"
#include "data/SettingsKeys.h"
#include "engine/storage/Settings.h"
#include "shell/Globals.h"
#include "shell/Helper.h"

namespace {
constexpr int kMaxLives = DataManager::kMaxLives;
constexpr int kPeriod = 60;


std::function<long long()>& clockOverride() {
  static std::function<long long()> c;
  return c;
}
}  // namespace

long long Helper::now() {
  if (clockOverride()) return clockOverride()();
  return static_cast<long long>(std::time(nullptr));
}

void Helper::setClock(std::function<long long()> c) { clockOverride() = std::move(c); }

void Helper::saveTime() {
  auto& s = eng::Settings::instance();
  s.setString(storeKey::kSnapshotTime, std::to_string(now()));
  s.setInt(storeKey::kLife, Value_encrypt(currLife));
  s.setInt(storeKey::kCountdown, Value_encrypt(currTime));
  s.flush();
}

int Helper::getDelta_T() {
  // A damaged time text reads as 0, which credits the whole epoch: full lives.
  long long then = std::strtoll(eng::Settings::instance().getString(storeKey::kSnapshotTime, "0").c_str(), nullptr, 10);
  long long t = now();
  if (then >= t) return 0;
  return static_cast<int>(std::min<long long>(t - then, INT_MAX));
}

void Helper::timeCompareForLife() {
  const auto& s = eng::Settings::instance();
  int d = getDelta_T();
  currLife = Value_decrypt(s.getInt(storeKey::kLife, Value_encrypt(0)));
  currTime = Value_decrypt(s.getInt(storeKey::kCountdown, Value_encrypt(0)));
  if (currLife >= kMaxLives) {
    currTime = kPeriod;
    return;
  }
  // Only an edited store holds a countdown outside one period.
  currTime = std::clamp(currTime, 0, kPeriod);
  int q = d / kPeriod;
  int r = d % kPeriod;
  if (r < currTime) {
    currTime -= r;
  } else {
    currTime = currTime - r + kPeriod;
    ++q;
  }
  // currLife is below 5 here and q at most INT_MAX / 60 + 1, so the sum cannot overflow.
  currLife += q;
  if (currLife >= kMaxLives) {
    currLife = kMaxLives;
    currTime = kPeriod;
  }
}

bool Helper::lifeCountdownStep() {
  --currTime;
  if (currTime <= 0) {
    if (currLife < kMaxLives) ++currLife;
    currTime = kPeriod;
  }
  if (currLife < kMaxLives) return true;
  currTime = kPeriod;
  return false;
}

std::string Helper::lifeCountdownText() { return currLife < kMaxLives ? getTime(currTime) : "--:--"; }

bool Helper::spendLife() {
  if (currLife <= 0) return false;
  --currLife;
  getDataManager()->setLife(currLife);
  saveTime();
  return true;
}
