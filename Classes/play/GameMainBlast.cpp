// Ripples, explosions and laser beams. Which bubbles they reach is decided by
// the board rules; here they are shown: the ripple's nudges, the explosion's
// sound and particles, and the drawn beam.
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {
constexpr int kTagShock = 1800;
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
}
