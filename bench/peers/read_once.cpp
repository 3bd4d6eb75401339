// ostrel-read-once: reads one file with one reader and prints what it read
// (vertices plus edges, or 1 for a successful XML parse),
// for measuring a reader's peak resident memory as a whole process:
//
//   /usr/bin/time -v ostrel-read-once READER FILE
//
// The DOT readers and the XML parsers take the text in memory (the caller
// holds it, as their interfaces require); the GraphML readers read the file
// as a stream. Readers whose peer was not found at build time are absent.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "ostrel_readers.hpp"
#include "peer_readers.hpp"

namespace {

// The file's bytes in a string of exactly their size: a string grown while
// reading would hold up to twice the text at its peak, which would count in
// every reader's figure alike.
std::string file_text(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(&text[0], static_cast<std::streamsize>(text.size()));
  return text;
}

std::size_t ostrel_dot(const char* path) { return ostrel_bench::read_dot_with_ostrel(file_text(path)); }

std::size_t ostrel_dot_interning(const char* path) {
  return ostrel_bench::read_dot_interning_with_ostrel(file_text(path));
}

std::size_t ostrel_graphml(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return ostrel_bench::read_graphml_with_ostrel(in);
}

std::size_t ostrel_xml(const char* path) {
  std::string text = file_text(path);
  return ostrel_bench::parse_xml_with_ostrel(&text[0]);  // C++11 strings end with a NUL
}

#if defined(OSTREL_BENCH_HAVE_CGRAPH)
std::size_t cgraph_dot(const char* path) { return ostrel_bench::read_dot_with_cgraph(file_text(path)); }
#endif

#if defined(OSTREL_BENCH_HAVE_IGRAPH)
std::size_t igraph_graphml(const char* path) {
  std::FILE* in = std::fopen(path, "rb");
  if (!in) return 0;
  std::size_t items = ostrel_bench::read_graphml_with_igraph(in);
  std::fclose(in);
  return items;
}
#endif

#if defined(OSTREL_BENCH_HAVE_PUGIXML)
std::size_t pugixml_xml(const char* path) {
  std::string text = file_text(path);
  return ostrel_bench::parse_xml_with_pugixml(&text[0], text.size());
}
#endif

struct reader_entry {
  const char* name;
  std::size_t (*read)(const char* path);
};

const reader_entry readers[] = {
    {"ostrel-dot", ostrel_dot},
    {"ostrel-dot-interning", ostrel_dot_interning},
    {"ostrel-graphml", ostrel_graphml},
    {"ostrel-xml", ostrel_xml},
#if defined(OSTREL_BENCH_HAVE_CGRAPH)
    {"cgraph", cgraph_dot},
#endif
#if defined(OSTREL_BENCH_HAVE_IGRAPH)
    {"igraph", igraph_graphml},
#endif
#if defined(OSTREL_BENCH_HAVE_PUGIXML)
    {"pugixml", pugixml_xml},
#endif
};

int usage() {
  std::cerr << "usage: ostrel-read-once READER FILE\nreaders:";
  for (const reader_entry& r : readers) std::cerr << ' ' << r.name;
  std::cerr << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  for (const reader_entry& r : readers) {
    if (std::strcmp(argv[1], r.name) != 0) continue;
    std::size_t items = r.read(argv[2]);
    std::cout << r.name << ": " << items << '\n';
    return items > 0 ? 0 : 1;
  }
  return usage();
}
