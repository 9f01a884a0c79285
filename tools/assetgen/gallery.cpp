// The gallery: every PNG and JPEG of an asset folder on one labelled sheet, on a
// checkerboard so transparency shows, big images shrunk to fit their cell.
// Setting CORALUNE_GALLERY_FILTER to a text keeps only the files whose path holds it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// jpeglib needs FILE and size_t declared first.
#include <jpeglib.h>

#include "art_common.h"

namespace fs = std::filesystem;
using namespace art;

namespace {

// Decodes a JPEG row by row into a surface the caller must destroy; null when the file cannot be
// opened.
cairo_surface_t* loadJpeg(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  jpeg_decompress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  // Has to be set after the header is read and before decompression starts. Greyscale files then
  // also arrive as three bytes per pixel, which is what row has room for.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  int w = info.output_width, h = info.output_height;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  std::vector<unsigned char> row(w * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW r = row.data();
    // Taken before the read below, which advances output_scanline.
    int y = info.output_scanline;
    jpeg_read_scanlines(&info, &r, 1);
    uint32_t* dst = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      dst[x] = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(f);
  // Cairo must be told that the pixels were written directly before it draws from the surface.
  cairo_surface_mark_dirty(s);
  return s;
}

// Collects the paths first, because their number sets the sheet's size, then draws one cell per
// file. The result becomes the program's exit status; an image that cannot be read is only noted
// in its caption and does not fail the run.
int gallery(const std::string& assetDir, const std::string& outPng) {
  const char* filter = std::getenv("CORALUNE_GALLERY_FILTER");
  std::vector<std::string> files;
  std::error_code ec;
  // With ec the iterator reports errors instead of throwing. A folder that cannot be opened gives
  // an empty loop and ends in the "no images" message.
  for (auto it = fs::recursive_directory_iterator(assetDir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string ext = it->path().extension().string();
    if (ext != ".png" && ext != ".jpg") continue;
    std::string rel = fs::relative(it->path(), assetDir).string();
    if (filter && rel.find(filter) == std::string::npos) continue;
    files.push_back(rel);
  }
  if (files.empty()) {
    std::fprintf(stderr, "assetgen: no images in %s\n", assetDir.c_str());
    return 1;
  }
  // Directory order is unspecified; sorting keeps the sheet's layout the same from run to run.
  std::sort(files.begin(), files.end());
  const int cell = 190, thumb = 160, label = 24;
  // The factor makes the grid wider than a plain square root would, up to 12 columns: 20 files
  // give sqrt(28) = 5.3, so 6 columns, and (20 + 5) / 6 = 4 rows.
  int cols = std::max(1, std::min<int>(12, static_cast<int>(std::ceil(std::sqrt(files.size() * 1.4)))));
  int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
  Canvas sheet(cols * cell, rows * (cell + label));
  cairo_t* cr = sheet.cr();
  setColor(cr, rgb255(40, 44, 52));
  cairo_paint(cr);
  for (size_t i = 0; i < files.size(); ++i) {
    int cx = static_cast<int>(i % cols) * cell, cy = static_cast<int>(i / cols) * (cell + label);
    std::string full = (fs::path(assetDir) / files[i]).string();
    cairo_surface_t* img = files[i].ends_with(".jpg")
                               ? loadJpeg(full)
                               : cairo_image_surface_create_from_png(full.c_str());
    // Checkerboard behind the image.
    for (int y = 0; y < thumb; y += 10)
      for (int x = 0; x < thumb; x += 10) {
        bool dark = ((x + y) / 10) % 2;
        cairo_rectangle(cr, cx + 15 + x, cy + 6 + y, 10, 10);
        setColor(cr, dark ? rgb255(150, 150, 160) : rgb255(200, 200, 210));
        cairo_fill(cr);
      }
    std::string caption = files[i];
    // The two loaders fail differently: loadJpeg returns null, while Cairo's PNG reader returns a
    // surface with an error status.
    if (img && cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
      int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
      // Small images are shown twice their size so details can be judged.
      double k = std::min(2.0, std::min(thumb / double(w), thumb / double(h)));
      cairo_save(cr);
      // Centres the scaled image on the checkerboard. A 1024x512 image gets k = 160 / 1024 =
      // 0.156, is drawn 160x80 and starts 40 pixels below the top of the board.
      cairo_translate(cr, cx + 15 + (thumb - w * k) / 2, cy + 6 + (thumb - h * k) / 2);
      cairo_scale(cr, k, k);
      cairo_set_source_surface(cr, img, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      caption += " " + std::to_string(w) + "x" + std::to_string(h);
    } else {
      caption += " (unreadable)";
    }
    if (img) cairo_surface_destroy(img);
    // Long captions lose their beginning, so the file name's end and the size stay readable.
    std::string shown = caption.size() > 34 ? caption.substr(caption.size() - 34) : caption;
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_move_to(cr, cx + 4, cy + thumb + 22);
    setColor(cr, rgb255(230, 230, 235));
    cairo_show_text(cr, shown.c_str());
  }
  cairo_surface_flush(sheet.surface());
  if (cairo_surface_write_to_png(sheet.surface(), outPng.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", outPng.c_str());
    return 1;
  }
  return 0;
}

// Constructing this object registers gallery with main.cpp during static initialisation, so main
// finds it when --gallery is given.
assetgen::RegisterGallery reg(gallery);

}  // namespace
