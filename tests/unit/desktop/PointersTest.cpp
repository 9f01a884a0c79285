// The mouse and a touch screen's fingers, as SDL delivers them, become one finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pointers.h"

namespace {

class Touches : public GameInput {
 public:
  std::vector<std::string> seen;
  void press(eng::Vec2 p) override { add("press", p); }
  void move(eng::Vec2 p) override { add("move", p); }
  void release(eng::Vec2 p) override { add("release", p); }

 private:
  void add(const char* what, eng::Vec2 p) {
    seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y)));
  }
};

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = button ? SDL_BUTTON(button) : 0;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Window points to design units: here the window is 200 x 100 and the design twice as large.
eng::Vec2 doubled(float x, float y) { return {2 * x, 2 * y}; }

TEST(PointerInput, TheLeftButtonIsTheFinger) {
  Touches in;
  PointerInput p(in, doubled);
  p.event(mouse(SDL_MOUSEMOTION, 5, 5, 0), 200, 100);  // no button: no finger
  p.event(mouse(SDL_MOUSEBUTTONDOWN, 10, 20), 200, 100);
  p.event(mouse(SDL_MOUSEMOTION, 11, 21), 200, 100);
  p.event(mouse(SDL_MOUSEBUTTONUP, 12, 22), 200, 100);
  p.event(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), 200, 100);
  // SDL's mouse made from a touch is left to the finger events.
  p.event(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), 200, 100);
  p.event(mouse(SDL_MOUSEMOTION, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), 200, 100);
  EXPECT_EQ(in.seen, (std::vector<std::string>{"press 20,40", "move 22,42", "release 24,44"}));
}

TEST(PointerInput, TheFirstFingerDownIsTheFingerUntilItLifts) {
  Touches in;
  PointerInput p(in, doubled);
  p.event(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), 200, 100);
  p.event(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), 200, 100);    // a second finger
  p.event(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), 200, 100);
  p.event(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), 200, 100);
  p.event(finger(SDL_FINGERUP, 8, 0.2f, 0.2f), 200, 100);
  p.event(finger(SDL_FINGERUP, 7, 0.25f, 1.0f), 200, 100);
  // Then any finger may be the next.
  p.event(finger(SDL_FINGERDOWN, 8, 0, 0), 200, 100);
  EXPECT_EQ(in.seen, (std::vector<std::string>{"press 200,100", "move 100,100", "release 100,200", "press 0,0"}));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(p.event(key, 200, 100));
}

}  // namespace
