/*
 * Packs glyph pictures into rows on one or more atlas pages and writes the pages as PNG files.
 * pack picks the page size and stores page and position in the glyphs, and writePages reads them
 * back, so it must run second on the same vector. An Atlas without a size means packing failed; an
 * empty string from writePages means success.
 */
#include "font_atlas.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace assetgen::font {
namespace {

// Tries to place every glyph on pages of w x h; false if more than maxPages needed.
bool place(std::vector<PlacedGlyph>& glyphs, const std::vector<size_t>& order, int w, int h, int spacing, int maxPages,
           int& pages) {
  // x and y mark the next free spot, and shelf is the tallest glyph in the current row. A failed
  // try leaves some positions set, which the next try overwrites.
  int page = 0, x = spacing, y = spacing, shelf = 0;
  for (size_t i : order) {
    PlacedGlyph& g = glyphs[i];
    if (!g.image) continue;
    // Such a glyph would not fit even on an empty page, so opening more pages cannot help.
    if (g.width + 2 * spacing > w || g.height + 2 * spacing > h) return false;
    if (x + g.width + spacing > w) {
      x = spacing;
      y += shelf + spacing;
      shelf = 0;
    }
    if (y + g.height + spacing > h) {
      if (++page >= maxPages) return false;
      x = spacing;
      y = spacing;
      shelf = 0;
    }
    g.page = page;
    g.x = x;
    g.y = y;
    x += g.width + spacing;
    shelf = std::max(shelf, g.height);
  }
  pages = page + 1;
  return true;
}

}  // namespace

Atlas pack(std::vector<PlacedGlyph>& glyphs, int spacing, int maxSize) {
  // Sorting indices leaves the caller's glyph order alone. Tall glyphs go first so that rows hold
  // similar heights and waste less space.
  std::vector<size_t> order(glyphs.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return glyphs[a].height > glyphs[b].height; });
  int pages = 0;
  // Tries one page of 128 x 64, 128 x 128, 256 x 128 and so on, and takes the first that fits.
  // Several pages are used only at the full maxSize.
  for (int w = 128; w <= maxSize; w *= 2)
    for (int h : {w / 2, w})
      if (place(glyphs, order, w, h, spacing, 1, pages)) return {w, h, pages};
  if (place(glyphs, order, maxSize, maxSize, spacing, 64, pages)) return {maxSize, maxSize, pages};
  return {};
}

std::string writePages(const std::vector<PlacedGlyph>& glyphs, const Atlas& atlas, const std::string& dir,
                       const std::string& stem, std::vector<std::string>& files) {
  // Pages of an earlier, larger run would linger in the folder otherwise.
  std::error_code ec;
  // Names are collected first because deleting files while iterating over their folder has
  // unspecified effects on the iteration.
  std::vector<std::filesystem::path> stale;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().filename().string().rfind(stem + "_", 0) == 0 && entry.path().extension() == ".png")
      stale.push_back(entry.path());
  for (const auto& p : stale) std::filesystem::remove(p, ec);
  for (int p = 0; p < atlas.pages; ++p) {
    Surface page(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, atlas.width, atlas.height));
    cairo_t* cr = cairo_create(page.get());
    for (const PlacedGlyph& g : glyphs) {
      if (!g.image || g.page != p) continue;
      // The offset puts the glyph's own origin at its packed position, and the rectangle limits
      // the fill to it.
      cairo_set_source_surface(cr, g.image.get(), g.x, g.y);
      cairo_rectangle(cr, g.x, g.y, g.width, g.height);
      cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::string name = stem + "_" + std::to_string(p) + ".png";
    if (cairo_surface_write_to_png(page.get(), (dir + "/" + name).c_str()) != CAIRO_STATUS_SUCCESS)
      return "cannot write " + dir + "/" + name;
    files.push_back(name);
  }
  return "";
}

}  // namespace assetgen::font
