// Aiming, the aim line, the shot's flight and its landing.
#include <optional>

#include "engine/core/Log.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

namespace {

constexpr float kAimLimit = GameMain::kAimLimit;

// Both limits count as inside; the range is the same to the left and right of angle 0.
bool inAimRange(float angle) { return angle >= -kAimLimit && angle <= kAimLimit; }

}  // namespace

// Turns the launcher towards the finger. True is returned for touches outside the aiming area too,
// because swap taps are only dealt with when the touch ends.
bool GameMain::onTouchBegan(eng::Vec2 p) {
  if (aimArea.contains(p) && run.gameState == GameState::Ready) {
    const float angle = BoardRules::directionAngle(p - launcherPoint);
    if (inAimRange(angle)) {
      launcher->setRotation(angle);
      if (aimLineOn) drawLine(launcherPoint, p);
    }
  }
  return true;
}

void GameMain::onTouchMoved(eng::Vec2 p) {
  if (!aimArea.contains(p) || run.gameState != GameState::Ready) return;
  const float angle = BoardRules::directionAngle(p - launcherPoint);
  // Past the limit the launcher and the line stay at the last angle that was allowed.
  if (inAimRange(angle)) {
    launcher->setRotation(angle);
    if (aimLineOn) drawLine(launcherPoint, p);
  }
  // Takes away a line drawn before aimLineOn was switched off; while it is on, drawLine replaces
  // the old line itself.
  if (!aimLineOn) removeChildByTag(kTagAimLine);
}

void GameMain::onTouchEnded(eng::Vec2 p) {
  // While a pet's bubble or the fireball is on its way into the launcher, the
  // launcher is between two bubbles: nothing is fired or swapped.
  if (handingOver()) return;
  if (aimArea.contains(p)) {
    // In fireball mode a tap names a target cell for the item bar, not a direction, so it must
    // return before the normal shot.
    if (run.gameState == GameState::Fireball && currentBubble) {
      lastTouchPoint = p;
      items.fireTarget(p);
      return;
    }
    if (run.gameState == GameState::Ready && currentBubble) {
      const BoardRules::Aim aim = BoardRules::aimShot(sceneGeometry(), launcherPoint, p);
      launcher->setRotation(aim.angle);
      shotDirection = aim.direction;
      // Updates are scheduled before shotBubble on purpose: when the shot is refused, shotBubble
      // unschedules them again. Swapping the two calls would leave update running for a bubble
      // that was never fired.
      scheduleUpdate();
      shotBubble();
    }
    lastTouchPoint = p;
  } else if (swapArea.contains(p) && run.gameState == GameState::Ready) {
    playSound(AUDIOS_CLICK);
    changeToWait();
  }
}

// Tints the aim marker to match the loaded bubble. Kinds and colours not handled here leave the
// previous tint in place.
void GameMain::changeAim() {
  if (!currentBubble) return;
  static constexpr eng::Color3B kTints[] = {{255, 0, 0},   {0, 0, 255},     {0, 255, 252},
                                            {0, 255, 0},   {255, 0, 240},   {255, 127, 0},
                                            {255, 255, 0}, {0, 0, 0},       {255, 255, 255}};
  const int kind = currentBubble->getBubbleType();
  const int color = currentBubble->getBubbleColor();
  if (kind == BubbleKind::Plain || kind == BubbleKind::ColorChange) {
    // Colours count from 1 and the table from 0, so colour 3 takes kTints[2]; the range check
    // keeps the index inside the nine entries.
    if (color >= 1 && color <= 9) aimMarker->setColor(kTints[color - 1]);
  } else if (kind == BubbleKind::Steel) {
    aimMarker->setColor({166, 166, 166});
  } else if (kind == BubbleKind::Bomb) {
    aimMarker->setColor({0, 0, 0});
  } else if (kind == BubbleKind::Fireball) {
    aimMarker->setColor({232, 71, 8});
  }
}

// The former line is removed by its tag first, so at most one is shown however often the finger
// moves.
void GameMain::drawLine(eng::Vec2 from, eng::Vec2 towards) {
  removeChildByTag(kTagAimLine);
  auto* line = eng::DrawNode::create();
  addChild(line, 1, kTagAimLine);
  for (eng::Vec2 dot : BoardRules::aimLinePoints(sceneGeometry(), board, from, towards))
    line->drawDot(dot, 4 * SCALE_FACTOR, {1, 1, 1, 1});
}

void GameMain::hideLine() {
  // The flag goes off along with the line, otherwise the next touch would draw it again.
  aimLineOn = false;
  removeChildByTag(kTagAimLine);
}

void GameMain::shotBubble() {
  // The run's rules refuse a shot while paused, in the pet check, or with the limit used up.
  if (!currentBubble || !ScoreRules::shotBubble(run, bIsPause)) {
    unscheduleUpdate();
    return;
  }
  switch (currentBubble->getBubbleType()) {
    case BubbleKind::Bomb: playSound(AUDIOS_BOMB_SHOOT); break;
    case BubbleKind::Steel: playSound(AUDIOS_STEEL_SHOOT); break;
    case BubbleKind::Fireball: playSound(AUDIOS_FIRE_SHOOT); break;
    default: playSound(AUDIOS_SHOOT); break;
  }
  currentBubble->setLocalZOrder(2);
  currentBubble->stopAnim();
  // These counts belong to a single shot. They are cleared before the flight because a steel
  // bubble adds to clearCount on its way and landShot reads the sum.
  fallTotal = clearTotal = 0;
  clearCount = 0;
  touchedSign = -1;
  setUntouchable();
}

// Handles one bubble destroyed in flight. Fragile ones get the air animation and no score rate,
// others are scored and removed. The removal count and level check follow even if the cell had no
// node to detach.
void GameMain::popOnTheWay(const BoardRules::PoppedOnWay& popped, bool steel) {
  Bubble* b = detachBubble(popped.cell);
  const bool fragile = isFragile(popped.bubble.kind);
  if (b) {
    if (fragile) {
      removeAirAnim(b, true);
    } else {
      addRate(popped.bubble);
      removeBubbleAnim(b, false);
    }
  }
  run.removedCount += 1;
  checkLevel();
  if (steel) clearCount += 1;
  if (fragile && popped.bubble.color != FragileVariant::Air) getRewardAnim(popped.bubble.color, popped.pos);
}

// Moves the shot by one step per call: the state is copied into plain data, BoardRules::flightStep
// works out the result, and the rest applies it. The frame time is not used. An empty launcher
// ends the updates.
void GameMain::update(float) {
  if (!currentBubble) {
    unscheduleUpdate();
    return;
  }
  BoardRules::Shot shot;
  shot.kind = currentBubble->getBubbleType();
  shot.color = currentBubble->getBubbleColor();
  shot.extra = currentBubble->getExtra();
  shot.pos = currentBubble->getPosition();
  shot.dir = shotDirection;
  BoardRules::FlightContext ctx;
  // The height as drawn, so the banner's scale is included.
  ctx.bannerHeight = banner->getContentSize().height * banner->getScaleY();
  ctx.fireballMode = run.gameState == GameState::Fireball;
  ctx.positionOf = [this](RowCol rc) { return positionOfCell(rc); };
  const std::optional<eng::Rect> bossBox = boss.box();
  // ctx only points at bossBox, which therefore has to live until flightStep has returned.
  if (bossBox) ctx.bossBox = &*bossBox;

  const BoardRules::FlightStep step = BoardRules::flightStep(sceneGeometry(), board, shot, ctx);
  for (int i = 0; i < step.wallHits; ++i) playSound(AUDIOS_HIT_WALL);
  const bool steel = shot.kind == BubbleKind::Steel;
  // Popped bubbles are dealt with before the end of the flight is looked at, so clearCount is
  // complete when landShot reads it.
  for (const BoardRules::PoppedOnWay& popped : step.popped) popOnTheWay(popped, steel);
  shotDirection = step.dir;
  currentBubble->setPosition(step.pos);

  switch (step.end) {
    case BoardRules::FlightEnd::Flying:
      return;
    case BoardRules::FlightEnd::Boss:
      hitBoss();
      return;
    case BoardRules::FlightEnd::KeyTaken:
      if (step.snapCell != NO_CELL) snapToCell(currentBubble, step.snapCell);
      // The pointer is cleared before hitTheKey; should updates still be scheduled, the next call
      // finds no bubble and unschedules itself.
      currentBubble = nullptr;
      hitTheKey();
      return;
    case BoardRules::FlightEnd::Contact:
      break;
  }

  unscheduleUpdate();
  // A bomb or fireball sounds its explosion only.
  if (step.contactCell != NO_CELL && !step.swallowed && !isBlastKind(shot.kind)) {
    const BoardCell& hit = step.contactBubble;
    // The order of these tests matters: steel shots and walls from Iron upwards come first, then
    // Stone, and whatever wall is left sounds like wood.
    if (steel || (isWall(hit.kind) && hit.color >= WallVariant::Iron)) playSound(AUDIOS_HIT_IRON);
    else if (isWall(hit.kind) && hit.color == WallVariant::Stone) playSound(AUDIOS_HIT_STONE);
    else if (isWall(hit.kind)) playSound(AUDIOS_HIT_WOOD);
    else playSound(AUDIOS_HIT_BUBBLE);
  }
  // A steel bubble takes no cell; it counts as removed itself, on top of those it popped on its
  // way.
  if (steel) {
    run.removedCount += 1;
    removeBubble(currentBubble);
    currentBubble = nullptr;
  } else {
    if (step.swallowed) {
      // The shot vanishes into the hole: a copy of it shrinks away where it went in.
      Bubble* copy = Bubble::create({shot.kind, shot.color, shot.extra});
      copy->setPosition(step.pos);
      addChild(copy, 2);
      copy->runAction(eng::sequence(eng::scaleTo(0.5f, 0), eng::removeSelf()));
    }
    // False means that no cell was found and the bubble is already gone, so currentBubble may only
    // be used inside this branch.
    if (adjustBubble(step.pos)) {
      const RowCol cell{currentBubble->getRowIndex(), currentBubble->getColumnIndex()};
      // The neighbours shake only for a shot that is no blast and has no mark beside it, and only
      // while dropMode is 0.
      if (!isMarkAround(cell) && !isBlastKind(shot.kind)) {
        const std::vector<RowCol> ripple = getShockList(cell);
        if (!ripple.empty() && dropMode == 0) shockBubbles(ripple, true);
      }
      matchBubbles(currentBubble);
    }
    adjustAllBubble();
  }
  landShot();
}

// What follows every landing: the fall, the counts, the delayed checks and the next bubble.
void GameMain::landShot() {
  // The shot is a board bubble now (the grid keeps it), or it is gone.
  currentBubble = nullptr;
  // Taken after matching, because removed bubbles can leave others without a hold.
  const std::vector<RowCol> fall = getFallList();
  const int k = static_cast<int>(fall.size());
  fallBubbles(fall, true);
  run.removedCount += static_cast<float>(k);
  checkLevel();
  // Fallen and cleared bubbles count as one result: 4 falling after a steel shot that popped 3
  // give 7. The same clearCount of 3 also skips checkMark below.
  checkCountForOnce(k + clearCount);
  checkScore();
  if (clearCount <= 2) checkMark();
  runAction(eng::sequence(eng::delay(0.4f), eng::callFunc([this] {
                            checkRowsInView();
                            checkTimerAndVirus();
                            pets.checkPets();
                          })));
  // Relies on the order of the GameState values: states up to and including Failed load no further
  // bubble.
  if (run.gameState > GameState::Failed) readyToShot();
}

// Gives the loaded bubble its cell on the board; currentBubble must not be null. If the rules find
// no cell, the bubble is removed, the pointer cleared and false returned, so callers have to check
// the result.
bool GameMain::adjustBubble(eng::Vec2 pos) {
  landingPoint = pos;
  BoardRules::Shot shot;
  shot.kind = currentBubble->getBubbleType();
  shot.color = currentBubble->getBubbleColor();
  shot.extra = currentBubble->getExtra();
  const RowCol cell = BoardRules::adjustBubble(sceneGeometry(), board, shot, pos);
  if (cell == NO_CELL) {
    removeBubble(currentBubble);
    currentBubble = nullptr;
    return false;
  }
  BoardCell* placed = board.at(cell);
  // The shot handed to the rules carries only kind, colour and extra, so time and change are
  // copied into the cell here.
  placed->time = currentBubble->getTime();
  placed->change = currentBubble->getChange();
  snapToCell(currentBubble, cell);
  return true;
}
