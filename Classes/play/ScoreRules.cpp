// ScoreRules: the arithmetic of a level run. See the header for the decisions
// and for how the play scene uses it.
#include "play/ScoreRules.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"

namespace ScoreRules {

namespace {

// Saturates instead of wrapping, so a huge total stops at INT_MAX and cannot turn negative.
int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The int is widened to 64 bits by b before adding, so the sum itself is formed outside int range
// and only then clamped.
int addPoints(int a, long long b) { return clampToInt(a + b); }

bool runOver(const RunModel& m) { return m.gameState == GameState::Won || m.gameState == GameState::Failed; }

// Asks for a count-up of the points not counted yet. True while one is to run
// (a running one counts new points from its next step on). A lost run counts
// nothing more; a won one still counts its last points and its bonus.
bool requestCountUp(RunModel& m) {
  if (m.gameState == GameState::Failed) return false;
  if (m.pendingScore > m.countedScore) m.countingUp = true;
  return m.countingUp;
}

}  // namespace

// ---- The run and its states ----------------------------------------------------

bool hasLimit(const RunModel& m) { return m.limitType == LimitType::Time || m.limitType == LimitType::Shots; }

bool hasBoss(int level) { return level == 3 || (level % 5 == 0 && level != 5 && level > 0); }

void startGame(RunModel& m, const LevelSetup& setup) {
  // Starts from the defaults, so whatever is not copied below is reset, including limitExpired,
  // failAwaited and the count-up fields.
  RunModel fresh;
  fresh.coinCount = m.coinCount;
  // A boss that came in during an earlier run of this level is due again.
  fresh.bossPending = m.bossPending || hasBoss(setup.level);
  fresh.level = setup.level;
  fresh.limitType = setup.limitType;
  fresh.limitLeft = setup.limitLeft;
  fresh.targetNeed = setup.targetNeed;
  fresh.basicScore = setup.basicScore;
  // A target of 0 or less means a key level, which keeps targetRatio at 0. The inner test keeps a
  // missing basic score from becoming a divisor.
  if (setup.targetNeed > 0) {
    if (setup.basicScore > 0)
      fresh.targetRatio = static_cast<float>(setup.targetNeed) / static_cast<float>(setup.basicScore);
    else
      eng::log("level %d: score target without a basic score, star ratio 0", setup.level);
  }
  fresh.gameState = GameState::Ready;
  // Replaces the whole model, which is how a finished run gets back to Ready even though
  // transitionAllowed lets nothing leave Won or Failed.
  m = fresh;
}

bool transitionAllowed(int from, int to) {
  using namespace GameState;
  // Relies on the numbering in GameState: the running states must stay contiguous from Flying (2)
  // to PetCheck (5), with Won and Failed outside that range.
  if (to == Won || to == Failed) return from >= Flying && from <= PetCheck;
  switch (from) {
    // Ready to Ready is allowed so that readyToShot still succeeds after endPetCheck has already
    // restored Ready.
    case Ready: return to == Flying || to == Fireball || to == PetCheck || to == Ready;
    case Flying: return to == Ready;
    case Fireball: return to == Fireball || to == Ready;
    case PetCheck: return to == Ready;
    default: return false;
  }
}

bool setGameState(RunModel& m, int to) {
  if (!transitionAllowed(m.gameState, to)) return false;
  m.gameState = to;
  return true;
}

bool canShoot(const RunModel& m, bool paused) {
  // The state can still be Ready after the limit ran out, because limitCheck may be waiting for a
  // count-up, so limitExpired has to block the shot by itself.
  if (paused || m.limitExpired) return false;
  return m.gameState == GameState::Ready || m.gameState == GameState::Fireball;
}

bool shotBubble(RunModel& m, bool paused) {
  if (!canShoot(m, paused)) return false;
  if (m.gameState != GameState::Fireball) m.gameState = GameState::Flying;
  m.clearCounter = 0;
  m.fallCounter = 0;
  // Both are zeroed together so that their difference, the points not yet counted, is 0 for the
  // new shot. Points already taken into a running count-up live in scoreTarget and scoreSteps,
  // which are left alone.
  m.pendingScore = 0;
  m.countedScore = 0;
  m.comboCounted = false;
  m.bubblesInPlay = addPoints(m.bubblesInPlay, 1);
  return true;
}

bool useFireball(RunModel& m) {
  // The explicit Ready test is needed because transitionAllowed also accepts Fireball to Fireball,
  // which would report success a second time.
  return m.gameState == GameState::Ready && setGameState(m, GameState::Fireball);
}

bool beginPetCheck(RunModel& m) {
  return m.gameState == GameState::Ready && setGameState(m, GameState::PetCheck);
}

void endPetCheck(RunModel& m) {
  if (m.gameState == GameState::PetCheck) m.gameState = GameState::Ready;
}

// ---- The limit and the clock ---------------------------------------------------

float readyGoDelay(const BoardGeometry& g, int rowMax) {
  // Boards above 40 rows count as 40, so the rise covers at most 35 rows; 20 rows give 15.
  int rows = rowMax <= 40 ? rowMax - 5 : 35;
  // The opening rise moves 7.5 units per 0.015 s over `rows` row pitches.
  float t = g.rowPitch() * static_cast<float>(rows) / (7.5f * g.scale / 0.015f);
  // The animation starts at 80 % of a short rise, or after a flat 1.5 s: a 1 s rise gives 0.8 s, a
  // 2 s rise gives 1.5 s. Fewer than 5 rows make this negative, hence the floor below.
  float d = t < 1.5f ? 0.8f * t : 1.5f;
  return std::max(d, 0.0f);
}

// With a readyGoDelay of 0.8 s the clock starts at 0.8 + 0.75 + 1.0 = 2.55 s.
float clockStartDelay(const BoardGeometry& g, int rowMax) { return readyGoDelay(g, rowMax) + kGoAfterReady + kCaptionTime; }

bool timeStart(RunModel& m) {
  if (m.limitType != LimitType::Time || runOver(m) || m.limitExpired) return false;
  m.clockRunning = true;
  return true;
}

LimitTick countDown(RunModel& m) {
  LimitTick t;
  t.limitLeft = m.limitLeft;
  if (!hasLimit(m) || m.limitExpired) return t;
  // Seconds are taken only after timeStart has set clockRunning; until then the tick just reports
  // the current value.
  if (m.limitType == LimitType::Time && !m.clockRunning) return t;
  m.limitLeft = std::max(m.limitLeft - 1, 0);
  t.changed = true;
  t.limitLeft = m.limitLeft;
  if (m.limitLeft == 0) {
    m.limitExpired = true;
    // Read before clockRunning is cleared. A shot limit has no running clock, so it expires
    // without asking to unschedule one.
    t.stopClock = m.clockRunning;
    m.clockRunning = false;
    t.failCheck = !runOver(m);
  }
  return t;
}

void readyToDrop(RunModel& m) {
  // readyToShot takes a shot at every load, including the first. A limit of 3 becomes 4 here, the
  // first load makes it 3, and the loads after each shot give 2, 1 and 0, so exactly three shots
  // can be fired.
  if (m.limitType == LimitType::Shots) m.limitLeft = addPoints(m.limitLeft, 1);
}

Load readyToShot(RunModel& m) {
  Load l;
  // The state change comes first: if the run is over, neither the multiplier marks nor the limit
  // are touched.
  if (!setGameState(m, GameState::Ready)) return l;
  l.loaded = true;
  m.doubleCount = 0;
  m.trebleCount = 0;
  if (m.limitType == LimitType::Shots) l.limit = countDown(m);
  return l;
}

LimitVerdict limitCheck(RunModel& m) {
  if (runOver(m)) return LimitVerdict::None;
  if (m.countingUp) {
    // addScoreAnim picks this flag up on the last step of the count-up and reports the failure
    // then, unless the target was reached.
    m.failAwaited = true;
    return LimitVerdict::Wait;
  }
  return LimitVerdict::Fail;
}

bool hitTheDead(RunModel& m) {
  if (!setGameState(m, GameState::Failed)) return false;
  m.clockRunning = false;
  m.countingUp = false;
  m.failAwaited = false;
  // Pulls the target back to the score shown, so the part of the count-up that had not run yet is
  // dropped.
  m.scoreTarget = m.score;
  m.scoreSteps = 0;
  return true;
}

// ---- Points of removed bubbles -------------------------------------------------

int multiplier(const RunModel& m) {
  // Marks add up rather than multiply: one treble and two doubles give 3 + 4 = 7. Without marks
  // the result is 1, so points are never multiplied by 0.
  long long v = 3LL * m.trebleCount + 2LL * m.doubleCount;
  return v <= 0 ? 1 : clampToInt(v);
}

void addRate(RunModel& m, int kind, int extra) {
  if (kind != BubbleKind::Plain) return;
  if (extra == ExtraMark::Double) m.doubleCount += 1;
  if (extra == ExtraMark::Treble) m.trebleCount += 1;
}

bool addTime(RunModel& m, int kind, int extra) {
  if (kind != BubbleKind::Plain || extra != ExtraMark::Five) return false;
  // Seconds are refused once the limit has expired, since the failure is already decided or
  // awaited by then.
  if (m.limitType != LimitType::Time || m.limitExpired || runOver(m)) return false;
  m.limitLeft = addPoints(m.limitLeft, 5);
  return true;
}

RemovalScore scoreRemoval(RunModel& m, int kind, int extra, bool isMatch, float clearTotal) {
  RemovalScore r;
  if (kind == BubbleKind::Fragile) return r;
  r.timeAdded = addTime(m, kind, extra);
  // Counted before k is read, so k is this bubble's 1-based place in the shot. Viruses do not move
  // the place of the others.
  if (kind != BubbleKind::Virus) m.clearCounter += 1;
  float k = m.clearCounter;
  long long mult = multiplier(m);
  long long points;
  if (isMatch) {
    // In a match the first three bubbles give 100 each, the fourth 200, the fifth 300, each times
    // the multiplier.
    points = std::max(static_cast<long long>((k - 2) * 100), 100LL) * mult;
    // Spreads the pops over half a second: in a list of 10, the third bubble waits 0.5 / 10 * 3 =
    // 0.15 s.
    r.delay = clearTotal > 0 ? 0.5f / clearTotal * k : 0;
  } else {
    points = static_cast<long long>(k * 100) * mult;
  }
  if (kind == BubbleKind::Sign) r.delay = 0;
  if (kind == BubbleKind::Virus) r.delay = 0.25f;
  // These kinds earn nothing, but all of them except the virus have already advanced clearCounter,
  // so they still raise the value of the bubbles after them.
  if (kind == BubbleKind::Bomb || kind == BubbleKind::Fireball || kind == BubbleKind::Sign ||
      kind == BubbleKind::Virus)
    points = 0;
  r.points = clampToInt(points);
  m.pendingScore = addPoints(m.pendingScore, r.points);
  return r;
}

RemovalScore scoreFall(RunModel& m, int kind, bool scored, float fallTotal) {
  RemovalScore r;
  if (kind == BubbleKind::Fragile) return r;
  // Uses the counter before it is raised, while the points use it after. With four falling bubbles
  // the delays are 0, 0.125, 0.25 and 0.375 s and the points 100, 200, 300 and 400 before the
  // multiplier.
  r.delay = fallTotal > 0 ? 0.5f / fallTotal * m.fallCounter : 0;
  m.fallCounter += 1;
  if (!scored) return r;
  r.points = clampToInt(static_cast<long long>(m.fallCounter * 100) * multiplier(m));
  m.pendingScore = addPoints(m.pendingScore, r.points);
  return r;
}

// ---- Combos, praise and the count-up -------------------------------------------

Praise checkCountForOnce(int n) {
  // Tested from the highest threshold down, so the first hit is the best praise: 22 bubbles give
  // Great.
  if (n >= 25) return Praise::Excellent;
  if (n >= 20) return Praise::Great;
  if (n >= 15) return Praise::Nice;
  if (n >= 10) return Praise::Good;
  return Praise::None;
}

// A combo of 2 gives 500, and from 7 on the value stays at 2000.
int comboNumber(int comboCount) { return clampToInt(std::min(comboCount * 300LL - 100, 2000LL)); }

ScoreCheck checkScore(RunModel& m) {
  ScoreCheck c;
  // pendingScore restarts with each shot, so a shot that earned nothing ends the combo here.
  if (m.pendingScore < 1) {
    m.comboCount = 0;
    return c;
  }
  if (!m.comboCounted) {
    m.comboCounted = true;
    m.comboCount = addPoints(m.comboCount, 1);
    c.showCombo = m.comboCount >= 2;
    c.putMark = m.level > 9;
  }
  c.comboCount = m.comboCount;
  c.comboNumber = comboNumber(m.comboCount);
  c.startCountUp = requestCountUp(m);
  return c;
}

CountStep addScoreAnim(RunModel& m) {
  CountStep s;
  s.score = m.score;
  if (!m.countingUp) {
    s.finished = true;
    return s;
  }
  // Points not counted yet join the count-up (or start it, from the score as
  // shown), which then takes its 20 steps over what is left to count.
  int fresh = m.pendingScore - m.countedScore;
  if (fresh > 0) {
    // While steps are left the new points extend the old target; otherwise they start from the
    // score as shown.
    m.scoreTarget = addPoints(m.scoreSteps > 0 ? m.scoreTarget : m.score, fresh);
    m.countedScore = m.pendingScore;
    m.scoreSteps = kCountUpSteps;
    // The division drops the remainder: 50 points give a step of 2, which adds up to 40 after 20
    // steps. The last step therefore sets score to scoreTarget.
    m.scoreStep = clampToInt((static_cast<long long>(m.scoreTarget) - m.score) / kCountUpSteps);
  }
  bool last = m.scoreSteps <= 1;
  m.scoreSteps -= 1;
  m.score = addPoints(m.score, m.scoreStep);
  s.score = m.score;
  if (!last) return s;

  m.score = m.scoreTarget;
  m.scoreSteps = 0;
  m.countingUp = false;
  s.score = m.score;
  s.finished = true;
  // The target is tested before the awaited failure, so a last shot that reaches it wins.
  // limitRewardOn keeps the bonus count-up from reporting the target again.
  if (m.targetNeed > 0 && m.score >= m.targetNeed && !m.limitRewardOn && !runOver(m)) {
    s.targetDone = true;
  } else if (m.failAwaited && !runOver(m)) {
    m.failAwaited = false;
    s.fail = true;
  }
  s.storeScore = m.gameState == GameState::Won;
  return s;
}

int showExtraMark(const RunModel& m, int oneOrTwo) {
  int k = m.targetNeed > 0 ? 1 : 0;
  // k is 1 for a multiplier mark, 2 for a five-seconds mark and 0 for none. A timed level with a
  // score target leaves the choice to oneOrTwo; a timed one without a target can only get seconds.
  if (m.limitType == LimitType::Time) k = k == 1 ? oneOrTwo : 2;
  int c = m.comboCount;
  if (k == 2 && c >= 5) return ExtraMark::Five;
  if (k == 1 && c >= 8) return ExtraMark::Treble;
  if (k == 1 && c >= 5) return ExtraMark::Double;
  return ExtraMark::None;
}

// ---- Rewards ---------------------------------------------------------------------

int rewardCoins(int variant) {
  if (variant == FragileVariant::Coin) return 1;
  if (variant == FragileVariant::Box) return 3;
  return 0;
}

int addCoinAnim(RunModel& m, int coins) {
  m.coinCount = addPoints(m.coinCount, coins);
  return m.coinCount;
}

// ---- The end of a run ------------------------------------------------------------

namespace {
// Shared by both ways to win. Unlike hitTheDead it leaves countingUp alone, so points still on
// their way reach the score.
WinPlan win(RunModel& m) {
  WinPlan w;
  if (!setGameState(m, GameState::Won)) return w;
  w.won = true;
  m.clockRunning = false;
  m.failAwaited = false;
  w.limitReward = hasLimit(m);
  return w;
}
}  // namespace

WinPlan targetDone(RunModel& m) { return win(m); }

WinPlan hitTheKey(RunModel& m) {
  WinPlan w = win(m);
  // With a limit the request is left to checkLimitReward, which adds the bonus to pendingScore
  // first.
  if (w.won && !w.limitReward) w.startCountUp = requestCountUp(m);
  return w;
}

LimitBonus checkLimitReward(RunModel& m) {
  LimitBonus b;
  long long left = std::max(m.limitLeft, 0);
  long long bonus = 0;
  if (m.limitType == LimitType::Shots) {
    // Grows with the square: 7 shots left give 4900, and 7 seconds in the branch below give 2450.
    bonus = left * left * 100;
    b.showLimit = true;
    b.limitLeft = m.limitLeft;
  } else if (m.limitType == LimitType::Time) {
    bonus = left * left * 50;
  }
  b.bonus = clampToInt(bonus);
  m.pendingScore = addPoints(m.pendingScore, b.bonus);
  b.startCountUp = requestCountUp(m);
  if (b.startCountUp) m.limitRewardOn = true;
  return b;
}

LevelCheck checkLevel(RunModel& m) {
  double p = 0;
  if (m.targetNeed > 0)
    p = static_cast<double>(m.score) / m.targetNeed * 100;
  else if (m.bubblesInPlay > 0)
    p = static_cast<double>(m.removedCount) / m.bubblesInPlay * 100;
  // A score beyond the target still reads as 100 percent, and a level with neither target nor
  // bubbles stays at 0.
  p = std::clamp(p, 0.0, 100.0);
  LevelCheck c;
  c.progress = static_cast<int>(p);
  m.progress = c.progress;
  if (m.bossPending && p >= 50) {
    // Cleared as the boss is reported, so later checks in this run do not bring it again;
    // startGame sets it anew.
    m.bossPending = false;
    c.bringBoss = true;
  }
  return c;
}

long long keyStarThreshold(int level, int basicScore) {
  // Percent rather than a fraction, so 10000 at 115 % is 11500 and not a hair less.
  int percent = level <= 2 ? 50 : level <= 5 ? 90 : level <= 14 ? 105 : level <= 29 ? 115 : 125;
  return static_cast<long long>(basicScore) * percent / 100;
}

int starRating(const RunModel& m) {
  long long score = m.score;
  if (m.targetNeed <= 0) {
    long long t = keyStarThreshold(m.level, m.basicScore);
    if (score > t) return 3;
    // Compares in whole numbers instead of multiplying by 0.6. With a threshold of 11500, more
    // than 6900 points give 2 stars.
    return score * 10 > t * 6 ? 2 : 1;
  }
  if (hasLimit(m)) {
    long long base = m.targetNeed;
    // Strictly more than 130 % of the target: for 10000, 13001 points give 3 stars and 13000 give
    // 2.
    if (score * 10 > base * 13) return 3;
    return score * 10 > base * 11 ? 2 : 1;
  }
  if (m.bubblesInPlay <= 0) return 1;
  // Without a limit, reaching the target with a smaller share of bubbles removed rates higher. For
  // a targetRatio of 0.8, a share below 0.6 gives 3 stars and below 0.72 gives 2; a ratio of 0
  // always ends at 1.
  double r = static_cast<double>(m.removedCount) / m.bubblesInPlay;
  double ratio = m.targetRatio;
  if (r < 0.75 * ratio) return 3;
  return r < 0.9 * ratio ? 2 : 1;
}

}  // namespace ScoreRules
