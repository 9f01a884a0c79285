#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "shell/ScreenFit.h"

TEST(ScreenFit, DesignResolutionAndShowAllForTheFourScreens) {
  struct Case {
    float w, h;
    float designW, designH;
  };
  const Case cases[] = {
      {720, 1280, 480, 852},   // tall: 853.3 capped
      {768, 1024, 540, 720},   // wide
      {640, 960, 480, 720},    // exactly 1.5
      {1000, 1000, 567, 720},  // square: width capped
  };
  auto& d = eng::Director::instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    eng::Size s = designResolutionFor(c.w, c.h);
    EXPECT_FLOAT_EQ(s.width, c.designW);
    EXPECT_FLOAT_EQ(s.height, c.designH);
    d.setFrameSize(c.w, c.h);
    d.setDesignResolution(s.width, s.height);
    // Show-all: the whole design area fits, centred, scaled uniformly.
    eng::Rect vp = d.viewport();
    EXPECT_LE(vp.size.width, c.w + 0.01f);
    EXPECT_LE(vp.size.height, c.h + 0.01f);
    EXPECT_NEAR(vp.origin.x * 2 + vp.size.width, c.w, 0.01f);
    EXPECT_NEAR(vp.origin.y * 2 + vp.size.height, c.h, 0.01f);
    EXPECT_NEAR(vp.size.width / s.width, vp.size.height / s.height, 1e-4);
    // The frame's centre is the design area's centre.
    eng::Vec2 centre = d.frameToDesign({c.w / 2, c.h / 2});
    EXPECT_NEAR(centre.x, s.width / 2, 0.01f);
    EXPECT_NEAR(centre.y, s.height / 2, 0.01f);
  }
  // The square screen leaves bars at the sides.
  d.setFrameSize(1000, 1000);
  d.setDesignResolution(567, 720);
  EXPECT_GT(d.viewport().origin.x, 100);
  EXPECT_NEAR(d.viewport().origin.y, 0, 1e-3);
}
