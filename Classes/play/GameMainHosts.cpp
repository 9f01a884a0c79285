// What the boss fight, the pets and the item bar ask of the scene: bubbles that
// join or leave the board, the launcher taking a bubble from elsewhere, the shot
// that reaches the boss, and the fireball's shot and landing.
#include "engine/actions/Action.h"
#include "engine/nodes/ParticleSystem.h"
#include "play/GameMain.h"
#include "play/PetRules.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

namespace {
// Drawn above the blast pieces, which sit at 12, while pet bursts at 4 share the level of the fire
// particles and the laser ray.
constexpr int kShotBurstZ = 19;
constexpr int kPetBurstZ = 4;
}  // namespace

// ---- the boss -------------------------------------------------------------------------

void GameMain::addThrownBubble(RowCol cell, int color) {
  // The fireball on its way there would find its cell taken and be lost.
  if (cell == items.fireTarget()) return;
  placeBubble(Bubble::create({BubbleKind::Plain, color}), cell, 2);
  // Counted only once the bubble is placed; the early return above leaves the count as it was.
  run.bubblesInPlay += 1;
}

// The shot ends at the boss without taking a cell: the per-frame update stops first, then the
// bubble bursts where it is and is removed. The next shot is prepared only if the state is still
// above Failed after the checks.
void GameMain::hitBoss() {
  unscheduleUpdate();
  if (currentBubble) {
    if (auto* burst = eng::ParticleSystem::create(TIMER_BURST_PLIST)) {
      burst->setAutoRemoveOnFinish(true);
      burst->setScale(SCALE_FACTOR);
      burst->setPosition(currentBubble->getPosition());
      addChild(burst, kShotBurstZ);
    }
    removeBubble(currentBubble);
    currentBubble = nullptr;
  }
  checkRowsInView();
  checkTimerAndVirus();
  pets.checkPets();
  if (run.gameState > GameState::Failed) readyToShot();
  run.removedCount += 1;
  boss.takeHit();
}

// ---- the pets -------------------------------------------------------------------------

bool GameMain::beginPetCheck() { return ScoreRules::beginPetCheck(run); }

void GameMain::endPetCheck() { ScoreRules::endPetCheck(run); }

// Draws at once from the last touch point, so the line shows without waiting for the finger to
// move.
void GameMain::showAimLine() {
  aimLineOn = true;
  drawLine(launcherPoint, lastTouchPoint);
}

void GameMain::riseBoard() { riseUpForType(RiseMode::Big); }

// Only the node is handled here, so the caller must detach the bubble from the board first. The
// node lingers 0.5 s, then fades for 0.25 s and removes itself.
void GameMain::removeWihtPet(Bubble* b) {
  if (b->getExtra() == ExtraMark::Five) addTime(b);
  if (auto* burst = eng::ParticleSystem::create(BURST_PLIST)) {
    burst->setAutoRemoveOnFinish(true);
    burst->setScale(SCALE_FACTOR);
    burst->setPosition(b->getPosition());
    addChild(burst, kPetBurstZ);
  }
  b->runAction(eng::sequence(eng::delay(0.5f), eng::callFunc([] { playSound(AUDIOS_BUBBLE_BURST); }),
                             eng::fadeOut(0.25f), eng::removeSelf()));
}

void GameMain::removeWithPet(const std::vector<RowCol>& cells, bool praise) {
  // clearUpWithPet: no points, not counted as removed.
  const PetRules::PetClearOutcome out = PetRules::clearUpWithPet(board, cells);
  // The rules have already settled what goes; this loop only brings the nodes in line, skipping
  // cells that yield no bubble.
  for (const PetRules::PetRemoval& r : out.removals) {
    Bubble* b = detachBubble(r.cell);
    if (!b) continue;
    if (r.fragile()) {
      // Read before removeAirAnim gets the bubble, so the reward does not depend on the node
      // afterwards.
      const eng::Vec2 at = b->getPosition();
      removeAirAnim(b, true);
      if (r.bubble.color != FragileVariant::Air) getRewardAnim(r.bubble.color, at);
    } else {
      removeWihtPet(b);
    }
  }
  // A key hit ends the clearing here: no fall, level, score or row check follows.
  if (out.keyHit) {
    hitTheKey();
    return;
  }
  const std::vector<RowCol> fall = getFallList();
  fallBubbles(fall, true);
  // Only fallen bubbles count as removed, but praise counts both: 5 cleared and 3 fallen add 3
  // here and pass 8 to checkCountForOnce.
  run.removedCount += static_cast<float>(fall.size());
  checkLevel();
  if (praise) checkCountForOnce(static_cast<int>(out.removals.size() + fall.size()));
  checkScore();
  runAction(eng::sequence(eng::delay(0.4f), eng::callFunc([this] { checkRowsInView(); })));
}

// ---- the launcher taking a bubble from a pet or the item bar -----------------------------

bool GameMain::handOverBubble(eng::Node* carrier, int kind, int color, std::function<void(bool loaded)> done) {
  // A refusal changes nothing and never calls done, so the caller keeps charge of the carrier.
  if (!carrier || !currentBubble || handingOver() || run.gameState <= GameState::Failed) return false;
  launcher->runAction(eng::rotateTo(0.1f, 0));
  currentBubble->stopAnim();
  // Takes the same 0.15 s as the carrier's jump, so the old shot reaches the waiting point as the
  // new one reaches the launcher.
  currentBubble->runAction(eng::spawn(eng::jumpTo(0.15f, waitingPoint, 40 * SCALE_FACTOR, 1), eng::scaleTo(0.15f, 0.8f)));
  // The bubble that was next is lost.
  if (nextBubble) nextBubble->runAction(eng::sequence(eng::scaleTo(0.1f, 0), eng::removeSelf()));
  nextBubble = nullptr;
  handOver = carrier;
  handOverDone = std::move(done);
  carrier->runAction(eng::sequence(eng::jumpTo(0.15f, launcherPoint, 80 * SCALE_FACTOR, 1), eng::callFunc([this, carrier, kind, color] {
                                     // A landing whose hand-over was cancelled or replaced must
                                     // not load a bubble.
                                     if (handOver != carrier) return;
                                     // The members are cleared before finish runs, so the callback
                                     // finds no hand-over pending and cannot be called twice. A
                                     // moved-from std::function has no guaranteed state, hence the
                                     // explicit reset.
                                     std::function<void(bool)> finish = std::move(handOverDone);
                                     handOver = nullptr;
                                     handOverDone = nullptr;
                                     // Judged on landing, as the run may have ended during the
                                     // flight; then no bubble is made and finish gets false.
                                     const bool loading = run.gameState > GameState::Failed;
                                     if (loading) {
                                       nextBubble = currentBubble;
                                       currentBubble = Bubble::create({kind, color});
                                       currentBubble->setPosition(launcherPoint);
                                       currentBubble->startAnim();
                                       addChild(currentBubble, 0);
                                       changeAim();
                                     }
                                     if (finish) finish(loading);
                                   })));
  return true;
}

void GameMain::cancelHandOver() {
  if (!handOver) return;
  // This also stops the landing callback, so finish has to be called from here.
  handOver->stopAllActions();
  std::function<void(bool)> finish = std::move(handOverDone);
  handOver = nullptr;
  handOverDone = nullptr;
  if (finish) finish(false);
}

// ---- the fireball ----------------------------------------------------------------------

bool GameMain::beginFireball() {
  if (!ScoreRules::useFireball(run)) return false;
  changeAim();
  return true;
}

void GameMain::showBlocked() { showTxt(TXT_BLOCKED, false); }

bool GameMain::fireShot() {
  if (!currentBubble || !ScoreRules::canShoot(run, bIsPause)) return false;
  shotBubble();
  stopDrop();
  return true;
}

// Only stores the centre and turns the per-frame update on; no explosion is played here.
void GameMain::landFireball(eng::Vec2 at) {
  explosionCentre = at;
  scheduleUpdate();
}
