#pragma once
// The rules of a level run that are arithmetic on numbers: the run's state,
// the limit and its clock, the points of every removed bubble, the count-up
// into the score, combos and praise, rewards, the win, the limit bonus,
// progress, stars and what a win stores. The play scene keeps one RunModel,
// calls these functions where its own functions of the same names run, and
// turns what they return into labels, captions, sounds and animations. No
// function here touches a node, a timer or the progress store; what a run
// keeps there is RunStore's.
//
// Decisions that are ours:
// - Every point is counted into the score once. A count-up takes only the
//   points not counted yet (pendingScore - countedScore); points that arrive
//   while one runs join it, and firing the next shot does not cut it short.
// - The combo counts a shot once: a second checkScore in the same shot (a
//   pet's removal) only counts up its new points.
// - The limit's failure check waits for a running count-up: when the count-up
//   ends without a win, it reports the failure then. While the limit is used
//   up, no shot may be fired, so the wait never grants an extra shot.
// - Won and failed are final: a win never turns into a failure (limit, death
//   sign, timer bubble) nor the other way round.
//
// How the scene calls it (GameMain functions -> ScoreRules). The scene's
// gameState is model.gameState; gameOver hands it to the result dialog.
//   restart/startGame: startGame(model, setup) once the level record is read;
//     readyGoDelay(g, rowMax) for the "Ready"/"Go" animation.
//   menuPause/resume: nothing here; pass bIsPause to shotBubble.
//   timeStart (end of "Go"): if timeStart(model), schedule countDown every 1 s.
//   countDown: t = countDown(model); show t.limitLeft; t.stopClock: unschedule;
//     t.failCheck: after kLimitFailDelay s, switch on limitCheck(model):
//     Fail: hitTheDead + showFail; Wait: nothing now (see addScoreAnim); None: nothing.
//   readyToDrop: readyToDrop(model) before the first readyToShot.
//   readyToShot: l = readyToShot(model); if !l.loaded keep the launcher empty;
//     l.limit as after countDown.
//   shotBubble: if !shotBubble(model, bIsPause) refuse the shot.
//   fireball button / pet check: useFireball, beginPetCheck, endPetCheck
//     (a pet's hand-over then finds the state ready already).
//   removeBubbleAnim: r = scoreRemoval(model, kind, extra, isMatch, clearTotal);
//     float r.points (if > 0) after r.delay; r.timeAdded: show limitLeft.
//   fallBubbleAnim: r = scoreFall(model, kind, scored, fallTotal) likewise.
//     A coin or box that faded away: removedCount += 1, fallCounter = 0, then
//     its unscored fall as any other, and checkLevel.
//   addRate (matched or steel-hit bubbles): addRate(model, kind, extra).
//   a pet's removal: addTime(model, kind, extra) (no points).
//   after the landing: removedCount += fallen; checkLevel(model): currProgress
//     = its progress, bringBoss: initBoss; checkCountForOnce(n): the scene's
//     caption and sound for that praise;
//     c = checkScore(model): c.showCombo with c.comboCount and c.comboNumber;
//     c.startCountUp: schedule addScoreAnim every kCountUpInterval s;
//     c.putMark: showExtra with showExtraMark(model, random 1 or 2).
//   addScoreAnim: s = addScoreAnim(model); show Helper::getScore(s.score);
//     s.finished: unschedule; s.storeScore: RunStore::storeScore(model);
//     s.targetDone: GameMain::targetDone; s.fail: hitTheDead + showFail.
//   targetDone / hitTheKey: w = targetDone(model) / hitTheKey(model); stop if
//     !w.won; stop every timer; w.limitReward: checkLimitReward; else
//     (hitTheKey: w.startCountUp schedules the count-up again) and after
//     kResultDelay s checkStar + gameOver; RunStore::storeScore(model), RunStore::setData(model.level).
//   checkLimitReward: b = checkLimitReward(model); b.showLimit: show limitLeft;
//     b.bonus > 0: the rising number; b.startCountUp: schedule the count-up;
//     RunStore::storeScore(model); after kResultDelay s checkStar + gameOver.
//   checkStar: currStar = RunStore::checkStar(model) (stores a better rating).
//   the result dialog of a win: RunStore::storeWinReward(level, currStar, score).
//   hitTheDead (dead line, death sign, timer bubble, limit): if
//     !hitTheDead(model) do nothing (the run is already over).
//   getRewardAnim / addCoinAnim: rewardCoins(variant) coins fly to the
//     counter, then RunStore::addCoins(model, coins) gives the label value.
//   updateCoin: RunStore::updateCoin(model).
#include "board/BubbleKinds.h"
#include "board/Grid.h"

namespace GameState {
inline constexpr int Won = 0;
inline constexpr int Failed = 1;
inline constexpr int Flying = 2;
inline constexpr int Ready = 3;
inline constexpr int Fireball = 4;
inline constexpr int PetCheck = 5;
}  // namespace GameState

namespace LimitType {
inline constexpr int None = 0;
inline constexpr int Time = 1;   // seconds
inline constexpr int Shots = 2;
}  // namespace LimitType

// Everything of a run that the rules read and change.
struct RunModel {
  // The level, from its record.
  int level = 1;
  int targetNeed = 0;      // 0 or less: hit the key
  int basicScore = 0;
  float targetRatio = 0;   // targetNeed / basicScore, for a score target
  int limitType = LimitType::None;
  int limitLeft = 0;       // seconds or shots left
  bool bossPending = false;

  int gameState = GameState::Ready;
  bool clockRunning = false;   // the 1-second clock of a time limit
  bool limitExpired = false;   // limitLeft ran out this run
  bool failAwaited = false;    // the limit's failure waits for the count-up

  // Counters of the run.
  int bubblesInPlay = 0;
  float removedCount = 0;
  int comboCount = 0;
  int coinCount = 0;           // the player's coins, as shown
  int progress = 0;            // percent, 0 to 100

  // Points.
  int score = 0;               // as shown
  int pendingScore = 0;        // earned since the shot was fired
  int countedScore = 0;        // the part of pendingScore already put into a count-up
  int scoreTarget = 0;         // what score ends at when the count-up is over
  int scoreSteps = 0;          // steps left in the count-up
  int scoreStep = 0;           // what each step adds
  bool countingUp = false;
  bool limitRewardOn = false;  // the limit bonus is being counted

  // Counters of one shot.
  bool comboCounted = false;   // checkScore has counted this shot for the combo
  float clearCounter = 0;
  float fallCounter = 0;
  int doubleCount = 0;         // since the bubble was loaded
  int trebleCount = 0;
};

// What a level brings to a run. limitLeft is already scaled by level
// (DataManager::getTargetLimit).
struct LevelSetup {
  int level = 1;
  int limitType = LimitType::None;
  int limitLeft = 0;
  int targetNeed = 0;
  int basicScore = 0;
};

namespace ScoreRules {

inline constexpr int kCountUpSteps = 20;
inline constexpr float kCountUpInterval = 0.01f;
inline constexpr float kLimitFailDelay = 0.1f;  // after the limit ran out
inline constexpr float kResultDelay = 2.5f;     // from the win to the stars and the result
inline constexpr float kGoAfterReady = 0.75f;   // "Go" starts this long after "Ready"
inline constexpr float kCaptionTime = 1.0f;     // each of "Ready" and "Go": grow, shrink

// ---- The run and its states ----------------------------------------------------

bool hasLimit(const RunModel& m);
// Levels 3, 10, 15, 20, ...: every multiple of 5 but 5, and 3.
bool hasBoss(int level);
// A new run: every counter of the run back to zero, the level's target and
// limit, state ready. coinCount is kept (it is the player's).
void startGame(RunModel& m, const LevelSetup& setup);
// Whether the state may go from `from` to `to`: ready to flying, fireball,
// pet check; flying, fireball and pet check back to ready; fireball stays
// fireball while it flies; any running state to won or failed; nothing
// leaves won or failed.
bool transitionAllowed(int from, int to);
// Moves to `to` when allowed; false (and nothing changes) otherwise.
bool setGameState(RunModel& m, int to);
// Whether a shot may be fired now: ready or fireball, not paused, and the
// limit not used up.
bool canShoot(const RunModel& m, bool paused);
// A shot leaves the launcher: flying (fireball mode stays), the shot's
// counters start again, one more bubble in play. False: refused, nothing changes.
bool shotBubble(RunModel& m, bool paused);
bool useFireball(RunModel& m);     // ready -> fireball
bool beginPetCheck(RunModel& m);   // ready -> pet check
void endPetCheck(RunModel& m);     // pet check -> ready (a run that ended meanwhile stays ended)

// ---- The limit and the clock ---------------------------------------------------

// Delay of the "Ready"/"Go" animation after the opening rise of a board of
// rowMax rows starts (never negative).
float readyGoDelay(const BoardGeometry& g, int rowMax);
// When the clock starts, counted from the same moment: when "Go" is done.
float clockStartDelay(const BoardGeometry& g, int rowMax);
// At the end of "Go": whether to schedule countDown every second (time limits only).
bool timeStart(RunModel& m);

struct LimitTick {
  bool changed = false;    // show limitLeft in the limit label
  int limitLeft = 0;
  bool stopClock = false;  // unschedule the 1-second clock
  bool failCheck = false;  // call limitCheck kLimitFailDelay s from now
};
// One second, or one shot, taken from the limit. It never goes below 0.
LimitTick countDown(RunModel& m);
// The first load of a run gives back the shot that load takes (shot limits).
void readyToDrop(RunModel& m);

struct Load {
  bool loaded = false;  // false: the run is over, no bubble is loaded
  LimitTick limit;
};
// The next bubble goes into the launcher: ready, multiplier marks counted
// afresh, and on a shot limit one shot taken.
Load readyToShot(RunModel& m);

enum class LimitVerdict {
  None,  // the run is already over (won or failed): nothing
  Fail,  // the run fails now: hitTheDead, then showFail
  Wait,  // a count-up is running: its end decides (CountStep::fail)
};
LimitVerdict limitCheck(RunModel& m);
// The run is lost: failed, clock and count-up stopped (the score keeps the
// value it reached). False when the run was already over: nothing happens.
bool hitTheDead(RunModel& m);

// ---- Points of removed bubbles -------------------------------------------------

// 3 x trebles + 2 x doubles, at least 1.
int multiplier(const RunModel& m);
// A multiplier mark of a bubble matched or hit by a steel ball.
void addRate(RunModel& m, int kind, int extra);
// A five-seconds mark on a time-limited level adds 5 seconds (not once the
// time has run out). True when limitLeft changed.
bool addTime(RunModel& m, int kind, int extra);

struct RemovalScore {
  int points = 0;          // added to pendingScore; shown when above 0
  float delay = 0;         // before the pop and the floating number
  bool timeAdded = false;  // show limitLeft
};
// A bubble removed with the clear list (isMatch) or by a steel ball or as a
// virus beside a popped bubble (not a match). clearTotal: size of the clear
// list. Bombs, fireballs, signs and viruses give no points; air-type bubbles
// are popped elsewhere and count nothing here.
RemovalScore scoreRemoval(RunModel& m, int kind, int extra, bool isMatch, float clearTotal);
// A falling bubble; unscored falls (a faded coin) still advance the order.
// Air-type bubbles pop instead of falling and count nothing.
RemovalScore scoreFall(RunModel& m, int kind, bool scored, float fallTotal);

// ---- Combos, praise and the count-up -------------------------------------------

enum class Praise { None, Good, Nice, Great, Excellent };
// The praise for n bubbles removed by one shot (cleared and fallen).
Praise checkCountForOnce(int n);

// The number shown under the combo count (not added to the score).
int comboNumber(int comboCount);

struct ScoreCheck {
  bool showCombo = false;
  int comboCount = 0;
  int comboNumber = 0;
  bool startCountUp = false;  // schedule addScoreAnim (no harm if it runs already)
  bool putMark = false;       // showExtra (levels above 9)
};
ScoreCheck checkScore(RunModel& m);

struct CountStep {
  int score = 0;            // show it
  bool finished = false;    // unschedule the count-up
  bool targetDone = false;  // the score target is reached: targetDone
  bool storeScore = false;  // the run is won: storeScore
  bool fail = false;        // an awaited limit failure: hitTheDead, then showFail
};
// One step of the count-up. Called while not counting it changes nothing and
// reports finished.
CountStep addScoreAnim(RunModel& m);

// The multiplier mark showExtra puts (ExtraMark), or ExtraMark::None.
// oneOrTwo: a random 1 or 2, drawn by the caller on time-limited score levels.
int showExtraMark(const RunModel& m, int oneOrTwo);

// ---- Rewards ---------------------------------------------------------------------

// Coins of an air-type bubble's variant: coin 1, treasure box 3, none else.
int rewardCoins(int variant);
// Coins reach the counter: coinCount grows. Returns coinCount.
int addCoinAnim(RunModel& m, int coins);

// ---- The end of a run ------------------------------------------------------------

struct WinPlan {
  bool won = false;            // false: the run was already over, nothing to do
  bool limitReward = false;    // checkLimitReward next; else the stars after kResultDelay
  bool startCountUp = false;   // hitTheKey without a limit: count up the shot's points
};
// The score target is reached (from the count-up).
WinPlan targetDone(RunModel& m);
// The key is hit.
WinPlan hitTheKey(RunModel& m);

struct LimitBonus {
  int bonus = 0;             // shots left squared x 100, seconds left squared x 50
  bool showLimit = false;    // shot limit: show limitLeft first
  int limitLeft = 0;
  bool startCountUp = false;
};
// The bonus for what is left of the limit, into pendingScore.
LimitBonus checkLimitReward(RunModel& m);

struct LevelCheck {
  int progress = 0;        // currProgress
  bool bringBoss = false;  // initBoss now
};
LevelCheck checkLevel(RunModel& m);

// Points above which a key level gives 3 stars (2 stars above 0.6 of it).
long long keyStarThreshold(int level, int basicScore);
// The stars of a won run, 1 to 3.
int starRating(const RunModel& m);

}  // namespace ScoreRules
