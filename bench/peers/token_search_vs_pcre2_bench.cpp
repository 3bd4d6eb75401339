// The token search: the DOT tokenizer's seven patterns searched at a cursor
// over a whole generated DOT text, bench/generate's digraph and its edge-heavy
// one (20 MB each unless --input_mb says otherwise), through ostrel's pattern
// engine, PCRE2 with its JIT and PCRE2's interpreter. Every side runs the same
// searches and reports the number of tokens it passed, which must agree.
#include <cstddef>
#include <string>

#include "bench_inputs.hpp"
#include "ostrel_engine.hpp"
#include "paired_benchmark.hpp"
#include "pcre2_engine.hpp"
#include "token_scan.hpp"

namespace {

using namespace ostrel_bench;

void register_search(const char* name, const std::string& text) {
  static ostrel_engine ostrel_patterns;
  static pcre2_engine jit_patterns(true);
  static pcre2_engine interpreted_patterns(false);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  register_comparison(
      {name,
       {{"ostrel", text.size(), [=] { return scan_tokens(ostrel_patterns, begin, end); }, {}},
        {"pcre2-jit", text.size(), [=] { return scan_tokens(jit_patterns, begin, end); }, {}},
        {"pcre2-interp", text.size(), [=] { return scan_tokens(interpreted_patterns, begin, end); }, {}}},
       {1.5, true}});
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t bytes = input_bytes(argc, argv, 20);
  register_search("token-search", dot_input(bytes));
  register_search("token-search-edges", edge_heavy_dot_input(bytes));
  return run_comparisons(argc, argv);
}
