/*
 * Runs the boss on the play scene's layer: a sprite that swims in laps, throws bubbles at the
 * board on a timer and shrinks away once its hits run out. initBoss loads the sheet, then starts
 * the swim, the sound and the throw timer; a throw gets its target from BossRules, flies there and
 * is handed to the host on landing. A null boss_ means no boss, and the swim, throw, hit and death
 * methods return early on it. thrown_ lists the balls in flight, which can outlive the boss.
 */
#include "play/BossFight.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/actions/Action.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/Audio.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "play/BoardRules.h"
#include "play/GameMain.h"
#include "play/ScoreRules.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {

constexpr int kTagBoss = 1500;
constexpr int kBossZ = 8;
constexpr int kThrownZ = 17;
constexpr const char* kThrowTimer = "bossAttack";
// One leg of the swim, and the heights it swims at (reference units).
constexpr float kSwimLeg = 4.0f / 3.0f;
constexpr int kSwimLow = 220;
constexpr int kSwimRange = 180;

// Frame names inside the sheet carry no folder, unlike bossStem: an area 2 level gives Boss_4
// here, so its first frame is Boss_4_1.png from Anim/Boss_4.plist.
std::string framePrefix(int level) { return "Boss_" + std::to_string(BossRules::bossLook(level).number); }
std::string sheetOf(int level) { return BossRules::bossStem(level) + ".plist"; }

}  // namespace

void BossFight::initBoss() {
  const RunModel& run = host_.runModel();
  if (boss_) {
    boss_->removeFromParent();
    boss_ = nullptr;
  }
  // The finished states are the lowest values, so this comparison catches a won run as well as a
  // failed one.
  if (!ScoreRules::hasBoss(run.level) || run.gameState <= GameState::Failed) return;
  // Kept because the sheet is released later under this level, whatever the run's level is by
  // then.
  level_ = run.level;
  bossHitsLeft_ = DataManager::getHPByLevel(level_);
  const std::string stem = BossRules::bossStem(level_);
  eng::SpriteFrameCache::instance().addSheet(stem + ".plist", stem + ".png");
  const std::string prefix = framePrefix(level_);
  boss_ = eng::Sprite::createWithSpriteFrameName(prefix + "_1.png");
  if (!boss_) {
    eng::log("BossFight: no picture %s_1.png; the level goes on without its boss", prefix.c_str());
    return;
  }
  boss_->setPosition(designPoint(0, 350));
  host_.bossLayer().addChild(boss_, kBossZ, kTagBoss);
  if (eng::ActionPtr frames = Helper::createAnim(prefix, 1.0f, BossRules::bossLook(level_).frames, eng::Node::kForever))
    boss_->runAction(std::move(frames));
  swimAnim();
  bossSound();
  host_.bossLayer().schedule(kThrowTimer, BossRules::kThrowInterval, [this](float) { bossAttack(); });
}

// One lap is six legs of 4/3 s, so 8 s: three legs to the right edge and three back to the left.
// The last step calls this method again, which draws six new heights; a draw of 100 gives 320
// reference units before scaling and offset.
void BossFight::swimAnim() {
  if (!boss_) return;
  float y[6];
  for (float& h : y)
    h = static_cast<float>(kSwimLow + Helper::getRandomNumber(0, kSwimRange)) * SCALE_FACTOR + static_cast<float>(OFFSET_Y);
  const float third = static_cast<float>(winSize_Width / 3);
  const float w = static_cast<float>(winSize_Width);
  eng::Sprite* b = boss_;
  auto face = [b](bool left) { return eng::callFunc([b, left] { b->setFlippedX(left); }); };
  b->runAction(eng::sequence(face(false), eng::moveTo(kSwimLeg, {third, y[0]}), eng::moveTo(kSwimLeg, {2 * third, y[1]}),
                             eng::moveTo(kSwimLeg, {w, y[2]}), face(true), eng::moveTo(kSwimLeg, {2 * third, y[3]}),
                             eng::moveTo(kSwimLeg, {third, y[4]}), eng::moveTo(kSwimLeg, {0, y[5]}),
                             eng::callFunc([this, b] {
                               // boss_ is null after a death and may be another sprite after a new
                               // initBoss; in both cases this chain must not start another lap.
                               if (boss_ == b) swimAnim();
                             })));
}

void BossFight::bossSound() {
  if (boss_ && soundState) bossSoundId_ = eng::Audio::instance().playEffect(AUDIOS_BOSS, true);
}

void BossFight::stopSound() {
  if (bossSoundId_ >= 0) eng::Audio::instance().stopEffect(bossSoundId_);
  bossSoundId_ = -1;
}

void BossFight::bossAttack() {
  if (!boss_) return;
  const std::optional<BossRules::BossThrow> t = BossRules::bossAttack(
      host_.boardModel(), level_, [](int n) { return Helper::getRandomNumber(0, n); }, [this] { return host_.throwColor(); });
  if (!t) return;
  bossThrow_ = *t;
  eng::Sprite* ball = eng::Sprite::create(DataManager::getColorName(t->color));
  if (!ball) ball = eng::Sprite::create();
  ball->setPosition(boss_->getPosition());
  host_.bossLayer().addChild(ball, kThrownZ);
  thrown_.push_back(ball);
  // The landing works from its own copy, because the next throw overwrites bossThrow_.
  const BossRules::BossThrow thrown = *t;
  ball->runAction(eng::sequence(
      eng::moveTo(BossRules::kThrowFlight, GetPosByRowAndCol(sceneGeometry(), t->cell.row, t->cell.col)),
      eng::callFunc([this, ball, thrown] {
        // The ball leaves the list before removeSelf, so cleanAll and pause do not reach for a
        // node that is gone.
        std::erase(thrown_, ball);
        addBubbleFromBoss(thrown);
      }),
      eng::removeSelf()));
}

void BossFight::addBubbleFromBoss(const BossRules::BossThrow& thrown) {
  if (host_.runModel().gameState <= GameState::Failed) return;  // the run is over: the board is falling
  // A shot may have taken the cell meanwhile: the bubble goes beside it, or nowhere.
  const RowCol cell = BossRules::placeThrown(host_.boardModel(), thrown.cell);
  if (cell != NO_CELL) host_.addThrownBubble(cell, thrown.color);
}

std::optional<eng::Rect> BossFight::box() const {
  if (!boss_) return std::nullopt;
  return boss_->getBoundingBox();
}

void BossFight::takeHit() {
  if (!boss_) return;
  bossHitsLeft_ -= 1;
  if (bossHitsLeft_ <= 0) bossDead();
}

void BossFight::bossDead() {
  if (!boss_) return;
  eng::Sprite* b = boss_;
  // Cleared first, so the boss counts as gone during the 0.25 s shrink: no box for shots, no
  // further hit and no second death.
  boss_ = nullptr;
  b->stopAllActions();
  b->runAction(eng::sequence(eng::scaleTo(0.25f, 0), eng::removeSelf()));
  host_.bossLayer().unschedule(kThrowTimer);
  stopSound();
  // The sprite keeps the frame it shows while it shrinks; the sheet's frames go.
  eng::SpriteFrameCache::instance().removeSheet(sheetOf(level_));
}

void BossFight::cleanAll() {
  for (eng::Node* ball : thrown_) ball->removeFromParent();
  thrown_.clear();
  bossDead();
}

void BossFight::onExit() {
  stopSound();
  // When boss_ is null after a death, bossDead has already released the sheet.
  if (boss_) eng::SpriteFrameCache::instance().removeSheet(sheetOf(level_));
  boss_ = nullptr;
  thrown_.clear();
}

// The sound is stopped rather than held and starts afresh on resume, when bossSound reads
// soundState again. The throw timer belongs to the host's layer and is not touched here.
void BossFight::pause(bool pausing) {
  for (eng::Node* ball : thrown_) {
    if (pausing) ball->pause();
    else ball->resume();
  }
  if (!boss_) return;
  if (pausing) {
    boss_->pause();
    stopSound();
  } else {
    boss_->resume();
    boss_->setLocalZOrder(kBossZ);
    bossSound();
  }
}

void BossFight::dump(eng::JsonObject& out) const {
  if (!boss_) {
    out.add("boss", nullptr);
    return;
  }
  eng::JsonObject o;
  o.add("state", boss_->isPaused() ? "paused" : "swimming")
      .add("hitsLeft", bossHitsLeft_)
      .add("pos", eng::JsonArray{boss_->getPositionX(), boss_->getPositionY()})
      .add("facing", boss_->isFlippedX() ? "left" : "right")
      .add("lastThrow", eng::JsonArray{bossThrow_.color, bossThrow_.cell.row, bossThrow_.cell.col});
  out.add("boss", o);
}
