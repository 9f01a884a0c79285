#pragma once
// ItemBar: the two items of a run beside the launcher. It owns the wave and
// fireball buttons with their menu, the fireball icon that carries a fireball to
// the launcher, and the item counts with their labels. The counts are the progress
// store's; the bar re-reads them whenever the run's texts are refreshed (the shop
// may have sold more during a pause).
//
// Still to come here: the buttons' actions (menuWave, menuFire) and the fireball's
// hand-over (changeToFire, readyToFire). Until then the buttons take taps and do
// nothing.
#include "engine/core/Geometry.h"

namespace eng {
class BitmapLabel;
class JsonObject;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace eng

// What the item bar asks of the play scene.
class ItemHost {
 public:
  virtual ~ItemHost() = default;
  // The layer the bar is drawn on.
  virtual eng::Node& itemLayer() = 0;
};

class ItemBar {
 public:
  explicit ItemBar(ItemHost& host) : host_(host) {}

  // The buttons and the icon (with the scene's layout) and the counters (with its texts).
  void initLayout();
  void initTxt();
  // Reads the counts from the store and shows them.
  void updateTxt();

  // The whole menu: on from the run's start until the run is lost (or the level-1 tutorial).
  void setMenuEnabled(bool on);
  // Both buttons: on while the scene takes touches.
  void setTouchable(bool on);
  // The fireball button comes back with each new launcher bubble.
  void fireballReady();

  int waveCount() const { return waveCount_; }
  int fireCount() const { return fireCount_; }
  void dump(eng::JsonObject& out) const;

 private:
  ItemHost& host_;
  int waveCount_ = 0, fireCount_ = 0;
  eng::Vec2 fireballPoint_;
  eng::Menu* menu_ = nullptr;
  eng::MenuItemImage* waveButton_ = nullptr;
  eng::MenuItemImage* fireballButton_ = nullptr;
  eng::Sprite* fireballIcon_ = nullptr;
  eng::BitmapLabel* waveLabel_ = nullptr;
  eng::BitmapLabel* fireLabel_ = nullptr;
};
