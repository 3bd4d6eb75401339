// Several threads searching with one compiled pattern at once: each gets the
// result a lone search gets, while the stack blocks circulate through the
// shared block cache.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ostrel/regex.hpp"
#include "search_support.hpp"

namespace {

TEST(threaded_search, gives_every_thread_the_single_threaded_result) {
  // Deep enough to chain several stack blocks per search.
  const ostrel::regex re("(a|b)*c|x(?=y)");
  std::vector<std::string> subjects;
  for (std::size_t length : {10u, 1000u, 5000u, 30000u}) {
    std::string s(length, 'a');
    for (std::size_t i = 0; i < length; i += 3) s[i] = 'b';
    subjects.push_back(s + "c");
    subjects.push_back("xy" + s);
  }
  auto run_all = [&](std::vector<std::string>& out) {
    for (const std::string& s : subjects) {
      ostrel::match_results m;
      const bool found = ostrel::find_match(s.data(), s.data() + s.size(), m, re, ostrel::match_flags::none, s.data());
      out.push_back(ostrel_test::describe_results(found, m, s));
    }
  };
  std::vector<std::string> expected;
  run_all(expected);

  constexpr int thread_count = 8;
  constexpr int rounds = 20;
  std::vector<std::vector<std::string>> seen(thread_count);
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < rounds; ++r) run_all(seen[t]);
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < thread_count; ++t) {
    ASSERT_EQ(seen[t].size(), expected.size() * rounds);
    for (std::size_t i = 0; i < seen[t].size(); ++i) EXPECT_EQ(seen[t][i], expected[i % expected.size()]);
  }
}

}  // namespace
