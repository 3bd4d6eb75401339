// The token patterns compiled by ostrel's pattern engine, for token_scan:
// each search is find_match at the cursor with the cursor as the base, into
// a record of its pattern's own reused by every search of it, as the DOT
// tokenizer searches.
#ifndef OSTREL_BENCH_PEERS_OSTREL_ENGINE_HPP
#define OSTREL_BENCH_PEERS_OSTREL_ENGINE_HPP

#include <cstddef>
#include <string>

#include "ostrel/regex.hpp"
#include "token_scan.hpp"

namespace ostrel_bench {

class ostrel_engine {
 public:
  ostrel_engine() {
    for (std::size_t i = 0; i < token_pattern_count; ++i) patterns_[i] = ostrel::regex(std::string(token_pattern_texts[i]));
  }

  bool search(token_pattern pattern, const char* from, const char* to, pattern_match& found) {
    const auto index = static_cast<std::size_t>(pattern);
    ostrel::match_results& results = results_[index];
    if (!ostrel::find_match(from, to, results, patterns_[index], ostrel::match_flags::none, from)) return false;
    found.end = results.entry(-2).begin;
    found.group1_empty = is_empty(results.entry(1));
    found.group2_empty = is_empty(results.entry(2));
    return true;
  }

 private:
  static bool is_empty(const ostrel::submatch& group) { return !group.matched || group.begin == group.end; }

  ostrel::regex patterns_[token_pattern_count];  // in token_pattern order
  ostrel::match_results results_[token_pattern_count];  // per pattern, reused by its searches
};

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_OSTREL_ENGINE_HPP
