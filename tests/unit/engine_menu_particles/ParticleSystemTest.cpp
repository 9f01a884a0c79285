/*
 * Checks the particle system from three sides: reading its set-up from plist files, emitting and
 * ageing particles over a counted number of steps, and drawing them as quads. The file tests write
 * a plist to disk and load it back, comparing each result with the written values or with a fresh
 * ParticleConfig. The motion tests build the config in code, put a system in the scene and advance
 * it with steps(), sixty to the second, so the expected counts and positions can be worked out by
 * hand. The drawing tests call record() first and then read the recorded quads. The random
 * generator and the texture cache are shared state, which is why the tests comparing particles
 * seed the generator before each run.
 */
#include "engine/nodes/ParticleSystem.h"

#include <cmath>

#include "engine/core/Random.h"
#include "unit/engine_menu_particles/Support.h"

using namespace eng;
using menu_particles_test::LogCapture;
using menu_particles_test::QuadRecorder;

namespace {

// An XML plist dict from key / value-element pairs.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Keys and values go in unescaped, so each value must already be a whole element such as
  // <integer>5</integer>. That also lets the tests write wrong types and malformed numbers on
  // purpose. An empty list gives a valid dict with no keys.
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
  for (auto& [k, v] : entries) s += "  <key>" + k + "</key>\n  " + v + "\n";
  return s + "</dict>\n</plist>\n";
}
// std::to_string writes six decimals, so 0.05 becomes 0.050000. Values smaller than that would be
// written as zero.
std::string real(float v) { return "<real>" + std::to_string(v) + "</real>"; }

class ParticleTest : public menu_particles_test::EngineTest {
 protected:
  // A still, long-lived particle set-up: only emission is under test.
  static ParticleConfig still(int max, float rate, float life = 100) {
    // Fields not set here keep their defaults. The default life of 100 seconds is far longer than
    // any test using it runs, so no particle dies and the count is simply the number emitted. A
    // rate of -1 asks the system to work the rate out from the particle count and life.
    ParticleConfig c;
    c.maxParticles = max;
    c.emissionRate = rate;
    c.life = life;
    return c;
  }
  ParticleSystem* inScene(const ParticleConfig& c) {
    // The system becomes a child of the shared scene, so a test looping over cases has to remove
    // it again before the next one, or it would go on being stepped beside its successor.
    auto* ps = ParticleSystem::create(c);
    scene_->addChild(ps);
    return ps;
  }
};

TEST_F(ParticleTest, ReadsEveryKeyOfAParticlePlist) {
  writePng("fx/spark.png", 8, 4);
  // The key spellings are uneven and must stay so: startColorVarianceRed puts the channel last,
  // finishColorGreenVariance puts it before Variance, and radialAccelVariance is shortened where
  // tangentialAccelerationVariance is not. Tidying them here would stop testing the names the
  // loader looks up.
  writeFile("fx/ring.plist",
            plist({{"maxParticles", "<integer>42</integer>"},
                   {"duration", real(1.5f)},
                   {"emitterType", "<integer>1</integer>"},
                   {"angle", real(30)},
                   {"angleVariance", real(5)},
                   {"speed", real(70)},
                   {"speedVariance", real(7)},
                   {"particleLifespan", real(2)},
                   {"particleLifespanVariance", real(0.5f)},
                   {"startParticleSize", real(12)},
                   {"startParticleSizeVariance", real(2)},
                   {"finishParticleSize", real(3)},
                   {"finishParticleSizeVariance", real(1)},
                   {"startColorRed", real(0.1f)},
                   {"startColorGreen", real(0.2f)},
                   {"startColorBlue", real(0.3f)},
                   {"startColorAlpha", real(0.4f)},
                   {"startColorVarianceRed", real(0.05f)},
                   {"finishColorAlpha", real(0)},
                   {"finishColorGreenVariance", real(0.25f)},
                   {"sourcePositionx", real(160)},
                   {"sourcePositiony", real(240)},
                   {"sourcePositionVariancex", real(9)},
                   {"sourcePositionVariancey", real(11)},
                   {"gravityx", real(-1)},
                   {"gravityy", real(-98)},
                   {"radialAcceleration", real(13)},
                   {"radialAccelVariance", real(4)},
                   {"tangentialAcceleration", real(-6)},
                   {"tangentialAccelerationVariance", real(2)},
                   {"rotationStart", real(10)},
                   {"rotationStartVariance", real(1)},
                   {"rotationEnd", real(90)},
                   {"rotationEndVariance", real(3)},
                   {"rotatePerSecond", real(45)},
                   {"rotatePerSecondVariance", real(15)},
                   {"maxRadius", real(100)},
                   {"maxRadiusVariance", real(10)},
                   {"minRadius", real(20)},
                   {"minRadiusVariance", real(2)},
                   {"emissionRate", real(21)},
                   {"blendFuncSource", "<integer>770</integer>"},
                   {"blendFuncDestination", "<integer>1</integer>"},
                   {"textureFileName", "<string>spark.png</string>"},
                   {"textureImageData", "<string>H4sIAAAA</string>"}}));
  // Loading into a plain config shows what was parsed before any system uses it. The emitterType
  // of 1 must select Radius mode, and the two blend numbers together must give one BlendMode.
  ParticleConfig c;
  ASSERT_TRUE(ParticleSystem::loadConfig("fx/ring.plist", c));
  EXPECT_EQ(c.maxParticles, 42);
  EXPECT_EQ(c.mode, ParticleConfig::Mode::Radius);
  EXPECT_EQ(c.blend, BlendMode::Additive);
  EXPECT_EQ(c.texture, "fx/spark.png");  // found next to the plist
  // The pairs compare what was read with what was written. maxRadius lands in startRadius and
  // minRadius in endRadius, since a particle travels from the one to the other. Two entries have
  // no key in the file and show that defaults survive: startColorVar.g stays 0 and endColor.r
  // stays 1.
  const std::pair<float, float> numbers[] = {
      {c.duration, 1.5f},        {c.angle, 30},           {c.angleVar, 5},
      {c.speed, 70},             {c.speedVar, 7},         {c.life, 2},
      {c.lifeVar, 0.5f},         {c.startSize, 12},       {c.startSizeVar, 2},
      {c.endSize, 3},            {c.endSizeVar, 1},       {c.startColor.r, 0.1f},
      {c.startColor.g, 0.2f},    {c.startColor.b, 0.3f},  {c.startColor.a, 0.4f},
      {c.startColorVar.r, 0.05f}, {c.startColorVar.g, 0}, {c.endColor.r, 1},
      {c.endColor.a, 0},         {c.endColorVar.g, 0.25f}, {c.sourcePosition.x, 160},
      {c.sourcePosition.y, 240}, {c.posVar.x, 9},         {c.posVar.y, 11},
      {c.gravity.x, -1},         {c.gravity.y, -98},      {c.radialAccel, 13},
      {c.radialAccelVar, 4},     {c.tangentialAccel, -6}, {c.tangentialAccelVar, 2},
      {c.startSpin, 10},         {c.startSpinVar, 1},     {c.endSpin, 90},
      {c.endSpinVar, 3},         {c.rotatePerSecond, 45}, {c.rotatePerSecondVar, 15},
      {c.startRadius, 100},      {c.startRadiusVar, 10},  {c.endRadius, 20},
      {c.endRadiusVar, 2},       {c.emissionRate, 21},
  };
  for (size_t i = 0; i < std::size(numbers); ++i) EXPECT_FLOAT_EQ(numbers[i].first, numbers[i].second) << "entry " << i;

  // Creating from the same file goes one step further than loadConfig: the source position becomes
  // the node's own position, and the texture name is resolved to the cached texture.
  auto* ps = ParticleSystem::create("fx/ring.plist");
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->getPosition(), Vec2(160, 240));
  EXPECT_EQ(ps->getTexture(), TextureCache::instance().get("fx/spark.png"));
  EXPECT_FLOAT_EQ(ps->getEmissionRate(), 21);
}

TEST_F(ParticleTest, DamagedFilesGiveNothingOrDefaults) {
  // Taken from a fresh config rather than written as a number, so changing the default does not
  // break the cases.
  const int dflt = ParticleConfig{}.maxParticles;
  struct Case {
    const char* name;
    std::string content;
    bool readable;
    const char* logged;  // part of a log line expected
    int maxParticles;
  };
  // Damage is treated at two levels. Broken structure or a number that cannot be parsed rejects
  // the whole file, while a well-formed value of the wrong type only leaves its own key at the
  // default. A number inside a string is accepted, spaces included, and 99999999 particles are cut
  // to kMaxParticlesLimit. The file cut to 150 characters ends inside the opening plist tag,
  // before the dict begins.
  const Case cases[] = {
      {"empty file", "", false, "empty", 0},
      {"not xml", "maxParticles = 10", false, "not a plist", 0},
      {"xml but not a plist", "<html><body>hello</body></html>", false, "not a plist", 0},
      {"a plist array", "<plist><array><integer>1</integer></array></plist>", false, "not a plist", 0},
      {"cut short", plist({{"maxParticles", "<integer>5</integer>"}}).substr(0, 150), false, "not a plist", 0},
      {"wrong types",
       plist({{"maxParticles", "<string>lots</string>"},
              {"angle", "<true/>"},
              {"textureFileName", "<integer>3</integer>"},
              {"emitterType", "<integer>7</integer>"}}),
       true, "\"maxParticles\" is not a number", dflt},
      {"a malformed number", plist({{"speed", "<real>fast</real>"}}), false, "not a plist", 0},
      {"numbers written as strings", plist({{"maxParticles", "<string> 7 </string>"}}), true, "", 7},
      {"out of range",
       plist({{"maxParticles", "<integer>99999999</integer>"}, {"emissionRate", "<real>1e30</real>"}}), true,
       "out of range", ParticleConfig::kMaxParticlesLimit},
      {"a dict with no keys", plist({}), true, "", dflt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("p.plist", c.content);
    eng::forgetProblems();  // each content is a damaged file of its own
    LogCapture logs;
    ParticleSystem* ps = ParticleSystem::create("p.plist");
    EXPECT_EQ(ps != nullptr, c.readable);
    // A case with no log text skips this check; it does not demand a silent log.
    if (*c.logged) {
      EXPECT_TRUE(logs.contains(c.logged));
    }
    // Rejected files end here, so the maxParticles of 0 in their cases is never compared.
    if (!ps) continue;
    // None of the readable cases gives a usable angle, speed, life, mode or texture, so all of
    // these must equal the defaults. The unknown emitterType of 7 therefore has to come out as
    // Gravity, and the integer given as a texture name as no texture, which means the dot.
    const ParticleConfig& got = ps->getConfig();
    const ParticleConfig fresh;
    EXPECT_EQ(got.maxParticles, c.maxParticles);
    EXPECT_FLOAT_EQ(got.angle, fresh.angle);
    EXPECT_FLOAT_EQ(got.speed, fresh.speed);
    EXPECT_FLOAT_EQ(got.life, fresh.life);
    EXPECT_EQ(got.mode, ParticleConfig::Mode::Gravity);
    EXPECT_EQ(got.texture, "");
    EXPECT_EQ(ps->getTexture(), ParticleSystem::dotTexture());
    // Still a working system.
    scene_->addChild(ps);
    steps(10);
    EXPECT_GT(ps->getParticleCount(), 0u);
  }
  LogCapture logs;
  EXPECT_EQ(ParticleSystem::create("missing.plist"), nullptr);
  EXPECT_TRUE(logs.contains("missing.plist"));
}

TEST_F(ParticleTest, MissingTextureFallsBackToTheDot) {
  // The named picture is never written, so the load must still succeed, with the missing name in
  // the log.
  writeFile("fx/a.plist", plist({{"textureFileName", "<string>gone.png</string>"}}));
  LogCapture logs;
  auto* ps = ParticleSystem::create("fx/a.plist");
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->getTexture(), ParticleSystem::dotTexture());
  EXPECT_TRUE(logs.contains("gone.png"));
}

TEST_F(ParticleTest, EmissionFollowsRateDurationAndBound) {
  struct Case {
    const char* name;
    ParticleConfig config;
    int steps;
    size_t count;
    bool active;
  };
  // Takes the config by value, so the change stays in the returned copy.
  auto withDuration = [](ParticleConfig c, float d) {
    c.duration = d;
    return c;
  };
  // At 60 steps a second, 30 particles a second for 30 steps gives 15. With no rate given, 20
  // particles over a life of 2 s makes 10 a second. A rate of 600 would emit 200 in 20 steps but
  // stops at 50. A duration of 0.5 s ends after 30 particles. With a life of 0.25 s, births and
  // deaths balance at 15 alive, and the system stays active.
  const Case cases[] = {
      {"one a step at 60 per second", still(500, 60), 45, 45, true},
      {"half a second at 30 per second", still(500, 30), 30, 15, true},
      {"rate from the particle count and life", still(20, -1, 2), 60, 10, true},
      {"bounded by the particle count", still(50, 600), 20, 50, true},
      {"emission stops after its duration", withDuration(still(500, 60), 0.5f), 90, 30, false},
      {"particles die after their life", still(500, 60, 0.25f), 120, 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* ps = inScene(c.config);
    steps(c.steps);
    EXPECT_EQ(ps->getParticleCount(), c.count);
    EXPECT_EQ(ps->isActive(), c.active);
    EXPECT_LE(ps->getParticleCount(), static_cast<size_t>(ps->getTotalParticles()));
    ps->removeFromParent();
  }
}

TEST_F(ParticleTest, AutoRemoveWaitsForTheLastParticle) {
  // Emission lasts 15 steps and each particle lives 30, so the last one dies around step 45. The
  // checks at steps 30 and 60 fall on either side of that.
  ParticleConfig c = still(100, 60, 0.5f);
  c.duration = 0.25f;
  auto* ps = inScene(c);
  // The same set-up without auto-removal: it finishes too but must stay in the scene, which shows
  // that removal comes from the flag and not from finishing.
  auto* keeper = inScene(c);
  ps->setAutoRemoveOnFinish(true);
  // Counted with both systems alive, so one less at the end proves the finished system was
  // destroyed and not merely detached.
  size_t before = Node::liveNodeCount();
  steps(30);  // emission is over, the last particles still live
  EXPECT_FALSE(ps->isActive());
  EXPECT_GT(ps->getParticleCount(), 0u);
  EXPECT_EQ(ps->getParent(), scene_);
  steps(30);
  EXPECT_EQ(scene_->getChildrenCount(), 1u);
  EXPECT_EQ(scene_->getChildren()[0], keeper);
  EXPECT_EQ(Node::liveNodeCount(), before - 1);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
  ParticleConfig c = ParticleFlower::defaults();
  c.posVar = {20, 5};
  c.gravity = {3, -40};
  // Seeding comes before the system is created, so every random draw it makes is covered. The
  // system is removed before returning, so the next run does not share the generator with it.
  auto run = [&](uint64_t seed) {
    Random::seed(seed);
    auto* ps = inScene(c);
    steps(40);
    std::vector<float> out;
    for (auto& p : ps->getParticles()) out.insert(out.end(), {p.pos.x, p.pos.y, p.size, p.color.r});
    ps->removeFromParent();
    return out;
  };
  auto first = run(7);
  // Each particle adds four floats, so this asks for more than 25 particles. Without it, two empty
  // runs would count as equal.
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST_F(ParticleTest, ParticlesReadOnlyNowAndThenMoveAsIfReadEveryStep) {
  // Particles move only when they are drawn or read; those read every step and
  // those read after many (beyond the most steps kept waiting, and across
  // deaths that reshuffle the pool) must end the same to the bit, in both modes.
  ParticleConfig gravity = ParticleFlower::defaults();
  // The spread in position and life makes the runs depend on the random draws, and lives of
  // different length make particles die out of order.
  gravity.posVar = {20, 5};
  gravity.gravity = {3, -40};
  gravity.life = 1.5f;
  gravity.lifeVar = 1;
  ParticleConfig radius = gravity;
  radius.mode = ParticleConfig::Mode::Radius;
  radius.startRadius = 40;
  radius.endRadius = 5;
  radius.rotatePerSecond = 120;
  struct Case {
    const char* name;
    const ParticleConfig& config;
    int steps;
  };
  const Case cases[] = {{"gravity, a second", gravity, 60}, {"gravity, beyond the wait", gravity, 700},
                        {"radius, a second", radius, 60}, {"radius, beyond the wait", radius, 700}};
  // Reading through getParticles() is what brings waiting particles up to date, so calling this
  // has an effect even when the result is dropped.
  auto state = [](const ParticleSystem* ps) {
    std::vector<float> out;
    for (auto& p : ps->getParticles())
      out.insert(out.end(), {p.pos.x, p.pos.y, p.size, p.color.r, p.color.a, p.rotation, p.timeToLive});
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Random::seed(11);
    auto* eager = inScene(c.config);
    for (int i = 0; i < c.steps; ++i) {
      steps(1);
      // The result is thrown away on purpose: the read itself forces the particles to move in
      // every step.
      state(eager);
    }
    const std::vector<float> readEveryStep = state(eager);
    eager->removeFromParent();
    // The same seed again, with the eager system already removed, gives the lazy one exactly the
    // same draws. Leaving both in the scene would mix their use of the generator.
    Random::seed(11);
    auto* lazy = inScene(c.config);
    steps(c.steps);
    EXPECT_GT(readEveryStep.size(), 0u);
    EXPECT_EQ(state(lazy), readEveryStep);
    lazy->removeFromParent();
  }
}

TEST_F(ParticleTest, ParticlesMoveByTheirMode) {
  auto single = [] {
    // With room for one particle and a life of 10 s, the first one emitted fills the system and is
    // still alive at the check, so index 0 is known to be that particle.
    ParticleConfig c = still(1, 60, 10);
    return c;
  };
  // Gravity mode: thrown right at 60 units/s, falling under 120 units/s².
  ParticleConfig thrown = single();
  thrown.angle = 0;
  thrown.speed = 60;
  thrown.gravity = {0, -120};
  // Radius mode: from radius 100 to 0 over its 10 s life, a quarter turn a second.
  ParticleConfig circling = single();
  circling.mode = ParticleConfig::Mode::Radius;
  circling.angle = 0;
  circling.startRadius = 100;
  circling.endRadius = 0;
  circling.rotatePerSecond = 90;

  auto* a = inScene(thrown);
  auto* b = inScene(circling);
  steps(61);  // emitted in the first step, then one second of motion
  ASSERT_EQ(a->getParticleCount(), 1u);
  ASSERT_EQ(b->getParticleCount(), 1u);
  Vec2 pa = a->getParticles()[0].pos, pb = b->getParticles()[0].pos;
  // After one second x is 60·1 = 60 and y is -½·120·1 = -60. Adding gravity step by step can miss
  // the exact curve by about 1 unit, hence the wider margin for y.
  EXPECT_NEAR(pa.x, 60, 0.1);
  EXPECT_NEAR(pa.y, -60, 1.5);  // ½·g·t², give or take the step
  // The radius shrinks by 100/10 = 10 units a second, leaving 90, and the quarter turn takes the
  // particle from the x axis onto the positive y axis.
  EXPECT_NEAR(pb.length(), 90, 0.01);
  EXPECT_NEAR(pb.x, 0, 0.01);
  EXPECT_NEAR(pb.y, 90, 0.01);
}

TEST_F(ParticleTest, FreeParticlesStayWhereEmittedRelativeOnesFollow) {
  record();
  ParticleConfig c = still(1, 60, 10);
  c.startSize = 10;
  // Equal start and end spin keeps the rotation at 90 throughout, so the corner checks do not
  // depend on the particle's age.
  c.startSpin = c.endSpin = 90;
  c.startColor = {1, 0.5f, 0, 1};
  auto* free = inScene(c);
  auto* relative = inScene(c);
  relative->setPositionType(ParticleSystem::PositionType::Relative);
  for (auto* ps : {free, relative}) {
    ps->setPosition(100, 100);
    ps->setScale(2);
  }
  steps(1);
  // Both systems move after the particle is emitted and no step follows, so any difference in the
  // drawn centres comes from the position type alone.
  for (auto* ps : {free, relative}) ps->setPosition(150, 80);
  recorder_.drawTree(scene_);
  ASSERT_EQ(recorder_.quads.size(), 2u);
  const auto& qf = recorder_.quads[0];
  const auto& qr = recorder_.quads[1];
  EXPECT_EQ(QuadRecorder::centre(qf), Vec2(100, 100));
  EXPECT_EQ(QuadRecorder::centre(qr), Vec2(150, 80));
  // A start size of 10 times the scale of 2.
  EXPECT_FLOAT_EQ(QuadRecorder::width(qf), 20);  // the system's scale applies
  // Turned a quarter clockwise: the picture's bottom edge runs downwards.
  EXPECT_NEAR(qf.corners[1].x - qf.corners[0].x, 0, 1e-3);
  EXPECT_LT(qf.corners[1].y, qf.corners[0].y);
  // Half intensity is 127.5 of 255 and is expected to round up to 128.
  EXPECT_EQ(qf.color, (Color4B{255, 128, 0, 255}));
}

TEST_F(ParticleTest, FlowerNeedsNoAssets) {
  record();
  auto* flower = ParticleFlower::create();
  scene_->addChild(flower);
  // find() only looks in the cache, so a match shows that creating the flower put the dot there
  // under its own name.
  EXPECT_EQ(flower->getTexture(), TextureCache::instance().find(ParticleSystem::kDotTexture));
  EXPECT_EQ(flower->getConfig().blend, BlendMode::Additive);
  steps(30);
  size_t n = flower->getParticleCount();
  EXPECT_GT(n, 10u);
  recorder_.drawTree(scene_);
  // One quad for each live particle, with none skipped or drawn twice.
  EXPECT_EQ(recorder_.quads.size(), n);

  // Tuned the way a short burst is: a picture, ten particles, half a second.
  writePng("particle/fire.png", 16, 16);
  auto* burst = ParticleFlower::create();
  ASSERT_TRUE(burst->setTexture("particle/fire.png"));
  // A failed change must leave the earlier picture in place, as the next check confirms.
  EXPECT_FALSE(burst->setTexture("particle/none.png"));
  EXPECT_EQ(burst->getTexture(), TextureCache::instance().get("particle/fire.png"));
  burst->setTotalParticles(10);
  burst->setLife(1);
  burst->setLifeVar(1);
  burst->setDuration(0.5f);
  burst->setAutoRemoveOnFinish(true);
  scene_->addChild(burst);
  // Half a second is 30 steps, and one more lets the end of emission take effect.
  steps(31);
  EXPECT_FALSE(burst->isActive());
  EXPECT_LE(burst->getParticleCount(), 10u);
  // A life of 1 s varied by 1 s reaches at most 2 s, or 120 steps, so one step beyond that
  // outlasts even a particle emitted last.
  steps(121);  // every particle has died: the burst is gone, the endless flower stays
  ASSERT_EQ(scene_->getChildrenCount(), 1u);
  EXPECT_EQ(scene_->getChildren()[0], flower);

  // A new renderer drops every texture; the dot is made again.
  flower->removeFromParent();
  // Removed nodes are destroyed during a step, so this lets the old flower go before its texture
  // is dropped.
  steps(1);
  TextureCache::instance().setRenderer(null_.get());
  EXPECT_EQ(TextureCache::instance().find(ParticleSystem::kDotTexture), nullptr);
  auto* again = ParticleFlower::create();
  EXPECT_NE(again->getTexture(), nullptr);
  EXPECT_EQ(again->getTexture(), TextureCache::instance().find(ParticleSystem::kDotTexture));
}

}  // namespace
