#pragma once
// Upgrade: the dialog in which one pet is woken and raised a level for coins: its
// picture, name, description and next skill, a bar of five levels with their
// stars, and the upgrade button with the price (none at the top level). Paying
// fills the bar to the new level, lights its star and hands the pet back to the
// pets screen.
#include <array>

#include "data/DataManager.h"
#include "screens/Dialog.h"

namespace eng {
class MenuItem;
class ProgressTimer;
class Sprite;
}  // namespace eng

class Pets;

class Upgrade : public Dialog {
 public:
  // The dialog for pet `id` over the pets screen.
  static Upgrade* open(Pets* pets, int id);
  const char* className() const override { return "Upgrade"; }

  void menuUpgrade();
  void menuClose();

  int level() const { return level_; }
  float shownProgress() const { return progress_; }
  // The price on the button; nothing at the top level.
  bool canUpgrade() const { return upgradeButton_ != nullptr; }
  int litStars() const;

 protected:
  void onBack() override { menuClose(); }
  void dumpShows(eng::JsonObject& out) const override;

 private:
  void initInfo();
  void fillStep();

  Pets* pets_ = nullptr;
  int id_ = 0;
  int level_ = 0;
  float progress_ = 0;
  bool paying_ = false;
  eng::ProgressTimer* bar_ = nullptr;
  std::array<eng::Sprite*, DataManager::kMaxPetLevel> stars_{};
  eng::MenuItem* upgradeButton_ = nullptr;
  eng::MenuItem* closeButton_ = nullptr;
};
