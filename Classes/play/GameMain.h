#pragma once
// GameMain: the play scene. It keeps a BoardModel as the truth about what lies
// where and one Bubble sprite per occupied cell beside it, asks BoardRules what a
// shot does, and turns the answers into flight, pops, falls, sounds and points.
//
// The class is large; its sources are split by concern:
//   GameMain.cpp          making the scene, its layout, the dump
//   GameMainRun.cpp       the run: start, clock, pause, loss, result, leaving
//   GameMainSetup.cpp     laying out a level and resetting a run
//   GameMainShot.cpp      aiming, the aim line, the flight and the landing
//   GameMainMatch.cpp     matching, clearing and falling
//   GameMainLauncher.cpp  the launcher queue and the swap
//   GameMainScore.cpp     points, combos, rewards, wins, bonus, stars, progress
//   GameMainHud.cpp       counters, the start display, captions, marks, decorations
//   GameMainBlast.cpp     ripples, explosions and beams
//   GameMainReactive.cpp  the reactions of special bubbles
//   GameMainScroll.cpp    the board's rises and drops and the row check
//   GameMainControls.cpp  keys and game controllers at the launcher
//   GameMainHosts.cpp     what the boss, the pets and the items ask of the scene
//   GameMainView.cpp      the read-only view of the run a player sees
// and the concerns still to be built have classes of their own, owned by the
// scene and reaching it through narrow host interfaces: BossFight, PetsInPlay,
// ItemBar, Tutorial.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/Grid.h"
#include "play/ScoreRules.h"  // the run's model and states
#include "engine/nodes/Node.h"
#include "play/BoardRules.h"
#include "play/BossFight.h"
#include "play/ItemBar.h"
#include "play/PetsInPlay.h"
#include "play/PlayView.h"
#include "play/Tutorial.h"
#include "play/ReactiveRules.h"
#include "play/ScrollRules.h"
#include "screens/Dialog.h"

namespace eng {
class BitmapLabel;
class CharMapLabel;
class DrawNode;
class Menu;
class MenuItemImage;
class Sprite;
class TouchListener;
class KeyListener;
}  // namespace eng


// A dealt bubble's kind and colour before its colour is drawn: what a roll of
// 0..99 gives on a level (the odds table of the launcher).
enum class DealtKind { Rainbow, Bomb, Steel, Dual, Mystery, ColorChange, Plain };

class GameMain : public eng::Layer,
                 public BubbleHost,
                 public DialogHost,
                 public BossHost,
                 public PetHost,
                 public ItemHost,
                 public TutorialHost {
 public:
  // The scene that holds a new play layer for the level the loader holds.
  static eng::Scene* scene();
  static GameMain* create();
  // The play layer of the running play scene (nullptr when none).
  static GameMain* sharedGameMain();
  // The sea behind the board of a level: one picture per map area, in turn.
  static std::string seaPicture(int level);

  GameMain();
  ~GameMain() override;
  const char* className() const override { return "GameMain"; }

  // The scripted driver's dump: the board's and the launcher's state.
  void dumpState(eng::JsonObject& out) const;
  // What a player sees of the run, for the autoplayer (GameMainView.cpp).
  PlayView playView() const;

  // ---- making the scene (GameMain.cpp)
  bool init();
  void initData();
  void initLayout();
  void removeBubble(eng::Node* node);

  // ---- level set-up (GameMainSetup.cpp)
  void resetData();
  void initLevel();
  void initLevelForRow(int row);

  // ---- aiming and the shot (GameMainShot.cpp)
  bool onTouchBegan(eng::Vec2 p);
  void onTouchMoved(eng::Vec2 p);
  void onTouchEnded(eng::Vec2 p);
  void changeAim();
  void drawLine(eng::Vec2 from, eng::Vec2 towards);
  void hideLine();
  void shotBubble();
  void update(float dt) override;
  // Snaps the flying bubble into the cell of pos; false when it was discarded.
  bool adjustBubble(eng::Vec2 pos);

  // The launcher turns at most this far from straight up, either way (degrees).
  static constexpr float kAimLimit = 60.0f;

  // ---- keys and game controllers (GameMainControls.cpp): the launcher turned by
  // some degrees (positive to the right), fired along its aim and swapped, through
  // the finger's handlers; nothing happens unless play is ready for a shot.
  bool turnLauncher(float degrees);
  void fireLauncher();
  void swapLauncher();

  // ---- matching and falling (GameMainMatch.cpp)
  void matchBubbles(Bubble* shot);
  std::vector<RowCol> getClearList(Bubble* shot);
  void allUnlink();
  void clearUpBubbles(const std::vector<RowCol>& list);
  void removeBubbleAnim(Bubble* b, bool isMatch);
  std::vector<RowCol> getFallList();
  void fallBubbles(const std::vector<RowCol>& list, bool scored);
  void fallBubbleAnim(Bubble* b, bool scored);
  void fallFullScreenAnim(Bubble* b);
  void burst();

  // ---- launcher queue (GameMainLauncher.cpp)
  // The odds table: the kind a roll r (0..99) deals on a level.
  static DealtKind dealtKindFor(int level, int roll);
  int getBasicColor();
  std::vector<int> getNextColor();
  void initWait();
  void readyToShot();
  void readyToDrop();
  void changeToWait();
  void readySwapWait();

  // ---- blasts (GameMainBlast.cpp)
  std::vector<RowCol> getShockList(RowCol centre);
  void shockBubbles(const std::vector<RowCol>& list, bool fromShot);
  void shockAnim(Bubble* x, int distanceClass, eng::Vec2 direction);
  void randShock();
  void explosionAnim(eng::Vec2 at);
  void laserAnim(const BoardRules::LaserShot& beam);
  // The weight of a blast: a flash, a shock ring and sparks at a point, and a
  // short shake of the whole scene (strength in layer units).
  void blastEffect(eng::Vec2 at, float size);
  void shakeScreen(float strength);

  // ---- reactive bubbles (GameMainReactive.cpp)
  bool isMarkAround(RowCol cell) const;
  void hitTheKey();
  void removeAirAnim(Bubble* b, bool rewarded) override;
  void addBubbleFromMatrix(Bubble* nest) override;
  void showSplit(const BoardRules::SplitOutcome& split);
  void showDye(const BoardRules::DyeOutcome& dye);
  void checkMark();
  void checkTimerAndVirus();

  // ---- scrolling (GameMainScroll.cpp)
  void adjustAllBubble();
  void riseUpForType(int mode);
  void riseUpBubbles();
  void dropForType(int mode);
  void dropBubbles();
  void checkRowsInView();
  bool isReachDeadLine();
  void checkDeadLine();
  // The board's creep stops (the fireball's flight); the next drop restarts it.
  void stopDrop();

  // ---- special bubbles, scrolling and the dead line
  // (GameMainBlast.cpp, GameMainReactive.cpp, GameMainScroll.cpp)
  // Shows one infection attempt of a virus (the dye sound, and the new virus if any).
  void infectBubble(const ReactiveRules::Infection& infection);
  // The exploding timer's burst; the run is lost after it.
  void timerBurst(Bubble* timer);
  // Board bookkeeping: an empty text when every occupied cell of the model has
  // its sprite in the grid, every bubble of boardBubbles sits in its own cell
  // (and, with positions, within a radius of the cell's centre), no cell or
  // sprite is listed twice, and no sprite is in the grid outside the model.
  std::string boardProblems(bool positions) const;
  // Moves every board bubble, the top bar and fRise up by dy (down when negative).
  void moveBoard(float dy);
  // The scroll fields as the scrolling rules take them, and back.
  ScrollState scrollState() const;
  void keepScroll(const ScrollState& s);
  // ---- end of special bubbles, scrolling and the dead line

  // ---- the board: model and sprites, cell for cell
  Bubble* bubbleAt(RowCol rc) const { return IsValidPos(rc.row, rc.col) ? grid[cellIndex(rc)] : nullptr; }
  // Puts a sprite into an empty cell of the model and the grid (at order z).
  void placeBubble(Bubble* b, RowCol rc, int z);
  // Takes the sprite of a cell off the board (model and grid); returns it.
  Bubble* takeBubble(RowCol rc);
  // The same for a cell the board rules have already emptied (or refilled):
  // only the sprite leaves the grid.
  Bubble* detachBubble(RowCol rc);
  const BoardModel& boardModel() const override { return board; }

  // ---- the run: states, clock, scoring, head-up display
  // (GameMainRun.cpp, GameMainScore.cpp, GameMainHud.cpp). The run's numbers
  // live in `run`, read from outside through runModel().
  void restart();
  void startGame();
  void readyGoAnim(float delaySeconds);
  void timeStart();
  void countDown();
  void hitTheDead();
  void showFail();
  // A dialog that holds the run (pause, tutorial overlay) pauses it while it is up;
  // its going resumes the run.
  void dialogOpened(Dialog& over) override;
  void dialogClosed(Dialog& over) override;
  void gameOver();
  void menuPause();
  // The game comes back from the background: a run under way waits in the pause
  // dialog, so the board has not crept on before the player is looking again.
  void pauseOnReturn();
  void resume();
  void pauseAir(bool pausing);
  void setUntouchable();
  void setAllTouchable();
  void cleanAll();
  void exitGame();
  void nextLevel();
  // Leaving the scene: no more touches or keys, every child gone, unused textures released.
  void onExit() override;

  void addRate(const BoardCell& bubble);
  void addTime(const Bubble* b);
  void checkScore();
  void addScoreAnim();
  void checkCountForOnce(int n);
  void showCombo(int count, int number);
  void checkLevel();
  void getRewardAnim(int variant, eng::Vec2 position);
  void addCoinAnim(eng::Node* reward, int coins);
  void updateCoin();
  void targetDone();
  // The scene's side of every win: back key, dead line, sound, timers.
  void stopForWin();
  // After the key's fall: the limit bonus or the count-up, stars, unlocks.
  void keyWon();
  void checkLimitReward();
  void checkStar();
  void setData();

  // A label the player sees now, in the layer's coordinates: a caption floats
  // over the board for a moment; a counter belongs to the frame around it and
  // must never lie over a cell the player can see.
  struct ShownLabel {
    std::string name;
    eng::Rect rect;
    bool overBoard;
  };
  std::vector<ShownLabel> shownLabels() const;
  // The board's cells the player can see (not under the banner), as rectangles.
  std::vector<eng::Rect> visibleCells() const;
  // The lower edge of the banner's solid face, in the layer's coordinates.
  float bannerEdge() const;
  // The start display's panel while it is up (nullptr once gone).
  const eng::Node* startPanel() const { return startPanel_; }

  void initTxt();
  void updateTxt();
  void showLimit(int left);
  void showTarget();
  // Where the target stays for the run: under the banner's caption, on the row of
  // the banner's counters, so it never covers the board whatever the banner's size.
  eng::Vec2 targetDisplayPoint() const;
  void showTxt(const std::string& image, bool stay);
  void showExtra();
  void addRiseBubble();
  // The rising bubbles are the run's: held while it is paused, stopped when it ends.
  void holdRiseBubbles(bool hold);
  void stopRiseBubbles();
  void randSpring();
  void playAlarm();
  // The run's part of the dump: counters, outcome and what is stored for the level.
  void dumpRun(eng::JsonObject& out) const;

  static constexpr int kTagAimLine = 1400;
  static constexpr const char* kCountUpTimer = "addScoreAnim";
  static constexpr const char* kSpringTimer = "randSpring";

  // The run, read-only (the host side of the concern classes, dialogs and tests).
  const RunModel& runModel() const override { return run; }
  eng::Node& itemLayer() override { return *this; }
  const PetsInPlay& petsInPlay() const { return pets; }
  const BossFight& bossFight() const { return boss; }
  const ItemBar& itemBar() const { return items; }
  const Tutorial& tutorial() const { return tutor; }

  // ---- the hosts' side (GameMainHosts.cpp): what the boss, pets and items ask
  eng::Node& bossLayer() override { return *this; }
  int throwColor() override { return getBasicColor(); }
  void addThrownBubble(RowCol cell, int color) override;
  bool beginPetCheck() override;
  void endPetCheck() override;
  eng::Node& petLayer() override { return *this; }
  eng::Vec2 cellPosition(RowCol cell) const override { return positionOfCell(cell); }
  int basicColor() override { return getBasicColor(); }
  void showAimLine() override;
  void hideAimLine() override { hideLine(); }
  void riseBoard() override;
  bool handOverBubble(eng::Node* carrier, int kind, int color, std::function<void(bool loaded)> done) override;
  void removeWithPet(const std::vector<RowCol>& cells, bool praise) override;
  bool beginFireball() override;
  eng::Vec2 launcherPosition() const override { return launcherPoint; }
  void showBlocked() override;
  bool fireShot() override;
  eng::Node* launcherBubble() override { return currentBubble; }
  void landFireball(eng::Vec2 at) override;
  eng::Node& tutorialLayer() override { return *this; }
  DialogHost& runHolder() override { return *this; }
  const Bubble* tutorialBubble(RowCol cell) const override { return bubbleAt(cell); }
  std::optional<eng::Rect> bossBox() const override { return boss.box(); }
  void beginRun() override { startGame(); }
  void setPlayButtons(bool enabled) override;
  // A pet's bubble or the fireball is on its way into the launcher: until it
  // arrives the launcher is between two bubbles, so nothing is fired or swapped.
  bool handingOver() const { return handOver != nullptr; }
  // Removal by a pet: the bubble pops without points (a five mark still gives its time).
  void removeWihtPet(Bubble* b);

 private:
  // The tests' way into the scene's state (tests/unit/play/PlayFixture.h).
  friend class PlayInside;

  // The run's numbers and states (ScoreRules keeps them).
  RunModel run;
  // What gameOver recorded for the result dialog: -1 while the run goes on,
  // else the final gameState (0 won, 1 failed).
  int outcome = -1;
  // Dialogs up over the run that hold it (pause, tutorial overlay).
  int dialogsHolding = 0;
  eng::CharMapLabel* targetNumber = nullptr;
  eng::BitmapLabel* limitLabel = nullptr;
  // The rising decoration bubbles' timer, and the name of their effects.
  static constexpr const char* kDecorationTimer = "addRiseBubble";
  // Captions showing now with the room each takes at its largest, so the next
  // one is put where it overlaps none of them.
  struct LiveCaption {
    eng::Node* node;
    eng::Rect room;
    std::string name;
  };
  std::vector<LiveCaption> liveCaptions;
  eng::Sprite* startPanel_ = nullptr;
  // The start display's words and numbers on their way to where they stay (a
  // lasting scale of 0: the piece goes once there). When play begins before they
  // have left the middle of the board, they go at once instead of waiting.
  struct StartPiece {
    eng::Node* node;
    eng::Vec2 end;
    float lastingScale;
  };
  std::vector<StartPiece> startPieces_;
  void sendIntoPlace(eng::Node* piece, eng::Vec2 end, float lastingScale, bool hurried);
  // On a key level: the key's sign on the banner's edge, over the key's column,
  // while the key itself is hidden under the banner.
  eng::Sprite* keyPointer = nullptr;
  void showKeyPointer();
  // How far up or down a caption taking `room` must go to be clear of the live
  // captions and to stay between the banner and the dead line (0 when it is);
  // nothing when there is no such place now.
  std::optional<float> clearShift(eng::Rect room) const;
  // Captions with no clear place yet, shown in turn as the live ones go.
  std::vector<std::function<void()>> waitingCaptions;
  void holdCaption(eng::Node* node, eng::Rect room, std::string name);
  void dropCaption(const eng::Node* node);
  // Play has begun: the start display's panel makes way for the board at once.
  void dismissStartDisplay();

  // The shot and the board beside the run's numbers.
  int clearCount = 0;
  float clearTotal = 0;
  float fallTotal = 0;
  int touchedSign = -1;
  int topRow = 0;
  int rowMax = 0;
  float keyRow = 0, keyCol = 0;
  bool aimLineOn = false;
  bool touchable = true;
  float endFallTime = 0;
  eng::Vec2 explosionCentre;

  float riseStep = 0, riseTotal = 0;  // the running rise: step per tick and its total
  Bubble* currentBubble = nullptr;
  Bubble* nextBubble = nullptr;
  eng::Vec2 shotDirection{0, 1};
  eng::Vec2 landingPoint;
  eng::Vec2 lastTouchPoint;

  // Launcher queue colours (rebuilt by the row check).
  int colorCount = 0;
  std::array<int, 7> colorList{};

  // Scrolling.
  int dropMode = 0;
  float dropStep = 0;
  float dropRemaining = 0;
  int riseMode = 0;
  float openingRisen = 0, bigRisen = 0, smallRisen = 0;
  bool deadLineWarning = false;

  // Fixed points and areas.
  eng::Vec2 launcherPoint, waitingPoint, deadLinePoint, limitPoint;
  eng::Rect aimArea, swapArea;

  // Sprites of the layout.
  eng::Sprite* background = nullptr;
  eng::Sprite* banner = nullptr;
  eng::Sprite* targetCaption = nullptr;
  eng::Sprite* topBar = nullptr;
  eng::Sprite* deadLine = nullptr;
  eng::Sprite* launcher = nullptr;
  eng::Sprite* aimMarker = nullptr;
  eng::Sprite* readyText = nullptr;
  eng::Sprite* goText = nullptr;
  eng::Sprite* limitIcon = nullptr;
  eng::Menu* pauseMenu = nullptr;
  eng::CharMapLabel* levelLabel = nullptr;
  eng::CharMapLabel* scoreLabel = nullptr;
  eng::CharMapLabel* coinLabel = nullptr;
  eng::Node* keyCaption = nullptr;

  // Whether play takes a keyed aim, shot or swap now.
  bool takesControls() const;
  // The point a finger would touch to aim the launcher at this angle.
  eng::Vec2 aimPointFor(float angle) const;
  void landShot();
  // A shot reached the boss: it bursts there and the boss takes the hit.
  void hitBoss();
  // The hand-over under way goes back (a restart, leaving the scene).
  void cancelHandOver();
  void popOnTheWay(const BoardRules::PoppedOnWay& popped, bool steel);
  void showScoreNumber(eng::Vec2 at, int points, float scale, float delaySeconds, float rise, float stay);
  eng::Vec2 positionOfCell(RowCol rc) const;
  static size_t cellIndex(RowCol rc) { return BoardModel::cellIndex(rc); }
  // Seats a sprite in the grid at a cell the model holds, at the cell's centre.
  void snapToCell(Bubble* b, RowCol rc);

  BoardModel board;
  BossFight boss{*this};
  // Made once with the scene: their use counts carry over a restart.
  PetsInPlay pets;
  ItemBar items{*this};
  Tutorial tutor{*this};
  std::array<Bubble*, BOARD_ROWS * BOARD_COLS> grid{};
  eng::Node* handOver = nullptr;  // the carrier on its way into the launcher
  std::function<void(bool loaded)> handOverDone;
  eng::TouchListener* touchListener = nullptr;
  eng::KeyListener* keyListener = nullptr;
};

// The scene that runs a play layer; its dump is the layer's.
class GameMainScene : public eng::Scene {
 public:
  const char* className() const override { return "GameMain"; }
  void dumpState(eng::JsonObject& out) const override {
    if (!layer) return;
    layer->dumpState(out);
    layer->dumpRun(out);
    out.add("dialogs", dumpDialogs(*layer));
  }
  GameMain* layer = nullptr;
};

// Where the board lies now: the screen settings and the board's scroll.
BoardGeometry sceneGeometry();
// A sprite of the play layout (an empty one when the image is missing) and an image
// button pressed at 0.95 (nullptr when its image is missing).
eng::Sprite* addPlaySprite(eng::Node* parent, const std::string& file, eng::Vec2 at, int z);
eng::MenuItemImage* addPlayButton(eng::Menu* menu, const std::string& file, eng::Vec2 at);
// Design point (reference 640 x 960 space) to play-area units.
eng::Vec2 designPoint(float x, float y);
// Plays an effect once when sound is on.
void playSound(const std::string& file);
