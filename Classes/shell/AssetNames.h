#pragma once
// The constants of every asset file name, and the full list of files, all derived from
// AssetNames.def (add names there). Header-only and free of the engine, so the asset
// generator compiles it too.
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Numbered files of one pattern ("Level/Level_Map_%d.jpg", 0 to 3): LEVEL_MAP(2).
struct AssetSeries {
  const char* pattern;  // holds "%d" exactly once, where the number goes
  int first, last;

  static constexpr bool wellFormed(std::string_view pattern, int first, int last) {
    auto at = pattern.find('%');
    return at != std::string_view::npos && pattern.substr(at, 2) == "%d" &&
           pattern.find('%', at + 1) == std::string_view::npos && first <= last;
  }

  std::string operator()(int n) const {
    std::string name = pattern;
    return name.replace(name.find("%d"), 2, std::to_string(n));
  }
};

// A character-map digit image: one row of fixed cells, in character order from `first`.
struct CharMapFont {
  const char* file;
  int cellWidth, cellHeight;
  char first;
  int cells;
};

// The application's icon of one size, laid out as the desktop's icon theme has it.
#define CORALUNE_ICON_FILE(size) "icons/hicolor/" #size "x" #size "/apps/coralune.png"

// One size of the application's icon.
struct AppIcon {
  int size;
  const std::string& file;
};

#define ASSET(id, file) inline const std::string id{file};
#define ASSET_WORDS(id, file) ASSET(id, file)
#define ASSET_ALSO(id, other) inline const std::string& id = other;
#define ASSET_SERIES(id, pattern, first, last)                                          \
  static_assert(AssetSeries::wellFormed(pattern, first, last), #id ": one %d and a range"); \
  inline constexpr AssetSeries id{pattern, first, last};
#define ASSET_CHARMAP(id, file, w, h, first, cells) inline constexpr CharMapFont id{file, w, h, first, cells};
#define ASSET_ICON(id, size) inline const std::string id{CORALUNE_ICON_FILE(size)};
#include "shell/AssetNames.def"

namespace assets {

// Every file the game loads, each once, in the order of the list; series expanded.
inline const std::vector<std::string>& listedFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> all;
    std::set<std::string> seen;
    auto add = [&](const std::string& f) {
      if (seen.insert(f).second) all.push_back(f);
    };
#define ASSET(id, file) add(id);
#define ASSET_WORDS(id, file) add(id);
#define ASSET_SERIES(id, pattern_, first_, last_) \
  for (int n = id.first; n <= id.last; ++n) add(id(n));
#define ASSET_CHARMAP(id, file_, w, h, first_, cells) add(id.file);
#define ASSET_ICON(id, size) add(id);
#include "shell/AssetNames.def"
    return all;
  }();
  return files;
}

// The character-map digit images, with the cells each must hold.
inline const std::vector<CharMapFont>& charMapFonts() {
  static const std::vector<CharMapFont> fonts = {
#define ASSET_CHARMAP(id, file, w, h, first, cells) id,
#include "shell/AssetNames.def"
  };
  return fonts;
}

// How far down from its top edge the play scene's banner is solid, in design
// units. The picture is taller (the rest is a soft shadow over the board): its
// counters sit at a fixed height above the picture's lower edge, and the face ends
// just below them, so a short screen keeps the row above the ceiling in view.
inline constexpr float kBannerFaceDepth = 78;

// Pictures with words on them are drawn once per language and stored under the
// language's own folder, the first search path while that language is in force.
// `curLanguage` 1 (and any value but 2, 3 and 4) is Chinese, 2 English, 3 Thai,
// 4 Indonesian.
inline constexpr const char* kLanguageFolders[] = {"res-zh", "res-en", "res-th", "res-id"};

inline const char* languageFolder(int language) {
  return language >= 2 && language <= 4 ? kLanguageFolders[language - 1] : kLanguageFolders[0];
}

// The listed pictures that carry words, in list order.
inline const std::vector<std::string>& wordedFiles() {
  static const std::vector<std::string> files = {
#define ASSET_WORDS(id, file) id,
#include "shell/AssetNames.def"
  };
  return files;
}

// Every file as it lies below the asset root: the listed files, each picture with
// words once in every language's folder instead.
inline const std::vector<std::string>& storedFiles() {
  static const std::vector<std::string> files = [] {
    const std::set<std::string> worded(wordedFiles().begin(), wordedFiles().end());
    std::vector<std::string> all;
    for (const std::string& f : listedFiles()) {
      if (!worded.count(f)) {
        all.push_back(f);
        continue;
      }
      for (const char* folder : kLanguageFolders) all.push_back(std::string(folder) + "/" + f);
    }
    return all;
  }();
  return files;
}

// The sizes of the application's icon.
inline const std::vector<AppIcon>& appIcons() {
  static const std::vector<AppIcon> icons = {
#define ASSET_ICON(id, size) {size, id},
#include "shell/AssetNames.def"
  };
  return icons;
}

// The listed files that are not among the written ones, in list order.
inline std::vector<std::string> unwrittenFiles(const std::vector<std::string>& listed,
                                               const std::set<std::string>& written) {
  std::vector<std::string> missing;
  for (const std::string& f : listed)
    if (!written.count(f)) missing.push_back(f);
  return missing;
}

}  // namespace assets
