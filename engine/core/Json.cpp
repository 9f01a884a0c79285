/*
 * Builds JSON text by appending, with no tree in between: each value holds finished text, and
 * objects and arrays join those texts with commas. quoted() escapes text, as add() needs for keys,
 * and replaces bytes that are not valid UTF-8, using utf8Length() to find whole characters.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace eng {

namespace {

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 if there is none
// (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short).
size_t utf8Length(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t lead = byte(i);
  size_t len;
  uint32_t cp;
  // C0 and C1 could start nothing but overlong forms, and F5 upwards lies beyond U+10FFFF, so
  // neither is accepted as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, cp = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, cp = lead & 0x07u;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

}  // namespace

std::string JsonValue::number(double d) {
  // JSON has no way to write NaN or infinity.
  if (!std::isfinite(d)) return "null";
  char buf[32];
  // 1234567 becomes 1.23457e+06. to_chars ignores the locale, so the decimal separator stays a
  // point.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 6);
  // Six significant digits of a double always fit: ec cannot be set here.
  return ec == std::errc() ? std::string(buf, end) : "null";
}

std::string JsonValue::quoted(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<uint8_t>(s[i]);
    if (c >= 0x80) {
      size_t len = utf8Length(s, i);
      if (len == 0) {
        // One bad byte is replaced and the next is tried as a fresh start, so a cut-short E2 82 at
        // the end gives two replacements.
        out += "\\ufffd";
        ++i;
      } else {
        out.append(s, i, len);
        i += len;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          // The high half of the byte comes first: 0x1F gives 1, then f.
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
  return out;
}

JsonValue::JsonValue(const JsonObject& o) : text_(o.str()) {}
JsonValue::JsonValue(const JsonArray& a) : text_(a.str()) {}

JsonValue JsonValue::raw(std::string json) { return JsonValue(Raw{}, std::move(json)); }

JsonObject& JsonObject::add(std::string_view key, const JsonValue& value) {
  // Keys are not compared, so adding one twice writes both members.
  if (!members_.empty()) members_ += ',';
  members_ += JsonValue::quoted(key);
  members_ += ':';
  members_ += value.text();
  return *this;
}

JsonArray::JsonArray(std::initializer_list<JsonValue> values) {
  for (const JsonValue& v : values) add(v);
}

JsonArray& JsonArray::add(const JsonValue& value) {
  if (!elements_.empty()) elements_ += ',';
  elements_ += value.text();
  return *this;
}

}  // namespace eng
