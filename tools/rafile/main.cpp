// rafile: shows the host's binary files as "name = value" lines and builds
// them from such lines.
#include <cstdio>

int main(int argc, char**) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: rafile show FILE | rafile build TYPE FILE < lines\n");
    return 2;
  }
  return 2;
}
