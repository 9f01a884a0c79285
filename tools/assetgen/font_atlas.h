#pragma once
// Packs drawn glyphs onto texture pages and writes the pages as PNG.
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace assetgen::font {

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

struct PlacedGlyph {
  char32_t id = 0;
  Surface image;  // null for glyphs with nothing to draw (spaces)
  int width = 0, height = 0;
  int xoffset = 0, yoffset = 0, xadvance = 0;
  int page = 0, x = 0, y = 0;  // set by pack()
};

struct Atlas {
  int width = 0, height = 0, pages = 0;
};

// Shelf packing, tallest glyphs first, `spacing` pixels between glyphs and around the
// page edge. Uses one page of the smallest power-of-two size (square, or twice as wide
// as high) that holds everything, else as many square pages of `maxSize` as needed.
// Fails (pages = 0) if a glyph is larger than a page.
Atlas pack(std::vector<PlacedGlyph>& glyphs, int spacing, int maxSize = 1024);

// Writes page i as DIR/STEM_i.png; gives the file names (relative to DIR).
std::string writePages(const std::vector<PlacedGlyph>& glyphs, const Atlas& atlas, const std::string& dir,
                       const std::string& stem, std::vector<std::string>& files);

}  // namespace assetgen::font
