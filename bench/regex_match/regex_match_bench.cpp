// Searches per second of the matcher on the workloads the library has: the
// DOT tokenizer's short anchored searches at a cursor, single searches whose
// cost is mostly their set-up, and long scans (a lazy dot over megabytes, an
// alternation of many words), each against the subject size. Inputs are generated with a fixed seed. With PCRE2 installed
// the same searches also run through PCRE2's JIT, for comparison.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ostrel/regex.hpp"

#ifdef OSTREL_BENCH_WITH_PCRE2
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#endif

namespace {

// The DOT tokenizer's patterns, in the order it tries them.
const char* const token_patterns[] = {
    "\\A(?:(?:\\s+)|(?://.*?$)|(?:/\\*.*?\\*/)|(?:^#.*?$)|(?:[\\\\][\\n]))*",
    "\\A([[:alpha:]_](?:\\w*))",
    "\\A([][{};=,:+()@]|[-][>-])",
    "\\A([-]?(?:(?:\\.\\d+)|(?:\\d+(?:\\.\\d*)?)))",
    "\\A(\"(?:[^\"\\\\]|(?:[\\\\].))*\")",
};

// A DOT digraph of about `size` bytes: attribute lists, edges, comments, quoted strings.
std::string make_dot_text(std::size_t size) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> node(0, 9999);
  std::string text = "digraph g {\n";
  while (text.size() < size) {
    const std::string a = "n" + std::to_string(node(rng));
    const std::string b = "n" + std::to_string(node(rng));
    switch (node(rng) % 4) {
      case 0: text += "  " + a + " [label=\"node " + a + "\", weight=" + std::to_string(node(rng)) + "];\n"; break;
      case 1: text += "  " + a + " -> " + b + " [color=red, w=1.5];\n"; break;
      case 2: text += "  // a comment about " + a + "\n"; break;
      default: text += "  " + a + " -> " + b + ";\n"; break;
    }
  }
  return text + "}\n";
}

std::vector<ostrel::regex> compile_tokens() {
  std::vector<ostrel::regex> patterns;
  for (const char* p : token_patterns) patterns.emplace_back(std::string(p));
  return patterns;
}

// Walks the text as the tokenizer does: skip, then the first token pattern
// that matches at the cursor; a byte no pattern takes is stepped over.
std::size_t tokenize(const std::vector<ostrel::regex>& patterns, const std::string& text) {
  ostrel::match_results m;
  const char* cursor = text.data();
  const char* end = cursor + text.size();
  std::size_t tokens = 0;
  while (cursor != end) {
    ostrel::find_match(cursor, end, m, patterns[0], ostrel::match_flags::none, cursor);
    cursor = m.entry(-2).begin;
    if (cursor == end) break;
    bool taken = false;
    for (std::size_t i = 1; i < patterns.size() && !taken; ++i) {
      if (ostrel::find_match(cursor, end, m, patterns[i], ostrel::match_flags::none, cursor)) {
        cursor = m.entry(-2).begin;
        taken = true;
      }
    }
    if (!taken) ++cursor;
    ++tokens;
  }
  return tokens;
}

void token_search(benchmark::State& state) {
  const std::string text = make_dot_text(static_cast<std::size_t>(state.range(0)));
  const std::vector<ostrel::regex> patterns = compile_tokens();
  for (auto _ : state) benchmark::DoNotOptimize(tokenize(patterns, text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(token_search)->RangeMultiplier(16)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

// Single searches whose cost is mostly the set-up around the states: the DOT
// reader's own patterns at a cursor, all on one record, as the tokenizer
// keeps it. The rejected cases never run a state; the hits run a few.
struct single_search {
  const char* pattern;
  const char* subject;
};

const single_search skip_item_rejected{
    R"re(\A(?:(?:\s+)|(?://.*?$)|(?:/\*.*?\*/)|(?:^#.*?$)|(?:[\\][\n])))re", "n1 -> n2"};
const single_search name_rejected{R"re(\A([[:alpha:]_\x80-\xFF](?:[\w\x80-\xFF]*)))re", "[label"};
const single_search name_hit{R"re(\A([[:alpha:]_\x80-\xFF](?:[\w\x80-\xFF]*)))re", "n123 ->"};
const single_search punctuation_hit{R"re(\A([][{};=,:+()@]|[-][>-]))re", "-> n2"};

void one_search(benchmark::State& state, const single_search* c) {
  const ostrel::regex re{std::string(c->pattern)};
  const std::string subject = c->subject;
  ostrel::match_results m;
  for (auto _ : state)
    benchmark::DoNotOptimize(ostrel::find_match(subject.data(), subject.data() + subject.size(), m, re,
                                                ostrel::match_flags::none, subject.data()));
}
BENCHMARK_CAPTURE(one_search, skip_item_rejected, &skip_item_rejected);
BENCHMARK_CAPTURE(one_search, name_rejected, &name_rejected);
BENCHMARK_CAPTURE(one_search, name_hit, &name_hit);
BENCHMARK_CAPTURE(one_search, punctuation_hit, &punctuation_hit);

// Two hits of different patterns in turn on one record, so that every search
// resizes the record and moves its pattern reference.
void alternating_hits(benchmark::State& state) {
  const ostrel::regex name{std::string(name_hit.pattern)};
  const ostrel::regex punctuation{std::string(punctuation_hit.pattern)};
  const std::string a = name_hit.subject;
  const std::string b = punctuation_hit.subject;
  ostrel::match_results m;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ostrel::find_match(a.data(), a.data() + a.size(), m, name, ostrel::match_flags::none, a.data()));
    benchmark::DoNotOptimize(ostrel::find_match(b.data(), b.data() + b.size(), m, punctuation,
                                                ostrel::match_flags::none, b.data()));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(alternating_hits);

// A subject of `size` bytes of the letters a to l, which begin most of the
// words searched for but spell none of them, ending in "xz".
std::string scan_subject(std::size_t size) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> letter('a', 'l');
  std::string s(size, ' ');
  for (char& c : s) c = static_cast<char>(letter(rng));
  s[size - 2] = 'x';
  s[size - 1] = 'z';
  return s;
}

void search_whole(benchmark::State& state, const char* pattern) {
  const std::string text = scan_subject(static_cast<std::size_t>(state.range(0)));
  const ostrel::regex re{std::string(pattern)};
  ostrel::match_results m;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        ostrel::find_match(text.data(), text.data() + text.size(), m, re, ostrel::match_flags::none, text.data()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// Hard for a backtracker that pushes a record per character: one lazy run
// over the whole subject.
void lazy_dot_scan(benchmark::State& state) { search_whole(state, ".*?z"); }
BENCHMARK(lazy_dot_scan)->RangeMultiplier(16)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

// Many branches tried at every start position; the start map rejects most.
void alternation_scan(benchmark::State& state) {
  search_whole(state, "alpha|bravo|charlie|delta|echo|foxtrot|golf|hotel|india|juliet|kilo|lima|xz");
}
BENCHMARK(alternation_scan)->RangeMultiplier(16)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

#ifdef OSTREL_BENCH_WITH_PCRE2

class pcre2_pattern {
 public:
  explicit pcre2_pattern(const char* text) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text), PCRE2_ZERO_TERMINATED, PCRE2_MULTILINE | PCRE2_DOTALL,
                          &error, &offset, nullptr);
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  pcre2_pattern(const pcre2_pattern&) = delete;
  pcre2_pattern& operator=(const pcre2_pattern&) = delete;
  ~pcre2_pattern() {
    pcre2_match_data_free(data_);
    pcre2_code_free(code_);
  }
  // End offset of a match starting the search at `start`, or -1.
  long match(const std::string& text, std::size_t start) const {
    const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, data_, nullptr);
    return rc < 0 ? -1 : static_cast<long>(pcre2_get_ovector_pointer(data_)[1]);
  }

 private:
  pcre2_code* code_ = nullptr;
  pcre2_match_data* data_ = nullptr;
};

void pcre2_token_search(benchmark::State& state) {
  const std::string text = make_dot_text(static_cast<std::size_t>(state.range(0)));
  // \G anchors at the start offset, as \A at the cursor does for the engine.
  const char* const anchored[] = {
      "\\G(?:(?:\\s+)|(?://.*?$)|(?:/\\*.*?\\*/)|(?:^#.*?$)|(?:[\\\\][\\n]))*",
      "\\G([[:alpha:]_](?:\\w*))",
      "\\G([][{};=,:+()@]|[-][>-])",
      "\\G([-]?(?:(?:\\.\\d+)|(?:\\d+(?:\\.\\d*)?)))",
      "\\G(\"(?:[^\"\\\\]|(?:[\\\\].))*\")",
  };
  std::vector<std::unique_ptr<pcre2_pattern>> patterns;
  for (const char* p : anchored) patterns.push_back(std::make_unique<pcre2_pattern>(p));
  for (auto _ : state) {
    std::size_t cursor = 0;
    std::size_t tokens = 0;
    while (cursor < text.size()) {
      cursor = static_cast<std::size_t>(patterns[0]->match(text, cursor));
      if (cursor >= text.size()) break;
      bool taken = false;
      for (std::size_t i = 1; i < patterns.size() && !taken; ++i) {
        const long end = patterns[i]->match(text, cursor);
        if (end >= 0) {
          cursor = static_cast<std::size_t>(end);
          taken = true;
        }
      }
      if (!taken) ++cursor;
      ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(pcre2_token_search)->RangeMultiplier(16)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

void pcre2_whole(benchmark::State& state, const char* pattern) {
  const std::string text = scan_subject(static_cast<std::size_t>(state.range(0)));
  const pcre2_pattern re(pattern);
  for (auto _ : state) benchmark::DoNotOptimize(re.match(text, 0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void pcre2_lazy_dot_scan(benchmark::State& state) { pcre2_whole(state, ".*?z"); }
BENCHMARK(pcre2_lazy_dot_scan)->RangeMultiplier(16)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

void pcre2_alternation_scan(benchmark::State& state) {
  pcre2_whole(state, "alpha|bravo|charlie|delta|echo|foxtrot|golf|hotel|india|juliet|kilo|lima|xz");
}
BENCHMARK(pcre2_alternation_scan)->RangeMultiplier(16)->Range(1 << 10, 16 << 20)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
