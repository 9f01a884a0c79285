// The head-up display: the banner's counters, the item counters, the limit
// counter, the start display of target and limit, the centred captions, the
// multiplier marks and the two decorations.
#include <vector>

#include "data/DataManager.h"
#include "data/Texts.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "play/GameMain.h"
#include "shell/AssetNames.h"
#include "shell/Globals.h"
#include "shell/Helper.h"
#include "shell/WordsContainer.h"

namespace {

// The height of the banner's counters above its lower edge (reference units).
constexpr float kBannerCounterRow = 45;

eng::CharMapLabel* bannerLabel(eng::Node* banner, float x, const std::string& text) {
  auto* label = eng::CharMapLabel::create(text, SCORE_FNT.file, SCORE_FNT.cellWidth, SCORE_FNT.cellHeight, SCORE_FNT.first);
  label->setPosition(x * SCALE_FACTOR, kBannerCounterRow * SCALE_FACTOR);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setScale(0.23f * SCALE_FACTOR);
  banner->addChild(label, 14);
  return label;
}

// The spring every pressed button gets.
eng::ActionPtr spring() {
  return eng::sequence(eng::scaleTo(0.05f, 1.2f), eng::scaleTo(0.2f, 0.9f), eng::scaleTo(0.2f, 1.0f));
}

// The limit counter's lasting size beside its plate: large enough to read at arm's length.
constexpr float kLimitCounterScale = 1.0f;
// Room kept between two captions showing at once.
constexpr float kCaptionGap = 6;
// A centred caption grows to twice its size before it settles.
constexpr float kCaptionPeak = 2.0f;

bool overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

eng::Rect around(eng::Vec2 at, eng::Size size) {
  return {at.x - size.width / 2, at.y - size.height / 2, size.width, size.height};
}

eng::Rect shifted(eng::Rect r, float dy) {
  r.origin.y += dy;
  return r;
}

// The drawn rectangle of a node in its parent's space, or nothing when it is not
// seen (hidden, transparent, or shrunk to nothing).
bool seenRect(const eng::Node* n, eng::Rect& out) {
  if (!n || !n->isVisible() || n->getOpacity() == 0) return false;
  out = n->getBoundingBox();
  return out.size.width > 0.5f && out.size.height > 0.5f;
}

}  // namespace

float GameMain::bannerEdge() const {
  return banner->getBoundingBox().maxY() - assets::kBannerFaceDepth * banner->getScaleY();
}

eng::Vec2 GameMain::targetDisplayPoint() const {
  return banner->convertToWorldSpace({targetCaption->getPositionX(), kBannerCounterRow * SCALE_FACTOR});
}

// ---- captions that never collide ------------------------------------------------------

std::optional<float> GameMain::clearShift(eng::Rect room) const {
  const float top = bannerEdge();
  const float bottom = deadLinePoint.y;
  // Tried in turn: where it was asked for, then ever further above and below.
  const float step = room.size.height / 2 + kCaptionGap;
  for (int k = 0; k < 24; ++k) {
    const float dy = static_cast<float>((k + 1) / 2) * step * (k % 2 ? 1.0f : -1.0f);
    const eng::Rect r = shifted(room, dy);
    if (r.maxY() > top || r.minY() < bottom) continue;
    bool clear = true;
    for (const LiveCaption& c : liveCaptions) clear = clear && !overlap(r, c.room);
    if (clear) return dy;
  }
  return std::nullopt;
}

void GameMain::holdCaption(eng::Node* node, eng::Rect room, std::string name) {
  liveCaptions.push_back({node, room, std::move(name)});
}

void GameMain::dropCaption(const eng::Node* node) {
  std::erase_if(liveCaptions, [node](const LiveCaption& c) { return c.node == node; });
  // Room came free: the captions waiting try again, in the order they came.
  std::vector<std::function<void()>> waiting;
  waiting.swap(waitingCaptions);
  for (auto& show : waiting) show();
}

void GameMain::dismissStartDisplay() {
  const std::vector<StartPiece> pieces = startPieces_;
  for (const StartPiece& p : pieces) sendIntoPlace(p.node, p.end, p.lastingScale, true);
  if (!startPanel_) return;
  eng::Sprite* panel = startPanel_;
  startPanel_ = nullptr;
  panel->stopAllActions();
  panel->runAction(eng::sequence(eng::spawn(eng::scaleTo(0.15f, 0.0f), eng::fadeOut(0.15f)), eng::removeSelf()));
}

// A start-display piece: shown, then shrunk into its lasting place; hurried, it
// fades in (if it has not yet) on its way there.
void GameMain::sendIntoPlace(eng::Node* piece, eng::Vec2 end, float lastingScale, bool hurried) {
  std::erase_if(startPieces_, [piece](const StartPiece& p) { return p.node == piece; });
  startPieces_.push_back({piece, end, lastingScale});
  piece->stopAllActions();
  const float travel = hurried ? 0.3f : 0.5f;
  auto arrived = eng::callFunc(
      [this, piece] { std::erase_if(startPieces_, [piece](const StartPiece& p) { return p.node == piece; }); });
  eng::ActionPtr then = lastingScale > 0 ? eng::scaleTo(0.5f, lastingScale) : eng::removeSelf();
  eng::ActionPtr shrink = eng::spawn(eng::scaleTo(travel, 0.1f), eng::moveTo(travel, end));
  if (hurried)
    piece->runAction(eng::sequence(eng::spawn(eng::fadeIn(travel), std::move(shrink)), std::move(arrived), std::move(then)));
  else
    piece->runAction(eng::sequence(eng::delay(0.5f), eng::fadeIn(0.5f), eng::delay(1.5f), std::move(shrink),
                                   std::move(arrived), std::move(then)));
}

std::vector<GameMain::ShownLabel> GameMain::shownLabels() const {
  std::vector<ShownLabel> out;
  eng::Rect r;
  for (const LiveCaption& c : liveCaptions)
    if (seenRect(c.node, r)) out.push_back({c.name, r, true});
  // The banner's counters are its children: their rectangles are taken into the layer.
  auto onBanner = [&](const eng::Node* n, const char* name) {
    if (!seenRect(n, r)) return;
    const eng::Vec2 a = banner->convertToWorldSpace(r.origin);
    const eng::Vec2 b = banner->convertToWorldSpace({r.maxX(), r.maxY()});
    const eng::Vec2 o = convertToNodeSpace(a), e = convertToNodeSpace(b);
    out.push_back({name, {o.x, o.y, e.x - o.x, e.y - o.y}, false});
  };
  onBanner(levelLabel, "level");
  onBanner(coinLabel, "coins");
  onBanner(scoreLabel, "score");
  // The start display's pieces are on their way into place until it has gone.
  if (!startPanel_) {
    if (targetNumber && targetNumber->getNumberOfRunningActions() == 0 && seenRect(targetNumber, r))
      out.push_back({"target", r, false});
    if (limitLabel && limitLabel->getNumberOfRunningActions() == 0 && seenRect(limitLabel, r))
      out.push_back({"limit", r, false});
  }
  if (seenRect(keyCaption, r)) out.push_back({"key caption", r, false});
  return out;
}

std::vector<eng::Rect> GameMain::visibleCells() const {
  std::vector<eng::Rect> out;
  const float top = bannerEdge();
  const float side = 2.0f * BUBBLE_RADIUS;
  for (RowCol rc : board.bubbles) {
    const eng::Vec2 at = positionOfCell(rc);
    if (at.y + BUBBLE_RADIUS <= top && at.y - BUBBLE_RADIUS >= deadLinePoint.y - side)
      out.push_back(around(at, {side, side}));
  }
  return out;
}

void GameMain::initTxt() {
  levelLabel = bannerLabel(banner, 110, Helper::integerToString(getDataManager()->getLevel()));
  coinLabel = bannerLabel(banner, 210, Helper::integerToString(run.coinCount));
  scoreLabel = bannerLabel(banner, 542, Helper::getScore(run.score));
  items.initTxt();
}

void GameMain::updateTxt() {
  items.updateTxt();
  updateCoin();
}

void GameMain::showLimit(int left) {
  if (limitLabel) limitLabel->setString(Helper::integerToString(left));
}

void GameMain::showTarget() {
  const bool scoreGoal = run.targetNeed > 0;
  const bool limited = ScoreRules::hasLimit(run);
  const float s = SCALE_FACTOR;
  const float x = static_cast<float>(OFFSET_X);
  const float y = static_cast<float>(OFFSET_Y);
  if (targetNumber) {
    targetNumber->stopAllActions();
    targetNumber->setVisible(false);
  }
  if (limitLabel) {
    limitLabel->stopAllActions();
    limitLabel->setVisible(false);
  }
  // A display still on its way from the last run: its words go, its numbers are
  // set anew below.
  for (const StartPiece& p : startPieces_)
    if (p.lastingScale <= 0) p.node->removeFromParent();
  startPieces_.clear();
  if (!scoreGoal && !limited) return;

  if (startPanel_) startPanel_->removeFromParent();
  startPanel_ = eng::Sprite::create(COMMON_TIPS_PANEL);
  if (eng::Sprite* panel = startPanel_) {
    panel->setPosition(designPoint(320, 510));
    panel->setScale(0, 1);
    addChild(panel, 10);
    // It leaves as it came, shrinking on both axes and fading, so no thin bar of
    // it is ever left standing on the board.
    panel->runAction(eng::sequence(eng::delay(0.25f), eng::scaleTo(0.25f, 1.2f, 0.8f), eng::scaleTo(0.25f, 0.8f, 1.2f),
                                   eng::scaleTo(0.25f, 1.0f, 1.0f), eng::delay(1.5f), eng::scaleTo(0.25f, 1.2f, 0.8f),
                                   eng::spawn(eng::scaleTo(0.25f, 0.0f, 0.0f), eng::fadeOut(0.25f)),
                                   eng::callFunc([this, panel] {
                                     if (startPanel_ == panel) startPanel_ = nullptr;
                                   }),
                                   eng::removeSelf()));
  }

  if (scoreGoal) {
    eng::Vec2 captionAt = designPoint(300, 530);
    eng::Vec2 numberAt = designPoint(370, 530);
    if (!limited) captionAt.y = numberAt.y = 510 * s + y;
    if (curLanguage == 3) {
      captionAt.x = 340 * s + x;
      numberAt.x = 400 * s + x;
    }
    const eng::Vec2 end = targetDisplayPoint();
    if (eng::Sprite* caption = eng::Sprite::create(GAMEMAIN_TXT_SCORE)) {
      caption->setAnchorPoint({1.0f, 0.5f});
      caption->setPosition(captionAt);
      caption->setScale(1.2f);
      caption->setOpacity(0);
      addChild(caption, 10);
      sendIntoPlace(caption, end, 0, false);
    }
    if (!targetNumber) {
      targetNumber = eng::CharMapLabel::create("", SCORE_FNT.file, SCORE_FNT.cellWidth, SCORE_FNT.cellHeight, SCORE_FNT.first);
      targetNumber->setAnchorPoint({0.5f, 0.5f});
      addChild(targetNumber, 14);
    }
    targetNumber->setString(Helper::integerToString(run.targetNeed));
    targetNumber->setVisible(true);
    targetNumber->setPosition(numberAt);
    targetNumber->setScale(0.276f * s);
    targetNumber->setOpacity(0);
    sendIntoPlace(targetNumber, end, 0.225f * s, false);
  }

  if (limited) {
    float captionX = 300 * s + x, counterX = 360 * s + x, captionScale = 1.14f * s;
    if (curLanguage == 2) captionX = 350 * s + x, counterX = 410 * s + x;
    if (curLanguage == 3) captionX = 340 * s + x, counterX = 400 * s + x;
    if (curLanguage == 4) captionX = 400 * s + x, counterX = 460 * s + x, captionScale = 0.9f * s;
    const float rowY = scoreGoal ? 490 * s + y : 510 * s + y;
    const eng::Vec2 end{limitPoint.x + 14 * s, limitPoint.y - 2 * s};
    const char* textId = run.limitType == LimitType::Time ? "gm.time_limit" : "gm.bubble_limit";
    auto* caption = eng::BitmapLabel::create(textFor(textId, curLanguage), FONT_INFO);
    caption->setAnchorPoint({1.0f, 0.5f});
    caption->setPosition(captionX, rowY);
    caption->setScale(captionScale);
    caption->setOpacity(0);
    addChild(caption, 10);
    sendIntoPlace(caption, end, 0, false);
    if (!limitLabel) {
      limitLabel = eng::BitmapLabel::create("", FONT_INFO, eng::TextAlign::Center);
      limitLabel->setAnchorPoint({0.5f, 0.5f});
      addChild(limitLabel, 14);
    }
    limitLabel->setString(Helper::integerToString(run.limitLeft));
    limitLabel->setVisible(true);
    limitLabel->setPosition(counterX, rowY);
    limitLabel->setScale(1.08f * s);
    limitLabel->setOpacity(0);
    sendIntoPlace(limitLabel, end, kLimitCounterScale * s, false);
  }
}

void GameMain::showTxt(const std::string& image, bool stay) {
  eng::Sprite* caption = eng::Sprite::create(image);
  if (!caption) return;
  // The middle of the screen, unless captions still showing hold it: then the
  // nearest clear place above or below.
  const eng::Size size = caption->getContentSize();
  const eng::Vec2 middle{static_cast<float>(winSize_Width) / 2, static_cast<float>(winSize_Height) / 2};
  const eng::Rect room = around(middle, {size.width * kCaptionPeak + kCaptionGap, size.height * kCaptionPeak + kCaptionGap});
  const std::optional<float> place = clearShift(room);
  if (!place) {
    // Its turn comes when a caption showing has gone.
    waitingCaptions.push_back([this, image, stay] { showTxt(image, stay); });
    return;
  }
  const float dy = *place;
  caption->setPosition(middle.x, middle.y + dy);
  caption->setScale(0);
  addChild(caption, 14);
  holdCaption(caption, shifted(room, dy), image);
  caption->runAction(eng::sequence(eng::scaleTo(0.25f, kCaptionPeak), eng::scaleTo(0.25f, stay ? 1.5f : 1.0f),
                                   eng::delay(stay ? 1.0f : 0.0f), eng::fadeOut(1.0f),
                                   eng::callFunc([this, caption] { dropCaption(caption); }), eng::removeSelf()));
}

void GameMain::showExtra() {
  // The random 1 or 2 only matters on a time-limited score level.
  const int oneOrTwo = run.limitType == LimitType::Time && run.targetNeed > 0 ? Helper::getRandomNumber(1, 2) : 1;
  const int mark = ScoreRules::showExtraMark(run, oneOrTwo);
  if (mark == ExtraMark::None) return;
  std::vector<int> rows;
  for (int r = rowMax; r >= 0 && r >= rowMax - 7; --r) rows.push_back(r);
  Helper::shuffle(rows);
  for (int r : rows) {
    std::vector<int> cols{0, 1, 2, 3, 4, 5, 6, 7, 8};
    Helper::shuffle(cols);
    for (int c : cols) {
      BoardCell* cell = board.at({r, c});
      Bubble* b = bubbleAt({r, c});
      if (!cell || !b || cell->kind != BubbleKind::Plain) continue;
      if (cell->color == BubbleColor::Mystery || cell->color == BubbleColor::Rainbow) continue;
      if (cell->extra != ExtraMark::None) continue;
      cell->extra = mark;
      b->initExtra(mark);
      return;
    }
  }
}

void GameMain::addRiseBubble() {
  for (float x : {static_cast<float>(Helper::getRandomNumber(0, 20)),
                  620.0f + static_cast<float>(Helper::getRandomNumber(0, 20))}) {
    auto* rise = eng::ParticleSystem::create(BUBBLE_RISE_PLIST);
    if (!rise) continue;
    rise->setAutoRemoveOnFinish(true);
    rise->setScale(SCALE_FACTOR);
    rise->setPosition(designPoint(x, 100));
    rise->setName(kDecorationTimer);
    addChild(rise, 9);
  }
  background->scheduleOnce(kDecorationTimer, static_cast<float>(Helper::getRandomNumber(2, 4)),
                           [this](float) { addRiseBubble(); });
}

void GameMain::holdRiseBubbles(bool hold) {
  // The timer lives on the background, the effects among the scene's children.
  if (hold) background->pause();
  else background->resume();
  for (eng::Node* c : getChildren())
    if (c->getName() == kDecorationTimer) {
      if (hold) c->pause();
      else c->resume();
    }
}

void GameMain::stopRiseBubbles() { background->unschedule(kDecorationTimer); }

void GameMain::randSpring() {
  for (int i = 0; i < run.bubblesInPlay / 10; ++i) {
    const int row = Helper::getRandomNumber(0, BOARD_ROWS);
    const int col = Helper::getRandomNumber(0, BOARD_COLS);
    Bubble* b = bubbleAt({row, col});
    if (b && b->getBubbleType() == BubbleKind::Fragile) b->runAction(spring());
  }
}

void GameMain::playAlarm() { playSound(AUDIOS_ALARM); }
