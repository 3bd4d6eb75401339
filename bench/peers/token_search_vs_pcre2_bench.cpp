// The token search: the DOT tokenizer's seven patterns searched at a cursor
// over a whole generated DOT text (20 MB unless --input_mb says otherwise),
// through ostrel's pattern engine, PCRE2 with its JIT and PCRE2's
// interpreter. Every side runs the same searches and reports the number of
// tokens it passed, which must agree.
#include <string>

#include "bench_inputs.hpp"
#include "ostrel_engine.hpp"
#include "paired_benchmark.hpp"
#include "pcre2_engine.hpp"
#include "token_scan.hpp"

int main(int argc, char** argv) {
  using namespace ostrel_bench;
  const std::string& text = dot_input(input_bytes(argc, argv, 20));
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  ostrel_engine ostrel_patterns;
  pcre2_engine jit_patterns(true);
  pcre2_engine interpreted_patterns(false);
  register_comparison({"token-search",
                       {{"ostrel", text.size(), [&] { return scan_tokens(ostrel_patterns, begin, end); }, {}},
                        {"pcre2-jit", text.size(), [&] { return scan_tokens(jit_patterns, begin, end); }, {}},
                        {"pcre2-interp", text.size(), [&] { return scan_tokens(interpreted_patterns, begin, end); }, {}}},
                       {1.0, true}});
  return run_comparisons(argc, argv);
}
