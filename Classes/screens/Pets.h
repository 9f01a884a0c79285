#pragma once
// Pets: the aquarium where the seven pets swim. A locked pet shows the level that
// unlocks it; an unlocked one carries a feed button that opens Upgrade, where it is
// woken and raised with coins. After level 3 the first visit leads the player to
// wake the Aim pet; the back button and the back key go to the level map.
#include <array>
#include <vector>

#include "data/DataManager.h"
#include "engine/nodes/Node.h"

namespace eng {
class BitmapLabel;
class Menu;
class MenuItem;
class Sprite;
}  // namespace eng

class Pets : public eng::Layer {
 public:
  static constexpr int kCount = DataManager::kPetCount;

  // A scene holding a new pets screen.
  static eng::Scene* scene();
  static Pets* create();
  // The live pets screen, or nullptr.
  static Pets* sharedPets();

  ~Pets() override;
  const char* className() const override { return "Pets"; }

  // A pet's button: a locked pet only clicks; another opens its upgrade dialog.
  void feed(int id);
  // An upgrade was paid and shown: the pet takes its new look (and the pets
  // tutorial, if it was on, ends).
  void upgradeFish(int id);
  void updateCoin();
  void back();

  bool tutorialShown() const { return !tutorial_.empty(); }
  const eng::Sprite* pet(int id) const { return pets_[static_cast<size_t>(id)]; }
  void dump(eng::JsonObject& out) const;

 private:
  void init();
  void addPet(int id);
  void swimAnim(int id);
  void initCourse();
  void addRiseBubble();

  eng::MenuItem* backButton_ = nullptr;
  eng::Menu* menu_ = nullptr;
  eng::Menu* petMenu_ = nullptr;
  eng::BitmapLabel* coinLabel_ = nullptr;
  std::array<eng::Sprite*, kCount> pets_{};
  std::array<eng::MenuItem*, kCount> buttons_{};
  std::vector<eng::Node*> tutorial_;
  bool leaving_ = false;
};
