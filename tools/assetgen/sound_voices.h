#pragma once
// Instruments built from the synthesiser's voices, shared by the effects and the music.
#include "sound_synth.h"

namespace assetgen::snd {

// A struck bell: sine carrier with a decaying FM sparkle.
void bell(Mono& b, double at, double hz, double amp, double decay = 0.35);
// Marimba-like mallet note.
void mallet(Mono& b, double at, double hz, double amp, double decay = 0.22);
// A rising sine "bloop": the sound of an air bubble leaving the water.
void blip(Mono& b, double at, double hz, double amp, double dur = 0.06, double rise = 2.2);
// Soft brass: a saw whose filter opens with the attack.
void brass(Mono& b, double at, double hz, double dur, double amp, double vibrato = 0);
// Short crackles (fire, fuses): `count` clicks at random times in [from, to).
void crackles(Mono& b, Noise& rng, double from, double to, int count, double amp, double lowHz, double highHz);

}  // namespace assetgen::snd
