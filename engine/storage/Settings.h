#pragma once
// The typed key-value settings store: one file in the player's data folder.
// A flush replaces the file atomically (temporary file, then rename), so a process
// killed at any moment leaves the old or the new file, never a broken one. A damaged
// file is moved aside, logged, and the store starts empty.
#include <map>
#include <string>
#include <variant>

namespace eng {

class Settings {
 public:
  static Settings& instance();

  // Loads the store from this file (a missing file is an empty store).
  void open(const std::string& file);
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

  // Writes the store to its file now. Returns false (and logs) if writing failed.
  bool flush();

 private:
  using Value = std::variant<int, bool, std::string>;
  std::string file_;
  std::map<std::string, Value> values_;
};

}  // namespace eng
