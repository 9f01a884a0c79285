#include "engine/storage/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

// The file is text, one entry a line:
//   coralune-settings 1
//   i <key> <decimal>      b <key> 0|1      s <key> <text>
//   end <checksum>
// Keys and texts escape every byte up to the space, DEL and the backslash as \xHH, so an
// entry is always one line with exactly two single-space separators. The checksum
// (64-bit FNV-1a, 16 hex digits) covers every byte before the "end" line, and nothing
// may follow that line: a truncated or altered file does not parse.
namespace {

constexpr std::string_view kHeader = "coralune-settings 1\n";
constexpr std::string_view kEnd = "end ";
constexpr char kHex[] = "0123456789abcdef";

uint64_t checksum(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::string checksumText(uint64_t h) {
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, h >>= 4) s[i] = kHex[h & 15];
  return s;
}

void appendEscaped(std::string& out, std::string_view s) {
  for (unsigned char c : s) {
    if (c <= ' ' || c == 0x7f || c == '\\') {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (i + 3 >= s.size()) return std::nullopt;
    if (s[i + 1] != 'x') return std::nullopt;
    int hi = hexDigit(s[i + 2]), lo = hexDigit(s[i + 3]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 3;
  }
  return out;
}

std::optional<Settings::Value> parseValue(char type, std::string_view text) {
  switch (type) {
    case 'i': {
      int v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
      return Settings::Value(v);
    }
    case 'b':
      if (text == "0") return Settings::Value(false);
      if (text == "1") return Settings::Value(true);
      return std::nullopt;
    case 's':
      if (auto s = unescape(text)) return Settings::Value(std::move(*s));
      return std::nullopt;
  }
  return std::nullopt;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Temporary file, renamed over the old one: from the moment this returns, a killed
// process leaves the new file. Making it survive a power loss too (syncing the file
// and its folder to disk) is left to the writer thread, so no frame waits for a disk.
bool writeAtomically(const std::string& path, const std::string& text) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logProblem("settings write", path, "Settings: cannot create %s: %s", tmp.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, text);
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    logProblem("settings write", path, "Settings: writing %s failed: %s", path.c_str(), std::strerror(err));
    ::unlink(tmp.c_str());
  }
  return ok;
}

void syncToDisk(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  std::string folder = fs::path(path).parent_path().string();
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

enum class ReadResult { Ok, Missing, Failed, NotAFile, TooLarge };

// Opened without blocking, so a FIFO in the file's place cannot stall start-up; what
// was opened must be a regular file no larger than the cap (a link to /dev/zero is not).
ReadResult readWhole(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    log("Settings: cannot open %s: %s", path.c_str(), std::strerror(errno));
    return ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::NotAFile;
  }
  if (static_cast<uint64_t>(st.st_size) > Settings::kMaxFileBytes) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      log("Settings: reading %s failed: %s", path.c_str(), std::strerror(errno));
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > Settings::kMaxFileBytes) {  // it grew while being read
      ::close(fd);
      return ReadResult::TooLarge;
    }
  }
  ::close(fd);
  return ReadResult::Ok;
}

}  // namespace

std::string Settings::serialize(const Values& values) {
  std::string out(kHeader);
  for (const auto& [key, value] : values) {
    if (auto* i = std::get_if<int>(&value)) {
      out += "i ";
      appendEscaped(out, key);
      out += ' ';
      out += std::to_string(*i);
    } else if (auto* b = std::get_if<bool>(&value)) {
      out += "b ";
      appendEscaped(out, key);
      out += *b ? " 1" : " 0";
    } else {
      out += "s ";
      appendEscaped(out, key);
      out += ' ';
      appendEscaped(out, std::get<std::string>(value));
    }
    out += '\n';
  }
  uint64_t sum = checksum(out);
  out += kEnd;
  out += checksumText(sum);
  out += '\n';
  return out;
}

std::optional<Settings::Values> Settings::parse(std::string_view text) {
  if (text.substr(0, kHeader.size()) != kHeader) return std::nullopt;
  Values values;
  size_t pos = kHeader.size();
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(pos, eol - pos);
    if (line.substr(0, kEnd.size()) == kEnd) {
      if (eol + 1 != text.size()) return std::nullopt;
      if (line.substr(kEnd.size()) != checksumText(checksum(text.substr(0, pos)))) return std::nullopt;
      return values;
    }
    if (line.size() < 3 || line[1] != ' ') return std::nullopt;
    size_t keyEnd = line.find(' ', 2);
    if (keyEnd == std::string_view::npos) return std::nullopt;
    auto key = unescape(line.substr(2, keyEnd - 2));
    auto value = parseValue(line[0], line.substr(keyEnd + 1));
    if (!key || !value) return std::nullopt;
    if (!values.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
    pos = eol + 1;
  }
  return std::nullopt;  // no "end" line: the file was cut short
}

Settings& Settings::instance() {
  // The log must outlive the store, whose writer may still report while the store is
  // destroyed at exit; statics die in reverse order of creation, so touch it first.
  static bool logFirst = (setLogSink(setLogSink(nullptr)), true);
  (void)logFirst;
  static Settings s;
  return s;
}

Settings::~Settings() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
}

std::string Settings::defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/coralune";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/coralune";
  return "coralune-data";
}

void Settings::open(const std::string& file) {
  sync();
  std::lock_guard lock(mutex_);
  file_ = file;
  values_.clear();
  dirty_ = false;
  memoryOnly_ = false;
  lastWriteOk_ = true;

  fs::path folder = fs::path(file).parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) log("Settings: cannot create %s: %s", folder.c_str(), ec.message().c_str());
  }

  std::string text;
  switch (readWhole(file, text)) {
    case ReadResult::Missing:
      return;
    case ReadResult::Failed:
      // It may hold the player's progress: never write over what we could not read.
      memoryOnly_ = true;
      return;
    case ReadResult::NotAFile:
      // Nothing to move aside, and writing there could block or go anywhere.
      log("Settings: %s is not a regular file; changes stay in memory", file.c_str());
      memoryOnly_ = true;
      return;
    case ReadResult::TooLarge:
      break;  // no store is that large: damaged
    case ReadResult::Ok:
      if (auto parsed = parse(text)) {
        values_ = std::move(*parsed);
        return;
      }
      break;
  }
  for (int n = 1; n < 10000; ++n) {
    std::string aside = file + ".damaged-" + std::to_string(n);
    if (fs::exists(aside, ec) || ec) continue;
    if (::rename(file.c_str(), aside.c_str()) == 0) {
      log("Settings: %s is damaged; moved it to %s and started empty", file.c_str(), aside.c_str());
      return;
    }
    log("Settings: %s is damaged and cannot be moved aside (%s); changes stay in memory",
        file.c_str(), std::strerror(errno));
    memoryOnly_ = true;
    return;
  }
  log("Settings: %s is damaged and no free name to move it to; changes stay in memory", file.c_str());
  memoryOnly_ = true;
}

void Settings::openInMemory(Values values) {
  sync();
  std::lock_guard lock(mutex_);
  file_.clear();
  values_ = std::move(values);
  dirty_ = false;
  memoryOnly_ = false;
  lastWriteOk_ = true;
}

bool Settings::has(const std::string& key) const { return values_.count(key) != 0; }

int Settings::getInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return def;
}

bool Settings::getBool(const std::string& key, bool def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<bool>(&it->second)) return *v;
  return def;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return def;
}

void Settings::setInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}
void Settings::setBool(const std::string& key, bool value) {
  values_[key] = value;
  dirty_ = true;
}
void Settings::setString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}
void Settings::remove(const std::string& key) {
  if (values_.erase(key) != 0) dirty_ = true;
}
void Settings::clear() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool Settings::flush() {
  // With no file the store lives in memory only, as tests and tools use it.
  if (file_.empty()) return true;
  if (memoryOnly_) return false;
  if (!dirty_) return lastWriteOk_;
  dirty_ = false;
  // Written before returning: progress survives the process being killed right after.
  bool ok = writeAtomically(file_, serialize(values_));
  std::lock_guard lock(mutex_);
  lastWriteOk_ = ok;
  if (ok) {
    requested_ = true;
    if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
    wake_.notify_one();
  }
  return ok;
}

bool Settings::sync() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return !requested_ && !writing_; });
  return lastWriteOk_;
}

void Settings::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stop_; });
    if (!requested_) return;  // stopping, and nothing left to sync
    requested_ = false;
    writing_ = true;
    std::string path = file_;
    lock.unlock();
    syncToDisk(path);
    lock.lock();
    writing_ = false;
    done_.notify_all();
  }
}

}  // namespace eng
