/*
 * Turns a kind and a colour into a sprite and runs the animations that go with them. Creation
 * picks the picture and arms the change flag for kinds whose start must happen once; startAnim
 * clears that flag, so a later call does not begin the growth, fade or countdown again. Looping
 * sounds are remembered by id until stopAnim ends them. What concerns the board, a grown nest or a
 * finished fade, is handed to one host shared by all bubbles.
 */
#include "board/Bubble.h"

#include "data/DataManager.h"
#include "engine/audio/Audio.h"
#include "engine/nodes/CharMapLabel.h"
#include "engine/nodes/ParticleSystem.h"
#include "shell/Globals.h"
#include "shell/WordsContainer.h"

namespace {

// Not owned here and may be null, so it is checked before each call; without a host a grown nest
// or a faded coin simply reports to nobody.
BubbleHost* gHost = nullptr;

constexpr const char* kFadeTimer = "fadeToBurst";
constexpr int kTagSpin = 400;

// The id of the looping effect, or "none" (all bits set) when sound is off.
uint32_t playLooping(const std::string& file) {
  const int id = soundState ? eng::Audio::instance().playEffect(file, true) : 0;
  // An id of zero or less counts as no sound, whether sound is off or the effect did not start.
  // stopAnim compares with the same all-bits-set value.
  return id > 0 ? static_cast<uint32_t>(id) : 0xFFFFFFFFu;
}

bool isCoinOrBox(int kind, int variant) {
  return kind == BubbleKind::Fragile && (variant == FragileVariant::Coin || variant == FragileVariant::Box);
}

}  // namespace

void Bubble::setHost(BubbleHost* host) { gHost = host; }
BubbleHost* Bubble::getHost() { return gHost; }

Bubble* Bubble::create(const std::vector<int>& data) {
  auto* b = Node::make<Bubble>();
  // Short data is accepted: a missing kind becomes Unused and a missing colour 0.
  b->bubbleType = data.size() > 0 ? data[0] : BubbleKind::Unused;
  b->bubbleColor = data.size() > 1 ? data[1] : 0;
  b->imageName = DataManager::getBubbleName(b->bubbleType, b->bubbleColor);
  if (!b->setTexture(b->imageName)) b->setTexture(BUBBLE_MARK_DEATH);
  // Read before a nest changes its texture below, so the core is centred by the size of the first
  // picture.
  const eng::Size size = b->getContentSize();
  switch (b->bubbleType) {
    case BubbleKind::Dual:
      if (data.size() > 2) b->initExtra(data[2]);
      break;
    case BubbleKind::Nest:
      b->setTexture(BUBBLE_AIR);
      if (auto* core = eng::Sprite::create(BUBBLE_MATRIX)) {
        core->setPosition(size.width / 2, size.height / 2);
        core->setScale(0.1f);
        b->addChild(core, 2, kTagMatrix);
      }
      b->change = true;
      break;
    case BubbleKind::Laser:
      // The anchor is the point of the picture that lies on the bubble's position: at 0.75 three
      // quarters of the width reach to the left of it and one quarter to the right.
      if (b->bubbleColor == LaserVariant::Left) b->setAnchorPoint({0.75f, 0.5f});
      if (b->bubbleColor == LaserVariant::Right) b->setAnchorPoint({0.3f, 0.5f});
      break;
    case BubbleKind::Bomb:
      b->setAnchorPoint({0.42f, 0.5f});
      break;
    case BubbleKind::Virus:
    case BubbleKind::Timer:
      b->change = true;
      break;
    default:
      if (isCoinOrBox(b->bubbleType, b->bubbleColor)) b->change = true;
      break;
  }
  return b;
}

// The old child is removed first, so a repeated call replaces the picture and does not stack a
// second one on it.
void Bubble::initExtra(int value) {
  const eng::Size size = getContentSize();
  if (bubbleType == BubbleKind::Dual) {
    removeChildByTag(kTagExtra);
    if (auto* second = eng::Sprite::create(DataManager::getDualName(value))) {
      second->setPosition(size.width / 2, size.height / 2);
      second->setRotation(180);
      addChild(second, 1, kTagExtra);
    }
  } else if (bubbleType == BubbleKind::Plain) {
    removeChildByTag(kTagExtra);
    if (auto* mark = eng::Sprite::create(DataManager::getExtraName(value))) {
      mark->setPosition(size.width / 2, size.height / 2);
      mark->setScale(0);
      // The mark pops up from nothing to one and a half times its size and settles at normal size
      // after 0.3 seconds in all.
      mark->runAction(eng::sequence(eng::scaleTo(0.15f, 1.5f), eng::scaleTo(0.15f, 1.0f)));
      addChild(mark, 1, kTagExtra);
    }
  }
  // Stored for every kind, even when no picture could be made, so getExtra does not depend on what
  // is drawn.
  extra = value;
}

// The plain setters leave the picture alone; call this after them to make the new kind and colour
// visible. Child sprites such as the extra mark are not touched.
void Bubble::changeColor() {
  imageName = DataManager::getBubbleName(bubbleType, bubbleColor);
  if (!setTexture(imageName)) setTexture(BUBBLE_MARK_DEATH);
}

// The stored colour changes at once, while the picture follows 0.2 seconds later at the lowest
// point of the fade. In between, getBubbleColor already gives the new colour.
void Bubble::dyeBuuble(int color) {
  bubbleColor = color;
  stopAnim();
  runAction(eng::sequence(eng::fadeTo(0.2f, 127), eng::callFunc([this] { changeColor(); }),
                          eng::fadeTo(0.2f, 255)));
}

void Bubble::startAnim() {
  auto spin = [this](float seconds, float degrees) {
    // Ends the spin still running, or two rotations would add up and turn the bubble faster.
    stopActionByTag(kTagSpin);
    runAction(eng::tagged(eng::repeatForever(eng::rotateBy(seconds, degrees)), kTagSpin));
  };
  switch (bubbleType) {
    case BubbleKind::Plain:
      if (bubbleColor == BubbleColor::Rainbow) spin(2.0f, -360.0f);
      break;
    case BubbleKind::Laser:
      if (bubbleColor == LaserVariant::Rotating) spin(0.25f, -360.0f);
      break;
    case BubbleKind::Device:
      if (bubbleColor == DeviceVariant::BlackHole) spin(1.0f, -360.0f);
      break;
    case BubbleKind::Fireball:
      spin(2.0f, 360.0f);
      soundId = playLooping(AUDIOS_FIRE_BURNING);
      break;
    case BubbleKind::Bomb: {
      removeChildByTag(kTagFuse);
      if (auto* fuse = eng::ParticleSystem::create(BOMB_BURNING_PLIST)) {
        const eng::Size size = getContentSize();
        fuse->setPosition(size.width, size.height);
        fuse->setScale(0.5f * SCALE_FACTOR);
        addChild(fuse, 0, kTagFuse);
      }
      soundId = playLooping(AUDIOS_FUSE_BURNING);
      break;
    }
    case BubbleKind::Nest:
      if (change) {
        change = false;
        if (Node* core = getChildByTag(kTagMatrix)) {
          core->setScale(0.1f);
          // The growth runs on the core and not on the bubble: eight seconds from a tenth to full
          // size, then the host is told through addBubble.
          core->runAction(eng::sequence(eng::scaleTo(8.0f, 1.0f), eng::callFunc([this] { addBubble(); })));
        }
      }
      break;
    case BubbleKind::Fragile:
      if (change && isCoinOrBox(bubbleType, bubbleColor)) {
        change = false;
        schedule(kFadeTimer, 0.1f, [this](float) { fadeToBurst(); });
      }
      break;
    case BubbleKind::Timer:
      if (change) {
        change = false;
        if (soundState) eng::Audio::instance().playEffect(AUDIOS_TIMESHOW);
        showTxt(TIMER_START_COUNT);
      }
      break;
    case BubbleKind::Virus:
      change = false;
      break;
    default:
      break;
  }
}

void Bubble::stopAnim() {
  auto stopSound = [this] {
    if (soundId != 0xFFFFFFFFu) eng::Audio::instance().stopEffect(static_cast<int>(soundId));
    soundId = 0xFFFFFFFFu;
  };
  // Only the spin goes: a bubble held while it jumps into the launcher (a hint
  // opening then) must still land there, or it is left beside the launcher and
  // cannot be fired.
  switch (bubbleType) {
    case BubbleKind::Plain:
      if (bubbleColor == BubbleColor::Rainbow) {
        stopActionByTag(kTagSpin);
        // A rainbow bubble is set upright again; a rotating laser keeps the angle at which it
        // stopped.
        setRotation(0);
      }
      break;
    case BubbleKind::Laser:
      if (bubbleColor == LaserVariant::Rotating) stopActionByTag(kTagSpin);
      break;
    case BubbleKind::Nest:
      // The growth sequence belongs to the core, so removing the core also cancels the addBubble
      // at its end.
      removeChildByTag(kTagMatrix);
      stopAllActions();
      break;
    case BubbleKind::Device:
      stopActionByTag(kTagSpin);
      break;
    case BubbleKind::Fireball:
      stopActionByTag(kTagSpin);
      stopSound();
      break;
    case BubbleKind::Bomb:
      removeChildByTag(kTagFuse);
      stopSound();
      break;
    case BubbleKind::Timer:
      // A count above zero stays visible when the animation stops; only a finished countdown loses
      // its label.
      if (time == 0) removeChildByTag(kTagCount);
      break;
    default:
      break;
  }
}

void Bubble::pauseAnim() {
  if (bubbleType == BubbleKind::Nest && !change) {
    // A growing nest is paused on its core, where the sequence runs, while a coin or box pauses
    // itself because the fade timer is its own. A nest with change still set has not started to
    // grow.
    if (Node* core = getChildByTag(kTagMatrix)) core->pause();
  } else if (bubbleType == BubbleKind::Fragile && isCoinOrBox(bubbleType, bubbleColor)) {
    pause();
  }
}

void Bubble::resumeAnim() {
  if (bubbleType == BubbleKind::Nest && !change) {
    if (Node* core = getChildByTag(kTagMatrix)) core->resume();
  } else if (bubbleType == BubbleKind::Fragile && isCoinOrBox(bubbleType, bubbleColor)) {
    resume();
  }
}

void Bubble::showTxt(int count) {
  time = count;
  auto pulse = [] {
    // The pulse ends at the scale the label is created with, so repeated pulses do not change its
    // size.
    return eng::sequence(eng::scaleTo(0.2f, 2.5f * SCALE_FACTOR), eng::scaleTo(0.2f, 0.5f * SCALE_FACTOR));
  };
  auto* label = static_cast<eng::CharMapLabel*>(getChildByTag(kTagCount));
  if (!label) {
    label = eng::CharMapLabel::create(std::to_string(count), GAME_FNT.file, GAME_FNT.cellWidth, GAME_FNT.cellHeight, GAME_FNT.first);
    label->setPosition(30 * SCALE_FACTOR, 30 * SCALE_FACTOR);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setScale(0.5f * SCALE_FACTOR);
    addChild(label, 14, kTagCount);
    label->runAction(pulse());
    return;
  }
  label->setString(std::to_string(count));
  label->runAction(pulse());
  // Reached only when the label already existed. With a count of 0 this is what takes the label
  // away.
  stopAnim();
}

void Bubble::fadeToBurst() {
  // Opacity is stored as a whole number, so the fraction is cut off and a step takes 2: 255 gives
  // 253.81, kept as 253. From full opacity the 90th step computes 75.81 and ends the fade, about
  // nine seconds after it began.
  const float next = static_cast<float>(getOpacity()) - 1.19f;
  setOpacity(static_cast<uint8_t>(next > 0 ? next : 0));
  if (next <= 76.5f) {
    // The timer stops before the host is called, so the host hears of this bubble once.
    unschedule(kFadeTimer);
    if (gHost) gHost->removeAirAnim(this, false);
  }
}

void Bubble::addBubble() {
  if (gHost) gHost->addBubbleFromMatrix(this);
}
