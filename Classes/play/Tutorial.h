#pragma once
// Tutorial: what the play scene teaches. Today, which first-show hints are still
// due: a special bubble kind is explained the first time it comes into view in the
// player's life, and the progress store's flags say which explanations are left.
//
// Still to come here: the level-1 veil over the controls (initCourse, menuStart,
// menuHelp) and the hint itself (showCourse, showBoss), which pauses the run and
// opens the tutorial overlay as a Dialog held over the scene.
class Tutorial {
 public:
  // Whether the hint of a bubble kind is still due (the sign kind's hint is the
  // death sign's; kinds without a hint: false).
  bool isFirstShow(int kind) const;
};
