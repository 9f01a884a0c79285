// Ripples, explosions and laser beams. Which bubbles they reach is decided by
// the board rules; the ripple's nudges are here, the explosion's particles and
// the drawn beam come with the blast effects.
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {
constexpr int kTagNudge = 1300;
}  // namespace

std::vector<RowCol> GameMain::getShockList(RowCol centre) { return BoardRules::getShockList(board, centre); }

void GameMain::shockBubbles(const std::vector<RowCol>& list, bool fromShot) {
  const std::vector<BoardRules::ShockNudge> nudges = BoardRules::shockBubbles(
      board, list, fromShot, shotDirection, [this](RowCol rc) { return positionOfCell(rc); });
  for (const BoardRules::ShockNudge& n : nudges) {
    if (Bubble* x = bubbleAt(n.cell)) shockAnim(x, n.distanceClass, n.direction);
  }
}

void GameMain::shockAnim(Bubble* x, int distanceClass, eng::Vec2 direction) {
  const eng::Vec2 out = x->getPosition() + direction * (15.0f / static_cast<float>(distanceClass + 1)) * SCALE_FACTOR;
  const eng::Vec2 home =
      GetPosByRowAndCol(x->getRowIndex(), x->getColumnIndex()) - eng::Vec2{0, dropStep};
  x->stopActionByTag(kTagNudge);
  x->runAction(eng::tagged(eng::sequence(eng::moveTo(0.1f, out), eng::moveTo(0.1f, home)), kTagNudge));
}

void GameMain::randShock() {
  const RowCol cell{Helper::getRandomNumber(0, BOARD_ROWS), Helper::getRandomNumber(0, BOARD_COLS)};
  if (!board.occupied(cell)) return;
  const std::vector<RowCol> list = getShockList(cell);
  if (!list.empty() && dropMode == 0) shockBubbles(list, false);
}

void GameMain::explosionAnim(eng::Vec2) { playSound(AUDIOS_BOMB_EXPLODE); }

void GameMain::laserAnim(const BoardRules::LaserShot&) { playSound(AUDIOS_LASER); }
