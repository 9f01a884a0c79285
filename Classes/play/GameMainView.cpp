// The read-only view of the run: what the autoplayer reads before it touches.
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/Globals.h"

namespace {

// An empty launcher yields a default cell, so the reader needs no null check.
BoardCell launcherCell(const Bubble* b) {
  BoardCell c;
  if (!b) return c;
  c.kind = b->getBubbleType();
  c.color = b->getBubbleColor();
  c.extra = b->getExtra();
  return c;
}

}  // namespace

PlayView GameMain::playView() const {
  PlayView v;
  // The board is passed by address: it shows later changes and is valid only as long as the scene
  // lives.
  v.board = &board;
  v.geometry = sceneGeometry();
  v.current = launcherCell(currentBubble);
  v.next = launcherCell(nextBubble);
  v.launcher = launcherPoint;
  v.aimArea = aimArea;
  v.swapArea = swapArea;
  v.bannerHeight = banner ? banner->getContentSize().height * banner->getScaleY() : 0;
  v.bossBox = boss.box();
  v.gameState = run.gameState;
  // The state alone is not enough: a bubble still moving in, say 12 units from the launcher, means
  // no touch yet.
  v.acceptsTouch = touchable && !bIsPause && run.gameState == GameState::Ready && currentBubble != nullptr &&
                   currentBubble->getPosition().distance(launcherPoint) < 0.5f;
  v.outcome = outcome;
  v.score = run.score;
  v.targetNeed = run.targetNeed;
  v.limitType = run.limitType;
  v.limitLeft = run.limitLeft;
  v.touchedSign = touchedSign;
  v.tutorialTap = tutor.tapToGoOn();
  // With 30 of 120 removed this is 0.25; no bubbles in play gives 0 instead of a division by zero.
  v.removedShare = run.bubblesInPlay > 0 ? run.removedCount / static_cast<float>(run.bubblesInPlay) : 0;
  return v;
}
