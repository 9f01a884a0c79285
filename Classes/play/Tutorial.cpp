#include "play/Tutorial.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleKinds.h"
#include "data/DataManager.h"
#include "data/Texts.h"
#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "play/ScoreRules.h"
#include "screens/Course.h"
#include "screens/GameHelp.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"

namespace {

// Over the board and the launcher; the overlays and the help go above.
constexpr int kZVeil = 18;
constexpr int kZOverlay = 19;
constexpr eng::Color4B kDark{0, 0, 0, 160};
// Takes the touches the veil's buttons leave, ahead of the run's own (128).
constexpr int kVeilTouchPriority = 1;
constexpr float kBossTipSeconds = 1.5f;
constexpr const char* kBossTipTimer = "bossTip";

// Room kept between a title of the veil and its text (reference units).
constexpr float kVeilTextGap = 4;

// The holes over the controls, in design points of the play area and reference radii.
struct Hole {
  float x, y, radius;
};
constexpr std::array<Hole, 4> kHoles{{{90, 40, 50}, {215, 40, 50}, {320, 65, 90}, {425, 40, 50}}};
constexpr int kHoleCorners = 100;

struct Scales {
  float title, text, small;
};
Scales labelScales() {
  switch (curLanguage) {
    case 2: return {0.7f, 0.45f, 0.4f};
    case 3: return {0.7f, 0.4f, 0.35f};
    case 4: return {0.7f, 0.5f, 0.35f};
    default: return {0.8f, 0.5f, 0.5f};
  }
}

// A wording wider than `room` at `scale` is broken once, at the space that leaves
// the shorter longest line (the later one of two as good): two lines at a readable
// size read better than one shrunk to fit.
std::string brokenToFit(const std::string& text, float width, float room) {
  if (width <= room || text.find('\n') != std::string::npos) return text;
  size_t best = std::string::npos, bestLongest = text.size();
  for (size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1)) {
    const size_t longest = std::max(i, text.size() - i - 1);
    if (longest <= bestLongest) best = i, bestLongest = longest;
  }
  if (best == std::string::npos) return text;
  std::string two = text;
  two[best] = '\n';
  return two;
}

// A label centred at a design point; a wording wider than its room is broken into
// two lines, then made smaller if it is still too wide or too tall.
eng::BitmapLabel* veilLabel(eng::Node* on, const char* id, eng::Vec2 at, float scale,
                            float room = 0.95f * static_cast<float>(winSize_Width),
                            float height = std::numeric_limits<float>::max()) {
  const std::string text = textFor(id, curLanguage);
  auto* l = eng::BitmapLabel::create(text, FONT_TITLE, eng::TextAlign::Center);
  const std::string fitted = brokenToFit(text, l->getContentSize().width * scale, room);
  if (fitted != text) l->setString(fitted);
  const eng::Size size = l->getContentSize();
  if (size.width > 0) scale = std::min(scale, room / size.width);
  if (size.height > 0) scale = std::min(scale, height / size.height);
  l->setScale(scale);
  l->setPosition(at);
  on->addChild(l);
  return l;
}

// The labels over the three buttons, each as wide as it may be without touching
// its neighbours, the side pillars or the launcher's ring (reference units; the
// wave's and the fireball's have open room on their outer sides).
struct ButtonLabel {
  const char* id;
  eng::Vec2 at, atInIndonesian;
  float room;
};
constexpr std::array<ButtonLabel, 3> kButtonLabels{{
    {"tut.tap_wave", {90, 160}, {100, 170}, 140},
    {"tut.tap_swap", {215, 130}, {215, 130}, 116},
    {"tut.tap_fireball", {425, 145}, {425, 145}, 130},
}};

}  // namespace

bool Tutorial::isFirstShow(int kind) { return isFirstShowIn(getDataManager()->getFirstShow(), kind); }

bool Tutorial::isFirstShowIn(const std::vector<bool>& flags, int kind) {
  const std::optional<Course::Hint> hint = Course::hintOf(kind);
  return hint && static_cast<size_t>(hint->flag) < flags.size() && flags[static_cast<size_t>(hint->flag)];
}

// ---- the level-1 veil ------------------------------------------------------------------

void Tutorial::initCourse() {
  removeVeil();
  pressed_ = false;
  eng::Node& layer = host_.tutorialLayer();
  const float s = SCALE_FACTOR;
  const Scales scale = labelScales();

  auto* stencil = eng::DrawNode::create();
  for (const Hole& h : kHoles) {
    std::vector<eng::Vec2> corners;
    const eng::Vec2 c = designPoint(h.x, h.y);
    for (int j = 0; j < kHoleCorners; ++j) {
      const float a = static_cast<float>(j) * 3.6f * static_cast<float>(M_PI) / 180.0f;
      corners.push_back({c.x + h.radius * s * std::sin(a), c.y + h.radius * s * std::cos(a)});
    }
    stencil->drawPolygon(corners, {1, 1, 1, 1});
  }
  auto* clip = eng::ClippingNode::create(stencil);
  clip->setInverted(true);
  auto* dark = eng::LayerColor::create(kDark);
  clip->addChild(dark);
  // Each text under its title, no taller than the room between that title and
  // the next piece down (the second title, the buttons).
  auto titled = [&](const char* title, eng::Vec2 titleAt, const char* text, eng::Vec2 textAt) {
    const float titleBottom = veilLabel(dark, title, designPoint(titleAt.x, titleAt.y), scale.title)->getBoundingBox().minY();
    const eng::Vec2 at = designPoint(textAt.x, textAt.y);
    veilLabel(dark, text, at, scale.text, 0.95f * static_cast<float>(winSize_Width),
              2 * (titleBottom - at.y - kVeilTextGap * s));
  };
  titled("tut.how_to_play", {320, 780}, "tut.controls", {320, 700});
  titled("tut.fireball_title", {320, 580}, "tut.fireball_text", {320, 500});
  // The touches the buttons leave stop here: nothing reaches the board beneath.
  auto block = std::make_unique<eng::TouchListener>(kVeilTouchPriority, true);
  block->onBegan = [](const eng::Touch&) { return true; };
  clip->addTouchListener(std::move(block));
  layer.addChild(clip, kZVeil);
  veil_.push_back(clip);

  auto* marks = eng::Node::create();
  if (eng::Sprite* red = eng::Sprite::create(BUBBLE_RED)) {
    red->setPosition(designPoint(215, 50));
    red->setScale(0.8f);
    marks->addChild(red);
  }
  for (eng::Vec2 at : {eng::Vec2{90, 100}, eng::Vec2{215, 80}, eng::Vec2{425, 90}}) {
    if (eng::Sprite* arrow = eng::Sprite::create(GAMEMAIN_ARROW)) {
      arrow->setPosition(designPoint(at.x, at.y));
      marks->addChild(arrow);
    }
  }
  // The three read as one set: all at the size the tightest of them allows.
  std::vector<eng::BitmapLabel*> tapLabels;
  float tapScale = scale.small;
  for (const ButtonLabel& b : kButtonLabels) {
    const eng::Vec2 at = curLanguage == 4 ? b.atInIndonesian : b.at;
    tapLabels.push_back(veilLabel(marks, b.id, designPoint(at.x, at.y), scale.small, b.room * s));
    tapScale = std::min(tapScale, tapLabels.back()->getScale());
  }
  for (eng::BitmapLabel* l : tapLabels) l->setScale(tapScale);
  layer.addChild(marks, kZVeil);
  veil_.push_back(marks);

  auto* menu = eng::Menu::create();
  menu->setPosition(0, 0);
  auto button = [menu](const std::string& file, eng::Vec2 at, eng::MenuItem::Callback cb) {
    if (eng::MenuItemImage* b = Helper::getMenuItemSprite(file, std::move(cb))) {
      b->setPosition(at);
      b->runAction(Helper::flow());
      menu->addChild(b);
    }
  };
  startAt_ = designPoint(410, 300);
  button(BTN_GO, startAt_, [this](eng::MenuItem*) { menuStart(); });
  button(BTN_MOREHELP, designPoint(230, 300), [this](eng::MenuItem*) { menuHelp(); });
  layer.addChild(menu, kZVeil);
  veil_.push_back(menu);

  host_.setPlayButtons(false);
}

void Tutorial::menuStart() {
  if (pressed_ || veil_.empty()) return;
  pressed_ = true;
  Helper::playEffect(AUDIOS_CLICK);
  eng::Node* menu = veil_.back();
  for (eng::Node* b : menu->getChildren()) b->stopAllActions();
  menu->runAction(eng::sequence(eng::delay(Helper::kPressSeconds), eng::callFunc([this] {
                                  removeVeil();
                                  host_.beginRun();
                                })));
  if (!menu->getChildren().empty()) menu->getChildren().front()->runAction(Helper::spring());
}

void Tutorial::menuHelp() {
  if (pressed_ || veil_.empty()) return;
  Helper::playEffect(AUDIOS_CLICK);
  veil_.back()->runAction(eng::sequence(eng::delay(Helper::kPressSeconds), eng::callFunc([this] { showHelp(); })));
}

void Tutorial::showHelp() {
  if (GameHelp::sharedGameHelp()) return;
  GameHelp::open(&host_.tutorialLayer(), kZOverlay, &host_.runHolder());
}

void Tutorial::removeVeil() {
  for (eng::Node* n : veil_) n->removeFromParent();
  veil_.clear();
}

// ---- hints -------------------------------------------------------------------------------

void Tutorial::hintsInView(const std::vector<RowCol>& cells) {
  if (host_.runModel().gameState <= GameState::Failed) return;
  // Read once: this runs every frame for every such bubble in view.
  const std::vector<bool> flags = getDataManager()->getFirstShow();
  for (RowCol rc : cells) {
    const Bubble* b = host_.tutorialBubble(rc);
    if (!b) continue;
    const int kind = b->getBubbleType();
    // Of the signs only the death sign is explained.
    if (kind == BubbleKind::Sign && b->getBubbleColor() != SignVariant::Death) continue;
    if (!isFirstShowIn(flags, kind)) continue;
    // One explanation per kind, however many of it came into view.
    const bool queued = kind == hintKind_ || std::any_of(waiting_.begin(), waiting_.end(), [&](RowCol w) {
                          const Bubble* o = host_.tutorialBubble(w);
                          return o && o->getBubbleType() == kind;
                        });
    if (!queued) waiting_.push_back(rc);
  }
  if (!hintOpen_) hintClosed();
}

void Tutorial::hintClosed() {
  hintOpen_ = false;
  course_ = nullptr;
  hintKind_ = -1;
  while (!waiting_.empty()) {
    const RowCol next = waiting_.front();
    waiting_.pop_front();
    const Bubble* b = host_.tutorialBubble(next);
    if (b && isFirstShow(b->getBubbleType())) {
      showCourse(next);
      return;
    }
  }
}

void Tutorial::showCourse(RowCol cell) {
  const Bubble* b = host_.tutorialBubble(cell);
  if (!b || hintOpen_) return;
  hintOpen_ = true;
  hintKind_ = b->getBubbleType();
  course_ = Course::openBubble(&host_.tutorialLayer(), kZOverlay, &host_.runHolder(), b->getBubbleType(), b->getBubbleColor(),
                     host_.cellPosition(cell), b->getBoundingBox().size.width, [this] { hintClosed(); });
}

void Tutorial::showBoss() {
  const std::optional<eng::Rect> box = host_.bossBox();
  if (!box || hintOpen_ || host_.runModel().gameState <= GameState::Failed) return;
  hintOpen_ = true;
  course_ = Course::openBoss(&host_.tutorialLayer(), kZOverlay, &host_.runHolder(), *box, [this] { hintClosed(); });
}

void Tutorial::bossCameIn(int level) {
  if (level != kBossLevel) return;
  host_.tutorialLayer().scheduleOnce(kBossTipTimer, kBossTipSeconds, [this](float) { showBoss(); });
}

void Tutorial::reset() {
  removeVeil();
  waiting_.clear();
  hintOpen_ = false;
  hintKind_ = -1;
  course_ = nullptr;
}

std::optional<eng::Vec2> Tutorial::tapToGoOn() const {
  if (course_) {
    const eng::Rect a = course_->tapArea();
    return a.origin + eng::Vec2{a.size.width / 2, a.size.height / 2};
  }
  if (veilShown() && !pressed_) return startAt_;
  return std::nullopt;
}

void Tutorial::dump(eng::JsonObject& out) const {
  eng::JsonObject t;
  t.add("veil", veilShown()).add("hint", hintOpen_).add("hintKind", hintKind_).add("waiting", static_cast<int>(waiting_.size()));
  out.add("tutorial", t);
}
