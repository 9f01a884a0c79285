// Keys and controller buttons, as SDL delivers them, turn into the launcher's calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls.h"
#include "Script.h"

namespace {

// Logs every call as a short string, in order, so one comparison checks what was called, how often
// and in which sequence. A test can flip menus midway to change what the controls are told while
// keys are down.
class Calls : public GameInput {
 public:
  std::vector<std::string> seen;
  // Five characters are kept: 1.5 prints as "1.500000" and becomes "1.500", while -1.5 becomes
  // "-1.50" because the sign takes one place.
  void turn(float d) override { seen.push_back("turn " + std::to_string(d).substr(0, 5)); }
  void fire() override { seen.push_back("fire"); }
  void swap() override { seen.push_back("swap"); }
  void back() override { seen.push_back("back"); }
  void focus(eng::FocusMove m) override { seen.push_back("focus " + std::string(wordOf(m))); }
  void select() override { seen.push_back("select"); }
  bool menuTakesKeys() const override { return menus; }
  bool menus = false;
};

SDL_Event key(SDL_Keycode k, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event button(Uint8 b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = b;
  return e;
}

TEST(DeviceControls, KeysFireSwapAndBack) {
  Calls in;
  DeviceControls c(in);
  // Press, repeat and release must each be reported as taken, though only the press makes a call.
  // The log therefore has six entries for these eighteen events.
  for (SDL_Keycode k : {SDLK_SPACE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_TAB, SDLK_ESCAPE, SDLK_BACKSPACE}) {
    EXPECT_TRUE(c.event(key(k, true)));
    EXPECT_TRUE(c.event(key(k, true, KMOD_NONE, true)));  // the system's repeat does nothing more
    EXPECT_TRUE(c.event(key(k, false)));
  }
  EXPECT_FALSE(c.event(key(SDLK_RETURN, true, KMOD_LALT)));  // Alt+Enter is the window's
  EXPECT_FALSE(c.event(key(SDLK_q, true)));
  EXPECT_EQ(in.seen, (std::vector<std::string>{"fire", "fire", "fire", "swap", "back", "back"}));
}

TEST(DeviceControls, AHeldKeyTurnsAtOnceThenRepeatsAfterAPause) {
  Calls in;
  DeviceControls c(in);
  c.event(key(SDLK_LEFT, true));
  // Counting steps from 0, the repeats fall at kRepeatDelay plus 0, 1, 2 and 3 times kRepeatEvery.
  // The one at plus 4 lies just past the loop.
  const int steps = DeviceControls::kRepeatDelay + 4 * DeviceControls::kRepeatEvery;
  for (int i = 0; i < steps; ++i) c.beforeStep();
  // Once at the press, then once every kRepeatEvery from kRepeatDelay on.
  EXPECT_EQ(in.seen.size(), 1u + 4u);
  EXPECT_EQ(in.seen.front(), "turn -1.50");
  in.seen.clear();
  c.event(key(SDLK_LEFT, false));
  for (int i = 0; i < 30; ++i) c.beforeStep();
  EXPECT_TRUE(in.seen.empty());
  // D turns right; A and D held together cancel out.
  c.event(key(SDLK_d, true));
  // D gets a step alone, so its one turn is logged before A joins. The thirty steps after that
  // must add nothing in either direction.
  c.beforeStep();
  c.event(key(SDLK_a, true));
  for (int i = 0; i < 30; ++i) c.beforeStep();
  EXPECT_EQ(in.seen, (std::vector<std::string>{"turn 1.500"}));
}

TEST(DeviceControls, AControllerAimsWithTheStickAndActsWithItsButtons) {
  Calls in;
  DeviceControls c(in);
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  stick.caxis.value = 4000;  // within the dead zone
  c.event(stick);
  c.beforeStep();
  EXPECT_TRUE(in.seen.empty());
  // The lowest Sint16, one further from zero than the highest, 32767. Full travel turns by the
  // same 1.5 as the first turn of a held key.
  stick.caxis.value = -32768;  // all the way left
  c.event(stick);
  c.beforeStep();
  EXPECT_EQ(in.seen, (std::vector<std::string>{"turn -1.50"}));
  // The stick is centred before the log is emptied, since SDL reports an axis when it changes and
  // a deflection left standing would turn in the later steps too.
  stick.caxis.value = 0;
  c.event(stick);
  in.seen.clear();
  for (Uint8 b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_B,
                  SDL_CONTROLLER_BUTTON_START}) {
    c.event(button(b, true));
    c.event(button(b, false));
  }
  // A way on the pad acts like a held key: the step while it is down turns once, and the step
  // after its release adds nothing.
  c.event(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
  c.beforeStep();
  c.event(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false));
  c.beforeStep();
  EXPECT_EQ(in.seen, (std::vector<std::string>{"fire", "swap", "swap", "back", "back", "turn 1.500"}));
}

TEST(DeviceControls, UnderAMenuTheWaysMoveItsFocusAndFireTapsIt) {
  Calls in;
  DeviceControls c(in);
  // A turn held when the dialog opens stops turning.
  c.event(key(SDLK_RIGHT, true));
  c.beforeStep();
  // The menu appears while Right is still down. The thirty steps must stop its repeats, and the
  // held key must not become a focus move either: no "focus right" is expected.
  in.menus = true;
  for (int i = 0; i < 30; ++i) c.beforeStep();
  c.event(key(SDLK_RIGHT, false));
  c.event(key(SDLK_LEFT, true));
  c.event(key(SDLK_LEFT, true, KMOD_NONE, true));  // the system's repeat moves on
  c.event(key(SDLK_LEFT, false));
  c.event(key(SDLK_s, true));
  c.event(key(SDLK_SPACE, true));
  c.event(button(SDL_CONTROLLER_BUTTON_DPAD_UP, true));
  c.event(button(SDL_CONTROLLER_BUTTON_A, true));
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // Four stick events make two moves. 20000 moves down, as SDL's Y axis grows downwards; 30000 is
  // still the same push and adds nothing; 0 ends that push; -30000 moves up.
  for (Sint16 v : {Sint16(20000), Sint16(30000), Sint16(0), Sint16(-30000)}) {
    stick.caxis.value = v;
    c.event(stick);
  }
  // S, Space, two pad buttons and the stick are still held here, yet the steps must not repeat
  // them.
  for (int i = 0; i < 30; ++i) c.beforeStep();
  EXPECT_EQ(in.seen, (std::vector<std::string>{"turn 1.500", "focus left", "focus left", "focus down", "select",
                                               "focus up", "select", "focus down", "focus up"}));
}

}  // namespace

// A controller as SDL's game-controller API sees it: a virtual pad plugged in,
// opened by the controls when SDL announces it, its buttons then arriving as events.
TEST(DeviceControls, APluggedInControllerIsOpenedAndHeard) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  // One axis and one button for each of the controller's, so the SDL_CONTROLLER_ constants below
  // serve as the virtual pad's own indices.
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  {
    // The inner block destroys the controls before the pad is detached and the subsystem shut
    // down.
    Calls in;
    DeviceControls c(in);
    auto pump = [&] {
      SDL_GameControllerUpdate();
      SDL_Event e;
      while (SDL_PollEvent(&e)) c.event(e);
    };
    pump();  // the device is announced and opened
    // SDL finds a joystick by instance ID only while it is open. The test never opens the pad
    // itself, so a null here means the controls did not react to the announcement.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr) << "the controls did not open the controller";
    for (int b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B}) {
      // Setting a virtual button only stores its state, and the next update turns a change into an
      // event. Without a pump between 1 and 0 the press would go unseen.
      SDL_JoystickSetVirtualButton(pad, b, 1);
      pump();
      SDL_JoystickSetVirtualButton(pad, b, 0);
      pump();
    }
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    c.beforeStep();
    EXPECT_EQ(in.seen, (std::vector<std::string>{"fire", "back", "turn 1.500"}));
  }
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
