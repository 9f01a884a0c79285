#pragma once
// The loading scene: the maker's logo. It is the first scene of the process, where
// a brand-new installation gets its first-run progress, and the transit scene
// between play and the menus: a scene that leaves for a menu records itself and
// replaces itself with a fresh loading scene, which forwards on its first frame.
#include "engine/nodes/Node.h"

class GameLoading : public eng::Scene {
 public:
  // Never fails: without its logo the scene still forwards.
  static GameLoading* create();

  const char* className() const override { return "GameLoading"; }
  void dumpState(eng::JsonObject& out) const override;
  void onEnterTransitionDidFinish() override;
  // The first frame (once): the first-run work at start-up, else on to where the
  // navigator says the screen left (nav::current) leads.
  void update(float dt) override;

  bool isReady() const { return ready; }

 private:
  void init();
  // Every 0.5 s while the process has just started: on to the title when ready.
  void finishCheck();

  bool ready = false;
};
