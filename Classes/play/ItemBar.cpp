/*
 * Draws the two item buttons, spends their stock and steers the fireball to its target. initLayout
 * has to run before initTxt and fitAbove, because it reads the counts and creates the buttons they
 * use. A fireball starts in menuFire, is loaded when the host calls readyToFire, gets its path
 * from the tap passed to fireTarget, and then flies leg by leg as fireFly calls itself again.
 * flying_, firePath_ and firePathLeft_ describe that flight together, and cleanAll resets all
 * three.
 */
#include "play/ItemBar.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/actions/Action.h"
#include "engine/core/Json.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "play/ScoreRules.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {

// The whole path is flown in this time, however long it is.
constexpr float kFireFlight = 0.5f;
// Room kept between the buttons and the screen's lower edge (design units), and
// the least scale they are drawn at to keep it.
constexpr float kEdgeMargin = 6;
constexpr float kSmallest = 0.8f;

// An item counter: a black number on a badge.
eng::BitmapLabel* itemCounter(eng::Node& parent, float x, int count) {
  // The badge lies one layer below the number; without its picture the number is still shown.
  if (eng::Sprite* badge = eng::Sprite::create(GAMEMAIN_COUNT)) {
    badge->setPosition(designPoint(x + 1, 35));
    parent.addChild(badge, 1);
  }
  auto* label = eng::BitmapLabel::create(Helper::integerToString(count), FONT_INFO, eng::TextAlign::Center);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(designPoint(x, 35));
  label->setColor({0, 0, 0});
  label->setScale((curLanguage == 3 ? 0.55f : 0.7f) * SCALE_FACTOR);
  parent.addChild(label, 2);
  return label;
}

}  // namespace

void ItemBar::initLayout() {
  eng::Node& layer = host_.itemLayer();
  const DataManager* dm = getDataManager();
  waveCount_ = dm->getWave();
  fireCount_ = dm->getFire();
  fireballPoint_ = designPoint(425, 50);
  menu_ = eng::Menu::create();
  // The keys drive the launcher in play, not the item buttons.
  menu_->setKeyFocusable(false);
  layer.addChild(menu_, 0);
  waveButton_ = addPlayButton(menu_, GAMEMAIN_WAVE, designPoint(93, 58));
  if (waveButton_) waveButton_->setCallback([this](eng::MenuItem*) { menuWave(); });
  fireballButton_ = addPlayButton(menu_, GAMEMAIN_FIREBALL, fireballPoint_);
  if (fireballButton_) fireballButton_->setCallback([this](eng::MenuItem*) { menuFire(); });
  // This icon shares the button's place and picture; it is what travels to the launcher, while the
  // button itself stays put.
  fireballIcon_ = addPlaySprite(&layer, GAMEMAIN_FIREBALL, fireballPoint_, 0);
}

float ItemBar::fitAbove(float bottom) {
  float scale = 1;
  for (const eng::MenuItemImage* b : {waveButton_, fireballButton_}) {
    if (!b || b->getContentSize().height <= 0) continue;
    const float room = b->getPositionY() - bottom - kEdgeMargin;
    // Half the height is compared with the room below the button's centre. A height of 100 with 45
    // units of room gives 0.9; with 30 units it would be 0.6 and is held at kSmallest. The smaller
    // result applies to both buttons.
    scale = std::min(scale, std::max(kSmallest, room / (b->getContentSize().height / 2)));
  }
  for (eng::Node* n : {static_cast<eng::Node*>(waveButton_), static_cast<eng::Node*>(fireballButton_),
                       static_cast<eng::Node*>(fireballIcon_)})
    if (n) n->setScale(scale);
  // Kept because changeToFire and cleanAll bring the button back to this size, not to 1.
  buttonScale_ = scale;
  return scale;
}

void ItemBar::initTxt() {
  waveLabel_ = itemCounter(host_.itemLayer(), 115, waveCount_);
  fireLabel_ = itemCounter(host_.itemLayer(), 443, fireCount_);
}

void ItemBar::updateTxt() {
  const DataManager* dm = getDataManager();
  waveCount_ = dm->getWave();
  fireCount_ = dm->getFire();
  if (waveLabel_) waveLabel_->setString(Helper::integerToString(waveCount_));
  if (fireLabel_) fireLabel_->setString(Helper::integerToString(fireCount_));
}

void ItemBar::setMenuEnabled(bool on) {
  if (menu_) menu_->setEnabled(on);
}

// Switches the buttons one by one, apart from the menu's own switch in setMenuEnabled.
void ItemBar::setTouchable(bool on) {
  if (fireballButton_) fireballButton_->setEnabled(on);
  if (waveButton_) waveButton_->setEnabled(on);
}

void ItemBar::fireballReady() {
  if (fireballButton_) fireballButton_->setEnabled(true);
}

void ItemBar::menuWave() {
  playSound(AUDIOS_CLICK);
  // The wave may be used in any state above Failed, whereas the fireball needs a launcher that is
  // Ready.
  if (waveCount_ < 1 || host_.runModel().gameState <= GameState::Failed) return;
  playSound(AUDIOS_BUMPER);
  host_.riseBoard();
  waveCount_ -= 1;
  // Written to the store at once, since updateTxt reads the count back from there.
  getDataManager()->setWave(waveCount_);
  if (waveLabel_) waveLabel_->setString(Helper::integerToString(waveCount_));
}

void ItemBar::menuFire() {
  playSound(AUDIOS_CLICK);
  // Only a launcher that is ready takes the fireball.
  if (fireCount_ < 1 || host_.runModel().gameState != GameState::Ready) return;
  // When the host refuses the hand-over, nothing is spent and the button stays as it is.
  if (!host_.handOverBubble(fireballIcon_, BubbleKind::Fireball, 1, [this](bool loaded) { readyToFire(loaded); }))
    return;
  if (fireballButton_) {
    // Disabled until fireballReady, so a second fireball cannot be asked for meanwhile. The scale
    // of 0 is where changeToFire starts growing it back.
    fireballButton_->setEnabled(false);
    fireballButton_->setScale(0);
  }
  changeToFire();
  // The count drops once the hand-over is accepted, not when the fireball is fired.
  fireCount_ -= 1;
  getDataManager()->setFire(fireCount_);
  if (fireLabel_) fireLabel_->setString(Helper::integerToString(fireCount_));
}

void ItemBar::changeToFire() {
  if (fireballButton_) fireballButton_->runAction(eng::sequence(eng::delay(0.1f), eng::scaleTo(0.1f, buttonScale_)));
}

void ItemBar::readyToFire(bool loaded) {
  // The icon goes home whether or not the loading worked. The old path is dropped only on success.
  fireballIcon_->setPosition(fireballPoint_);
  if (!loaded) return;
  host_.beginFireball();
  firePath_.clear();
}

void ItemBar::fireTarget(eng::Vec2 p) {
  const BoardGeometry g = sceneGeometry();
  const RowCol cell = GetRowColByPos(g, p);
  const BoardModel& board = host_.boardModel();
  // Above the board's top edge there is no cell: blocked like a full one.
  if (!IsValidPos(cell.row, cell.col) || board.occupied(cell)) {
    host_.showBlocked();
    return;
  }
  const RowCol launcherCell = GetRowColByPos(g, host_.launcherPosition());
  AStar search(board);
  // findPath takes the column before the row, unlike RowCol. The search aims one row above the
  // launcher's cell: with the launcher in row 12 it ends in row 11.
  std::vector<AStarItem> path = search.findPath(cell.col, cell.row, launcherCell.col, launcherCell.row - 1);
  if (path.empty()) {
    host_.showBlocked();
    return;
  }
  // The path is stored only after the run has taken the shot; a refusal leaves the flight state
  // untouched.
  if (!host_.fireShot()) return;
  flying_ = true;
  firePath_ = std::move(path);
  firePathLeft_ = static_cast<int>(firePath_.size());
  fireFly();
}

// From the launcher's end of the path back to the tapped cell.
void ItemBar::fireFly() {
  eng::Node* fireball = host_.launcherBubble();
  if (!fireball) return;
  // The path is walked from its last entry to its first. Five steps use the indexes 4 down to 0 at
  // 0.1 s each, and the next call, at -1, lands the fireball.
  firePathLeft_ -= 1;
  if (firePathLeft_ < 0) {
    // Cleared before landing, so the target cell is no longer reported as reserved when the
    // fireball takes it.
    flying_ = false;
    host_.landFireball(fireball->getPosition());
    return;
  }
  const AStarItem& step = firePath_[static_cast<size_t>(firePathLeft_)];
  const float leg = kFireFlight / static_cast<float>(firePath_.size());
  fireball->runAction(eng::sequence(eng::moveTo(leg, GetPosByRowAndCol(sceneGeometry(), step.row, step.col)),
                                    eng::callFunc([this, fireball] {
                                      // If the launcher's bubble changed during the leg, the
                                      // flight ends here instead of moving a different one.
                                      if (host_.launcherBubble() == fireball) fireFly();
                                    })));
}

RowCol ItemBar::fireTarget() const {
  // The first entry is the tapped cell, as the path is stored from target to launcher.
  return flying_ && !firePath_.empty() ? RowCol{firePath_.front().row, firePath_.front().col} : NO_CELL;
}

void ItemBar::cleanAll() {
  flying_ = false;
  firePath_.clear();
  firePathLeft_ = 0;
  if (fireballIcon_) {
    fireballIcon_->stopAllActions();
    fireballIcon_->setPosition(fireballPoint_);
  }
  if (fireballButton_) {
    // A growth still running from changeToFire would otherwise go on changing the scale set next.
    fireballButton_->stopAllActions();
    fireballButton_->setScale(buttonScale_);
  }
}

void ItemBar::dump(eng::JsonObject& out) const { out.add("wave", waveCount_).add("fireball", fireCount_); }

void ItemBar::dumpPath(eng::JsonObject& out) const {
  // A path stays listed after its fireball has landed, until the next one is loaded or cleanAll
  // runs.
  if (firePath_.empty()) {
    out.add("firePath", nullptr);
    return;
  }
  eng::JsonArray path;
  for (const AStarItem& i : firePath_) path.add(eng::JsonArray{i.row, i.col});
  out.add("firePath", path);
}
