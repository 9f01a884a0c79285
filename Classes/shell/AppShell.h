#pragma once
// The entry points a host calls (the desktop host and the Android bridge alike).
#include <cstdint>
#include <string>
#include <optional>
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
// Hosts that replay scripts fix the seed instead of seeding from the clock.
void appFixSeed(uint64_t seed);
// The seed of this process: the fixed one, else the clock in whole seconds.
uint64_t appStartSeed();
bool appStarted();
// Opens the play scene of a level: loads its table and makes it the current level
// (a custom table from the overlay folder may carry any number).
void appOpenLevel(int level);
// Hosts may name the pets of every level played from now on (the desktop's
// --pets), in place of the player's stored choice (nothing: the stored choice
// again). Nothing is stored.
void appChoosePets(std::optional<std::vector<PetRules::PetPick>> picks);
// The pets a new play scene takes: the host's choice if it made one (a pet not
// yet awake plays at level 1), else the stored choice.
std::vector<PetRules::PetPick> appPetsForPlay();
// For the scripted driver's dump: the shell's globals and every host notification
// sent since the previous call.
void appDumpState(eng::JsonObject& out);
