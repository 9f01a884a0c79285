/*
 * Picks the game's language from locale variables: each candidate is cut down to its language code
 * and kept only if appLanguageForCode() knows it.
 */
#include "Locale.h"

#include <cctype>

#include "shell/AppShell.h"

namespace {
// "en" of "en_GB.UTF-8@euro", in lower case.
std::string languageCode(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return code;
}

bool isPlain(std::string_view locale) {
  // The "C." prefix catches names such as "C.UTF-8", which carry an encoding but no language.
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}
}  // namespace

std::optional<std::string> languageOfLocale(std::string_view locale) {
  if (isPlain(locale)) return std::nullopt;
  std::string code = languageCode(locale);
  if (!appLanguageForCode(code)) return std::nullopt;
  return code;
}

std::string desktopLanguage(const std::function<const char*(const char*)>& env) {
  auto get = [&](const char* name) -> std::string_view {
    const char* v = env(name);
    return v ? v : "";
  };
  // These views point into the strings env returned, so those must stay valid through the later
  // calls.
  std::string_view messages = get("LC_ALL");
  if (messages.empty()) messages = get("LC_MESSAGES");
  if (messages.empty()) messages = get("LANG");
  if (!isPlain(messages)) {
    std::string_view list = get("LANGUAGE");
    while (!list.empty()) {
      size_t colon = list.find(':');
      // With LANGUAGE "xx:th", "xx" is refused and "th" returned. The last entry has no colon, and
      // substr then takes the whole rest.
      if (auto l = languageOfLocale(list.substr(0, colon))) return *l;
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
    if (auto l = languageOfLocale(messages)) return *l;
  }
  return "en";
}
