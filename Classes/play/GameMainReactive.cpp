// The reactions of special bubbles. The board rules change the model; the
// sprites follow here. Signs, timers, viruses and nests act with the reactive
// bubble rules; until then a sign beside a shot is only taken off the board.
#include "engine/audio/Audio.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

bool GameMain::isMarkAround(RowCol cell) const { return BoardRules::isMarkAround(board, cell); }

void GameMain::hitTheKey() {
  if (gameState == GameState::Won || gameState == GameState::Failed) return;
  stopForWin();
  // In the order they came onto the board.
  const std::vector<RowCol> all = board.bubbles;
  fallBubbles(all, true);
  removedCount += static_cast<float>(all.size());
  keyWon();
}

void GameMain::removeAirAnim(Bubble* b, bool) {
  // A coin or box that faded away by itself is still on the board.
  if (b->getRowIndex() >= 0 && bubbleAt({b->getRowIndex(), b->getColumnIndex()}) == b)
    takeBubble({b->getRowIndex(), b->getColumnIndex()});
  playSound(AUDIOS_HIT_AIR);
  b->stopAllActions();
  b->unscheduleAllTimers();
  b->runAction(eng::sequence(eng::spawn(eng::scaleTo(0.2f, 1.3f), eng::fadeOut(0.2f)),
                             eng::callFunc([this, b] { removeBubble(b); })));
}

void GameMain::addBubbleFromMatrix(Bubble*) {}

void GameMain::showSplit(const BoardRules::SplitOutcome& split) {
  if (Bubble* s = bubbleAt(split.cell)) {
    s->setBubbleType(BubbleKind::Plain);
    s->changeColor();
  }
  playSound(AUDIOS_SPLIT);
  for (RowCol rc : split.created) {
    // The model already holds the new bubble; give it its sprite.
    Bubble* b = Bubble::create({BubbleKind::Plain, split.color});
    grid[static_cast<size_t>(rc.row) * BOARD_COLS + rc.col] = b;
    b->setRowIndex(rc.row);
    b->setColumnIndex(rc.col);
    b->setPosition(GetPosByRowAndCol(rc.row, rc.col));
    addChild(b, 2);
    ++bubblesInPlay;
  }
}

void GameMain::showDye(const BoardRules::DyeOutcome& dye) {
  if (Bubble* d = bubbleAt(dye.cell)) {
    d->setBubbleType(BubbleKind::Plain);
    d->changeColor();
  }
  playSound(AUDIOS_DYE);
  for (const BoardRules::DyedCell& cell : dye.dyed) {
    if (Bubble* b = bubbleAt(cell.cell)) b->dyeBuuble(dye.color);
  }
}

void GameMain::checkMark() {}

void GameMain::checkTimerAndVirus() {}
