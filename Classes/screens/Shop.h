#pragma once
// The shop: coins buy fireballs and waves in packs of 3 or 10. It opens over the
// level map, the pause dialog or the result dialog of a failed level, and hands
// back to whichever opened it when it closes.
#include <array>

#include "screens/Dialog.h"

namespace eng {
class CharMapLabel;
class JsonObject;
class MenuItem;
}  // namespace eng

class Shop : public Dialog {
 public:
  struct Offer {
    bool fireball;  // else waves
    int amount;
    int price;
  };
  static constexpr std::array<Offer, 4> kOffers{{{true, 3, 100}, {true, 10, 300}, {false, 3, 50}, {false, 10, 150}}};

  // The shop as a child of `parent` over `beneath` (the map, the pause dialog or
  // the result dialog), which it hands back to when it closes.
  static Shop* create(eng::Node* parent, DialogHost* beneath);
  // The live shop, or nullptr.
  static Shop* sharedGameShop();
  explicit Shop(Style style);
  ~Shop() override;
  const char* className() const override { return "Shop"; }

  void buy(eng::MenuItem* button);
  // Applies offer 0 to 3 when the coins allow it; false (nothing changes) otherwise.
  bool getItem(int offer);
  void updateItemAndCoin();
  void back(eng::MenuItem* button);

  int getCoins() const { return coins; }
  int getFireballs() const { return fireballs; }
  int getWaves() const { return waves; }

 protected:
  // The back key acts as the close button.
  void onBack() override;
  void dumpShows(eng::JsonObject& out) const override;

 private:
  void init();
  void showCounters();

  int coins = 0;
  int fireballs = 0;
  int waves = 0;
  int flying = 0;  // icons on their way to a counter
  bool closing = false;
  eng::CharMapLabel* coinLabel = nullptr;
  eng::CharMapLabel* fireLabel = nullptr;
  eng::CharMapLabel* waveLabel = nullptr;
  eng::MenuItem* closeButton = nullptr;
};
