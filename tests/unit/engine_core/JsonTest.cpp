/*
 * Checks the text written for JSON values, arrays and objects, and at compile time which types may
 * convert to a JsonValue at all. One table pairs values with their exact text, covering number
 * formats, escapes and malformed UTF-8. The other tests build objects through chained add() calls
 * and compare the result of str(), where members appear in the order they were added.
 */
#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace {

using eng::JsonArray;
using eng::JsonObject;
using eng::JsonValue;

// Neither a pointer nor a char slips in as a bool or a number.
static_assert(!std::is_convertible_v<const int*, JsonValue>);
static_assert(!std::is_convertible_v<char, JsonValue>);
// Text needs its own conversion, since a pointer treated as a bool would be written as true.
static_assert(std::is_convertible_v<const char*, JsonValue>);

struct Case {
  const char* what;
  // Filled by implicit conversion from each row's plain value, so the table tests the conversions
  // along with the writing.
  JsonValue value;
  const char* text;
};

TEST(Json, ValuesAreWrittenAsJsonText) {
  const Case cases[] = {
      {"true", true, "true"},
      {"false", false, "false"},
      {"zero", 0, "0"},
      {"negative int", -17, "-17"},
      {"int64 max", std::numeric_limits<int64_t>::max(), "9223372036854775807"},
      {"int64 min", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
      {"uint64 max", std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
      {"whole float", 2.0f, "2"},
      {"float 0.1 as the player sees it", 0.1f, "0.1"},
      {"six significant digits", 239.56612, "239.566"},
      {"negative", -12.42853f, "-12.4285"},
      {"large goes exponential", 1.5e7, "1.5e+07"},
      {"small goes exponential", 0.00001234, "1.234e-05"},
      {"negative zero", -0.0, "-0"},
      {"NaN is null", std::numeric_limits<double>::quiet_NaN(), "null"},
      {"infinity is null", std::numeric_limits<float>::infinity(), "null"},
      {"minus infinity is null", -std::numeric_limits<double>::infinity(), "null"},
      {"null", nullptr, "null"},
      {"string", "GameMain", "\"GameMain\""},
      {"empty string", "", "\"\""},
      {"null char pointer is empty", static_cast<const char*>(nullptr), "\"\""},
      {"std::string", std::string("a b"), "\"a b\""},
      {"quote and backslash", "say \"hi\" \\o/", R"("say \"hi\" \\o/")"},
      {"short escapes", "a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
      {"other controls", std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
      {"embedded NUL", std::string("a\0b", 3), R"("a\u0000b")"},
      {"slash stays", "a/b", "\"a/b\""},
      {"UTF-8 passes", "\xC3\xA9\xE0\xB8\x81\xF0\x9F\x90\xA0", "\"\xC3\xA9\xE0\xB8\x81\xF0\x9F\x90\xA0\""},
      {"stray continuation byte", "a\x80z", R"("a\ufffdz")"},
      {"cut-short sequence", "a\xE0\xB8", R"("a\ufffd\ufffd")"},
      {"overlong slash", "\xC0\xAF", R"("\ufffd\ufffd")"},
      {"overlong three bytes", "\xE0\x80\xAF", R"("\ufffd\ufffd\ufffd")"},
      {"surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
      {"lead byte then ASCII", "\xC3z", R"("\ufffdz")"},
      {"empty object", JsonObject(), "{}"},
      {"empty array", JsonArray(), "[]"},
      {"array of mixed", JsonArray{1, 2.5f, "x", nullptr, false}, R"([1,2.5,"x",null,false])"},
      {"raw is spliced", JsonValue::raw(R"({"a":[1]})"), R"({"a":[1]})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.text(), c.text) << c.what;
}

TEST(Json, ObjectsKeepOrderAndNest) {
  JsonObject inner;
  inner.add("x", 1).add("y", -2);
  JsonArray cells;
  // inner is added here and again under "a" below, and both places must show it in full, so adding
  // must leave the source intact.
  cells.add(JsonArray{0, 1}).add(JsonArray{}).add(inner);
  JsonObject o;
  EXPECT_TRUE(o.empty());
  o.add("z", 1).add("a", inner).add("cells", cells).add("none", JsonObject()).add("key \"q\"\n", "v");
  EXPECT_FALSE(o.empty());
  EXPECT_EQ(o.str(), R"({"z":1,"a":{"x":1,"y":-2},"cells":[[0,1],[],{"x":1,"y":-2}],"none":{},"key \"q\"\n":"v"})");
}

TEST(Json, APartWrittenByAnotherFunctionJoinsTheSameObject) {
  // A scene writes its members, then the shell writes its own into the same object.
  auto scenePart = [](JsonObject& out) { out.add("scene", "GameMain").add("score", 400); };
  auto shellPart = [](JsonObject& out) { out.add("notifications", JsonArray{JsonArray{8, 0, 0}}); };
  JsonObject o;
  o.add("frame", 120);
  // Neither part knows whether members came before it, so the object itself must place the commas
  // between them.
  scenePart(o);
  shellPart(o);
  EXPECT_EQ(o.str(), R"({"frame":120,"scene":"GameMain","score":400,"notifications":[[8,0,0]]})");
}

}  // namespace
