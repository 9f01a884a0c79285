#pragma once
// Bubble: the sprite of everything on the board, in the launcher and in flight.
// It carries its kind, colour (or variant), extra value and cell, plus the small
// state of the kinds that animate or count down. The play scene owns the rules
// (its board model also keeps the match search's link counts); a bubble only
// knows how to look and animate.
#include <cstdint>
#include <string>
#include <vector>

#include "board/BubbleKinds.h"
#include "engine/nodes/Sprite.h"

class Bubble;

// What a bubble asks of the scene it lives in: a nest that has grown fills its
// surroundings, and a coin or box that has faded away is popped without reward.
class BubbleHost {
 public:
  virtual ~BubbleHost() = default;
  virtual void addBubbleFromMatrix(Bubble* nest) = 0;
  virtual void removeAirAnim(Bubble* bubble, bool rewarded) = 0;
};

class Bubble : public eng::Sprite {
 public:
  // Child tags.
  static constexpr int kTagMatrix = 200;
  static constexpr int kTagFuse = 1100;
  static constexpr int kTagCount = 900;
  static constexpr int kTagExtra = 300;

  // From (kind, colour or variant[, extra]); the extra element is read only by a
  // dual bubble. A sequence shorter than two elements gives the default image.
  static Bubble* create(const std::vector<int>& data);
  // The scene that receives nest growth and faded coins (nullptr: none).
  static void setHost(BubbleHost* host);
  static BubbleHost* getHost();

  const char* className() const override { return "Bubble"; }

  void setBubbleType(int t) { bubbleType = t; }
  int getBubbleType() const { return bubbleType; }
  void setBubbleColor(int c) { bubbleColor = c; }
  int getBubbleColor() const { return bubbleColor; }
  void setExtra(int e) { extra = e; }
  int getExtra() const { return extra; }
  void setRowIndex(int r) { rowIndex = r; }
  int getRowIndex() const { return rowIndex; }
  void setColumnIndex(int c) { columnIndex = c; }
  int getColumnIndex() const { return columnIndex; }
  int getTime() const { return time; }
  bool getChange() const { return change; }
  void setChange(bool c) { change = c; }
  const std::string& getImageName() const { return imageName; }

  // The dual bubble's second colour, or a plain bubble's multiplier mark.
  void initExtra(int value);
  // Shows the image of the current kind and colour.
  void changeColor();
  // Takes a new colour with a short fade through half opacity.
  void dyeBuuble(int color);
  void startAnim();
  void stopAnim();
  void pauseAnim();
  void resumeAnim();
  // Sets the timer count and shows it (with a pulse).
  void showTxt(int count);
  // One fading step of a coin or box bubble.
  void fadeToBurst();
  // The end of a nest's growth.
  void addBubble();

 private:
  int rowIndex = -1;
  int columnIndex = -1;
  int bubbleColor = 0;
  int extra = ExtraMark::None;
  int bubbleType = 0;
  bool change = false;
  std::string imageName;
  int time = TIMER_START_COUNT;
  uint32_t soundId = 0xFFFFFFFFu;
};
