/*
 * Holds the one engine-wide back end and implements the recording one, which lists its play, stop
 * and preload calls in order and tracks the music state instead of making sound.
 */
#include "engine/audio/Audio.h"

namespace eng {
namespace {
std::unique_ptr<Audio>& current() {
  static std::unique_ptr<Audio> a = std::make_unique<RecordingAudio>();
  return a;
}
}  // namespace

Audio& Audio::instance() { return *current(); }
void Audio::install(std::unique_ptr<Audio> audio) {
  // Null is ignored, so instance() always has an object to return. Installing destroys the
  // previous back end, so references to it must not be kept.
  if (audio) current() = std::move(audio);
}

void RecordingAudio::playMusic(const std::string& file, bool loop) {
  calls_.push_back({"playMusic", file, loop, 0});
  music_ = file;
  musicPlaying_ = true;
}
void RecordingAudio::stopMusic() {
  calls_.push_back({"stopMusic", "", false, 0});
  musicPlaying_ = false;
}
void RecordingAudio::pauseMusic() { calls_.push_back({"pauseMusic", "", false, 0}); }
void RecordingAudio::resumeMusic() { calls_.push_back({"resumeMusic", "", false, 0}); }
int RecordingAudio::playEffect(const std::string& file, bool loop) {
  // Ids start at 1, which leaves 0 free to mean that nothing played.
  int id = nextId_++;
  calls_.push_back({"playEffect", file, loop, id});
  return id;
}
void RecordingAudio::stopEffect(int id) { calls_.push_back({"stopEffect", "", false, id}); }
void RecordingAudio::stopAllEffects() { calls_.push_back({"stopAllEffects", "", false, 0}); }
void RecordingAudio::preloadEffect(const std::string& file) {
  calls_.push_back({"preloadEffect", file, false, 0});
}

}  // namespace eng
