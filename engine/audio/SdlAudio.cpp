// The SDL_mixer back end. Music streams from its file; effects are decoded once and
// kept by name. Every effect gets a fresh id; each mixer channel remembers the id it
// is playing, so stopping an effect that has ended never stops a later one that
// happens to use the same channel.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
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

// The formats sounds come in (the game's own are OGG and MP3), told by their first
// bytes. Only these reach SDL_mixer, so it never guesses one of its many other formats
// (trackers, MIDI, ...) from content.
enum class SoundFormat { Ogg, Mp3, Wav, Refused };

SoundFormat soundFormat(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 4 && std::memcmp(p, "OggS", 4) == 0) return SoundFormat::Ogg;
  if (bytes.size() >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0)
    return SoundFormat::Wav;
  if (bytes.size() >= 3 && std::memcmp(p, "ID3", 3) == 0) return SoundFormat::Mp3;
  if (bytes.size() >= 2 && p[0] == 0xff && (p[1] & 0xe0) == 0xe0) return SoundFormat::Mp3;  // a frame sync
  return SoundFormat::Refused;
}

SDL_RWops* memoryOf(const std::string& bytes) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

constexpr const char* kRefused = "not OGG, MP3 or WAV";

// The mixer is never handed a stream to free: on some failures it would not, so every
// stream is closed here, after the mixer is done with it.
struct Stream {
  SDL_RWops* rw;
  explicit Stream(const std::string& bytes) : rw(memoryOf(bytes)) {}
  ~Stream() {
    if (rw) SDL_RWclose(rw);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
};

// A whole effect, decoded; nullptr for anything but OGG, MP3 or WAV that decodes.
Mix_Chunk* decodeEffect(const std::string& bytes) {
  if (soundFormat(bytes) == SoundFormat::Refused) {
    Mix_SetError("%s", kRefused);
    return nullptr;
  }
  Stream stream(bytes);
  return stream.rw ? Mix_LoadWAV_RW(stream.rw, 0) : nullptr;
}

// Music that streams from its bytes in memory as it plays.
class MemoryMusic {
 public:
  // Nothing (with the mixer's error set) unless the bytes are OGG, MP3 or WAV that opens.
  static std::unique_ptr<MemoryMusic> open(std::string bytes) {
    const SoundFormat format = soundFormat(bytes);
    if (format == SoundFormat::Refused) {
      Mix_SetError("%s", kRefused);
      return nullptr;
    }
    std::unique_ptr<MemoryMusic> m(new MemoryMusic(std::move(bytes)));
    if (!m->stream_.rw) return nullptr;
    const Mix_MusicType type =
        format == SoundFormat::Ogg ? MUS_OGG : format == SoundFormat::Mp3 ? MUS_MP3 : MUS_WAV;
    m->music_ = Mix_LoadMUSType_RW(m->stream_.rw, type, 0);
    if (!m->music_) return nullptr;
    return m;
  }
  ~MemoryMusic() {
    if (music_) Mix_FreeMusic(music_);
  }
  Mix_Music* get() const { return music_; }

 private:
  explicit MemoryMusic(std::string bytes) : bytes_(std::move(bytes)), stream_(bytes_) {}
  std::string bytes_;  // declared before the stream, which reads them
  Stream stream_;
  Mix_Music* music_ = nullptr;  // freed before the stream closes
};

class SdlAudio : public Audio {
 public:
  SdlAudio() : channelIds_(kChannels, 0) { Mix_AllocateChannels(kChannels); }

  ~SdlAudio() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    music_.reset();
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void playMusic(const std::string& file, bool loop) override {
    if (file != musicName_ || !music_) {
      Mix_HaltMusic();
      music_.reset();
      musicName_ = file;
      std::string bytes;
      if (!FileUtils::instance().readFile(file, bytes)) return;
      music_ = MemoryMusic::open(std::move(bytes));
      if (!music_) {
        logProblem("music", file, "Audio: cannot load music \"%s\": %s", file.c_str(), Mix_GetError());
        return;
      }
    }
    if (Mix_PlayMusic(music_->get(), loop ? -1 : 0) != 0)
      logProblem("sound play", file, "Audio: cannot play %s: %s", file.c_str(), Mix_GetError());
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
      logProblem("sound play", file, "Audio: cannot play %s: %s", file.c_str(), Mix_GetError());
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
  // The file's bytes; FileUtils logs why when there are none.
  bool read(const std::string& file, std::string& bytes) {
    if (FileUtils::instance().readFile(file, bytes)) return true;
    failed_.insert(file);
    return false;
  }

  // The cached chunk, or nothing; a file that fails is reported once, not at every play.
  Mix_Chunk* load(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    if (failed_.count(file)) return nullptr;
    std::string bytes;
    if (!read(file, bytes)) return nullptr;
    Mix_Chunk* chunk = decodeEffect(bytes);
    if (!chunk) {
      logProblem("sound", file, "Audio: cannot load \"%s\": %s", file.c_str(), Mix_GetError());
      failed_.insert(file);
      return nullptr;
    }
    chunks_.emplace(file, chunk);
    return chunk;
  }

  std::unique_ptr<MemoryMusic> music_;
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
  if (music) {
    auto m = MemoryMusic::open(bytes);
    return m && Mix_MusicDuration(m->get()) > 0;
  }
  Mix_Chunk* c = decodeEffect(bytes);
  if (!c) return false;
  bool ok = c->alen > 0;
  Mix_FreeChunk(c);
  return ok;
}

}  // namespace eng
