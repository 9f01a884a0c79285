#pragma once
// The level map: a tall sea map of eight images that the player drags up and
// down, 110 level buttons along its path in six areas, the avatar on the current
// level, locked areas with the stars they need, the corner buttons (title, shop,
// pets) and the coin and life counters with the clock of the next life. After a
// won level the avatar hops on to the next one and the pre-level dialog opens.
// Keys and controllers reach the unlocked levels (and the next area's mark) as
// focus spots of the corner buttons' menu: up and down walk the path, scrolling the
// map to keep the focused one in view; left, right and the path's two ends lead to
// the corner buttons; the focus starts on the current level.
#include <string>

#include "engine/nodes/Menu.h"
#include "engine/nodes/Node.h"
#include "screens/Dialog.h"
#include "screens/LevelMapRules.h"

namespace eng {
class BitmapLabel;
class JsonObject;
class KeyListener;
class Menu;
class MenuItem;
class Sprite;
class TouchListener;
}  // namespace eng

class LevelSelect : public eng::Layer, public DialogHost, public eng::FocusSpots {
 public:
  enum Tag { kTagBack = 0, kTagShop = 3, kTagPets = 7 };
  // Tags on the map layer: level n has tag n; a locked area's pieces these plus the area.
  static constexpr int kTagAreaNeed = 900;
  static constexpr int kTagAreaMark = 1200;
  static constexpr int kTagAreaPlate = 1300;

  // A scene holding a new map layer; sets currScene to 3.
  static eng::Scene* scene();
  // Never fails: missing pictures only leave their element out.
  static LevelSelect* create();
  // The live map layer, or nullptr.
  static LevelSelect* sharedLevelSelect();

  ~LevelSelect() override;
  const char* className() const override { return "LevelSelect"; }
  void onExit() override;

  // Coins, lives and the clock from the progress store and the life globals.
  void updateCoin();
  // Opens the pre-level dialog of the current level over the map.
  void showInfo();
  // A tap on level n: nothing beyond the highest unlocked level.
  void selectLevel(int n);
  // The button of a level, made (locked or unlocked) when the map has none yet;
  // the caller adds a new one to the map layer.
  eng::Sprite* getLevelItem(int n);
  void unlockLevel(eng::Sprite* button);
  void createLevels();
  // Opens the area DataManager::getArea() now names: scroll, fade the mark, pop the buttons.
  void createArea();
  void moveToLevel();
  void checkState();
  // Centre the map on the current level: at once (with avatar and halo) or in 0.25 s.
  void adjustMap();
  void adjustArea();
  bool checkAreaUnlock() const;
  void changeTouchEnabled();
  void loadLifeAndTime();
  void updateTime(float dt);
  void initCourse();
  // Dialogs opened over the map (pre-level, shop) take its back key while they are up.
  void dialogOpened(Dialog& over) override;
  void dialogClosed(Dialog& over) override;

  // The keys' way along the map: spot ids are the buttons' tags on the map layer.
  std::vector<Spot> focusSpots() const override;
  std::optional<int> firstSpot() const override;
  std::optional<int> spotAfter(int from, eng::FocusMove m) const override;
  void spotFocused(int id) override;
  void activateSpot(int id) override;

  // The scripted driver's dump: the map and the dialog over it.
  void dumpState(eng::JsonObject& out) const;
  eng::Node* getMapLayer() const { return mapLayer; }
  eng::Menu* getMenu() const { return menu; }
  int getShownLevels() const { return shownLevels; }
  int getAvatarLevel() const { return avatarLevel; }
  bool isTouchOn() const { return touchOn; }
  float getMapTop() const { return mapTop; }
  float getMapSide() const { return mapSide; }

 private:
  void init();
  void initMap();
  void initDecorations(int set);
  void initCounters();
  void addCornerButton(const std::string& image, int tag, eng::Vec2 reference);
  void menuPressed(eng::MenuItem* button);
  void act(int tag);
  bool touchBegan(eng::Vec2 p);
  void touchMoved(eng::Vec2 p);
  void touchEnded(eng::Vec2 p);
  void settle();
  // Opens the next area when the stars allow it (a mark tap, the end of an area).
  void openNextArea();
  // A tap on a locked area's mark: it gives, then the next area opens if it can.
  void pressMark(eng::Node* mark);
  // The unlocked levels shown, then the next area's mark: the path the keys walk.
  std::vector<int> focusPath() const;
  // The avatar's hop to level n: delay, touch off, move and jump, touch on, dialog.
  void hopTo(int n, float delaySeconds);
  // The design point of level n on the map layer.
  eng::Vec2 mapPoint(eng::Vec2 design) const;
  void placeMarker(int level);
  void pulse(eng::Node* n);

  eng::Layer* mapLayer = nullptr;
  eng::Menu* menu = nullptr;
  eng::Sprite* avatar = nullptr;
  eng::Sprite* halo = nullptr;
  eng::BitmapLabel* coinLabel = nullptr;
  eng::BitmapLabel* lifeLabel = nullptr;
  eng::BitmapLabel* clockLabel = nullptr;
  eng::TouchListener* touchListener = nullptr;
  eng::KeyListener* keyListener = nullptr;
  LevelMap::Drag drag;
  float mapTop = 0;
  float mapSide = 0;
  int shownLevels = 0;
  int avatarLevel = 1;
  int pressedTag = -1;
  bool touchOn = true;
  bool backKeyOn = true;
  bool coursePointer = false;
};
