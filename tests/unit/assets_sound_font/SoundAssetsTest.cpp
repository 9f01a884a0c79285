// The generated sounds: every file the game plays exists, decodes through SDL_mixer,
// is audible without clipping, and the loops join without a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kAudio = std::string(CORALUNE_TEST_ASSETS) + "/audios/";

const char* const kEffects[] = {
    "click.ogg",        "hit_air.ogg",     "alarm.ogg",        "bomb_explode.ogg",  "hit_bubble.ogg",     "split.ogg",
    "shoot.ogg",        "bumper.ogg",      "nice.ogg",         "good.ogg",          "cool.ogg",           "excellent.ogg",
    "hit_coin.ogg",     "getCoin.ogg",     "combo.ogg",        "fireball_explode.ogg", "light_star.ogg",  "hit_key.ogg",
    "dye.ogg",          "win.ogg",         "lose.ogg",         "hit_wood.ogg",      "hit_stone.ogg",      "hit_iron.ogg",
    "readyGo.ogg",      "fireball_shoot.ogg", "bomb_shoot.ogg", "steel_shoot.ogg",  "fire_burning.ogg",   "fuse_burning.ogg",
    "quick_move.ogg",   "hit_wall.ogg",    "bubble_burst.ogg", "level_click.ogg",   "laser.ogg",          "boss.ogg",
    "thump.ogg",
    "timeUp.ogg",       "timeShow.ogg",
};

class SoundAssets : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  // The effect as the mixer holds it: interleaved 16-bit stereo at 44.1 kHz.
  static std::vector<int16_t> samples(const Mix_Chunk* c) {
    std::vector<int16_t> s(c->alen / sizeof(int16_t));
    std::memcpy(s.data(), c->abuf, s.size() * sizeof(int16_t));
    return s;
  }
};

TEST_F(SoundAssets, EveryEffectDecodesAudibleAndUnclipped) {
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    Mix_Chunk* chunk = Mix_LoadWAV((kAudio + name).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    std::vector<int16_t> s = samples(chunk);
    Mix_FreeChunk(chunk);
    double seconds = double(s.size()) / 2 / kRate;
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 20.0);
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 32768 / 10) << "too quiet";   // above -20 dBFS
    EXPECT_LT(peak, 32767) << "clips";
  }
}

// A loop that ends away from where it starts clicks at every turn: the jump from the
// last sample back to the first must be no bigger than steps inside the sound.
TEST_F(SoundAssets, LoopsJoinWithoutAJump) {
  for (const char* name : {"fire_burning.ogg", "fuse_burning.ogg", "boss.ogg"}) {
    SCOPED_TRACE(name);
    Mix_Chunk* chunk = Mix_LoadWAV((kAudio + name).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    std::vector<int16_t> s = samples(chunk);
    Mix_FreeChunk(chunk);
    ASSERT_GE(s.size(), size_t(2 * kRate));  // at least a second of stereo
    for (size_t ch = 0; ch < 2; ++ch) {
      std::vector<int> steps;
      for (size_t i = ch + 2; i < s.size(); i += 2) steps.push_back(std::abs(s[i] - s[i - 2]));
      std::sort(steps.begin(), steps.end());
      int typicalLarge = steps[steps.size() * 99 / 100];
      int seam = std::abs(s[ch] - s[s.size() - 2 + ch]);
      EXPECT_LE(seam, typicalLarge) << "channel " << ch;
    }
  }
}

TEST_F(SoundAssets, BackgroundMusicIsALongMp3WithItsLengthTag) {
  const std::string path = kAudio + "bg.mp3";
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
  EXPECT_GE(Mix_MusicDuration(music), 30.0);
  Mix_FreeMusic(music);

  // The first frame carries the encoder's tag (delay and padding), which is what makes
  // the loop point exact.
  std::ifstream f(path, std::ios::binary);
  std::string head(4096, '\0');
  f.read(head.data(), std::streamsize(head.size()));
  head.resize(size_t(f.gcount()));
  ASSERT_GE(head.size(), size_t(4));
  EXPECT_EQ(uint8_t(head[0]), 0xFF) << "starts with an MPEG frame, no other tag first";
  EXPECT_EQ(uint8_t(head[1]) & 0xE0, 0xE0);
  bool tagged = head.find("Info") != std::string::npos || head.find("Xing") != std::string::npos;
  EXPECT_TRUE(tagged);
  EXPECT_NE(head.find("LAME"), std::string::npos);
}

}  // namespace
