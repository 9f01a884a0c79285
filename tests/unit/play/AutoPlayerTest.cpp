// The autoplayer: what it expects of a tried shot, which shot it picks, and
// whole runs played through the scene's touches.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "play/AutoPlayer.h"
#include "PlayFixture.h"

namespace {

constexpr const char* kRedRow = "0|1,0|1,0|1,0|1,0|1,0|1,0|1,0|1,0|1";

BoardCell plain(int color) {
  BoardCell c;
  c.kind = BubbleKind::Plain;
  c.color = color;
  return c;
}

class AutoPlayerTest : public PlayScene {
 protected:
  // A level whose board rests, with the launcher ready for a shot.
  GameMain* ready(int n, const std::string& header, const std::vector<std::string>& rows) {
    writeLevel(n, header, rows);
    GameMain* g = play(n);
    untilReady(g);
    return g;
  }
};

TEST_F(AutoPlayerTest, EveryAimOfTheRangeIsATouchInTheAimingAreaThatAimsThere) {
  GameMain* g = ready(60, "0,0,5000,3,1000", rowsOf(3, kBlueRow));
  const PlayView v = g->playView();
  for (float a = -60; a <= 60; a += 7.5f) {
    const eng::Vec2 t = AutoPlayer::touchForAngle(v, a);
    EXPECT_TRUE(v.aimArea.contains(t)) << a;
    EXPECT_NEAR(BoardRules::aimShot(v.geometry, v.launcher, t).angle, a, 0.01f) << a;
  }
}

TEST_F(AutoPlayerTest, AShotIntoItsOwnColourClearsTheGroupAndDropsWhatHungFromIt) {
  // Row 0 red, row 1 blue, one red hanging from the blue at the left: a blue
  // shot from below clears the nine blue and drops the red; a red one clears
  // nothing and sits under them.
  GameMain* g = ready(61, "0,0,5000,3,1000", {kRedRow, kBlueRow, "0|1,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0"});
  const PlayView v = g->playView();
  const eng::Vec2 up = AutoPlayer::touchForAngle(v, 0);
  const AutoPlayer::Outcome blue = AutoPlayer::tryShot(v, plain(BubbleColor::Blue), up);
  EXPECT_EQ(blue.cleared, 10);  // the nine of row 1 and the shot
  EXPECT_EQ(blue.fell, 1);      // the red ceiling row holds on; the hanging red falls
  EXPECT_EQ(blue.points, 100 * 3 + 200 + 300 + 400 + 500 + 600 + 700 + 800 + 100);
  EXPECT_EQ(blue.lowestRow, 0);
  const AutoPlayer::Outcome red = AutoPlayer::tryShot(v, plain(BubbleColor::Red), up);
  EXPECT_EQ(red.cleared, 0);
  EXPECT_EQ(red.cell.row, 2);
  EXPECT_EQ(red.lowestRow, 2);
  EXPECT_GT(AutoPlayer::valueOf(v, blue), AutoPlayer::valueOf(v, red));
  // Trying changes nothing on the real board.
  EXPECT_EQ(g->boardModel().bubbles.size(), 19u);
}

TEST_F(AutoPlayerTest, TheChoiceFindsTheOneGroupOfTheShotsColour) {
  // Nine columns of different colours; only the rightmost pair matches the shot.
  const std::string row = "0|1,0|2,0|3,0|4,0|6,0|7,0|1,0|2,0|5";
  GameMain* g = ready(62, "0,0,5000,2,1000", {row, row});
  load(g, BubbleKind::Plain, BubbleColor::Purple);
  PlayView v = g->playView();
  v.next = {};  // nothing to swap to
  const AutoPlayer::Choice c = AutoPlayer::chooseShot(v, true);
  EXPECT_FALSE(c.swap);
  EXPECT_EQ(c.outcome.cleared, 3);
  EXPECT_EQ(c.outcome.cell.col, 8);
}

TEST_F(AutoPlayerTest, TheSwapIsTakenWhenOnlyTheWaitingBubbleClears) {
  GameMain* g = ready(63, "0,0,5000,2,1000", rowsOf(2, kBlueRow));
  load(g, BubbleKind::Plain, BubbleColor::Red);
  PlayView v = g->playView();
  v.next = plain(BubbleColor::Blue);
  const AutoPlayer::Choice c = AutoPlayer::chooseShot(v, true);
  EXPECT_TRUE(c.swap);
  EXPECT_GE(c.outcome.cleared, 3);
  // Without the swap it has to make do with the red one.
  EXPECT_FALSE(AutoPlayer::chooseShot(v, false).swap);
}

TEST_F(AutoPlayerTest, AKeyInReachIsTakenAndADeathSignIsNeverSetOff) {
  // The key hangs at the right end of row 0, a death sign at the left end of row 1.
  GameMain* g = ready(64, "0,0,0,2,1000",
                      {"0|1,0|2,0|3,0|4,0|6,0|7,0|1,0|2,8|4", "7|3,0|0,0|0,0|0,0|0,0|0,0|0,0|0,0|0"});
  load(g, BubbleKind::Plain, BubbleColor::Purple);
  PlayView v = g->playView();
  v.next = {};
  const AutoPlayer::Choice c = AutoPlayer::chooseShot(v, false);
  EXPECT_TRUE(c.outcome.keyHit);
  EXPECT_FALSE(c.outcome.deathSign);
  AutoPlayer::Outcome death;
  death.deathSign = true;
  AutoPlayer::Outcome nothing;
  EXPECT_LT(AutoPlayer::valueOf(v, death), AutoPlayer::valueOf(v, nothing));
}

// Boards of plain colours with holes, air, wood walls and rainbows, drawn from a fixed seed.
std::vector<std::string> randomRows(std::mt19937& rng, int rows) {
  std::vector<std::string> out;
  for (int r = 0; r < rows; ++r) {
    std::string row;
    for (int c = 0; c < BOARD_COLS; ++c) {
      const int roll = static_cast<int>(rng() % 100);
      std::string cell = "0|" + std::to_string(1 + rng() % 5);
      if (r > 0 && roll < 15) cell = "0|0";
      else if (roll < 23) cell = "8|1";
      else if (roll < 29) cell = "6|1";
      else if (roll < 33) cell = "0|9";
      row += (c ? "," : "") + cell;
    }
    out.push_back(row);
  }
  return out;
}

std::vector<float> everyAim() {
  std::vector<float> aims;
  for (float a = -AutoPlayer::kAimLimit; a <= AutoPlayer::kAimLimit + 0.01f; a += AutoPlayer::kAimStep)
    aims.push_back(a);
  return aims;
}

TEST_F(AutoPlayerTest, ATriedShotSitsWhereTheSceneFlightRuleFrameByFrameWouldSnapIt) {
  // The search flies over the open edge of the board and passes frames far
  // from every bubble without the contact scan; the rule itself, over the whole
  // board and every frame, must end each flight in the same cell.
  std::mt19937 rng(20261224);
  for (int board = 0; board < 6; ++board) {
    GameMain* g = ready(70 + board, "0,0,5000,10,1000", randomRows(rng, 4 + board));
    const PlayView v = g->playView();
    for (int color = BubbleColor::Red; color <= BubbleColor::Purple; color += 2) {
      const BoardCell shot = plain(color);
      for (float a : everyAim()) {
        const eng::Vec2 touch = AutoPlayer::touchForAngle(v, a);
        BoardModel b = *v.board;
        BoardRules::Shot s;
        s.kind = shot.kind;
        s.color = shot.color;
        s.pos = v.launcher;
        s.dir = BoardRules::aimShot(v.geometry, v.launcher, touch).direction;
        BoardRules::FlightContext ctx;
        ctx.bannerHeight = v.bannerHeight;
        BoardRules::FlightStep step;
        for (int frame = 0; frame < 400; ++frame) {
          step = BoardRules::flightStep(v.geometry, b, s, ctx);
          s.pos = step.pos;
          s.dir = step.dir;
          if (step.end != BoardRules::FlightEnd::Flying) break;
        }
        RowCol expected = NO_CELL;
        if (step.end == BoardRules::FlightEnd::Contact) expected = BoardRules::adjustBubble(v.geometry, b, s, step.pos);
        if (step.end == BoardRules::FlightEnd::KeyTaken) expected = step.snapCell;
        const AutoPlayer::Outcome o = AutoPlayer::tryShot(v, shot, touch);
        EXPECT_EQ(o.cell, expected) << "board " << board << " colour " << color << " aim " << a;
      }
    }
  }
}

// The best shot found the slow way: every aim of both bubbles tried on a fresh
// copy of the board, the swap taken only when strictly better.
AutoPlayer::Choice bestOfFreshTries(const PlayView& v) {
  AutoPlayer::Choice best;
  best.value = -1e18;
  for (const bool swap : {false, true}) {
    for (float a : everyAim()) {
      const eng::Vec2 touch = AutoPlayer::touchForAngle(v, a);
      const double value = AutoPlayer::valueOf(v, AutoPlayer::tryShot(v, swap ? v.next : v.current, touch));
      if (value > best.value + (swap ? 1e-6 : 0)) {
        best.swap = swap;
        best.touch = touch;
        best.value = value;
      }
    }
  }
  return best;
}

void expectSameChoice(const AutoPlayer::Choice& c, const AutoPlayer::Choice& best, int board) {
  EXPECT_EQ(c.swap, best.swap) << "board " << board;
  EXPECT_EQ(c.value, best.value) << "board " << board;
  EXPECT_EQ(c.touch.x, best.touch.x) << "board " << board;
  EXPECT_EQ(c.touch.y, best.touch.y) << "board " << board;
}

BoardCell launcherBubble(int kind, int color, int extra = ExtraMark::None) {
  BoardCell c;
  c.kind = kind;
  c.color = color;
  c.extra = extra;
  return c;
}

TEST_F(AutoPlayerTest, TheChoiceIsTheBestOfEveryAimTriedOnItsOwnCopyOfTheBoard) {
  // The search shares one board copy between tries, flies each aim once per way
  // of flying and skips shots that end where an earlier one did; none of that
  // may change which shot wins over trying each one afresh. (Steel is left
  // out: its search flies over the board's open edge only, and steel goes
  // through that edge into what it encloses.)
  struct Pair {
    int currentKind, currentColor, nextKind, nextColor;
  };
  const Pair pairs[] = {
      {BubbleKind::Plain, BubbleColor::Red, BubbleKind::Plain, BubbleColor::Blue},
      {BubbleKind::Plain, BubbleColor::Cyan, BubbleKind::Bomb, 0},
      {BubbleKind::Plain, BubbleColor::Green, BubbleKind::Plain, BubbleColor::Rainbow},
      {BubbleKind::Fireball, 0, BubbleKind::Plain, BubbleColor::Purple},
  };
  std::mt19937 rng(1224);
  int board = 0;
  for (const Pair& p : pairs) {
    for (int i = 0; i < 2; ++i, ++board) {
      GameMain* g = ready(80 + board, "0,0,5000,10,1000", randomRows(rng, 5 + 2 * i));
      PlayView v = g->playView();
      v.current = launcherBubble(p.currentKind, p.currentColor);
      v.next = launcherBubble(p.nextKind, p.nextColor);
      expectSameChoice(AutoPlayer::chooseShot(v, true), bestOfFreshTries(v), board);
    }
  }
}

// Boards of every kind a landing changes in place or takes along: splits, dyes,
// duals, viruses, lasers, timers, signs, coins and walls, from a fixed seed.
std::vector<std::string> reactiveRows(std::mt19937& rng, int rows) {
  const char* pieces[] = {"2|", "3|", "4|", "15|", "9|1", "9|2", "16|", "7|1", "8|2", "6|1", "8|1"};
  std::vector<std::string> out;
  for (int r = 0; r < rows; ++r) {
    std::string row;
    for (int c = 0; c < BOARD_COLS; ++c) {
      const int roll = static_cast<int>(rng() % 100);
      const std::string color = std::to_string(1 + rng() % 4);
      std::string cell = "0|" + color;
      if (r > 0 && roll < 12) {
        cell = "0|0";
      } else if (roll < 56) {
        const std::string piece = pieces[rng() % std::size(pieces)];
        cell = piece.back() == '|' ? piece + color : piece;
        if (piece == "4|") cell += "|" + std::to_string(1 + rng() % 4);
      }
      row += (c ? "," : "") + cell;
    }
    out.push_back(row);
  }
  return out;
}

TEST_F(AutoPlayerTest, TheChoiceIsTheBestOfFreshTriesOnBoardsThatReactToALanding) {
  // Each tried shot's changes to the shared copy (bubbles recoloured, split
  // into their neighbours, taken along, match counters) are put back cell by
  // cell before the next: one left over would change a later shot's outcome.
  // A waiting bubble like the launcher's is not tried at all. One search is
  // kept for every board, as a run keeps it: each board is copied over the
  // last one's bubbles.
  AutoPlayer::ShotSearch search;
  const BoardCell shots[][2] = {
      {launcherBubble(BubbleKind::Plain, BubbleColor::Red), launcherBubble(BubbleKind::Plain, BubbleColor::Blue)},
      {launcherBubble(BubbleKind::ColorChange, BubbleColor::Cyan),
       launcherBubble(BubbleKind::Dual, BubbleColor::Green, BubbleColor::Red)},
      {launcherBubble(BubbleKind::Plain, BubbleColor::Green), launcherBubble(BubbleKind::Plain, BubbleColor::Green)},
      {launcherBubble(BubbleKind::Bomb, 0), launcherBubble(BubbleKind::Plain, BubbleColor::Rainbow)},
  };
  std::mt19937 rng(2412);
  int board = 0;
  for (const auto& pair : shots) {
    for (int i = 0; i < 3; ++i, ++board) {
      GameMain* g = ready(90 + board, "0,0,5000,12,1000", reactiveRows(rng, 6 + 2 * i));
      PlayView v = g->playView();
      v.current = pair[0];
      v.next = pair[1];
      expectSameChoice(search.choose(v, true), bestOfFreshTries(v), board);
    }
  }
}

TEST_F(AutoPlayerTest, TheWaitingBubblesOwnBestShotIsTheChoiceOnceItIsInTheLauncher) {
  // After a swap, on a board that has not changed, a run fires the shot the
  // search found for the waiting bubble instead of searching again: it must be
  // the shot a search with that bubble in the launcher, and no swap, picks.
  const BoardCell pairs[][2] = {
      {launcherBubble(BubbleKind::Plain, BubbleColor::Red), launcherBubble(BubbleKind::Plain, BubbleColor::Blue)},
      {launcherBubble(BubbleKind::Plain, BubbleColor::Cyan), launcherBubble(BubbleKind::Bomb, 0)},
      {launcherBubble(BubbleKind::ColorChange, BubbleColor::Green),
       launcherBubble(BubbleKind::Plain, BubbleColor::Rainbow)},
      {launcherBubble(BubbleKind::Plain, BubbleColor::Green),
       launcherBubble(BubbleKind::Dual, BubbleColor::Red, BubbleColor::Blue)},
  };
  std::mt19937 rng(2024);
  AutoPlayer::ShotSearch search;
  int board = 0;
  for (const auto& pair : pairs) {
    for (int i = 0; i < 2; ++i, ++board) {
      GameMain* g = ready(110 + board, "0,0,5000,12,1000", reactiveRows(rng, 5 + 3 * i));
      PlayView v = g->playView();
      v.current = pair[0];
      v.next = pair[1];
      std::optional<AutoPlayer::Choice> alone;
      search.choose(v, true, &alone);
      ASSERT_TRUE(alone.has_value()) << "board " << board;
      PlayView swapped = v;
      std::swap(swapped.current, swapped.next);
      expectSameChoice(*alone, AutoPlayer::chooseShot(swapped, false), board);
      // A waiting bubble like the launcher's is not tried, so nothing is kept for it.
      v.next = v.current;
      search.choose(v, true, &alone);
      EXPECT_FALSE(alone.has_value()) << "board " << board;
    }
  }
}

TEST_F(AutoPlayerTest, ARunIsPlayedToAWinThroughTheScenesTouches) {
  // Three blue rows, a target one clearing shot reaches.
  writeLevel(65, "0,0,1500,3,1000", rowsOf(3, kBlueRow));
  const AutoPlayer::RunResult r = AutoPlayer::playLevel(65, 7);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.loss, AutoPlayer::Loss::None);
  EXPECT_GE(r.shots, 1);
  EXPECT_GE(r.score, 1500);
  EXPECT_GE(r.stars, 1);
  EXPECT_LE(r.stars, 3);
  // The first shot waits a player's aiming time.
  EXPECT_GE(r.secondsToWin, AutoPlayer::Pilot::kThinkSeconds);
}

TEST_F(AutoPlayerTest, TheSameSeedPlaysTheSameRun) {
  writeLevel(66, "0,0,6000,8,1000",
             {"0|1,0|2,0|3,0|4,0|5,0|1,0|2,0|3,0|4", "0|2,0|3,0|4,0|5,0|1,0|2,0|3,0|4,0|5",
              "0|3,0|4,0|5,0|1,0|2,0|3,0|4,0|5,0|1", "0|4,0|5,0|1,0|2,0|3,0|4,0|5,0|1,0|2",
              "0|5,0|1,0|2,0|3,0|4,0|5,0|1,0|2,0|3", "0|1,0|2,0|3,0|4,0|5,0|1,0|2,0|3,0|4",
              "0|2,0|3,0|4,0|5,0|1,0|2,0|3,0|4,0|5", "0|3,0|4,0|5,0|1,0|2,0|3,0|4,0|5,0|1"});
  const AutoPlayer::RunResult a = AutoPlayer::playLevel(66, 3);
  eng::Director::instance().reset();  // each run starts from a fresh game
  const AutoPlayer::RunResult b = AutoPlayer::playLevel(66, 3);
  EXPECT_GT(a.shots, 1);
  EXPECT_EQ(a.won, b.won);
  EXPECT_EQ(a.shots, b.shots);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.gameSeconds, b.gameSeconds);
}

TEST_F(AutoPlayerTest, EveryShotWaitsTheAimingTimeTheRunIsGiven) {
  // Five colours in a pattern no one shot clears: a run of several shots.
  const std::vector<std::string> board = {
      "0|1,0|2,0|3,0|4,0|5,0|1,0|2,0|3,0|4", "0|2,0|3,0|4,0|5,0|1,0|2,0|3,0|4,0|5",
      "0|3,0|4,0|5,0|1,0|2,0|3,0|4,0|5,0|1", "0|4,0|5,0|1,0|2,0|3,0|4,0|5,0|1,0|2"};
  auto shotTimes = [&](double aim) {
    eng::Director::instance().reset();
    writeLevel(80, "0,0,60000,4,1000", board);
    return AutoPlayer::playLevel(80, 5, AutoPlayer::kMaxRunSeconds, AutoPlayer::BoardCheck::Off, aim)
        .secondsBeforeShot;
  };
  // A shot flies a few frames after the finger lifts: an aim of 0 measures that.
  const std::vector<double> quickest = shotTimes(0);
  ASSERT_GE(quickest.size(), 3u);
  // aim given -> aim taken (out of range is brought into it)
  const struct {
    double given, taken;
  } cases[] = {{AutoPlayer::Pilot::kThinkSeconds, AutoPlayer::Pilot::kThinkSeconds}, {3.0, 3.0}, {-2.0, 0.0}};
  constexpr double kFrame = 1.0 / 60;
  for (const auto& c : cases) {
    const std::vector<double> at = shotTimes(c.given);
    ASSERT_GE(at.size(), 3u) << c.given;
    // The first chance to shoot is time 0: the first shot goes after one aim (to a
    // frame: the quickest still takes the step that starts its aim).
    EXPECT_NEAR(at[0] - quickest[0], c.taken, 1.5 * kFrame) << c.given;
    // Later shots wait for the next bubble as well, then aim again.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], c.taken) << c.given << " shot " << i;
  }
}

TEST_F(AutoPlayerTest, ARunLostOnShotsSaysSo) {
  // Seven colours in a pattern no two shots clear, and one shot of limit.
  writeLevel(67, "1,2,90000,4,1000",
             {"0|1,0|2,0|3,0|4,0|5,0|6,0|7,0|1,0|2", "0|3,0|4,0|5,0|6,0|7,0|1,0|2,0|3,0|4",
              "0|5,0|6,0|7,0|1,0|2,0|3,0|4,0|5,0|6", "0|7,0|1,0|2,0|3,0|4,0|5,0|6,0|7,0|1"});
  getDataManager()->setLevel(67);
  const AutoPlayer::RunResult r = AutoPlayer::playLevel(67, 1);
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.loss, AutoPlayer::Loss::Limit);
  EXPECT_EQ(r.stars, 0);
}

TEST_F(AutoPlayerTest, TheSoakChecksTheBoardAfterEveryLandingOfARun) {
  writeLevel(68, "0,0,6000,8,1000",
             {"0|1,0|2,0|3,0|4,0|5,0|1,0|2,0|3,0|4", "0|2,0|3,0|4,0|5,0|1,0|2,0|3,0|4,0|5",
              "0|3,0|4,0|5,0|1,0|2,0|3,0|4,0|5,0|1", "0|4,0|5,0|1,0|2,0|3,0|4,0|5,0|1,0|2"});
  const AutoPlayer::RunResult r = AutoPlayer::playLevel(68, 3, AutoPlayer::kMaxRunSeconds, AutoPlayer::BoardCheck::EveryStep);
  EXPECT_GT(r.shots, 1);
  EXPECT_EQ(r.landingsChecked, r.shots);
  EXPECT_EQ(r.boardFaults, 0);
  // A tuning run checks nothing.
  eng::Director::instance().reset();
  const AutoPlayer::RunResult plain = AutoPlayer::playLevel(68, 3);
  EXPECT_EQ(plain.shots, r.shots);
  EXPECT_EQ(plain.landingsChecked, 0);
}

TEST_F(AutoPlayerTest, TheSoakFindsASpriteThatLostItsCellAndSaysSoOnce) {
  GameMain* g = ready(69, "0,0,6000,3,1000", rowsOf(3, kBlueRow));
  std::vector<std::string> lines;
  const eng::LogSink saved = eng::setLogSink([&lines](const std::string& l) { lines.push_back(l); });
  AutoPlayer::BoardWatch watch;
  AutoPlayer::RunResult r;
  watch.afterStep(r, 0);
  EXPECT_EQ(r.boardFaults, 0);
  Bubble* b = g->bubbleAt({0, 4});
  ASSERT_NE(b, nullptr);
  b->setRowIndex(1);
  for (long long frame = 1; frame <= 3; ++frame) {
    steps(1);
    watch.afterStep(r, frame);
  }
  eng::setLogSink(saved);
  EXPECT_EQ(r.boardFaults, 3);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("(0,4) its sprite thinks it is elsewhere"), std::string::npos) << lines[0];
}

}  // namespace
