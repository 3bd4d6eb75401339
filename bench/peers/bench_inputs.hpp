// The generated inputs of the peer benchmarks, made once per process and size
// (generating 100 MB takes longer than reading it), and a stream buffer that
// lets a reader consume a string in place.
#ifndef OSTREL_BENCH_PEERS_BENCH_INPUTS_HPP
#define OSTREL_BENCH_PEERS_BENCH_INPUTS_HPP

#include <cstddef>
#include <map>
#include <streambuf>
#include <string>

#include "generate.hpp"

namespace ostrel_bench {

constexpr std::size_t megabyte = 1000 * 1000;

inline const std::string& dot_input(std::size_t bytes) {
  static std::map<std::size_t, std::string> inputs;
  auto found = inputs.find(bytes);
  if (found == inputs.end()) found = inputs.emplace(bytes, generate_dot(bytes)).first;
  return found->second;
}

inline const std::string& graphml_input(std::size_t bytes) {
  static std::map<std::size_t, std::string> inputs;
  auto found = inputs.find(bytes);
  if (found == inputs.end()) found = inputs.emplace(bytes, generate_graphml(bytes)).first;
  return found->second;
}

// Reads a caller's character range without copying it, as a file's buffer
// would hand over its contents (std::istringstream would copy the text first).
class memory_streambuf : public std::streambuf {
 public:
  memory_streambuf(const char* first, std::size_t size) {
    char* begin = const_cast<char*>(first);  // get area only: nothing is written through it
    setg(begin, begin, begin + size);
  }
};

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_BENCH_INPUTS_HPP
