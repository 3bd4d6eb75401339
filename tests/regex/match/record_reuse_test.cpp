// A match_results record searched with patterns of different group counts in
// turn grows and shrinks its entries in place. A narrower search reports only
// its own groups, an index past them gives the null entry, and copies and
// moves carry exactly the entries of the last search.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ostrel/regex.hpp"

namespace {

using ostrel::match_results;
namespace match_flags = ostrel::match_flags;

bool search(const std::string& text, match_results& results, const ostrel::regex& re) {
  return ostrel::find_match(text.data(), text.data() + text.size(), results, re, match_flags::none, text.data());
}

TEST(record_reuse, a_narrower_search_after_a_wider_one_shows_only_its_groups) {
  const ostrel::regex wide("(a)(b)(c)(d)");
  const ostrel::regex narrow("(x)");
  const std::string text = "abcdx";
  match_results results;
  ASSERT_TRUE(search(text, results, wide));
  ASSERT_EQ(results.size(), 5u);
  ASSERT_TRUE(search(text, results, narrow));
  EXPECT_EQ(results.size(), 2u);
  EXPECT_EQ(results.entry(1).str(), "x");
  // Group 2 was (b) in the wider search: now it has no entry.
  EXPECT_EQ(results.entry(2).begin, text.data() + 5);
  EXPECT_EQ(results.entry(2).end, text.data() + 5);
  EXPECT_FALSE(results.entry(2).matched);
  ASSERT_TRUE(search(text, results, wide));
  EXPECT_EQ(results.size(), 5u);
  EXPECT_EQ(results.entry(4).str(), "d");
}

// Every field a caller can read, offsets from text.
std::string describe(const match_results& r, const std::string& text) {
  auto offset = [&](const char* p) { return p == nullptr ? std::string("null") : std::to_string(p - text.data()); };
  std::string line = "unset=" + std::to_string(r.unset()) + " size=" + std::to_string(r.size());
  if (r.unset() && r.size() == 0) return line;
  line += " base=" + offset(r.base());
  for (int i = -2; i <= static_cast<int>(r.size()); ++i)
    line += " [" + offset(r.entry(i).begin) + "," + offset(r.entry(i).end) + (r.entry(i).matched ? "]" : ")");
  return line;
}

TEST(record_reuse, copies_and_moves_carry_the_entries_of_the_last_search) {
  const ostrel::regex wide("(a)(b)(c)(d)");
  const ostrel::regex narrow("(x)");
  const std::string text = "abcdx";
  match_results source;
  ASSERT_TRUE(search(text, source, wide));
  ASSERT_TRUE(search(text, source, narrow));
  const std::string expected = describe(source, text);

  const match_results copied(source);
  EXPECT_EQ(describe(copied, text), expected);
  match_results assigned;
  ASSERT_TRUE(search(text, assigned, wide));
  assigned = source;  // onto a record whose last search had more groups
  EXPECT_EQ(describe(assigned, text), expected);

  match_results moved(std::move(assigned));
  EXPECT_EQ(describe(moved, text), expected);
  match_results move_assigned;
  move_assigned = std::move(moved);
  EXPECT_EQ(describe(move_assigned, text), expected);
}

}  // namespace
