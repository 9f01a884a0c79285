/*
 * Renders tones, noise bursts and struck sounds by adding them sample by sample into float buffers
 * the caller has already sized, then shapes whole buffers. Tones and noise share one envelope, one
 * exponential sweep and the Filter. Voices never lengthen a buffer: whatever runs past its end is
 * dropped, so space for releases and room tails has to be allocated up front. Filters, generators
 * and delay lines are created inside each call, so separate calls share no changing state.
 * Levelling scales by what it measures, so it belongs after the steps that alter loudness.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen::snd {

Mono silence(double seconds) { return Mono(toSamples(seconds), 0.0f); }
Stereo silenceStereo(double seconds) { return {silence(seconds), silence(seconds)}; }
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

float Noise::unit() {
  // xorshift32: tiny, fast and good enough for audio noise.
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  // The top 24 bits divided by 2^24 fit a float exactly, so 0 is possible but 1 is not; converting
  // all 32 bits could round up to 1.
  return float(s_ >> 8) / 16777216.0f;
}
float Noise::white() { return unit() * 2.0f - 1.0f; }

// Replaces the coefficients but leaves ic1_ and ic2_ alone, so a sweep can call it between samples
// without restarting the filter. Call it before the first process(), since the coefficients start
// at zero.
void Filter::set(double cutoffHz, double q) {
  // The tangent below grows without bound towards half the sample rate, so the cutoff is held to
  // 19845 Hz at most.
  double fc = std::clamp(cutoffHz, 10.0, kRate * 0.45);
  double g = std::tan(kPi * fc / kRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float Filter::process(float x) {
  double v3 = x - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  switch (mode_) {
    case Mode::Low: return float(v2);
    case Mode::Band: return float(v1);
    case Mode::High: return float(x - k_ * v1 - v2);
  }
  return 0;
}

namespace {

// Smooths the jump of a saw or square so high notes do not alias into hiss.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double oscillator(Wave w, double ph, double dt) {
  switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * ph);
    case Wave::Triangle: return 4.0 * std::fabs(ph - 0.5) - 1.0;
    // The correction closes the jump from both sides: at phase 0 the saw is -1 and polyBlep is -1,
    // giving 0, and just below phase 1 it is nearly 1 minus nearly 1.
    case Wave::Saw: return 2.0 * ph - 1.0 - polyBlep(ph, dt);
    case Wave::Square: {
      double v = ph < 0.5 ? 1.0 : -1.0;
      // The falling edge sits at phase 0.5; half a cycle of shift moves it to p2 = 0, where the
      // same correction applies with the opposite sign.
      double p2 = ph + 0.5;
      p2 -= std::floor(p2);
      return v + polyBlep(ph, dt) - polyBlep(p2, dt);
    }
  }
  return 0.0;
}

// The three stages multiply, so a release that starts during the attack or decay scales the level
// reached there instead of jumping. Decay is timed from the end of the attack.
double envelope(double time, double dur, double attack, double decay, double release) {
  double a = attack > 0 && time < attack ? time / attack : 1.0;
  if (decay > 0 && time > attack) a *= std::exp(-(time - attack) / decay);
  if (release > 0 && time > dur - release) a *= std::max(0.0, (dur - time) / release);
  return a;
}

// Moves by equal ratios, not equal steps: from 200 to 800 the halfway value is 400. A target of
// zero or less means no sweep, and x past 1 holds the end value.
double sweep(double from, double to, double x) {
  if (to <= 0 || to == from) return from;
  return from * std::pow(to / from, std::clamp(x, 0.0, 1.0));
}

template <class Put>
void renderTone(const Tone& t, size_t limit, Put put) {
  size_t s0 = toSamples(t.start), n = toSamples(t.dur);
  Filter f(Filter::Mode::Low);
  bool filtered = t.cutoff0 > 0;
  double phase = 0, modPhase = 0;
  double glide = t.glide > 0 ? t.glide : t.dur;
  for (size_t i = 0; i < n && s0 + i < limit; ++i) {
    double time = double(i) / kRate;
    double freq = sweep(t.f0, t.f1, time / glide);
    if (t.vibratoDepth > 0) freq *= std::pow(2.0, t.vibratoDepth / 12.0 * std::sin(2 * kPi * t.vibratoHz * time));
    double ph = phase;
    if (t.fmIndex > 0) {
      double index = t.fmIndex * (t.fmDecay > 0 ? std::exp(-time / t.fmDecay) : 1.0);
      // The index is in radians while phase counts cycles, hence the division by 2 pi. The offset
      // can push ph outside 0..1, which oscillator() expects, so it is wrapped again below.
      ph += index * std::sin(2 * kPi * modPhase) / (2 * kPi);
      modPhase += freq * t.fmRatio / kRate;
      modPhase -= std::floor(modPhase);
      ph -= std::floor(ph);
    }
    double v = oscillator(t.wave, ph, freq / kRate);
    phase += freq / kRate;
    phase -= std::floor(phase);
    if (filtered) {
      // Coefficients need a tangent, so they are refreshed only every 16 samples, about 0.36 ms.
      // Sample 0 is included, which sets the filter before its first use.
      if (i % 16 == 0) f.set(sweep(t.cutoff0, t.cutoff1, time / t.dur), t.q);
      v = f.process(float(v));
    }
    put(s0 + i, v * t.amp * envelope(time, t.dur, t.attack, t.decay, t.release));
  }
}

}  // namespace

void addTone(Mono& out, const Tone& t) {
  renderTone(t, out.size(), [&](size_t i, double v) { out[i] += float(v); });
}

void addTone(Stereo& out, const Tone& t) {
  // Equal-power panning: the squared gains always sum to 2. Centre gives 1 on both sides, matching
  // the mono form, and a hard pan gives about 1.414 on one side and 0 on the other.
  double theta = (std::clamp(t.pan, -1.0, 1.0) + 1.0) * kPi / 4;
  double gl = std::cos(theta) * std::sqrt(2.0), gr = std::sin(theta) * std::sqrt(2.0);
  renderTone(t, std::min(out.l.size(), out.r.size()), [&](size_t i, double v) {
    out.l[i] += float(v * gl);
    out.r[i] += float(v * gr);
  });
}

void addNoise(Mono& out, const NoiseBurst& n) {
  size_t s0 = toSamples(n.start), len = toSamples(n.dur);
  Noise rng(n.seed);
  Filter f(n.mode);
  for (size_t i = 0; i < len && s0 + i < out.size(); ++i) {
    double time = double(i) / kRate;
    if (i % 16 == 0) f.set(sweep(n.cutoff0, n.cutoff1, time / n.dur), n.q);
    double v = f.process(rng.white());
    out[s0 + i] += float(v * n.amp * envelope(time, n.dur, n.attack, n.decay, n.release));
  }
}

void addStrike(Mono& out, double start, double baseHz, double amp, const std::vector<Partial>& partials) {
  double longest = 0;
  for (const Partial& p : partials) longest = std::max(longest, p.decay);
  // After seven time constants the slowest partial is down to about 0.0009 of its level, so
  // stopping there needs no release. An empty list gives length 0 and adds nothing.
  size_t s0 = toSamples(start), len = toSamples(longest * 7);
  for (size_t i = 0; i < len && s0 + i < out.size(); ++i) {
    double time = double(i) / kRate;
    double v = 0;
    for (const Partial& p : partials) v += p.level * std::exp(-time / p.decay) * std::sin(2 * kPi * baseHz * p.ratio * time);
    double attack = std::min(1.0, time / 0.0008);
    out[s0 + i] += float(v * amp * attack);
  }
}

void lowpass(Mono& b, double cutoffHz, double q) {
  Filter f(Filter::Mode::Low);
  f.set(cutoffHz, q);
  for (float& x : b) x = f.process(x);
}

void highpass(Mono& b, double cutoffHz, double q) {
  Filter f(Filter::Mode::High);
  f.set(cutoffHz, q);
  for (float& x : b) x = f.process(x);
}

void saturate(Mono& b, double drive) {
  // Dividing by tanh(drive) maps an input of 1 to 0.999 whatever the drive, which must not be
  // zero.
  double norm = std::tanh(drive);
  for (float& x : b) x = float(std::tanh(x * drive) / norm * 0.999);
}

namespace {

// Feedback delay whose length is the buffer size. Each repeat passes through a one-pole low-pass
// held in store_, so highs die sooner as damp rises; the feedback must stay below 1 for the echoes
// to fade.
class Comb {
 public:
  Comb(size_t n, double feedback, double damp) : buf_(n, 0.0f), fb_(feedback), damp_(damp) {}
  float process(float x) {
    float y = buf_[pos_];
    store_ = float(y * (1 - damp_) + store_ * damp_);
    buf_[pos_] = float(x + store_ * fb_);
    if (++pos_ == buf_.size()) pos_ = 0;
    return y;
  }

 private:
  std::vector<float> buf_;
  size_t pos_ = 0;
  double fb_, damp_;
  float store_ = 0;
};

// A single input of 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one buffer length
// apart, which thickens the comb echoes.
class AllPass {
 public:
  explicit AllPass(size_t n) : buf_(n, 0.0f) {}
  float process(float x) {
    float b = buf_[pos_];
    buf_[pos_] = x + b * 0.5f;
    if (++pos_ == buf_.size()) pos_ = 0;
    return b - x;
  }

 private:
  std::vector<float> buf_;
  size_t pos_ = 0;
};

// Returns only the wet signal, exactly as long as the input, so a tail needs silence already
// present at the end. The spread lengthens every delay, which makes the two stereo sides differ.
Mono roomOf(const Mono& in, double room, double damp, size_t spread) {
  static const size_t combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const size_t passes[] = {556, 441, 341, 225};
  std::vector<Comb> c;
  // A room of 0.8 gives a feedback of 0.924, and 1 gives 0.98.
  for (size_t n : combs) c.emplace_back(n + spread, 0.7 + 0.28 * room, damp);
  std::vector<AllPass> a;
  for (size_t n : passes) a.emplace_back(n + spread);
  Mono out(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    float x = in[i] * 0.03f, y = 0;
    for (Comb& k : c) y += k.process(x);
    for (AllPass& k : a) y = k.process(y);
    out[i] = y;
  }
  return out;
}

}  // namespace

void reverb(Mono& b, double wet, double room, double damp) {
  Mono r = roomOf(b, room, damp, 0);
  for (size_t i = 0; i < b.size(); ++i) b[i] += float(wet * 3.0 * r[i]);
}

void reverb(Stereo& b, double wet, double room, double damp) {
  // Both sides are fed from the same mix, taken before either channel is written to; the right
  // channel must be at least as long as the left.
  Mono mid(b.l.size());
  for (size_t i = 0; i < mid.size(); ++i) mid[i] = 0.5f * (b.l[i] + b.r[i]);
  Mono rl = roomOf(mid, room, damp, 0), rr = roomOf(mid, room, damp, 23);
  for (size_t i = 0; i < mid.size(); ++i) {
    b.l[i] += float(wet * 3.0 * rl[i]);
    b.r[i] += float(wet * 3.0 * rr[i]);
  }
}

void makeLoop(Mono& b, double overlap) {
  size_t x = toSamples(overlap);
  // Head and tail must not overlap, so a buffer no longer than twice the overlap is left as it is.
  if (x == 0 || x * 2 >= b.size()) return;
  size_t loop = b.size() - x;
  for (size_t i = 0; i < x; ++i) {
    double w = (double(i) / x) * kPi / 2;
    // At i = 0 the result is exactly b[loop], the sample that followed the new last one, so the
    // seam is continuous. Sine and cosine weights keep the power steady across the fade.
    b[i] = float(b[i] * std::sin(w) + b[loop + i] * std::cos(w));
  }
  b.resize(loop);
}

void wrapTail(Stereo& b, double loopSeconds) {
  size_t loop = toSamples(loopSeconds);
  if (loop == 0) return;
  for (Mono* ch : {&b.l, &b.r}) {
    // The modulo folds a tail longer than the loop round several times. Reads stay at or above
    // loop and writes below it, so nothing is added twice.
    for (size_t i = loop; i < ch->size(); ++i) (*ch)[i % loop] += (*ch)[i];
    ch->resize(loop, 0.0f);
  }
}

namespace {

struct Level {
  double peak = 0;
  double loudest = 0;  // RMS of the loudest 50 ms window
};

Level measureSquares(const std::vector<const Mono*>& chans) {
  Level lv;
  size_t n = chans[0]->size();
  for (const Mono* c : chans)
    for (float x : *c) lv.peak = std::max(lv.peak, double(std::fabs(x)));
  const size_t window = toSamples(0.05), hop = window / 5;
  // Any window's energy is then one subtraction, sq[i + w] - sq[i]. Channels are averaged and must
  // be as long as the first.
  std::vector<double> sq(n + 1, 0.0);  // running sum of squares
  for (size_t i = 0; i < n; ++i) {
    double s = 0;
    for (const Mono* c : chans) s += double((*c)[i]) * (*c)[i];
    sq[i + 1] = sq[i] + s / chans.size();
  }
  // A sound shorter than 50 ms is measured as a single window of its own length.
  size_t w = std::min(window, n);
  for (size_t i = 0; w > 0 && i + w <= n; i += hop) lv.loudest = std::max(lv.loudest, std::sqrt((sq[i + w] - sq[i]) / w));
  return lv;
}

std::string applyLevel(std::vector<Mono*> chans, double peakDb, double rmsDb) {
  std::vector<const Mono*> view(chans.begin(), chans.end());
  Level lv = measureSquares(view);
  if (!std::isfinite(lv.peak)) return "not a number in the signal";
  if (lv.peak < 1e-6 || lv.loudest < 1e-7) return "silent";
  // The stricter target wins: with peak 0.5, loudest 0.25 and targets of 0 and -20 dB, the gains
  // are 2 and 0.4, so 0.4 is used. One gain for all channels keeps the stereo balance.
  double gain = std::min(std::pow(10.0, peakDb / 20) / lv.peak, std::pow(10.0, rmsDb / 20) / lv.loudest);
  for (Mono* c : chans)
    for (float& x : *c) x = float(x * gain);
  return "";
}

}  // namespace

std::string level(Mono& b, double peakDb, double rmsDb) { return applyLevel({&b}, peakDb, rmsDb); }
std::string level(Stereo& b, double peakDb, double rmsDb) { return applyLevel({&b.l, &b.r}, peakDb, rmsDb); }

void fadeEdges(Mono& b, double inSeconds, double outSeconds) {
  // Clamping keeps the indices in range; in a very short sound the two fades overlap and multiply.
  size_t in = std::min(toSamples(inSeconds), b.size()), out = std::min(toSamples(outSeconds), b.size());
  for (size_t i = 0; i < in; ++i) b[i] *= float(i) / in;
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= float(i) / out;
}

}  // namespace assetgen::snd
