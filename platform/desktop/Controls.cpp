/*
 * Turns SDL's keyboard and controller events into calls on GameInput, in two ways. Presses such as
 * fire, swap, back and menu focus act as soon as event() sees them; turning is only recorded
 * there, as counts of held keys and the stick's last position, and beforeStep() spends that state
 * once a step. Whether a menu takes the keys is asked afresh at each use, so the same key can move
 * a focus now and the launcher later.
 */
#include "Controls.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kStickRange = 32767.0f;

}  // namespace

DeviceControls::~DeviceControls() {
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

// Counts rather than flags, because an arrow key, its letter and the pad can hold one way
// together: letting go of one leaves the others turning. The floor at zero absorbs a release whose
// press went to a menu and was never counted.
void DeviceControls::held(int direction, bool down) {
  int& count = direction < 0 ? leftHeld_ : rightHeld_;
  count = down ? count + 1 : std::max(0, count - 1);
  if (down) {
    heldSteps_ = 0;
    freshPress_ = true;
  }
}

void DeviceControls::openController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts opens of one controller, so a second open of a known one is closed again to leave
    // a single reference for the map to own.
    if (!controllers_.emplace(id, c).second) SDL_GameControllerClose(c);
  }
}

void DeviceControls::way(int turn, std::optional<eng::FocusMove> focus, bool down, bool repeat) {
  // Key repeats pass here too, so a held arrow keeps moving the focus, while a repeat never adds
  // to the held count below.
  if (down && focus && input_.menuTakesKeys()) {
    input_.focus(*focus);
    return;
  }
  // Releases always count, so a turn held when a dialog opened does not stick.
  if (turn && !repeat) held(turn, down);
}

void DeviceControls::stickFocus(float value, float& last, eng::FocusMove negative, eng::FocusMove positive) {
  // One move each time the stick is pushed past half way.
  constexpr float kPush = 0.5f;
  if (std::fabs(value) >= kPush && std::fabs(last) < kPush && input_.menuTakesKeys())
    input_.focus(value < 0 ? negative : positive);
  // Kept up to date even when no menu takes keys, so a stick already pushed over when a menu opens
  // does not move its focus until it has come back below half way.
  last = value;
}

bool DeviceControls::event(const SDL_Event& e) {
  using eng::FocusMove;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const bool repeat = e.key.repeat != 0;
      const SDL_Keycode k = e.key.keysym.sym;
      // Alt+Enter belongs to the window (fullscreen).
      if (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) return false;
      switch (k) {
        case SDLK_LEFT:
        case SDLK_a: way(-1, FocusMove::Left, down, repeat); return true;
        case SDLK_RIGHT:
        case SDLK_d: way(1, FocusMove::Right, down, repeat); return true;
        case SDLK_UP:
        case SDLK_w: way(0, FocusMove::Up, down, repeat); return true;
        case SDLK_DOWN:
        case SDLK_s: way(0, FocusMove::Down, down, repeat); return true;
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          // Repeats are swallowed but still reported as handled, so holding the key fires once.
          if (down && !repeat) {
            if (input_.menuTakesKeys()) input_.select();
            else input_.fire();
          }
          return true;
        case SDLK_TAB:
          if (down && !repeat) input_.swap();
          return true;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
          if (down && !repeat) input_.back();
          return true;
        default: return false;
      }
    }
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // No more axis events come from a removed controller, so its last position would otherwise
        // go on turning the launcher.
        stick_ = stickY_ = 0;
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = std::clamp(e.caxis.value / kStickRange, -1.0f, 1.0f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stickFocus(v, stick_, FocusMove::Left, FocusMove::Right);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // The stick's y grows downwards.
        stickFocus(v, stickY_, FocusMove::Up, FocusMove::Down);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: way(-1, FocusMove::Left, down, false); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: way(1, FocusMove::Right, down, false); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: way(0, FocusMove::Up, down, false); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: way(0, FocusMove::Down, down, false); break;
        case SDL_CONTROLLER_BUTTON_A:
          if (down) {
            if (input_.menuTakesKeys()) input_.select();
            else input_.fire();
          }
          break;
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_Y:
          if (down) input_.swap();
          break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_START:
          if (down) input_.back();
          break;
      }
      return true;
    }
  }
  return false;
}

void DeviceControls::beforeStep() {
  const int direction = (rightHeld_ > 0) - (leftHeld_ > 0);
  // Nothing turns under a menu or dialog that takes the keys.
  if ((direction != 0 || std::fabs(stick_) > kStickDeadZone) && input_.menuTakesKeys()) {
    // The press is spent under the menu, so a key still held when it closes does not turn at once.
    freshPress_ = false;
    return;
  }
  if (direction != 0) {
    // The first step at once, then a pause, then the repeat.
    const bool due = freshPress_ || (heldSteps_ >= kRepeatDelay && (heldSteps_ - kRepeatDelay) % kRepeatEvery == 0);
    freshPress_ = false;
    ++heldSteps_;
    if (due) input_.turn(direction * kTurnStep);
    return;
  }
  freshPress_ = false;
  if (std::fabs(stick_) > kStickDeadZone) {
    // Rescales the travel beyond the dead zone to 0..1, so turning starts from nothing at its edge
    // instead of jumping: a stick at 0.625 gives 0.5, a turn of 0.75 degrees.
    const float reach = (std::fabs(stick_) - kStickDeadZone) / (1 - kStickDeadZone);
    input_.turn(std::copysign(reach * kTurnStep, stick_));
  }
}
