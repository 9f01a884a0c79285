/*
 * Builds each instrument by filling in Tone or NoiseBurst settings and adding them to the caller's
 * buffer, so notes can overlap freely. Lengths and filter cutoffs mostly scale with the note's own
 * decay, duration or pitch.
 */
#include "sound_voices.h"

#include <algorithm>

namespace assetgen::snd {

void bell(Mono& b, double at, double hz, double amp, double decay) {
  // Six time constants bring the level to about 0.25 percent before the release cuts it off.
  addTone(b, {.start = at, .dur = decay * 6, .f0 = hz, .amp = amp, .attack = 0.001, .decay = decay, .release = 0.05,
              .fmRatio = 3.5, .fmIndex = 1.8, .fmDecay = decay * 0.4});
  addTone(b, {.start = at, .dur = decay * 3, .f0 = hz * 2.01, .amp = amp * 0.25, .attack = 0.001, .decay = decay * 0.5,
              .release = 0.03});
}

void mallet(Mono& b, double at, double hz, double amp, double decay) {
  addTone(b, {.start = at, .dur = decay * 6, .f0 = hz, .amp = amp, .attack = 0.002, .decay = decay, .release = 0.05,
              .fmRatio = 4.0, .fmIndex = 1.2, .fmDecay = 0.03});
}

void blip(Mono& b, double at, double hz, double amp, double dur, double rise) {
  addTone(b, {.start = at, .dur = dur, .f0 = hz, .f1 = hz * rise, .amp = amp, .attack = 0.002, .decay = dur * 0.5,
              .release = dur * 0.3});
}

void brass(Mono& b, double at, double hz, double dur, double amp, double vibrato) {
  // Two saws 0.3 percent either side of the pitch beat slowly: at 440 Hz they differ by 2.64 Hz.
  // Each has half the amplitude.
  for (double detune : {0.997, 1.003})
    addTone(b, {.start = at, .dur = dur, .f0 = hz * detune, .wave = Wave::Saw, .amp = amp * 0.5, .attack = 0.03,
                .release = std::min(0.12, dur * 0.4), .vibratoHz = 5.5, .vibratoDepth = vibrato, .cutoff0 = hz * 2,
                .cutoff1 = hz * 6, .q = 0.9});
}

// Takes four values from rng per crackle, so changing the count or the order of draws alters
// everything later drawn from that generator.
void crackles(Mono& b, Noise& rng, double from, double to, int count, double amp, double lowHz, double highHz) {
  for (int i = 0; i < count; ++i) {
    double at = from + rng.unit() * (to - from);
    double hz = lowHz + rng.unit() * (highHz - lowHz);
    double a = amp * (0.3 + 0.7 * rng.unit());
    double len = 0.004 + rng.unit() * 0.012;
    addNoise(b, {.start = at, .dur = len, .amp = a, .attack = 0.0003, .decay = len * 0.3, .release = 0.001,
                 .mode = Filter::Mode::Band, .cutoff0 = hz, .q = 1.5, .seed = uint32_t(7919u * (i + 1)) ^ uint32_t(hz)});
  }
}

}  // namespace assetgen::snd
