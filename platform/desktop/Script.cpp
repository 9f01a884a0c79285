/*
 * Turns script text into set-up values and a list of timed commands, and turns both back into text
 * the parser accepts. The tables kTimed and kSetup serve both directions, so a name and its
 * argument form are stated once. parseScript() feeds a Parser line by line; line() passes a
 * command to store(), timed() or setup(), and the first failure ends the parse. Set-up is accepted
 * only while no timed command has been stored. Store lines are gathered first and parsed together
 * in finish(), which must therefore come after the last line.
 */
#include "Script.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "play/PetRules.h"
#include "shell/AppShell.h"

namespace {

// What follows a command's name.
enum class Args { Numbers, Path, Whole, Word, Rest, Direction };

struct Syntax {
  const char* name;
  Args args;
  int count;  // numbers, for Args::Numbers
};

// The timed commands, by kind (in the enum's order).
constexpr Syntax kTimed[] = {
    {"wait", Args::Numbers, 1},    {"touch", Args::Numbers, 2},      {"press", Args::Numbers, 2},
    {"move", Args::Numbers, 2},    {"release", Args::Numbers, 2},    {"drag", Args::Numbers, 5},
    {"back", Args::Numbers, 0},    {"background", Args::Numbers, 0}, {"foreground", Args::Numbers, 0},
    {"screenshot", Args::Path, 0}, {"dump", Args::Numbers, 0},       {"turn", Args::Numbers, 1},
    {"fire", Args::Numbers, 0},    {"swap", Args::Numbers, 0},       {"clock", Args::Whole, 0},
    {"focus", Args::Direction, 0}, {"select", Args::Numbers, 0},
};
// This checks the number of rows, not their order. line() casts a row's index to a Kind and
// formatCommand() indexes the table by Kind, so a new command needs its row at the same place as
// its enum value.
static_assert(std::size(kTimed) == ScriptCommand::Select + 1, "one syntax per timed command");

constexpr std::pair<eng::FocusMove, const char*> kDirections[] = {
    {eng::FocusMove::Left, "left"}, {eng::FocusMove::Right, "right"}, {eng::FocusMove::Up, "up"},
    {eng::FocusMove::Down, "down"}};

// The set-up's commands (clock is both: set-up before the first timed command).
enum class SetupKind { Seed, Screen, Language, Level, Pets, Store };
struct SetupSyntax {
  SetupKind kind;
  Syntax syntax;
};
constexpr SetupSyntax kSetup[] = {
    {SetupKind::Seed, {"seed", Args::Whole, 0}},     {SetupKind::Screen, {"screen", Args::Numbers, 2}},
    {SetupKind::Language, {"language", Args::Word, 0}}, {SetupKind::Level, {"level", Args::Whole, 0}},
    {SetupKind::Pets, {"pets", Args::Word, 0}},      {SetupKind::Store, {"store", Args::Rest, 0}},
};

// Indexes kSetup by the enum's value, so the rows must stay in the order of SetupKind.
const char* setupName(SetupKind k) { return kSetup[static_cast<int>(k)].syntax.name; }

// Dropping '\r' as well lets scripts with Windows line ends parse; text of blanks only gives an
// empty string.
std::string trimmed(std::string s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Signs are refused first because strtoull accepts them and would wrap "-1" to a huge value. errno
// is cleared beforehand, as strtoull sets it on overflow but does not reset it, and the end check
// refuses leftovers: "12x" stops at the x.
bool parseWhole(const std::string& s, uint64_t& out) {
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(s.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// Nine significant digits are enough for a float to read back as exactly the same value, which an
// exact replay depends on.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Reads one script: number_ is the line that fail() reports, and storeText_ grows across calls to
// line(). The results go straight into the caller's objects, which must outlive the parser.
class Parser {
 public:
  Parser(Script& out, int& errorLine, std::string& error) : out_(out), errorLine_(errorLine), error_(error) {}

  bool line(int number, std::string text) {
    number_ = number;
    std::istringstream words(text);
    std::string name;
    words >> name;
    // This must come before the '#' cut below, since a store line may contain that character. The
    // first word is already known to be "store", so find() lands on it and adding 5 skips its
    // letters.
    if (name == "store") return store(text.substr(text.find("store") + 5));
    if (auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    std::istringstream rest(text);
    // A blank line, or one that held only a comment, has no word left and counts as success.
    if (!(rest >> name)) return true;
    std::string tail;
    std::getline(rest, tail);
    tail = trimmed(tail);
    for (int k = 0; k < static_cast<int>(std::size(kTimed)); ++k)
      if (name == kTimed[k].name) return timed(static_cast<ScriptCommand::Kind>(k), tail);
    for (const SetupSyntax& s : kSetup)
      if (name == s.syntax.name) return setup(s.kind, tail);
    return fail("unknown command \"" + name + "\"");
  }

  bool finish() {
    if (storeText_.empty()) return true;
    // No single line is at fault when the joined text does not parse, so the error points at the
    // first store line.
    number_ = storeLine_;
    auto values = eng::Settings::parse(storeText_);
    if (!values) return fail("the store lines do not make a whole, undamaged store");
    out_.setup.store = std::move(*values);
    return true;
  }

 private:
  bool fail(const std::string& msg) {
    errorLine_ = number_;
    error_ = msg;
    return false;
  }

  // Writes s.count values, so args must have room for them; drag's five are the most in the
  // tables. Values that are not finite are refused, and so is a further word: "wait 1 2" fails on
  // the "2".
  bool numbers(const Syntax& s, const std::string& tail, float* args) {
    std::istringstream words(tail);
    for (int i = 0; i < s.count; ++i)
      if (!(words >> args[i]) || !std::isfinite(args[i]))
        return fail(std::string(s.name) + " needs " + std::to_string(s.count) + " number(s)");
    std::string extra;
    if (words >> extra) return fail("unexpected \"" + extra + "\" after " + s.name);
    return true;
  }

  bool oneWord(const Syntax& s, const std::string& tail, std::string& word) {
    std::istringstream words(tail);
    std::string extra;
    if (!(words >> word)) return fail(std::string(s.name) + " needs a value");
    if (words >> extra) return fail("unexpected \"" + extra + "\" after " + s.name);
    return true;
  }

  bool whole(const Syntax& s, const std::string& tail, uint64_t& value) {
    std::string word;
    if (!oneWord(s, tail, word)) return false;
    if (!parseWhole(word, value)) return fail(std::string(s.name) + " needs a whole number");
    return true;
  }

  // Reads the arguments in the form the table gives for this kind, then appends the command. A
  // clock ahead of all other timed commands goes into the set-up instead, leaving the list empty
  // so that set-up lines may still follow it.
  bool timed(ScriptCommand::Kind kind, const std::string& tail) {
    const Syntax& s = kTimed[kind];
    ScriptCommand c(kind);
    c.line = number_;
    if (s.args == Args::Path) {
      if (tail.empty()) return fail(std::string(s.name) + " needs a file name");
      // The whole tail is taken, so a path may contain spaces, though not a '#', which line() has
      // already cut off.
      c.text = tail;
    } else if (s.args == Args::Direction) {
      if (!oneWord(s, tail, c.text)) return false;
      // Checked here because the script driver dereferences focusMoveOf() of this text without
      // testing it.
      if (!focusMoveOf(c.text)) return fail(std::string(s.name) + " needs left, right, up or down");
    } else if (s.args == Args::Whole) {
      uint64_t v = 0;
      if (!whole(s, tail, v)) return false;
      // The bound also keeps the cast to a signed long long below from changing the value.
      if (v > static_cast<uint64_t>(1) << 40) return fail(std::string(s.name) + " is out of range");
      c.clock = static_cast<long long>(v);
      // A clock before any other timed command is the one start-up reads.
      if (kind == ScriptCommand::Clock && out_.commands.empty()) {
        if (out_.setup.clock) return fail("a second clock before anything takes time");
        out_.setup.clock = c.clock;
        return true;
      }
    } else if (!numbers(s, tail, c.args)) {
      return false;
    }
    if ((kind == ScriptCommand::Wait && c.args[0] < 0) || (kind == ScriptCommand::Drag && c.args[4] < 0))
      return fail(std::string(s.name) + " needs a time of 0 or more");
    out_.commands.push_back(c);
    return true;
  }

  bool setup(SetupKind kind, const std::string& tail) {
    const std::string name = setupName(kind);
    if (!out_.commands.empty()) return fail(name + " belongs before the first timed command");
    ScriptSetup& su = out_.setup;
    const Syntax& syntax = kSetup[static_cast<int>(kind)].syntax;
    // Returns true when the value is new. It stands first in each condition below, so a repeated
    // command is reported as such before its argument is looked at.
    auto once = [&](bool given) { return given ? fail(name + " is given twice") : true; };
    switch (kind) {
      case SetupKind::Seed: {
        uint64_t v;
        if (!once(su.seed.has_value()) || !whole(syntax, tail, v)) return false;
        su.seed = v;
        return true;
      }
      case SetupKind::Screen: {
        float wh[5] = {};
        if (!once(su.screen.has_value()) || !numbers(syntax, tail, wh)) return false;
        // The whole-number tests come before the casts to int, which would quietly cut 1080.5 down
        // to 1080.
        if (wh[0] < 16 || wh[1] < 16 || wh[0] > 16384 || wh[1] > 16384 || wh[0] != std::floor(wh[0]) ||
            wh[1] != std::floor(wh[1]))
          return fail("screen needs a width and height of 16 to 16384 pixels");
        su.screen = ScriptSetup::Screen{static_cast<int>(wh[0]), static_cast<int>(wh[1])};
        return true;
      }
      case SetupKind::Language: {
        std::string code;
        if (!once(su.language.has_value()) || !oneWord(syntax, tail, code)) return false;
        if (!appLanguageForCode(code)) return fail("language needs zh, en, th or id");
        su.language = code;
        return true;
      }
      case SetupKind::Level: {
        uint64_t v;
        if (!once(su.level.has_value()) || !whole(syntax, tail, v)) return false;
        if (v < 1 || v > 9999) return fail("level needs a level number");
        su.level = static_cast<int>(v);
        return true;
      }
      case SetupKind::Pets: {
        std::string list;
        if (!once(su.pets.has_value()) || !oneWord(syntax, tail, list)) return false;
        // The list is parsed only to check it; the text itself is kept, so formatSetup() can write
        // it back unchanged.
        if (!PetRules::parsePets(list)) return fail("pets needs up to three pet ids, e.g. 1,3:5,6");
        su.pets = list;
        return true;
      }
      case SetupKind::Store: break;  // handled whole, in line()
    }
    return true;
  }

  // Takes what follows the word "store", with any '#' and trailing blanks still in place, and adds
  // it to the text that finish() parses.
  bool store(std::string rest) {
    if (!out_.commands.empty()) return fail("store belongs before the first timed command");
    // One space separates the name from the store's own line, which is kept as it is.
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    while (!rest.empty() && (rest.back() == '\r')) rest.pop_back();
    if (storeText_.empty()) storeLine_ = number_;
    storeText_ += rest;
    // Added even after an empty line, so storeText_ is no longer empty once a store line was seen.
    // Both storeLine_ and finish() rely on that.
    storeText_ += '\n';
    return true;
  }

  Script& out_;
  int& errorLine_;
  std::string& error_;
  int number_ = 0;
  std::string storeText_;
  int storeLine_ = 0;
};

}  // namespace

std::optional<eng::FocusMove> focusMoveOf(const std::string& word) {
  for (const auto& [move, name] : kDirections)
    if (word == name) return move;
  return std::nullopt;
}

// The reverse of focusMoveOf() over the same table, so a direction written by formatCommand()
// parses back to the same move.
const char* wordOf(eng::FocusMove m) {
  for (const auto& [move, name] : kDirections)
    if (move == m) return name;
  return "";
}

// Lines are numbered from 1. The output is filled as lines are read, so after a failure it still
// holds what came before the bad line.
bool parseScript(const std::string& text, Script& out, int& errorLine, std::string& error) {
  Parser parser(out, errorLine, error);
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line))
    if (!parser.line(++number, line)) return false;
  return parser.finish();
}

// The table's form picks which field is written: text, clock or the first s.count numbers. A wait
// of 1.5 becomes "wait 1.5", and back, with a count of 0, is its name alone.
std::string formatCommand(const ScriptCommand& c) {
  const Syntax& s = kTimed[c.kind];
  std::string out = s.name;
  switch (s.args) {
    case Args::Path:
    case Args::Direction: out += " " + c.text; break;
    case Args::Whole: out += " " + std::to_string(c.clock); break;
    default:
      for (int i = 0; i < s.count; ++i) out += " " + number(c.args[i]);
      break;
  }
  return out + "\n";
}

std::string formatSetup(const ScriptSetup& s) {
  std::string out;
  auto line = [&](SetupKind k, const std::string& value) { out += std::string(setupName(k)) + " " + value + "\n"; };
  if (s.seed) line(SetupKind::Seed, std::to_string(*s.seed));
  if (s.screen) line(SetupKind::Screen, std::to_string(s.screen->width) + " " + std::to_string(s.screen->height));
  if (s.language) line(SetupKind::Language, *s.language);
  if (s.level) line(SetupKind::Level, std::to_string(*s.level));
  if (s.pets) line(SetupKind::Pets, *s.pets);
  // Written with the timed command's format, yet read back as set-up, because no timed command
  // precedes it. For the same reason the store lines after it are still accepted.
  if (s.clock) {
    ScriptCommand clock(ScriptCommand::Clock);
    clock.clock = *s.clock;
    out += formatCommand(clock);
  }
  if (s.store) {
    // The serialized text has many lines, and each becomes its own store command; the parser joins
    // them again with newlines.
    std::istringstream text(eng::Settings::serialize(*s.store));
    std::string l;
    while (std::getline(text, l)) line(SetupKind::Store, l);
  }
  return out;
}
