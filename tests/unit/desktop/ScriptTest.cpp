// Scripts and recordings: what the recorder writes, the parser reads back the same.
#include <gtest/gtest.h>

#include <sstream>

#include "Script.h"
#include "Session.h"

namespace {

// For texts that should parse. A failure is reported without stopping the test, and the script is
// returned as far as it was filled, so callers assert sizes before indexing.
Script parsed(const std::string& text) {
  Script s;
  int line = 0;
  std::string error;
  EXPECT_TRUE(parseScript(text, s, line, error)) << line << ": " << error;
  return s;
}

TEST(ScriptFormat, EveryTimedCommandReadsBackAsWritten) {
  std::vector<ScriptCommand> cmds;
  auto add = [&](ScriptCommand::Kind k, std::vector<float> args = {}, long long clock = 0, std::string path = "") {
    ScriptCommand c(k);
    // Arguments not given keep the command's defaults. No bound is checked, so a list must fit
    // args; Drag's five are the longest here.
    for (size_t i = 0; i < args.size(); ++i) c.args[i] = args[i];
    c.clock = clock;
    c.text = path;
    cmds.push_back(c);
  };
  // Values such as 1/60 and 1e-7 have no short exact decimal form, yet they are compared for
  // equality below. The writer must give enough digits to restore the very same float.
  add(ScriptCommand::Wait, {1.0f / 60});
  add(ScriptCommand::Press, {237.777771f, 311.111115f});
  add(ScriptCommand::Move, {-0.1f, 1e-7f});
  add(ScriptCommand::Release, {480, 852});
  add(ScriptCommand::Touch, {1, 2});
  add(ScriptCommand::Drag, {1, 2, 3, 4, 0.25f});
  add(ScriptCommand::Turn, {-0.342109f});
  add(ScriptCommand::Fire);
  add(ScriptCommand::Swap);
  add(ScriptCommand::Back);
  add(ScriptCommand::Background);
  add(ScriptCommand::Foreground);
  add(ScriptCommand::Clock, {}, 1798072515);
  // The path holds a space, so the parser must take the rest of the line as one text.
  add(ScriptCommand::Screenshot, {}, 0, "shots/a b.png");
  add(ScriptCommand::Dump);
  add(ScriptCommand::Focus, {}, 0, "left");
  add(ScriptCommand::Focus, {}, 0, "down");
  add(ScriptCommand::Select);
  std::string text;
  // Nothing is put between the commands: each formatted one has to end its own line.
  for (const auto& c : cmds) text += formatCommand(c);
  Script back = parsed(text);
  ASSERT_EQ(back.commands.size(), cmds.size());
  for (size_t i = 0; i < cmds.size(); ++i) {
    EXPECT_EQ(back.commands[i].kind, cmds[i].kind) << i;
    // All five are compared, also for commands that use fewer, so unused arguments must come back
    // as defaults.
    for (int a = 0; a < 5; ++a) EXPECT_EQ(back.commands[i].args[a], cmds[i].args[a]) << i;
    EXPECT_EQ(back.commands[i].clock, cmds[i].clock) << i;
    EXPECT_EQ(back.commands[i].text, cmds[i].text) << i;
  }
}

TEST(ScriptFormat, TheSetUpReadsBackWithItsStore) {
  ScriptSetup s;
  // The largest unsigned 64-bit value, which would be lost on the way through a signed integer or
  // a double.
  s.seed = 18446744073709551615ull;
  s.screen = ScriptSetup::Screen{720, 1280};
  s.language = "id";
  s.level = 42;
  s.pets = "6,1:5";
  s.clock = 1798072515;
  // A store text with a '#', which elsewhere would start a comment.
  s.store = eng::Settings::Values{{"name", std::string("a #1 \\ b")}, {"n", -3}, {"on", true}};
  Script back = parsed(formatSetup(s) + "wait 1\n");
  EXPECT_EQ(back.setup.seed, s.seed);
  ASSERT_TRUE(back.setup.screen);
  EXPECT_EQ(back.setup.screen->width, 720);
  EXPECT_EQ(back.setup.screen->height, 1280);
  EXPECT_EQ(back.setup.language, s.language);
  EXPECT_EQ(back.setup.level, s.level);
  EXPECT_EQ(back.setup.pets, s.pets);
  EXPECT_EQ(back.setup.clock, s.clock);
  EXPECT_EQ(back.setup.store, s.store);
  EXPECT_EQ(back.commands.size(), 1u);
}

TEST(ScriptFormat, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    int line;
  };
  // Some rows read as numbers and must still fail. "nan" is not below zero, so a test for
  // negatives alone would let it pass, and 99999999999999999999 exceeds the 64-bit limit of
  // 18446744073709551615. A bad store is reported at the line where it starts, even when its
  // checksum stands two lines lower.
  const Case cases[] = {
      {"wait 1\njump 1 2\n", 2},
      {"touch 1\n", 1},
      {"touch 1 2 3\n", 1},
      {"wait -1\n", 1},
      {"wait nan\n", 1},
      {"screenshot\n", 1},
      {"turn\n", 1},
      {"fire 1\n", 1},
      {"focus\n", 1},
      {"focus sideways\n", 1},
      {"focus up down\n", 1},
      {"dump\nseed 3\n", 2},            // set-up after a timed command
      {"seed 1\nseed 2\n", 2},          // twice
      {"seed -1\n", 1},
      {"seed 99999999999999999999\n", 1},
      {"screen 10 10\n", 1},
      {"screen 100.5 200\n", 1},
      {"language de\n", 1},
      {"level 0\n", 1},
      {"pets 1,1\n", 1},
      {"clock 1\nclock 2\n", 2},        // two clocks before anything else
      {"clock -5\n", 1},
      {"store coralune-settings 1\nstore i a 1\nstore end 0000000000000000\n", 1},  // checksum wrong
      {"store coralune-settings 1\n", 1},                                           // cut short
  };
  for (const Case& c : cases) {
    Script s;
    int line = 0;
    std::string error;
    EXPECT_FALSE(parseScript(c.text, s, line, error)) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_FALSE(error.empty()) << c.text;
  }
}

TEST(ScriptFormat, AClockAfterTheFirstTimedCommandIsTimed) {
  // Even a wait of zero ends the set-up. The first clock goes to the set-up and the second becomes
  // the command at index 1.
  Script s = parsed("clock 10\nwait 0\nclock 11\n");
  EXPECT_EQ(s.setup.clock, 10);
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[1].kind, ScriptCommand::Clock);
  EXPECT_EQ(s.commands[1].clock, 11);
}

// The recorder places each call at its step, with the clock where it was read.
TEST(SessionRecording, CallsLandAtTheirStepsAndTheClockWhereItWasRead) {
  std::ostringstream out;
  ScriptSetup setup;
  setup.seed = 4;
  setup.clock = 100;
  SessionRecorder r(out, setup, "test");
  r.clockRead(100);  // the start-up's read: already in the set-up
  r.clockRead(101);  // a new second before anything else: a timed clock
  ScriptCommand press(ScriptCommand::Press);
  press.args[0] = 10;
  press.args[1] = 20;
  r.record(press);
  for (int i = 0; i < 3; ++i) r.stepEnded();
  r.record(ScriptCommand(ScriptCommand::Fire));
  // With the three steps before, this makes 60010. The wait is 60007 / 60, about 1000.1167
  // seconds; a float is off by some 0.00003 there, far less than half a step, so rounding finds
  // the exact step again.
  for (int i = 0; i < 60 * 1000 + 7; ++i) r.stepEnded();
  // The same second as the last read, so it must leave no command; only 1101 adds one.
  r.clockRead(101);
  r.clockRead(1101);
  r.finish();
  r.record(ScriptCommand(ScriptCommand::Fire));  // after the end: nothing

  Script s = parsed(out.str());
  EXPECT_EQ(s.setup.seed, 4u);
  EXPECT_EQ(s.setup.clock, 100);
  std::vector<std::pair<ScriptCommand::Kind, long long>> seen;  // kind, step it runs before
  long long step = 0;
  for (const ScriptCommand& c : s.commands) {
    if (c.kind == ScriptCommand::Wait) {
      // Waits are in seconds and sixty steps make one. Rounding, not cutting, keeps a value just
      // below a whole step from losing it.
      step += std::lround(c.args[0] * 60.0);
      continue;
    }
    seen.emplace_back(c.kind, step);
    if (c.kind == ScriptCommand::Clock) {
      EXPECT_EQ(c.clock, step == 0 ? 101 : 1101);
    }
  }
  // The test never records the closing Dump: finish writes it, at step 3 + 60007. The Fire
  // recorded after that is absent.
  const std::vector<std::pair<ScriptCommand::Kind, long long>> expected = {
      {ScriptCommand::Clock, 0}, {ScriptCommand::Press, 0}, {ScriptCommand::Fire, 3},
      {ScriptCommand::Clock, 60 * 1000 + 10}, {ScriptCommand::Dump, 60 * 1000 + 10}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
