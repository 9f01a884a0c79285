#pragma once
// The title screen: logo, play and help buttons, the music and sound switches,
// and the back key that ends the game.
#include "engine/nodes/Menu.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

class HelloWorld : public eng::Layer {
 public:
  enum Action { kNone = 0, kPlay = 1, kHelp = 2 };
  enum Tag { kTagPlay = 1, kTagMusic = 2, kTagSound = 3, kTagHelp = 4 };

  // A scene holding a new title layer; sets currScene to 0.
  static eng::Scene* scene();
  // Never fails: a missing picture only leaves its element out.
  static HelloWorld* create();
  // The live title layer, or nullptr.
  static HelloWorld* sharedHelloWorld();

  ~HelloWorld() override;
  const char* className() const override { return "HelloWorld"; }

  void slideIn();
  void slideOut();
  void menuStartGame(eng::MenuItem* button);
  void menuHelp(eng::MenuItem* button);
  // After the slide-out: on to the chosen place, then the layer removes itself.
  void goToGame();
  void musicSwitcher(eng::MenuItem* button);
  void soundSwitcher(eng::MenuItem* button);
  // The switches show the audio flags: 0 on, 1 off.
  void loadState();
  void addRiseBubble();
  // Ends the game.
  void menuCloseCallback(eng::Node* sender);

  int chosenAction() const { return action; }
  eng::Menu* getMenu() const { return menu; }
  eng::Sprite* getLogo() const { return logo; }

 private:
  void init();
  void choose(Action chosen, eng::MenuItem* button);
  void backKey();

  int action = kNone;
  bool ending = false;
  eng::Sprite* logo = nullptr;
  eng::Menu* menu = nullptr;
  eng::MenuItemToggle* musicItem = nullptr;
  eng::MenuItemToggle* soundItem = nullptr;
};
