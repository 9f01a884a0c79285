/*
 * Reads the command line into Options and holds the text of --help and --version. parseOptions()
 * walks the arguments once, left to right, checking each value before moving on; the first bad one
 * ends the walk through optionError(), whose status it passes back. Options read before that point
 * stay set in the struct, and a repeated option takes its last value. The help table is separate
 * from the chain of comparisons, so a new option needs an entry in both.
 */
#include "Options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "AutoPlay.h"
#include "shell/AppShell.h"

namespace {

struct OptionHelp {
  const char* flags;
  const char* text;
};

// One line per option, as --help prints it and the manual page lists it.
constexpr OptionHelp kOptions[] = {
    {"--window WxH", "window size in pixels (default: the size it had last time, else 540x960); headless: the "
                     "virtual screen"},
    {"--language LANG", "the game's language: zh, en, th or id (default: the desktop's, English for any other)"},
    {"--data-dir DIR", "where the progress store and the last session's recording live"},
    {"--assets DIR", "the asset folder"},
    {"--overlay DIR", "a folder checked before the assets (custom levels)"},
    {"--seed N", "seed of the random generator"},
    {"--mute", "no sound"},
    {"--headless", "no window; as fast as the machine allows"},
    {"--frames N", "run N frames, then quit"},
    {"--frame-log FILE", "in a window: the time each frame was shown, one line each"},
    {"--screenshot PATH", "write the last frame as PNG"},
    {"--script FILE", "run an input script (a recording replays its session)"},
    {"--record FILE", "write the session's input as a script that replays it"},
    {"--check-assets", "check that every asset the game loads is there and loads"},
    {"--level N", "play level N at once (with --overlay, a custom csv/level_N.csv)"},
    {"--pets A,B,C", "take these pets (ids 0-6, each optionally ID:LEVEL) into every level"},
    {"--autoplay LEVELS", "the autoplayer plays these levels (e.g. 1-10,15) headless and prints a table"},
    {"--seeds N", "autoplay: seeds per level, from --seed (default 1) on (default 5)"},
    {"--jobs J", "autoplay: runs at once (default: one per core)"},
    {"--aim-time SECONDS", "autoplay: game time spent aiming before each shot (default 1.5; a new player takes about 3)"},
    {"--json FILE", "autoplay: also write the figures as JSON"},
    {"--soak", "autoplay: check the board after every step and landing, and each run for leaks (sanitizer build)"},
    {"--help", "print this help and exit"},
    {"--version", "print the version and exit"},
};

bool parseUnsigned(const std::string& s, unsigned long long& out) {
  // strtoull takes a minus sign and wraps the result, turning "-1" into a huge number, so a
  // leading sign is refused first.
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(s.c_str(), &end, 10);
  // Clearing errno beforehand lets an overflow show here, and the end check refuses trailing text
  // such as "12x".
  return errno == 0 && end && *end == '\0';
}

bool parseSeconds(const std::string& s, double lo, double hi, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // The result is written even when the check below fails, so callers pass a temporary and copy it
  // only on success.
  out = std::strtod(s.c_str(), &end);
  // The range check also turns away nan and inf.
  return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

std::string usageText() {
  std::string out = "usage: coralune [options]\n";
  for (const OptionHelp& o : kOptions) {
    std::string flags = o.flags;
    // At least two spaces between: the manual page's maker splits there.
    constexpr size_t kColumn = 20;
    // Pads the flags to 20 characters: "--mute" gets 14 spaces and "--aim-time SECONDS", at 18,
    // gets 2. Longer flags would still get 2 and push their text to the right.
    out += "  " + flags + std::string(flags.size() + 2 <= kColumn ? kColumn - flags.size() : 2, ' ') + o.text + "\n";
  }
  return out;
}

std::string versionText() { return std::string("coralune ") + CORALUNE_VERSION + "\n"; }

// Returns the exit status so that a caller can print and leave in one statement.
int optionError(const std::string& msg) {
  std::fprintf(stderr, "coralune: %s (try --help)\n", msg.c_str());
  return 2;
}

int parseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read it as an option.
    // Whatever stands there is taken, even text that begins with two dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    // Acts at once: a mistake earlier on the line is reported instead, and anything after this
    // option is not read.
    if (a == "--help") {
      std::fputs(usageText().c_str(), stdout);
      return 0;
    } else if (a == "--version") {
      std::fputs(versionText().c_str(), stdout);
      return 0;
    } else if (a == "--check-assets") {
      o.checkAssets = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--window") {
      int w = 0, h = 0;
      char extra = 0;
      // The extra character catches trailing text: "540x960" fills two fields and passes,
      // "540x960p" fills three and fails, and "540" fills one and fails.
      if (!value(v) || std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 16384 ||
          h > 16384)
        return optionError("--window needs WxH, e.g. 540x960");
      o.width = w;
      o.height = h;
      // Tells a size that was asked for from the defaults already in width and height, even when
      // the two are equal.
      o.windowGiven = true;
    } else if (a == "--language") {
      if (!value(v) || !appLanguageForCode(v)) return optionError("--language needs zh, en, th or id");
      o.language = v;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return optionError("--data-dir needs a folder");
    } else if (a == "--assets") {
      if (!value(o.assets) || o.assets.empty()) return optionError("--assets needs a folder");
    } else if (a == "--overlay") {
      if (!value(o.overlay) || o.overlay.empty()) return optionError("--overlay needs a folder");
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return optionError("--screenshot needs a file name");
    } else if (a == "--frame-log") {
      if (!value(o.frameLog) || o.frameLog.empty()) return optionError("--frame-log needs a file name");
    } else if (a == "--script") {
      if (!value(o.script) || o.script.empty()) return optionError("--script needs a file name");
    } else if (a == "--record") {
      if (!value(o.record) || o.record.empty()) return optionError("--record needs a file name");
    } else if (a == "--seed") {
      unsigned long long n;
      if (!value(v) || !parseUnsigned(v, n)) return optionError("--seed needs a whole number");
      o.seed = n;
    } else if (a == "--frames") {
      unsigned long long n;
      // The upper limit, 2 to the 40th, keeps the cast to a signed type in range, so a given count
      // can never be mistaken for the negative default.
      if (!value(v) || !parseUnsigned(v, n) || n > (1ull << 40)) return optionError("--frames needs a whole number");
      o.frames = static_cast<long long>(n);
    } else if (a == "--level") {
      unsigned long long n;
      if (!value(v) || !parseUnsigned(v, n) || n < 1 || n > 9999) return optionError("--level needs a level number");
      o.level = static_cast<int>(n);
    } else if (a == "--pets") {
      // Parsed only to check it; the text itself is kept, so whoever uses the pets must parse it
      // again.
      if (!value(v) || !PetRules::parsePets(v)) return optionError("--pets needs up to three pet ids, e.g. 1,3:5,6");
      o.pets = v;
    } else if (a == "--autoplay") {
      std::vector<int> levels;
      // The level list is likewise parsed only for the check and then dropped. An empty autoplay
      // string means no autoplay, so this option has to leave real text behind.
      if (!value(o.autoplay) || !parseLevelList(o.autoplay, levels))
        return optionError("--autoplay needs levels, e.g. 1-10,15");
    } else if (a == "--seeds") {
      unsigned long long n;
      // Each count is bounded before its cast to int, here to 100000, so the narrowing cannot
      // change the value.
      if (!value(v) || !parseUnsigned(v, n) || n < 1 || n > 100000) return optionError("--seeds needs a count");
      o.seeds = static_cast<int>(n);
    } else if (a == "--jobs") {
      unsigned long long n;
      if (!value(v) || !parseUnsigned(v, n) || n < 1 || n > 1024) return optionError("--jobs needs a count");
      o.jobs = static_cast<int>(n);
    } else if (a == "--aim-time") {
      double seconds = 0;
      if (!value(v) || !parseSeconds(v, 0, AutoPlayer::Pilot::kMaxThinkSeconds, seconds))
        return optionError("--aim-time needs seconds from 0 to " +
                           std::to_string(static_cast<int>(AutoPlayer::Pilot::kMaxThinkSeconds)));
      o.aimSeconds = seconds;
    } else if (a == "--soak") {
      o.soak = true;
    } else if (a == "--json") {
      if (!value(o.json) || o.json.empty()) return optionError("--json needs a file name");
    } else {
      return optionError("unknown option " + a);
    }
  }
  // Outside the range of exit statuses used here, 0 and 2, so the caller can tell going on from
  // stopping.
  return -1;
}
