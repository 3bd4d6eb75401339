// The cost per byte of the matcher's repeats on long subjects: a repeated
// alternation whose iterations run fused (the DOT quoted-string body, the
// HTML tag body under a lazy repeat), the same alternation kept in the state
// loop by a capture group, and a single-character repeat. Each search is
// anchored at the subject's start and matches all of it.
#include <benchmark/benchmark.h>

#include <string>

#include "ostrel/regex.hpp"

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

void search_long_subject(benchmark::State& state, const repeat_case* c) {
  const ostrel::regex pattern{std::string(c->pattern)};
  std::string subject = c->prefix;
  while (subject.size() < static_cast<std::size_t>(state.range(0))) subject += c->unit;
  subject += c->suffix;
  ostrel::match_results results;
  const char* first = subject.data();
  const char* last = first + subject.size();
  for (auto _ : state) {
    const bool found =
        ostrel::find_match(first, last, results, pattern, ostrel::match_flags::anchor_at_start, first);
    if (!found || results.entry(0).end != last) {
      state.SkipWithError("the subject was not matched whole");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(subject.size()));
}

}  // namespace

int main(int argc, char** argv) {
  for (const repeat_case& c : cases) {
    benchmark::RegisterBenchmark(c.name, search_long_subject, &c)->Arg(64)->Arg(4096);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
