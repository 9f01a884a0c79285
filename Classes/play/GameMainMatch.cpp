// Matching, clearing and falling.
#include <algorithm>
#include <cmath>

#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/ParticleSystem.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {

// Bubbles cut loose by one shot that make a fall worth a jolt.
constexpr size_t kBigFall = 10;

// Handed to BoardRules::getClearList as a function, so the board rules take their random direction
// from here.
int drawLaserDirection() { return Helper::getRandomNumber(0, 6); }

}  // namespace

// Resolves one landed shot. The links of the previous search are dropped first, then the clear
// list is worked out, counted and finally taken off the board.
void GameMain::matchBubbles(Bubble* shot) {
  allUnlink();
  const std::vector<RowCol> list = getClearList(shot);
  if (list.size() > 2 && dropMode == 0) riseUpForType(2);
  // Counted before checkLevel, so that the level check already sees this shot's bubbles.
  run.removedCount += static_cast<float>(list.size());
  checkLevel();
  clearUpBubbles(list);
}

// Does more than list cells: it also rates them and plays the splits, dyes and laser beams the
// rules report. Call it once per shot, since a second call would repeat these effects.
std::vector<RowCol> GameMain::getClearList(Bubble* shot) {
  // Reset ahead of the early return, so checkMark cannot read the count of an earlier shot.
  clearCount = 0;
  if (!shot || shot->getRowIndex() < 0) return {};
  const RowCol cell{shot->getRowIndex(), shot->getColumnIndex()};
  BoardRules::MatchOutcome out = BoardRules::getClearList(board, cell, drawLaserDirection);
  for (RowCol rc : out.rated) {
    if (const BoardCell* c = board.at(rc)) addRate(*c);
  }
  for (const BoardRules::SplitOutcome& split : out.splits) showSplit(split);
  for (const BoardRules::DyeOutcome& dye : out.dyes) showDye(dye);
  for (const BoardRules::LaserShot& beam : out.beams) laserAnim(beam);
  // A negative value means no sign was touched, and an earlier touchedSign is then kept.
  if (out.touchedSign >= 0) touchedSign = out.touchedSign;
  clearCount = static_cast<int>(out.clearList.size());
  return out.clearList;
}

void GameMain::allUnlink() { board.allUnlink(); }

void GameMain::clearUpBubbles(const std::vector<RowCol>& list) {
  // Set before the loop, because removeBubbleAnim passes it to the scoring of each bubble.
  clearTotal = static_cast<float>(list.size());
  const BoardRules::ClearOutcome out = BoardRules::clearUpBubbles(board, list);
  for (const BoardRules::Removal& r : out.removals) {
    // The sprite leaves the grid here but lives on until its animation removes it.
    Bubble* b = detachBubble(r.cell);
    if (!b) continue;
    switch (r.way) {
      case BoardRules::RemovalWay::Explosion:
        explosionCentre = b->getPosition();
        explosionAnim(explosionCentre);
        removeBubbleAnim(b, true);
        break;
      case BoardRules::RemovalWay::Fragile:
        if (r.bubble.color != FragileVariant::Air) getRewardAnim(r.bubble.color, b->getPosition());
        removeAirAnim(b, true);
        break;
      case BoardRules::RemovalWay::Virus:
        removeBubbleAnim(b, false);
        break;
      case BoardRules::RemovalWay::Match:
        removeBubbleAnim(b, true);
        break;
    }
  }
  // Left until the loop is done: hitTheKey makes further bubbles fall, and those cleared above
  // must be off the board by then.
  if (out.keyHit) hitTheKey();
}

// The number stays hidden for wait, climbs 20 units in rise seconds, then climbs to 40 while
// fading. With rise 1.0 and fade 0.5 it is invisible 1.5 s after the wait and removed after 2 s.
void GameMain::showScoreNumber(eng::Vec2 at, int points, float scale, float wait, float rise, float fade) {
  auto* label = eng::CharMapLabel::create(std::to_string(points), SCORE_FNT.file, SCORE_FNT.cellWidth, SCORE_FNT.cellHeight, SCORE_FNT.first);
  label->setPosition(at);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setScale(scale * SCALE_FACTOR);
  label->setVisible(false);
  addChild(label, 7);
  const eng::Vec2 top = at + eng::Vec2{0, 40 * SCALE_FACTOR};
  label->runAction(eng::sequence(eng::delay(wait), eng::show(), eng::moveBy(rise, {0, 20 * SCALE_FACTOR}),
                                 eng::spawn(eng::fadeOut(fade), eng::moveTo(rise, top)), eng::removeSelf()));
}

// Scores the bubble and fades it out. isMatch goes into the scoring and also picks the slower
// fade, 0.25 s against 0.05 s.
void GameMain::removeBubbleAnim(Bubble* b, bool isMatch) {
  const int kind = b->getBubbleType();
  const ScoreRules::RemovalScore r = ScoreRules::scoreRemoval(run, kind, b->getExtra(), isMatch, clearTotal);
  // Scoring can add to the limit in run, so the counter on screen is refreshed at once.
  if (r.timeAdded) showLimit(run.limitLeft);
  const int points = r.points;
  float wait = r.delay;
  float fade = isMatch ? 0.25f : 0.05f;
  const eng::Vec2 at = b->getPosition();
  if (kind == BubbleKind::Sign) {
    auto* flower = eng::ParticleFlower::create();
    flower->setTexture(FIRE_PNG);
    flower->setLife(1);
    flower->setLifeVar(1);
    flower->setTotalParticles(10);
    flower->setDuration(0.5f);
    flower->setAutoRemoveOnFinish(true);
    flower->setScale(SCALE_FACTOR);
    flower->setPosition(at);
    addChild(flower, 2);
    fade = 0.05f;
  }

  // The bubble is removed at the end of this sequence, so no caller may rely on the pointer after
  // that.
  b->runAction(eng::sequence(eng::delay(wait), eng::callFunc([this] { burst(); }), eng::fadeOut(fade),
                             eng::callFunc([this, b] { removeBubble(b); })));
  if (points >= 1) {
    showScoreNumber(at, points, 0.23f, wait, 1.0f, 0.5f);
    if (auto* sparks = eng::ParticleSystem::create(BURST_PLIST)) {
      sparks->setAutoRemoveOnFinish(true);
      sparks->setScale(SCALE_FACTOR);
      sparks->setPosition(at);
      addChild(sparks, 4);
    }
  }
}

std::vector<RowCol> GameMain::getFallList() { return BoardRules::getFallList(board); }

// Sends each listed bubble down in one of three ways: the full-screen fall of a lost run, the
// burst of a fragile bubble, or the ordinary scored or unscored fall. Cells without a sprite are
// skipped.
void GameMain::fallBubbles(const std::vector<RowCol>& list, bool scored) {
  // Needed before the loop, since fallBubbleAnim scores each bubble by the size of the whole fall.
  fallTotal = static_cast<float>(list.size());
  // A big fall is felt: the board's weight gives way with a jolt.
  if (scored && list.size() >= kBigFall) shakeScreen(5 * SCALE_FACTOR);
  for (RowCol rc : list) {
    Bubble* b = bubbleAt(rc);
    if (!b) continue;
    b->stopAnim();
    if (run.gameState == GameState::Failed) {
      fallFullScreenAnim(b);
    } else if (isFragile(b->getBubbleType())) {
      if (b->getBubbleColor() != FragileVariant::Air) getRewardAnim(b->getBubbleColor(), b->getPosition());
      // Passing true makes removeAirAnim return before it looks for further falls, which would
      // call this method again from inside the loop.
      removeAirAnim(b, true);
    } else {
      fallBubbleAnim(b, scored);
    }
    // Works by cell, not by sprite, because removeAirAnim has already called removeBubble on a
    // fragile one.
    takeBubble(rc);
  }
  // endFallTime has been raised by every full-screen fall above, so gameOver waits for the
  // slowest.
  if (run.gameState == GameState::Failed) scheduleOnce("gameOver", endFallTime, [this](float) { gameOver(); });
}

void GameMain::fallBubbleAnim(Bubble* b, bool scored) {
  const ScoreRules::RemovalScore r = ScoreRules::scoreFall(run, b->getBubbleType(), scored, fallTotal);
  const float wait = r.delay;
  // The hop has no net movement, so the bubble fades in place and the score number rises from the
  // same spot.
  b->runAction(eng::sequence(eng::delay(wait),
                             eng::spawn(eng::jumpBy(0.5f, {0, 0}, 20 * SCALE_FACTOR, 1), eng::fadeOut(0.5f)),
                             eng::callFunc([this] { burst(); }), eng::callFunc([this, b] { removeBubble(b); })));
  if (r.points > 0) showScoreNumber(b->getPosition(), r.points, 0.24f, wait, 0.75f, 0.75f);
}

// Drops a bubble to the launcher's level after a lost run. The random r from 1 to 10 staggers the
// start by 0.05 to 0.5 s and also varies the speed.
void GameMain::fallFullScreenAnim(Bubble* b) {
  const int r = Helper::getRandomNumber(1, 10);
  const float radius = BUBBLE_RADIUS;
  const eng::Vec2 from = b->getPosition();
  const float floor = launcherPoint.y + radius;
  const float h = from.y - launcherPoint.y + radius;
  // Time grows with height, and r shortens it most in low-numbered rows. For a height of 20 radii
  // and r = 10, row 0 takes 2.5 - 1.0 = 1.5 s and row 4 takes 2.5 - 0.2 = 2.3 s.
  const float duration =
      h / (20 * radius) * (2.5f - static_cast<float>(r) / static_cast<float>(b->getRowIndex() + 1) * 0.1f);
  const float wait = static_cast<float>(r) * 0.05f;
  b->runAction(eng::waitThenEaseBackInMoveTo(wait, duration, {from.x, floor}, [this, b] {
    burst();
    removeBubble(b);
  }));
  if (auto* air = eng::ParticleSystem::create(AIR_PLIST)) {
    const int col = b->getColumnIndex();
    float lift = 0;
    // The puff sits higher near the sides: a full radius in the outermost columns, half a radius
    // in the next ones.
    if (col == 0 || col == BOARD_COLS - 1) lift = radius;
    if (col == 1 || col == BOARD_COLS - 2) lift = radius / 2;
    air->setPosition(from.x, floor + lift);
    air->setScale(SCALE_FACTOR);
    air->setVisible(false);
    // Kept stopped and hidden until the bubble lands, when resetSystem starts it from the
    // beginning.
    air->stopSystem();
    addChild(air, 4);
    air->runAction(eng::sequence(eng::delay(wait + duration), eng::callFunc([air] {
                                   air->setVisible(true);
                                   air->resetSystem();
                                 }),
                                 eng::delay(1.0f), eng::removeSelf()));
  }
  // Covers the start delay, the fall and the puff's last second. With r = 10 and a 2 s fall it
  // gives 4 s, while the bubble lands at 2.5 s and the puff goes at 3.5 s.
  endFallTime = std::max(endFallTime, static_cast<float>(r) * 0.1f + duration + 1);
}

void GameMain::burst() { playSound(AUDIOS_BUBBLE_BURST); }
