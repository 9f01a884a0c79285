// The two pieces of music: a calm background loop (stereo MP3) and the boss theme
// (a tense looping Ogg effect). Both are written as notes on a beat grid, rendered with
// room, and the tail past the loop point is folded onto the start, so the last bar
// leads straight into the first.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Registry.h"
#include "sound_encode.h"
#include "sound_synth.h"
#include "sound_voices.h"

namespace assetgen::snd {
namespace {

using M = Filter::Mode;

// Mixes a mono part into the stereo mix at a place in the field, from sample `at`.
void addPanned(Stereo& out, const Mono& in, double pan, size_t at = 0) {
  double theta = (pan + 1.0) * kPi / 4;
  double gl = std::cos(theta) * std::sqrt(2.0), gr = std::sin(theta) * std::sqrt(2.0);
  for (size_t i = 0; i < in.size() && at + i < out.l.size(); ++i) {
    out.l[at + i] += float(in[i] * gl);
    out.r[at + i] += float(in[i] * gr);
  }
}

struct Chord {
  int bass;
  std::vector<int> pad;  // four notes, low to high
};

struct Note {
  double beat, len;
  int note;  // MIDI
};

// ---- background: 16 bars at 90 beats a minute in C major, about 43 seconds ----

Stereo background() {
  const double beat = 60.0 / 90.0, bar = beat * 4;
  const int bars = 16;
  const double loop = bar * bars;
  const Chord C{48, {60, 64, 67, 71}}, Am{45, {57, 60, 64, 67}}, F{41, {53, 57, 60, 64}}, G6{43, {55, 59, 62, 64}},
      Dm{38, {53, 57, 60, 62}}, G7{43, {53, 55, 59, 62}}, Em{40, {52, 55, 59, 62}};
  const Chord chords[bars] = {C, Am, F, G6, C, Am, Dm, G7, F, Em, Dm, C, F, Em, Dm, G7};
  // Melody as (bar, beat in bar, length in beats, note).
  struct Line {
    int bar;
    double beat, len;
    int note;
  };
  const Line melody[] = {
      {0, 0, 1.5, 76},  {0, 1.5, 0.5, 74}, {0, 2, 1, 76},    {0, 3, 1, 79},    {1, 0, 2, 81},    {1, 2, 1, 79},
      {1, 3, 1, 76},    {2, 0, 1.5, 77},   {2, 1.5, 0.5, 76}, {2, 2, 1, 72},    {2, 3, 1, 69},    {3, 0, 3, 74},
      {4, 0, 1.5, 76},  {4, 1.5, 0.5, 74}, {4, 2, 1, 76},    {4, 3, 1, 79},    {5, 0, 2, 84},    {5, 2, 1, 83},
      {5, 3, 1, 81},    {6, 0, 1.5, 77},   {6, 1.5, 0.5, 76}, {6, 2, 1, 74},    {6, 3, 1, 81},    {7, 0, 2, 79},
      {7, 2, 1, 77},    {7, 3, 1, 74},     {8, 0, 1.5, 81},  {8, 1.5, 0.5, 79}, {8, 2, 1, 81},    {8, 3, 1, 84},
      {9, 0, 2, 83},    {9, 2, 1, 79},     {9, 3, 1, 76},    {10, 0, 1.5, 77}, {10, 1.5, 0.5, 76}, {10, 2, 1, 74},
      {10, 3, 1, 77},   {11, 0, 3, 76},    {12, 0, 1.5, 81}, {12, 1.5, 0.5, 79}, {12, 2, 1, 77},  {12, 3, 1, 76},
      {13, 0, 1.5, 79}, {13, 1.5, 0.5, 77}, {13, 2, 1, 76},  {13, 3, 1, 74},   {14, 0, 2, 77},   {14, 2, 1, 76},
      {14, 3, 1, 74},   {15, 0, 2, 74},    {15, 2, 1, 71},   {15, 3, 1, 67},
  };

  Stereo out = silenceStereo(loop + 4.0);
  Mono lead = silence(loop + 4.0);
  for (int i = 0; i < bars; ++i) {
    const Chord& c = chords[i];
    double t = i * bar;
    // Pad: two slightly detuned saws per note, softly filtered, spread across the field.
    for (size_t k = 0; k < c.pad.size(); ++k) {
      double pan = -0.6 + 1.2 * double(k) / double(c.pad.size() - 1);
      for (double detune : {0.996, 1.004})
        addTone(out, {.start = t, .dur = bar + 0.9, .f0 = midiHz(c.pad[k]) * detune, .wave = Wave::Saw, .amp = 0.035,
                      .attack = 0.7, .release = 0.9, .cutoff0 = 1100, .cutoff1 = 700, .q = 0.6, .pan = pan});
    }
    // Bass: root on the one, fifth on the four.
    addTone(out, {.start = t, .dur = beat * 2.8, .f0 = midiHz(c.bass), .wave = Wave::Triangle, .amp = 0.22, .attack = 0.02,
                  .decay = 1.6, .release = 0.2, .cutoff0 = 600});
    addTone(out, {.start = t + beat * 3, .dur = beat * 0.9, .f0 = midiHz(c.bass + 7), .wave = Wave::Triangle, .amp = 0.16,
                  .attack = 0.02, .decay = 0.8, .release = 0.15, .cutoff0 = 600});
    // Mallet arpeggio in eighths, up and down the chord an octave above the pad.
    const int order[] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int e = 0; e < 8; ++e) {
      int idx = order[e];
      int n = idx < 4 ? c.pad[size_t(idx)] + 12 : c.pad[0] + 24;
      Mono m = silence(1.6);
      mallet(m, 0.0, midiHz(n), e % 2 == 0 ? 0.085 : 0.06, 0.22);
      addPanned(out, m, e % 2 == 0 ? -0.35 : 0.35, toSamples(t + e * beat / 2));
    }
  }
  for (const Line& n : melody) {
    double t = n.bar * bar + n.beat * beat;
    bell(lead, t, midiHz(n.note), 0.12, 0.45 + 0.25 * n.len);
    addTone(lead, {.start = t, .dur = n.len * beat + 0.3, .f0 = midiHz(n.note), .amp = 0.07, .attack = 0.03,
                   .release = 0.3, .vibratoHz = 5, .vibratoDepth = 0.08});
  }
  addPanned(out, lead, 0.15);
  // Bubbles rising now and then, and a soft shaker for movement.
  Mono air = silence(loop + 4.0);
  Noise rng(9001);
  for (int i = 0; i < 28; ++i) {
    double t = rng.unit() * loop;
    for (int k = 0; k < 3; ++k) blip(air, t + k * 0.05, 700 + rng.unit() * 900, 0.035, 0.05, 2.3);
  }
  for (int e = 0; e < bars * 8; ++e)
    addNoise(air, {.start = e * beat / 2, .dur = 0.08, .amp = e % 2 ? 0.018 : 0.028, .attack = 0.004, .decay = 0.02,
                   .mode = M::High, .cutoff0 = 7000, .q = 0.7, .seed = uint32_t(5000 + e)});
  addPanned(out, air, -0.2);
  reverb(out, 0.3, 0.85, 0.4);
  wrapTail(out, loop);
  return out;
}

// ---- boss: 8 bars at 132 beats a minute in D minor ----

Stereo bossTheme() {
  const double beat = 60.0 / 132.0, bar = beat * 4;
  const int bars = 8;
  const double loop = bar * bars;
  const int roots[bars] = {38, 38, 34, 33, 38, 38, 34, 33};  // D D Bb A
  const int bassLine[8] = {0, 0, 12, 0, 3, 0, 10, 7};       // semitones above the root, in eighths
  Mono drums = silence(loop + 2.0), bass = silence(loop + 2.0), stabs = silence(loop + 2.0), lead = silence(loop + 2.0);
  for (int i = 0; i < bars; ++i) {
    double t = i * bar;
    for (int e = 0; e < 8; ++e) {
      double at = t + e * beat / 2;
      double hz = midiHz(roots[i] + bassLine[e]);
      addTone(bass, {.start = at, .dur = beat / 2 * 0.95, .f0 = hz, .wave = Wave::Saw, .amp = 0.35, .attack = 0.003,
                     .decay = 0.25, .release = 0.02, .cutoff0 = 1400, .cutoff1 = 250, .q = 1.4});
      addNoise(drums, {.start = at, .dur = 0.05, .amp = e % 2 ? 0.08 : 0.12, .decay = 0.012, .mode = M::High, .cutoff0 = 8000,
                       .seed = uint32_t(300 + i * 8 + e)});
    }
    for (double k : {0.0, 2.0, 3.5}) addTone(drums, {.start = t + k * beat, .dur = 0.3, .f0 = 150, .f1 = 42, .glide = 0.08, .amp = 0.9,
                                                     .attack = 0.001, .decay = 0.1});
    for (double s : {1.0, 3.0}) {
      addNoise(drums, {.start = t + s * beat, .dur = 0.2, .amp = 0.45, .decay = 0.06, .mode = M::Band, .cutoff0 = 2200, .q = 0.7,
                       .seed = uint32_t(400 + i * 4 + int(s))});
      addTone(drums, {.start = t + s * beat, .dur = 0.1, .f0 = 220, .f1 = 160, .amp = 0.3, .decay = 0.04});
    }
    // Brass stabs on the chord: root, minor third (major over A), fifth.
    int third = roots[i] == 33 ? 4 : 3;
    for (int n : {roots[i] + 24, roots[i] + 24 + third, roots[i] + 31})
      for (double s : {0.0, 1.5}) brass(stabs, t + s * beat, midiHz(n), beat * 0.6, 0.16);
  }
  // A menacing line over the second half.
  const Note line[] = {{16, 2, 74}, {18, 1, 77}, {19, 1, 76}, {20, 2, 74}, {22, 2, 69}, {24, 3, 70}, {27, 1, 69},
                       {28, 3, 73}, {31, 1, 76}};
  for (const Note& n : line) brass(lead, n.beat * beat, midiHz(n.note), n.len * beat * 0.95, 0.22, 0.15);
  saturate(bass, 1.5);
  Stereo out = silenceStereo(loop + 2.0);
  addPanned(out, drums, 0.0);
  addPanned(out, bass, 0.0);
  addPanned(out, stabs, -0.3);
  addPanned(out, lead, 0.3);
  reverb(out, 0.18, 0.7, 0.4);
  wrapTail(out, loop);
  return out;
}

int generateMusic(const Context& ctx) {
  std::string dir = ctx.outDir + "/audios";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int problems = 0;
  auto report = [&](const char* file, const std::string& err) {
    if (err.empty()) return;
    std::fprintf(stderr, "music: %s: %s\n", file, err.c_str());
    ++problems;
  };
  Stereo bg = background();
  std::string err = level(bg, -3.0, -17.0);
  report("bg.mp3", err.empty() ? writeMp3(dir + "/bg.mp3", bg) : err);
  Stereo boss = bossTheme();
  err = level(boss, -3.0, -16.0);
  report("boss.ogg", err.empty() ? writeOgg(dir + "/boss.ogg", {&boss.l, &boss.r}) : err);
  return problems;
}

const RegisterGenerator reg("sound_music", generateMusic);

}  // namespace
}  // namespace assetgen::snd
