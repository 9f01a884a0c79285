// First, simple version: keeps values in memory and writes a plain text file.
#include "engine/storage/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace eng {

Settings& Settings::instance() {
  static Settings s;
  return s;
}

std::string Settings::defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/coralune";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/coralune";
  return "coralune-data";
}

void Settings::open(const std::string& file) {
  file_ = file;
  values_.clear();
  std::ifstream in(file);
  std::string type, key, value;
  while (in >> type >> key) {
    std::getline(in >> std::ws, value);
    if (type == "i") values_[key] = std::atoi(value.c_str());
    else if (type == "b") values_[key] = value == "1";
    else values_[key] = value;
  }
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

void Settings::setInt(const std::string& key, int value) { values_[key] = value; }
void Settings::setBool(const std::string& key, bool value) { values_[key] = value; }
void Settings::setString(const std::string& key, const std::string& value) { values_[key] = value; }
void Settings::remove(const std::string& key) { values_.erase(key); }
void Settings::clear() { values_.clear(); }

bool Settings::flush() {
  if (file_.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
  std::string tmp = file_ + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    for (auto& [k, v] : values_) {
      if (auto* i = std::get_if<int>(&v)) out << "i " << k << " " << *i << "\n";
      else if (auto* b = std::get_if<bool>(&v)) out << "b " << k << " " << (*b ? 1 : 0) << "\n";
      else out << "s " << k << " " << std::get<std::string>(v) << "\n";
    }
    if (!out) {
      log("Settings: writing %s failed", tmp.c_str());
      return false;
    }
  }
  std::filesystem::rename(tmp, file_, ec);
  if (ec) log("Settings: replacing %s failed: %s", file_.c_str(), ec.message().c_str());
  return !ec;
}

}  // namespace eng
