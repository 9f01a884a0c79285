// The game's sound effects, synthesised: light, watery and friendly, each under a
// second or two, levelled to the same loudness. Written as mono Ogg Vorbis.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Registry.h"
#include "sound_encode.h"
#include "sound_synth.h"
#include "sound_voices.h"

namespace assetgen::snd {
namespace {

using M = Filter::Mode;

// ---- interface ----

Mono click() {
  // Each recipe first sets the length of its buffer by hand, so a change to a voice's start or
  // duration has to be checked against it. Here 0.09 s holds the 0.05 s tone with 40 ms to spare.
  Mono b = silence(0.09);
  addTone(b, {.dur = 0.05, .f0 = 2200, .f1 = 900, .amp = 0.8, .attack = 0.0005, .decay = 0.012});
  addNoise(b, {.dur = 0.012, .amp = 0.25, .decay = 0.003, .mode = M::High, .cutoff0 = 3500, .seed = 11});
  return b;
}

Mono levelClick() {
  Mono b = silence(0.45);
  mallet(b, 0.0, midiHz(84), 0.6, 0.06);
  mallet(b, 0.06, midiHz(91), 0.5, 0.08);
  blip(b, 0.0, 900, 0.2, 0.05, 2.0);
  // The reverb runs once all voices are mixed, so they share one room. The last strike is at 0.06
  // s, and most of the 0.45 s buffer is there for the ringing and the tail.
  reverb(b, 0.2, 0.6);
  return b;
}

// ---- bubbles ----

Mono hitBubble() {
  Mono b = silence(0.22);
  addTone(b, {.dur = 0.14, .f0 = 420, .f1 = 1100, .glide = 0.05, .amp = 0.8, .attack = 0.001, .decay = 0.035});
  addNoise(b, {.dur = 0.03, .amp = 0.25, .decay = 0.008, .mode = M::Low, .cutoff0 = 1500, .seed = 21});
  return b;
}

Mono bubbleBurst() {
  Mono b = silence(0.28);
  addNoise(b, {.dur = 0.035, .amp = 0.7, .decay = 0.007, .mode = M::Band, .cutoff0 = 2600, .cutoff1 = 1200, .q = 1.8, .seed = 31});
  blip(b, 0.0, 800, 0.6, 0.07, 3.0);
  blip(b, 0.035, 1300, 0.35, 0.05, 2.5);
  reverb(b, 0.12, 0.5);
  return b;
}

Mono hitAir() {
  Mono b = silence(0.75);
  addNoise(b, {.dur = 0.5, .amp = 0.35, .attack = 0.08, .decay = 0.15, .release = 0.1, .mode = M::Band, .cutoff0 = 400,
               .cutoff1 = 2400, .q = 1.2, .seed = 41});
  // The fixed seed gives the same sequence of draws on each run. The even spacing of 70 ms puts
  // the last of the six bubbles at 0.38 s before its random shift, well inside the 0.75 s buffer.
  Noise rng(42);
  for (int i = 0; i < 6; ++i) blip(b, 0.03 + i * 0.07 + rng.unit() * 0.03, 500 + rng.unit() * 900, 0.35, 0.05, 2.4);
  reverb(b, 0.3, 0.7);
  return b;
}

Mono split() {
  Mono b = silence(0.45);
  blip(b, 0.0, 600, 0.7, 0.07, 2.4);
  // The second pop is higher than the first, 760 against 600, so the ear hears two bubbles. The
  // noise burst below starts at the same 0.09 s and has to move with it.
  blip(b, 0.09, 760, 0.7, 0.07, 2.4);
  addNoise(b, {.start = 0.09, .dur = 0.03, .amp = 0.3, .decay = 0.006, .mode = M::Band, .cutoff0 = 3000, .q = 1.5, .seed = 51});
  reverb(b, 0.2, 0.6);
  return b;
}

Mono dye() {
  Mono b = silence(1.0);
  const double notes[] = {79, 83, 86, 91, 95};
  // The notes spell a G major chord over more than an octave (G, B, D, G, B). At 50 ms apart the
  // last bell starts at 0.2 s, which leaves 0.8 s for ringing and reverb.
  for (int i = 0; i < 5; ++i) bell(b, i * 0.05, midiHz(notes[i]), 0.28, 0.18);
  addNoise(b, {.dur = 0.35, .amp = 0.2, .attack = 0.05, .decay = 0.1, .mode = M::Band, .cutoff0 = 2000, .cutoff1 = 6000, .q = 2, .seed = 61});
  reverb(b, 0.35, 0.8);
  return b;
}

// ---- bumps and hits ----

Mono bumper() {
  Mono b = silence(0.6);
  addTone(b, {.dur = 0.5, .f0 = 150, .f1 = 330, .glide = 0.07, .wave = Wave::Triangle, .amp = 0.8, .attack = 0.002,
              .decay = 0.16, .vibratoHz = 14, .vibratoDepth = 1.2});
  // An octave above the first tone at both ends: 300 to 660 is twice 150 to 330. The glide and
  // vibrato settings are the same too, so the two wobble together and are heard as one springy
  // body; change them as a pair.
  addTone(b, {.dur = 0.3, .f0 = 300, .f1 = 660, .glide = 0.07, .amp = 0.3, .decay = 0.08, .vibratoHz = 14, .vibratoDepth = 1.2});
  addNoise(b, {.dur = 0.02, .amp = 0.3, .decay = 0.005, .mode = M::Low, .cutoff0 = 900, .seed = 71});
  return b;
}

Mono hitWall() {
  Mono b = silence(0.16);
  addTone(b, {.dur = 0.12, .f0 = 280, .f1 = 150, .amp = 0.9, .attack = 0.0008, .decay = 0.03});
  addNoise(b, {.dur = 0.02, .amp = 0.35, .decay = 0.005, .mode = M::Low, .cutoff0 = 1800, .seed = 81});
  return b;
}

Mono hitWood() {
  Mono b = silence(0.35);
  addStrike(b, 0.0, 380, 0.6, {{1.0, 1.0, 0.05}, {2.57, 0.5, 0.03}, {4.1, 0.3, 0.015}});
  addNoise(b, {.dur = 0.03, .amp = 0.5, .decay = 0.006, .mode = M::Band, .cutoff0 = 900, .q = 1.5, .seed = 91});
  return b;
}

Mono hitStone() {
  Mono b = silence(0.35);
  addNoise(b, {.dur = 0.08, .amp = 0.8, .decay = 0.018, .mode = M::Band, .cutoff0 = 1800, .q = 0.8, .seed = 101});
  addNoise(b, {.dur = 0.15, .amp = 0.6, .decay = 0.04, .mode = M::Low, .cutoff0 = 500, .seed = 102});
  addTone(b, {.dur = 0.15, .f0 = 160, .f1 = 90, .amp = 0.6, .decay = 0.04});
  // Saturation is not linear, so it matters that it gets the finished sum: the two noises and the
  // tone are squashed together into one hit. Applied to each layer alone it would give a different
  // sound.
  saturate(b, 2.0);
  return b;
}

Mono hitIron() {
  Mono b = silence(1.4);
  // The first column follows the overtone ratios of a freely vibrating bar. They are not whole
  // multiples of the base, which makes the strike sound metallic, and the last column falls from
  // 0.35 to 0.05 as they rise.
  addStrike(b, 0.0, 520, 0.35, {{1.0, 1.0, 0.35}, {2.76, 0.6, 0.25}, {5.40, 0.4, 0.15}, {8.93, 0.25, 0.08}, {13.34, 0.15, 0.05}});
  addNoise(b, {.dur = 0.01, .amp = 0.4, .decay = 0.002, .mode = M::High, .cutoff0 = 4000, .seed = 111});
  reverb(b, 0.25, 0.7);
  return b;
}

// ---- blasts and beams ----

Mono bombExplode() {
  Mono b = silence(2.0);
  addNoise(b, {.dur = 1.6, .amp = 1.0, .attack = 0.004, .decay = 0.35, .release = 0.2, .mode = M::Low, .cutoff0 = 3500,
               .cutoff1 = 120, .q = 0.7, .seed = 121});
  addTone(b, {.dur = 0.9, .f0 = 95, .f1 = 32, .amp = 1.0, .attack = 0.003, .decay = 0.22});
  Noise rng(122);
  crackles(b, rng, 0.02, 0.7, 40, 0.5, 800, 3500);
  // The order counts. Saturating before the reverb keeps the tail undistorted, and the high-pass
  // comes last so that rumble from any earlier step does not add to the loudness that level()
  // measures. Its 30 Hz corner lies just under the 32 Hz where the tone ends, so raising it would
  // thin the boom.
  saturate(b, 1.6);
  reverb(b, 0.35, 0.85);
  highpass(b, 30);
  return b;
}

Mono fireballExplode() {
  Mono b = silence(1.8);
  addNoise(b, {.dur = 1.4, .amp = 0.9, .attack = 0.01, .decay = 0.3, .release = 0.2, .mode = M::Band, .cutoff0 = 1800,
               .cutoff1 = 250, .q = 0.6, .seed = 131});
  addNoise(b, {.dur = 0.4, .amp = 0.5, .attack = 0.005, .decay = 0.1, .mode = M::High, .cutoff0 = 4000, .seed = 132});
  addTone(b, {.dur = 0.6, .f0 = 130, .f1 = 45, .amp = 0.8, .attack = 0.003, .decay = 0.15});
  Noise rng(133);
  crackles(b, rng, 0.05, 1.1, 70, 0.5, 1500, 6000);
  saturate(b, 1.3);
  reverb(b, 0.3, 0.8);
  highpass(b, 30);
  return b;
}

Mono laser() {
  Mono b = silence(0.6);
  addTone(b, {.dur = 0.45, .f0 = 2600, .f1 = 180, .glide = 0.35, .wave = Wave::Saw, .amp = 0.6, .attack = 0.002, .decay = 0.2,
              .cutoff0 = 7000, .cutoff1 = 1200, .q = 2});
  // This layer runs an octave under the saw, 1300 to 90 against 2600 to 180, but glides in 0.3 s
  // instead of 0.35 s. The two therefore drift slightly from a clean octave during the sweep.
  addTone(b, {.dur = 0.35, .f0 = 1300, .f1 = 90, .glide = 0.3, .wave = Wave::Square, .amp = 0.25, .decay = 0.12,
              .fmRatio = 0.5, .fmIndex = 2.0, .cutoff0 = 5000, .q = 0.7});
  reverb(b, 0.15, 0.6);
  return b;
}

// A short low thud for the board giving way: big falls, a taken key and the
// weight under a blast or a sweep. No crackle, so it sits under the other sounds.
Mono thump() {
  Mono b = silence(0.5);
  addTone(b, {.dur = 0.32, .f0 = 82, .f1 = 38, .amp = 1.0, .attack = 0.002, .decay = 0.09});
  addNoise(b, {.dur = 0.12, .amp = 0.35, .attack = 0.001, .decay = 0.03, .mode = M::Low, .cutoff0 = 600, .cutoff1 = 150,
               .q = 0.7, .seed = 151});
  saturate(b, 1.2);
  // The corner stays below the 38 Hz at which the tone ends, so the weight of the thud is kept.
  highpass(b, 28);
  return b;
}

// ---- coins, keys and stars ----

Mono hitCoin() {
  Mono b = silence(0.6);
  // Two notes a fourth apart, B then E. The first lasts 0.07 s and the second starts at exactly
  // 0.07 s, as does the bell that doubles it, so a new length here means three numbers to change.
  addTone(b, {.dur = 0.07, .f0 = midiHz(83), .wave = Wave::Square, .amp = 0.3, .release = 0.005, .cutoff0 = 5000});
  addTone(b, {.start = 0.07, .dur = 0.45, .f0 = midiHz(88), .wave = Wave::Square, .amp = 0.3, .decay = 0.14, .cutoff0 = 5000});
  bell(b, 0.07, midiHz(88), 0.3, 0.15);
  return b;
}

Mono getCoin() {
  Mono b = silence(0.9);
  const double notes[] = {88, 92, 95, 100};
  // An E major arpeggio that starts on note 88, the one hitCoin() ends on, so the two coin sounds
  // fit together when they overlap.
  for (int i = 0; i < 4; ++i) bell(b, i * 0.06, midiHz(notes[i]), 0.35, 0.16);
  reverb(b, 0.2, 0.6);
  return b;
}

Mono hitKey() {
  Mono b = silence(1.5);
  addStrike(b, 0.0, 2400, 0.4, {{1.0, 1.0, 0.02}, {1.73, 0.6, 0.015}, {2.9, 0.3, 0.01}});
  addStrike(b, 0.08, 2000, 0.4, {{1.0, 1.0, 0.025}, {1.73, 0.6, 0.015}, {2.9, 0.3, 0.01}});
  const double notes[] = {84, 91, 96};
  // The bells wait until 0.18 s, after both metallic strikes at 0 and 0.08 s, and the third starts
  // at 0.34 s. The rest of the 1.5 s is for their long ring.
  for (int i = 0; i < 3; ++i) bell(b, 0.18 + i * 0.08, midiHz(notes[i]), 0.35, 0.3);
  reverb(b, 0.3, 0.75);
  return b;
}

Mono lightStar() {
  Mono b = silence(1.1);
  addTone(b, {.dur = 0.12, .f0 = 1500, .f1 = 3200, .amp = 0.3, .decay = 0.05});
  bell(b, 0.04, midiHz(95), 0.35, 0.25);
  bell(b, 0.1, midiHz(100), 0.25, 0.22);
  addNoise(b, {.dur = 0.5, .amp = 0.15, .attack = 0.02, .decay = 0.15, .mode = M::High, .cutoff0 = 7000, .seed = 141});
  reverb(b, 0.3, 0.75);
  return b;
}

// ---- praise ----

Mono jingle(const std::vector<double>& notes, double step, double len, bool sparkle) {
  // The caller picks len, and it must cover notes.size() * step, the sparkle and the reverb tail.
  // For excellent() the six notes take 6 * 0.065 = 0.39 s, the sparkle bells start between 0.39
  // and 0.55 s, and about a second of the 1.5 s is left.
  Mono b = silence(len);
  for (size_t i = 0; i < notes.size(); ++i) {
    mallet(b, i * step, midiHz(notes[i]), 0.45, 0.2);
    // A quiet bell an octave up (12 semitones) brightens each mallet note.
    bell(b, i * step, midiHz(notes[i] + 12), 0.12, 0.2);
  }
  if (sparkle) {
    double end = notes.size() * step;
    // Climbs in whole tones from 96 to 104, starting one step after the last note so that it
    // carries on the rhythm.
    for (int i = 0; i < 5; ++i) bell(b, end + i * 0.04, midiHz(96 + i * 2), 0.12, 0.12);
  }
  reverb(b, 0.3, 0.8);
  return b;
}

// The ranks grow out of one C major run. good(), nice() and cool() play its last two, three and
// four notes, all ending on 84, and excellent() goes on to 88 and 91. Better ranks also use a
// shorter step, so more notes still feel quick.
Mono good() { return jingle({79, 84}, 0.09, 0.8, false); }
Mono nice() { return jingle({76, 79, 84}, 0.08, 0.9, false); }
Mono cool() { return jingle({72, 76, 79, 84}, 0.07, 1.1, false); }
Mono excellent() { return jingle({72, 76, 79, 84, 88, 91}, 0.065, 1.5, true); }

Mono combo() {
  Mono b = silence(0.9);
  const double notes[] = {72, 74, 76, 79, 81, 84, 86, 88};
  // A pentatonic run, so no two notes clash while they ring over each other. The last mallet falls
  // at 7 * 0.035 = 0.245 s, and the bell at 0.3 s tops the run with note 91.
  for (int i = 0; i < 8; ++i) mallet(b, i * 0.035, midiHz(notes[i]), 0.35, 0.08);
  bell(b, 0.3, midiHz(91), 0.3, 0.2);
  reverb(b, 0.25, 0.7);
  return b;
}

// ---- fanfares and cues ----

Mono win() {
  Mono b = silence(3.0);
  struct N {
    double at, note, dur;
  };
  // The last melody note lands at 0.79 s. The harmony notes and the low drop below repeat that
  // time as a literal, so shifting the melody means shifting them as well.
  const N melody[] = {{0.0, 67, 0.12}, {0.13, 72, 0.12}, {0.26, 76, 0.12}, {0.39, 79, 0.24}, {0.66, 76, 0.12}, {0.79, 79, 1.0}};
  for (const N& n : melody) brass(b, n.at, midiHz(n.note), n.dur, 0.45);
  // With the melody's 79 these form a C major chord (E, C, G). They are played softer, 0.25
  // against 0.45, to keep the tune on top.
  for (double note : {64.0, 72.0}) brass(b, 0.79, midiHz(note), 1.0, 0.25);
  addTone(b, {.start = 0.79, .dur = 0.5, .f0 = 110, .f1 = 70, .amp = 0.5, .decay = 0.12});
  const double sparkle[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) bell(b, 0.85 + i * 0.07, midiHz(sparkle[i]), 0.15, 0.3);
  reverb(b, 0.35, 0.85);
  return b;
}

Mono lose() {
  Mono b = silence(2.6);
  const double notes[] = {70, 69, 68};
  for (int i = 0; i < 3; ++i) brass(b, i * 0.38, midiHz(notes[i]), 0.34, 0.45);
  // Continues the fall by semitones, 70, 69, 68, 67, and the even spacing, as 3 * 0.38 = 1.14. The
  // last note is held for 1.0 s where the others get 0.34 s.
  brass(b, 1.14, midiHz(67), 1.0, 0.45, 0.35);
  reverb(b, 0.3, 0.8);
  return b;
}

Mono readyGo() {
  Mono b = silence(1.6);
  addTone(b, {.dur = 0.16, .f0 = midiHz(81), .wave = Wave::Square, .amp = 0.3, .attack = 0.003, .release = 0.03, .cutoff0 = 3000});
  mallet(b, 0.0, midiHz(81), 0.3, 0.1);
  // The "go" is an open fifth with the octave, built on the same note 81 as the "ready" beep, so
  // it sounds like the answer to it.
  for (double note : {81.0, 88.0, 93.0})
    addTone(b, {.start = 0.75, .dur = 0.45, .f0 = midiHz(note), .wave = Wave::Square, .amp = 0.18, .attack = 0.003,
                .decay = 0.3, .release = 0.08, .cutoff0 = 4000});
  // Starts 50 ms before the chord at 0.75 s and swells for 0.1 s, so it peaks just after the chord
  // begins and leads the ear into it.
  addNoise(b, {.start = 0.7, .dur = 0.2, .amp = 0.25, .attack = 0.1, .release = 0.05, .mode = M::Band, .cutoff0 = 800,
               .cutoff1 = 4000, .q = 1.2, .seed = 151});
  reverb(b, 0.25, 0.7);
  return b;
}

Mono alarm() {
  Mono b = silence(1.2);
  // One round is a high and a low beep of 0.15 s with gaps of 10 and 30 ms, 0.34 s in all. The
  // third round ends at 0.99 s, within the 1.2 s buffer.
  for (int i = 0; i < 3; ++i) {
    addTone(b, {.start = i * 0.34, .dur = 0.15, .f0 = 880, .wave = Wave::Square, .amp = 0.35, .attack = 0.004, .release = 0.02, .cutoff0 = 3000});
    addTone(b, {.start = i * 0.34 + 0.16, .dur = 0.15, .f0 = 660, .wave = Wave::Square, .amp = 0.35, .attack = 0.004, .release = 0.02,
                .cutoff0 = 3000});
  }
  return b;
}

Mono timeUp() {
  Mono b = silence(1.5);
  const double notes[] = {81, 77, 74};
  const double lens[] = {0.2, 0.2, 0.6};
  // Running start time: each note begins 30 ms after the one before it ends, giving 0, 0.23 and
  // 0.46 s. Changing an entry of lens moves the later notes by itself.
  double at = 0;
  for (int i = 0; i < 3; ++i) {
    addTone(b, {.start = at, .dur = lens[i], .f0 = midiHz(notes[i]), .wave = Wave::Square, .amp = 0.35, .attack = 0.004,
                .release = 0.05, .vibratoHz = 6, .vibratoDepth = i == 2 ? 0.3 : 0, .cutoff0 = 2500});
    at += lens[i] + 0.03;
  }
  reverb(b, 0.2, 0.7);
  return b;
}

Mono timeShow() {
  Mono b = silence(0.3);
  addStrike(b, 0.0, 1250, 0.6, {{1.0, 1.0, 0.03}, {2.3, 0.4, 0.015}});
  addStrike(b, 0.1, 940, 0.5, {{1.0, 1.0, 0.03}, {2.3, 0.4, 0.015}});
  return b;
}

Mono quickMove() {
  Mono b = silence(0.9);
  addNoise(b, {.dur = 0.7, .amp = 0.6, .attack = 0.3, .decay = 0.2, .release = 0.1, .mode = M::Band, .cutoff0 = 300, .cutoff1 = 4000,
               .q = 1.5, .seed = 161});
  addTone(b, {.dur = 0.65, .f0 = 200, .f1 = 800, .amp = 0.25, .attack = 0.2, .release = 0.2});
  Noise rng(162);
  // The bubbles climb from 600 to 1200 in steps of 150, following the rising tone and noise. The
  // random shift keeps them from sounding like a counted rhythm.
  for (int i = 0; i < 5; ++i) blip(b, 0.1 + i * 0.1 + rng.unit() * 0.04, 600 + i * 150, 0.2, 0.05, 2.0);
  reverb(b, 0.2, 0.7);
  return b;
}

// ---- launches ----

Mono shoot() {
  Mono b = silence(0.28);
  addTone(b, {.dur = 0.16, .f0 = 300, .f1 = 950, .glide = 0.06, .amp = 0.7, .attack = 0.002, .decay = 0.05});
  addNoise(b, {.dur = 0.1, .amp = 0.35, .decay = 0.03, .mode = M::Band, .cutoff0 = 1200, .cutoff1 = 3500, .q = 1.0, .seed = 171});
  return b;
}

Mono fireballShoot() {
  Mono b = silence(0.8);
  addNoise(b, {.dur = 0.6, .amp = 0.7, .attack = 0.03, .decay = 0.17, .release = 0.1, .mode = M::Band, .cutoff0 = 600,
               .cutoff1 = 2600, .q = 0.8, .seed = 181});
  addNoise(b, {.dur = 0.5, .amp = 0.5, .attack = 0.02, .decay = 0.15, .mode = M::Low, .cutoff0 = 400, .seed = 182});
  addTone(b, {.dur = 0.25, .f0 = 200, .f1 = 600, .amp = 0.25, .decay = 0.08});
  Noise rng(183);
  crackles(b, rng, 0.02, 0.5, 25, 0.35, 1500, 5000);
  return b;
}

Mono bombShoot() {
  Mono b = silence(0.5);
  // The tone falls, while those of the other three launches rise, which makes the bomb sound
  // heavy.
  addTone(b, {.dur = 0.3, .f0 = 150, .f1 = 55, .amp = 1.0, .attack = 0.002, .decay = 0.07});
  addNoise(b, {.dur = 0.08, .amp = 0.5, .decay = 0.025, .mode = M::Low, .cutoff0 = 900, .seed = 191});
  addNoise(b, {.start = 0.02, .dur = 0.3, .amp = 0.15, .decay = 0.1, .mode = M::High, .cutoff0 = 5000, .seed = 192});
  return b;
}

Mono steelShoot() {
  Mono b = silence(0.7);
  addNoise(b, {.dur = 0.2, .amp = 0.5, .attack = 0.002, .decay = 0.06, .mode = M::High, .cutoff0 = 6000, .q = 0.7, .seed = 201});
  addStrike(b, 0.0, 1400, 0.3, {{1.0, 1.0, 0.12}, {2.41, 0.6, 0.08}, {3.93, 0.4, 0.05}});
  addTone(b, {.dur = 0.2, .f0 = 400, .f1 = 1200, .amp = 0.3, .decay = 0.07});
  reverb(b, 0.2, 0.6);
  return b;
}

// ---- loops ----

Mono fireBurning() {
  // The buffer is longer than the loop by the overlap, 2.3 s for a 2.0 s loop, to give makeLoop()
  // spare sound for joining the end to the start. The noises run the full length with no attack or
  // release, as a fade at either end would be heard as a dip on each repeat.
  const double loop = 2.0, overlap = 0.3;
  Mono b = silence(loop + overlap);
  addNoise(b, {.dur = loop + overlap, .amp = 0.5, .attack = 0, .release = 0, .mode = M::Low, .cutoff0 = 700, .q = 0.7, .seed = 211});
  addNoise(b, {.dur = loop + overlap, .amp = 0.15, .attack = 0, .release = 0, .mode = M::Band, .cutoff0 = 1800, .q = 0.8, .seed = 212});
  Noise rng(213);
  // A slow flicker, so the roar breathes.
  float flicker = 1.0f;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i % 441 == 0) flicker = 0.7f + 0.3f * rng.unit();
    b[i] *= flicker;
  }
  // The flicker changes in jumps every 441 samples, and this filter softens their edges. It has to
  // come before the crackles, which reach up to 5000 and would lose their snap.
  lowpass(b, 3000);
  crackles(b, rng, 0.0, loop + overlap, 30, 0.6, 1500, 5000);
  // Must stay the last step: anything that alters the samples afterwards could break the seam.
  makeLoop(b, overlap);
  return b;
}

Mono fuseBurning() {
  const double loop = 1.5, overlap = 0.2;
  Mono b = silence(loop + overlap);
  addNoise(b, {.dur = loop + overlap, .amp = 0.35, .attack = 0, .release = 0, .mode = M::High, .cutoff0 = 4500, .q = 0.6, .seed = 221});
  Noise rng(222);
  float flutter = 1.0f, target = 1.0f;
  for (size_t i = 0; i < b.size(); ++i) {
    if (i % 220 == 0) target = 0.5f + 0.5f * rng.unit();
    // Moves 1% of the remaining way per sample, which covers about 89% of it (1 - 0.99^220) before
    // the next target is drawn. The gain therefore glides and needs no filter to hide steps,
    // unlike the flicker in fireBurning().
    flutter += (target - flutter) * 0.01f;
    b[i] *= flutter;
  }
  crackles(b, rng, 0.0, loop + overlap, 45, 0.4, 3000, 8000);
  makeLoop(b, overlap);
  return b;
}

// One row per output file. render takes no arguments, which is why good(), nice() and the others
// wrap jingle().
struct Effect {
  // Appended to the output directory. writeOgg() also derives the stream serial from this name, so
  // a rename changes the file's bytes as well.
  const char* file;
  Mono (*render)();
  double rmsDb;  // loudest 50 ms window; loops sit lower, they play under everything
  bool loop = false;
};

// The rows do not depend on each other, so their order only sets the order of writing. Targets
// closer to zero are louder: the explosions at -12 stand out, and the loops at -22 sit 10 dB below
// them.
const Effect kEffects[] = {
    {"click.ogg", click, -14},
    {"level_click.ogg", levelClick, -14},
    {"hit_bubble.ogg", hitBubble, -14},
    {"bubble_burst.ogg", bubbleBurst, -14},
    {"hit_air.ogg", hitAir, -15},
    {"split.ogg", split, -14},
    {"dye.ogg", dye, -15},
    {"bumper.ogg", bumper, -14},
    {"hit_wall.ogg", hitWall, -15},
    {"hit_wood.ogg", hitWood, -14},
    {"hit_stone.ogg", hitStone, -14},
    {"hit_iron.ogg", hitIron, -14},
    {"bomb_explode.ogg", bombExplode, -12},
    {"fireball_explode.ogg", fireballExplode, -12},
    {"laser.ogg", laser, -14},
    {"thump.ogg", thump, -13},
    {"hit_coin.ogg", hitCoin, -15},
    {"getCoin.ogg", getCoin, -15},
    {"hit_key.ogg", hitKey, -14},
    {"light_star.ogg", lightStar, -15},
    {"good.ogg", good, -14},
    {"nice.ogg", nice, -14},
    {"cool.ogg", cool, -14},
    {"excellent.ogg", excellent, -14},
    {"combo.ogg", combo, -14},
    {"win.ogg", win, -14},
    {"lose.ogg", lose, -14},
    {"readyGo.ogg", readyGo, -14},
    {"alarm.ogg", alarm, -15},
    {"timeUp.ogg", timeUp, -14},
    {"timeShow.ogg", timeShow, -15},
    {"quick_move.ogg", quickMove, -15},
    {"shoot.ogg", shoot, -15},
    {"fireball_shoot.ogg", fireballShoot, -14},
    {"bomb_shoot.ogg", bombShoot, -14},
    {"steel_shoot.ogg", steelShoot, -15},
    {"fire_burning.ogg", fireBurning, -22, true},
    {"fuse_burning.ogg", fuseBurning, -22, true},
};

int generateEffects(const Context& ctx) {
  std::string dir = ctx.outDir + "/audios";
  std::error_code ec;
  // The error code keeps this from throwing. If the directory cannot be made, the failure shows up
  // below as a "cannot write" message for the files.
  std::filesystem::create_directories(dir, ec);
  int problems = 0;
  for (const Effect& e : kEffects) {
    Mono b = e.render();
    // Fading comes before levelling, so the loudness is measured on the samples that are encoded.
    if (!e.loop) fadeEdges(b);  // a loop's ends already meet
    std::string err = level(b, -3.0, e.rmsDb);
    // Encoding is tried only if levelling succeeded, so err holds the first problem. A failed
    // effect is reported and counted, and the remaining ones are still made.
    if (err.empty()) err = writeOgg(dir + "/" + e.file, {&b});
    if (!err.empty()) {
      std::fprintf(stderr, "sound effects: %s: %s\n", e.file, err.c_str());
      ++problems;
    }
  }
  return problems;
}

// A static object, so the generator is registered under its name before main() starts; nothing in
// this namespace calls generateEffects() directly.
const RegisterGenerator reg("sound_effects", generateEffects);

}  // namespace
}  // namespace assetgen::snd
