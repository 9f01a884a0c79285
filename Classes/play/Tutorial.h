#pragma once
// Tutorial: what the play scene teaches.
// - Level 1 opens under a veil with holes over the controls: how to play, what the
//   buttons do, a start button (the run begins and the board is laid out) and a
//   help button. Every run of level 1 shows it again.
// - The first time in the player's life a special bubble kind comes into view, the
//   run is held and the tutorial overlay (Course) explains it; the boss of level 3
//   is explained each time it comes in. Hints due together are shown one after the
//   other, never stacked.
#include <deque>
#include <optional>
#include <vector>

#include "board/Grid.h"
#include "engine/core/Geometry.h"

namespace eng {
class JsonObject;
class Node;
}  // namespace eng
class Bubble;
class Course;
class DialogHost;
struct RunModel;

// What the tutorial asks of the play scene.
class TutorialHost {
 public:
  virtual ~TutorialHost() = default;
  virtual const RunModel& runModel() const = 0;
  // The play layer: the veil, the overlays and the help are drawn on it.
  virtual eng::Node& tutorialLayer() = 0;
  // What the overlays and the help hold while they are up: the run.
  virtual DialogHost& runHolder() = 0;
  // The bubble in a cell of the board, if any.
  virtual const Bubble* tutorialBubble(RowCol cell) const = 0;
  virtual eng::Vec2 cellPosition(RowCol cell) const = 0;
  // The boss's box while it is present.
  virtual std::optional<eng::Rect> bossBox() const = 0;
  // The veil's start button: the run begins.
  virtual void beginRun() = 0;
  // The item buttons and the pause button.
  virtual void setPlayButtons(bool enabled) = 0;
};

class Tutorial {
 public:
  // The boss of this level is explained when it comes in.
  static constexpr int kBossLevel = 3;
  static constexpr int kVeilLevel = 1;

  explicit Tutorial(TutorialHost& host) : host_(host) {}

  // Whether the hint of a bubble kind is still due (the sign kind's hint is the
  // death sign's; kinds without a hint: false).
  static bool isFirstShow(int kind);
  // The same against flags already read from the store.
  static bool isFirstShowIn(const std::vector<bool>& flags, int kind);

  // ---- the level-1 veil
  // Lays the veil over the controls and turns the play buttons off.
  void initCourse();
  bool veilShown() const { return !veil_.empty(); }
  void menuStart();
  void menuHelp();
  // The help screen over the run.
  void showHelp();

  // ---- hints
  // The bubbles the dead-line check found in the hint field; those whose hint is
  // due are explained, one overlay at a time.
  void hintsInView(const std::vector<RowCol>& cells);
  // Holds the run and explains the bubble in `cell`.
  void showCourse(RowCol cell);
  // Holds the run and explains the boss.
  void showBoss();
  // The boss has come in on `level`.
  void bossCameIn(int level);
  bool hintShown() const { return hintOpen_; }
  // Where a tap lets the run go on while the tutorial waits for one (the veil's
  // start button, the explained bubble or boss); nothing otherwise.
  std::optional<eng::Vec2> tapToGoOn() const;

  // A new run: no veil, nothing waiting.
  void reset();
  void dump(eng::JsonObject& out) const;

 private:
  void removeVeil();
  void hintClosed();

  TutorialHost& host_;
  Course* course_ = nullptr;
  eng::Vec2 startAt_;
  std::vector<eng::Node*> veil_;
  bool pressed_ = false;
  bool hintOpen_ = false;
  // Hints due while another was up, in the order they were found.
  std::deque<RowCol> waiting_;
  int hintKind_ = -1;
};
