/*
 * Checks labels that cut their characters from a picture laid out as a grid of equal cells. A
 * character's distance from the first one picks its cell, and characters without a cell take no
 * room. The tests write a picture, build labels on it and compare size, recorded quads and log
 * lines.
 */
#include "engine/nodes/CharMapLabel.h"

#include <gtest/gtest.h>

#include "NodeTestSupport.h"

namespace {

class CharMapLabelTest : public nodetest::AssetTest {};

TEST_F(CharMapLabelTest, CellsFollowTheFirstCharacterRowByRow) {
  // 3 x 2 cells of 10 x 12: the characters '0' to '5'.
  writePng("digits.png", 30, 24);
  nodetest::LogCapture logs;
  auto* label = eng::CharMapLabel::create("05x9", "digits.png", 10, 12, '0');
  EXPECT_EQ(label->getContentSize(), eng::Size(20, 12));
  EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  label->setAnchorPoint({0, 0});
  label->setColor({1, 2, 3});
  nodetest::drawFlat(label, recorder);
  ASSERT_EQ(recorder.quads.size(), 2u);
  EXPECT_EQ(recorder.quads[0].src, eng::Rect(0, 0, 10, 12));
  // '5' is index 5; with 3 columns that is row 1, column 2, so the cell starts at (20, 12).
  EXPECT_EQ(recorder.quads[1].src, eng::Rect(20, 12, 10, 12));
  EXPECT_EQ(recorder.quads[1].corners[0], eng::Vec2(10, 0));
  EXPECT_EQ(recorder.quads[1].corners[2], eng::Vec2(20, 12));
  EXPECT_EQ(recorder.quads[1].color, (eng::Color4B{1, 2, 3, 255}));
  // Characters outside the map are logged once each, however often they come back.
  label->setString("9x9");
  EXPECT_EQ(label->cellCount(), 0u);
  // One line for x and one for 9, both already logged when the label was created.
  EXPECT_EQ(logs.count("character"), 2);

  // '/' comes just before '0', so its index is -1 and it gets no cell; the other five make 50.
  label->setString("/12345");
  EXPECT_EQ(label->getContentSize(), eng::Size(50, 12));
}

TEST_F(CharMapLabelTest, MissingPictureOrBadCellsShowNothing) {
  writePng("digits.png", 30, 24);
  nodetest::LogCapture logs;
  auto* missing = eng::CharMapLabel::create("12", "none.png", 10, 12, '0');
  auto* zero = eng::CharMapLabel::create("12", "digits.png", 0, 12, '0');
  // A cell of 40 x 40 is larger than the 30 x 24 picture, so not even one fits.
  auto* tooBig = eng::CharMapLabel::create("12", "digits.png", 40, 40, '0');
  for (auto* l : {missing, zero, tooBig}) {
    EXPECT_EQ(l->cellCount(), 0u);
    nodetest::drawFlat(l, recorder);
  }
  EXPECT_TRUE(recorder.quads.empty());
  // One line for each cause, none for every character.
  EXPECT_EQ(logs.count("none.png"), 1);
  EXPECT_EQ(logs.count("bad cell size"), 1);
  EXPECT_EQ(logs.count("do not fit"), 1);
  EXPECT_EQ(logs.count("no cell"), 0);
}

}  // namespace
