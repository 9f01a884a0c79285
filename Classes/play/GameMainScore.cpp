// Points, the count-up, combos, praise, rewards, the wins, the limit bonus,
// progress, stars and unlocks. The arithmetic is ScoreRules'; this file turns
// its answers into timers, labels, captions, sounds and flying rewards.
#include <algorithm>
#include "data/DataManager.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/input/Input.h"
#include "play/GameMain.h"
#include "play/RunStore.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {

// Points travel from checkScore through a repeating timer to addScoreAnim, which updates the label
// and acts on a win or a loss that the rules report. Both ways of winning, targetDone and keyWon,
// end in one delayed timer that works out the stars and then opens the result. `run` is the state
// shared with the rules and with RunStore, which does the storing. stopForWin drops the scene's
// timers, so the count-up of a bonus and the result have to be scheduled after it.
constexpr const char* kResultTimer = "checkStar";

// The count-up of the points not counted yet, one step every 0.01 s.
void startCountUp(GameMain* g) {
  // The lambda holds a bare pointer to the scene, but the timer sits on that same scene and goes
  // with its other timers in onExit.
  g->schedule(GameMain::kCountUpTimer, ScoreRules::kCountUpInterval, [g](float) { g->addScoreAnim(); });
}

// The stars and the result, a while after the win.
void scheduleResult(GameMain* g) {
  g->scheduleOnce(kResultTimer, ScoreRules::kResultDelay, [g](float) {
    // The stars come first, so currStar already belongs to this run when gameOver creates the
    // dialog.
    g->checkStar();
    g->gameOver();
  });
}

// The caption and the sound of a praise; nothing for none.
const std::string& praiseCaption(ScoreRules::Praise p) {
  // Static because a reference is returned: a local string would be gone before the caller reads
  // it.
  static const std::string none;
  switch (p) {
    case ScoreRules::Praise::Good: return TXT_GOOD;
    case ScoreRules::Praise::Nice: return TXT_NICE;
    case ScoreRules::Praise::Great: return TXT_GREAT;
    case ScoreRules::Praise::Excellent: return TXT_EXCELLENT;
    default: return none;
  }
}

// Covers the same cases as praiseCaption; a praise added to only one of them would lose its
// caption or its sound to the empty default.
const std::string& praiseSound(ScoreRules::Praise p) {
  static const std::string none;
  switch (p) {
    case ScoreRules::Praise::Good: return AUDIOS_GOOD;
    case ScoreRules::Praise::Nice: return AUDIOS_NICE;
    case ScoreRules::Praise::Great: return AUDIOS_COOL;
    case ScoreRules::Praise::Excellent: return AUDIOS_EXCELLENT;
    default: return none;
  }
}

eng::CharMapLabel* scoreDigits(const std::string& text) {
  return eng::CharMapLabel::create(text, SCORE_FNT.file, SCORE_FNT.cellWidth, SCORE_FNT.cellHeight, SCORE_FNT.first);
}

}  // namespace

void GameMain::addRate(const BoardCell& bubble) { ScoreRules::addRate(run, bubble.kind, bubble.extra); }

void GameMain::addTime(const Bubble* b) {
  if (ScoreRules::addTime(run, b->getBubbleType(), b->getExtra())) showLimit(run.limitLeft);
}

void GameMain::checkScore() {
  const ScoreRules::ScoreCheck c = ScoreRules::checkScore(run);
  if (c.showCombo) showCombo(c.comboCount, c.comboNumber);
  // Another shot may score while an earlier count-up still runs; that timer is left alone instead
  // of being started anew.
  if (c.startCountUp && !isScheduled(kCountUpTimer)) startCountUp(this);
  if (c.putMark) showExtra();
}

void GameMain::addScoreAnim() {
  const ScoreRules::CountStep s = ScoreRules::addScoreAnim(run);
  if (scoreLabel) scoreLabel->setString(Helper::getScore(s.score));
  if (s.finished) {
    // Has to come before targetDone below: checkLimitReward may start this same timer again for
    // the bonus, and a later unschedule would stop that one.
    unschedule(kCountUpTimer);
    // A score target's progress is the score, which only now has all of the shot's points.
    if (run.targetNeed > 0) checkLevel();
  }
  if (s.storeScore) RunStore::storeScore(run);
  if (s.targetDone) targetDone();
  // The limit check leaves the verdict to a running count-up, so a loss can also be carried out
  // here. hitTheDead goes first, because showFail does nothing unless the state is Failed.
  if (s.fail) {
    hitTheDead();
    showFail();
  }
}

void GameMain::checkCountForOnce(int n) {
  const ScoreRules::Praise p = ScoreRules::checkCountForOnce(n);
  if (p == ScoreRules::Praise::None) return;
  showTxt(praiseCaption(p), false);
  playSound(praiseSound(p));
}

// Builds the pieces without adding them, measures them at full size, asks for free room, and only
// then either shows them all shifted alike or queues the whole call.
void GameMain::showCombo(int count, int number) {
  const float s = SCALE_FACTOR;
  eng::Vec2 at = landingPoint;
  std::vector<std::pair<eng::Node*, std::pair<float, float>>> pieces;
  if (eng::Sprite* image = eng::Sprite::create(TXT_COMBO)) {
    // Lowered by half the height the image settles at (scale 1.2 * s), so its top edge meets the
    // landing point: an image 100 high at s = 1 goes down by 60.
    at.y -= image->getContentSize().height * 1.2f * s / 2;
    image->setAnchorPoint({1.0f, 0.5f});
    pieces.push_back({image, {1.5f * s, 1.2f * s}});
  }
  // '/' comes right before '0' in ASCII, so it takes the cell ahead of the digits; a count of 3 is
  // written "/3".
  auto* digits = eng::CharMapLabel::create("/" + std::to_string(count), COMBO_FNT.file, COMBO_FNT.cellWidth, COMBO_FNT.cellHeight, COMBO_FNT.first);
  digits->setAnchorPoint({0.0f, 0.5f});
  pieces.push_back({digits, {0.69f * s, 0.552f * s}});
  auto* points = scoreDigits(std::to_string(number));
  points->setAnchorPoint({0.5f, 1.7f});
  pieces.push_back({points, {0.414f * s, 0.322f * s}});

  // The three together at their largest, and the rise they make while fading:
  // moved up or down as a whole when a caption showing or the banner holds that room.
  eng::Rect room;
  // The first box is taken as it is; joining it to the empty rectangle would stretch the room to
  // the origin.
  bool first = true;
  for (auto& [node, sizes] : pieces) {
    node->setPosition(at);
    node->setScale(sizes.first);
    const eng::Rect r = node->getBoundingBox();
    if (first) {
      room = r;
      first = false;
      continue;
    }
    const float x0 = std::min(room.minX(), r.minX()), y0 = std::min(room.minY(), r.minY());
    const float x1 = std::max(room.maxX(), r.maxX()), y1 = std::max(room.maxY(), r.maxY());
    room = {x0, y0, x1 - x0, y1 - y0};
  }
  // The same 20 * s as the moveBy below; the two have to change together.
  room.size.height += 20 * s;
  const std::optional<float> place = clearShift(room);
  if (!place) {
    // Shown once a caption showing has gone, at the same landing point (the
    // pieces made here, never added, go at the end of the frame).
    const eng::Vec2 landed = landingPoint;
    // The values are copied because landingPoint may belong to a later shot by the time this runs.
    // restart() empties the queue, so a waiting combo does not show up in the next run.
    waitingCaptions.push_back([this, count, number, landed] {
      landingPoint = landed;
      showCombo(count, number);
    });
    return;
  }
  const float dy = *place;
  // One hold covers all the pieces. It is kept under the first, which is the digits when the image
  // could not be made.
  eng::Node* lead = pieces.front().first;
  holdCaption(lead, {room.origin.x, room.origin.y + dy, room.size.width, room.size.height}, TXT_COMBO);
  for (auto& [node, sizes] : pieces) {
    node->setPosition(at.x, at.y + dy);
    node->setScale(0);
    addChild(node, 14);
    // The sequences are equally long, 0.25 + 0.25 + 1 s, so the lead's callback frees the room
    // when all have faded; the others get an empty delay in its place.
    eng::ActionPtr last = node == lead ? eng::callFunc([this, lead] { dropCaption(lead); }) : eng::delay(0);
    node->runAction(eng::sequence(eng::scaleTo(0.25f, sizes.first), eng::scaleTo(0.25f, sizes.second),
                                  eng::spawn(eng::fadeOut(1.0f), eng::moveBy(1.0f, {0, 20 * s})), std::move(last),
                                  eng::removeSelf()));
  }
}

void GameMain::checkLevel() {
  const ScoreRules::LevelCheck c = ScoreRules::checkLevel(run);
  currProgress = c.progress;
  if (c.bringBoss) {
    boss.initBoss();
    // initBoss may leave no boss present, and then the tutorial is not told of one.
    if (boss.isPresent()) tutor.bossCameIn(run.level);
  }
}

// ---- rewards -------------------------------------------------------------------------

void GameMain::getRewardAnim(int variant, eng::Vec2 position) {
  const float s = SCALE_FACTOR;
  if (variant == FragileVariant::Key) {
    if (auto* burst = eng::ParticleSystem::create(KEY_EXPLOSION_PLIST)) {
      burst->setAutoRemoveOnFinish(true);
      burst->setScale(s);
      burst->setPosition(position);
      addChild(burst, 4);
    }
    if (eng::Sprite* key = eng::Sprite::create(GAMEMAIN_KEY)) {
      key->setPosition(position);
      addChild(key, 9);
      key->runAction(eng::sequence(eng::spawn(eng::scaleTo(1.0f, 5.0f), eng::rotateTo(1.0f, 270.0f), eng::fadeOut(1.0f)),
                                   eng::removeSelf()));
    }
    return;
  }
  const int coins = ScoreRules::rewardCoins(variant);
  if (coins <= 0) return;
  playSound(AUDIOS_HIT_COIN);
  eng::Sprite* reward = eng::Sprite::create(variant == FragileVariant::Box ? GAMEMAIN_BOX : GAMEMAIN_COIN);
  // An empty sprite still flies when the picture fails to load, since the coins are credited by
  // the callback at the end of its actions.
  if (!reward) reward = eng::Sprite::create();
  reward->setPosition(position);
  addChild(reward, 9);
  const eng::Vec2 counter{160 * s + static_cast<float>(OFFSET_X), static_cast<float>(winSize_Height) - 60 * s};
  const eng::Vec2 d = counter - position;
  const float r = static_cast<float>(Helper::getRandomNumber(2, 3));
  // The points are offsets from the start, and r varies the height of the curve. For d = (-200,
  // 600), r = 2 gives (-100, 300) and (-200, 600), while r = 3 gives (-100, 200) and (-200, 400).
  reward->runAction(eng::sequence(eng::bezierBy(0.75f, {d.x / 2, d.y / r}, {d.x, 2 * d.y / r}, d),
                                  eng::fadeOut(0.25f), eng::callFunc([this, reward, coins] { addCoinAnim(reward, coins); }),
                                  eng::removeSelf()));
}

void GameMain::addCoinAnim(eng::Node*, int coins) {
  playSound(AUDIOS_GET_COIN);
  const int shown = RunStore::addCoins(run, coins);
  if (coinLabel) coinLabel->setString(Helper::integerToString(shown));
}

void GameMain::updateCoin() {
  RunStore::updateCoin(run);
  if (coinLabel) coinLabel->setString(Helper::integerToString(run.coinCount));
}

// ---- the wins ------------------------------------------------------------------------

void GameMain::stopForWin() {
  if (keyListener) keyListener->setEnabled(false);
  deadLine->stopAllActions();
  playSound(AUDIOS_HIT_KEY);
  // A shot still in flight lands; only the timers stop.
  unscheduleAllTimers();
  // The bubbles are timed on the background node, which the scene's unscheduleAllTimers does not
  // cover.
  stopRiseBubbles();
  boss.bossDead();
}

void GameMain::targetDone() {
  const ScoreRules::WinPlan w = ScoreRules::targetDone(run);
  if (!w.won) return;
  stopForWin();
  showTxt(TXT_TARGETDONE, true);
  // checkLimitReward schedules the result itself, so either branch does it once.
  if (w.limitReward) checkLimitReward();
  else scheduleResult(this);
  RunStore::storeScore(run);
  setData();
}

void GameMain::keyWon() {
  const ScoreRules::WinPlan w = ScoreRules::hitTheKey(run);
  if (!w.won) return;
  checkLevel();  // the whole board has fallen
  if (w.limitReward) {
    checkLimitReward();
  } else {
    if (w.startCountUp) startCountUp(this);
    scheduleResult(this);
  }
  setData();
}

void GameMain::checkLimitReward() {
  const ScoreRules::LimitBonus b = ScoreRules::checkLimitReward(run);
  if (b.showLimit) showLimit(b.limitLeft);
  if (b.bonus > 0) {
    auto* number = scoreDigits(std::to_string(b.bonus));
    number->setAnchorPoint({0.5f, 0.5f});
    number->setScale(0.48f * SCALE_FACTOR);
    number->setPosition(limitPoint);
    addChild(number, 18);
    number->runAction(eng::sequence(eng::moveBy(1.0f, {0, 300 * SCALE_FACTOR}), eng::fadeOut(0.5f), eng::removeSelf()));
  }
  if (b.startCountUp && !isScheduled(kCountUpTimer)) startCountUp(this);
  RunStore::storeScore(run);
  // The delay counts from here, not from the end of the count-up.
  scheduleResult(this);
}

void GameMain::checkStar() { currStar = RunStore::checkStar(run); }

void GameMain::setData() { RunStore::setData(run.level); }
