#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"

namespace eng {

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache c;
  return c;
}

bool SpriteFrameCache::addSheet(const std::string& plistName) {
  std::string tex = plistName;
  if (auto dot = tex.rfind('.'); dot != std::string::npos) tex.resize(dot);
  return addSheet(plistName, tex + ".png");
}

bool SpriteFrameCache::addSheet(const std::string& plistName, const std::string& textureName) {
  log("SpriteFrameCache: sheets are not readable yet (%s, %s)", plistName.c_str(), textureName.c_str());
  return false;
}

void SpriteFrameCache::removeSheet(const std::string& plistName) {
  auto it = sheets_.find(plistName);
  if (it == sheets_.end()) return;
  for (auto& name : it->second) frames_.erase(name);
  sheets_.erase(it);
}

void SpriteFrameCache::addFrame(const std::string& name, const SpriteFrame& frame) { frames_[name] = frame; }

const SpriteFrame* SpriteFrameCache::get(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : &it->second;
}

bool SpriteFrameCache::usesTexture(const Texture* t) const {
  for (auto& [name, f] : frames_)
    if (f.texture == t) return true;
  return false;
}

void SpriteFrameCache::clear() {
  frames_.clear();
  sheets_.clear();
}

}  // namespace eng
