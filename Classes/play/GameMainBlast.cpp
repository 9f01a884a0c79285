// Ripples, explosions and laser beams. Which bubbles they reach is decided by
// the board rules; here they are shown: the ripple's nudges, the explosion's
// sound and particles, and the drawn beam.
#include <algorithm>
#include <cmath>

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {
constexpr int kTagShock = 1800;
constexpr int kTagShake = 1801;
// Blast pieces are drawn over the bubbles, under the captions.
constexpr int kBlastOrder = 12;
constexpr int kSparks = 10;
constexpr float kPiF = 3.14159265f;
}  // namespace

std::vector<RowCol> GameMain::getShockList(RowCol centre) { return BoardRules::getShockList(board, centre); }

void GameMain::shockBubbles(const std::vector<RowCol>& list, bool fromShot) {
  const std::vector<BoardRules::ShockNudge> nudges = BoardRules::shockBubbles(
      sceneGeometry(), board, list, fromShot, shotDirection, [this](RowCol rc) { return positionOfCell(rc); });
  for (const BoardRules::ShockNudge& n : nudges) {
    if (Bubble* b = bubbleAt(n.cell)) shockAnim(b, n.distanceClass, n.direction);
  }
}

void GameMain::shockAnim(Bubble* b, int distanceClass, eng::Vec2 direction) {
  const eng::Vec2 out = b->getPosition() + direction * (15.0f / static_cast<float>(distanceClass + 1)) * SCALE_FACTOR;
  b->stopActionByTag(kTagShock);
  // The way back is taken from where the cell is when the nudge turns, so a
  // board that moved meanwhile is followed.
  b->runAction(eng::tagged(eng::sequence(eng::moveTo(0.1f, out), eng::callFunc([this, b] {
                                           const RowCol rc{b->getRowIndex(), b->getColumnIndex()};
                                           if (bubbleAt(rc) != b) return;
                                           const eng::Vec2 home = GetPosByRowAndCol(sceneGeometry(), rc.row, rc.col);
                                           b->runAction(eng::moveTo(0.1f, {home.x, home.y - dropStep}));
                                         })),
                           kTagShock));
}

void GameMain::randShock() {
  const RowCol rc{Helper::getRandomNumber(0, BOARD_ROWS), Helper::getRandomNumber(0, BOARD_COLS)};
  if (!board.occupied(rc)) return;
  const std::vector<RowCol> list = getShockList(rc);
  if (!list.empty() && dropMode == DropMode::Creep) shockBubbles(list, false);
}

void GameMain::explosionAnim(eng::Vec2 at) {
  if (run.gameState == GameState::Fireball) {
    dropForType(DropMode::Creep);
    playSound(AUDIOS_FIRE_EXPLODE);
  } else {
    playSound(AUDIOS_BOMB_EXPLODE);
  }
  if (auto* fire = eng::ParticleSystem::create(FIRE_EXPLOSION_PLIST)) {
    fire->setAutoRemoveOnFinish(true);
    fire->setScale(SCALE_FACTOR);
    fire->setPosition(at);
    addChild(fire, 4);
  }
  blastEffect(at, 2.5f * 2 * BUBBLE_RADIUS);
  shakeScreen(7 * SCALE_FACTOR);
}

// Drawn with timed actions only, no random numbers: a run replays the same
// whatever effects it shows.
void GameMain::blastEffect(eng::Vec2 at, float size) {
  if (eng::Sprite* flash = eng::Sprite::create(GAMEMAIN_FLASH)) {
    const float full = size / std::max(1.0f, flash->getContentSize().width);
    flash->setPosition(at);
    flash->setScale(full * 0.3f);
    addChild(flash, kBlastOrder);
    flash->runAction(eng::sequence(eng::scaleTo(0.08f, full), eng::spawn(eng::scaleTo(0.3f, full * 1.2f), eng::fadeOut(0.3f)),
                                   eng::removeSelf()));
  }
  if (eng::Sprite* ring = eng::Sprite::create(GAMEMAIN_BLAST_RING)) {
    const float full = 1.6f * size / std::max(1.0f, ring->getContentSize().width);
    ring->setPosition(at);
    ring->setScale(0.1f);
    addChild(ring, kBlastOrder);
    ring->runAction(eng::sequence(eng::spawn(eng::scaleTo(0.45f, full), eng::sequence(eng::delay(0.15f), eng::fadeOut(0.3f))),
                                  eng::removeSelf()));
  }
  for (int i = 0; i < kSparks; ++i) {
    eng::Sprite* spark = eng::Sprite::create(GAMEMAIN_SPARK);
    if (!spark) break;
    // Even angles, every other spark flying a little further.
    const float a = 2 * kPiF * static_cast<float>(i) / kSparks + 0.3f;
    const float reach = size * (i % 2 ? 0.75f : 0.55f);
    spark->setPosition(at);
    spark->setScale(SCALE_FACTOR * (i % 2 ? 1.0f : 1.4f));
    addChild(spark, kBlastOrder);
    spark->runAction(eng::sequence(eng::spawn(eng::moveBy(0.5f, {reach * std::cos(a), reach * std::sin(a)}),
                                              eng::rotateTo(0.5f, 180.0f), eng::sequence(eng::delay(0.2f), eng::fadeOut(0.3f))),
                                   eng::removeSelf()));
  }
}

void GameMain::shakeScreen(float strength) {
  // The scene steps through fixed offsets that die away, and ends where it began.
  const float k = strength;
  // The jolt is heard as a low thud, once, however many shakes one moment starts.
  if (!getActionByTag(kTagShake)) playSound(AUDIOS_THUMP);
  stopActionByTag(kTagShake);
  setPosition(0, 0);
  runAction(eng::tagged(eng::sequence(eng::moveTo(0.04f, {k, -0.6f * k}), eng::moveTo(0.04f, {-0.8f * k, 0.7f * k}),
                                      eng::moveTo(0.04f, {0.6f * k, 0.4f * k}), eng::moveTo(0.05f, {-0.4f * k, -0.4f * k}),
                                      eng::moveTo(0.05f, {0.2f * k, 0.2f * k}), eng::moveTo(0.05f, {0, 0})),
                        kTagShake));
}

void GameMain::laserAnim(const BoardRules::LaserShot& beam) {
  playSound(AUDIOS_LASER);
  eng::Sprite* ray = eng::Sprite::create(GAMEMAIN_LASER);
  if (!ray) return;
  ray->setAnchorPoint({1.0f, 0.5f});
  ray->setPosition(positionOfCell(beam.laser));
  ray->setRotation(60.0f * static_cast<float>(beam.direction));
  ray->setScale(0);
  addChild(ray, 4);
  const float width = ray->getContentSize().width;
  const float sx = width > 0 ? beam.length(sceneGeometry()) / width : 1.0f;
  ray->runAction(eng::sequence(eng::scaleTo(0.25f, sx, 1.0f), eng::scaleTo(0.25f, 0.0f), eng::removeSelf()));
  // The sweep starts with a flash at the laser and a jolt.
  blastEffect(positionOfCell(beam.laser), 1.5f * 2 * BUBBLE_RADIUS);
  shakeScreen(4 * SCALE_FACTOR);
}
