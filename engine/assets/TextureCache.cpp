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
  SpriteFrameCache::instance().clear();
  textures_.clear();
  renderer_ = r;
}

const Texture* TextureCache::get(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.get();
  if (!renderer_) return nullptr;
  std::string bytes;
  if (!FileUtils::instance().readFile(name, bytes)) return nullptr;  // the file layer logged why
  Image img;
  if (!decodeImage(bytes, img)) {
    log("TextureCache: cannot decode \"%s\"", name.c_str());
    return nullptr;
  }
  return add(name, img);
}

const Texture* TextureCache::find(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

const Texture* TextureCache::add(const std::string& name, const Image& image) {
  if (!renderer_) return nullptr;
  auto tex = renderer_->createTexture(image);
  if (!tex) return nullptr;
  const Texture* raw = tex.get();
  textures_[name] = std::move(tex);
  return raw;
}

void TextureCache::remove(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end() && it->second->users() == 0 && !SpriteFrameCache::instance().usesTexture(it->second.get()))
    textures_.erase(it);
}

void TextureCache::removeUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second->users() == 0 && !SpriteFrameCache::instance().usesTexture(it->second.get()))
      it = textures_.erase(it);
    else
      ++it;
  }
}

void TextureCache::clear() { textures_.clear(); }

}  // namespace eng
