// The reactions of special bubbles. The board and reactive rules change the
// model; the sprites follow here: splits and dyes, nests breeding, timers
// counting down, viruses spreading, fading coins, the key and the signs.
#include <algorithm>
#include <cmath>

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {

// Splits, dyes, nest births and infections all schedule their closing adjustAllBubble under this
// one name.
constexpr const char* kSnapTimer = "snapAfterReaction";

// Two equal points give the zero vector instead of a division by zero, and a wobble along it stays
// in place.
eng::Vec2 unitFrom(eng::Vec2 from, eng::Vec2 to) {
  const eng::Vec2 d = to - from;
  const float len = d.length();
  return len > 0 ? d / len : eng::Vec2{};
}

// A wobble out along the line from a bubble's neighbour and back to its cell.
void wobble(Bubble* b, eng::Vec2 cell, eng::Vec2 away, float distance) {
  // Both moves aim at absolute points, so the bubble ends on its cell even if it was off it when
  // the wobble began.
  b->runAction(eng::sequence(eng::moveTo(0.2f, cell + away * distance), eng::moveTo(0.2f, cell)));
}

}  // namespace

bool GameMain::isMarkAround(RowCol cell) const { return BoardRules::isMarkAround(board, cell); }

// ---- split, dye, nest ------------------------------------------------------------

void GameMain::showSplit(const BoardRules::SplitOutcome& split) {
  // Shows a split the rules have already made in the model: the splitting bubble turns plain, its
  // neighbours are nudged and the new bubbles grow in.
  playSound(AUDIOS_SPLIT);
  const eng::Vec2 centre = positionOfCell(split.cell);
  if (Bubble* s = bubbleAt(split.cell)) {
    s->setBubbleType(BubbleKind::Plain);
    s->dyeBuuble(split.color);
  }
  for (RowCol rc : split.bumped) {
    Bubble* b = bubbleAt(rc);
    if (!b) continue;
    // The target is computed from the grid, not read from the sprite, which may be in the middle
    // of another move.
    const eng::Vec2 p = GetPosByRowAndCol(sceneGeometry(), rc.row, rc.col);
    b->runAction(eng::sequence(eng::moveTo(0.25f, (centre + p) * 0.5f), eng::moveTo(0.25f, p)));
  }
  for (RowCol rc : split.created) {
    // The model already holds the new bubble; give it its sprite.
    Bubble* b = Bubble::create({BubbleKind::Plain, split.color});
    // Snapping first gives the sprite its row, column and resting place, and the next line reads
    // that place as the end of the animation.
    snapToCell(b, rc);
    const eng::Vec2 p = b->getPosition();
    b->setScale(0);
    addChild(b, 2);
    ++run.bubblesInPlay;
    // The bubble starts at scale 0 on its own cell, is drawn halfway toward the split while still
    // tiny, then returns and reaches full size.
    b->runAction(eng::sequence(eng::spawn(eng::moveTo(0.25f, (centre + p) * 0.5f), eng::scaleTo(0.25f, 0.2f)),
                               eng::spawn(eng::moveTo(0.25f, p), eng::scaleTo(0.25f, 1.0f))));
  }
  // The delay equals the two 0.25 s moves above, so the board is adjusted once they are over.
  scheduleOnce(kSnapTimer, 0.5f, [this](float) { adjustAllBubble(); });
}

// Recolours the sprites the rules have dyed and pushes each one away from the dye, then turns the
// dye bubble itself into a plain one of that colour.
void GameMain::showDye(const BoardRules::DyeOutcome& dye) {
  playSound(AUDIOS_DYE);
  const eng::Vec2 centre = positionOfCell(dye.cell);
  for (const BoardRules::DyedCell& cell : dye.dyed) {
    Bubble* b = bubbleAt(cell.cell);
    if (!b) continue;
    b->dyeBuuble(dye.color);
    const eng::Vec2 p = GetPosByRowAndCol(sceneGeometry(), cell.cell.row, cell.cell.col);
    // The push grows with the index: index 1 moves 4 units and index 3 moves 12, before scaling.
    wobble(b, p, unitFrom(centre, p), 4.0f * static_cast<float>(cell.index) * SCALE_FACTOR);
  }
  if (Bubble* d = bubbleAt(dye.cell)) {
    d->setBubbleType(BubbleKind::Plain);
    d->setBubbleColor(dye.color);
    d->changeColor();
  }
  // Matches the 0.4 s a wobble takes, 0.2 s out and 0.2 s back.
  scheduleOnce(kSnapTimer, 0.4f, [this](float) { adjustAllBubble(); });
}

// Lets a nest breed into the cells the rules choose. The nest pointer must still be alive, as its
// row and column are read before the check that it is on the board.
void GameMain::addBubbleFromMatrix(Bubble* nest) {
  const RowCol at{nest->getRowIndex(), nest->getColumnIndex()};
  if (bubbleAt(at) != nest) return;  // fell or popped meanwhile
  const eng::Vec2 centre = nest->getPosition();
  // The rules place the newborn in the board and ask for colours through the callback, so births
  // follow the same colour list as dealt bubbles.
  const std::vector<ReactiveRules::NestBirth> births =
      ReactiveRules::addBubbleFromMatrix(board, at, [this] { return getBasicColor(); });
  for (const ReactiveRules::NestBirth& birth : births) {
    Bubble* b = Bubble::create({BubbleKind::Plain, birth.color});
    snapToCell(b, birth.cell);
    const eng::Vec2 p = b->getPosition();
    b->setScale(0);
    addChild(b, 2);
    ++run.bubblesInPlay;
    b->runAction(eng::sequence(eng::spawn(eng::moveTo(0.15f, (centre + p) * 0.5f), eng::scaleTo(0.15f, 0.2f)),
                               eng::spawn(eng::moveTo(0.15f, p), eng::scaleTo(0.15f, 1.0f))));
  }
  // Without births nothing has moved and no adjustment is needed; the nest's own change and
  // animation below happen either way.
  if (!births.empty()) scheduleOnce(kSnapTimer, 0.3f, [this](float) { adjustAllBubble(); });
  nest->setChange(true);
  nest->startAnim();
}

// ---- timers and viruses ----------------------------------------------------------

void GameMain::checkTimerAndVirus() {
  // The rules advance timers and viruses in the model and report back; the rest only brings the
  // sprites into line, with the counts first, then the infections, then a timer that ran out.
  const ReactiveRules::TimerVirusOutcome o = ReactiveRules::checkTimerAndVirus(
      board, run.gameState, run.comboCount, [](int n) { return Helper::getRandomNumber(0, n); });
  for (const ReactiveRules::TimerCount& t : o.counted) {
    if (Bubble* b = bubbleAt(t.cell)) b->showTxt(t.time);
  }
  for (const ReactiveRules::Infection& infection : o.infections) infectBubble(infection);
  if (o.exploded != NO_CELL) {
    // Detached at once, so the cell holds no sprite while the burst plays; timerBurst removes the
    // sprite later.
    if (Bubble* timer = detachBubble(o.exploded)) timerBurst(timer);
  }
}

void GameMain::infectBubble(const ReactiveRules::Infection& infection) {
  playSound(AUDIOS_DYE);
  // The sound above has played by now, so it is heard even when the infection did not take hold.
  if (!infection.happened()) return;
  Bubble* b = bubbleAt(infection.cell);
  if (!b) return;
  b->setBubbleType(BubbleKind::Virus);
  b->dyeBuuble(infection.color);
  const eng::Vec2 p = GetPosByRowAndCol(sceneGeometry(), infection.cell.row, infection.cell.col);
  // The bubble is pushed away from the virus that infected it, further for a higher index, as in a
  // dye.
  wobble(b, p, unitFrom(positionOfCell(infection.virus), p),
         4.0f * static_cast<float>(infection.index) * SCALE_FACTOR);
  scheduleOnce(kSnapTimer, 0.4f, [this](float) { adjustAllBubble(); });
}

// Plays out an expired timer: sparks after 0.3 s, a fade of 0.5 s, and the loss at 0.8 s. The
// bubble must already be detached, because nothing here clears its cell.
void GameMain::timerBurst(Bubble* timer) {
  timer->runAction(eng::sequence(
      eng::delay(0.3f), eng::callFunc([this, timer] {
        if (auto* sparks = eng::ParticleSystem::create(TIMER_BURST_PLIST)) {
          sparks->setAutoRemoveOnFinish(true);
          sparks->setScale(SCALE_FACTOR);
          sparks->setPosition(timer->getPosition());
          // The sparks belong to the scene, not to the bubble, and so outlast its removal.
          addChild(sparks, 19);
        }
        playSound(AUDIOS_BUBBLE_BURST);
      }),
      eng::fadeOut(0.5f), eng::callFunc([this, timer] {
        // Comes before the check of the game state, so the sprite goes even when the run has
        // already ended.
        removeBubble(timer);
        // A run that ended meanwhile (the key, another loss) is left alone.
        if (run.gameState == GameState::Won || run.gameState == GameState::Failed) return;
        hitTheDead();
        showFail();
      })));
}

// ---- fragile bubbles -------------------------------------------------------------

void GameMain::removeAirAnim(Bubble* b, bool inPlay) {
  playSound(AUDIOS_BUBBLE_BURST);
  const eng::Vec2 at = b->getPosition();
  if (auto* air = eng::ParticleSystem::create(AIR_PLIST)) {
    air->setAutoRemoveOnFinish(true);
    air->setScale(SCALE_FACTOR);
    air->setPosition(at);
    addChild(air, 4);
  }
  // Read before removeBubble; afterwards b serves only for comparing pointers and must not be
  // dereferenced.
  const RowCol rc{b->getRowIndex(), b->getColumnIndex()};
  removeBubble(b);
  // A coin or box that faded away by itself is still on the board.
  if (inPlay || bubbleAt(rc) != b) return;
  run.removedCount += 1;
  run.fallCounter = 0;
  // The rules take the faded bubble out of the model and list what lost its hold; the sprite's
  // slot is cleared next, before those bubbles fall without score.
  const ReactiveRules::FadedAway f = ReactiveRules::removeFadedBubble(board, rc);
  detachBubble(rc);
  fallBubbles(f.falls, false);
  run.removedCount += static_cast<float>(f.falls.size());
  // Runs after both additions to removedCount: a faded coin with three falling bubbles counts as
  // 4.
  checkLevel();
}

// ---- the key -------------------------------------------------------------------

void GameMain::hitTheKey() {
  // A run ends only once: a key reached after a win or a loss changes nothing.
  if (run.gameState == GameState::Won || run.gameState == GameState::Failed) return;
  setUntouchable();
  deadLine->setOpacity(255);
  deadLineWarning = false;
  stopForWin();
  unscheduleUpdate();
  // Taking the key is the level's end: a burst of light where it was.
  if (keyPointer) keyPointer->setVisible(false);
  blastEffect(positionOfCell({static_cast<int>(keyRow), static_cast<int>(keyCol)}), 4 * 2 * BUBBLE_RADIUS);
  shakeScreen(6 * SCALE_FACTOR);
  const std::vector<RowCol> all = ReactiveRules::hitTheKey(board);
  // The check at the top rules out a failed run, so these bubbles take the ordinary scored fall
  // and no gameOver is scheduled from here.
  fallBubbles(all, true);
  run.removedCount += static_cast<float>(all.size());
  // Comes last, when the falling bubbles have been scored and counted.
  keyWon();
}

// ---- signs -----------------------------------------------------------------------

void GameMain::checkMark() {
  // Relies on touchedSign and clearCount as getClearList left them, so it belongs after the shot
  // has been matched.
  switch (ReactiveRules::checkMark(touchedSign, clearCount, run.gameState)) {
    case ReactiveRules::MarkAction::None:
      break;
    case ReactiveRules::MarkAction::Rise:
      playSound(AUDIOS_QUICK_MOVE);
      riseUpForType(RiseMode::Sign);
      break;
    case ReactiveRules::MarkAction::Drop:
      playSound(AUDIOS_QUICK_MOVE);
      dropForType(DropMode::Quick);
      break;
    case ReactiveRules::MarkAction::Death: {
      // The skull is decoration only: it plays for two seconds on its own, and the loss below goes
      // ahead even if the image cannot be created.
      if (eng::Sprite* skull = eng::Sprite::create(GAMEMAIN_SKULL)) {
        skull->setPosition(static_cast<float>(winSize_Width) / 2, static_cast<float>(winSize_Height) / 2);
        skull->setScale(0);
        addChild(skull, 14);
        skull->runAction(eng::sequence(eng::scaleTo(1.0f, 3.0f),
                                       eng::spawn(eng::scaleTo(1.0f, 6.0f), eng::fadeOut(1.0f)), eng::removeSelf()));
      }
      hitTheDead();
      break;
    }
  }
}

// ---- the board's bookkeeping -----------------------------------------------------

std::string GameMain::boardProblems(bool positions) const {
  std::string out;
  auto problem = [&out](RowCol rc, const char* what) {
    out += "(" + std::to_string(rc.row) + "," + std::to_string(rc.col) + ") " + what + "; ";
  };
  std::vector<int> listed(BOARD_ROWS * BOARD_COLS, 0);
  for (RowCol rc : board.bubbles) {
    if (!IsValidPos(rc.row, rc.col)) {
      problem(rc, "listed outside the grid");
      // Skipped because a position outside the grid would index past the end of listed.
      continue;
    }
    // Testing for exactly 2 reports a cell once, even if it is listed three times or more.
    if (++listed[static_cast<size_t>(rc.row) * BOARD_COLS + rc.col] == 2) problem(rc, "listed twice");
  }
  std::vector<const Bubble*> seen;
  for (int row = 0; row < BOARD_ROWS; ++row) {
    for (int col = 0; col < BOARD_COLS; ++col) {
      const RowCol rc{row, col};
      const BoardCell* c = board.at(rc);
      const Bubble* b = bubbleAt(rc);
      const bool inList = listed[static_cast<size_t>(row) * BOARD_COLS + col] > 0;
      if (c->empty()) {
        if (b) problem(rc, "a sprite in an empty cell");
        if (inList) problem(rc, "an empty cell listed");
        continue;
      }
      if (!inList) problem(rc, "occupied but not listed");
      if (!b) {
        problem(rc, "occupied without a sprite");
        // The checks below all read the sprite, so a cell without one stops here.
        continue;
      }
      seen.push_back(b);
      if (b->getRowIndex() != row || b->getColumnIndex() != col) problem(rc, "its sprite thinks it is elsewhere");
      if (b->getParent() != this) problem(rc, "its sprite is off the scene");
      if (b->getBubbleType() != c->kind || b->getBubbleColor() != c->color) problem(rc, "sprite and cell differ");
      if (c->kind == BubbleKind::Timer && b->getTime() != c->time) problem(rc, "the timer shows another count");
      if (positions) {
        const eng::Vec2 d = b->getPosition() - GetPosByRowAndCol(sceneGeometry(), row, col);
        // Up to one radius of drift is accepted, measured in a straight line from the cell's
        // centre.
        if (std::hypot(d.x, d.y) > BUBBLE_RADIUS) problem(rc, "its sprite is out of the cell");
      }
    }
  }
  // Sorting puts equal pointers side by side, so one pass finds a sprite held by two cells. The
  // order of the cells is lost, which is why the message names none.
  std::sort(seen.begin(), seen.end());
  if (std::adjacent_find(seen.begin(), seen.end()) != seen.end()) out += "a sprite in two cells; ";
  return out;
}
