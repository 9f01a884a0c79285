// Feeds arbitrary bytes to the level-table parser as the content of a level file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/csvManager.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::setLogSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CsvManager manager;
  manager.loadCsvFromString(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  const CsvLevel* level = manager.getCsvLevel();
  for (const auto& [id, row] : level->rows) {
    if (row.size() != 9) __builtin_trap();
    for (const auto& cell : row)
      if (cell.size() < 2) __builtin_trap();
    if (level->getRowByID(id) != row) __builtin_trap();
  }
  return 0;
}
