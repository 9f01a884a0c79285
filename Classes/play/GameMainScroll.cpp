// The board's rises and drops, the row check after each shot and the dead
// line. Every movement moves all board bubbles, the top bar and fRise
// together, so the cells stay where the sprites are.
#include <algorithm>

#include "engine/nodes/Menu.h"
#include "play/GameMain.h"
#include "shell/Globals.h"

namespace {
constexpr const char* kRiseTimer = "riseUpBubbles";
constexpr const char* kDropTimer = "dropBubbles";
constexpr const char* kDeadLineTimer = "checkDeadLine";
constexpr int kTagBlink = 1700;
constexpr int kRowsAtStart = 40;
}  // namespace

void GameMain::adjustAllBubble() {
  for (RowCol rc : board.bubbles) {
    if (Bubble* b = bubbleAt(rc)) b->setPosition(GetPosByRowAndCol(rc.row, rc.col));
  }
}

void GameMain::riseUpForType(int mode) {
  const float pitch = 2 * BUBBLE_RADIUS * ROW_PITCH_FACTOR;
  if (mode == 0) {
    riseMode = 0;
    setUntouchable();
    const float t = pitch * static_cast<float>(std::min(rowMax, kRowsAtStart) - 5) / (7.5f * SCALE_FACTOR / 0.015f);
    readyGoAnim(t < 1.5f ? t * 0.8f : 1.5f);
  } else if (mode == 1 || mode == 3) {
    riseMode = mode;
    bigRisen = 0;
  } else {
    riseMode = 2;
    smallRisen = 0;
  }
  unschedule(kDropTimer);
  adjustAllBubble();
  schedule(kRiseTimer, 0.015f, [this](float) { riseUpBubbles(); });
}

void GameMain::riseUpBubbles() {
  const float s = SCALE_FACTOR;
  const float r = BUBBLE_RADIUS;
  float step = 6 * s;
  float total = 0;
  float* risen = &bigRisen;
  switch (riseMode) {
    case 0:
      total = 2 * r * ROW_PITCH_FACTOR * static_cast<float>(std::min(rowMax, kRowsAtStart) - 6);
      step = total * 0.5f * 0.015f;
      if (step < 7.5f * s) step = 6 * s;
      risen = &openingRisen;
      break;
    case 1: total = 2 * r * 4; break;
    case 3: total = 2 * r * 3; break;
    default:
      step = s;
      total = 15 * s;
      risen = &smallRisen;
      break;
  }
  for (RowCol rc : board.bubbles) {
    if (Bubble* b = bubbleAt(rc)) b->setPositionY(b->getPositionY() + step);
  }
  topBar->setPositionY(topBar->getPositionY() + step);
  fRise += step;
  *risen += step;
  if (*risen <= total) return;
  unschedule(kRiseTimer);
  if (riseMode == 0) {
    pauseMenu->setEnabled(true);
    schedule(kDeadLineTimer, 1.0f / 60.0f, [this](float) { checkDeadLine(); });
    readyToDrop();
  } else if (riseMode == 2) {
    if (dropMode != 2) dropForType(0);
  } else {
    if (dropMode != 2) dropForType(0);
    checkRowsInView();
  }
}

void GameMain::dropForType(int mode) {
  unschedule(kDropTimer);
  adjustAllBubble();
  dropMode = mode;
  const float s = SCALE_FACTOR;
  const int level = currLevel;
  if (mode == 0) {
    dropStep = (level <= 2 || level >= 40) ? s * 0.2f : s * 0.22f;
  } else if (mode == 1) {
    dropRemaining = 4 * BUBBLE_RADIUS;
    dropStep = 4 * BUBBLE_RADIUS / 25;
  } else {
    dropStep = dropRemaining / 25;
  }
  schedule(kDropTimer, 0.01f, [this](float) { dropBubbles(); });
}

void GameMain::dropBubbles() {
  for (RowCol rc : board.bubbles) {
    if (Bubble* b = bubbleAt(rc)) b->setPositionY(b->getPositionY() - dropStep);
  }
  topBar->setPositionY(topBar->getPositionY() - dropStep);
  fRise -= dropStep;
  if (dropMode == 0) return;
  dropRemaining -= dropStep;
  // Steps of a 25th do not sum exactly; what is left below a thousandth is nothing.
  if (dropRemaining <= 1e-3f) {
    adjustAllBubble();
    dropForType(0);
  }
}

void GameMain::checkRowsInView() {
  std::array<int, 8> flags;
  flags.fill(-1);
  int m = 0;
  const float fieldTop = 800 * SCALE_FACTOR + static_cast<float>(OFFSET_Y) + 4 * BUBBLE_RADIUS;
  for (size_t i = board.bubbles.size(); i-- > 0;) {
    const RowCol rc = board.bubbles[i];
    const BoardCell* c = board.at(rc);
    m = std::max(m, rc.row);
    const Bubble* b = bubbleAt(rc);
    const float y = b ? b->getPositionY() : GetPosByRowAndCol(rc.row, rc.col).y;
    if (c->color >= 1 && c->color <= 7 && m <= 19 && y < fieldTop) flags[static_cast<size_t>(c->color)] = 1;
  }
  rowMax = m;
  board.rowMax = m;

  if (gameState > GameState::Failed) {
    const float y = GetPosByRowAndCol(m, 5).y;
    const float lim = 800 * SCALE_FACTOR + static_cast<float>(OFFSET_Y) - 2 * BUBBLE_RADIUS * 5;
    if (y > lim) {
      dropRemaining = y - lim;
      dropForType(2);
    }
  }

  const int first = m > 19 ? m - 20 : 0;
  while (topRow > first) {
    --topRow;
    board.topRow = topRow;
    initLevelForRow(topRow);
  }

  colorCount = 0;
  colorList.fill(-1);
  for (int color = 1; color <= 7; ++color) {
    if (flags[static_cast<size_t>(color)] == 1) colorList[static_cast<size_t>(colorCount++)] = color;
  }
}

bool GameMain::isReachDeadLine() {
  const float r = BUBBLE_RADIUS;
  const float field = 800 * SCALE_FACTOR + static_cast<float>(OFFSET_Y);
  float lowest = 800 * SCALE_FACTOR;
  for (size_t i = board.bubbles.size(); i-- > 0;) {
    Bubble* b = bubbleAt(board.bubbles[i]);
    if (!b) continue;
    const float y = b->getPositionY();
    lowest = std::min(lowest, y);
    if (y < deadLinePoint.y + r) return true;
    if (y <= field) {
      // Come into the field: timers, viruses, nests, coins and boxes wake up (once).
      if (b->getChange()) {
        board.at(board.bubbles[i])->change = false;
        b->startAnim();
      }
    }
  }
  if (lowest < deadLinePoint.y + 4 * r && !deadLineWarning) {
    deadLineWarning = true;
    deadLine->runAction(eng::tagged(
        eng::repeatForever(eng::sequence(eng::fadeOut(0.5f), eng::fadeIn(0.5f), eng::callFunc([this] { playAlarm(); }))),
        kTagBlink));
  } else if (lowest >= deadLinePoint.y + 4 * r && deadLineWarning) {
    deadLineWarning = false;
    deadLine->stopActionByTag(kTagBlink);
    deadLine->setOpacity(255);
  }
  return false;
}

void GameMain::checkDeadLine() {
  if (isReachDeadLine() && touchedSign != SignVariant::Death) hitTheDead();
}
