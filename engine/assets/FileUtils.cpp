#include "engine/assets/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

FileUtils& FileUtils::instance() {
  static FileUtils f;
  return f;
}

void FileUtils::setAssetRoot(std::string dir) { root_ = std::move(dir); }
void FileUtils::setOverlay(std::string dir) { overlay_ = std::move(dir); }
void FileUtils::setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }

bool FileUtils::isSafeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  if (name[0] == '/' || name[0] == '\\') return false;
  fs::path p(name);
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<std::string> FileUtils::fullPath(const std::string& name) const {
  if (!isSafeName(name)) {
    log("FileUtils: refused asset name \"%s\"", name.c_str());
    return std::nullopt;
  }
  for (const std::string* base : {&overlay_, &root_}) {
    if (base->empty()) continue;
    for (const auto& sub : searchPaths_) {
      if (!isSafeName(sub)) continue;
      fs::path candidate = fs::path(*base) / sub / name;
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    fs::path candidate = fs::path(*base) / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

bool FileUtils::readFile(const std::string& name, std::string& out) const {
  auto path = fullPath(name);
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    log("FileUtils: cannot read %s", path->c_str());
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::optional<std::string> FileUtils::readFile(const std::string& name) const {
  std::string out;
  if (!readFile(name, out)) return std::nullopt;
  return out;
}

}  // namespace eng
