#include "engine/assets/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// The checks shared by asset names and search-path entries. Names are split on '/'
// only; a backslash is refused outright, since on some systems it is a separator
// too and "..\\x" would climb out there.
bool isSafeRelative(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return false;
  if (name.find('\\') != std::string_view::npos) return false;
  if (!name.empty() && name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool isRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

FileUtils& FileUtils::instance() {
  static FileUtils f;
  return f;
}

void FileUtils::setAssetRoot(std::string dir) { root_ = std::move(dir); }
void FileUtils::setOverlay(std::string dir) { overlay_ = std::move(dir); }

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
  searchPaths_.clear();
  for (auto& p : paths) {
    if (isSafeRelative(p)) {
      searchPaths_.push_back(std::move(p));
    } else {
      log("FileUtils: refused search path \"%s\"", p.c_str());
    }
  }
}

bool FileUtils::isSafeName(const std::string& name) { return !name.empty() && isSafeRelative(name); }

std::optional<std::string> FileUtils::fullPath(const std::string& name) const {
  if (!isSafeName(name)) {
    log("FileUtils: refused asset name \"%s\"", name.c_str());
    return std::nullopt;
  }
  for (const std::string* base : {&overlay_, &root_}) {
    if (base->empty()) continue;
    bool triedItself = false;
    for (const auto& sub : searchPaths_) {
      triedItself = triedItself || sub.empty();
      fs::path candidate = sub.empty() ? fs::path(*base) / name : fs::path(*base) / sub / name;
      if (isRegularFile(candidate)) return candidate.string();
    }
    if (!triedItself) {
      fs::path candidate = fs::path(*base) / name;
      if (isRegularFile(candidate)) return candidate.string();
    }
  }
  return std::nullopt;
}

bool FileUtils::readFile(const std::string& name, std::string& out) const {
  auto path = fullPath(name);
  if (!path) {
    if (isSafeName(name)) log("FileUtils: no asset \"%s\"", name.c_str());
    return false;
  }
  std::FILE* f = std::fopen(path->c_str(), "rb");
  if (!f) {
    log("FileUtils: cannot open %s: %s", path->c_str(), std::strerror(errno));
    return false;
  }
  std::string data;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    log("FileUtils: reading %s failed", path->c_str());
    return false;
  }
  out = std::move(data);
  return true;
}

std::optional<std::string> FileUtils::readFile(const std::string& name) const {
  std::string out;
  if (!readFile(name, out)) return std::nullopt;
  return out;
}

}  // namespace eng
