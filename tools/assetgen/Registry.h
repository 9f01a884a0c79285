#pragma once
// Each generator module registers itself with a static RegisterGenerator object, so
// modules can be added without touching main. Generators run concurrently, one thread
// each: a generator must not share mutable state with another.
#include <string>

namespace assetgen {

struct Context {
  std::string outDir;     // the asset folder being written
  std::string sourceDir;  // hand-authored content (already copied into outDir)
};

// Returns the number of problems it hit (0 = all files written).
using GeneratorFn = int (*)(const Context&);
// Lays every generated image of assetDir out on one labelled sheet; returns 0 on success.
using GalleryFn = int (*)(const std::string& assetDir, const std::string& outPng);

struct RegisterGenerator {
  RegisterGenerator(const char* name, GeneratorFn fn);
};
struct RegisterGallery {
  explicit RegisterGallery(GalleryFn fn);
};

}  // namespace assetgen
