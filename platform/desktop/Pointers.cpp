/*
 * Turns SDL's mouse and touch events into press, move and release calls on one GameInput, after
 * mapping each position through toDesign_. The state kept between events is finger_, the id of the
 * touch being followed, set when a finger goes down and cleared when that same finger lifts; the
 * mouse path relies on SDL's button mask instead.
 */
#include "Pointers.h"

namespace {
// The left button of a real mouse (SDL also reports touches as a mouse).
bool isMouse(Uint8 button, Uint32 which) { return button == SDL_BUTTON_LEFT && which != SDL_TOUCH_MOUSEID; }
}  // namespace

bool PointerInput::event(const SDL_Event& e, int windowWidth, int windowHeight) {
  auto finger = [&](const SDL_TouchFingerEvent& f) { return toDesign_(f.x * windowWidth, f.y * windowHeight); };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (isMouse(e.button.button, e.button.which)) input_.press(toDesign_(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID)
        input_.move(toDesign_(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (isMouse(e.button.button, e.button.which)) input_.release(toDesign_(e.button.x, e.button.y));
      return true;
    case SDL_FINGERDOWN:
      if (!finger_) {
        finger_ = e.tfinger.fingerId;
        input_.press(finger(e.tfinger));
      }
      return true;
    case SDL_FINGERMOTION:
      // An empty finger_ equals no id, so motion after the followed finger has lifted is dropped,
      // as is that of the ignored fingers.
      if (finger_ == e.tfinger.fingerId) input_.move(finger(e.tfinger));
      return true;
    case SDL_FINGERUP:
      if (finger_ == e.tfinger.fingerId) {
        finger_.reset();
        input_.release(finger(e.tfinger));
      }
      return true;
  }
  return false;
}
