// The launcher queue: dealing the next bubble, loading the launcher and the swap.
#include "data/DataManager.h"
#include "engine/nodes/Menu.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/Helper.h"

namespace {

// Upper ends (inclusive) of the rolls for each kind, in the order of DealtKind;
// -1 where a band of levels does not deal the kind. Plain takes the rest.
struct OddsRow {
  // Highest level the row serves, inclusive. The rows must stay in ascending order, because
  // dealtKindFor takes the first one that reaches the level.
  int lastLevel;
  // The bounds are cumulative, so a kind's share is the gap to the bound before it. In the row for
  // levels up to 15, steel owns rolls 10 to 13 and dual 14 to 21.
  int upTo[6];  // rainbow, bomb, steel, dual, mystery, colour change
};
constexpr OddsRow kOdds[] = {
    {2, {5, 11, 15, -1, -1, -1}},   {3, {3, 5, 7, -1, -1, -1}},     {15, {4, 9, 13, 21, -1, -1}},
    {25, {4, 9, 13, 21, 27, -1}},   {35, {4, 8, 12, 20, 26, 32}},   {1 << 30, {3, 7, 10, 18, 24, 30}},
};

}  // namespace

// Finds the row for the level, then the first bound the roll does not exceed. Level 10 with roll
// 12 passes the rows ending at 2 and 3, stops at 15, fails bounds 4 and 9 and meets 13 at index 2,
// which is steel.
DealtKind GameMain::dealtKindFor(int level, int roll) {
  const OddsRow* row = &kOdds[0];
  for (const OddsRow& r : kOdds) {
    row = &r;
    if (level <= r.lastLevel) break;
  }
  for (int i = 0; i < 6; ++i) {
    // The index is cast straight to DealtKind, so the columns and the enumerators must keep the
    // same order.
    if (row->upTo[i] >= 0 && roll <= row->upTo[i]) return static_cast<DealtKind>(i);
  }
  return DealtKind::Plain;
}

// With no colour list, any colour from 1 to 7 may come; otherwise one of the first colorCount
// entries of colorList.
int GameMain::getBasicColor() {
  if (colorCount < 1) return Helper::getRandomNumber(1, 7);
  return colorList[static_cast<size_t>(Helper::getRandomNumber(1, colorCount) - 1)];
}

// The result is what Bubble::create takes: the kind first, then the colour, and for a dual bubble
// a second colour.
std::vector<int> GameMain::getNextColor() {
  const int roll = Helper::getRandomNumber(0, 100);
  DealtKind kind = dealtKindFor(getDataManager()->getLevel(), roll);
  if (kind == DealtKind::Steel && topRow == 0) {
    // Steel would fly straight through to a key that is already on screen.
    const Bubble* key = bubbleAt({static_cast<int>(keyRow), static_cast<int>(keyCol)});
    if (key && key->getPositionY() < 800 * SCALE_FACTOR + static_cast<float>(OFFSET_Y) + 4 * BUBBLE_RADIUS)
      kind = DealtKind::Plain;
  }
  switch (kind) {
    case DealtKind::Rainbow: return {BubbleKind::Plain, BubbleColor::Rainbow};
    case DealtKind::Mystery: return {BubbleKind::Plain, BubbleColor::Mystery};
    case DealtKind::Bomb: return {BubbleKind::Bomb, 1};
    case DealtKind::Steel: return {BubbleKind::Steel, 1};
    case DealtKind::ColorChange: return {BubbleKind::ColorChange, getBasicColor()};
    case DealtKind::Dual: {
      // With a single colour the redraw below could never find a different one, so a plain bubble
      // is dealt instead.
      if (colorCount == 1) return {BubbleKind::Plain, getBasicColor()};
      const int first = getBasicColor();
      int second = getBasicColor();
      while (second == first) second = getBasicColor();
      return {BubbleKind::Dual, first, second};
    }
    case DealtKind::Plain: break;
  }
  return {BubbleKind::Plain, getBasicColor()};
}

void GameMain::initWait() {
  if (nextBubble) removeBubble(nextBubble);
  nextBubble = Bubble::create(getNextColor());
  nextBubble->setPosition(waitingPoint);
  nextBubble->setScale(0.8f);
  addChild(nextBubble, 0);
}

// Moves the waiting bubble up to the launcher and deals a new one behind it. Touch returns after
// 0.25 s (0.1 s delay plus 0.15 s growth), when the 0.15 s jump is already over.
void GameMain::readyToShot() {
  currentBubble = nextBubble;
  if (currentBubble) {
    Bubble* b = currentBubble;
    b->runAction(eng::sequence(eng::spawn(eng::jumpTo(0.15f, launcherPoint, 80 * SCALE_FACTOR, 1),
                                          eng::scaleTo(0.15f, 1.0f)),
                               eng::callFunc([this, b] {
                                 // The launcher may hold another bubble by the time the jump
                                 // lands; then this one must neither aim nor animate.
                                 if (currentBubble != b) return;
                                 changeAim();
                                 b->startAnim();
                               })));
  }
  nextBubble = Bubble::create(getNextColor());
  nextBubble->setPosition(waitingPoint);
  nextBubble->setScale(0);
  addChild(nextBubble, 0);
  nextBubble->runAction(eng::sequence(eng::delay(0.1f), eng::scaleTo(0.15f, 0.8f),
                                      eng::callFunc([this] { setAllTouchable(); })));
  items.fireballReady();
  run.gameState = GameState::Ready;
  run.doubleCount = run.trebleCount = 0;
  if (run.limitType == 2) countDown();
}

void GameMain::readyToDrop() {
  dropForType(0);
  // Added before readyToShot, which calls countDown for this same limit type.
  if (run.limitType == 2) run.limitLeft += 1;
  readyToShot();
}

// Starts the swap, but currentBubble and nextBubble keep their old meaning until readySwapWait
// runs at the end of the jump. Touch stays off in between, so no input meets the half-finished
// state.
void GameMain::changeToWait() {
  if (!currentBubble || !nextBubble || handingOver()) return;
  currentBubble->stopAnim();
  currentBubble->runAction(eng::spawn(eng::jumpTo(0.15f, waitingPoint, 40 * SCALE_FACTOR, 1),
                                      eng::scaleTo(0.15f, 0.8f)));
  setUntouchable();
  nextBubble->runAction(eng::sequence(eng::spawn(eng::jumpTo(0.15f, launcherPoint, 80 * SCALE_FACTOR, 1),
                                                 eng::scaleTo(0.15f, 1.0f)),
                                      eng::callFunc([this] { readySwapWait(); })));
}

void GameMain::readySwapWait() {
  std::swap(currentBubble, nextBubble);
  if (currentBubble) currentBubble->startAnim();
  changeAim();
  setAllTouchable();
}
