/*
 * Checks the reading of property lists in two stages: text becomes a tree of values, and a sprite
 * sheet is then built from that tree. The plist helper wraps a short body into a full document, so
 * a case shows just the part under test. Refused input must give an empty result and exactly one
 * log line, which LogCapture counts by standing in as the log sink for the length of a scope.
 */
#include "engine/assets/Plist.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

// The body becomes the content of the plist root element. An empty body therefore gives a
// well-formed document with no value in it, which is one of the malformed cases below.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">" +
         body + "</plist>\n";
}

// Collects log lines while alive.
struct LogCapture {
  std::vector<std::string> lines;
  // The sink writes into lines through this, so lines is declared first and exists before the sink
  // is installed. The destructor puts the old sink back before lines is destroyed. A copy would
  // leave the sink pointing at the first object.
  eng::LogSink old = eng::setLogSink([this](const std::string& l) { lines.push_back(l); });
  ~LogCapture() { eng::setLogSink(old); }
};

TEST(Plist, ReadsEveryKindOfValue) {
  auto v = eng::parsePlist(plist(R"(
    <dict>
      <!-- a comment -->
      <key>name</key><string>Fish &amp; Chips</string>
      <key>count</key><integer>-42</integer>
      <key>big</key><integer>+9000000000</integer>
      <key>speed</key><real>1.5e2</real>
      <key>on</key><true/>
      <key>off</key><false/>
      <key>when</key><date>2026-12-23T09:00:00Z</date>
      <key>blob</key><data>AAEC</data>
      <key>empty</key><string/>
      <key>blanks</key><string>  </string>
      <key>list</key><array><integer>1</integer><data>AA==</data><array/><dict/><string>two</string></array>
      <key>nested</key><dict><key>deep</key><dict><key>x</key><real> 0.25 </real></dict></dict>
    </dict>)"));
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->isDict());
  EXPECT_EQ((*v)["name"].asString(), "Fish & Chips");
  EXPECT_EQ((*v)["count"].asInt(), -42);
  // Nine billion does not fit in 32 bits, so asInt has to return a wider type.
  EXPECT_EQ((*v)["big"].asInt(), 9000000000);
  EXPECT_DOUBLE_EQ((*v)["speed"].asReal(), 150.0);
  EXPECT_TRUE((*v)["on"].asBool());
  // The default is the opposite of the stored value, so a failed lookup would show up as true.
  EXPECT_FALSE((*v)["off"].asBool(true));
  EXPECT_EQ((*v)["when"].asString(), "2026-12-23T09:00:00Z");
  EXPECT_TRUE((*v)["blob"].isNone());  // data is skipped
  EXPECT_TRUE((*v)["empty"].isString());
  EXPECT_EQ((*v)["empty"].asString("d"), "");
  EXPECT_EQ((*v)["blanks"].asString(), "  ");
  const auto& list = (*v)["list"];
  // The file lists five elements, but the data element is dropped and leaves no gap: the empty
  // array moves from index 2 to index 1.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].asInt(), 1);
  EXPECT_TRUE(list[1].isArray());
  EXPECT_TRUE(list[2].isDict());
  EXPECT_EQ(list[3].asString(), "two");
  EXPECT_DOUBLE_EQ((*v)["nested"]["deep"]["x"].asReal(), 0.25);
  // Twelve keys are written and blob is not stored, which leaves eleven.
  EXPECT_EQ(v->size(), 11u);

  // Numbers read as each other; everything else falls back to the default.
  EXPECT_DOUBLE_EQ((*v)["count"].asReal(), -42.0);
  EXPECT_EQ((*v)["speed"].asInt(), 150);
  EXPECT_EQ((*v)["name"].asInt(7), 7);
  EXPECT_EQ((*v)["count"].asString("d"), "d");
  EXPECT_TRUE((*v)["count"].asBool(true));
  // A missing key gives a value that can itself be indexed by name or number, so a long chain ends
  // in the default without checks on the way.
  EXPECT_EQ((*v)["missing"]["deeper"][3].asReal(2.5), 2.5);
  EXPECT_EQ(list[99].asString("none"), "none");
  EXPECT_EQ((*v)[size_t{0}].size(), 0u);  // indexing a dict as an array
  // 1e300 is beyond any 64-bit integer, so the default comes back instead of an undefined
  // conversion.
  EXPECT_EQ(eng::PlistValue::makeReal(1e300).asInt(-1), -1);
  // The fraction is cut towards zero: -2.9 gives -2, where rounding down would give -3.
  EXPECT_EQ(eng::PlistValue::makeReal(-2.9).asInt(), -2);
}

TEST(Plist, MalformedInputGivesNothingAndALogLine) {
  // 200 nested arrays, all properly closed: the text is good XML and is refused for its depth.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<array>";
  for (int i = 0; i < 200; ++i) deep += "</array>";
  // Number cases cover trailing letters, no digits, a doubled sign, a value past 64 bits, and
  // reals that are not finite. Elements inside a key or string are refused too, rather than
  // flattened to text.
  const std::string cases[] = {
      "",
      "not xml at all",
      "<plist><dict><key>a</key><string>x</string></plist>",  // not well-formed
      "<?xml version=\"1.0\"?><dict/>",                           // no plist root
      plist(""),
      plist("<dict><key>a</key></dict>"),
      plist("<dict><string>no key</string></dict>"),
      plist("<dict><key>a<b/></key><true/></dict>"),
      plist("<integer>12a</integer>"),
      plist("<integer></integer>"),
      plist("<integer>99999999999999999999</integer>"),
      plist("<integer>+-3</integer>"),
      plist("<real>nan</real>"),
      plist("<real>1e999</real>"),
      plist("<string>a<b/>c</string>"),
      plist("<array><foo/></array>"),
      plist(deep),
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    // A new capture for each case, so the count of one below belongs to this text alone.
    LogCapture log;
    EXPECT_FALSE(eng::parsePlist(text));
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST(Plist, ReadsTheBraceForms) {
  EXPECT_EQ(eng::parsePlistPoint("{1,2}"), eng::Vec2(1, 2));
  // Blanks around braces and numbers are allowed, as are signs and exponents: +2e1 reads as 20.
  EXPECT_EQ(eng::parsePlistPoint(" { -1.5 , +2e1 } "), eng::Vec2(-1.5f, 20));
  EXPECT_EQ(eng::parsePlistSize("{64,32}"), eng::Size(64, 32));
  EXPECT_EQ(eng::parsePlistRect("{{2,4},{64,32}}"), eng::Rect(2, 4, 64, 32));
  EXPECT_EQ(eng::parsePlistRect("{ {0.5, 1} , {3,4} }"), eng::Rect(0.5f, 1, 3, 4));
  // Near misses of a good point: a missing brace or number, text after the end, a wrong separator,
  // values that are not finite, and a rect where a point is due.
  const char* badPoints[] = {"", "{}", "{1}", "{1,2", "1,2}", "{1,2}x", "{1,,2}", "{a,b}", "{1;2}", "{nan,1}", "{1,inf}", "{{1,2}}"};
  for (const char* t : badPoints) EXPECT_FALSE(eng::parsePlistPoint(t)) << t;
  const char* badRects[] = {"{1,2}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2}{3,4}}", "{{1,2},{3,4},{5,6}}", "{{1,2},{3,4}}}"};
  for (const char* t : badRects) EXPECT_FALSE(eng::parsePlistRect(t)) << t;
}

TEST(SpriteSheet, ReadsBothCommonKeySets) {
  auto older = eng::parsePlist(plist(R"(<dict>
    <key>frames</key><dict>
      <key>b.png</key><dict>
        <key>frame</key><string>{{10,20},{30,40}}</string>
        <key>offset</key><string>{1,-2}</string>
        <key>rotated</key><true/>
        <key>sourceColorRect</key><string>{{3,4},{30,40}}</string>
        <key>sourceSize</key><string>{36,48}</string>
      </dict>
      <key>a.png</key><dict>
        <key>frame</key><string>{{0,0},{8,8}}</string>
      </dict>
    </dict>
    <key>metadata</key><dict>
      <key>format</key><integer>2</integer>
      <key>textureFileName</key><string>Sheet.png</string>
    </dict></dict>)"));
  ASSERT_TRUE(older);
  auto sheet = eng::parseSpriteSheet(*older);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->textureFileName, "Sheet.png");
  ASSERT_EQ(sheet->frames.size(), 2u);
  // The file lists b.png first, yet a.png is at index 0: frames come out in order of name, not of
  // appearance.
  const auto& a = sheet->frames[0];
  EXPECT_EQ(a.name, "a.png");
  EXPECT_EQ(a.rect, eng::Rect(0, 0, 8, 8));
  EXPECT_FALSE(a.rotated);
  // A frame without an offset key is still valid and gets a zero offset.
  EXPECT_EQ(a.offset, eng::Vec2(0, 0));
  EXPECT_EQ(a.sourceSize, eng::Size(8, 8));  // untrimmed when no size is given
  const auto& b = sheet->frames[1];
  EXPECT_EQ(b.name, "b.png");
  EXPECT_EQ(b.rect, eng::Rect(10, 20, 30, 40));
  EXPECT_TRUE(b.rotated);
  EXPECT_EQ(b.offset, eng::Vec2(1, -2));
  EXPECT_EQ(b.sourceSize, eng::Size(36, 48));

  auto newer = eng::parsePlist(plist(R"(<dict>
    <key>frames</key><dict>
      <key>c.png</key><dict>
        <key>aliases</key><array/>
        <key>spriteOffset</key><string>{0.5,0}</string>
        <key>spriteSize</key><string>{5,6}</string>
        <key>spriteSourceSize</key><string>{7,8}</string>
        <key>textureRect</key><string>{{1,2},{5,6}}</string>
        <key>textureRotated</key><false/>
      </dict>
    </dict>
    <key>metadata</key><dict><key>format</key><integer>3</integer>
      <key>realTextureFileName</key><string>Other.png</string></dict></dict>)"));
  ASSERT_TRUE(newer);
  // This replaces the first sheet, so the references a and b above must not be used from here on.
  sheet = eng::parseSpriteSheet(*newer);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->textureFileName, "Other.png");
  ASSERT_EQ(sheet->frames.size(), 1u);
  EXPECT_EQ(sheet->frames[0].rect, eng::Rect(1, 2, 5, 6));
  EXPECT_EQ(sheet->frames[0].offset, eng::Vec2(0.5f, 0));
  EXPECT_EQ(sheet->frames[0].sourceSize, eng::Size(7, 8));
  EXPECT_FALSE(sheet->frames[0].rotated);
}

TEST(SpriteSheet, MalformedSheetGivesNothingAndALogLine) {
  // Puts a good frame, ok.png, beside the frame under test. One bad frame must refuse the whole
  // sheet, not just be left out.
  auto frame = [](const std::string& body) {
    return plist("<dict><key>frames</key><dict><key>ok.png</key><dict><key>frame</key>"
                 "<string>{{0,0},{1,1}}</string></dict><key>x.png</key><dict>" +
                 body + "</dict></dict></dict>");
  };
  // Besides missing keys, these cover a short rect, a number where a string is due, a width of -1,
  // and a rotated flag given as the string yes. The optional offset and source size may be absent,
  // but are not ignored when malformed.
  const std::string cases[] = {
      plist("<dict><key>metadata</key><dict/></dict>"),  // no frames
      plist("<dict><key>frames</key><array/></dict>"),
      plist("<array/>"),
      frame(""),
      frame("<key>frame</key><string>{{0,0},{1}}</string>"),
      frame("<key>frame</key><integer>4</integer>"),
      frame("<key>frame</key><string>{{0,0},{-1,1}}</string>"),
      frame("<key>frame</key><string>{{0,0},{1,1}}</string><key>rotated</key><string>yes</string>"),
      frame("<key>frame</key><string>{{0,0},{1,1}}</string><key>offset</key><string>{1}</string>"),
      frame("<key>textureRect</key><string>{{0,0},{1,1}}</string><key>spriteSourceSize</key><string>x</string>"),
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    auto root = eng::parsePlist(text);
    // The text must be a good plist, so that the refusal below comes from the sheet and not from
    // the XML.
    ASSERT_TRUE(root);
    LogCapture log;
    EXPECT_FALSE(eng::parseSpriteSheet(*root));
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

}  // namespace
