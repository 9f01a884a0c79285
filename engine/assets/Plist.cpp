/*
 * Turns property list XML into a tree of PlistValue, and such a tree into the frames of a sprite
 * sheet. loadPlist gets the text from FileUtils and hands it to parsePlist, where pugixml builds a
 * document and Reader walks it recursively, giving up at the first error. parseSpriteSheet then
 * looks up the keys it needs in the finished tree, and Scanner takes the brace strings such as
 * "{3,4}" apart. Failed lookups give one shared None value, so they can be chained without checks,
 * and the parsers give either a complete result or nothing.
 */
#include "engine/assets/Plist.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {

// Each factory sets the type and the one field that goes with it. The other fields keep their
// empty defaults, and the lookups, dict(), array() and the plain asString() count on that instead
// of checking the type.
PlistValue PlistValue::makeBool(bool b) {
  PlistValue v;
  v.type_ = Type::Bool;
  v.bool_ = b;
  return v;
}
PlistValue PlistValue::makeInteger(int64_t i) {
  PlistValue v;
  v.type_ = Type::Integer;
  v.int_ = i;
  return v;
}
PlistValue PlistValue::makeReal(double r) {
  PlistValue v;
  v.type_ = Type::Real;
  v.real_ = r;
  return v;
}
PlistValue PlistValue::makeString(std::string s) {
  PlistValue v;
  v.type_ = Type::String;
  v.string_ = std::move(s);
  return v;
}
PlistValue PlistValue::makeArray(Array items) {
  PlistValue v;
  v.type_ = Type::Array;
  v.array_ = std::move(items);
  return v;
}
PlistValue PlistValue::makeDict(Dict entries) {
  PlistValue v;
  v.type_ = Type::Dict;
  v.dict_ = std::move(entries);
  return v;
}

namespace {
// Static, because the lookups return references and a missing entry needs something that outlives
// the call.
const PlistValue& none() {
  static const PlistValue v;
  return v;
}
}  // namespace

// A value that is not a dict has an empty dict_, so the search simply misses. That is why
// root["metadata"]["textureFileName"] works even without metadata. The reference points into this
// value and must not outlive it.
const PlistValue& PlistValue::operator[](std::string_view key) const {
  auto it = dict_.find(key);
  return it == dict_.end() ? none() : it->second;
}

const PlistValue& PlistValue::operator[](size_t index) const {
  return index < array_.size() ? array_[index] : none();
}

size_t PlistValue::size() const {
  if (type_ == Type::Array) return array_.size();
  if (type_ == Type::Dict) return dict_.size();
  return 0;
}

const PlistValue::Dict& PlistValue::dict() const { return dict_; }
const PlistValue::Array& PlistValue::array() const { return array_; }

// Strict: an integer 1 is not true here, it gives the default.
bool PlistValue::asBool(bool def) const { return type_ == Type::Bool ? bool_ : def; }

int64_t PlistValue::asInt(int64_t def) const {
  if (type_ == Type::Integer) return int_;
  // 2^63 is exact in a double: [-2^63, 2^63) truncates into range (NaN fails both tests).
  if (type_ == Type::Real && real_ >= -9223372036854775808.0 && real_ < 9223372036854775808.0)
    return static_cast<int64_t>(real_);
  // Strings, booleans and None end here, and so does a real out of range, such as 1e19.
  return def;
}

double PlistValue::asReal(double def) const {
  if (type_ == Type::Real) return real_;
  // Beyond 2^53 an integer may be rounded, as a double cannot hold each one.
  if (type_ == Type::Integer) return static_cast<double>(int_);
  return def;
}

// A value of another type gives an empty string, which looks the same as a real empty one. The
// overload with a default tells them apart: it keeps an empty String and replaces only other
// types.
const std::string& PlistValue::asString() const { return string_; }

std::string PlistValue::asString(std::string_view def) const {
  return type_ == Type::String ? string_ : std::string(def);
}

namespace {

// Bounds the recursion of Reader::read, and with it the stack. The top value has depth 0, so depth
// 64 is still read and 65 is refused.
constexpr int kMaxDepth = 64;

std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n";
  size_t b = s.find_first_not_of(ws);
  // Nothing but blanks. Past this test the search from the end must find a character too.
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// A leading '+' is allowed; from_chars itself only knows '-'.
std::string_view dropPlus(std::string_view s) {
  // "+5" becomes "5". "+-5" and a lone "+" keep their plus, so from_chars refuses them.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  return s;
}

template <typename T>
bool parseNumber(std::string_view text, T& out) {
  text = dropPlus(trim(text));
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be the number: "12px" stops at the 'p' and is refused, as are an empty
  // text and a value too big for T.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // from_chars also accepts "inf" and "nan".
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

// The character data of an element; false when it holds child elements.
bool textOf(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    // Text may come in several pieces, as in a<![CDATA[b]]>c, which gives "abc". They are
    // appended, so the caller passes an empty string.
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      out += c.value();
    } else if (c.type() == pugi::node_element) {
      return false;
    }
  }
  return true;
}

// Reads one document. After read() returns false, error says why.
struct Reader {
  std::string error;

  bool fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }

  // False on malformed input; a data element leaves `out` as None (the caller skips it).
  bool read(const pugi::xml_node& node, int depth, PlistValue& out) {
    if (depth > kMaxDepth) return fail("nested too deeply");
    std::string_view name = node.name();
    if (name == "dict") {
      PlistValue::Dict entries;
      for (pugi::xml_node k = node.first_child(); k; k = k.next_sibling()) {
        // Whitespace between elements arrives as text nodes, because parsePlist keeps it; it is
        // passed over here.
        if (k.type() != pugi::node_element) continue;
        if (std::string_view(k.name()) != "key") return fail(std::string("<") + k.name() + "> where a <key> belongs");
        std::string key;
        if (!textOf(k, key)) return fail("element inside <key>");
        pugi::xml_node v = k.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        if (!v) return fail("key \"" + key + "\" without a value");
        PlistValue value;
        if (!read(v, depth + 1, value)) return false;
        // Only a data element comes back as None, and its key is then left out too.
        if (!value.isNone()) entries.insert_or_assign(std::move(key), std::move(value));
        // Continue from the value, so that the loop's own step lands on the next key.
        k = v;
      }
      out = PlistValue::makeDict(std::move(entries));
      return true;
    }
    if (name == "array") {
      PlistValue::Array items;
      for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        PlistValue value;
        if (!read(c, depth + 1, value)) return false;
        // A skipped data element takes no place: in an array of data and 5, the 5 has index 0.
        if (!value.isNone()) items.push_back(std::move(value));
      }
      out = PlistValue::makeArray(std::move(items));
      return true;
    }
    if (name == "true" || name == "false") {
      out = PlistValue::makeBool(name == "true");
      return true;
    }
    // Returns before the text is looked at, so the content of a data element is never checked.
    if (name == "data") return true;
    std::string text;
    // Comes before the remaining names are told apart, so an unknown element with children is
    // reported by this message.
    if (!textOf(node, text)) return fail(std::string("element inside <") + node.name() + ">");
    if (name == "string" || name == "date") {
      out = PlistValue::makeString(std::move(text));
      return true;
    }
    if (name == "integer") {
      int64_t i = 0;
      // "1.5" fails here, since the integer parse stops at the dot.
      if (!parseNumber(text, i)) return fail("bad integer \"" + text + "\"");
      out = PlistValue::makeInteger(i);
      return true;
    }
    if (name == "real") {
      double r = 0;
      if (!parseNumber(text, r)) return fail("bad real \"" + text + "\"");
      out = PlistValue::makeReal(r);
      return true;
    }
    return fail(std::string("unknown element <") + node.name() + ">");
  }
};

}  // namespace

std::optional<PlistValue> parsePlist(std::string_view xml) {
  pugi::xml_document doc;
  // Whitespace-only text is kept: a string of blanks is still that string.
  pugi::xml_parse_result res =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!res) {
    log("Plist: not well-formed XML (%s at offset %lld)", res.description(),
        static_cast<long long>(res.offset));
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "plist") {
    log("Plist: root element is <%s>, not <plist>", root.name());
    return std::nullopt;
  }
  // Only the first element inside <plist> is read; later ones are ignored.
  pugi::xml_node top = root.first_child();
  while (top && top.type() != pugi::node_element) top = top.next_sibling();
  if (!top) {
    log("Plist: empty <plist>");
    return std::nullopt;
  }
  Reader reader;
  PlistValue value;
  if (!reader.read(top, 0, value)) {
    log("Plist: %s", reader.error.c_str());
    return std::nullopt;
  }
  // If the top element is data, this is a None value and still counts as success.
  return value;
}

std::optional<PlistValue> loadPlist(const std::string& assetName) {
  auto text = FileUtils::instance().readFile(assetName);
  // readFile has already logged the reason.
  if (!text) return std::nullopt;
  auto value = parsePlist(*text);
  if (!value) logProblem("plist", assetName, "Plist: cannot use %s", assetName.c_str());
  return value;
}

namespace {

// A cursor over the brace forms; every step skips leading blanks.
struct Scanner {
  // The part not read yet; each step cuts what it used off the front.
  std::string_view s;

  void blanks() {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  }
  bool take(char c) {
    blanks();
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
  }
  bool number(float& out) {
    blanks();
    s = dropPlus(s);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The error is tested first: on failure from_chars leaves out unset, and the callers pass
    // uninitialised floats.
    if (ec != std::errc() || !std::isfinite(out)) return false;
    // Unlike parseNumber, this leaves what follows the number: "3,4}" reads 3 and leaves ",4}" for
    // the next step.
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return true;
  }
  bool pair(float& a, float& b) { return take('{') && number(a) && take(',') && number(b) && take('}'); }
  bool atEnd() {
    blanks();
    return s.empty();
  }
};

}  // namespace

std::optional<Vec2> parsePlistPoint(std::string_view text) {
  Scanner sc{text};
  float x, y;
  // "{ 3, -4 }" gives (3, -4), while "{3,4}x" is refused for what follows the brace. x and y are
  // set only when pair() succeeds.
  if (!sc.pair(x, y) || !sc.atEnd()) return std::nullopt;
  return Vec2(x, y);
}

// Negative sizes pass here; readFrame refuses them itself.
std::optional<Size> parsePlistSize(std::string_view text) {
  if (auto p = parsePlistPoint(text)) return Size(p->x, p->y);
  return std::nullopt;
}

std::optional<Rect> parsePlistRect(std::string_view text) {
  Scanner sc{text};
  float x, y, w, h;
  // "{{2,3},{40,50}}" is an outer brace, the pair 2 and 3, a comma, the pair 40 and 50, and the
  // closing brace.
  if (!(sc.take('{') && sc.pair(x, y) && sc.take(',') && sc.pair(w, h) && sc.take('}') && sc.atEnd()))
    return std::nullopt;
  return Rect(x, y, w, h);
}

namespace {

// Reads one frame; an empty string on success, else what is wrong with it.
std::string readFrame(const PlistValue& f, SpriteSheetFrame& out) {
  if (!f.isDict()) return "is not a dict";
  // The presence of textureRect chooses the key set for all four values. The sets are not mixed:
  // beside textureRect, a plain "offset" is ignored.
  bool newKeys = !f["textureRect"].isNone();
  const PlistValue& rect = f[newKeys ? "textureRect" : "frame"];
  const PlistValue& offset = f[newKeys ? "spriteOffset" : "offset"];
  const PlistValue& rotated = f[newKeys ? "textureRotated" : "rotated"];
  const PlistValue& source = f[newKeys ? "spriteSourceSize" : "sourceSize"];

  auto r = rect.isString() ? parsePlistRect(rect.asString()) : std::nullopt;
  if (!r) return "has no readable rectangle";
  if (r->origin.x < 0 || r->origin.y < 0 || r->size.width < 0 || r->size.height < 0)
    return "has a negative rectangle";
  out.rect = *r;

  out.offset = {};
  // A missing entry means no offset, but one that is present and unreadable fails the frame. The
  // flag and the source size below follow the same rule.
  if (!offset.isNone()) {
    auto o = offset.isString() ? parsePlistPoint(offset.asString()) : std::nullopt;
    if (!o) return "has a bad offset";
    out.offset = *o;
  }

  out.rotated = false;
  if (!rotated.isNone()) {
    // Checked here because asBool would quietly turn an integer 1 into false.
    if (rotated.type() != PlistValue::Type::Bool) return "has a bad rotation flag";
    out.rotated = rotated.asBool();
  }

  // Without a source size the frame counts as untrimmed.
  out.sourceSize = r->size;
  if (!source.isNone()) {
    auto s = source.isString() ? parsePlistSize(source.asString()) : std::nullopt;
    if (!s || s->width < 0 || s->height < 0) return "has a bad source size";
    out.sourceSize = *s;
  }
  return {};
}

}  // namespace

std::optional<SpriteSheet> parseSpriteSheet(const PlistValue& root) {
  const PlistValue& frames = root["frames"];
  if (!frames.isDict()) {
    log("Plist: sprite sheet without a frames dict");
    return std::nullopt;
  }
  SpriteSheet sheet;
  const PlistValue& meta = root["metadata"];
  sheet.textureFileName = meta["textureFileName"].asString("");
  // The second key is tried when the first is missing, empty or not a string.
  if (sheet.textureFileName.empty()) sheet.textureFileName = meta["realTextureFileName"].asString("");
  sheet.frames.reserve(frames.size());
  // The dict is a sorted map, so frames come out in name order, not in file order.
  for (const auto& [name, f] : frames.dict()) {
    SpriteSheetFrame frame;
    frame.name = name;
    std::string problem = readFrame(f, frame);
    if (!problem.empty()) {
      log("Plist: sprite frame \"%s\" %s", name.c_str(), problem.c_str());
      // One bad frame refuses the whole sheet.
      return std::nullopt;
    }
    sheet.frames.push_back(std::move(frame));
  }
  return sheet;
}

}  // namespace eng
