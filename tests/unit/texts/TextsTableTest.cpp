/*
 * Checks the game's text table as callers see it: ids, wordings, placeholders, encoding and
 * lookup. Two local helpers do the parsing, and the first test tries them on strings with known
 * answers, so a failure there casts doubt on the table tests that rely on them. The table tests
 * walk allTexts(), read the wordings through textIn() and name the id and language when one fails.
 * The last test goes through textFor() and findText() with fixed cases, including unknown ids and
 * language numbers outside 1 to 4.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/Texts.h"

namespace {

constexpr int kLanguages[] = {1, 2, 3, 4};

// The printf conversions of a text, in order ("%d", "%s", "%%", "%03d", ...).
std::vector<std::string> conversions(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t j = i + 1;
    while (j < text.size() && std::strchr("-+ #0123456789.", text[j])) ++j;
    out.push_back(text.substr(i, j + 1 - i));  // an unfinished '%' at the end stays as is
    // Jumping to the conversion's last character keeps the second '%' of "%%" from opening a new
    // one. In "%d%% of", i goes from 0 to 1 for "%d", then from 2 to 3 for "%%".
    i = j;
  }
  return out;
}

// Strict UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    unsigned cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07;
    } else {
      // Reached by a continuation byte (0x80 to 0xBF) in lead position and by lead bytes from 0xF8
      // up.
      return false;
    }
    if (i + extra >= s.size()) return false;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E6 B3 A1 starts at 0x6, becomes 0x1B3, then 0x6CE1.
      cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point that needs this many extra bytes. C0 AF decodes to 0x2F, below the 0x80
    // required for one extra byte, so it is overlong. Entry 0 only fills the index, since ASCII
    // has already moved on.
    static const unsigned kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

TEST(TextsTableHelpers, ConversionsAndUtf8CheckCatchFaults) {
  using V = std::vector<std::string>;
  EXPECT_EQ(conversions("Limit: %d Second"), V{"%d"});
  EXPECT_EQ(conversions("%d%% of %s, %03d"), (V{"%d", "%%", "%s", "%03d"}));
  EXPECT_EQ(conversions("no placeholder"), V{});
  EXPECT_TRUE(validUtf8("Gelembung \xE0\xB8\x9A \xE6\xB3\xA1"));
  EXPECT_FALSE(validUtf8("\xE6\xB3"));          // cut short at the end
  EXPECT_FALSE(validUtf8("a\x80z"));            // stray continuation byte
  EXPECT_FALSE(validUtf8("\xC0\xAF"));          // overlong '/'
  EXPECT_FALSE(validUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(validUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
}

TEST(TextsTable, EveryEntryHasAWellFormedIdAndAllFourWordings) {
  const std::regex idShape("[a-z0-9_]+(\\.[a-z0-9_]+)+");
  // Guards against a pass with nothing checked: the loop below would accept an empty table.
  ASSERT_FALSE(textsGeneral().empty());
  std::set<std::string> ids;
  for (const TextEntry& e : allTexts()) {
    // Must stop the test here, because the regex match and the set of strings below both need a
    // real C string.
    ASSERT_NE(e.id, nullptr);
    // The whole id has to match, with at least one dot: "info.level" passes, "info" alone does
    // not.
    EXPECT_TRUE(std::regex_match(e.id, idShape)) << e.id;
    EXPECT_TRUE(ids.insert(e.id).second) << "duplicate id " << e.id;
    for (int lang : kLanguages) {
      const char* text = textIn(e, lang);
      ASSERT_NE(text, nullptr) << e.id << " language " << lang;
      EXPECT_STRNE(text, "") << e.id << " language " << lang;
    }
  }
  // The set holds distinct ids, so the sizes agree only when allTexts() covers the three parts and
  // no id repeats.
  EXPECT_EQ(ids.size(), textsGeneral().size() + textsPetsHelp().size() + textsCaptions().size());
}

TEST(TextsTable, EveryLanguageKeepsTheEnglishPlaceholdersInOrder) {
  for (const TextEntry& e : allTexts()) {
    // Order matters because printf takes its arguments by position. Whole conversions are
    // compared, so "%03d" in place of "%d" fails too.
    const auto english = conversions(e.en);
    for (int lang : kLanguages)
      EXPECT_EQ(conversions(textIn(e, lang)), english) << e.id << " language " << lang;
  }
}

TEST(TextsTable, EveryWordingIsValidUtf8WithoutControlCharacters) {
  for (const TextEntry& e : allTexts()) {
    for (int lang : kLanguages) {
      const std::string text = textIn(e, lang);
      EXPECT_TRUE(validUtf8(text)) << e.id << " language " << lang;
      // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fail the comparison
      // where char is signed.
      for (unsigned char c : text)
        EXPECT_TRUE(c >= 0x20 || c == '\n') << e.id << " language " << lang << " has byte " << int(c);
    }
  }
}

TEST(TextsLookup, LanguageChoiceAndUnknownIds) {
  struct Case {
    const char* id;
    int language;
    const char* expected;
  };
  const Case cases[] = {
      {"gm.hit_the_key", 2, "Hit The Key"},
      {"gm.hit_the_key", 4, "Hit The Key"},  // Indonesian players see the English caption
      {"info.target_score", 2, "Target: Get %d Score"},
      {"info.target_score", 4, "Target: Raih Skor %d"},
      {"info.limit_time", 3, "จำกัด: %d วินาที"},
      {"info.level", 1, "关卡"},
      {"info.level", 7, "关卡"},  // any other language number falls back to Chinese
      {"info.level", 0, "关卡"},
      {"info.level", -1, "关卡"},
      {"no.such_text", 2, ""},
      {"", 1, ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(textFor(c.id, c.language), c.expected) << c.id << " " << c.language;
  EXPECT_EQ(findText("no.such_text"), nullptr);
  // Stops the test before the next line reads through the pointer.
  ASSERT_NE(findText("tut.controls"), nullptr);
  EXPECT_STREQ(findText("tut.controls")->en,
               "Simply tap where you want the bubble to \ngo. Clear the bubbles by making groups of \n"
               "three or more bubbles of the same color.");
}
