// assetgen: writes the whole asset folder of the game.
//   assetgen --out DIR [--source DIR]   copy hand-authored content, then run every generator
//   assetgen --gallery OUT.png [--out DIR]   lay the generated images of DIR out on one sheet
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Registry.h"
#include "shell/AssetNames.h"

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

namespace {
// The files below dir (relative, with '/') last written at or after `since`.
std::set<std::string> writtenSince(const std::string& dir, std::filesystem::file_time_type since) {
  std::set<std::string> written;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e;
    if (it->is_regular_file(e) && it->last_write_time(e) >= since)
      written.insert(std::filesystem::relative(it->path(), dir, e).generic_string());
  }
  return written;
}
}  // namespace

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

  // Files of an earlier run must not pass for this run's. File times can lag the
  // clock by a tick, hence the margin; a run takes far longer than that.
  const auto start = fs::file_time_type::clock::now() - std::chrono::seconds(1);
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
  // Every file the game loads must have come out of this run.
  for (const std::string& f : assets::unwrittenFiles(assets::storedFiles(), assetgen::writtenSince(out, start))) {
    std::fprintf(stderr, "assetgen: %s was not written\n", f.c_str());
    ++problems;
  }
  return problems ? 1 : 0;
}
