#pragma once
// The mouse and a touch screen's fingers as the phone's one finger. The left button
// is the finger (SDL's mice made from touches are left to the finger events); of a
// touch screen's fingers the first one down is the finger until it lifts, and the
// others are ignored, as the game follows one finger at a time.
#include <SDL.h>

#include <functional>
#include <optional>

#include "Session.h"

class PointerInput {
 public:
  // `toDesign` turns window points into design units.
  PointerInput(GameInput& input, std::function<eng::Vec2(float x, float y)> toDesign)
      : input_(input), toDesign_(std::move(toDesign)) {}

  // Takes the mouse and finger events; false for any other. Fingers come in 0..1
  // of the window, whose size in points is given.
  bool event(const SDL_Event& e, int windowWidth, int windowHeight);

 private:
  GameInput& input_;
  std::function<eng::Vec2(float, float)> toDesign_;
  std::optional<SDL_FingerID> finger_;  // the finger that is the finger
};
