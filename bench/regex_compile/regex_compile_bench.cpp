// Compile throughput: how many pattern bytes per second compile turns into a
// finished program, for the DOT tokenizer's seven patterns (the library's own
// use, paid once per read), for generated patterns of growing size, and for
// named hard shapes. PCRE2, when built in, compiles the same texts.
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dot_token_texts.hpp"
#include "ostrel/regex.hpp"

#ifdef OSTREL_BENCH_PCRE2
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#endif

namespace {

const std::vector<std::string>& dot_patterns() {
  static const std::vector<std::string> patterns(std::begin(ostrel::read_graphviz_detail::dot_token_patterns),
                                                 std::end(ostrel::read_graphviz_detail::dot_token_patterns));
  return patterns;
}

// A valid pattern of about `size` bytes built from a fixed-seed mix of the
// common constructs: literal runs, escapes, sets, groups, alternation, quantifiers.
std::string generated_pattern(std::size_t size) {
  static const char* const pieces[] = {"abc", "x+", "[a-z]", "\\d{2,4}", "(?:ab|cd)", "(e)", "\\w*?", ".",
                                       "[^\\s,]+", "(?<n>f)?", "\\.", "g{3}", "(?i:hi)", "|"};
  std::mt19937 random(1234);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof pieces / sizeof pieces[0] - 1);
  std::string text;
  while (text.size() < size) text += pieces[pick(random)];
  if (text.back() == '|') text += 'z';
  return text;
}

// 399 nested groups, the deepest the parser allows: every level costs a
// nested read_sequence and, with the quantifier, an insertion that moves
// everything inside the group.
std::string deep_nesting() { return std::string(399, '(') + "a" + std::string(399, ')') + "*"; }

// Thousands of alternatives: one branch insertion and one first map per alternative.
std::string wide_alternation() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += (i ? "|w" : "w") + std::to_string(i);
  return text;
}

// \A(?:x0|x1|...): every alternative reaches the one-pass planner, whose walk
// over the program's states must cost their number, not its square.
std::string anchored_alternation(std::size_t count) {
  std::string text = "\\A(?:";
  for (std::size_t i = 0; i < count; ++i) text += (i ? "|x" : "x") + std::to_string(i);
  return text + ")";
}

// Many bracket sets: each becomes a 256-entry map built by class lookups.
std::string many_sets() {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "[[:alpha:][:digit:]_.-]";
  return text;
}

// A quantifier after every character: each splits the previous literal and inserts a repeat.
std::string quantified_characters() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += static_cast<char>('a' + i % 26) + std::string(i % 2 ? "*" : "+?");
  return text;
}

// A brace quantifier after every character: every bound goes through the
// number reader, which must cost the number's length, not the rest of the text.
std::string brace_quantifiers(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "a{2,3}";
  return text;
}

// Named groups by the thousand: their records must not be kept sorted by
// inserting each in place, which is quadratic in their number.
std::string named_groups(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "(?<g" + std::to_string(i) + ">x)";
  return text;
}

// Times compile_one over every pattern, counting pattern bytes and patterns.
template <class CompileOne>
void time_compiles(benchmark::State& state, const std::vector<std::string>& patterns, CompileOne compile_one) {
  std::size_t bytes = 0;
  for (const std::string& p : patterns) bytes += p.size();
  for (auto _ : state)
    for (const std::string& p : patterns) compile_one(p);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * patterns.size()));
}

void compile_all(benchmark::State& state, const std::vector<std::string>& patterns) {
  time_compiles(state, patterns, [](const std::string& p) {
    ostrel::regex compiled(p);
    benchmark::DoNotOptimize(compiled);
  });
}

void BM_compile_dot_patterns(benchmark::State& state) { compile_all(state, dot_patterns()); }
BENCHMARK(BM_compile_dot_patterns);

void BM_compile_generated(benchmark::State& state) {
  compile_all(state, {generated_pattern(static_cast<std::size_t>(state.range(0)))});
}
BENCHMARK(BM_compile_generated)->RangeMultiplier(8)->Range(16, 256 << 10);

void BM_compile_deep_nesting(benchmark::State& state) { compile_all(state, {deep_nesting()}); }
BENCHMARK(BM_compile_deep_nesting);

void BM_compile_wide_alternation(benchmark::State& state) { compile_all(state, {wide_alternation()}); }
BENCHMARK(BM_compile_wide_alternation);

void BM_compile_anchored_alternation(benchmark::State& state) {
  compile_all(state, {anchored_alternation(static_cast<std::size_t>(state.range(0)))});
}
BENCHMARK(BM_compile_anchored_alternation)->Arg(8000)->Arg(64000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_compile_many_sets(benchmark::State& state) { compile_all(state, {many_sets()}); }
BENCHMARK(BM_compile_many_sets);

void BM_compile_quantified_characters(benchmark::State& state) { compile_all(state, {quantified_characters()}); }
BENCHMARK(BM_compile_quantified_characters);

void BM_compile_brace_quantifiers(benchmark::State& state) {
  compile_all(state, {brace_quantifiers(static_cast<std::size_t>(state.range(0)))});
}
BENCHMARK(BM_compile_brace_quantifiers)->RangeMultiplier(8)->Range(64, 32768);

void BM_compile_named_groups(benchmark::State& state) {
  compile_all(state, {named_groups(static_cast<std::size_t>(state.range(0)))});
}
BENCHMARK(BM_compile_named_groups)->RangeMultiplier(8)->Range(64, 32768);

#ifdef OSTREL_BENCH_PCRE2
void pcre2_compile_all(benchmark::State& state, const std::vector<std::string>& patterns) {
  time_compiles(state, patterns, [&state](const std::string& p) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(p.data()), p.size(), PCRE2_DUPNAMES, &error, &offset, nullptr);
    if (code == nullptr) state.SkipWithError("PCRE2 rejected a pattern");
    pcre2_code_free(code);
  });
}

void BM_pcre2_compile_dot_patterns(benchmark::State& state) { pcre2_compile_all(state, dot_patterns()); }
BENCHMARK(BM_pcre2_compile_dot_patterns);

void BM_pcre2_compile_generated(benchmark::State& state) {
  pcre2_compile_all(state, {generated_pattern(static_cast<std::size_t>(state.range(0)))});
}
// PCRE2 refuses the larger generated texts: they hold more groups than it allows.
BENCHMARK(BM_pcre2_compile_generated)->RangeMultiplier(8)->Range(16, 4096);

void BM_pcre2_compile_wide_alternation(benchmark::State& state) { pcre2_compile_all(state, {wide_alternation()}); }
BENCHMARK(BM_pcre2_compile_wide_alternation);

void BM_pcre2_compile_many_sets(benchmark::State& state) { pcre2_compile_all(state, {many_sets()}); }
BENCHMARK(BM_pcre2_compile_many_sets);
#endif

}  // namespace

BENCHMARK_MAIN();
