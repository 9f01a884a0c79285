// Placeholder until the desktop host lands.
#include <cstdio>
int main() {
  std::puts("coralune " CORALUNE_VERSION);
  return 0;
}
