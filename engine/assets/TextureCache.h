#pragma once
// Textures by asset name, and sprite frames (named pieces of atlas textures).
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Preloader.h"
#include "engine/core/Geometry.h"
#include "engine/video/Renderer.h"

namespace eng {

// A named piece of a texture: what a sprite shows.
struct SpriteFrame {
  const Texture* texture = nullptr;
  Rect rect;               // in texture pixels (origin top-left), unrotated size
  bool rotated = false;    // stored turned 90° clockwise in the atlas
  Vec2 offset;             // of the trimmed rect's centre from the source's centre
  Size sourceSize;         // size before trimming
};

// The frame that shows all of a texture, untrimmed.
inline SpriteFrame wholeFrame(const Texture* t) {
  SpriteFrame f;
  f.texture = t;
  f.rect = {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  f.sourceSize = f.rect.size;
  return f;
}

class TextureCache {
 public:
  static TextureCache& instance();

  // The renderer that makes textures; switching it drops every texture.
  void setRenderer(Renderer* renderer);
  Renderer* renderer() const { return renderer_; }

  // Loads once and keeps it; nullptr (and a log line) when missing or damaged. A name
  // that failed is not read again until the cache is cleared (or a texture is added
  // under it): a missing picture asked for every frame costs one read.
  const Texture* get(const std::string& name);
  // The texture registered under a name, without trying to load it.
  const Texture* find(const std::string& name) const;
  // Registers a texture made at run time under a name. A texture it replaces stays
  // alive for the nodes and frames still showing it, until removeUnused finds it unused.
  const Texture* add(const std::string& name, const Image& image);
  const Texture* add(const std::string& name, Image&& image);
  void remove(const std::string& name);
  // Drops the textures that no node shows and no sprite frame refers to, but for
  // those named in ahead().
  void removeUnused();
  // Keeps every texture loaded so far until the cache is cleared, shown or not:
  // a process that loads once and then forks hands its children a full cache.
  void keepLoaded();
  void clear();
  size_t size() const { return textures_.size(); }

  // With a window, pictures the game will want soon are decoded ahead on a worker
  // thread (see Preloader). Off (headless, where nothing waits for a frame) ahead()
  // does nothing.
  void setPreloading(bool on);
  bool preloading() const { return preloader_ != nullptr; }
  // The pictures the screens that may come next show, most urgent first: kept by
  // removeUnused when already loaded, and decoded ahead from the end of the frame on
  // (aheadFrameDone), so neither finding their files nor the worker holds up the frame
  // that is building a screen. Replaces the last list. Names that are missing are left
  // for get() to report.
  void ahead(const std::vector<std::string>& names);
  // The host has shown a frame: the latest list's files are found and the worker
  // starts on them.
  void aheadFrameDone();
  // The host has time to spare until `until`: textures are made of the pictures the
  // worker has decoded, one after another while the time lasts, so that the frame that
  // shows them need not. A picture whose decoding failed is left to get().
  void useIdleTime(std::chrono::steady_clock::time_point until);
  // Pictures decoded ahead and not yet asked for.
  size_t preloadedCount() const { return preloader_ ? preloader_->decodedCount() : 0; }

 private:
  static bool unused(const Texture& t);
  const Texture* keep(const std::string& name, std::unique_ptr<Texture> tex);
  bool droppable(const Texture& t) const { return unused(t) && !kept_.contains(&t); }
  Renderer* renderer_ = nullptr;
  std::unique_ptr<Preloader> preloader_;
  std::set<std::string> ahead_;
  std::optional<std::vector<std::string>> nextAhead_;  // for the end of the frame
  std::set<const Texture*> kept_;
  std::map<std::string, std::unique_ptr<Texture>> textures_;
  std::set<std::string, std::less<>> failed_;  // names whose file was missing or damaged
  std::vector<std::unique_ptr<Texture>> replaced_;  // still shown, no longer found by name
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  // Reads a sheet (plist) and its atlas; false when the sheet or atlas cannot be read.
  bool addSheet(const std::string& plistName);
  bool addSheet(const std::string& plistName, const std::string& textureName);
  // Removes the frames a sheet added.
  void removeSheet(const std::string& plistName);
  void addFrame(const std::string& name, const SpriteFrame& frame);
  const SpriteFrame* get(const std::string& name) const;
  bool usesTexture(const Texture* t) const;
  void clear();

 private:
  std::map<std::string, SpriteFrame> frames_;
  std::map<std::string, std::vector<std::string>> sheets_;
};

}  // namespace eng
