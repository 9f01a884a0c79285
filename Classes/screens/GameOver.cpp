/*
 * Shows the result of a finished level, with its counters, stars and lives, and passes the
 * player's choice on to the play scene. create() builds all the pieces from the run's globals and
 * DataManager, then opens the dialog, which slides them in while timers count up the score and
 * light the stars. The buttons end in menuBurst(), which notes the pressed tag and closes;
 * goToGame() acts on that tag after the slide-out. The shop is the exception: the dialog only
 * slides out, stays alive beneath it and becomes usable again in onOpened(). Lives and their
 * countdown are globals, changed here through Helper and getLife().
 */
#include "screens/GameOver.h"

#include <algorithm>
#include <cstdlib>

#include "data/DataManager.h"
#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/core/Json.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "play/RunStore.h"
#include "screens/Shop.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/HostBridge.h"

namespace {

GameOver* gShared = nullptr;

constexpr float kStarDelay = 0.5f;
// Used both as the number of steps and as the rate per second, so the count-up is meant to last
// about one second whatever the score.
constexpr int kScoreSteps = 50;
constexpr int kLastLevel = DataManager::kLevelCount;
constexpr int kMaxLives = DataManager::kMaxLives;
constexpr int kZStars = 4;
constexpr int kZText = 14;
constexpr int kZMenu = 16;
constexpr int kZHeart = 18;
constexpr int kZDialog = 19;
// Resting scale of the win counters. addCoin() swells the reward to kCounterPulse and must return
// to this same value.
constexpr float kCounterScale = 0.276f;
constexpr float kCounterPulse = 0.42f;
const char* const kScoreTimer = "showScore";
const char* const kTimeTimer = "updateTime";

eng::Vec2 at(eng::Vec2 reference) { return Helper::getPos(reference.x, reference.y); }

}  // namespace

// The pieces have to be registered before open(), because open() starts the slide-in over those it
// finds.
GameOver* GameOver::create(GameMain* game, int result) {
  auto* d = make<GameOver>();
  d->game = game;
  d->initWithResult(result);
  // The run is over: nothing beneath to hold.
  d->open(game, kZDialog, nullptr);
  return d;
}

GameOver* GameOver::sharedGameOver() { return gShared; }

GameOver::~GameOver() {
  if (gShared == this) gShared = nullptr;
}

// Takes reference coordinates and converts them. A null node is skipped, so a picture that cannot
// be made just leaves its piece out.
void GameOver::add(eng::Node* node, eng::Vec2 start, eng::Vec2 in, eng::Vec2 out, int z) {
  if (node) addSliding(node, z, at(start), at(in), at(out));
}

// Gives the button a menu of its own and slides that menu, with the item at its origin. The
// button's place on the dialog is therefore its parent's position, which restart() relies on.
// Returns null without the picture, so callers must check.
eng::MenuItem* GameOver::button(const std::string& image, int tag, void (GameOver::*handler)(eng::MenuItem*),
                                eng::Vec2 start, eng::Vec2 in, eng::Vec2 out) {
  auto* item = Helper::getMenuItemSprite(image, [this, handler](eng::MenuItem* b) { (this->*handler)(b); });
  if (!item) return nullptr;
  eng::Menu* menu = addMenu(kZMenu);
  menu->addChild(item, 0, tag);
  item->setPosition(0, 0);
  item->runAction(Helper::flow());
  add(menu, start, in, out, kZMenu);
  return item;
}

eng::CharMapLabel* GameOver::counter(const std::string& text, float scale) {
  auto* l = eng::CharMapLabel::create(text, SCORE_FNT.file, SCORE_FNT.cellWidth, SCORE_FNT.cellHeight, SCORE_FNT.first);
  l->setScale(scale * SCALE_FACTOR);
  return l;
}

void GameOver::initWithResult(int r) {
  // Any value other than kWon counts as a failure, so later code needs to tell only two cases
  // apart.
  result = r == kWon ? kWon : kFailed;
  DataManager* dm = getDataManager();
  level = dm->getLevel();
  const bool won = result == kWon;

  if (!won) {
    Helper::playEffect(AUDIOS_LOSE);
    add(eng::Sprite::create(TXT_PROGRESS), {1500, 590}, {320, 590}, {1500, 590});
    add(counter(std::to_string(currProgress) + ":", 0.368f), {1500, 530}, {320, 530}, {1500, 530}, kZText);
  } else {
    Helper::playEffect(AUDIOS_WIN);
    // The range matters: this number decides how often showStars() reads shares and litStars,
    // which hold three entries each.
    starsLeft = std::clamp(currStar, 0, 3);
    score = dm->getScore();
    // The reward and the best score are stored before they are shown.
    const RunStore::WinReward w = RunStore::storeWinReward(level, starsLeft, score);
    for (int k = 0; k < 3; ++k) shares[k] = w.shares[k];
    reward = w.coins;
    bestScore = w.best;
    rewardShown = 0;
    add(eng::Sprite::create(TXT_REWARD), {-800, 640}, {120, 630}, {-800, 640});
    rewardLabel = counter("0", kCounterScale);
    add(rewardLabel, {-800, 600}, {120, 590}, {-800, 600}, kZText);
    add(eng::Sprite::create(TXT_SCORE), {-800, 640}, {320, 630}, {-800, 640});
    scoreLabel = counter("0", kCounterScale);
    add(scoreLabel, {-800, 600}, {320, 590}, {-800, 600}, kZText);
    add(eng::Sprite::create(TXT_BESTSCORE), {1500, 640}, {520, 630}, {1500, 640});
    bestLabel = counter("0", kCounterScale);
    add(bestLabel, {1500, 600}, {520, 590}, {1500, 600}, kZText);

    // The star row and the bonus life fade with the slides instead of sliding.
    const float mid = static_cast<float>(winSize_Width / 2);
    for (int k = -1; k <= 1; ++k) {
      // The three centres lie 120 reference units apart around the middle of the window: mid -
      // 120, mid and mid + 120 at a SCALE_FACTOR of 1.
      eng::Vec2 p{mid + static_cast<float>(k) * 120 * SCALE_FACTOR, 480 * SCALE_FACTOR + static_cast<float>(OFFSET_Y)};
      if (auto* dim = eng::Sprite::create(GAMEMAIN_STAR_DIM)) {
        dim->setPosition(p);
        addFading(dim, kZStars);
      }
      auto* lit = eng::Sprite::create(GAMEMAIN_STAR_LIGHT);
      // An empty sprite takes the place of a missing picture, so litStars still has three entries
      // and showStars() can index it.
      if (!lit) lit = eng::Sprite::create();
      lit->setPosition(p);
      lit->setScale(0);
      addFading(lit, kZStars);
      litStars.push_back(lit);
    }
    bonusLife = eng::Sprite::create(COMMON_ADDLIFE_DIM);
    if (bonusLife) {
      bonusLife->setPosition(at({530, 520}));
      addFading(bonusLife, kZStars);
    }
    starsLit = 0;
    scheduleOnce("showStars", kStarDelay, [this](float) { showStars(); });
    // The count-up runs with the first slide-in.
    stepsLeft = kScoreSteps;
    schedule(kScoreTimer, 1.0f / kScoreSteps, [this](float dt) { showScore(dt); });
  }

  if (auto* title = eng::Sprite::create(won ? TXT_TITLE_COMPLETE : TXT_TITLE_GAMEOVER)) {
    title->runAction(Helper::flow());
    add(title, {320, 1600}, {320, 760}, {320, 1600});
  }
  lifeBase = eng::Sprite::create(COMMON_LIFE_BASE);
  if (lifeBase) {
    buildLives(lifeBase);
    add(lifeBase, {320, 1400}, {320, 690}, {320, 1400}, kZMenu);
  }

  restartButton = button(BTN_RESTART, kTagRestart, &GameOver::restart, {320, -1000},
                         won ? eng::Vec2{320, 320} : eng::Vec2{320, 370}, {320, -1000});
  backButton = button(BTN_BACK, kTagBack, &GameOver::menuBurst, {-800, 250},
                      won ? eng::Vec2{140, 240} : eng::Vec2{140, 270}, {-800, 780});
  if (backButton && won) backButton->setScale(1.15f);
  // One tag covers two buttons: the next level after a win, the shop after a failure. menuBurst()
  // tells them apart by `result`.
  rightButton = button(won ? BTN_NEXT : BTN_SHOP, kTagRight, &GameOver::menuBurst, {1500, 260},
                       won ? eng::Vec2{500, 240} : eng::Vec2{500, 280}, {1500, 780});
  // After the last level there is no next one.
  if (rightButton && won && level >= kLastLevel) rightButton->setVisible(false);
  // The first key goes where the player most likely goes on: the next level, else again.
  eng::MenuItem* onwards = won && rightButton && rightButton->isVisible() ? rightButton : restartButton;
  if (auto* menu = onwards ? dynamic_cast<eng::Menu*>(onwards->getParent()) : nullptr) menu->setFirstFocus(onwards);

  gShared = this;
  loadLifeAndTime();
}

void GameOver::buildLives(eng::Node* base) {
  eng::Size b = base->getContentSize();
  auto* heart = eng::Sprite::create(COMMON_LIFE);
  eng::Size h = heart ? heart->getContentSize() : eng::Size{};
  lifeLabel = eng::BitmapLabel::create("", FONT_INFO, eng::TextAlign::Center);
  lifeLabel->setScale(0.9f * SCALE_FACTOR);
  if (heart) {
    heart->setPosition(h.width / 3, b.height / 2);
    base->addChild(heart);
    lifeLabel->setPosition(0.45f * h.width, 0.52f * h.height);
    heart->addChild(lifeLabel, kZText);
  }
  clockLabel = eng::BitmapLabel::create("", FONT_INFO, eng::TextAlign::Center);
  clockLabel->setScale(0.9f * SCALE_FACTOR);
  clockLabel->setPosition(0.6f * b.width, 0.5f * b.height);
  base->addChild(clockLabel, kZText);
}

void GameOver::showLives() {
  lifeLabel->setString(Helper::integerToString(currLife));
  clockLabel->setString(Helper::lifeCountdownText());
}

// Runs after a finished slide-in, both the first and the one on return from the shop, so
// showPassGift() reports to the host again then.
void GameOver::onOpened() {
  // Also after the shop over a failed result: the buttons work again.
  leaving = false;
  pressedTag = -1;
  showPassGift();
}

// Acts as a press on the back button; if that button could not be made, menuBurst() ignores the
// null.
void GameOver::onBack() { menuBurst(backButton); }

// Shows nothing itself: it refreshes currLevel and sends the host the level with its outcome.
void GameOver::showPassGift() {
  currLevel = getDataManager()->getLevel();
  Helper::CallPlatform(this, kHostLevelEvent, currLevel, result == kWon ? level_event::kWon : level_event::kFailed);
}

// Equal steps lose the remainder of the division, so the last one sets the exact totals. A score
// of 1234 grows by 24 to 1176 in 49 steps, then jumps to 1234; a score below 50 stays at 0 until
// the end.
void GameOver::showScore(float) {
  --stepsLeft;
  scoreShown += score / kScoreSteps;
  bestShown += bestScore / kScoreSteps;
  if (stepsLeft <= 0) {
    scoreShown = score;
    bestShown = bestScore;
    unschedule(kScoreTimer);
  }
  scoreLabel->setString(Helper::getScore(scoreShown));
  bestLabel->setString(Helper::getScore(bestShown));
}

// Lights one star per call and is called again by that star's own action, 0.25 s later, so the
// stars come one after another. When none is left and all three are lit, the bonus life follows;
// with fewer stars the chain just ends.
void GameOver::showStars() {
  if (starsLeft == 0 && starsLit == 3) lightAddLife();
  if (starsLeft == 0) return;
  --starsLeft;
  eng::Sprite* star = litStars[static_cast<size_t>(starsLit)];
  // Taken before starsLit moves on, because the callback calls showStars() ahead of addCoin() and
  // the index would by then belong to a later star.
  const int share = shares[starsLit];
  ++starsLit;
  star->runAction(eng::sequence(eng::scaleTo(0.1f, 1.8f), eng::scaleTo(0.15f, 1), eng::callFunc([this, star, share] {
                                  addStars(star);
                                  showStars();
                                  addCoin(share);
                                })));
}

void GameOver::addStars(eng::Node* star) {
  if (auto* burst = eng::ParticleSystem::create(STARS_PLIST)) {
    burst->setPosition(star->getPosition());
    burst->setScale(SCALE_FACTOR);
    burst->setAutoRemoveOnFinish(true);
    // Order 2 puts the burst behind the stars, which are at kZStars.
    addChild(burst, 2);
  }
}

void GameOver::addCoin(int share) {
  rewardShown += share;
  rewardLabel->setString(std::to_string(rewardShown));
  rewardLabel->runAction(eng::sequence(eng::scaleTo(0.1f, kCounterPulse * SCALE_FACTOR),
                                       eng::scaleTo(0.1f, kCounterScale * SCALE_FACTOR)));
}

// The life is counted only when the flying heart has arrived, about one second after it sets off
// (0.5 s of flight, then four steps of 0.125 s). If a picture is missing, getLife() is called
// directly, so the player still gets the life.
void GameOver::lightAddLife() {
  if (!bonusLife) {
    getLife();
    return;
  }
  bonusLife->setTexture(COMMON_ADDLIFE_LIGHT);
  if (auto* burst = eng::ParticleSystem::create(STARS_PLIST)) {
    burst->setPosition(bonusLife->getPosition());
    burst->setScale(SCALE_FACTOR);
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, 2);
  }
  auto* heart = eng::Sprite::create(COMMON_LIFE);
  if (!heart) {
    getLife();
    return;
  }
  heart->setPosition(bonusLife->getPosition());
  addChild(heart, kZHeart);
  // Height 690 is where lifeBase comes to rest, so the heart ends on the lives display, 65 units
  // left of the middle.
  eng::Vec2 to{static_cast<float>(winSize_Width / 2) - 65 * SCALE_FACTOR,
               690 * SCALE_FACTOR + static_cast<float>(OFFSET_Y)};
  heart->runAction(eng::sequence(eng::easeBackIn(eng::moveTo(0.5f, to)), eng::scaleTo(0.125f, 1.3f),
                                 eng::scaleTo(0.125f, 1), eng::scaleTo(0.125f, 1.3f), eng::fadeOut(0.125f),
                                 eng::callFunc([this] { getLife(); }), eng::removeSelf()));
}

// Adds a life without an upper bound. Once the count reaches kMaxLives, the countdown timer is
// stopped.
void GameOver::getLife() {
  ++currLife;
  if (currLife > kMaxLives - 1) {
    unschedule(kTimeTimer);
    currTime = 60;
  }
  showLives();
  // Has to follow showLives(), which writes the countdown text into the same label.
  if (currLife > kMaxLives - 1) clockLabel->setString("--:--");
}

// The old timer is dropped before a new one is set, and none runs while the lives are full.
void GameOver::loadLifeAndTime() {
  Helper::timeCompareForLife();
  unschedule(kTimeTimer);
  if (currLife < kMaxLives) schedule(kTimeTimer, 1.0f, [this](float dt) { updateTime(dt); });
  showLives();
}

// A false result from the countdown step ends the ticking; the labels are still refreshed, so the
// last change shows.
void GameOver::updateTime(float) {
  if (!Helper::lifeCountdownStep()) unschedule(kTimeTimer);
  showLives();
}

void GameOver::restart(eng::MenuItem* b) {
  Helper::playEffect(AUDIOS_CLICK);
  // `leaving` is not set until the heart has landed, so the heart's tag is what stops a second
  // press from spending another life during the flight.
  if (leaving || state() == State::Closing || getChildByTag(kTagHeart)) return;
  // The life is taken before the animation starts. If it cannot be spent, the press does nothing
  // more than click.
  if (!Helper::spendLife()) return;
  showLives();
  auto* heart = eng::Sprite::create(COMMON_LIFE);
  if (!heart) {
    lifeToGame();
    return;
  }
  heart->setPosition(at({255, 660}));
  addChild(heart, kZHeart, kTagHeart);
  // The button sits in a menu of its own, which is what slides.
  eng::Vec2 target = b && b->getParent() ? b->getParent()->getPosition() : at({320, 320});
  // Flies to the button in 0.5 s, then rises and fades for another 0.5 s before the restart goes
  // on. The heart removes itself last, after the callback.
  heart->runAction(eng::sequence(
      eng::easeBackIn(eng::moveTo(0.5f, target)),
      eng::spawn(eng::moveBy(0.5f, {0, 60 * SCALE_FACTOR}), eng::fadeOut(0.5f)), eng::callFunc([this] { lifeToGame(); }),
      eng::removeSelf()));
}

void GameOver::lifeToGame() { menuBurst(restartButton); }

// Common end of the buttons. `leaving` lets only the first press through until onOpened() resets
// it. The restart tag gets no click or spring here, as restart() has already played the click.
void GameOver::menuBurst(eng::MenuItem* b) {
  if (leaving || !b || state() == State::Closing) return;
  leaving = true;
  if (b->getTag() != kTagRestart) {
    Helper::playEffect(AUDIOS_CLICK);
    b->runAction(Helper::spring());
  }
  pressedTag = b->getTag();
  // close() is not used here: the dialog must survive as both parent and host of the shop, which
  // opens after the slide-out.
  if (pressedTag == kTagRight && result == kFailed) {
    // The shop over the slid-out dialog; it slides the dialog back in when it closes.
    slideOutAfterPress([this] {
      Helper::saveTime();
      Shop::create(this, this);
    });
    return;
  }
  close(Closing::AfterPress, [this] { goToGame(); });
}

// Runs from close() once the pieces are out. The right tag can only mean the next level here,
// since after a failure menuBurst() takes it to the shop.
void GameOver::goToGame() {
  Helper::saveTime();
  bIsPause = false;
  if (!game) return;
  switch (pressedTag) {
    case kTagBack:
      nLevelState = LevelState::Stay;
      game->exitGame();
      break;
    case kTagRight:
      game->nextLevel();
      break;
    case kTagRestart:
      game->restart();
      break;
    default:
      break;
  }
}

// Saves the time here as well, for an exit that did not pass through goToGame().
void GameOver::onExit() {
  Helper::saveTime();
  Dialog::onExit();
}

// Lives and clock are read back from their labels, so the dump gives what is on screen rather than
// the globals. Before the labels exist, lives is reported as 0.
void GameOver::dumpShows(eng::JsonObject& out) const {
  out.add("result", result == kWon ? "won" : "failed")
      .add("level", level)
      .add("starsLit", starsLit)
      .add("reward", rewardShown)
      .add("rewardTotal", reward)
      .add("scoreShown", scoreShown)
      .add("bestShown", bestShown)
      .add("progress", currProgress)
      .add("lives", lifeLabel ? std::atoi(lifeLabel->getString().c_str()) : 0)
      .add("clock", clockLabel ? clockLabel->getString() : "")
      .add("pressed", pressedTag)
      .add("leaving", leaving);
}
