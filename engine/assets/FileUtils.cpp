#include "engine/assets/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

// A regular file (after links) whose real path lies inside the base folder's real path.
// `rel` (safe: no "..") leads from the folder to the file.
bool isFileInside(const fs::path& base, const fs::path& rel, const fs::path& realBase) {
  std::error_code ec;
  const fs::path candidate = base / rel;
  if (!fs::is_regular_file(candidate, ec)) return false;
  // Without a link below the folder the file is inside it; only links need resolving.
  bool linked = false;
  fs::path step = base;
  for (const fs::path& part : rel) {
    step /= part;
    if (!fs::exists(fs::symlink_status(step, ec)) || fs::is_symlink(fs::symlink_status(step, ec))) {
      linked = true;
      break;
    }
  }
  if (!linked) return true;
  fs::path real = fs::canonical(candidate, ec);
  if (ec) return false;
  auto [b, r] = std::mismatch(realBase.begin(), realBase.end(), real.begin(), real.end());
  if (b == realBase.end()) return true;
  logProblem("asset outside", candidate.string(), "FileUtils: refused %s: it leads out of %s", candidate.c_str(), realBase.c_str());
  return false;
}

}  // namespace

FileUtils& FileUtils::instance() {
  static FileUtils f;
  return f;
}

void FileUtils::setAssetRoot(std::string dir) {
  root_ = std::move(dir);
  lookedUp_.clear();
}
void FileUtils::setOverlay(std::string dir) {
  overlay_ = std::move(dir);
  lookedUp_.clear();
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
  lookedUp_.clear();
  searchPaths_.clear();
  for (auto& p : paths) {
    if (isSafeRelative(p)) {
      searchPaths_.push_back(std::move(p));
    } else {
      log("FileUtils: refused search path \"%s\"", p.c_str());
    }
  }
}

const std::string* FileUtils::realFolder(const std::string& dir, RealFolder& known) {
  if (known.dir == dir && !known.real.empty()) return &known.real;
  std::error_code ec;
  fs::path real = fs::canonical(dir, ec);
  if (ec) return nullptr;  // not there (yet): tried again next time
  known = {dir, real.string()};
  return &known.real;
}

bool FileUtils::isSafeName(const std::string& name) { return !name.empty() && isSafeRelative(name); }

std::optional<std::string> FileUtils::fullPath(const std::string& name) const {
  if (!isSafeName(name)) {
    logProblem("asset name", name, "FileUtils: refused asset name \"%s\"", name.c_str());
    return std::nullopt;
  }
  if (!frozen_) return lookUp(name);
  // Each lookup costs a system call or more per folder tried, and effects ask
  // for their file by the dozen.
  auto it = lookedUp_.find(name);
  if (it == lookedUp_.end()) it = lookedUp_.emplace(name, lookUp(name)).first;
  return it->second;
}

std::optional<std::string> FileUtils::lookUp(const std::string& name) const {
  for (auto [base, known] : {std::pair{&overlay_, &realOverlay_}, std::pair{&root_, &realRoot_}}) {
    if (base->empty()) continue;
    const std::string* real = realFolder(*base, *known);
    if (!real) continue;
    const fs::path realBase = *real;
    bool triedItself = false;
    for (const auto& sub : searchPaths_) {
      triedItself = triedItself || sub.empty();
      fs::path rel = sub.empty() ? fs::path(name) : fs::path(sub) / name;
      if (isFileInside(*base, rel, realBase)) return (fs::path(*base) / rel).string();
    }
    if (!triedItself && isFileInside(*base, name, realBase)) return (fs::path(*base) / name).string();
  }
  return std::nullopt;
}

FileUtils::ReadResult FileUtils::readPath(const std::string& path, std::string& out) {
  // Non-blocking, in case something other than the regular file just checked took its
  // place: a FIFO must not stall the game. The size is checked on what was opened.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return ReadResult::CannotOpen;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    return ReadResult::Refused;
  }
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  bool failed = false;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    data.append(buf, static_cast<size_t>(n));
    if (data.size() > kMaxFileBytes) failed = true;  // it grew while being read
    if (failed) break;
  }
  ::close(fd);
  if (failed) return ReadResult::Failed;
  out = std::move(data);
  return ReadResult::Read;
}

bool FileUtils::readFile(const std::string& name, std::string& out) const {
  auto path = fullPath(name);
  if (!path) {
    if (isSafeName(name)) logProblem("asset missing", name, "FileUtils: no asset \"%s\"", name.c_str());
    return false;
  }
  switch (readPath(*path, out)) {
    case ReadResult::Read: return true;
    case ReadResult::CannotOpen:
      logProblem("asset read", *path, "FileUtils: cannot open %s: %s", path->c_str(), std::strerror(errno));
      break;
    case ReadResult::Refused:
      logProblem("asset read", *path, "FileUtils: refused %s: not a regular file of at most %zu bytes", path->c_str(), kMaxFileBytes);
      break;
    case ReadResult::Failed: logProblem("asset read", *path, "FileUtils: reading %s failed", path->c_str()); break;
  }
  return false;
}

std::optional<std::string> FileUtils::readFile(const std::string& name) const {
  std::string out;
  if (!readFile(name, out)) return std::nullopt;
  return out;
}

}  // namespace eng
