// The engine's per-frame cost on a busy scene: 400 sprites with running actions and
// five particle systems at 480 x 852.
//   engine_bench                 Google Benchmark figures (update, render GL, render software)
//   engine_bench --update-frames N   just N update steps (for callgrind instruction counts)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "engine/actions/Action.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/nodes/Sprite.h"
#include "engine/video/SdlRenderer.h"

#if __has_include("engine/nodes/ParticleSystem.h")
#include "engine/nodes/ParticleSystem.h"
#define HAVE_PARTICLES 1
#endif

namespace {

constexpr int kW = 480, kH = 852;

eng::Image ball(int size, uint32_t argb) {
  eng::Image img;
  img.width = img.height = size;
  img.pixels.assign(static_cast<size_t>(size) * size, 0);
  float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - r, dy = y + 0.5f - r;
      if (dx * dx + dy * dy <= r * r) img.pixels[y * size + x] = argb;
    }
  return img;
}

// Builds the scene on whatever renderer the texture cache uses now.
// Every sprite moves; one in eight also turns and one in four pulses its opacity,
// roughly the mix of a busy play screen (bubbles do not turn). `allTurning` makes
// every sprite turn and fade, the worst case.
void buildScene(bool allTurning = false) {
  auto& d = eng::Director::instance();
  d.reset();
  d.setFrameSize(kW, kH);
  d.setDesignResolution(kW, kH);
  eng::Random::seed(1);
  eng::TextureCache::instance().add("bench/ball.png", ball(40, 0xff3080e0u));
  eng::TextureCache::instance().add("bench/bg.png", ball(8, 0xff104060u));
  auto* scene = eng::Scene::create();
  auto* bg = eng::Sprite::create("bench/bg.png");
  bg->setScale(kH / 8.0f);
  bg->setPosition(kW / 2.0f, kH / 2.0f);
  scene->addChild(bg);
  for (int i = 0; i < 400; ++i) {
    auto* s = eng::Sprite::create("bench/ball.png");
    s->setPosition(static_cast<float>(eng::Random::below(kW)), static_cast<float>(eng::Random::below(kH)));
    s->runAction(eng::repeatForever(eng::sequence(eng::moveBy(1.0f + i % 7 * 0.1f, {30, -20}),
                                                  eng::moveBy(1.0f, {-30, 20}))));
    if (allTurning || i % 8 == 0) s->runAction(eng::repeatForever(eng::rotateBy(2.0f, 360)));
    if (allTurning || i % 4 == 0)
      s->runAction(eng::repeatForever(eng::sequence(eng::fadeTo(0.7f, 120), eng::fadeTo(0.7f, 255))));
    scene->addChild(s, i % 3);
  }
#ifdef HAVE_PARTICLES
  for (int i = 0; i < 5; ++i) {
    // A busy effect: up to 100 live particles each, 500 in all.
    auto* p = eng::ParticleFlower::create();
    if (!p) continue;
    p->setTotalParticles(100);
    p->setEmissionRate(25);
    p->setPosition(80.0f + i * 80, 200.0f + i * 100);
    scene->addChild(p, 5);
  }
#endif
  d.runWithScene(scene);
  for (int i = 0; i < 120; ++i) d.step();  // particles reach a steady state
}

void BM_Update(benchmark::State& state) {
  auto r = eng::createNullRenderer(kW, kH);
  eng::TextureCache::instance().setRenderer(r.get());
  buildScene();
  auto& d = eng::Director::instance();
  for (auto _ : state) {
    d.step();
    d.drawFrame(*r);  // scene traversal with the null renderer
  }
  d.reset();
  eng::TextureCache::instance().setRenderer(nullptr);
}

void renderLoop(benchmark::State& state, eng::Renderer& r, bool allTurning = false) {
  eng::TextureCache::instance().setRenderer(&r);
  buildScene(allTurning);
  auto& d = eng::Director::instance();
  state.SetLabel(eng::rendererName(r));
  for (auto _ : state) {
    d.drawFrame(r);
    // Wait for the GPU (or llvmpipe's threads) to finish, as a presented frame would.
    r.finish();
    state.PauseTiming();
    d.step();
    state.ResumeTiming();
  }
  d.reset();
  eng::TextureCache::instance().setRenderer(nullptr);
}

void BM_RenderAccelerated(benchmark::State& state) {
  SDL_Window* w = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
  if (!w) {
    state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  auto r = eng::createSdlWindowRenderer(w, false);
  if (!r) {
    state.SkipWithError("no renderer");
    SDL_DestroyWindow(w);
    return;
  }
  renderLoop(state, *r);
  r.reset();
  SDL_DestroyWindow(w);
}

void BM_RenderSoftware(benchmark::State& state) {
  auto r = eng::createSoftwareRenderer(kW, kH);
  renderLoop(state, *r);
}

void BM_RenderSoftwareAllTurning(benchmark::State& state) {
  auto r = eng::createSoftwareRenderer(kW, kH);
  renderLoop(state, *r, true);
}

BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderAccelerated)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderSoftware)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderSoftwareAllTurning)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--update-frames") == 0) {
    auto r = eng::createNullRenderer(kW, kH);
    eng::TextureCache::instance().setRenderer(r.get());
    buildScene();
    int n = std::atoi(argv[2]);
    for (int i = 0; i < n; ++i) {
      eng::Director::instance().step();
      eng::Director::instance().drawFrame(*r);
    }
    eng::Director::instance().reset();
    eng::TextureCache::instance().setRenderer(nullptr);
    return 0;
  }
  if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) SDL_Init(0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
