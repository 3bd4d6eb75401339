// ostrel-generate: writes one generated benchmark input to a file, for runs
// that measure a reader as a separate process (peak memory, farm-bench).
//
//   ostrel-generate dot|dot-edges|graphml SIZE OUTPUT [SEED]
//
// SIZE is a byte count with an optional suffix k or m (1024-based).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "generate.hpp"

namespace {

int usage() {
  std::cerr << "usage: ostrel-generate dot|dot-edges|graphml SIZE[k|m] OUTPUT [SEED]\n";
  return 2;
}

// Parses "20m", "512k" or "1000"; false on anything else.
bool parse_size(const char* text, std::size_t& size) {
  char* end = nullptr;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text) return false;
  if (*end == 'k' || *end == 'K') {
    value *= 1024;
    ++end;
  } else if (*end == 'm' || *end == 'M') {
    value *= 1024 * 1024;
    ++end;
  }
  if (*end != '\0') return false;
  size = static_cast<std::size_t>(value);
  return true;
}

bool parse_seed(const char* text, std::uint64_t& seed) {
  char* end = nullptr;
  seed = std::strtoull(text, &end, 0);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return usage();
  std::size_t size = 0;
  std::uint64_t seed = ostrel_bench::default_seed;
  if (!parse_size(argv[2], size) || (argc == 5 && !parse_seed(argv[4], seed))) return usage();

  std::string text;
  if (std::strcmp(argv[1], "dot") == 0) {
    text = ostrel_bench::generate_dot(size, seed);
  } else if (std::strcmp(argv[1], "dot-edges") == 0) {
    text = ostrel_bench::generate_edge_heavy_dot(size, seed);
  } else if (std::strcmp(argv[1], "graphml") == 0) {
    text = ostrel_bench::generate_graphml(size, seed);
  } else {
    return usage();
  }

  std::ofstream out(argv[3], std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    std::cerr << "ostrel-generate: cannot write " << argv[3] << '\n';
    return 1;
  }
  return 0;
}
