#pragma once
// What a player sees of a run, read-only: the board, the two launcher bubbles,
// where to touch, and the run's numbers. The autoplayer decides from this and
// acts through ordinary touches; it never reaches into the scene.
#include <optional>

#include "board/Grid.h"
#include "engine/core/Geometry.h"
#include "play/BoardRules.h"

struct PlayView {
  const BoardModel* board = nullptr;
  BoardGeometry geometry;
  // The bubble in the launcher and the waiting one (kind None when absent).
  BoardCell current, next;
  eng::Vec2 launcher;
  eng::Rect aimArea, swapArea;
  float bannerHeight = 0;  // the steel ball stops below the top banner
  std::optional<eng::Rect> bossBox;  // a boss on the board stops shots
  // A touch would be taken: the run is ready for a shot and touch is enabled.
  bool acceptsTouch = false;
  int gameState = 0;
  // -1 while the run goes on, else how it ended (the gameState it ended in).
  int outcome = -1;
  int score = 0;
  int targetNeed = 0;
  int limitType = 0;
  int limitLeft = 0;
  int touchedSign = -1;
  // The tutorial waits for a tap here before the run goes on.
  std::optional<eng::Vec2> tutorialTap;
  // Share of the bubbles that entered the board which have left it.
  float removedShare = 0;
  bool keyTarget() const { return targetNeed <= 0; }
};
