/*
 * Keeps sprite frames by name, each pointing at the texture of its sheet. addSheet loads and
 * parses the plist, settles on a texture name, gets that texture from TextureCache and files the
 * frames; sheets_ remembers which names a sheet brought, so that removeSheet can take them out
 * again.
 */
#include "engine/assets/Plist.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"

namespace eng {

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache c;
  return c;
}

namespace {
std::string folderOf(const std::string& name) {
  auto slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}
}  // namespace

bool SpriteFrameCache::addSheet(const std::string& plistName) { return addSheet(plistName, ""); }

bool SpriteFrameCache::addSheet(const std::string& plistName, const std::string& textureName) {
  // A sheet already loaded is left as it is, even if another texture is named this time.
  if (sheets_.count(plistName)) return true;
  auto root = loadPlist(plistName);
  if (!root) return false;
  auto sheet = parseSpriteSheet(*root);
  if (!sheet) {
    logProblem("sprite sheet", plistName, "SpriteFrameCache: \"%s\" is not a sprite sheet", plistName.c_str());
    return false;
  }
  std::string tex = textureName;
  // The sheet names its texture relative to itself: "ui/menu.plist" with "menu.png" gives
  // "ui/menu.png". A name passed by the caller is used unchanged.
  if (tex.empty() && !sheet->textureFileName.empty()) tex = folderOf(plistName) + sheet->textureFileName;
  if (tex.empty()) {
    tex = plistName;
    if (auto dot = tex.rfind('.'); dot != std::string::npos) tex.resize(dot);
    tex += ".png";
  }
  const Texture* t = TextureCache::instance().get(tex);
  // Nothing has been stored yet, so a later call tries again.
  if (!t) return false;
  auto& names = sheets_[plistName];
  for (const auto& f : sheet->frames) {
    SpriteFrame frame;
    frame.texture = t;
    frame.rect = f.rect;
    frame.rotated = f.rotated;
    frame.offset = f.offset;
    frame.sourceSize = f.sourceSize;
    frames_[f.name] = frame;
    names.push_back(f.name);
  }
  return true;
}

void SpriteFrameCache::removeSheet(const std::string& plistName) {
  auto it = sheets_.find(plistName);
  if (it == sheets_.end()) return;
  for (auto& name : it->second) frames_.erase(name);
  sheets_.erase(it);
}

void SpriteFrameCache::addFrame(const std::string& name, const SpriteFrame& frame) { frames_[name] = frame; }

// The pointer leads into the cache and is no longer valid once the frame is removed.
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
