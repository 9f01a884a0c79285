/*
 * Reads particle effect settings from plist files and runs the effects as scene nodes. loadConfig
 * finds and caches a file, parseConfig turns its keys into a ParticleConfig, and setConfig applies
 * that to a node, picks a picture and starts emission. From then on each update ages the pool,
 * records the step and emits what is due. Moving the particles is put off: the step lengths wait
 * in pendingSteps_ until draw, or a full list, makes catchUp replay them. Each particle's movedTo
 * is an index into that list, so the pool and the list must be cleared or reset together.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unordered_map>


#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/video/RenderContext.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;

// Uniform in [-1, 1).
float spread() { return Random::unit() * 2.0f - 1.0f; }

// Accepts a whole string as one number, allowing white space at both ends. On failure out is left
// untouched.
bool parseNumber(const char* s, double& out) {
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
  if (!*s) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  double v = std::strtod(s, &end);
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  // Text left over, as in "12px", fails here, and so do "inf" and "nan", which strtod itself
  // accepts.
  if (*end || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Typed look-ups with defaults; a present key of the wrong type is reported.
class Keys {
 public:
  // Only references are kept, so both the dict and the file name must outlive this object.
  Keys(const PlistValue& dict, const std::string& file) : dict_(dict), file_(file) {}

  // The first of the names present wins (some tools spell variances differently).
  float number(std::initializer_list<const char*> names, float fallback) const {
    // Only an absent key moves the search on to the next name. A present but unreadable value ends
    // it with the fallback, even if a later spelling holds a good number.
    for (const char* name : names) {
      const PlistValue& v = dict_[name];
      if (v.isNone()) continue;
      double d;
      if (v.isNumber() && std::isfinite(v.asReal())) return static_cast<float>(v.asReal());
      // Numbers written as strings are read too.
      if (v.isString() && parseNumber(v.asString().c_str(), d)) return static_cast<float>(d);
      logProblem("particle value", file_, "ParticleSystem: %s: \"%s\" is not a number, using %g", file_.c_str(), name, fallback);
      return fallback;
    }
    return fallback;
  }
  float number(const char* name, float fallback) const { return number({name}, fallback); }

  std::string text(const char* name) const {
    const PlistValue& v = dict_[name];
    if (v.isNone()) return "";
    if (!v.isString()) {
      logProblem("particle value", file_, "ParticleSystem: %s: \"%s\" is not a string, ignored", file_.c_str(), name);
      return "";
    }
    return v.asString();
  }

  bool has(const char* name) const { return !dict_[name].isNone(); }

 private:
  const PlistValue& dict_;
  const std::string& file_;
};

Color4F colour(const Keys& k, const char* prefix, Color4F fallback) {
  std::string p = prefix;
  return {k.number((p + "Red").c_str(), fallback.r), k.number((p + "Green").c_str(), fallback.g),
          k.number((p + "Blue").c_str(), fallback.b), k.number((p + "Alpha").c_str(), fallback.a)};
}

// Tries both word orders for each channel, for example startColorVarianceRed and then
// startColorRedVariance. A channel with neither gets no variance.
Color4F colourVariance(const Keys& k, const char* prefix) {
  std::string p = prefix;
  auto channel = [&](const char* c) {
    std::string a = p + "Variance" + c, b = p + c + "Variance";
    return k.number({a.c_str(), b.c_str()}, 0);
  };
  return {channel("Red"), channel("Green"), channel("Blue"), channel("Alpha")};
}

// Keeps the trailing slash so a file name can be appended: "fx/pop.plist" gives "fx/", and a name
// without a slash gives an empty folder.
std::string folderOf(const std::string& name) {
  auto slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

Color4F add(Color4F a, Color4F b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color4F scale(Color4F a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
// The clamp follows the spread, so a base of 1 with variance 0.5 yields exactly 1 for every draw
// of zero or more, and values down to 0.5 for the rest.
Color4F spreadColour(Color4F base, Color4F var) {
  float r = spread(), g = spread(), b = spread(), a = spread();
  return {clamp01(base.r + var.r * r), clamp01(base.g + var.g * g), clamp01(base.b + var.b * b),
          clamp01(base.a + var.a * a)};
}

}  // namespace

// ---- reading

bool ParticleSystem::parseConfig(const std::string& bytes, const std::string& name, ParticleConfig& out) {
  auto root = parsePlist(bytes);
  if (!root || !root->isDict()) {
    logProblem("particle file", name, "ParticleSystem: %s is not a plist dict", name.c_str());
    return false;
  }
  Keys k(*root, name);
  // Filled in locally and copied to out only at the end, so a file that is refused leaves the
  // caller's config as it was. Values absent from the file keep the defaults set here.
  ParticleConfig c;

  float max = k.number("maxParticles", c.maxParticles);
  // The range is enforced while the value is still a float, because converting a float that does
  // not fit an int is undefined. A fraction is then cut off: 12.7 becomes 12.
  if (max < 0 || max > ParticleConfig::kMaxParticlesLimit) {
    logProblem("particle value", name, "ParticleSystem: %s: maxParticles %g out of range", name.c_str(), max);
    max = std::clamp<float>(max, 0, ParticleConfig::kMaxParticlesLimit);
  }
  c.maxParticles = static_cast<int>(max);
  c.duration = k.number("duration", c.duration);
  float type = k.number("emitterType", 0);
  if (type != 0 && type != 1) logProblem("particle value", name, "ParticleSystem: %s: unknown emitterType %g, using gravity", name.c_str(), type);
  c.mode = type == 1 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;

  c.angle = k.number("angle", c.angle);
  c.angleVar = k.number("angleVariance", 0);
  c.life = std::max(0.0f, k.number("particleLifespan", c.life));
  c.lifeVar = k.number("particleLifespanVariance", 0);
  c.startSize = k.number("startParticleSize", c.startSize);
  c.startSizeVar = k.number("startParticleSizeVariance", 0);
  c.endSize = k.number("finishParticleSize", c.endSize);
  c.endSizeVar = k.number("finishParticleSizeVariance", 0);
  c.startColor = colour(k, "startColor", c.startColor);
  c.startColorVar = colourVariance(k, "startColor");
  c.endColor = colour(k, "finishColor", c.endColor);
  c.endColorVar = colourVariance(k, "finishColor");
  c.startSpin = k.number("rotationStart", 0);
  c.startSpinVar = k.number("rotationStartVariance", 0);
  c.endSpin = k.number("rotationEnd", 0);
  c.endSpinVar = k.number("rotationEndVariance", 0);
  c.sourcePosition = {k.number("sourcePositionx", 0), k.number("sourcePositiony", 0)};
  c.posVar = {k.number("sourcePositionVariancex", 0), k.number("sourcePositionVariancey", 0)};

  c.gravity = {k.number("gravityx", 0), k.number("gravityy", 0)};
  c.speed = k.number("speed", 0);
  c.speedVar = k.number("speedVariance", 0);
  c.radialAccel = k.number("radialAcceleration", 0);
  c.radialAccelVar = k.number({"radialAccelVariance", "radialAccelerationVariance"}, 0);
  c.tangentialAccel = k.number("tangentialAcceleration", 0);
  c.tangentialAccelVar = k.number({"tangentialAccelVariance", "tangentialAccelerationVariance"}, 0);

  // In Radius mode a particle starts at the file's maxRadius and travels to its minRadius over its
  // life.
  c.startRadius = k.number("maxRadius", 0);
  c.startRadiusVar = k.number("maxRadiusVariance", 0);
  c.endRadius = k.number("minRadius", 0);
  c.endRadiusVar = k.number("minRadiusVariance", 0);
  c.rotatePerSecond = k.number("rotatePerSecond", 0);
  c.rotatePerSecondVar = k.number("rotatePerSecondVariance", 0);

  // Any negative rate becomes -1, which tells setConfig to work the rate out from the pool size
  // and the life.
  float rate = k.number("emissionRate", -1);
  c.emissionRate = rate < 0 ? -1 : rate;

  // With neither key present the pair is 770 and 771, which gives Alpha. Additive needs
  // destination 1 with source 1 or 770; every other pair is drawn as Alpha.
  int src = static_cast<int>(k.number("blendFuncSource", 770));
  int dst = static_cast<int>(k.number("blendFuncDestination", 771));
  // GL_ONE = 1, GL_SRC_ALPHA = 770, GL_ONE_MINUS_SRC_ALPHA = 771.
  c.blend = (dst == 1 && (src == 1 || src == 770)) ? BlendMode::Additive : BlendMode::Alpha;

  std::string tex = k.text("textureFileName");
  if (!tex.empty()) {
    // Next to the plist first, then as an asset name of its own.
    std::string beside = folderOf(name) + tex;
    // If the picture is not found beside the plist, the bare name is stored without a check;
    // setConfig reports it if it cannot be loaded.
    c.texture = FileUtils::isSafeName(beside) && FileUtils::instance().exists(beside) ? beside : tex;
  }
  out = c;
  return true;
}

namespace {

// A parsed file, and the file as it was when parsed.
struct ParsedFile {
  std::filesystem::file_time_type written;
  std::uintmax_t size = 0;
  ParticleConfig config;
};

}  // namespace

// Returns a cached copy when it can, otherwise reads and parses the file. A failure is reported
// and not cached, so the next call tries again, and out stays unchanged.
bool ParticleSystem::loadConfig(const std::string& plistFile, ParticleConfig& out) {
  // Effects are made by the dozen (one per popped bubble): each file is read
  // and parsed once, and copied from then on while it stays as it was.
  static std::unordered_map<std::string, ParsedFile> parsed;
  const std::optional<std::string> path = FileUtils::instance().fullPath(plistFile);
  // While assets are frozen a cached entry is used without asking the disk for its time and size.
  if (path && FileUtils::instance().assetsFrozen()) {
    if (auto it = parsed.find(*path); it != parsed.end()) {
      out = it->second.config;
      return true;
    }
  }
  // The overloads taking an error code report failure through it instead of throwing.
  std::error_code ec1, ec2;
  const auto written = path ? std::filesystem::last_write_time(*path, ec1) : std::filesystem::file_time_type{};
  const auto size = path ? std::filesystem::file_size(*path, ec2) : 0;
  // Without both stamps a later change could not be noticed, so such a file is parsed but not
  // stored.
  const bool stamped = path && !ec1 && !ec2;
  if (stamped) {
    if (auto it = parsed.find(*path); it != parsed.end() && it->second.written == written && it->second.size == size) {
      out = it->second.config;
      return true;
    }
  }
  std::string bytes;
  if (!FileUtils::instance().readFile(plistFile, bytes)) {
    logProblem("particle file", plistFile, "ParticleSystem: cannot read %s", plistFile.c_str());
    return false;
  }
  if (bytes.empty()) {
    logProblem("particle file", plistFile, "ParticleSystem: %s is empty", plistFile.c_str());
    return false;
  }
  if (!parseConfig(bytes, plistFile, out)) return false;
  // The stamps were taken before the read. If the file changes in between, the entry carries the
  // old stamps, and the next comparison fails and parses it again.
  if (stamped) parsed[*path] = {written, size, out};
  return true;
}

// Returns nullptr when the file cannot be loaded, so callers must check before adding the node to
// a parent.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  ParticleConfig c;
  if (!loadConfig(plistFile, c)) return nullptr;
  return make<ParticleSystem>(c);
}

ParticleSystem* ParticleSystem::create(const ParticleConfig& config) { return make<ParticleSystem>(config); }

// ---- the built-in dot

const Texture* ParticleSystem::dotTexture() {
  TextureCache& cache = TextureCache::instance();
  if (const Texture* t = cache.find(kDotTexture)) return t;
  constexpr int kSize = 32;
  Image img;
  img.width = img.height = kSize;
  img.pixels.resize(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      // Capped at 1 because the square below would rise again beyond the circle: a corner pixel
      // has a distance of about 1.37, which would give it a visible alpha instead of 0.
      float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
      float a = (1 - d) * (1 - d);  // bright centre, soft edge
      // White with the alpha in the top byte, so particle colours tint it freely. Pixel (16, 16)
      // lies about 0.044 from the centre, giving 0.956 squared, or alpha 233.
      img.pixels[y * kSize + x] = (static_cast<uint32_t>(a * 255 + 0.5f) << 24) | 0xFFFFFFu;
    }
  return cache.add(kDotTexture, img);
}

// ---- the system

ParticleSystem::ParticleSystem(const ParticleConfig& config) {
  setConfig(config);  // schedules the update
  // The source position is applied only on construction; a later setConfig leaves the node where
  // it is.
  setPosition(config.sourcePosition);
}

ParticleSystem::~ParticleSystem() { useTexture(nullptr); }

// The new texture gains its user before the old one loses its own, so setting the same texture
// again never drops its count to zero in between.
void ParticleSystem::useTexture(const Texture* t) {
  if (t) t->addUser();
  if (texture_) texture_->removeUser();
  texture_ = t;
}

// Restarts the effect with new settings: living particles are dropped and emission begins afresh.
void ParticleSystem::setConfig(const ParticleConfig& config) {
  config_ = config;
  config_.maxParticles = std::clamp(config_.maxParticles, 0, ParticleConfig::kMaxParticlesLimit);
  // The derived rate keeps the pool about full: 250 particles living 4 s give 62.5 a second. With
  // no life to divide by, the pool size itself is the rate.
  if (config_.emissionRate >= 0) rate_ = config_.emissionRate;
  else rate_ = config_.life > 0 ? config_.maxParticles / config_.life : static_cast<float>(config_.maxParticles);
  const Texture* t = nullptr;
  if (!config_.texture.empty()) {
    t = TextureCache::instance().get(config_.texture);
    if (!t) logProblem("picture", config_.texture, "ParticleSystem: no picture \"%s\", using a plain dot", config_.texture.c_str());
  }
  useTexture(t ? t : dotTexture());
  particles_.clear();
  pendingSteps_.clear();
  particles_.reserve(config_.maxParticles);
  resetSystem();
}

// Swaps the picture without a restart, so living particles go on with the new one. If it cannot be
// loaded, the old picture and config stay.
bool ParticleSystem::setTexture(const std::string& name) {
  const Texture* t = TextureCache::instance().get(name);
  if (!t) return false;
  config_.texture = name;
  useTexture(t);
  return true;
}

// Shrinking cuts living particles from the back of the pool at once. update subtracts the pool's
// size from maxParticles as unsigned numbers, so the pool must never be the larger. The emission
// rate is not recalculated.
void ParticleSystem::setTotalParticles(int n) {
  config_.maxParticles = std::clamp(n, 0, ParticleConfig::kMaxParticlesLimit);
  if (particles_.size() > static_cast<size_t>(config_.maxParticles)) particles_.resize(config_.maxParticles);
  particles_.reserve(config_.maxParticles);
}

// Schedules the update again because a finished system unschedules itself; without that a reset
// effect would stay still.
void ParticleSystem::resetSystem() {
  particles_.clear();
  pendingSteps_.clear();
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  scheduleUpdate();
}

void ParticleSystem::setAutoRemoveOnFinish(bool on) {
  autoRemove_ = on;
  // A spent system that is to go away goes at its next step.
  if (on) scheduleUpdate();
}

void ParticleSystem::emit(Vec2 origin) {
  const ParticleConfig& c = config_;
  Particle p{};
  // One statement per draw keeps the order of random numbers fixed.
  float r = spread();
  p.timeToLive = std::max(0.0f, c.life + c.lifeVar * r);
  // Turns a total change into a change per second: alpha going from 1 to 0 over 4 s gives -0.25. A
  // particle with no life gets zero rates instead of a division by zero.
  float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;

  r = spread();
  float x = c.posVar.x * r;
  r = spread();
  float y = c.posVar.y * r;
  p.pos = {x, y};
  p.origin = origin;

  p.color = spreadColour(c.startColor, c.startColorVar);
  Color4F end = spreadColour(c.endColor, c.endColorVar);
  p.deltaColor = scale(add(end, scale(p.color, -1)), inv);

  r = spread();
  p.size = std::max(0.0f, c.startSize + c.startSizeVar * r);
  // This case skips a draw, so it also shifts the random numbers that everything after it
  // receives.
  if (c.endSize == ParticleConfig::kSameAsStart) {
    p.deltaSize = 0;
  } else {
    r = spread();
    p.deltaSize = (std::max(0.0f, c.endSize + c.endSizeVar * r) - p.size) * inv;
  }

  r = spread();
  p.rotation = c.startSpin + c.startSpinVar * r;
  r = spread();
  p.deltaRotation = (c.endSpin + c.endSpinVar * r - p.rotation) * inv;

  r = spread();
  float angle = (c.angle + c.angleVar * r) * kDegToRad;
  if (c.mode == ParticleConfig::Mode::Gravity) {
    r = spread();
    float speed = c.speed + c.speedVar * r;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    r = spread();
    p.radialAccel = c.radialAccel + c.radialAccelVar * r;
    r = spread();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * r;
  } else {
    r = spread();
    p.radius = c.startRadius + c.startRadiusVar * r;
    r = spread();
    float endRadius = c.endRadius + c.endRadiusVar * r;
    p.deltaRadius = (endRadius - p.radius) * inv;
    r = spread();
    // Holds radians per second once converted, despite its name; advance adds it straight to the
    // angle, which is in radians too.
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * r) * kDegToRad;
    p.angle = angle;
    // Replaces the offset drawn from posVar, which therefore has no effect in Radius mode, though
    // its two random numbers are still used up.
    p.pos = {std::cos(angle) * p.radius, std::sin(angle) * p.radius};
  }
  // Steps already waiting happened before this particle existed. Emitted with three pending, it
  // gets 3, and catchUp later applies only the fourth step onwards.
  p.movedTo = static_cast<uint32_t>(pendingSteps_.size());
  particles_.push_back(p);
}

// Replays the waiting steps one by one, not as one long step, because acceleration depends on the
// position reached after each. Effects that are not drawn thus avoid most of the cost of moving.
void ParticleSystem::catchUp() const {
  if (pendingSteps_.empty()) return;
  for (Particle& p : particles_)
    for (size_t k = p.movedTo; k < pendingSteps_.size(); ++k) advance(p, pendingSteps_[k]);
  // The list is about to be emptied, so an index left above zero would make a particle miss its
  // next steps.
  for (Particle& p : particles_) p.movedTo = 0;
  pendingSteps_.clear();
}

void ParticleSystem::advance(Particle& p, float dt) const {
  if (config_.mode == ParticleConfig::Mode::Gravity) {
    Vec2 radial;
    float len = p.pos.length();
    // A particle exactly at the centre has no outward direction, and dividing by its zero length
    // would spoil its position for good.
    if (len > 0) radial = p.pos / len;
    // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
    Vec2 tangential{-radial.y, radial.x};
    Vec2 acc = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
    // Velocity changes before position, so each move already includes this step's acceleration.
    // Swapping the two lines would alter every path.
    p.velocity += acc * dt;
    p.pos += p.velocity * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
  }
  // Colour may drift slightly outside 0 to 1 here; draw clamps it before converting to bytes.
  p.color = add(p.color, scale(p.deltaColor, dt));
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
  // Age; a dead particle's slot takes the last one (the pool stays packed). The
  // living owe this step's move (see catchUp).
  if (pendingSteps_.size() >= kMaxPendingSteps) catchUp();
  // The index stays put after a removal, so the particle moved into the gap is aged in this same
  // step and not skipped.
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    // The same slack as timers: a life of 0.25 s is exactly 15 steps.
    if (p.timeToLive <= 1e-6f) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    ++i;
  }
  if (!particles_.empty()) pendingSteps_.push_back(dt);
  else pendingSteps_.clear();

  if (active_) {
    // Capped at a pool's worth, so an absurd rate cannot overflow the count.
    emitCounter_ = std::min(emitCounter_ + dt * rate_, static_cast<float>(config_.maxParticles) + 1);
    // The small slack absorbs rounding, so a rate of 60 gives one particle a step.
    auto due = static_cast<size_t>(emitCounter_ + 1e-4f);
    // The fraction carries over: at 62.5 a second and 60 steps a second the count reaches about
    // 1.042, one particle is emitted and 0.042 stays. The slack can leave it a hair below zero,
    // which the next step makes up.
    emitCounter_ -= static_cast<float>(due);
    // What does not fit a full pool is dropped, not saved for later.
    due = std::min(due, static_cast<size_t>(config_.maxParticles) - particles_.size());
    Vec2 origin = due ? nodeToParent().apply({0, 0}) : Vec2{};
    for (size_t i = 0; i < due; ++i) emit(origin);
    elapsed_ += dt;
    // Checked after emission, so even a duration of 0 emits for one step. A negative duration
    // never ends. Particles still alive live out their time.
    if (config_.duration >= 0 && elapsed_ + 1e-6f >= config_.duration) active_ = false;
  }

  if (!active_ && particles_.empty()) {
    // Detaching does not delete the node at once; it lives until the end of the frame, so
    // returning through this method is still valid.
    if (autoRemove_) removeFromParent();
    // Stopped with nothing left, it has nothing to do until reset (an effect
    // waiting for its moment, hidden): the steps pass it over meanwhile.
    else unscheduleUpdate();
  }
}

void ParticleSystem::draw(RenderContext& ctx, const Affine& world, uint8_t opacity) {
  // Leaves before catchUp, so a pass that draws nothing also leaves the moves waiting.
  if (!ctx.drawing() || !texture_ || particles_.empty()) return;
  catchUp();
  float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  if (tw <= 0 || th <= 0) return;
  Rect src{0, 0, tw, th};
  // Free particles keep their place in the parent's space: undo the system's own
  // move since each was emitted (in content units, so its scale still applies).
  Affine toParent = nodeToParent();
  Affine linearInverse = toParent;
  // A difference between two points must not be shifted, so only scale and rotation are undone. If
  // a system at scale 2 has moved 10 to the right, the offset is -5 in its own units, which the
  // scale turns back into -10.
  linearInverse.tx = linearInverse.ty = 0;
  linearInverse = linearInverse.inverse();
  Vec2 originNow = toParent.apply({0, 0});
  bool free = positionType_ == PositionType::Free;
  for (const Particle& p : particles_) {
    Vec2 at = p.pos;
    if (free) at += linearInverse.apply(p.origin - originNow);
    // Negated because positive rotation is clockwise, as for nodes, while the matrix below turns
    // counter-clockwise for positive angles.
    float rad = -p.rotation * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine local{cs, sn, -sn, cs, at.x, at.y};
    // Size is the width, and height follows the picture's shape: size 30 with a 64 by 32 picture
    // is drawn 30 by 15.
    float w = p.size, h = p.size * th / tw;
    // The node's colour tints each particle, while alpha takes the opacity passed in. Adding 0.5
    // rounds to nearest: 0.5 of 255 becomes 128.
    Color4B col{static_cast<uint8_t>(clamp01(p.color.r) * color_.r + 0.5f),
                static_cast<uint8_t>(clamp01(p.color.g) * color_.g + 0.5f),
                static_cast<uint8_t>(clamp01(p.color.b) * color_.b + 0.5f),
                static_cast<uint8_t>(clamp01(p.color.a) * opacity + 0.5f)};
    ctx.drawImage(world * local, texture_, src, false, {-w / 2, -h / 2, w, h}, col, false, false, config_.blend);
  }
}

// ---- the flower

ParticleConfig ParticleFlower::defaults() {
  ParticleConfig c;
  // At 60 a second and a mean life of 4 s about 240 particles are alive, so the pool of 250 seldom
  // has to drop any.
  c.maxParticles = 250;
  c.emissionRate = 60;
  c.angle = 90;
  // A spread of 360 either side of the angle lets particles leave in any direction.
  c.angleVar = 360;
  c.speed = 80;
  c.speedVar = 10;
  // Pulled back towards the centre while swirling round it: the paths curl into petals.
  c.radialAccel = -60;
  c.tangentialAccel = 15;
  c.life = 4;
  c.lifeVar = 1;
  c.startSize = 30;
  c.startSizeVar = 10;
  c.endSize = ParticleConfig::kSameAsStart;
  c.startColor = {0.5f, 0.5f, 0.5f, 1};
  // Red, green and blue each fall anywhere from 0 to 1, so every particle gets a colour of its
  // own.
  c.startColorVar = {0.5f, 0.5f, 0.5f, 0.5f};
  // Under additive blending black adds nothing, so particles fade out through colour although
  // their alpha ends at 1.
  c.endColor = {0, 0, 0, 1};
  c.blend = BlendMode::Additive;
  return c;
}

// The base constructor applies these settings and starts emission, so a flower needs no further
// set-up.
ParticleFlower::ParticleFlower() : ParticleSystem(defaults()) {}

}  // namespace eng
