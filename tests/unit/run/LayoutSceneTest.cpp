// The play scene's labels on every screen shape the fit allows: a fixed level and
// fixed shots are played through their captions (start display, "Ready"/"Go",
// praise, target done, combos), and at every step no two shown labels may
// overlap, no counter may lie over a board cell the player can see, and the
// start display's panel must be gone once a shot can be fired. The dialogs over
// play (pause, result won and lost, pre-level) are held to the same rule for
// their own labels, which must also lie whole on the screen.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "../play/PlayFixture.h"
#include "engine/core/Director.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "screens/Dialog.h"
#include "screens/GameOver.h"
#include "data/Texts.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "HelloWorldScene.h"
#include "screens/LevelInfo.h"
#include "screens/GameHelp.h"
#include "screens/LevelSelect.h"
#include "screens/Pets.h"
#include "shell/ScreenFit.h"

namespace {

struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{540, 960}, {768, 1024}, {1080, 1920}, {480, 800}, {1280, 720}};

bool overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

std::string describe(const eng::Rect& r) {
  std::ostringstream o;
  o << "(" << r.minX() << ", " << r.minY() << ") to (" << r.maxX() << ", " << r.maxY() << ")";
  return o.str();
}

// The picture a node shows: a sprite's, or a button's picture of the moment.
const eng::Texture* pictureOf(const eng::Node* n) {
  if (auto* p = dynamic_cast<const eng::Sprite*>(n)) return p->getTexture();
  if (auto* b = dynamic_cast<const eng::MenuItemImage*>(n)) return b->shownPicture() ? b->shownPicture()->getTexture() : nullptr;
  return nullptr;
}

// The pictures with words on them that are loaded now, by texture.
std::map<const eng::Texture*, std::string> wordedPictures() {
  std::map<const eng::Texture*, std::string> out;
  for (const std::string& f : assets::wordedFiles())
    if (const eng::Texture* t = eng::TextureCache::instance().find(f)) out[t] = f;
  return out;
}

// Every label a node shows, with its rectangle in world space: a bitmap-font or
// digit label with text, or a picture with words, itself and every node above it
// visible and not clear.
void shownLabelsBelow(const eng::Node* n, const std::map<const eng::Texture*, std::string>& worded,
                      std::vector<GameMain::ShownLabel>& out) {
  if (!n->isVisible() || n->getOpacity() == 0) return;
  std::string text;
  if (auto* l = dynamic_cast<const eng::BitmapLabel*>(n)) text = l->getString();
  if (auto* l = dynamic_cast<const eng::CharMapLabel*>(n)) text = l->getString();
  if (const auto w = worded.find(pictureOf(n)); w != worded.end()) text = w->second;
  const eng::Size size = n->getContentSize();
  if (!text.empty() && size.width > 0 && size.height > 0) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (eng::Vec2 c : {eng::Vec2{0, 0}, eng::Vec2{size.width, 0}, eng::Vec2{0, size.height}, eng::Vec2{size.width, size.height}}) {
      const eng::Vec2 w = n->convertToWorldSpace(c);
      x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    if (x1 - x0 > 0.5f && y1 - y0 > 0.5f) out.push_back({text, {x0, y0, x1 - x0, y1 - y0}, true});
  }
  for (const eng::Node* c : n->getChildren()) shownLabelsBelow(c, worded, out);
}

// The dialog on top under `root`, if one is up.
const Dialog* topDialog(const eng::Node* root) {
  const Dialog* top = nullptr;
  for (const eng::Node* c : root->getChildren()) {
    if (auto* d = dynamic_cast<const Dialog*>(c)) top = d;
    if (const Dialog* below = topDialog(c)) top = below;
  }
  return top;
}

class LayoutScene : public PlayScene {
 protected:
  // The screen of a phone of this size, fitted as at start-up.
  void fitScreen(Shape shape) {
    auto& d = eng::Director::instance();
    d.setFrameSize(static_cast<float>(shape.width), static_cast<float>(shape.height));
    const eng::Size design = designResolutionFor(static_cast<float>(shape.width), static_cast<float>(shape.height));
    d.setDesignResolution(design.width, design.height);
    WordsContainer::wordsContainer();
    winSize_Width = static_cast<int>(design.width);
    winSize_Height = static_cast<int>(design.height);
  }
  // A fresh start on this screen: no frames or faults counted, the screen fitted and
  // the one random generator seeded as every run here starts it.
  void startOn(Shape shape) {
    frame_ = faults_ = 0;
    fitScreen(shape);
    eng::Random::seed(1);
  }
  static std::string nameOf(Shape shape) { return std::to_string(shape.width) + "x" + std::to_string(shape.height); }

  // Steps the scene for a while, checking the labels at every step.
  void watch(GameMain* g, int frames) {
    for (int i = 0; i < frames && faults_ < kMaxFaults; ++i) {
      steps(1);
      check(g);
    }
  }

  void check(GameMain* g) {
    ++frame_;
    const std::vector<GameMain::ShownLabel> labels = g->shownLabels();
    for (size_t a = 0; a < labels.size(); ++a) {
      for (size_t b = a + 1; b < labels.size(); ++b) {
        if (!overlap(labels[a].rect, labels[b].rect)) continue;
        fault("\"" + labels[a].name + "\" " + describe(labels[a].rect) + " overlaps \"" + labels[b].name + "\" " +
              describe(labels[b].rect));
      }
    }
    const std::vector<eng::Rect> cells = g->visibleCells();
    for (const GameMain::ShownLabel& l : labels) {
      if (l.overBoard) continue;
      for (const eng::Rect& c : cells) {
        if (!overlap(l.rect, c)) continue;
        fault("\"" + l.name + "\" " + describe(l.rect) + " covers the cell at " + describe(c));
        break;
      }
    }
    const bool playable = g->runModel().gameState == GameState::Ready && in(g).touchable() && in(g).currentBubble();
    if (playable && g->startPanel()) fault("the start display's panel is still up while a shot can be fired");
  }

  // Steps while the top dialog slides in, then for a while with it open (counters
  // counting up): its labels never overlap and lie whole on the screen, and it
  // shows at least the labels it is known to have.
  void watchDialog(const char* which, int frames, int labelsAtLeast, const Dialog* given = nullptr) {
    const eng::Node* root = eng::Director::instance().runningScene();
    const Dialog* d = given;
    for (int i = 0; i < 900 && !(d && d->state() == Dialog::State::Open); ++i) {
      steps(1);
      if (!given) d = topDialog(root);
    }
    ASSERT_NE(d, nullptr) << which << " never opened";
    ASSERT_EQ(d->state(), Dialog::State::Open) << which << " never finished opening";
    const eng::Rect screen = eng::Director::instance().frameInDesign();
    const std::map<const eng::Texture*, std::string> worded = wordedPictures();
    int seen = 0;
    for (int i = 0; i < frames && faults_ < kMaxFaults; ++i) {
      ++frame_;
      std::vector<GameMain::ShownLabel> labels;
      shownLabelsBelow(d, worded, labels);
      seen = std::max(seen, static_cast<int>(labels.size()));
      for (size_t a = 0; a < labels.size(); ++a) {
        const eng::Rect& r = labels[a].rect;
        if (r.minX() < screen.minX() || r.maxX() > screen.maxX() || r.minY() < screen.minY() || r.maxY() > screen.maxY())
          fault(std::string(which) + ": \"" + labels[a].name + "\" " + describe(r) + " leaves the screen " + describe(screen));
        for (size_t b = a + 1; b < labels.size(); ++b)
          if (overlap(r, labels[b].rect))
            fault(std::string(which) + ": \"" + labels[a].name + "\" " + describe(r) + " overlaps \"" + labels[b].name +
                  "\" " + describe(labels[b].rect));
      }
      steps(1);
    }
    EXPECT_GE(seen, labelsAtLeast) << which << " showed fewer labels than it has";
  }

  void fault(const std::string& what) {
    ADD_FAILURE() << "frame " << frame_ << ": " << what;
    ++faults_;
  }

  // Fires the launcher's bubble, made plain of this colour, straight up.
  void shootUp(GameMain* g, int color) {
    untilReadyWatching(g);
    load(g, BubbleKind::Plain, color);
    tap(in(g).launcherPoint() + eng::Vec2{0, 300});
  }

  void untilReadyWatching(GameMain* g) {
    for (int i = 0; i < 900 && !(g->runModel().gameState == GameState::Ready && in(g).touchable() && in(g).currentBubble());
         ++i) {
      // The first level's tutorial waits for a tap now and then, as a player gives it.
      if (g->tutorial().veilShown() || g->playView().tutorialTap) tapTutorialAway(g);
      watch(g, 1);
    }
    watch(g, 10);
  }

  static constexpr int kMaxFaults = 8;
  // The least line height of a text meant to be read, in design units.
  static constexpr float kReadableLine = 14;
  int frame_ = 0;
  int faults_ = 0;
};

// A blue ceiling row with a blue column down the middle, everything else hanging
// from it: one blue shot up the middle clears the blue and drops the rest, which
// brings the loudest praise and, on a low score target, the target done with it.
const std::vector<std::string> kDropAll = {
    "0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2,0|2",
    "0|1,0|4,0|1,0|4,0|2,0|4,0|1,0|4,0|1",
    "0|4,0|1,0|4,0|1,0|2,0|1,0|4,0|1,0|4",
    "0|1,0|4,0|1,0|4,0|2,0|4,0|1,0|4,0|1",
};

// A key level: a red pair hanging from a green trio in the middle of a yellow
// ceiling row. Two shots straight up, red then green, score twice in a row near
// the top: a combo right under the banner.
const std::vector<std::string> kComboUnderTheBanner = {
    "0|7,0|7,0|7,0|4,0|4,0|4,0|7,0|7,8|4",
    "0|0,0|0,0|0,0|0,0|1,0|0,0|0,0|0,0|0",
    "0|0,0|0,0|0,0|0,0|1,0|0,0|0,0|0,0|0",
};

TEST_F(LayoutScene, PraiseAndTargetDoneNeverOverlapOnAnyScreen) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(nameOf(shape));
    startOn(shape);
    // A 500-point target within 30 shots: the start display shows both rows.
    writeLevel(42, "30,2,500,4,1000", kDropAll);
    GameMain* g = play(42);
    check(g);
    shootUp(g, BubbleColor::Blue);
    watch(g, 240);
    EXPECT_EQ(g->runModel().gameState, GameState::Won);
  }
}

TEST_F(LayoutScene, CombosKeepClearOfTheBannerAndTheCaptionsOnAnyScreen) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(nameOf(shape));
    startOn(shape);
    writeLevel(43, "0,0,0,3,1000", kComboUnderTheBanner);
    GameMain* g = play(43);
    check(g);
    shootUp(g, BubbleColor::Red);
    shootUp(g, BubbleColor::Green);
    watch(g, 120);
    EXPECT_GE(g->runModel().comboCount, 2);
  }
}

// Real levels of every kind the first hours bring (the tutorial's first, score,
// key, time and a late crowded board), each on every screen shape: the start
// display, two shots, then "Blocked", the pause dialog and "Failed" over the
// board as it then stands.
TEST_F(LayoutScene, RealLevelsAndTheirCaptionsNeverOverlapOnAnyScreen) {
  for (int level : {1, 5, 10, 24, 60}) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE("level " + std::to_string(level) + " at " + nameOf(shape));
      startOn(shape);
      GameMain* g = play(level);
      check(g);
      for (int shot = 0; shot < 2; ++shot) {
        untilReadyWatching(g);
        ASSERT_TRUE(in(g).currentBubble()) << "the launcher never became ready";
        tap(in(g).launcherPoint() + eng::Vec2{0, 300});
        watch(g, 90);
      }
      g->showBlocked();
      watch(g, 30);
      // A run that is over (a key taken within two shots) has no pause left.
      if (g->runModel().gameState != GameState::Won && g->runModel().gameState != GameState::Failed) {
        g->pauseOnReturn();
        watch(g, 20);
        EXPECT_TRUE(bIsPause) << "the pause dialog did not open";
        g->resume();
      }
      g->showTxt(TXT_FAIL, true);
      watch(g, 90);
    }
  }
}

// The dialogs over play on every screen shape: the pause dialog of a run, the
// result of a won and of a lost run (their counters counting up), and the
// pre-level dialog of a level with a target, a limit and stars to show.
TEST_F(LayoutScene, DialogLabelsNeverOverlapOrLeaveTheScreenOnAnyScreen) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(nameOf(shape));
    startOn(shape);
    writeLevel(42, "30,2,500,4,1000", kDropAll);
    GameMain* g = play(42);
    untilReadyWatching(g);
    g->menuPause();
    watchDialog("the pause dialog", 60, 1);
    eng::InputDispatcher::instance().backKey();
    for (int i = 0; i < 120 && bIsPause; ++i) steps(1);
    ASSERT_FALSE(bIsPause);
    // One blue shot up the middle drops the board: won, three stars.
    shootUp(g, BubbleColor::Blue);
    watchDialog("the won result", 240, 9);
    ASSERT_EQ(g->runModel().gameState, GameState::Won);

    // One shot allowed and a target out of reach: lost.
    writeLevel(43, "1,2,90000,4,1000", kDropAll);
    GameMain* lost = play(43);
    shootUp(lost, BubbleColor::Yellow);
    watchDialog("the lost result", 120, 5);
    ASSERT_EQ(lost->runModel().gameState, GameState::Failed);

    const LevelInfo* info = LevelInfo::create(eng::Director::instance().runningScene(), nullptr, 42);
    watchDialog("the pre-level dialog", 30, 3, info);
  }
}

// Every visible sprite below `n` showing one of these pictures, as world rectangles.
void picturesBelow(const eng::Node* n, const std::set<const eng::Texture*>& pictures, std::vector<eng::Rect>& out) {
  if (!n->isVisible()) return;
  if (pictures.count(pictureOf(n))) {
    const eng::Size size = n->getContentSize();
    const eng::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({size.width, size.height});
    out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
  }
  for (const eng::Node* c : n->getChildren()) picturesBelow(c, pictures, out);
}

// The frame around the board on every screen shape: a seven-row board is wholly
// in view once it has risen, its top row then one row above the ceiling (the
// banner's face ends above it), the item
// buttons and the limit's plate keep clear of the screen's lower edge, and the sea
// picture's floor lies on that edge instead of being cut off below it.
TEST_F(LayoutScene, TheFrameAroundTheBoardFitsEveryScreen) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(nameOf(shape));
    startOn(shape);
    writeLevel(44, "30,2,90000,7,1000", rowsOf(7, "0|1,0|3,0|5,0|6,0|1,0|3,0|5,0|6,0|1"));
    GameMain* g = play(44);
    untilReadyWatching(g);
    EXPECT_EQ(g->visibleCells().size(), g->boardModel().bubbles.size()) << "part of the board is under the banner";

    const eng::Rect screen = eng::Director::instance().frameInDesign();
    std::set<const eng::Texture*> bar;
    for (const std::string* f : {&GAMEMAIN_WAVE, &GAMEMAIN_FIREBALL, &GAMEMAIN_LIMIT_BUBBLE, &GAMEMAIN_LIMIT_TIME})
      if (const eng::Texture* t = eng::TextureCache::instance().find(*f)) bar.insert(t);
    std::vector<eng::Rect> pieces;
    picturesBelow(g, bar, pieces);
    EXPECT_GE(pieces.size(), 4u) << "wave, fireball button and icon, limit plate";
    for (const eng::Rect& r : pieces)
      EXPECT_GE(r.minY(), screen.minY() + 4) << describe(r) << " crowds the lower edge of " << describe(screen);

    // (Bars below the design area are the backdrop's.)
    const eng::Rect sea = in(g).background()->getBoundingBox();
    const float floor = std::max(0.0f, screen.minY());
    EXPECT_LE(sea.minY(), floor + 0.5f) << "a strip under the sea picture";
    if (sea.size.height >= screen.size.height) {
      EXPECT_GE(sea.minY(), floor - 0.5f) << "the sea floor is cut off below the screen";
    }
  }
}

// Text the level-1 veil shows, whitespace aside (the hints may be broken into lines).
std::string squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

// The level-1 veil on every screen shape and in every language: its seven labels
// lie on the screen, clear of each other; the title stands below the banner; and
// the three hints over the buttons are drawn at one size, large enough to read.
TEST_F(LayoutScene, TheFirstLevelsVeilReadsWellOnEveryScreen) {
  const char* const titles[] = {"tut.how_to_play", "tut.controls", "tut.fireball_title", "tut.fireball_text"};
  const char* const hints[] = {"tut.tap_wave", "tut.tap_swap", "tut.tap_fireball"};
  const int language = curLanguage;
  for (int lang : {1, 2, 3, 4}) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE("language " + std::to_string(lang) + " at " + nameOf(shape));
      frame_ = faults_ = 0;
      curLanguage = lang;
      eng::FileUtils::instance().setSearchPaths({assets::languageFolder(lang)});
      fitScreen(shape);
      GameMain* g = play(1);
      steps(60);
      ASSERT_TRUE(g->tutorial().veilShown());
      std::vector<GameMain::ShownLabel> all;
      shownLabelsBelow(g, {}, all);
      std::map<std::string, GameMain::ShownLabel> veil;
      std::map<std::string, float> lineHeight;
      for (const char* id : titles) veil.emplace(id, GameMain::ShownLabel{});
      for (const char* id : hints) veil.emplace(id, GameMain::ShownLabel{});
      for (const GameMain::ShownLabel& l : all)
        for (auto& [id, found] : veil)
          if (squeezed(l.name) == squeezed(textFor(id.c_str(), lang))) {
            found = l;
            const int lines = 1 + static_cast<int>(std::count(l.name.begin(), l.name.end(), '\n'));
            lineHeight[id] = l.rect.size.height / static_cast<float>(lines);
          }
      const eng::Rect screen = eng::Director::instance().frameInDesign();
      for (auto a = veil.begin(); a != veil.end(); ++a) {
        ASSERT_FALSE(a->second.name.empty()) << a->first << " is not shown";
        const eng::Rect& r = a->second.rect;
        EXPECT_TRUE(r.minX() >= screen.minX() && r.maxX() <= screen.maxX() && r.minY() >= screen.minY() &&
                    r.maxY() <= screen.maxY())
            << a->first << " " << describe(r) << " leaves the screen";
        for (auto b = std::next(a); b != veil.end(); ++b)
          EXPECT_FALSE(overlap(r, b->second.rect)) << a->first << " " << describe(r) << " overlaps " << b->first << " "
                                                   << describe(b->second.rect);
      }
      EXPECT_LE(veil["tut.how_to_play"].rect.maxY(), g->bannerEdge()) << "the title runs under the banner";
      for (const char* id : hints) {
        EXPECT_FLOAT_EQ(lineHeight[id], lineHeight[hints[0]]) << id << " is not drawn at the others' size";
        EXPECT_GE(lineHeight[id], kReadableLine) << id << " is too small to read";
      }
    }
  }
  curLanguage = language;
  eng::FileUtils::instance().setSearchPaths({assets::languageFolder(language)});
}

// Whether some picture below `n` covers the whole of `area`.
bool coveredBelow(const eng::Node* n, const eng::Rect& area) {
  if (!n->isVisible()) return false;
  if (dynamic_cast<const eng::Sprite*>(n)) {
    const eng::Size size = n->getContentSize();
    const eng::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({size.width, size.height});
    if (std::min(a.x, b.x) <= area.minX() + 0.5f && std::max(a.x, b.x) >= area.maxX() - 0.5f &&
        std::min(a.y, b.y) <= area.minY() + 0.5f && std::max(a.y, b.y) >= area.maxY() - 0.5f)
      return true;
  }
  for (const eng::Node* c : n->getChildren())
    if (coveredBelow(c, area)) return true;
  return false;
}

// A window much wider, and a phone much taller, than the design area: the title,
// the level map, the pets screen, the help and play fill their bars with their
// own pictures, not black.
TEST_F(LayoutScene, EveryScreenFillsTheBarsBesideItsDesignArea) {
  for (const Shape& shape : {Shape{1280, 720}, Shape{1080, 2400}}) {
    SCOPED_TRACE(nameOf(shape));
    fitScreen(shape);
    const eng::Rect screen = eng::Director::instance().frameInDesign();
    ASSERT_GT(screen.size.width * screen.size.height, winSize_Width * winSize_Height * 1.1f) << "no bars to fill";
    const std::pair<const char*, std::function<eng::Scene*()>> screens[] = {
        {"the title", [] { return HelloWorld::scene(); }},
        {"the level map", [] { return LevelSelect::scene(); }},
        {"the pets screen", [] { return Pets::scene(); }},
        {"the help", [] {
           auto* scene = eng::Scene::create();
           GameHelp::open(scene, 0, nullptr);
           return scene;
         }},
        {"play", [this] {
           play(5);
           return eng::Director::instance().runningScene();
         }},
    };
    for (const auto& [name, make] : screens) {
      eng::Scene* scene = make();
      if (eng::Director::instance().runningScene() != scene) eng::Director::instance().runWithScene(scene);
      steps(2);
      EXPECT_TRUE(coveredBelow(eng::Director::instance().runningScene(), screen)) << name << " leaves its bars bare";
    }
  }
}

}  // namespace
