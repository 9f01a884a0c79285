#pragma once
// The game's language from the desktop's locale.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The code of the language a locale name such as "th_TH.UTF-8" speaks ("th"), when
// the game speaks it; nothing for "C", "POSIX" and other languages.
std::optional<std::string> languageOfLocale(std::string_view locale);

// The language of the desktop, looked up as gettext does: the locale of messages is
// LC_ALL, else LC_MESSAGES, else LANG; unless that is "C" or unset, LANGUAGE's list
// (e.g. "th:en") is tried first. English ("en") when nothing the game speaks turns
// up. `env` reads an environment variable (nullptr when unset).
std::string desktopLanguage(const std::function<const char*(const char*)>& env);
