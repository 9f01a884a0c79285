#include "engine/video/FrameDiff.h"

#include <unordered_map>

namespace eng {
namespace {

// Adds an area, merging it with every area it overlaps or nearly touches: neighbours
// drawn once together cost less than twice apart.
void addArea(std::vector<soft::PixelRect>& areas, soft::PixelRect r) {
  constexpr int kNear = 8;
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < areas.size(); ++i) {
      soft::PixelRect grown{r.x0 - kNear, r.y0 - kNear, r.x1 + kNear, r.y1 + kNear};
      if (grown.overlaps(areas[i])) {
        r = r.unite(areas[i]);
        areas[i] = areas.back();
        areas.pop_back();
        merged = true;
        break;
      }
    }
  }
  areas.push_back(r);
}

}  // namespace

std::vector<soft::PixelRect> FrameDiff::next(std::vector<Item> frame, const soft::PixelRect& output) {
  const bool comparable = known_ && output == output_;
  std::vector<soft::PixelRect> areas;
  if (comparable) {
    // Where each hash sits in the old frame, in order.
    std::unordered_map<uint64_t, std::vector<size_t>> where;
    where.reserve(previous_.size());
    for (size_t i = 0; i < previous_.size(); ++i) where[previous_[i].hash].push_back(i);
    std::vector<bool> oldMatched(previous_.size(), false);
    size_t cursor = 0;  // old items before this are matched or passed over
    auto changed = [&](const soft::PixelRect& b) {
      soft::PixelRect r = b.intersect(output);
      if (!r.empty()) addArea(areas, r);
    };
    for (const Item& item : frame) {
      // The first old item after the last match with the same hash and bounds.
      size_t found = previous_.size();
      auto it = where.find(item.hash);
      if (it != where.end()) {
        for (size_t i : it->second)
          if (i >= cursor && previous_[i].bounds == item.bounds) {
            found = i;
            break;
          }
      }
      if (found == previous_.size()) {
        changed(item.bounds);
        continue;
      }
      oldMatched[found] = true;
      cursor = found + 1;
    }
    for (size_t i = 0; i < previous_.size(); ++i)
      if (!oldMatched[i]) changed(previous_[i].bounds);
    long long total = 0;
    for (auto& a : areas) total += a.area();
    if (areas.size() > kMaxAreas) {
      soft::PixelRect all;
      for (auto& a : areas) all = all.unite(a);
      areas = {all};
    }
    // Mostly changed: one pass over everything is cheaper than many pieces.
    if (total * 2 > output.area()) areas = {output};
  } else if (!output.empty()) {
    areas = {output};
  }
  previous_ = std::move(frame);
  output_ = output;
  known_ = true;
  return areas;
}

}  // namespace eng
