#pragma once
// The result dialog over the board when a run ends. A win slides in the score,
// the best score and the coins, lights the stars one by one while the reward
// counts up, and gives a bonus life for three stars; a loss shows how far the
// player got and offers the shop. Restart spends a life; back leaves for the map;
// next (after a win) goes on to the next level through the map.
#include <string>
#include <vector>

#include "screens/Dialog.h"

class GameMain;

namespace eng {
class BitmapLabel;
class CharMapLabel;
class JsonObject;
class Menu;
class MenuItem;
class Sprite;
}  // namespace eng

class GameOver : public Dialog {
 public:
  enum Result { kWon = 0, kFailed = 1 };
  enum Tag { kTagBack = 1, kTagRight = 3, kTagRestart = 4 };
  static constexpr int kTagHeart = 999;

  // The dialog of a run that ended won (0) or failed (1), over the play scene.
  static GameOver* create(GameMain* game, int result);
  // The live dialog, or nullptr.
  static GameOver* sharedGameOver();
  GameOver() = default;
  ~GameOver() override;
  const char* className() const override { return "GameOver"; }
  void onExit() override;

  void initWithResult(int result);
  void showScore(float dt);
  void showStars();
  void addStars(eng::Node* star);
  void addCoin(int share);
  void lightAddLife();
  void getLife();
  void loadLifeAndTime();
  void updateTime(float dt);
  void restart(eng::MenuItem* button);
  void lifeToGame();
  void menuBurst(eng::MenuItem* button);
  void goToGame();
  void showPassGift();

  int getResult() const { return result; }
  int getStarsLit() const { return starsLit; }
  int getRewardShown() const { return rewardShown; }
  int getScoreShown() const { return scoreShown; }
  int getBestShown() const { return bestShown; }

 protected:
  // The back key presses the back button.
  void onBack() override;
  // Each time the dialog has slid in (again after the shop): the report to the host.
  void onOpened() override;
  void dumpShows(eng::JsonObject& out) const override;

 private:
  // A piece at its reference points: start, slid in, slid out.
  void add(eng::Node* node, eng::Vec2 start, eng::Vec2 in, eng::Vec2 out, int z = 0);
  // A button in a menu of its own, which slides.
  eng::MenuItem* button(const std::string& image, int tag, void (GameOver::*handler)(eng::MenuItem*), eng::Vec2 start,
                        eng::Vec2 in, eng::Vec2 out);
  eng::CharMapLabel* counter(const std::string& text, float scale);
  void buildLives(eng::Node* base);
  void showLives();

  int result = kFailed;
  int level = 0;
  int pressedTag = -1;
  int starsLeft = 0;
  int starsLit = 0;
  int shares[3] = {0, 0, 0};
  int reward = 0;
  int rewardShown = 0;
  int score = 0;
  int bestScore = 0;
  int scoreShown = 0;
  int bestShown = 0;
  int stepsLeft = 0;
  bool leaving = false;  // a button's slide-out is under way
  GameMain* game = nullptr;
  std::vector<eng::Sprite*> litStars;
  eng::Sprite* bonusLife = nullptr;
  eng::CharMapLabel* rewardLabel = nullptr;
  eng::CharMapLabel* scoreLabel = nullptr;
  eng::CharMapLabel* bestLabel = nullptr;
  eng::BitmapLabel* lifeLabel = nullptr;
  eng::BitmapLabel* clockLabel = nullptr;
  eng::Sprite* lifeBase = nullptr;
  eng::MenuItem* backButton = nullptr;
  eng::MenuItem* restartButton = nullptr;
  eng::MenuItem* rightButton = nullptr;
};
