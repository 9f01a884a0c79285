#pragma once
// The audio engine: background music and sound effects, by asset name.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Audio {
 public:
  virtual ~Audio() = default;

  // The engine-wide instance; a silent recording back end until another is installed.
  static Audio& instance();
  static void install(std::unique_ptr<Audio> audio);

  virtual void playMusic(const std::string& file, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual bool isMusicPlaying() const = 0;

  // Returns an id for stopEffect (0 when nothing could be played).
  virtual int playEffect(const std::string& file, bool loop = false) = 0;
  virtual void stopEffect(int id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void preloadEffect(const std::string& file) = 0;
};

// Plays nothing and records every call, for tests and for machines without sound.
class RecordingAudio : public Audio {
 public:
  struct Call {
    std::string op;    // "playMusic", "stopMusic", "pauseMusic", "resumeMusic",
                       // "playEffect", "stopEffect", "stopAllEffects", "preloadEffect"
    std::string file;  // empty where the call has none
    bool loop = false;
    int id = 0;
  };
  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlaying() const override { return musicPlaying_; }
  int playEffect(const std::string& file, bool loop = false) override;
  void stopEffect(int id) override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& file) override;

  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  const std::string& currentMusic() const { return music_; }

 private:
  std::vector<Call> calls_;
  std::string music_;
  bool musicPlaying_ = false;
  int nextId_ = 1;
};

// The SDL_mixer back end; when no sound device can be opened it logs and returns
// a RecordingAudio, so the game runs silent instead of failing. File names resolve
// through FileUtils; a file that cannot be found or decoded is logged once and plays
// nothing (id 0). SDL_mixer is process-wide: keep one back end alive at a time, and
// destroy it (install another) before SDL_Quit.
std::unique_ptr<Audio> createSdlAudio();

// True when the bytes decode as a sound effect (or, with music, as a music track)
// of some length. For the asset check.
bool soundDecodes(const std::string& bytes, bool music);

}  // namespace eng
