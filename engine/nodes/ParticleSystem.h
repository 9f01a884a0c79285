#pragma once
// Particle effects: a bounded pool of small textured quads, emitted from the node's
// origin and simulated on the fixed step. Read from the common particle plist format
// (an XML plist dict) or set up in code. All random choices go through eng::Random,
// so a run with the same seed shows the same particles.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/video/Renderer.h"

namespace eng {

struct ParticleConfig {
  enum class Mode { Gravity, Radius };
  static constexpr float kSameAsStart = -1;
  static constexpr int kMaxParticlesLimit = 10000;

  int maxParticles = 100;
  float duration = -1;  // seconds of emission; < 0 endless
  Mode mode = Mode::Gravity;
  // Particles per second; < 0 means maxParticles / life.
  float emissionRate = -1;

  // Every "...Var" is a spread: the value drawn is base ± var, uniformly.
  float angle = 90, angleVar = 0;  // degrees, anticlockwise from +x (90 is up)
  float life = 1, lifeVar = 0;     // seconds
  float startSize = 8, startSizeVar = 0;
  float endSize = kSameAsStart, endSizeVar = 0;
  Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
  Color4F endColor{1, 1, 1, 1}, endColorVar{0, 0, 0, 0};
  float startSpin = 0, startSpinVar = 0;  // the quad's own turn, degrees clockwise
  float endSpin = 0, endSpinVar = 0;
  Vec2 posVar;  // spread of the emission point (gravity mode)

  // Gravity mode: thrown at a speed along the angle, then accelerated.
  Vec2 gravity;
  float speed = 0, speedVar = 0;
  float radialAccel = 0, radialAccelVar = 0;          // away from the origin
  float tangentialAccel = 0, tangentialAccelVar = 0;  // anticlockwise around it

  // Radius mode: circles the origin, going from the start radius to the end radius.
  float startRadius = 0, startRadiusVar = 0;
  float endRadius = 0, endRadiusVar = 0;
  float rotatePerSecond = 0, rotatePerSecondVar = 0;  // degrees, anticlockwise

  BlendMode blend = BlendMode::Alpha;
  // Asset name of the particle picture; "" uses the built-in soft dot.
  std::string texture;
  // Where the designer placed the emitter; becomes the node's initial position.
  Vec2 sourcePosition;
};

class ParticleSystem : public Node {
 public:
  // Free: a particle stays where it was emitted in the parent's space when the system
  // moves (trails). Relative: particles move along with the system.
  enum class PositionType { Free, Relative };

  struct Particle {
    Vec2 pos;     // content space, from the emission origin
    Vec2 origin;  // Free: the system's origin in the parent's space at emission
    Vec2 velocity;
    float radialAccel, tangentialAccel;
    float angle, degreesPerSecond, radius, deltaRadius;  // radius mode, radians
    Color4F color, deltaColor;
    float size, deltaSize;
    float rotation, deltaRotation;
    float timeToLive;
    // The first of the system's pending steps this particle has not moved by yet.
    uint32_t movedTo;
  };

  // nullptr (and a log line) when the file is missing, empty or not a plist dict.
  // Missing keys take their defaults; keys of the wrong type take theirs with a log line.
  static ParticleSystem* create(const std::string& plistFile);
  static ParticleSystem* create(const ParticleConfig& config);
  // Reads a particle plist into a configuration, the texture name resolved against
  // the plist's folder. False (and a log line) when it is not a readable plist dict.
  static bool loadConfig(const std::string& plistFile, ParticleConfig& out);
  // The same from file contents; `name` only labels log lines and resolves the texture.
  static bool parseConfig(const std::string& bytes, const std::string& name, ParticleConfig& out);

  // The built-in picture: a soft white dot, made at run time and kept in the
  // texture cache under kDotTexture.
  static constexpr const char* kDotTexture = "eng:particle-dot";
  static const Texture* dotTexture();

  explicit ParticleSystem(const ParticleConfig& config);
  ~ParticleSystem() override;
  const char* className() const override { return "ParticleSystem"; }

  const ParticleConfig& getConfig() const { return config_; }
  // Replaces the whole set-up (texture included) and starts afresh.
  void setConfig(const ParticleConfig& config);

  // When set, the system removes itself from its parent once its emission time is
  // over and its last particle has died.
  void setAutoRemoveOnFinish(bool on);
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  void setPositionType(PositionType t) { positionType_ = t; }
  PositionType getPositionType() const { return positionType_; }

  // Stops emitting; live particles play out.
  void stopSystem() { active_ = false; }
  // Clears the particles and starts emitting from the beginning.
  void resetSystem();
  bool isActive() const { return active_; }
  size_t getParticleCount() const { return particles_.size(); }
  std::span<const Particle> getParticles() const {
    catchUp();
    return particles_;
  }

  // Commonly tuned settings (the rest through setConfig).
  void setTotalParticles(int n);
  int getTotalParticles() const { return config_.maxParticles; }
  void setDuration(float seconds) { config_.duration = seconds; }
  void setLife(float seconds) { config_.life = seconds; }
  void setLifeVar(float seconds) { config_.lifeVar = seconds; }
  void setEmissionRate(float perSecond) { rate_ = perSecond > 0 ? perSecond : 0; }
  float getEmissionRate() const { return rate_; }
  void setBlendMode(BlendMode b) { config_.blend = b; }
  // False (picture unchanged) when the image cannot be had.
  bool setTexture(const std::string& name);
  const Texture* getTexture() const { return texture_; }

  void update(float dt) override;
  void draw(RenderContext& ctx, const Affine& world, uint8_t opacity) override;

 private:
  void useTexture(const Texture* t);
  void emit(Vec2 origin);
  void advance(Particle& p, float dt) const;
  // Moves every particle by the steps it is behind. A particle's path is only
  // ever looked at when it is drawn or read, and most die unseen headless, so
  // the steps wait until then; each is still taken, in order, with its own dt.
  void catchUp() const;

  // Steps at most this many behind before the particles are moved anyway.
  static constexpr size_t kMaxPendingSteps = 256;

  ParticleConfig config_;
  PositionType positionType_ = PositionType::Free;
  mutable std::vector<Particle> particles_;
  mutable std::vector<float> pendingSteps_;
  const Texture* texture_ = nullptr;
  float rate_ = 0;
  float emitCounter_ = 0;
  float elapsed_ = 0;
  bool active_ = true;
  bool autoRemove_ = false;
};

// The ready-made flower: petals of colour spinning out from the centre in an endless,
// additive burst, drawn with the built-in soft dot (no asset needed). Tune it with the
// setters, e.g. a texture, a lifetime, a particle count and an emission time.
class ParticleFlower : public ParticleSystem {
 public:
  static ParticleFlower* create() { return make<ParticleFlower>(); }
  static ParticleConfig defaults();

  ParticleFlower();
  const char* className() const override { return "ParticleFlower"; }
};

}  // namespace eng
