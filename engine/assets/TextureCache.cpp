/*
 * Maps asset names to textures made by the current renderer. get() tries the loaded textures, then
 * a picture the worker has decoded, then the file; an image from either source goes through add()
 * and keep() into the map. Names that fail are remembered until clear() or a successful add.
 * Preloading takes turns: ahead() stores a list, aheadFrameDone() passes its paths to the worker,
 * and useIdleTime() makes textures of the results.
 */
#include "engine/assets/TextureCache.h"

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {

TextureCache& TextureCache::instance() {
  static TextureCache c;
  return c;
}

void TextureCache::setRenderer(Renderer* r) {
  if (r == renderer_) return;
  // Sprite frames hold raw pointers to textures, so they go before the textures they point at.
  SpriteFrameCache::instance().clear();
  clear();
  renderer_ = r;
}

bool TextureCache::unused(const Texture& t) {
  return t.users() == 0 && !SpriteFrameCache::instance().usesTexture(&t);
}

const Texture* TextureCache::get(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.get();
  // Without a renderer the name is not marked as failed, so it can still load once one is set.
  if (!renderer_ || failed_.contains(name)) return nullptr;
  if (preloader_)
    if (std::optional<Image> ready = preloader_->take(name)) return add(name, std::move(*ready));
  std::string bytes;
  if (!FileUtils::instance().readFile(name, bytes)) {  // the file layer logged why
    failed_.insert(name);
    return nullptr;
  }
  Image img;
  if (!decodeImage(bytes, img)) {
    logProblem("image decode", name, "TextureCache: cannot decode \"%s\"", name.c_str());
    failed_.insert(name);
    return nullptr;
  }
  return add(name, std::move(img));
}

const Texture* TextureCache::find(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

const Texture* TextureCache::add(const std::string& name, const Image& image) {
  return renderer_ ? keep(name, renderer_->createTexture(image)) : nullptr;
}

const Texture* TextureCache::add(const std::string& name, Image&& image) {
  return renderer_ ? keep(name, renderer_->createTexture(std::move(image))) : nullptr;
}

const Texture* TextureCache::keep(const std::string& name, std::unique_ptr<Texture> tex) {
  if (!tex) return nullptr;
  const Texture* raw = tex.get();
  failed_.erase(name);
  // A new name gets an empty slot here. An old texture still in use moves to replaced_, so
  // pointers to it stay valid; otherwise the assignment below destroys it.
  auto& slot = textures_[name];
  if (slot && !droppable(*slot)) replaced_.push_back(std::move(slot));
  slot = std::move(tex);
  return raw;
}

void TextureCache::remove(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end() && droppable(*it->second)) textures_.erase(it);
}

void TextureCache::removeUnused() {
  std::erase_if(textures_,
                [this](const auto& entry) { return droppable(*entry.second) && !ahead_.contains(entry.first); });
  std::erase_if(replaced_, [this](const auto& t) { return droppable(*t); });
}

void TextureCache::keepLoaded() {
  // Addresses are stored, not names, so a kept texture survives even after another takes its name.
  for (const auto& entry : textures_) kept_.insert(entry.second.get());
}

void TextureCache::setPreloading(bool on) {
  nextAhead_.reset();
  ahead_.clear();
  if (!on) preloader_.reset();
  else if (!preloader_)
    preloader_ = std::make_unique<Preloader>([](const std::string& path, Image& out) {
      std::string bytes;
      return FileUtils::readPath(path, bytes) == FileUtils::ReadResult::Read && decodeImage(bytes, out);
    });
}

void TextureCache::ahead(const std::vector<std::string>& names) {
  if (!preloader_) return;
  ahead_ = std::set<std::string>(names.begin(), names.end());
  nextAhead_ = names;
}

void TextureCache::aheadFrameDone() {
  if (!preloader_ || !nextAhead_) return;
  // Looking a file up asks the file system several times; for a screen's worth of
  // pictures that is milliseconds, spent here after the frame rather than in it. What
  // the frame loaded since is no longer to be decoded.
  std::vector<Preloader::Wish> wishes;
  for (const std::string& name : *nextAhead_) {
    if (textures_.contains(name) || failed_.contains(name)) continue;
    if (std::optional<std::string> path = FileUtils::instance().fullPath(name)) wishes.push_back({name, *path});
  }
  nextAhead_.reset();
  preloader_->wish(wishes);
}

void TextureCache::useIdleTime(std::chrono::steady_clock::time_point until) {
  if (!preloader_ || !renderer_) return;
  // The time is checked before each picture, so the last texture may finish after the limit.
  while (std::chrono::steady_clock::now() < until) {
    std::optional<std::pair<std::string, Image>> ready = preloader_->takeDecoded();
    if (!ready) return;
    // get() may have loaded the name from its file meanwhile; that texture stays and the decoded
    // copy is dropped.
    if (!textures_.contains(ready->first)) add(ready->first, std::move(ready->second));
  }
}

void TextureCache::clear() {
  if (preloader_) preloader_->clear();
  nextAhead_.reset();
  ahead_.clear();
  failed_.clear();
  // These addresses die with the textures; left here, one could match a new texture allocated at
  // the same place.
  kept_.clear();
  textures_.clear();
  replaced_.clear();
}

}  // namespace eng
