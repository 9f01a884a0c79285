// Laying out a level and resetting a run.
#include "data/DataManager.h"
#include "data/Texts.h"
#include "data/csvManager.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {
// Rows turned into bubbles when a run starts; taller levels are laid out as they scroll in.
constexpr int kRowsAtStart = 40;
}  // namespace

// Puts the counters, flags and fixed nodes of a run back to their starting state. It has to come
// before initLevel, which fills rowMax and topRow from the record and raises the top bar from the
// height set here; without this reset the rise of an earlier run would add up.
void GameMain::resetData() {
  run.comboCount = 0;
  run.score = 0;
  run.scoreTarget = 0;
  run.pendingScore = 0;
  openingRisen = bigRisen = smallRisen = 0;
  dropRemaining = 0;
  dropMode = 0;
  rowMax = 0;
  topRow = 0;
  run.fallCounter = fallTotal = run.clearCounter = clearTotal = 0;
  clearCount = 0;
  fRise = 0;
  run.removedCount = 0;
  run.bubblesInPlay = 0;
  aimLineOn = false;
  deadLineWarning = false;
  run.limitRewardOn = false;
  dropStep = ScrollRules::startingDropStep(sceneGeometry());
  touchedSign = -1;
  bIsPause = false;
  touchable = true;
  colorCount = 0;
  colorList.fill(0);
  keyRow = keyCol = 0;
  endFallTime = 0;

  lastTouchPoint = designPoint(320, 800);

  const int level = getDataManager()->getLevel();
  // The two labels may be absent, but launcher, topBar, deadLine and the two texts below are used
  // unchecked, so they must exist before a reset.
  if (levelLabel) levelLabel->setString(Helper::integerToString(level));
  if (scoreLabel) scoreLabel->setString(Helper::getScore(0));

  const float w = static_cast<float>(winSize_Width);
  const float top = 800 * SCALE_FACTOR + static_cast<float>(OFFSET_Y);
  launcher->setRotation(0);
  topBar->setPosition(w / 2, top);
  deadLine->setOpacity(255);
  // Scale 0 hides both texts until something scales them up; the opacity is restored as well, in
  // case an earlier fade left them clear.
  for (eng::Sprite* text : {readyText, goText}) {
    text->setScale(0);
    text->setOpacity(255);
    text->setPosition(w / 2, 810 * SCALE_FACTOR + static_cast<float>(OFFSET_Y));
  }

}

// Takes limit, target and row range from the current level's record, then builds the lowest rows.
// The row range must be known before the loop at the end, and board gets its own copy because the
// rule functions read it from there.
void GameMain::initLevel() {
  const CsvLevel* level = CsvManager::GetInst()->getCsvLevel();
  rowMax = level->getRowMax();
  // At most kRowsAtStart rows are built: 39 or 40 rows give topRow 0, while 55 rows give 15, so
  // rows 15 to 54 are laid out.
  topRow = rowMax <= kRowsAtStart - 1 ? 0 : rowMax - kRowsAtStart;
  board.topRow = topRow;
  board.rowMax = rowMax;

  run.limitType = level->getLimitType();
  run.limitLeft = getDataManager()->getTargetLimit(level->getTargetLimit());
  run.targetNeed = level->getTargetNeed();
  run.basicScore = level->getBasicScore();

  const float s = SCALE_FACTOR;
  // A target of zero or less marks a level won by reaching the key. Its caption is created once
  // and afterwards only shown or hidden, so replaying does not stack labels.
  if (run.targetNeed <= 0) {
    if (!keyCaption) {
      auto* label = eng::BitmapLabel::create(textFor("gm.hit_the_key", curLanguage), FONT_INFO);
      label->setPosition(targetDisplayPoint());
      label->setAnchorPoint({0.5f, 0.5f});
      label->setScale(0.75f * s);
      label->setColor({253, 207, 7});
      addChild(label, 14);
      keyCaption = label;
    }
    keyCaption->setVisible(true);
  } else {
    if (keyCaption) keyCaption->setVisible(false);
    targetCaption->setTexture(GAMEMAIN_TXT_SCORE);
    // The casts keep the fraction: 3000 over 2000 gives 1.5, not 1. With a basic score of 0 the
    // ratio is left as it was.
    if (run.basicScore != 0) run.targetRatio = static_cast<float>(run.targetNeed) / static_cast<float>(run.basicScore);
  }

  limitIcon->setVisible(run.limitType != 0);
  if (run.limitType != 0) limitIcon->setTexture(run.limitType == 1 ? GAMEMAIN_LIMIT_TIME : GAMEMAIN_LIMIT_BUBBLE);

  showTarget();

  // Rows above topRow are not built yet, so the top bar moves up by the same distance as fRise.
  if (topRow > 0) {
    fRise = sceneGeometry().rowsDown(topRow);
    topBar->setPositionY(topBar->getPositionY() + fRise);
  }
  for (int i = 0; i < BOARD_ROWS; ++i) {
    if (i >= topRow && i < rowMax) initLevelForRow(i);
  }
}

void GameMain::initLevelForRow(int i) {
  if (!IsValidPos(i, 0)) return;
  // The record numbers its rows from 1 and the board from 0, so board row 0 reads record row 1.
  const CsvLevel::Row row = CsvManager::GetInst()->getCsvLevel()->getRowByID(i + 1);
  // A missing row stays empty (the record is expected to hold every row).
  for (int c = 0; c < BOARD_COLS && c < static_cast<int>(row.size()); ++c) {
    const CsvLevel::Cell& cell = row[static_cast<size_t>(c)];
    // The second number of a cell decides whether it holds a bubble. Occupied cells are passed
    // over, so laying a row twice cannot put two bubbles in one cell.
    if (cell.size() < 2 || cell[1] == 0 || board.occupied({i, c})) continue;
    Bubble* b = Bubble::create(cell);
    const int kind = b->getBubbleType();
    const int variant = b->getBubbleColor();
    // Devices lie under the ordinary bubbles, timers above them and lasers on top.
    int z = 2;
    if (kind == BubbleKind::Laser) z = 4;
    if (kind == BubbleKind::Timer) z = 3;
    if (kind == BubbleKind::Device) z = 1;
    placeBubble(b, {i, c}, z);
    ++run.bubblesInPlay;
    if ((kind == BubbleKind::Laser && variant == LaserVariant::Rotating) || kind == BubbleKind::Device)
      b->startAnim();
    // If a level holds several keys, the one laid last is remembered.
    if (isKey(kind, variant)) {
      keyRow = static_cast<float>(i);
      keyCol = static_cast<float>(c);
    }
  }
}
