#pragma once
// Compact JSON text, built member by member: what a scene, a layer or a dialog
// reports to the scripted driver's dump. No spaces, no newlines: one dump is one line.
//
//   eng::JsonObject o;
//   o.add("score", 10).add("at", eng::JsonArray{x, y}).add("name", name);
//   o.str()  ->  {"score":10,"at":[1.5,2],"name":"..."}
//
// Numbers: integers exactly, floating point with six significant digits (as a stream
// writes them by default, so 0.1f is 0.1); NaN and infinities, which JSON cannot
// carry, are written as null. Strings are escaped; bytes that are not UTF-8 become
// U+FFFD, so the line always parses.
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class JsonObject;
class JsonArray;

// One JSON value, already written out. Everything a member or element can be
// converts to it implicitly.
class JsonValue {
 public:
  // Only a real bool: a pointer must not turn into true silently.
  template <std::same_as<bool> B>
  JsonValue(B b) : text_(b ? "true" : "false") {}
  // Integers, but not characters: a char is written as a string.
  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
  JsonValue(I i) : text_(std::to_string(i)) {}
  template <std::floating_point F>
  JsonValue(F f) : text_(number(static_cast<double>(f))) {}
  JsonValue(std::string_view s) : text_(quoted(s)) {}
  JsonValue(const char* s) : JsonValue(std::string_view(s ? s : "")) {}
  JsonValue(const std::string& s) : JsonValue(std::string_view(s)) {}
  JsonValue(std::nullptr_t) : text_("null") {}
  JsonValue(const JsonObject& o);
  JsonValue(const JsonArray& a);

  // JSON text made elsewhere, spliced as it stands (the caller answers for it).
  static JsonValue raw(std::string json);

  const std::string& text() const { return text_; }

  // The pieces, for anyone writing JSON by other means.
  static std::string number(double d);
  static std::string quoted(std::string_view s);

 private:
  struct Raw {};
  JsonValue(Raw, std::string json) : text_(std::move(json)) {}
  std::string text_;
};

// A JSON object. Members keep the order they were added in.
class JsonObject {
 public:
  JsonObject& add(std::string_view key, const JsonValue& value);
  bool empty() const { return members_.empty(); }
  // The object with its braces.
  std::string str() const { return "{" + members_ + "}"; }

 private:
  std::string members_;
};

// A JSON array.
class JsonArray {
 public:
  JsonArray() = default;
  JsonArray(std::initializer_list<JsonValue> values);
  JsonArray& add(const JsonValue& value);
  bool empty() const { return elements_.empty(); }
  std::string str() const { return "[" + elements_ + "]"; }

 private:
  std::string elements_;
};

}  // namespace eng
