#pragma once
// Every text the game shows, in its four languages, looked up by id.
// The asset generator reads the same table to put every glyph into the bitmap fonts.
#include <string_view>
#include <vector>

struct TextEntry {
  const char* id;
  const char* zh;  // language 1 (and any value other than 2, 3, 4)
  const char* en;  // language 2
  const char* th;  // language 3
  const char* in;  // language 4, Indonesian
};

// The parts of the table, each in its own source file.
const std::vector<TextEntry>& textsGeneral();
const std::vector<TextEntry>& textsPetsHelp();
// The words of the caption pictures, which the asset generator draws per language.
const std::vector<TextEntry>& textsCaptions();
// The whole table, in a fixed order.
const std::vector<TextEntry>& allTexts();
// nullptr when no text has this id.
const TextEntry* findText(std::string_view id);
// The wording of one entry in one language (1 Chinese and default, 2 English, 3 Thai, 4 Indonesian).
const char* textIn(const TextEntry& entry, int language);
// The wording of an id in a language; "" when the id is unknown.
const char* textFor(std::string_view id, int language);
