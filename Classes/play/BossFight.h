#pragma once
// BossFight: the boss of a boss level. The run's progress decides when it is due
// (RunModel::bossPending, set for every run of a boss level and cleared when the
// boss is brought in); from then on this class owns it: its sprite, its hits, its
// throws and its sound, until it dies, the level is won or the scene is cleaned up.
//
// Still to come here: the boss itself (BossRules has the throws): initBoss's
// sprite, swim and timers, swimAnim, bossAttack, addBubbleFromBoss, bossSound,
// bossDead, showBoss, and the shot that hits it. Until then a boss level plays
// without a boss.

struct RunModel;

// What the boss fight asks of the play scene.
class BossHost {
 public:
  virtual ~BossHost() = default;
  // The run, read-only: the level, and whether the run still goes on.
  virtual const RunModel& runModel() const = 0;
};

class BossFight {
 public:
  explicit BossFight(BossHost& host) : host_(host) {}

  // The run's progress has reached the point where the boss comes in.
  void initBoss();
  bool isPresent() const { return present_; }

 private:
  BossHost& host_;
  bool present_ = false;
};
