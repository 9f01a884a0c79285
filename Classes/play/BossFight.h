#pragma once
// BossFight: the boss of a boss level. The run's progress decides when it is due
// (RunModel::bossPending, set for every run of a boss level and cleared when the
// boss is brought in); from then on this class owns it: its sprite, its hits, its
// throws and its sound, until it dies, the level is won or the scene is cleaned up.
// Where a throw lands is BossRules'; the shot that reaches the boss is stopped by
// the flight rules, and the scene then calls takeHit.
//
// The boss tip of level 3 (showBoss) belongs to the tutorial overlay, which does
// not exist yet.
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "play/BossRules.h"

namespace eng {
class JsonObject;
class Node;
class Sprite;
}  // namespace eng
struct BoardModel;
struct RunModel;

// What the boss fight asks of the play scene.
class BossHost {
 public:
  virtual ~BossHost() = default;
  // The run, read-only: the level, and whether the run still goes on.
  virtual const RunModel& runModel() const = 0;
  // The layer the boss and its throws are drawn on; its timers carry the throws.
  virtual eng::Node& bossLayer() = 0;
  virtual const BoardModel& boardModel() const = 0;
  // The colour the launcher would deal now.
  virtual int throwColor() = 0;
  // A thrown bubble arrived at a free cell beside the board: it joins the board.
  virtual void addThrownBubble(RowCol cell, int color) = 0;
};

class BossFight {
 public:
  explicit BossFight(BossHost& host) : host_(host) {}

  // The run's progress has reached the point where the boss comes in.
  void initBoss();
  bool isPresent() const { return boss_ != nullptr; }
  int hitsLeft() const { return boss_ ? bossHitsLeft_ : 0; }
  // The boss's box while it is present, for the shot's flight.
  std::optional<eng::Rect> box() const;
  // A shot reached it: one hit less; at none left it dies.
  void takeHit();
  // The boss leaves: its hits ran out, the level was won or the board is cleared.
  void bossDead();
  // The board is cleared: throws on their way go too.
  void cleanAll();
  // The scene is left: every node goes with it; only the sound and the sheet need ending.
  void onExit();
  // The game is paused (or resumed): the boss, its throws and its sound.
  void pause(bool pausing);
  // Adds "boss": null without one; else its state (swimming or paused), hits
  // left, position, facing and last throw (colour, row, column).
  void dump(eng::JsonObject& out) const;

 private:
  void swimAnim();
  void bossAttack();
  void addBubbleFromBoss(const BossRules::BossThrow& thrown);
  void bossSound();
  void stopSound();

  BossHost& host_;
  eng::Sprite* boss_ = nullptr;
  int bossHitsLeft_ = 0;
  int bossSoundId_ = -1;
  int level_ = 0;  // whose sheet is loaded
  BossRules::BossThrow bossThrow_;
  std::vector<eng::Node*> thrown_;  // throws on their way
};
