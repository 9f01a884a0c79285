// Texts of the pets (names, descriptions, skills, tips) and of the help entries.
#include "data/Texts.h"

const std::vector<TextEntry>& textsPetsHelp() {
  static const std::vector<TextEntry> table = {};
  return table;
}
