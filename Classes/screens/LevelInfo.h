#pragma once
// The pre-level dialog over the map: the level's number, the stars earned on it,
// its target and limit, and the seven pet slots from which up to three pets go
// into the level. Play spends a life and opens the play scene; close and the back
// key return to the map (only close keeps the choice of pets).
#include <array>
#include <string>
#include <vector>

#include "screens/Dialog.h"

namespace eng {
class JsonObject;
class Menu;
class MenuItem;
class Sprite;
}  // namespace eng

class LevelInfo : public Dialog {
 public:
  static constexpr int kPets = 7;
  static constexpr int kMaxChosen = 3;
  static constexpr int kTagGlow = 1100;
  static constexpr int kTagTipPanel = 901;
  static constexpr int kTagTipText = 902;
  static constexpr int kTagHeart = 999;

  // The dialog of a level over the map (`beneath` gets the back key back when it closes).
  static LevelInfo* create(eng::Node* parent, DialogHost* beneath, int level);
  LevelInfo();
  const char* className() const override { return "LevelInfo"; }

  void initInfo(int level);
  void menuPet(eng::MenuItem* button);
  void activePet(int pet, bool on);
  void checkPets();
  void showTips(int pet, int kind);
  void menuPlay(eng::MenuItem* button);
  void playGame();
  void menuClose(eng::MenuItem* button);
  void close();

  int getLevel() const { return level; }
  const std::vector<bool>& getChosen() const { return chosen; }
  int getChosenCount() const { return chosenCount; }

 protected:
  // The back key leaves without keeping the choice of pets.
  void onBack() override;
  void dumpShows(eng::JsonObject& out) const override;

 private:
  void init();
  void initPets();

  int level = 0;
  std::vector<bool> chosen;
  int chosenCount = 0;
  std::array<int, kPets> petLevels{};
  int stars = 0;
  std::string targetText, limitText;
  eng::Sprite* limitBanner = nullptr;  // the limit line's banner
  std::string tipText;
  eng::Menu* menu = nullptr;
  eng::Menu* petMenu = nullptr;
  bool playing = false;
};
