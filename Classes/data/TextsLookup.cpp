/*
 * Resolves a text id to a display string: the tables are joined once into one static list and
 * searched front to back, so the first of two equal ids wins.
 */
#include "data/Texts.h"

const std::vector<TextEntry>& allTexts() {
  static const std::vector<TextEntry> table = [] {
    std::vector<TextEntry> all = textsGeneral();
    for (const auto* more : {&textsPetsHelp(), &textsCaptions()}) all.insert(all.end(), more->begin(), more->end());
    return all;
  }();
  return table;
}

const TextEntry* findText(std::string_view id) {
  for (const auto& e : allTexts())
    if (id == e.id) return &e;
  return nullptr;
}

// Language codes other than 2, 3 and 4 fall back to Chinese.
const char* textIn(const TextEntry& entry, int language) {
  switch (language) {
    case 2: return entry.en;
    case 3: return entry.th;
    case 4: return entry.in;
    default: return entry.zh;
  }
}

const char* textFor(std::string_view id, int language) {
  const TextEntry* e = findText(id);
  return e ? textIn(*e, language) : "";
}
