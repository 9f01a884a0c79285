#pragma once
// GameHelp: the help screen. Three tabs (how to play, the bubbles, the pets), each a
// list of InfoPanel entries that scrolls under the finger, settles at its limits and
// carries on a little after a flick.
//
// It is a dialog with an opaque veil: over the pause dialog or the play scene it
// holds them (the pause dialog slides back in when help goes, the run resumes); on
// the title screen it stands in for the title layer, and `afterLeaving` puts a
// fresh one back.
//
// Keys reach the entries of the open list as focus spots: up and down go from one
// to the next, scrolling the list to show it whole; off either end, and left or
// right, they go to the tabs and the back button.
#include <array>
#include <functional>

#include "engine/nodes/Menu.h"
#include "screens/Dialog.h"
#include "screens/InfoPanel.h"

namespace eng {
class ClippingNode;
class Layer;
class BitmapLabel;
class MenuItem;
class Sprite;
}  // namespace eng

class GameHelp : public Dialog, public eng::FocusSpots {
 public:
  static constexpr int kTabCount = 3;

  // Builds the help over `parent` at order z, holding `beneath` (nullptr: nothing),
  // shown with the first tab. `afterLeaving` runs once it has gone.
  static GameHelp* open(eng::Node* parent, int z, DialogHost* beneath, std::function<void()> afterLeaving = nullptr);
  // The live help screen, or nullptr.
  static GameHelp* sharedGameHelp();

  GameHelp();
  ~GameHelp() override;
  const char* className() const override { return "GameHelp"; }

  // A tab button: shows that tab from its top.
  void menuSelected(eng::MenuItem* tab);
  void switchLayer(HelpTab tab);
  // Where the list goes when the finger lifts: back inside its limits, or on by the flick.
  void adjustLayer();
  // The back button and the back key.
  void back();

  HelpTab currentTab() const { return current; }
  // The open list's position and its limits (design units).
  float scroll() const;
  float topScroll() const;
  float bottomScroll() const;
  // The open list's panels, top first.
  std::vector<const InfoPanel*> panels() const;

  // The open list's entries for the keys: ids are the panels' tags.
  std::vector<Spot> focusSpots() const override;
  std::optional<int> spotAfter(int from, eng::FocusMove m) const override;
  void spotFocused(int id) override;
  // An entry does nothing when tapped, nor when activated.
  void activateSpot(int) override {}

 protected:
  void onBack() override { back(); }
  void onPress(eng::Vec2 at) override;
  void onDrag(eng::Vec2 at, eng::Vec2 step) override;
  void onTap(eng::Vec2 at) override;
  void dumpShows(eng::JsonObject& out) const override;

 private:
  void init();
  void exit();
  void addRiseBubble();
  eng::Layer* list() const { return lists[static_cast<size_t>(current)]; }

  std::function<void()> afterLeaving;
  eng::MenuItem* backButton = nullptr;
  std::array<eng::Sprite*, kTabCount> highlights{};
  std::array<eng::BitmapLabel*, kTabCount> labels{};
  std::array<eng::Layer*, kTabCount> lists{};
  std::array<float, kTabCount> heights{};
  HelpTab current = HelpTab::Controls;
  float lastStep = 0;
  bool dragging = false;
};
