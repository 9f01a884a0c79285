/*
 * Reads the game's assets through the same file layer and parsers the engine offers and reports
 * what fails. checkAssets gathers the characters the texts need, checks the digit images, then
 * sends every other stored file to a Checker method by its extension. The Checker carries the
 * output stream and the running counts through all of these, and a failure ends the check of that
 * file but not the run. assetsMissing is a separate, quick test for a folder with nothing in it.
 */
#include "shell/AssetCheck.h"

#include <set>
#include <string>

#include "data/Texts.h"
#include "data/csvManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/audio/Audio.h"
#include "engine/nodes/BitmapLabel.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/video/Renderer.h"
#include "shell/WordsContainer.h"

namespace {

struct Checker {
  std::ostream& out;
  int problems = 0;
  // Counts read attempts, not distinct files: an atlas read for its sheet and again as an image
  // counts twice.
  int files = 0;

  void problem(const std::string& name, const std::string& what) {
    out << name << ": " << what << "\n";
    ++problems;
  }

  bool read(const std::string& name, std::string& bytes) {
    ++files;
    if (!eng::FileUtils::instance().readFile(name, bytes)) {
      problem(name, "missing");
      return false;
    }
    return true;
  }

  // Fills keep only on success, so a caller must not use it after false.
  bool image(const std::string& name, eng::Image* keep = nullptr) {
    std::string bytes;
    if (!read(name, bytes)) return false;
    eng::Image img;
    if (!eng::decodeImage(bytes, img) || img.width <= 0 || img.height <= 0) {
      problem(name, "does not decode as an image");
      return false;
    }
    if (keep) *keep = std::move(img);
    return true;
  }

  // Keeps the trailing slash: "Anim/Boss_1.plist" gives "Anim/", and a name without a folder gives
  // an empty string, so a file name can be appended directly.
  static std::string folderOf(const std::string& name) {
    auto slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash + 1);
  }

  void plist(const std::string& name) {
    std::string bytes;
    if (!read(name, bytes)) return;
    auto root = eng::parsePlist(bytes);
    if (!root || !root->isDict()) {
      problem(name, "is not a property list");
      return;
    }
    // Sheets and particle files share the extension; the "frames" key tells them apart.
    if (!(*root)["frames"].isNone()) {
      auto sheet = eng::parseSpriteSheet(*root);
      if (!sheet || sheet->frames.empty()) {
        problem(name, "lists no frames");
        return;
      }
      // A sheet that names no texture is paired with the png of its own name, "a/b.plist" with
      // "a/b.png".
      std::string tex = sheet->textureFileName.empty() ? name.substr(0, name.rfind('.')) + ".png"
                                                       : folderOf(name) + sheet->textureFileName;
      eng::Image atlas;
      if (!image(tex, &atlas)) return;
      for (const auto& f : sheet->frames) {
        // A rotated frame lies on its side in the atlas, so its sides swap: a 40 x 20 frame covers
        // 20 x 40 there.
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (f.rect.origin.x < 0 || f.rect.origin.y < 0 || f.rect.origin.x + w > atlas.width ||
            f.rect.origin.y + h > atlas.height)
          problem(name, "frame \"" + f.name + "\" lies outside " + tex);
      }
      return;
    }
    eng::ParticleConfig config;
    if (!eng::ParticleSystem::parseConfig(bytes, name, config)) problem(name, "is not a particle description");
  }

  void font(const std::string& name, const std::set<char32_t>& needed) {
    std::string bytes;
    if (!read(name, bytes)) return;
    eng::BitmapFontData data;
    std::string why;
    if (!eng::parseBitmapFont(bytes, data, &why)) {
      problem(name, "does not parse: " + why);
      return;
    }
    // Page names are relative to the font's folder.
    for (const auto& page : data.pages) image(folderOf(name) + page);
    int missing = 0;
    std::string sample;
    for (char32_t c : needed) {
      // A line break moves to the next line and needs no glyph.
      if (c == U'\n' || data.glyphs.count(c)) continue;
      // Counts every absent glyph but names only the first five, keeping the report to one line.
      if (missing++ < 5) sample += " U+" + std::to_string(static_cast<unsigned>(c));
    }
    if (missing) problem(name, std::to_string(missing) + " glyph(s) of the texts are missing:" + sample);
  }

  void charMap(const CharMapFont& f) {
    eng::Image img;
    if (!image(f.file, &img)) return;
    // Cells stand side by side in one row: 10 cells of 29 x 38 need at least 290 x 38. A larger
    // image passes.
    if (img.height < f.cellHeight || img.width < f.cellWidth * f.cells)
      problem(f.file, "holds fewer than " + std::to_string(f.cells) + " cells of " + std::to_string(f.cellWidth) +
                          " x " + std::to_string(f.cellHeight));
  }

  void sound(const std::string& name, bool music) {
    std::string bytes;
    if (!read(name, bytes)) return;
    if (!eng::soundDecodes(bytes, music)) problem(name, "does not decode as sound");
  }

  void level(const std::string& name) {
    std::string bytes;
    if (!read(name, bytes)) return;
    CsvManager loader;
    loader.loadCsvFromString(bytes, name);
    if (loader.getCsvLevel()->rows.empty()) problem(name, "holds no rows");
  }
};

}  // namespace

bool assetsMissing(std::ostream& out) {
  const auto& files = eng::FileUtils::instance();
  // One file found is enough to say no; gaps in a partly filled folder are left to checkAssets.
  for (const auto& n : assets::listedFiles())
    if (files.exists(n)) return false;
  out << "coralune: no game assets in " << files.assetRoot()
      << " (none of the files the game loads is there, e.g. companylogo.png). Build them with \"make build\" "
         "(or \"make build-test\"), or point --assets at a generated asset folder.\n";
  return true;
}

int checkAssets(std::ostream& out) {
  Checker c{out};
  // A set, so a character used in many texts is looked up once per font.
  std::set<char32_t> glyphs;
  for (const auto& e : allTexts())
    for (int lang = 1; lang <= 4; ++lang)
      for (char32_t ch : eng::decodeUtf8(textIn(e, lang))) glyphs.insert(ch);
  // Digits are added because numbers such as prices are made at run time and need not occur in any
  // text.
  for (char32_t ch = U'0'; ch <= U'9'; ++ch) glyphs.insert(ch);

  std::set<std::string> charMaps;
  for (const auto& f : assets::charMapFonts()) {
    charMaps.insert(f.file);
    c.charMap(f);
  }
  // Every language's pictures are checked, not only those of the language in force.
  for (const auto& n : assets::storedFiles()) {
    // Already checked with their cell sizes above; a second pass would count them and report their
    // faults twice.
    if (charMaps.count(n)) continue;
    // For a name without a dot, rfind gives npos and adding 1 wraps to 0, so the whole name is
    // taken as the extension and normally ends as an unknown type.
    std::string ext = n.substr(n.rfind('.') + 1);
    if (ext == "png" || ext == "jpg") c.image(n);
    else if (ext == "plist") c.plist(n);
    else if (ext == "fnt") c.font(n, glyphs);
    else if (n == AUDIOS_BG) c.sound(n, true);
    else if (ext == "ogg" || ext == "mp3") c.sound(n, false);
    else if (ext == "csv") c.level(n);
    else c.problem(n, "has no known type");
  }

  out << "asset check: " << c.files << " files, " << c.problems << " problem(s)\n";
  return c.problems;
}
