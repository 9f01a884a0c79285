// The SDL_mixer back end. Music streams from its file; effects are decoded once and
// kept by name. Every effect gets a fresh id; each mixer channel remembers the id it
// is playing, so stopping an effect that has ended never stops a later one that
// happens to use the same channel.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr int kChannels = 32;

class SdlAudio : public Audio {
 public:
  SdlAudio() : channelIds_(kChannels, 0) { Mix_AllocateChannels(kChannels); }

  ~SdlAudio() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void playMusic(const std::string& file, bool loop) override {
    if (file != musicName_ || !music_) {
      Mix_HaltMusic();
      if (music_) Mix_FreeMusic(music_);
      music_ = nullptr;
      musicName_ = file;
      auto path = resolve(file);
      if (!path) return;
      music_ = Mix_LoadMUS(path->c_str());
      if (!music_) {
        log("Audio: cannot load music %s: %s", path->c_str(), Mix_GetError());
        return;
      }
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) log("Audio: cannot play %s: %s", file.c_str(), Mix_GetError());
  }
  void stopMusic() override { Mix_HaltMusic(); }
  void pauseMusic() override { Mix_PauseMusic(); }
  void resumeMusic() override { Mix_ResumeMusic(); }
  // Paused music still counts as playing, as it does for the recording back end.
  bool isMusicPlaying() const override { return Mix_PlayingMusic() != 0; }

  int playEffect(const std::string& file, bool loop) override {
    Mix_Chunk* chunk = load(file);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
      log("Audio: cannot play %s: %s", file.c_str(), Mix_GetError());
      return 0;
    }
    int id = nextId_++;
    channelIds_[channel] = id;
    return id;
  }
  void stopEffect(int id) override {
    if (id <= 0) return;
    for (int c = 0; c < kChannels; ++c)
      if (channelIds_[c] == id) {
        Mix_HaltChannel(c);
        channelIds_[c] = 0;
      }
  }
  void stopAllEffects() override {
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
  }
  void preloadEffect(const std::string& file) override { load(file); }

 private:
  std::optional<std::string> resolve(const std::string& file) {
    auto path = FileUtils::instance().fullPath(file);
    // A refused name was logged by FileUtils already.
    if (!path && failed_.insert(file).second && FileUtils::isSafeName(file))
      log("Audio: no sound file \"%s\"", file.c_str());
    return path;
  }

  // The cached chunk, or nothing; a file that fails is reported once, not at every play.
  Mix_Chunk* load(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    if (failed_.count(file)) return nullptr;
    auto path = resolve(file);
    if (!path) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path->c_str());
    if (!chunk) {
      log("Audio: cannot load %s: %s", path->c_str(), Mix_GetError());
      failed_.insert(file);
      return nullptr;
    }
    chunks_.emplace(file, chunk);
    return chunk;
  }

  Mix_Music* music_ = nullptr;
  std::string musicName_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_set<std::string> failed_;
  std::vector<int> channelIds_;
  int nextId_ = 1;
};

}  // namespace

std::unique_ptr<Audio> createSdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("Audio: no audio (%s); running silent", SDL_GetError());
    return std::make_unique<RecordingAudio>();
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("Audio: cannot open a sound device (%s); running silent", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<RecordingAudio>();
  }
  return std::make_unique<SdlAudio>();
}

}  // namespace eng

namespace eng {

bool soundDecodes(const std::string& bytes, bool music) {
  if (bytes.empty()) return false;
  // Decoding needs an open mixer; with no device, the dummy driver serves.
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels)) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  if (music) {
    Mix_Music* m = Mix_LoadMUS_RW(rw, 1);
    if (!m) return false;
    bool ok = Mix_MusicDuration(m) > 0;
    Mix_FreeMusic(m);
    return ok;
  }
  Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
  if (!c) return false;
  bool ok = c->alen > 0;
  Mix_FreeChunk(c);
  return ok;
}

}  // namespace eng
