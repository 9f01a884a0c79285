// assetgen: writes the whole asset folder of the game.
//   assetgen --out DIR [--source DIR]   copy hand-authored content, then run every generator
//   assetgen --gallery OUT.png [--out DIR]   lay the generated images of DIR out on one sheet
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Registry.h"

namespace assetgen {
namespace {
std::map<std::string, GeneratorFn>& generators() {
  static std::map<std::string, GeneratorFn> g;
  return g;
}
GalleryFn& gallery() {
  static GalleryFn g = nullptr;
  return g;
}
}  // namespace

RegisterGenerator::RegisterGenerator(const char* name, GeneratorFn fn) { generators()[name] = fn; }
RegisterGallery::RegisterGallery(GalleryFn fn) { gallery() = fn; }

}  // namespace assetgen

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::string out = "assets", source, galleryOut;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--out" || a == "--source" || a == "--gallery") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--out") out = v;
      else if (a == "--source") source = v;
      else galleryOut = v;
    } else {
      std::fprintf(stderr, "usage: assetgen --out DIR [--source DIR] | --gallery OUT.png [--out DIR]\n");
      return 2;
    }
  }
  if (!galleryOut.empty()) {
    if (!assetgen::gallery()) {
      std::fprintf(stderr, "assetgen: no gallery in this build\n");
      return 1;
    }
    return assetgen::gallery()(out, galleryOut);
  }

  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  if (!source.empty() && fs::is_directory(source)) {
    fs::copy(source, out, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "assetgen: copying %s failed: %s\n", source.c_str(), ec.message().c_str());
      return 1;
    }
  }

  assetgen::Context ctx{out, source};
  std::vector<std::pair<std::string, int>> results(assetgen::generators().size());
  std::vector<std::thread> threads;
  size_t i = 0;
  for (auto& [name, fn] : assetgen::generators()) {
    results[i].first = name;
    threads.emplace_back([&ctx, fn = fn, &slot = results[i].second] { slot = fn(ctx); });
    ++i;
  }
  for (auto& t : threads) t.join();
  int problems = 0;
  for (auto& [name, n] : results) {
    if (n) std::fprintf(stderr, "assetgen: %s: %d problem(s)\n", name.c_str(), n);
    problems += n;
  }
  return problems ? 1 : 0;
}
