// The board's rises and drops, the row check after each shot and the dead
// line. The scrolling rules say how far and when; here every movement moves
// all board bubbles, the top bar and fRise together, so the cells stay where
// the sprites are.
#include <utility>

#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

namespace {
// Timers drive the board's vertical movement: each tick copies the scroll members into a
// ScrollState, lets ScrollRules advance it, writes it back and hands the step to moveBoard. The
// end of the opening rise starts the timers of play, among them the dead line check, which may end
// the run. A finished drop goes over into the creep. Rises and drops stop the drop timer before
// they start, and the row check can turn a creep into a pull-down.
constexpr const char* kRiseTimer = "riseUpBubbles";
constexpr const char* kDropTimer = "dropBubbles";
constexpr const char* kDeadLineTimer = "checkDeadLine";
constexpr const char* kIdleShockTimer = "randShock";
constexpr int kTagBlink = 1700;
}  // namespace

// Has to name the same fields as keepScroll: one left out here reaches the rules with its default,
// one left out there loses its change.
ScrollState GameMain::scrollState() const {
  ScrollState s;
  s.dropMode = dropMode;
  s.dropStep = dropStep;
  s.dropRemaining = dropRemaining;
  s.riseMode = riseMode;
  s.openingRisen = openingRisen;
  s.bigRisen = bigRisen;
  s.smallRisen = smallRisen;
  s.riseStep = riseStep;
  s.riseTotal = riseTotal;
  return s;
}

void GameMain::keepScroll(const ScrollState& s) {
  dropMode = s.dropMode;
  dropStep = s.dropStep;
  dropRemaining = s.dropRemaining;
  riseMode = s.riseMode;
  openingRisen = s.openingRisen;
  bigRisen = s.bigRisen;
  smallRisen = s.smallRisen;
  riseStep = s.riseStep;
  riseTotal = s.riseTotal;
}

// A positive dy lifts the board. dropBubbles passes its step negated, so a step of 3 takes fRise
// from 100 to 97.
void GameMain::moveBoard(float dy) {
  const std::vector<RowCol>& all = board.bubbles;
  for (size_t i = 0; i < all.size(); ++i) {
    // The sprites lie scattered in memory: ask for one a few places on meanwhile.
    if (i + ScrollRules::kSpritesAhead < all.size())
      if (const Bubble* next = bubbleAt(all[i + ScrollRules::kSpritesAhead])) next->prefetchPlace();
    if (Bubble* b = bubbleAt(all[i])) b->setPositionY(b->getPositionY() + dy);
  }
  topBar->setPositionY(topBar->getPositionY() + dy);
  fRise += dy;
}

// Places each sprite anew from its row and column, which clears the rounding gathered by
// moveBoard's many small float additions.
void GameMain::adjustAllBubble() {
  for (RowCol rc : board.bubbles) {
    if (Bubble* b = bubbleAt(rc)) b->setPosition(GetPosByRowAndCol(sceneGeometry(), rc.row, rc.col));
  }
}

void GameMain::riseUpForType(int mode) {
  if (mode == RiseMode::Opening) {
    setUntouchable();
    // The value is the wait before "Ready" starts to fly, not the length of the animation.
    readyGoAnim(ScrollRules::readyGoDuration(sceneGeometry(), board.rowMax));
  }
  // A drop left running would pull against the rise.
  unschedule(kDropTimer);
  adjustAllBubble();
  ScrollState s = scrollState();
  ScrollRules::riseUpForType(sceneGeometry(), s, mode, board.rowMax);
  keepScroll(s);
  schedule(kRiseTimer, 0.015f, [this](float) { riseUpBubbles(); });
}

void GameMain::riseUpBubbles() {
  ScrollState s = scrollState();
  const ScrollRules::RiseTick t = ScrollRules::riseUpBubbles(s);
  keepScroll(s);
  moveBoard(t.step);
  if (!t.finished) return;
  unschedule(kRiseTimer);
  if (t.readyToDrop) {
    dismissStartDisplay();
    pauseMenu->setEnabled(true);
    schedule(kIdleShockTimer, 3.0f, [this](float) { randShock(); });
    // Started only here, so the board is not judged against the dead line before the opening rise
    // is over.
    schedule(kDeadLineTimer, 1.0f / 60.0f, [this](float) { checkDeadLine(); });
    schedule(kSpringTimer, 0.5f, [this](float) { randSpring(); });
    readyToDrop();
  }
  if (t.restartCreep) dropForType(DropMode::Creep);
  // Stays after the creep is restarted: the check may begin a pull-down, which takes over the same
  // drop timer, and a creep started later would replace it.
  if (t.checkRows) checkRowsInView();
}

void GameMain::dropForType(int mode) {
  unschedule(kDropTimer);
  adjustAllBubble();
  ScrollState s = scrollState();
  ScrollRules::dropForType(sceneGeometry(), s, mode, currLevel);
  keepScroll(s);
  schedule(kDropTimer, 0.01f, [this](float) { dropBubbles(); });
}

// Only the timer goes; the drop's numbers stay in the members.
void GameMain::stopDrop() { unschedule(kDropTimer); }

void GameMain::dropBubbles() {
  ScrollState s = scrollState();
  const ScrollRules::DropTick t = ScrollRules::dropBubbles(s);
  keepScroll(s);
  moveBoard(-t.step);
  if (!t.finished) return;
  adjustAllBubble();
  dropForType(DropMode::Creep);
}

void GameMain::checkRowsInView() {
  const ScrollRules::RowCheck r =
      ScrollRules::checkRowsInView(sceneGeometry(), board, run.gameState, [this](RowCol rc) { return positionOfCell(rc); });
  rowMax = r.rowMax;
  colorList = r.colorList;
  colorCount = r.colorCount;
  if (r.pullDown > 0) {
    // Set before the call, because dropForType reads the members through scrollState().
    dropRemaining = r.pullDown;
    dropForType(DropMode::PullDown);
  }
  topRow = board.topRow;
  for (int row : r.layOut) initLevelForRow(row);
}

bool GameMain::isReachDeadLine() {
  const BoardGeometry g = sceneGeometry();
  const ScrollRules::DeadLineCheck d =
      ScrollRules::isReachDeadLineBy(
          g, board, deadLineWarning,
          [this, &g](RowCol rc) {
            const Bubble* b = bubbleAt(rc);
            return b ? b->getPositionY() : GetPosByRowAndCol(g, rc.row, rc.col).y;
          },
          [this](RowCol rc) {
            if (const Bubble* b = bubbleAt(rc)) b->prefetchPlace();
          });
  for (RowCol rc : d.activated) {
    if (Bubble* b = bubbleAt(rc)) b->startAnim();
  }
  if (!d.hints.empty()) tutor.hintsInView(d.hints);
  if (d.warning == ScrollRules::Warning::Start) {
    deadLineWarning = true;
    // Half a second out and half a second in, then the alarm: it sounds once a second while the
    // warning lasts.
    auto blink = eng::sequence(eng::fadeOut(0.5f), eng::fadeIn(0.5f), eng::callFunc([this] { playAlarm(); }));
    deadLine->runAction(eng::tagged(eng::repeatForever(std::move(blink)), kTagBlink));
  } else if (d.warning == ScrollRules::Warning::Stop) {
    deadLineWarning = false;
    // Stopped by tag, so other actions on the line go on. The blink may be cut in mid-fade, hence
    // the full opacity set next.
    deadLine->stopActionByTag(kTagBlink);
    deadLine->setOpacity(255);
  }
  return d.reached;
}

void GameMain::checkDeadLine() {
  showKeyPointer();
  // isReachDeadLine stands first on purpose: it also wakes bubbles, gives hints and switches the
  // warning, which && would skip if the sign were tested before it.
  if (isReachDeadLine() && touchedSign != SignVariant::Death) hitTheDead();
}

void GameMain::showKeyPointer() {
  const RowCol key{static_cast<int>(keyRow), static_cast<int>(keyCol)};
  const BoardCell* cell = board.at(key);
  // Without a cell at the key's place, or with a score target set, the pointer stays hidden.
  const bool keyLevel = run.targetNeed <= 0 && cell && isKey(cell->kind, cell->color);
  const float edge = bannerEdge();
  const eng::Vec2 at = positionOfCell(key);
  // Shown while the key is more than half hidden under the banner.
  const bool hidden = keyLevel && at.y > edge;
  if (!hidden) {
    if (keyPointer) keyPointer->setVisible(false);
    return;
  }
  // Made when first needed and then only hidden or shown, so the endless pulse is started once.
  if (!keyPointer) {
    keyPointer = eng::Sprite::create(GAMEMAIN_KEY);
    if (!keyPointer) return;
    addChild(keyPointer, 9);
    keyPointer->runAction(eng::repeatForever(eng::sequence(eng::scaleTo(0.4f, 1.15f), eng::scaleTo(0.4f, 0.9f))));
  }
  keyPointer->setVisible(true);
  keyPointer->setPosition(at.x, edge - 8);
}
