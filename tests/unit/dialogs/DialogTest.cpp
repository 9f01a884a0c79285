// The dialog base on a bare scene: the veil takes every touch and the back key
// from the screen beneath, holds what lies beneath while it is up, slides its
// pieces in and out, closes once, and hands over to and back from a dialog on top.
#include "screens/Dialog.h"

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/nodes/Menu.h"
#include "unit/engine_core/EngineFixture.h"
#include "shell/Helper.h"

namespace {

constexpr float kStep = 1.0f / 60;
int stepsFor(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

// A screen with its own touches (as the play scene takes them), a button and a back key.
class Screen : public eng::Layer, public DialogHost {
 public:
  Screen() {
    auto touch = std::make_unique<eng::TouchListener>(128, true);
    touch->onBegan = [this](const eng::Touch&) {
      ++touches;
      return true;
    };
    addTouchListener(std::move(touch));
    auto* menu = eng::Menu::create(0);
    addChild(menu);
    button = eng::Node::make<eng::MenuItem>();
    button->setContentSize({100, 100});
    button->setPosition(50, 50);
    button->setCallback([this](eng::MenuItem*) { ++presses; });
    menu->addChild(button);
    auto key = std::make_unique<eng::KeyListener>();
    key->onBack = [this] { ++backs; };
    addKeyListener(std::move(key));
  }
  void dialogOpened(Dialog&) override { held.push_back("opened"); }
  void dialogClosed(Dialog&) override { held.push_back("closed"); }

  eng::MenuItem* button = nullptr;
  int touches = 0, presses = 0, backs = 0;
  std::vector<std::string> held;
};

// What a probe dialog saw; kept by the test, since a closed dialog is destroyed.
struct Seen {
  int backs = 0, opened = 0, actions = 0;
  std::vector<eng::Vec2> taps;
  // Where the pieces were when the button's action ran.
  eng::Vec2 pieceAtAction;
  int glowAtAction = -1;
};

// A dialog with one sliding piece, one fading piece and a button of its own.
class Probe : public Dialog {
 public:
  Probe(Seen& seen, Style s) : Dialog(s), seen(seen) {}
  const char* className() const override { return "Probe"; }

  void build(eng::Node* parent, DialogHost* beneath, bool withPieces) {
    if (withPieces) {
      piece = eng::Node::create();
      addSliding(piece, 1, kStart, kIn, kOut);
      glow = eng::Node::create();
      addFading(glow, 1);
    }
    eng::Menu* menu = addMenu(2);
    button = eng::Node::make<eng::MenuItem>();
    button->setContentSize({100, 100});
    button->setPosition(50, 50);
    button->setCallback([this](eng::MenuItem*) {
      close(Closing::AfterPress, [this] {
        ++seen.actions;
        if (piece) seen.pieceAtAction = piece->getPosition();
        if (glow) seen.glowAtAction = glow->getOpacity();
      });
    });
    menu->addChild(button);
    open(parent, 19, beneath);
  }
  using Dialog::close;

  static constexpr eng::Vec2 kStart{-800, 250}, kIn{140, 240}, kOut{-800, 780};
  eng::Node* piece = nullptr;
  eng::Node* glow = nullptr;
  eng::MenuItem* button = nullptr;
  Seen& seen;

 protected:
  void onBack() override { ++seen.backs; }
  void onTap(eng::Vec2 at) override { seen.taps.push_back(at); }
  void onOpened() override { ++seen.opened; }
  void dumpShows(eng::JsonObject& out) const override { out.add("backs", seen.backs); }
};

class DialogTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    screen_ = eng::Node::make<Screen>();
    scene_->addChild(screen_);
  }
  void TearDown() override {
    eng::InputDispatcher::instance().reset();
    EngineTest::TearDown();
  }
  Probe* openProbe(bool withPieces, DialogHost* beneath, eng::Node* parent = nullptr, Dialog::Style s = {}) {
    auto* d = eng::Node::make<Probe>(seen_.emplace_back(), s);
    d->build(parent ? parent : screen_, beneath, withPieces);
    return d;
  }
  static void tap(eng::Vec2 p) {
    eng::InputDispatcher::instance().touchBegan(p);
    eng::InputDispatcher::instance().touchEnded(p);
  }
  static void back() { eng::InputDispatcher::instance().backKey(); }

  // Whether n is still among the children of parent (n itself may be gone).
  static bool holds(const eng::Node* parent, const eng::Node* n) {
    for (const eng::Node* c : parent->getChildren())
      if (c == n) return true;
    return false;
  }

  Screen* screen_ = nullptr;
  std::deque<Seen> seen_;
};

TEST_F(DialogTest, VeilTakesEveryTouchAndTheBackKeyFromTheScreenBeneath) {
  Probe* d = openProbe(false, screen_);
  EXPECT_EQ(d->getColor().r, 0);
  // The veil's alpha is its fill's alone: what is put on it is drawn fully opaque.
  EXPECT_EQ(d->getFillAlpha(), 160);
  EXPECT_EQ(d->getOpacity(), 255);
  EXPECT_EQ(d->getContentSize().width, eng::Director::instance().visibleSize().width);
  back();
  back();
  EXPECT_EQ(d->seen.backs, 2);
  EXPECT_EQ(screen_->backs, 0);
  // Away from every button, then where both buttons are: the dialog's goes first.
  tap({300, 500});
  tap({60, 60});
  EXPECT_EQ(screen_->touches, 0);
  EXPECT_EQ(screen_->presses, 0);
  EXPECT_EQ(d->seen.taps, (std::vector<eng::Vec2>{{300, 500}}));
  EXPECT_EQ(d->state(), Dialog::State::Closing);
}

TEST_F(DialogTest, HoldsWhatLiesBeneathUntilItHasGone) {
  Probe* d = openProbe(true, screen_);
  EXPECT_EQ(screen_->held, (std::vector<std::string>{"opened"}));
  steps(stepsFor(Dialog::kSlideSeconds));
  d->close(Dialog::Closing::AfterPress, nullptr);
  // The press delay and the slide-out still hold it.
  steps(stepsFor(Helper::kPressSeconds + Dialog::kSlideSeconds) - 2);
  EXPECT_EQ(screen_->held.size(), 1u);
  EXPECT_TRUE(holds(screen_, d));
  steps(3);
  EXPECT_EQ(screen_->held, (std::vector<std::string>{"opened", "closed"}));
  EXPECT_FALSE(holds(screen_, d));
  // Gone: the screen has its touches and its back key again.
  tap({300, 500});
  back();
  EXPECT_EQ(screen_->touches, 1);
  EXPECT_EQ(screen_->backs, 1);
}

TEST_F(DialogTest, PiecesSlideAndFadeInThenOutBeforeTheAction) {
  Probe* d = openProbe(true, nullptr);
  EXPECT_EQ(d->piece->getPosition(), Probe::kStart);
  EXPECT_EQ(d->glow->getOpacity(), 0);
  EXPECT_EQ(d->state(), Dialog::State::Sliding);
  steps(stepsFor(Dialog::kSlideSeconds) - 1);
  EXPECT_EQ(d->seen.opened, 0);
  steps(1);
  EXPECT_EQ(d->state(), Dialog::State::Open);
  EXPECT_EQ(d->seen.opened, 1);
  EXPECT_EQ(d->piece->getPosition(), Probe::kIn);
  EXPECT_EQ(d->glow->getOpacity(), 255);

  tap({60, 60});  // the dialog's button
  tap({60, 60});  // a second press while it closes changes nothing
  back();         // nor does the back key
  EXPECT_EQ(d->seen.backs, 0);
  steps(stepsFor(Helper::kPressSeconds) - 1);
  EXPECT_EQ(d->piece->getPosition(), Probe::kIn);  // the press delay first
  const Seen& seen = d->seen;
  steps(stepsFor(Dialog::kSlideSeconds) - 2);
  EXPECT_EQ(seen.actions, 0);
  steps(4);
  EXPECT_EQ(seen.actions, 1);
  EXPECT_EQ(seen.pieceAtAction, Probe::kOut);
  EXPECT_EQ(seen.glowAtAction, 0);
  EXPECT_FALSE(holds(screen_, d));
  steps(60);
  EXPECT_EQ(seen.actions, 1);
}

TEST_F(DialogTest, WithoutPiecesItOpensAndClosesAtOnce) {
  Probe* d = openProbe(false, screen_);
  EXPECT_EQ(d->state(), Dialog::State::Open);
  EXPECT_EQ(d->seen.opened, 1);
  int ran = 0;
  d->close(Dialog::Closing::AtOnce, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(screen_->held.back(), "closed");
  EXPECT_FALSE(holds(screen_, d));
}

TEST_F(DialogTest, DialogOnTopTakesOverAndGivesBack) {
  Probe* under = openProbe(true, screen_);
  steps(stepsFor(Dialog::kSlideSeconds));
  // A dialog over a dialog takes touches before it.
  Dialog::Style top;
  top.touchPriority = Dialog::kTouchPriority - 2;
  Probe* over = openProbe(false, under, under, top);
  EXPECT_EQ(under->state(), Dialog::State::Covered);
  back();
  tap({300, 500});
  tap({60, 60});  // the top dialog's button: it closes
  EXPECT_EQ(over->seen.backs, 1);
  EXPECT_EQ(under->seen.backs, 0);
  EXPECT_TRUE(under->seen.taps.empty());
  EXPECT_EQ(over->seen.taps.size(), 1u);
  steps(stepsFor(Helper::kPressSeconds));
  EXPECT_FALSE(holds(under, over));
  // The one beneath slides in again and has the back key back.
  EXPECT_EQ(under->state(), Dialog::State::Sliding);
  steps(stepsFor(Dialog::kSlideSeconds));
  EXPECT_EQ(under->state(), Dialog::State::Open);
  EXPECT_EQ(under->seen.opened, 2);
  back();
  EXPECT_EQ(under->seen.backs, 1);
  EXPECT_EQ(screen_->backs, 0);
  EXPECT_EQ(screen_->held, (std::vector<std::string>{"opened"}));
}

TEST_F(DialogTest, DumpListsTheDialogsUpBottomFirst) {
  EXPECT_EQ(dumpDialogs(*scene_).str(), "[]");
  Probe* under = openProbe(true, screen_);
  Dialog::Style top;
  top.touchPriority = Dialog::kTouchPriority - 2;
  Probe* over = openProbe(false, under, under, top);
  back();
  EXPECT_EQ(dumpDialogs(*scene_).str(),
            "[{\"name\":\"Probe\",\"state\":\"covered\",\"shows\":{\"backs\":0},\"buttons\":[[-1,50,50]]},"
            "{\"name\":\"Probe\",\"state\":\"open\",\"shows\":{\"backs\":1},\"buttons\":[[-1,50,50]]}]");
  over->close(Dialog::Closing::AtOnce, nullptr);
  steps(1);
  EXPECT_EQ(dumpDialogs(*scene_).str(),
            "[{\"name\":\"Probe\",\"state\":\"sliding\",\"shows\":{\"backs\":0},\"buttons\":[[-1,50,50]]}]");
}

}  // namespace
