// Placeholder until the generator lands: makes the asset folder.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  std::string out = "assets";
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  std::filesystem::create_directories(out);
  return 0;
}
