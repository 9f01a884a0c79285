/*
 * Builds the overlay that explains a special bubble or the boss, and records that the explanation
 * was given. The two open functions store the callback, lay out the texts and set tapArea_ before
 * handing the overlay to open(). A tap inside that area and the back key both end in closeTips,
 * which writes the first-show flag before closing with the callback. That order matters:
 * Tutorial's callback reads the flags again to choose the next waiting hint.
 */
#include "screens/Course.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "board/BubbleKinds.h"
#include "data/DataManager.h"
#include "data/Texts.h"
#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/Sprite.h"
#include "play/BoardRules.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"

namespace {

// Fields are kind, index into the stored first-show flags, text record. Changing an index would
// tie a kind to another kind's saved flag.
constexpr std::array<Course::Hint, 4> kHints{{
    {BubbleKind::Sign, 0, 20},
    {BubbleKind::Timer, 1, 22},
    {BubbleKind::Nest, 2, 23},
    {BubbleKind::Virus, 3, 24},
}};
constexpr int kBossTextRecord = 5;

constexpr int kZBubble = 2, kZText = 14;
constexpr eng::Color3B kLineColor{255, 255, 0};
// The tap area around a bubble, in bubble widths.
constexpr float kTapBubbles = 5;
constexpr float kArrowSway = 3, kArrowSwaySeconds = 0.25f;
// Texts keep inside the screen: a long wording is made smaller, never cut.
constexpr float kTextRoom = 0.95f;

}  // namespace

std::optional<Course::Hint> Course::hintOf(int kind) {
  for (const Hint& h : kHints)
    if (h.kind == kind) return h;
  return std::nullopt;
}

Course* Course::openBubble(eng::Node* parent, int z, DialogHost* holds, int kind, int variant, eng::Vec2 at,
                           float width, std::function<void()> closed) {
  auto* c = make<Course>();
  c->closed_ = std::move(closed);
  c->initBubble(kind, variant, at, width);
  c->open(parent, z, holds);
  return c;
}

Course* Course::openBoss(eng::Node* parent, int z, DialogHost* holds, eng::Rect boss, std::function<void()> closed) {
  auto* c = make<Course>();
  c->closed_ = std::move(closed);
  c->initBoss(boss);
  c->open(parent, z, holds);
  return c;
}

// The anchor is the top centre, so y is the top edge and shrinking keeps it there. With room 608,
// a text 800 wide asked for at 0.95 gets 608 / 800 = 0.76; an empty width keeps the scale and
// avoids a division by zero.
eng::Node* Course::addText(const std::string& text, const std::string& font, float y, float scale) {
  auto* l = eng::BitmapLabel::create(text, font, eng::TextAlign::Center);
  l->setAnchorPoint({0.5f, 1});
  const float w = l->getContentSize().width;
  const float room = kTextRoom * static_cast<float>(winSize_Width);
  l->setScale(w > 0 ? std::min(scale, room / w) : scale);
  l->setPosition(320 * SCALE_FACTOR + static_cast<float>(OFFSET_X), y);
  addChild(l, kZText);
  return l;
}

void Course::initBubble(int kind, int variant, eng::Vec2 p, float width) {
  const float s = SCALE_FACTOR;
  mode_ = Mode::Bubble;
  kind_ = kind;
  if (eng::Sprite* copy = eng::Sprite::create(DataManager::getBubbleName(kind, variant))) {
    copy->setPosition(p);
    addChild(copy, kZBubble);
  }
  const std::optional<Hint> hint = hintOf(kind);
  // With fewer than three fields the title and explanation are left out, but the tap line and
  // arrow still appear, placed from the default textY.
  const std::vector<std::string> entry = DataManager::getBubbleInfoById(hint ? hint->textRecord : 0);
  const float titleY = p.y - 100 * s;
  float textY = titleY - 40 * s;
  if (entry.size() >= 3) {
    eng::Node* title = addText(entry[1], FONT_TITLE, titleY, 0.8f * s);
    // A tall title font pushes the explanation down rather than under the title.
    textY = std::min(textY, titleY - title->getContentSize().height * title->getScale() - 4 * s);
    addText(entry[2], FONT_INFO, textY, 0.95f * s);
  }
  eng::Node* line = addText(textFor("course.tap_bubble", curLanguage), FONT_INFO, textY - 120 * s, 0.8f * s);
  line->setColor(kLineColor);

  // The arrow points from the bubble towards the explanation and sways along itself.
  const eng::Vec2 text{320 * s + static_cast<float>(OFFSET_X), textY};
  if (eng::Sprite* arrow = eng::Sprite::create(COMMON_ARROW)) {
    const eng::Vec2 home{(p.x + text.x) / 2, p.y - 60 * s};
    // Measured clockwise from straight up, as the sine and cosine below assume: 180 degrees gives
    // a sway of (0, -3), downwards.
    const float angle = BoardRules::directionAngle(text - p);
    arrow->setPosition(home);
    arrow->setRotation(angle);
    arrow->setScale(0.6f);
    const float rad = angle * static_cast<float>(M_PI) / 180.0f;
    const eng::Vec2 sway{kArrowSway * std::sin(rad), kArrowSway * std::cos(rad)};
    // Both targets are absolute points around home, so the endless sway cannot drift.
    arrow->runAction(eng::repeatForever(eng::sequence(eng::moveTo(kArrowSwaySeconds, home + sway),
                                                      eng::moveTo(kArrowSwaySeconds, home - sway))));
    addChild(arrow, kZText);
  }
  // A bubble 60 wide gets a 300 by 300 square, reaching 150 from its centre.
  const float side = kTapBubbles * width;
  tapArea_ = {p.x - side / 2, p.y - side / 2, side, side};
}

void Course::initBoss(eng::Rect boss) {
  const float s = SCALE_FACTOR;
  mode_ = Mode::Boss;
  const eng::Vec2 q{boss.origin.x + boss.size.width / 2, boss.origin.y + boss.size.height / 2};
  const std::vector<std::string> entry = DataManager::getControlInfoById(kBossTextRecord);
  if (entry.size() >= 3) {
    addText(entry[1], FONT_TITLE, q.y + 300 * s, 0.95f * s);
    addText(entry[2], FONT_INFO, q.y + 240 * s, 0.9f * s);
  }
  addText(textFor("course.tap_boss", curLanguage), FONT_INFO, q.y + 120 * s, 0.9f * s)->setColor(kLineColor);
  // The square takes its side from the box's width alone; a 200 by 120 box gets a 200 by 200 area.
  const float side = boss.size.width;
  tapArea_ = {q.x - side / 2, q.y - side / 2, side, side};
}

void Course::onTap(eng::Vec2 at) {
  if (tapArea_.contains(at)) closeTips();
}

void Course::closeTips() {
  // A second tap or back key during closing must not go on, as closed_ has already been moved
  // away.
  if (state() == State::Closing) return;
  DataManager* dm = getDataManager();
  if (mode_ == Mode::Boss) {
    dm->setBossFirst(false);
  } else if (const std::optional<Hint> hint = hintOf(kind_)) {
    std::vector<bool> flags = dm->getFirstShow();
    // A stored list too short for this index is left as it is.
    if (static_cast<size_t>(hint->flag) < flags.size()) {
      flags[static_cast<size_t>(hint->flag)] = false;
      dm->setFirstShow(flags);
    }
  }
  close(Closing::AtOnce, std::move(closed_));
}

void Course::dumpShows(eng::JsonObject& out) const {
  out.add("mode", mode_ == Mode::Boss ? "boss" : "bubble");
  if (mode_ == Mode::Bubble) out.add("kind", kind_);
  out.add("tapArea", eng::JsonArray{tapArea_.minX(), tapArea_.minY(), tapArea_.size.width, tapArea_.size.height});
}
