#pragma once
// The typed key-value settings store: one file in the player's data folder.
// A flush replaces the file atomically (temporary file, then rename), so a process
// killed at any moment leaves the old or the new file, never a broken one. A damaged
// file is moved aside, logged, and the store starts empty.
//
// The game flushes after every change and a change must survive the process being
// killed right after it, so flush() writes the temporary file and renames it before
// returning (about a tenth of a millisecond). Syncing it to the disk, which can take
// milliseconds, happens on a writer thread, so no frame waits for the disk.
// The store is used from one thread (the game's).
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace eng {

class Settings {
 public:
  using Value = std::variant<int, bool, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  // A real store is a few kilobytes; a file beyond this is taken as damaged.
  static constexpr size_t kMaxFileBytes = 16u << 20;

  Settings() = default;
  // Waits for the pending write, if any.
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  static Settings& instance();

  // Loads the store from this file (a missing file is an empty store) and creates its
  // folder when needed. A damaged file (one that does not parse, or is larger than
  // kMaxFileBytes) is moved aside to "<file>.damaged-<n>"; if that fails the store stays
  // in memory only, so the damaged file is never overwritten. Something that is not a
  // regular file (a FIFO, a device, a folder) is never read, moved or written: the store
  // stays in memory only.
  void open(const std::string& file);
  // Starts over in memory only, with these values: nothing is read or written (a
  // replay starts from a recorded store and leaves the player's alone).
  void openInMemory(Values values);
  const std::string& file() const { return file_; }
  // The default data folder: $XDG_DATA_HOME/coralune, else ~/.local/share/coralune.
  static std::string defaultDataDir();

  bool has(const std::string& key) const;
  int getInt(const std::string& key, int def = 0) const;
  bool getBool(const std::string& key, bool def = false) const;
  std::string getString(const std::string& key, const std::string& def = "") const;
  void setInt(const std::string& key, int value);
  void setBool(const std::string& key, bool value);
  void setString(const std::string& key, const std::string& value);
  void remove(const std::string& key);
  void clear();
  // Every entry, for a snapshot (serialize() turns it into the file's text).
  const Values& values() const { return values_; }

  // Writes the store's file now (the disk sync follows in the background). Returns
  // false (the reason was logged) when the store cannot be written (it is in memory
  // only, or the write failed). With no file opened there is nothing to write and it
  // returns true.
  bool flush();
  // Blocks until every write has been synced to the disk; false if the last one failed.
  // For the host before it lets the process go (background, exit) and for tests.
  bool sync();

  // The file format, as pure functions: parse() gives nothing for a damaged text.
  static std::string serialize(const Values& values);
  static std::optional<Values> parse(std::string_view text);

 private:
  void writerLoop();

  bool dirty_ = false;  // changed since the last flush
  bool memoryOnly_ = false;

  // Shared with the writer thread, under mutex_ (file_ is changed only by the owning
  // thread, holding the lock).
  std::mutex mutex_;
  std::string file_;
  Values values_;
  std::condition_variable wake_;
  std::condition_variable done_;
  bool requested_ = false;  // a disk sync is wanted
  bool writing_ = false;
  bool stop_ = false;
  bool lastWriteOk_ = true;
  std::thread writer_;
};

}  // namespace eng
