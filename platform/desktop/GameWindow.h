#pragma once
// The game's window: its title and icon, resizable (the game letterboxes itself at
// any shape), opened where and as large as it was last time, fullscreen on F11 or
// Alt+Enter, and its placement kept in the player's config folder on the way out.
#include <SDL.h>

#include <string>

#include "WindowPlacement.h"
#include "engine/storage/Settings.h"

class GameWindow {
 public:
  struct Request {
    int width, height;
    bool sizeGiven;           // the command line's size wins over the remembered one
    std::string placementFile;  // where the placement is kept
    std::string iconFile;       // "" for none
  };

  // Opens the window; check isOpen() (SDL's error was printed when it failed).
  explicit GameWindow(const Request& r);
  // Stores the placement and closes the window.
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  bool isOpen() const { return window_ != nullptr; }
  SDL_Window* sdl() const { return window_; }
  bool isFullscreen() const;
  void toggleFullscreen();
  // Follows moves and resizes of the window as it is outside fullscreen.
  void windowEvent(const SDL_WindowEvent& e);
  // Whether a key event is the fullscreen toggle (F11, Alt+Enter).
  static bool isFullscreenKey(const SDL_KeyboardEvent& k);

 private:
  void followPlacement();
  void store();

  SDL_Window* window_ = nullptr;
  eng::Settings placementStore_;
  WindowPlacement normal_;  // outside fullscreen
  bool placeable_ = true;   // the window system takes the position we ask for
};
