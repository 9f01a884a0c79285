/*
 * Checks how the game's language is picked from the environment. languageOfLocale turns one locale
 * name into a code or nothing, while desktopLanguage asks a lookup function for variables by name
 * and ends on "en" when none helps. The lookup reads each row's map, so the rows supply the
 * values.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Locale.h"

namespace {

TEST(DesktopLocale, TheLocaleNamesTheLanguage) {
  struct Case {
    const char* locale;
    const char* code;  // nullptr: not one the game speaks
  };
  // Territory, encoding and modifier are dropped and case is folded, so "TH" gives "th". "in_ID"
  // stays "in"; it is not turned into "id".
  const Case cases[] = {
      {"zh_CN.UTF-8", "zh"}, {"zh_TW", "zh"},  {"en_GB.UTF-8@euro", "en"}, {"th_TH.UTF-8", "th"},
      {"id_ID.UTF-8", "id"}, {"in_ID", "in"},  {"TH", "th"},               {"de_DE.UTF-8", nullptr},
      {"C", nullptr},        {"POSIX", nullptr}, {"C.UTF-8", nullptr},     {"", nullptr},
  };
  for (const Case& c : cases) {
    auto code = languageOfLocale(c.locale);
    if (c.code) {
      EXPECT_EQ(code, std::optional<std::string>(c.code)) << c.locale;
    } else {
      EXPECT_FALSE(code) << c.locale;
    }
  }
}

TEST(DesktopLocale, LooksUpTheVariablesAsGettextDoes) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    const char* language;
  };
  // LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE is a list tried from the left: "de:th:en"
  // skips "de" and gives "th".
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "th_TH.UTF-8"}}, "th"},
      {{{"LANG", "th_TH.UTF-8"}, {"LC_MESSAGES", "id_ID.UTF-8"}}, "id"},
      {{{"LANG", "th_TH.UTF-8"}, {"LC_MESSAGES", "id_ID"}, {"LC_ALL", "zh_CN.UTF-8"}}, "zh"},
      {{{"LANG", "de_DE.UTF-8"}}, "en"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:th:en"}}, "th"},
      {{{"LANG", "C"}, {"LANGUAGE", "th"}}, "en"},  // LANGUAGE is ignored under the C locale
      {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", ""}}, "zh"},
  };
  for (const Case& c : cases) {
    auto env = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(desktopLanguage(env), c.language);
  }
}

}  // namespace
