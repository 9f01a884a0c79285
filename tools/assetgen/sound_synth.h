#pragma once
// A small synthesiser for the game's sound effects and music. Everything is rendered
// into float buffers at 44.1 kHz: voices are added into a buffer at a start time, then
// the whole buffer is filtered, given room and levelled.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::snd {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;
struct Stereo {
  Mono l, r;
};

Mono silence(double seconds);
Stereo silenceStereo(double seconds);
inline size_t toSamples(double seconds) { return seconds <= 0 ? 0 : size_t(seconds * kRate + 0.5); }
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double note);

// Deterministic noise: every sound owns its generator, seeded by hand, so the files
// come out byte for byte the same on every run (and sounds can render in parallel).
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  float unit();   // [0, 1)
  float white();  // [-1, 1)
 private:
  uint32_t s_;
};

// Topology-preserving state-variable filter (stable for any cutoff below Nyquist).
class Filter {
 public:
  enum class Mode { Low, Band, High };
  explicit Filter(Mode m = Mode::Low) : mode_(m) {}
  void set(double cutoffHz, double q);
  float process(float x);

 private:
  Mode mode_;
  double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1, ic1_ = 0, ic2_ = 0;
};

enum class Wave { Sine, Triangle, Saw, Square };

// One pitched voice. Pitch glides exponentially from f0 to f1 over `glide` seconds
// (the whole length when 0); the level rises over `attack`, then falls exponentially
// with time constant `decay` (0 = held), and fades out linearly over the last `release`.
struct Tone {
  double start = 0, dur = 0.1;
  double f0 = 440, f1 = 0;  // f1 = 0: no glide
  double glide = 0;
  Wave wave = Wave::Sine;
  double amp = 0.5;
  double attack = 0.002, decay = 0, release = 0.01;
  double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
  // Frequency modulation: a sine modulator at f x fmRatio, index falling with fmDecay.
  double fmRatio = 0, fmIndex = 0, fmDecay = 0;
  // Optional low-pass with its own exponential sweep (0 = none).
  double cutoff0 = 0, cutoff1 = 0, q = 0.707;
  double pan = 0;  // -1 left .. 1 right, for stereo buffers
};
void addTone(Mono& out, const Tone& t);
void addTone(Stereo& out, const Tone& t);

// A burst of filtered noise, shaped like a Tone; the filter sweeps exponentially.
struct NoiseBurst {
  double start = 0, dur = 0.1;
  double amp = 0.5;
  double attack = 0.001, decay = 0, release = 0.01;
  Filter::Mode mode = Filter::Mode::Band;
  double cutoff0 = 1000, cutoff1 = 0, q = 1;  // cutoff1 = 0: fixed
  uint32_t seed = 1;
};
void addNoise(Mono& out, const NoiseBurst& n);

// Inharmonic partials of a struck metal or wooden body: frequency ratios and levels.
struct Partial {
  double ratio, level, decay;
};
void addStrike(Mono& out, double start, double baseHz, double amp, const std::vector<Partial>& partials);

// Whole-buffer processing.
void lowpass(Mono& b, double cutoffHz, double q = 0.707);
void highpass(Mono& b, double cutoffHz, double q = 0.707);
// Soft saturation for grit; keeps |x| < 1.
void saturate(Mono& b, double drive);
// A plain room: parallel damped combs into series all-passes, mixed in at `wet`.
// The stereo form uses different delays per side for width.
void reverb(Mono& b, double wet, double room = 0.8, double damp = 0.3);
void reverb(Stereo& b, double wet, double room = 0.8, double damp = 0.3);

// Turns a buffer rendered `overlap` seconds longer than the loop into a seamless loop:
// the extra tail is cross-faded into the head, so the last sample leads into the first.
void makeLoop(Mono& b, double overlap);
// For music: the tail past `loopSeconds` (release and room) is added onto the start.
void wrapTail(Stereo& b, double loopSeconds);

// Scales so that the peak sits at `peakDb` dBFS unless that would make the loudest
// window louder than `rmsDb`: short clicks reach the peak, long roars the RMS target.
// Returns "" or a description of what is wrong (silence, not a number).
std::string level(Mono& b, double peakDb, double rmsDb);
std::string level(Stereo& b, double peakDb, double rmsDb);
// Short fades at both ends so a one-shot never starts or stops with a click.
void fadeEdges(Mono& b, double inSeconds = 0.001, double outSeconds = 0.005);

}  // namespace assetgen::snd
