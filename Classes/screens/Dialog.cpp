#include "screens/Dialog.h"

#include "engine/core/Director.h"

#include <memory>

#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/nodes/Menu.h"
#include "shell/Helper.h"

namespace {
// Tags of the slide's own actions (on the pieces and on the dialog), so a new slide
// replaces one still under way and leaves the pieces' other motions alone.
constexpr int kSlideAction = 7300;
constexpr int kPressAction = 7301;

const char* stateName(Dialog::State s) {
  switch (s) {
    case Dialog::State::Sliding: return "sliding";
    case Dialog::State::Open: return "open";
    case Dialog::State::Covered: return "covered";
    case Dialog::State::Closing: return "closing";
  }
  return "";
}

void collectDialogs(const eng::Node& n, std::vector<const Dialog*>& out) {
  if (auto* d = dynamic_cast<const Dialog*>(&n)) out.push_back(d);
  for (const eng::Node* c : n.getChildren()) collectDialogs(*c, out);
}

// The shown, enabled buttons below a node, but not those of a dialog opened over it
// (it lists its own): [tag, x, y] at their centres in design units, so a script (or
// the monkey) can press them.
// The focused one, if a key has shown the ring, also goes in `focused`.
void collectButtons(const eng::Node& n, eng::JsonArray& out, std::optional<eng::JsonArray>& focused) {
  if (!n.isVisible()) return;
  if (auto* item = dynamic_cast<const eng::MenuItem*>(&n); item && item->isEnabled()) {
    const eng::Size size = item->getContentSize();
    const eng::Vec2 at = item->convertToWorldSpace({size.width / 2, size.height / 2});
    out.add(eng::JsonArray{item->getTag(), at.x, at.y});
    if (auto* menu = dynamic_cast<const eng::Menu*>(item->getParent()); menu && menu->focusedItem() == item)
      focused = eng::JsonArray{item->getTag(), at.x, at.y};
  }
  for (const eng::Node* c : n.getChildren())
    if (!dynamic_cast<const Dialog*>(c)) collectButtons(*c, out, focused);
}
}  // namespace

Dialog::Dialog(Style style) : eng::LayerColor(style.veil), style_(style) {
  // The bars a wide or tall screen shows beyond the design area are dimmed too.
  const eng::Rect frame = eng::Director::instance().frameInDesign();
  const eng::Size design = getContentSize();
  const eng::Rect bars[] = {
      {frame.minX(), frame.minY(), -frame.minX(), frame.size.height},
      {design.width, frame.minY(), frame.maxX() - design.width, frame.size.height},
      {0, frame.minY(), design.width, -frame.minY()},
      {0, design.height, design.width, frame.maxY() - design.height},
  };
  for (const eng::Rect& bar : bars) {
    if (bar.size.width < 0.5f || bar.size.height < 0.5f) continue;
    auto* edge = eng::LayerColor::create(style.veil, bar.size.width, bar.size.height);
    edge->setPosition(bar.origin);
    addChild(edge, -1);
  }
}

void Dialog::open(eng::Node* parent, int z, DialogHost* beneath) {
  if (!parent) {
    // Left unparented, it goes at the end of the frame.
    eng::log("Dialog: %s has nothing to open over", className());
    return;
  }
  beneath_ = beneath;
  auto touch = std::make_unique<eng::TouchListener>(style_.touchPriority, true);
  touch->onBegan = [this](const eng::Touch& t) {
    if (state_ != State::Closing) onPress(t.location);
    return true;
  };
  touch->onMoved = [this](const eng::Touch& t) {
    if (state_ != State::Closing) onDrag(t.location, t.location - t.previousLocation);
  };
  touch->onEnded = [this](const eng::Touch& t) {
    if (state_ != State::Closing) onTap(t.location);
  };
  touch_ = addTouchListener(std::move(touch));
  auto key = std::make_unique<eng::KeyListener>();
  key->onBack = [this] { onBack(); };
  key_ = addKeyListener(std::move(key));
  parent->addChild(this, z);
  if (beneath_) beneath_->dialogOpened(*this);
  slideIn();
}

eng::Menu* Dialog::addMenu(int z) {
  eng::Menu* menu = eng::Menu::create(style_.touchPriority - 1);
  addChild(menu, z);
  return menu;
}

void Dialog::addSliding(eng::Node* piece, int z, eng::Vec2 start, eng::Vec2 in, eng::Vec2 out) {
  piece->setPosition(start);
  addChild(piece, z);
  sliding_.push_back({piece, in, out});
}

void Dialog::addFading(eng::Node* piece, int z) {
  piece->setOpacity(0);
  addChild(piece, z);
  fading_.push_back(piece);
}

void Dialog::slide(bool in, std::function<void()> then) {
  stopActionByTag(kSlideAction);
  for (const Piece& p : sliding_) {
    p.node->stopActionByTag(kSlideAction);
    p.node->runAction(eng::tagged(eng::moveTo(kSlideSeconds, in ? p.in : p.out), kSlideAction));
  }
  for (eng::Node* n : fading_) {
    n->stopActionByTag(kSlideAction);
    n->runAction(eng::tagged(in ? eng::fadeIn(kSlideSeconds) : eng::fadeOut(kSlideSeconds), kSlideAction));
  }
  if (!then) then = [] {};
  if (sliding_.empty() && fading_.empty()) {
    then();
    return;
  }
  runAction(eng::tagged(eng::sequence(eng::delay(kSlideSeconds), eng::callFunc(std::move(then))), kSlideAction));
}

void Dialog::slideIn() {
  if (state_ == State::Closing) return;
  state_ = State::Sliding;
  slide(true, [this] {
    state_ = State::Open;
    onOpened();
  });
}

void Dialog::slideOut(std::function<void()> then) { slide(false, std::move(then)); }

void Dialog::slideOutAfterPress(std::function<void()> then) {
  scheduleOnce("slideOut", Helper::kPressSeconds, [this, then = std::move(then)](float) { slideOut(then); });
}

void Dialog::dialogOpened(Dialog&) {
  if (state_ == State::Closing) return;
  state_ = State::Covered;
  if (key_) key_->setEnabled(false);
}

void Dialog::dialogClosed(Dialog&) {
  if (state_ == State::Closing) return;
  // Enabling makes it the back key's listener again, ahead of the screen beneath.
  if (key_) key_->setEnabled(true);
  slideIn();
}

void Dialog::releaseBeneath() {
  DialogHost* host = beneath_;
  beneath_ = nullptr;
  if (host) host->dialogClosed(*this);
}

void Dialog::close(Closing when, std::function<void()> then) {
  if (state_ == State::Closing) return;
  state_ = State::Closing;
  if (key_) key_->setEnabled(false);
  auto finish = [this, then = std::move(then)] {
    releaseBeneath();
    if (then) then();
    removeFromParent();
  };
  auto out = [this, finish = std::move(finish)]() mutable { slideOut(std::move(finish)); };
  if (when == Closing::AtOnce) {
    out();
    return;
  }
  runAction(eng::tagged(eng::sequence(eng::delay(Helper::kPressSeconds), eng::callFunc(std::move(out))), kPressAction));
}

eng::JsonObject Dialog::dumpDialog() const {
  eng::JsonObject shows;
  dumpShows(shows);
  eng::JsonObject o;
  eng::JsonArray buttons;
  std::optional<eng::JsonArray> focused;
  collectButtons(*this, buttons, focused);
  o.add("name", className()).add("state", stateName(state_)).add("shows", shows).add("buttons", buttons);
  // Only once a key has shown the ring, so pointer sessions dump as they always have.
  if (focused) o.add("focus", *focused);
  return o;
}

eng::JsonArray dumpDialogs(const eng::Node& root) {
  std::vector<const Dialog*> found;
  collectDialogs(root, found);
  eng::JsonArray a;
  for (const Dialog* d : found) a.add(d->dumpDialog());
  return a;
}
