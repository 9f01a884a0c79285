#pragma once
// Helper: the game's small shared utilities, as static functions.
// Each section is implemented in its own source file; engine-dependent helpers
// (positions, buttons, animations, sound) join this class in further sections.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "engine/core/Random.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scale9Sprite.h"

class Helper {
 public:
  // ---- Text and numbers (shell/Helper.cpp) ----------------------------------
  static std::string integerToString(int n);
  static std::string longToString(long n);
  // The text followed by the number in decimal.
  static std::string joinStringWithNumber(const std::string& text, int n);
  // n with thousands separators: "999", "1,000", "1,000,000".
  static std::string getScore(int n);
  // A countdown as MM:SS for 0 to 3599 seconds; anything else reads "59:59".
  static std::string getTime(int seconds);

  // ---- Random numbers (shell/Helper.cpp) ------------------------------------
  // A whole number from a to a + n - 1 (n is a count, not an upper bound).
  static int getRandomNumber(int a, int n);
  // For i from 1 to n - 1, swap element i with element (random mod (i + 1)).
  template <class T>
  static void shuffle(std::vector<T>& items) {
    for (size_t i = 1; i < items.size(); ++i)
      std::swap(items[i], items[static_cast<size_t>(eng::Random::below(static_cast<int>(i + 1)))]);
  }

  // ---- Scramble of stored integers (shell/Helper.cpp) -----------------------
  static int Value_encrypt(int value);
  // The value back, or 0 when the stored number is not of the scrambled form.
  static int Value_decrypt(int stored);

  // ---- Life clock (shell/HelperLives.cpp) -----------------------------------
  // Wall-clock seconds since the epoch. Every read of the time goes through here.
  static long long now();
  // Replaces the clock (tests); an empty function restores the system clock.
  static void setClock(std::function<long long()> clock);
  // Stores the snapshot: the time now, currLife and currTime; flushes.
  static void saveTime();
  // Seconds since the snapshot; 0 when the snapshot is not earlier than now.
  static int getDelta_T();
  // Recomputes currLife and currTime from the snapshot and the time elapsed.
  static void timeCompareForLife();
  // One second of the on-screen countdown. False when the countdown stops
  // (lives at 5 or more; currTime is then 60).
  static bool lifeCountdownStep();
  // What the countdown label shows: MM:SS below 5 lives, "--:--" otherwise.
  static std::string lifeCountdownText();
  // Spends one life (stored, then a snapshot). False, and nothing changes, with no lives.
  static bool spendLife();

  // ---- Host and sound (shell/HelperPlatform.cpp) ---------------------------
  // Sends one (code, a, b) notification to the host; the game never waits for it.
  // The node is not used.
  static void CallPlatform(eng::Node* node, int code, int a, int b);
  // Plays a sound file once as an effect, only while sound effects are switched on.
  static void playEffect(const std::string& file);
  // The taps of the two switches (title screen, pause dialog): click, show the new
  // state on the toggle (0 on, 1 off), switch, store and flush.
  static void switchSound(eng::MenuItemToggle* toggle);
  static void switchMusic(eng::MenuItemToggle* toggle);
  // Sets the label's text as given: texts are stored in UTF-8 already.
  template <class Label>
  static void GbkToUtf8(Label* label, const std::string& text) {
    if (label) label->setString(text);
  }

  // ---- Positions, buttons and animations (shell/HelperNodes.cpp) -----------
  // A point of the 640 x 960 reference space in the centred play area.
  static eng::Vec2 getPos(float x, float y);
  // The point at the same fraction of the whole visible design area.
  static eng::Vec2 getPosByScale(float x, float y);
  // An image button whose pressed picture is the same file at scale 0.95;
  // nullptr when the picture is missing.
  static eng::MenuItemImage* getMenuItemSprite(const std::string& file, eng::MenuItem::Callback callback);
  // A two-state switch (music, sound): state 0 shows `on` (pressed: `off`), state 1
  // the reverse, both pressed at scale 0.95; nullptr when a picture is missing.
  static eng::MenuItemToggle* makeSwitch(const std::string& on, const std::string& off,
                                         eng::MenuItem::Callback callback);
  // Replaces a button's pictures with one file, pressed at scale 0.98.
  static void SetMenuImage(eng::MenuItemImage* item, const std::string& file);
  // A nine-slice sprite of the given size; nullptr when the picture is missing.
  static eng::Scale9Sprite* get9sprite(const std::string& file, eng::CapInsets insets, eng::Size size);
  // A frame animation over "<prefix>_1.png" to "<prefix>_n.png" (sheet frames or
  // files) lasting `duration` per round, `loops` rounds (eng::Node::kForever: endless).
  // Frames that cannot be had are left out; nullptr when none can.
  static eng::ActionPtr createAnim(const std::string& prefix, float duration, int n, int loops);
  // The pressed-button bounce: scale 1.2 in 0.05 s, 0.9 in 0.2 s, 1 in 0.2 s.
  static eng::ActionPtr spring();
  // How long a pressed button springs, on every screen and dialog, before what it
  // does begins.
  static constexpr float kPressSeconds = 0.3f;
  // An endless gentle pulse: 1.02, 1, 0.98, 1.
  static eng::ActionPtr heartbeat();
  // An endless drift along three small closed Bezier loops of 8 to 15 s each, each
  // followed by a squash. It moves the node by the curve's change each step, so it
  // rides on top of a slide (moveTo) running at the same time.
  static eng::ActionPtr flow();
  // One to three rising-bubble effects at random places along the bottom of the
  // parent; each removes itself when done.
  static void randBubbleRise(eng::Node* parent);
  // On a screen wider or taller than the design area, the bars show the screen's
  // own picture again, large enough to cover the whole screen and darker, behind
  // the rest at order z; nothing is added (nullptr) when there are no bars.
  static eng::Sprite* addBackdrop(eng::Node* parent, const std::string& picture, int z);
};
