#pragma once
// The entry points a host calls (the desktop host and the Android bridge alike).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/PetRules.h"

#include "engine/core/Json.h"

// Renderer initialisation with the surface size in pixels: the first call runs the
// start-up sequence and starts the loading scene; later calls (the surface was
// recreated) only refit the view: no game state changes.
void appRendererInit(int width, int height);
// The application goes to the background (frame loop stopped, music paused, lives
// snapshot stored) / comes back (the reverse, and the lives earned meanwhile).
void appEnterBackground();
void appEnterForeground();
// The language value (curLanguage) of an ISO 639 code: "zh", "en", "th", "id" (and
// "in", Indonesian's former code); nothing for a language the game does not speak.
std::optional<int> appLanguageForCode(std::string_view code);
// Hosts may choose the language before the first renderer initialisation (the
// desktop follows the desktop's locale). Without a choice start-up sets 4.
void appChooseLanguage(int language);
// The language start-up sets: the host's choice, else 4.
int appStartLanguage();
// Hosts may give the wall clock the game reads (seconds since 1970), e.g. to record
// and replay a session; nullptr for the system's.
void appSetClock(std::function<long long()> clock);
// Hosts that replay scripts fix the seed instead of seeding from the clock.
void appFixSeed(uint64_t seed);
// The seed of this process: the fixed one, else the clock in whole seconds.
uint64_t appStartSeed();
bool appStarted();
// Opens the play scene of a level: loads its table and makes it the current level
// (a custom table from the overlay folder may carry any number).
void appOpenLevel(int level);
// For hosts that play run after run in one go (the autoplayer, benchmarks):
// every listed picture, effect and font is loaded once and kept, so no run
// decodes or parses one again. Pictures of words come in the language in force.
void appKeepEveryAsset();
// Hosts may name the pets of every level played from now on (the desktop's
// --pets), in place of the player's stored choice (nothing: the stored choice
// again). Nothing is stored.
void appChoosePets(std::optional<std::vector<PetRules::PetPick>> picks);
// The pets a new play scene takes: the host's choice if it made one (a pet not
// yet awake plays at level 1), else the stored choice.
std::vector<PetRules::PetPick> appPetsForPlay();
// Keys and game controllers in play: turn the launcher by some degrees (positive
// to the right), fire along its aim, swap. Outside a play scene ready for a shot
// nothing happens.
void appTurnLauncher(float degrees);
void appFireLauncher();
void appSwapLauncher();
// For the scripted driver's dump: the shell's globals and every host notification
// sent since the previous call.
void appDumpState(eng::JsonObject& out);
