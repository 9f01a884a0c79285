#pragma once
// The real levels the whole-run benchmarks play: the first level, one from
// each later area, and the tallest of the tables however they are tuned.
#include "data/DataManager.h"
#include "data/csvManager.h"

namespace bench {

inline constexpr int kLevels[] = {1, 30, 60, 90, 110};

// The level with the most rows (the first of them); needs the asset root set.
inline int tallestLevel() {
  int tallest = 1, rows = 0;
  for (int level = 1; level <= DataManager::kLevelCount; ++level) {
    const int r = CsvManager::GetInst()->loadCsvByLevel(level).getRowMax();
    if (r > rows) {
      rows = r;
      tallest = level;
    }
  }
  return tallest;
}

}  // namespace bench
