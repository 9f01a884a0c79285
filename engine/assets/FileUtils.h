#pragma once
// Asset file access. Every asset name is relative: it is looked up in the overlay
// folder first (custom levels, tests), then under the asset root, each through the
// search paths. A name that could escape those folders (absolute, or with a ".."
// component, a backslash or a NUL) is refused, and so is a file whose real path (after
// every symbolic link) lies outside the folder it was found in. Only regular files of
// at most kMaxFileBytes are read, so no asset can block or exhaust the game.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
 public:
  // Far above any asset the game has (the largest is under a megabyte).
  static constexpr size_t kMaxFileBytes = 32u << 20;

  static FileUtils& instance();

  void setAssetRoot(std::string dir);
  const std::string& assetRoot() const { return root_; }
  // An empty string removes the overlay.
  void setOverlay(std::string dir);
  const std::string& overlay() const { return overlay_; }
  // Sub-folders tried in order below the overlay and the root; "" means the folder itself.
  // The folder itself is tried last when the list does not name it. Unsafe entries are
  // dropped with a log line.
  void setSearchPaths(std::vector<std::string> paths);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // True when the name is a safe relative name (no escape from the asset folders).
  static bool isSafeName(const std::string& name);
  // The full path of an existing asset file inside its folder, or nothing (missing or
  // refused).
  std::optional<std::string> fullPath(const std::string& name) const;
  bool exists(const std::string& name) const { return fullPath(name).has_value(); }
  // True: a promise that no asset file appears, changes or goes away while it
  // holds, as in the autoplayer's forked runs. Each name is then looked up
  // once, and readers may keep what they parsed without checking the file
  // again. A new root, overlay or search path forgets the lookups.
  void setAssetsFrozen(bool frozen) {
    frozen_ = frozen;
    lookedUp_.clear();
  }
  bool assetsFrozen() const { return frozen_; }
  // Reads the whole file; false (and a log line) when missing, refused or unreadable.
  bool readFile(const std::string& name, std::string& out) const;
  std::optional<std::string> readFile(const std::string& name) const;

  enum class ReadResult { Read, CannotOpen, Refused, Failed };
  // Reads a file by the path fullPath gave, within the same bounds as readFile, and
  // says what went wrong instead of logging it. It touches nothing shared, so a worker
  // thread may read with it.
  static ReadResult readPath(const std::string& path, std::string& out);

 private:
  // The real path (after links) of the overlay or the root, worked out once per folder
  // name: every lookup needs it, and resolving it costs a system call per component.
  struct RealFolder {
    std::string dir, real;
  };
  static const std::string* realFolder(const std::string& dir, RealFolder& known);

  std::optional<std::string> lookUp(const std::string& name) const;

  std::string root_;
  std::string overlay_;
  std::vector<std::string> searchPaths_;
  mutable RealFolder realRoot_, realOverlay_;
  bool frozen_ = false;
  // Once frozen: what each name was found as (nothing: missing or refused).
  mutable std::unordered_map<std::string, std::optional<std::string>> lookedUp_;
};

}  // namespace eng
