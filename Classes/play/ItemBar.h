#pragma once
// ItemBar: the two items of a run beside the launcher. It owns the wave and
// fireball buttons with their menu, the fireball icon that carries a fireball to
// the launcher, the item counts with their labels, and the fireball's path. The
// counts are the progress store's; the bar re-reads them whenever the run's texts
// are refreshed (the shop may have sold more during a pause).
//
// The wave raises the board by four diameters. The fireball takes the launcher's
// place (the launcher's bubble becomes the next one, the next one is lost); the
// next tap on an empty cell of the board sends it there along a path between
// the bubbles (AStar), in 0.5 s whatever the path's length, and it explodes.
#include <functional>
#include <vector>

#include "board/Grid.h"
#include "engine/core/Geometry.h"
#include "play/AStar.h"

namespace eng {
class BitmapLabel;
class JsonObject;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace eng
struct BoardModel;
struct RunModel;

// What the item bar asks of the play scene.
class ItemHost {
 public:
  virtual ~ItemHost() = default;
  // The layer the bar is drawn on.
  virtual eng::Node& itemLayer() = 0;
  virtual const RunModel& runModel() const = 0;
  virtual const BoardModel& boardModel() const = 0;
  // The board rises by four diameters.
  virtual void riseBoard() = 0;
  // See PetHost::handOverBubble.
  virtual bool handOverBubble(eng::Node* carrier, int kind, int color, std::function<void(bool loaded)> done) = 0;
  // The fireball is loaded: the run goes into fireball mode; false when it cannot.
  virtual bool beginFireball() = 0;
  virtual eng::Vec2 launcherPosition() const = 0;
  // The "blocked" caption: that cell cannot be reached.
  virtual void showBlocked() = 0;
  // Fires the launcher's fireball (true when the run took the shot) and holds the board's creep.
  virtual bool fireShot() = 0;
  // The bubble in the launcher (the fireball while it flies its path).
  virtual eng::Node* launcherBubble() = 0;
  // The fireball reached the end of its path at `at`: it lands and explodes there.
  virtual void landFireball(eng::Vec2 at) = 0;
};

class ItemBar {
 public:
  explicit ItemBar(ItemHost& host) : host_(host) {}

  // The buttons and the icon (with the scene's layout) and the counters (with its texts).
  void initLayout();
  // Where the screen ends right under the play area, the buttons are drawn a
  // little smaller around their places, so they keep clear of the edge at
  // `bottom`; returns the scale, for the rest of the bar to match.
  float fitAbove(float bottom);
  void initTxt();
  // Reads the counts from the store and shows them.
  void updateTxt();

  // The whole menu: on from the run's start until the run is lost (or the level-1 tutorial).
  void setMenuEnabled(bool on);
  // Both buttons: on while the scene takes touches.
  void setTouchable(bool on);
  // The fireball button comes back with each new launcher bubble.
  void fireballReady();

  void menuWave();
  void menuFire();
  // A tap that ended in the aiming area in fireball mode: the fireball's target.
  void fireTarget(eng::Vec2 p);
  // The board is cleared: the path goes, and the icon comes home.
  void cleanAll();

  int waveCount() const { return waveCount_; }
  int fireCount() const { return fireCount_; }
  const std::vector<AStarItem>& firePath() const { return firePath_; }
  // The cell the fireball is flying to, NO_CELL when none flies: it must stay
  // free until the fireball lands there.
  RowCol fireTarget() const;
  // "wave" and "fireball" counts.
  void dump(eng::JsonObject& out) const;
  // "firePath": the cells of the last path flown, null when there is none.
  void dumpPath(eng::JsonObject& out) const;

 private:
  void changeToFire();
  void readyToFire(bool loaded);
  void fireFly();

  ItemHost& host_;
  int waveCount_ = 0, fireCount_ = 0;
  eng::Vec2 fireballPoint_;
  eng::Menu* menu_ = nullptr;
  eng::MenuItemImage* waveButton_ = nullptr;
  eng::MenuItemImage* fireballButton_ = nullptr;
  // The buttons' size on this screen (see fitAbove).
  float buttonScale_ = 1;
  eng::Sprite* fireballIcon_ = nullptr;
  eng::BitmapLabel* waveLabel_ = nullptr;
  eng::BitmapLabel* fireLabel_ = nullptr;
  std::vector<AStarItem> firePath_;
  int firePathLeft_ = 0;  // path steps not yet flown
  bool flying_ = false;
};
