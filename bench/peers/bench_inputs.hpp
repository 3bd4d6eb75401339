// The generated inputs of the peer benchmarks, made once per process and size
// (generating 100 MB takes longer than reading it), and a stream buffer that
// lets a reader consume a string in place.
#ifndef OSTREL_BENCH_PEERS_BENCH_INPUTS_HPP
#define OSTREL_BENCH_PEERS_BENCH_INPUTS_HPP

#include <cstddef>
#include <cstdint>
#include <ios>
#include <map>
#include <streambuf>
#include <string>
#include <utility>

#include "generate.hpp"

namespace ostrel_bench {

constexpr std::size_t megabyte = 1000 * 1000;

using generator = std::string (*)(std::size_t approx_bytes, std::uint64_t seed);

// The generator's text of that size with the default seed, made on first use.
inline const std::string& generated_input(generator generate, std::size_t bytes) {
  static std::map<std::pair<generator, std::size_t>, std::string> inputs;
  auto found = inputs.find({generate, bytes});
  if (found == inputs.end())
    found = inputs.emplace(std::make_pair(generate, bytes), generate(bytes, default_seed)).first;
  return found->second;
}

inline const std::string& dot_input(std::size_t bytes) { return generated_input(generate_dot, bytes); }

inline const std::string& edge_heavy_dot_input(std::size_t bytes) {
  return generated_input(generate_edge_heavy_dot, bytes);
}

inline const std::string& graphml_input(std::size_t bytes) {
  return generated_input(generate_graphml, bytes);
}

// Reads a caller's character range without copying it, as a file's buffer
// would hand over its contents (std::istringstream would copy the text
// first). It seeks like a file too, so a reader that asks for the size
// before reading gets it.
class memory_streambuf : public std::streambuf {
 public:
  memory_streambuf(const char* first, std::size_t size) {
    char* begin = const_cast<char*>(first);  // get area only: nothing is written through it
    setg(begin, begin, begin + size);
  }

 protected:
  pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    const off_type base = from == std::ios_base::beg   ? 0
                          : from == std::ios_base::cur ? gptr() - eback()
                                                       : egptr() - eback();
    return seekpos(pos_type(base + offset), which);
  }

  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    const off_type at = off_type(position);
    if (!(which & std::ios_base::in) || at < 0 || at > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + at, egptr());
    return position;
  }
};

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_BENCH_INPUTS_HPP
