#pragma once
// The pause dialog over the board: resume, restart (at the cost of a life), back
// to the map, the shop, the help, and the music and sound switches. Leaving or
// restarting reports the abandoned level to the host.
#include <string>
#include <vector>

#include "screens/Dialog.h"

class GameMain;

namespace eng {
class JsonObject;
class Menu;
class MenuItem;
class MenuItemToggle;
}  // namespace eng

class Pause : public Dialog {
 public:
  enum Tag { kTagBack = 1, kTagHelp = 2, kTagShop = 3, kTagResume = 4, kTagRestart = 100 };
  static constexpr int kTagHeart = 999;

  // The dialog over the play scene, which it holds paused while it is up.
  static Pause* create(GameMain* game);
  // The live dialog, or nullptr.
  static Pause* sharedPause();
  Pause() = default;
  ~Pause() override;
  const char* className() const override { return "Pause"; }

  void menuBurst(eng::MenuItem* button);
  void goToGame();
  void menuRestart(eng::MenuItem* button);
  void lifeToGame();
  void gameexit();
  void musicSwitcher(eng::MenuItem* button);
  void soundSwitcher(eng::MenuItem* button);
  void loadState();

  int getPressedTag() const { return pressedTag; }

 protected:
  // The back key presses resume.
  void onBack() override;
  // Back in place (again after the shop or the help): the buttons work again.
  void onOpened() override;
  void dumpShows(eng::JsonObject& out) const override;

 private:
  void init();
  // A piece (or a button in a menu of its own) that slides between its reference points.
  void add(eng::Node* node, eng::Vec2 in, eng::Vec2 out, int z);
  eng::MenuItem* item(int tag) const;

  GameMain* game = nullptr;
  int pressedTag = -1;
  bool leaving = false;  // a button's slide-out is under way
  std::vector<eng::MenuItem*> buttons;
  eng::MenuItemToggle* musicItem = nullptr;
  eng::MenuItemToggle* soundItem = nullptr;
};
