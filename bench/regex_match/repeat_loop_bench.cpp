// The cost per byte of the matcher's repeats on long subjects: a repeated
// alternation whose iterations run fused (the DOT quoted-string body, the
// HTML tag body under a lazy repeat), the same alternation kept in the state
// loop by a capture group, and a single-character repeat. Each search is
// anchored by the pattern's \A (an anchoring option would move PCRE2 off its
// JIT) and matches the whole subject. With PCRE2 installed the same searches
// also run through PCRE2's JIT, for comparison.
#include <benchmark/benchmark.h>

#include <string>

#include "ostrel/regex.hpp"

#ifdef OSTREL_BENCH_WITH_PCRE2
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#endif

namespace {

struct repeat_case {
  const char* name;
  const char* pattern;
  const char* unit;  // the subject's body: this repeated, between prefix and suffix
  const char* prefix;
  const char* suffix;
};

const repeat_case cases[] = {
    {"quoted_string_fused", R"(\A"(?:[^"\\]|(?:[\\].))*")", R"(abc def \"x\" )", "\"", "\""},
    {"quoted_string_with_capture", R"(\A"([^"\\]|([\\].))*")", R"(abc def \"x\" )", "\"", "\""},
    {"html_tag_lazy_fused", R"re(\A<(/?)(?:[^!?'"]|(?:'[^']*?')|(?:"[^"]*?"))*?(/?)>)re", "td align=center ",
     "<", ">"},
    {"single_character_repeat", R"(\A[a-z ]*;)", "abc def ", "", ";"},
};

std::string make_subject(const repeat_case* c, std::size_t size) {
  std::string subject = c->prefix;
  while (subject.size() < size) subject += c->unit;
  return subject + c->suffix;
}

void search_long_subject(benchmark::State& state, const repeat_case* c) {
  const ostrel::regex pattern{std::string(c->pattern)};
  const std::string subject = make_subject(c, static_cast<std::size_t>(state.range(0)));
  ostrel::match_results results;
  const char* first = subject.data();
  const char* last = first + subject.size();
  for (auto _ : state) {
    const bool found = ostrel::find_match(first, last, results, pattern, ostrel::match_flags::none, first);
    if (!found || results.entry(0).end != last) {
      state.SkipWithError("the subject was not matched whole");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(subject.size()));
}

#ifdef OSTREL_BENCH_WITH_PCRE2
void pcre2_search_long_subject(benchmark::State& state, const repeat_case* c) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(c->pattern), PCRE2_ZERO_TERMINATED, 0, &error,
                                   &offset, nullptr);
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  // The JIT's default stack of 32 KB runs out on a repeated group over a few kilobytes.
  pcre2_jit_stack* stack = pcre2_jit_stack_create(32 * 1024, 16 * 1024 * 1024, nullptr);
  pcre2_match_context* context = pcre2_match_context_create(nullptr);
  pcre2_jit_stack_assign(context, nullptr, stack);
  const std::string subject = make_subject(c, static_cast<std::size_t>(state.range(0)));
  const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
  for (auto _ : state) {
    const int rc = pcre2_match(code, text, subject.size(), 0, 0, data, context);
    if (rc < 0 || pcre2_get_ovector_pointer(data)[1] != subject.size()) {
      state.SkipWithError("the subject was not matched whole");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(subject.size()));
  pcre2_match_context_free(context);
  pcre2_jit_stack_free(stack);
  pcre2_match_data_free(data);
  pcre2_code_free(code);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  for (const repeat_case& c : cases) {
    benchmark::RegisterBenchmark((std::string("ostrel/") + c.name).c_str(), search_long_subject, &c)
        ->Arg(64)
        ->Arg(4096);
#ifdef OSTREL_BENCH_WITH_PCRE2
    benchmark::RegisterBenchmark((std::string("pcre2-jit/") + c.name).c_str(), pcre2_search_long_subject, &c)
        ->Arg(64)
        ->Arg(4096);
#endif
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
