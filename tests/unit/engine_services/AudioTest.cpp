/*
 * Tests the two audio back ends: RecordingAudio, which only notes its calls, and the SDL one, run
 * on SDL's dummy driver so that no sound device is needed. SdlAudioTest writes a generated tone
 * and a broken file into a temporary asset root, then creates the player; the tests drive it
 * through eng::Audio and ask SDL_mixer directly what is really playing. Further tests cover the
 * fallback to the silent back end and the decoding of damaged files, the latter in child processes
 * with a time limit. Environment, asset folders and log sink are process-wide, so they are put
 * back after use.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <filesystem>
#include <optional>

#include "Bounded.h"
#include "TempDir.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace {

TEST(RecordingAudio, RecordsEveryCallInOrder) {
  eng::RecordingAudio a;
  a.playMusic("audios/bg.mp3", true);
  int first = a.playEffect("audios/click.ogg");
  int second = a.playEffect("audios/fuse.ogg", true);
  a.pauseMusic();
  // Paused music still counts as playing; only stopMusic ends it.
  EXPECT_TRUE(a.isMusicPlaying());
  a.resumeMusic();
  a.stopEffect(second);
  a.preloadEffect("audios/boss.ogg");
  a.stopAllEffects();
  a.stopMusic();
  EXPECT_FALSE(a.isMusicPlaying());
  // The name of the last track stays available after the stop.
  EXPECT_EQ(a.currentMusic(), "audios/bg.mp3");
  EXPECT_NE(first, 0);
  EXPECT_NE(first, second);

  // Each entry is operation, file, loop flag and id, with blanks where a call has no such
  // argument. Questions such as isMusicPlaying are not recorded, so they have no entry here.
  std::vector<eng::RecordingAudio::Call> expected = {
      {"playMusic", "audios/bg.mp3", true, 0},   {"playEffect", "audios/click.ogg", false, first},
      {"playEffect", "audios/fuse.ogg", true, second}, {"pauseMusic", "", false, 0},
      {"resumeMusic", "", false, 0},            {"stopEffect", "", false, second},
      {"preloadEffect", "audios/boss.ogg", false, 0}, {"stopAllEffects", "", false, 0},
      {"stopMusic", "", false, 0},
  };
  ASSERT_EQ(a.calls().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.calls()[i].op, expected[i].op);
    EXPECT_EQ(a.calls()[i].file, expected[i].file);
    EXPECT_EQ(a.calls()[i].loop, expected[i].loop);
    EXPECT_EQ(a.calls()[i].id, expected[i].id);
  }
}

// Half a second of a 440 Hz tone, 16-bit mono PCM.
std::string toneWav() {
  // 22050 / 2 = 11025 samples, which makes 22050 bytes of sound data at two bytes each.
  const int rate = 22050, samples = rate / 2;
  // Both helpers write the lowest byte first, as WAV wants it, whatever the byte order of the
  // machine.
  auto u32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += char(v >> (8 * i)); };
  auto u16 = [](std::string& s, uint16_t v) { s += char(v & 0xff); s += char(v >> 8); };
  std::string w = "RIFF";
  // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the
  // data chunk's header and then the samples, 36 + 22050 = 22086.
  u32(w, 36 + samples * 2);
  w += "WAVEfmt ";
  u32(w, 16);
  u16(w, 1);
  u16(w, 1);
  u32(w, rate);
  u32(w, rate * 2);
  u16(w, 2);
  u16(w, 16);
  w += "data";
  u32(w, samples * 2);
  // Going through int16_t first keeps negative samples as two's complement. The peak of 8000 stays
  // well within the 16-bit range.
  for (int i = 0; i < samples; ++i) u16(w, static_cast<uint16_t>(int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
  return w;
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* d = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    savedDriver_ = d ? d : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& f = eng::FileUtils::instance();
    savedRoot_ = f.assetRoot();
    savedOverlay_ = f.overlay();
    savedPaths_ = f.searchPaths();
    f.setAssetRoot(dir_.path.string());
    f.setOverlay("");
    f.setSearchPaths({});
    svc_test::writeFile(dir_ / "audios/tone.wav", toneWav());
    svc_test::writeFile(dir_ / "audios/broken.wav", "RIFF this is no sound");
    // Comes last: the driver variable has to be set before the audio device is opened.
    audio_ = eng::createSdlAudio();
  }
  void TearDown() override {
    // The player goes first, while the driver and the asset folders are still those it was created
    // with.
    audio_.reset();
    auto& f = eng::FileUtils::instance();
    f.setAssetRoot(savedRoot_);
    f.setOverlay(savedOverlay_);
    f.setSearchPaths(savedPaths_);
    if (savedDriver_.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
  }

  svc_test::TempDir dir_;
  std::string savedDriver_, savedRoot_, savedOverlay_;
  std::vector<std::string> savedPaths_;
  std::unique_ptr<eng::Audio> audio_;
};

TEST_F(SdlAudioTest, PlaysAndStopsEffectsById) {
  // createSdlAudio falls back to a RecordingAudio when no device opens. The mixer checks below
  // would then say nothing about the player, so stop here.
  ASSERT_EQ(dynamic_cast<eng::RecordingAudio*>(audio_.get()), nullptr) << "the dummy driver should open";
  int a = audio_->playEffect("audios/tone.wav", true);
  EXPECT_GT(a, 0);
  // Channel -1 asks for the number of channels playing. The effect loops, so it cannot end by
  // itself before the check.
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio_->stopEffect(a);
  EXPECT_EQ(Mix_Playing(-1), 0);

  // The next effect most likely takes the freed channel: the old id must not stop it.
  int b = audio_->playEffect("audios/tone.wav", true);
  EXPECT_GT(b, 0);
  EXPECT_NE(a, b);
  audio_->stopEffect(a);
  EXPECT_EQ(Mix_Playing(-1), 1);
  int c = audio_->playEffect("audios/tone.wav");
  EXPECT_EQ(Mix_Playing(-1), 2);
  audio_->stopEffect(c);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // With b still looping this makes two effects, so stopAllEffects has more than one channel to
  // silence.
  audio_->playEffect("audios/tone.wav");
  audio_->stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, FilesThatCannotBeLoadedGiveIdZeroAndOneLogLine) {
  ASSERT_EQ(dynamic_cast<eng::RecordingAudio*>(audio_.get()), nullptr);
  std::vector<std::string> lines;
  // The sink writes into a local vector, so the old one has to be back before this test returns.
  auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
  // Three rounds, so that a failure logged on each request would push the line count past the
  // expected one.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(audio_->playEffect("audios/missing.ogg"), 0);
    EXPECT_EQ(audio_->playEffect("audios/broken.wav", true), 0);
    EXPECT_EQ(audio_->playEffect("../outside.wav"), 0);
  }
  // Counting broken.wav once as an effect and once as music, the failures are missing.ogg,
  // broken.wav, ../outside.wav, missing.mp3 and broken.wav again: five. Preloading missing.ogg
  // after the rounds must add no line.
  audio_->preloadEffect("audios/missing.ogg");
  audio_->playMusic("audios/missing.mp3", true);
  audio_->playMusic("audios/broken.wav", true);
  EXPECT_FALSE(audio_->isMusicPlaying());
  // Neither 0, the id of a failed effect, nor a number that was never handed out may disturb
  // anything.
  audio_->stopEffect(0);
  audio_->stopEffect(12345);
  eng::setLogSink(old);
  EXPECT_EQ(Mix_Playing(-1), 0);
  // Each of the five failing names is reported once, however often it is asked for.
  EXPECT_EQ(lines.size(), 5u);
}

TEST_F(SdlAudioTest, MusicLoopsPausesResumesAndStops) {
  ASSERT_EQ(dynamic_cast<eng::RecordingAudio*>(audio_.get()), nullptr);
  audio_->playMusic("audios/tone.wav", true);
  EXPECT_TRUE(audio_->isMusicPlaying());
  audio_->pauseMusic();
  // The mixer is asked as well, since isMusicPlaying answers true whether or not the track is
  // paused.
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_TRUE(audio_->isMusicPlaying());
  audio_->resumeMusic();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  SDL_Delay(700);  // longer than the tone: a looping track keeps going
  EXPECT_TRUE(audio_->isMusicPlaying());
  audio_->stopMusic();
  EXPECT_FALSE(audio_->isMusicPlaying());

  audio_->playMusic("audios/tone.wav", false);
  EXPECT_TRUE(audio_->isMusicPlaying());
  // Polls for up to two seconds until playback has passed 0.2 s. The tone lasts 0.5 s and does not
  // loop, which leaves room to restart it midway; a position below 0.1 afterwards shows that it
  // began anew.
  for (int i = 0; i < 200 && Mix_GetMusicPosition(nullptr) <= 0.2; ++i) SDL_Delay(10);
  EXPECT_GT(Mix_GetMusicPosition(nullptr), 0.2);
  audio_->playMusic("audios/tone.wav", false);  // playing the same track again restarts it
  EXPECT_LT(Mix_GetMusicPosition(nullptr), 0.1);
  // Gives up after about three seconds, so a track that never ends fails the check below instead
  // of hanging the test.
  for (int i = 0; i < 300 && audio_->isMusicPlaying(); ++i) SDL_Delay(10);
  EXPECT_FALSE(audio_->isMusicPlaying());  // played once and ended
}

TEST(SdlAudioFallback, NoSoundDeviceGivesTheSilentBackEndAndOneLogLine) {
  const char* d = std::getenv("SDL_AUDIODRIVER");
  std::string saved = d ? d : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> lines;
  auto old = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
  auto audio = eng::createSdlAudio();
  // Sink and environment are restored before the first ASSERT, which would leave the test at once
  // on failure.
  eng::setLogSink(old);
  if (saved.empty()) unsetenv("SDL_AUDIODRIVER");
  else setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  ASSERT_NE(dynamic_cast<eng::RecordingAudio*>(audio.get()), nullptr);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_GT(audio->playEffect("audios/click.ogg"), 0);  // the game carries on, silent
}

}  // namespace

namespace {

// Damaged sounds of the game's formats are refused or decoded in bounded time, and
// what the mixer opened is closed again (LeakSanitizer checks at the child's exit).
TEST_F(SdlAudioTest, DamagedSoundsAreRefusedInBoundedTimeAndLeakNothing) {
  const std::filesystem::path audios = std::filesystem::path(CORALUNE_TEST_ASSETS) / "audios";
  const std::string ogg = svc_test::readFile((audios / "click.ogg").string());
  const std::string mp3 = svc_test::readFile((audios / "bg.mp3").string());
  // Guards the cuts below: a missing or nearly empty asset would make them meaningless.
  ASSERT_GT(ogg.size(), 100u);
  ASSERT_GT(mp3.size(), 100u);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"an MP3 frame sync and nothing else", std::string(7, '\xff') + "\x0e\x0e\x0e"},
      {"an OGG cut in half", ogg.substr(0, ogg.size() / 2)},
      {"an OGG page header alone", ogg.substr(0, 27)},
      {"an MP3 cut after its first frames", mp3.substr(0, 4096)},
      {"an ID3 tag claiming more than there is", "ID3\x04\x00\x00\x7f\x7f\x7f\x7f"},
      {"a tracker module", "Extended Module: x"},
      {"a WAV header alone", "RIFF\x24\x00\x00\x00WAVEfmt "},
  };
  for (const auto& [what, bytes] : cases) {
    // Each case decodes in its own child. A crash or the 20 second alarm ends that child by a
    // signal, which exitWithin reports as no status, so the other cases still run.
    auto status = svc_test::exitWithin(20, [&] {
      (void)eng::soundDecodes(bytes, false);
      (void)eng::soundDecodes(bytes, true);
#if defined(__SANITIZE_ADDRESS__)
      // The child leaves through _exit, which skips the handlers of a normal exit, so leaks have
      // to be asked for here. A leak turns the status into 1.
      if (__lsan_do_recoverable_leak_check() != 0) return 1;
#endif
      return 0;
    });
    EXPECT_EQ(status, std::optional<int>(0)) << what << ": did not finish, or crashed";
  }
  // The cases above only had to finish; these three check the answer itself, with whole files as
  // the counterpart.
  EXPECT_FALSE(eng::soundDecodes("Extended Module: x", true));
  EXPECT_TRUE(eng::soundDecodes(ogg, false));
  EXPECT_TRUE(eng::soundDecodes(mp3, true));
}

}  // namespace
