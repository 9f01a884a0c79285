/*
 * Checks where a remembered window may reopen and how its placement is kept. fitToDisplays takes a
 * wanted placement and the displays and returns one to use, while storePlacement and loadPlacement
 * carry it through a settings file. Loading gives nothing when a value is missing or out of range.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "WindowPlacement.h"

namespace {

TEST(WindowPlacement, StaysOnADisplayThatShowsItElseCentresOnThePrimary) {
  const std::vector<eng::Rect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    WindowPlacement in, out;
  };
  // Centring on the primary gives (1920 - 540) / 2 = 690 and (1080 - 960) / 2 = 60. In the last
  // row only the size is cut; the position stays.
  const Case cases[] = {
      {{100, 50, 540, 960}, {100, 50, 540, 960}},        // where it was
      {{2000, 10, 540, 960}, {2000, 10, 540, 960}},      // on the second display
      {{1900, 10, 540, 960}, {1900, 10, 540, 960}},      // across the two: enough shows on the first
      {{-500, 10, 540, 960}, {690, 60, 540, 960}},       // barely on screen: centred
      {{5000, 5000, 540, 960}, {690, 60, 540, 960}},     // on a display that is gone
      {{10, 10, 3000, 2000}, {10, 10, 1920, 1080}},      // never larger than its display
  };
  for (const Case& c : cases) {
    WindowPlacement p = fitToDisplays(c.in, two);
    EXPECT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y;
    EXPECT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y;
    EXPECT_EQ(p.width, c.out.width);
    EXPECT_EQ(p.height, c.out.height);
  }
  // Without displays there is nothing to fit to, so the placement comes back as it was.
  WindowPlacement none = fitToDisplays({7, 8, 100, 200, true}, {});
  EXPECT_EQ(none.x, 7);
  EXPECT_TRUE(none.fullscreen);
}

TEST(WindowPlacement, RoundTripsThroughItsFileAndRefusesNonsense) {
  char pattern[] = "/tmp/coralune-placement-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string file = std::string(pattern) + "/window.txt";
  {
    eng::Settings s;
    s.open(file);
    EXPECT_FALSE(loadPlacement(s));
    storePlacement(s, {-20, 30, 600, 900, true});
    // Written out before a second Settings object opens the file, so the values below come from
    // disk.
    s.sync();
  }
  eng::Settings s;
  s.open(file);
  auto p = loadPlacement(s);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x, -20);
  EXPECT_EQ(p->y, 30);
  EXPECT_EQ(p->width, 600);
  EXPECT_EQ(p->height, 900);
  EXPECT_TRUE(p->fullscreen);
  for (int bad : {0, 15, 16385, -600}) {
    s.setInt("width", bad);
    EXPECT_FALSE(loadPlacement(s)) << bad;
  }
  // The width is made good again, so the missing y alone causes the refusal.
  s.setInt("width", 600);
  s.remove("y");
  EXPECT_FALSE(loadPlacement(s));
  s.open("");
  std::filesystem::remove_all(pattern);
}

}  // namespace
