// The cost of one token search, by pattern and outcome, through ostrel's
// engine, PCRE2's JIT and PCRE2's interpreter: the per-search figures behind
// the token search comparison (set-up of a rejected search, a short hit, a
// string body).
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "ostrel_engine.hpp"
#include "pcre2_engine.hpp"
#include "token_scan.hpp"

namespace {

using ostrel_bench::token_pattern;

// Times one token search at a time on short fixed subjects, with each case run through three
// engine set-ups. main builds the engines first, so pattern compilation stays out of the figures,
// then registers the cases and runs them. The benchmarks hold pointers to main's engines and to
// the static case table, so both must live until the runs are over.
struct search_case {
  const char* name;
  token_pattern pattern;
  const char* subject;
};

const search_case cases[] = {
    {"name_rejected_on_first_byte", token_pattern::name, "[label"},
    {"name_hit", token_pattern::name, "n123 ->"},
    {"skip_one_space", token_pattern::skip, " n1"},
    {"skip_empty", token_pattern::skip, "n1"},
    {"punctuation_hit", token_pattern::punctuation, "-> n2"},
    {"quoted_string_of_11_bytes", token_pattern::quoted, "\"alpha 123\","},
    // The generated text's rarer tokens, where the JIT is the faster one.
    {"quoted_string_with_escapes", token_pattern::quoted, "\"a \\\"b\\\" c\","},
    {"number_with_fraction", token_pattern::number, "1.5]"},
    {"skip_line_comment", token_pattern::skip, "// a comment about n12345 xx\n  n1"},
    {"skip_block_comment", token_pattern::skip, "/* a comment about n12345 */ n1"},
    {"html_tag", token_pattern::tag, "<b>x</b>"},
};

template <class Engine>
void search_once(benchmark::State& state, Engine* engine, const search_case* c) {
  // Computed before the loop so that strlen is not timed.
  const char* const end = c->subject + std::strlen(c->subject);
  ostrel_bench::pattern_match found{};
  for (auto _ : state) benchmark::DoNotOptimize(engine->search(c->pattern, c->subject, end, found));
}

}  // namespace

int main(int argc, char** argv) {
  ostrel_bench::ostrel_engine ostrel_patterns;
  ostrel_bench::pcre2_engine jit_patterns(true);
  ostrel_bench::pcre2_engine interpreted_patterns(false);
  // By reference, because &c is read during the runs, after this loop has ended; a copy would be
  // gone by then.
  for (const search_case& c : cases) {
    std::string name = c.name;
    benchmark::RegisterBenchmark(("ostrel/" + name).c_str(), search_once<ostrel_bench::ostrel_engine>,
                                 &ostrel_patterns, &c);
    benchmark::RegisterBenchmark(("pcre2-jit/" + name).c_str(), search_once<ostrel_bench::pcre2_engine>,
                                 &jit_patterns, &c);
    benchmark::RegisterBenchmark(("pcre2-interp/" + name).c_str(), search_once<ostrel_bench::pcre2_engine>,
                                 &interpreted_patterns, &c);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
