#pragma once
// Apple XML property lists, as sprite sheets and particle descriptions come in.
// The reader keeps dict, array, string, integer, real and true/false; a date is kept
// as its text; data elements are skipped; a repeated dict key keeps its last value.
// The accessors never fail: a missing key, an index past the end or a value of the
// wrong type gives the default.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

class PlistValue {
 public:
  enum class Type { None, Bool, Integer, Real, String, Array, Dict };
  using Array = std::vector<PlistValue>;
  using Dict = std::map<std::string, PlistValue, std::less<>>;

  PlistValue() = default;
  static PlistValue makeBool(bool b);
  static PlistValue makeInteger(int64_t i);
  static PlistValue makeReal(double r);
  static PlistValue makeString(std::string s);
  static PlistValue makeArray(Array items);
  static PlistValue makeDict(Dict entries);

  Type type() const { return type_; }
  bool isNone() const { return type_ == Type::None; }
  bool isDict() const { return type_ == Type::Dict; }
  bool isArray() const { return type_ == Type::Array; }
  bool isString() const { return type_ == Type::String; }
  // Integer or real.
  bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }

  // Dict entry (a None value when missing or not a dict).
  const PlistValue& operator[](std::string_view key) const;
  // Array element (a None value when out of range or not an array).
  const PlistValue& operator[](size_t index) const;
  // Elements of an array, entries of a dict, else 0.
  size_t size() const;
  // Empty unless this is a dict or an array.
  const Dict& dict() const;
  const Array& array() const;

  bool asBool(bool def = false) const;
  // Numbers convert into each other: an integer reads as a real, and a real as an
  // integer truncated toward zero (the default when it does not fit).
  int64_t asInt(int64_t def = 0) const;
  double asReal(double def = 0) const;
  // Strings (and dates) only.
  const std::string& asString() const;
  std::string asString(std::string_view def) const;

 private:
  Type type_ = Type::None;
  bool bool_ = false;
  int64_t int_ = 0;
  double real_ = 0;
  std::string string_;
  Array array_;
  Dict dict_;
};

// Nothing (and a log line) for text that is not a well-formed property list.
std::optional<PlistValue> parsePlist(std::string_view xml);
// Reads an asset through FileUtils, then parses it.
std::optional<PlistValue> loadPlist(const std::string& assetName);

// The string forms of sprite-sheet plists; nothing when the text is malformed.
std::optional<Vec2> parsePlistPoint(std::string_view text);  // "{x,y}"
std::optional<Size> parsePlistSize(std::string_view text);   // "{w,h}"
std::optional<Rect> parsePlistRect(std::string_view text);   // "{{x,y},{w,h}}"

// One frame of a sprite sheet, in the atlas's pixels (origin top-left).
struct SpriteSheetFrame {
  std::string name;
  // The frame's place in the atlas, as the sheet lists it: for a rotated frame the
  // size is the unrotated one, so the area it covers in the atlas is height x width.
  Rect rect;
  // Stored turned by 90 degrees clockwise in the atlas.
  bool rotated = false;
  // Where the trimmed frame's centre sits relative to the untrimmed image's centre.
  Vec2 offset;
  // The untrimmed size.
  Size sourceSize;
};

struct SpriteSheet {
  // The atlas image named by the metadata; empty when the sheet names none (the
  // caller then takes the sheet's own name with ".png").
  std::string textureFileName;
  std::vector<SpriteSheetFrame> frames;
};

// Reads the frames dict of a sheet in either common key set (frame / offset / rotated /
// sourceSize, or textureRect / spriteOffset / textureRotated / spriteSourceSize).
// Nothing (and a log line) when a frame is malformed.
std::optional<SpriteSheet> parseSpriteSheet(const PlistValue& root);

}  // namespace eng
