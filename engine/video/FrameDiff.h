#pragma once
// What changed between two frames. A frame is the ordered list of what it draws, each
// item reduced to a hash of everything that decides its pixels and the pixels it may
// touch. Items found in both frames in the same order are unchanged; the pixels of every
// other item, old or new, may differ. Outside those, the two frames are identical.
#include <cstdint>
#include <vector>

#include "engine/video/SoftRaster.h"

namespace eng {

class FrameDiff {
 public:
  struct Item {
    uint64_t hash;
    soft::PixelRect bounds;
  };
  // More separate areas than this are drawn as their common bounds.
  static constexpr size_t kMaxAreas = 12;

  // Compares a frame with the one before and keeps it for the next call. Returns the areas
  // to redraw, within `output`: few rectangles, or the whole output when changes cover most
  // of it, the output's size changed, or after forget().
  std::vector<soft::PixelRect> next(std::vector<Item> frame, const soft::PixelRect& output);
  // The next frame is compared with nothing: everything is redrawn.
  void forget() { known_ = false; }

 private:
  std::vector<Item> previous_;
  soft::PixelRect output_;
  bool known_ = false;
};

}  // namespace eng
