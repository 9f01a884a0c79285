#pragma once
// Keys and game controllers, beyond the mouse. In play: the arrow keys (or A and D)
// turn the launcher in small steps, repeating while held; Space or Enter fires; Tab
// swaps; Esc and Backspace are the back key. A game controller turns it with the
// left stick or the pad, fires with A, swaps with X or Y and backs with B, Back or
// Start (which pauses a level, as the back key does).
// While a menu or dialog takes keys, the arrows (and W, S), the pad and the stick
// move its focus and Space, Enter or A taps the focused button.
#include <SDL.h>

#include <map>
#include <memory>
#include <optional>

#include "Session.h"

class DeviceControls {
 public:
  // Degrees a step of turning moves the launcher; how many steps a held key waits
  // before it repeats, and then how often it does.
  static constexpr float kTurnStep = 1.5f;
  static constexpr int kRepeatDelay = 12, kRepeatEvery = 2;
  // The stick turns up to a step every step; less than this much of its travel is play.
  static constexpr float kStickDeadZone = 0.25f;

  explicit DeviceControls(GameInput& input) : input_(input) {}
  ~DeviceControls();
  DeviceControls(const DeviceControls&) = delete;
  DeviceControls& operator=(const DeviceControls&) = delete;

  // Takes the keyboard and controller events it knows; false for any other.
  bool event(const SDL_Event& e);
  // Before each step: the turn a held key or the stick asks for.
  void beforeStep();

 private:
  void held(int direction, bool down);
  // A press of a way to go: the menu's focus when a menu takes keys, else the launcher's turn.
  void way(int turn, std::optional<eng::FocusMove> focus, bool down, bool repeat);
  void stickFocus(float value, float& last, eng::FocusMove negative, eng::FocusMove positive);
  void openController(int deviceIndex);

  GameInput& input_;
  int leftHeld_ = 0, rightHeld_ = 0;  // keys and pad buttons holding each way
  int heldSteps_ = 0;                 // steps the current direction has been held
  bool freshPress_ = false;
  float stick_ = 0;                   // the left stick's x, -1..1
  float stickY_ = 0;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};
