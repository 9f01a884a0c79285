// Texts of the menus, dialogs, play screen and tutorial.
#include "data/Texts.h"

const std::vector<TextEntry>& textsGeneral() {
  static const std::vector<TextEntry> table = {
      {"gm.hit_the_key", "击中钥匙", "Hit The Key", "ยิงกุญแจ", "Hit The Key"},
  };
  return table;
}
