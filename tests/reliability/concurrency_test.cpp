// Many readers at once: 8 threads read the sample DOT texts and GraphML
// documents, each into its own graph, and compile and search patterns, some
// compiled by the thread itself and some shared by all threads, while the
// handles of the shared ones are copied and released. Every result must equal
// the single-threaded one, and no DOT edge number may be handed out twice.
// Under a global locale no read has used yet, eight threads also start
// reading at once, sharing the token patterns the first of them compiles.
// Run under ThreadSanitizer by run_tsan.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <locale>
#include <string>
#include <thread>
#include <vector>

#include "ostrel/regex.hpp"
#include "sample_inputs.hpp"
#include "support/global_locale_guard.hpp"
#include "support/match_record.hpp"
#include "test_build.hpp"

namespace {

using ostrel_test::recording_graph;

constexpr int thread_count = 8;
constexpr int rounds = ostrel_test::slow_build ? 4 : 40;

struct pattern_case {
  const char* pattern;
  ostrel::syntax_option options;
  std::string subject;
};

const std::vector<pattern_case>& pattern_cases() {
  static const std::vector<pattern_case> cases = {
      {"\\A(?:(?:\\s+)|(?://.*?$)|(?:/\\*.*?\\*/)|(?:^#.*?$)|(?:[\\\\][\\n]))*", 0, "  // c\n /* d */ x"},
      {"\\A(\"(?:[^\"\\\\]|(?:[\\\\].))*\")", 0, "\"a\\\"b\" rest"},
      {"(\\w+)@(\\w+)\\.(com|org)", 0, "mail bob@example.org now"},
      {"(?i)(?<word>ab+)\\k<word>", 0, "xxABBabb"},
      {"a|ab", ostrel::syntax_options::basic, "xab"},
      {"(a+)+$", 0, std::string(20, 'a') + "b"},
      {"(?<=\\d{3})x(?=y)", 0, "12x 123xy"},
  };
  return cases;
}

// Every field of the record a search leaves, or the error it raised.
std::string describe_search(const ostrel::regex& pattern, const std::string& subject) {
  const char* first = subject.data();
  ostrel::match_results results;
  try {
    if (!ostrel::find_match(first, first + subject.size(), results, pattern, ostrel::match_flags::none, first))
      return "no match";
  } catch (const ostrel::regex_error& error) {
    return "error " + std::to_string(error.code());
  }
  return ostrel_test::describe_record(results, first);
}

ostrel::regex compile(const pattern_case& c) {
  return ostrel::regex(std::string(c.pattern), c.options);
}

struct expected_results {
  std::vector<std::vector<std::string>> dot;
  std::vector<std::vector<std::string>> graphml;
  std::vector<std::string> searches;
};

expected_results single_threaded_results() {
  expected_results expected;
  for (const auto& sample : ostrel_test::dot_samples()) expected.dot.push_back(ostrel_test::calls_of(sample));
  for (const auto& sample : ostrel_test::graphml_samples())
    expected.graphml.push_back(ostrel_test::calls_of(sample));
  for (const auto& c : pattern_cases()) expected.searches.push_back(describe_search(compile(c), c.subject));
  return expected;
}

// What one thread saw: how many results differed from the expected ones, and
// every DOT edge number it received.
struct thread_report {
  int mismatches = 0;
  std::vector<int> edge_numbers;
};

void read_everything(const expected_results& expected, const std::vector<ostrel::regex>& shared,
                     thread_report& report) {
  const auto& dot = ostrel_test::dot_samples();
  const auto& graphml = ostrel_test::graphml_samples();
  const auto& patterns = pattern_cases();
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < dot.size(); ++i) {
      recording_graph graph(dot[i].directed);
      ostrel_test::read_sample(dot[i], graph);
      report.mismatches += graph.calls != expected.dot[i];
      report.edge_numbers.insert(report.edge_numbers.end(), graph.edge_numbers.begin(),
                                 graph.edge_numbers.end());
    }
    for (std::size_t i = 0; i < graphml.size(); ++i)
      report.mismatches += ostrel_test::calls_of(graphml[i]) != expected.graphml[i];
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      const ostrel::regex copy = shared[i];  // handles are copied and released concurrently
      report.mismatches += describe_search(copy, patterns[i].subject) != expected.searches[i];
      report.mismatches += describe_search(compile(patterns[i]), patterns[i].subject) != expected.searches[i];
    }
  }
}

TEST(concurrent_reading, eight_threads_agree_with_one_and_never_share_an_edge_number) {
  const expected_results expected = single_threaded_results();
  std::vector<ostrel::regex> shared;
  for (const auto& c : pattern_cases()) shared.push_back(compile(c));

  std::vector<thread_report> reports(thread_count);
  std::vector<std::thread> threads;
  for (auto& report : reports)
    threads.emplace_back([&expected, &shared, &report] { read_everything(expected, shared, report); });
  for (auto& thread : threads) thread.join();

  std::vector<int> all_numbers;
  for (std::size_t t = 0; t < reports.size(); ++t) {
    EXPECT_EQ(reports[t].mismatches, 0) << "thread " << t;
    all_numbers.insert(all_numbers.end(), reports[t].edge_numbers.begin(), reports[t].edge_numbers.end());
  }
  std::size_t edges_per_round = 0;
  for (const auto& calls : expected.dot)
    edges_per_round += static_cast<std::size_t>(std::count_if(
        calls.begin(), calls.end(), [](const std::string& line) { return line.rfind("add_edge", 0) == 0; }));
  ASSERT_EQ(all_numbers.size(), edges_per_round * rounds * thread_count);
  std::sort(all_numbers.begin(), all_numbers.end());
  EXPECT_EQ(std::adjacent_find(all_numbers.begin(), all_numbers.end()), all_numbers.end());
}

// The DOT tokenizer compiles its patterns once per global locale: under a
// locale no read has used yet, eight threads start reading at once, so the
// first of them compiles the set the others wait for and share.
TEST(concurrent_reading, threads_share_the_patterns_of_a_new_global_locale) {
  const std::vector<ostrel_test::dot_sample>& dot = ostrel_test::dot_samples();
  std::vector<std::vector<std::string>> expected;
  for (const auto& sample : dot) expected.push_back(ostrel_test::calls_of(sample));
  ostrel_test::global_locale_guard guard;
  // The classic classes, in a facet no read has seen.
  std::locale::global(std::locale(std::locale::classic(), new std::ctype<char>));
  std::vector<int> mismatches(thread_count);
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t) {
    threads.emplace_back([&dot, &expected, &mismatches, t] {
      for (std::size_t i = 0; i < dot.size(); ++i)
        mismatches[t] += ostrel_test::calls_of(dot[i]) != expected[i];
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < thread_count; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
