// match_results on its own: entry access, reset_entries, copying, and the
// leftmost-longest comparison keep_better.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ostrel/regex/match_results.hpp"

namespace {

using ostrel::match_results;
using ostrel::submatch;

TEST(match_results, refuses_access_before_any_search) {
  const match_results m;
  EXPECT_TRUE(m.unset());
  EXPECT_EQ(m.size(), 0u);
  // FAIL() records a fatal failure and returns from the test, so an access that does not throw is
  // reported here and never reaches the message comparison.
  try {
    m.entry(0);
    FAIL() << "no logic error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Attempt to access an uninitialized ostrel::match_results<> class.");
  }
}

TEST(match_results, gives_the_null_entry_for_missing_indexes) {
  const char text[] = "abc";
  match_results m;
  m.reset_entries(3, text, text + 3);
  // After the reset, entries 0 to 2 and -2 begin at text + 3 and entry -1 at text, so a begin of
  // text + 1 can only have come from the null entry.
  m.null_entry() = submatch{text + 1, text + 1, false};
  for (int i : {3, 5, -3, -100}) {
    SCOPED_TRACE(i);
    // Comparing addresses shows that each missing index yields one shared object, not merely an
    // equal one; 1000 serves as an index far past the three entries.
    EXPECT_EQ(&m.entry(i), &m.entry(1000));
    EXPECT_EQ(m.entry(i).begin, text + 1);
  }
}

TEST(match_results, resets_entries_to_unmatched_spans_at_the_end) {
  const char text[] = "abcd";
  match_results m;
  // The range starts at text + 1, not text, so the check on entry -1 can tell the start of the
  // range from the start of the array.
  m.reset_entries(2, text + 1, text + 4);
  EXPECT_EQ(m.size(), 2u);
  EXPECT_TRUE(m.unset());
  for (int i : {-2, 0, 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.entry(i).begin, text + 4);
    EXPECT_EQ(m.entry(i).end, text + 4);
    EXPECT_FALSE(m.entry(i).matched);
  }
  // Entry -1 is the exception to the empty spans: it covers the whole range, 1 to 4, yet still
  // counts as unmatched.
  EXPECT_EQ(m.entry(-1).begin, text + 1);
  EXPECT_EQ(m.entry(-1).end, text + 4);
  EXPECT_FALSE(m.entry(-1).matched);
  EXPECT_EQ(m.last_closed_group(), 0);
}

TEST(match_results, copies_base_and_null_entry_only_from_a_set_record) {
  const char text[] = "ab";
  match_results source;
  source.reset_entries(1, text, text + 2);
  source.set_base(text);
  source.null_entry() = submatch{text + 1, text + 1, false};
  match_results copy;
  copy = source;
  EXPECT_EQ(copy.base(), nullptr);
  EXPECT_EQ(copy.entry(5).begin, nullptr);
  // Nothing else in the source changes between the two assignments, so the base and null entry
  // arriving in the second copy are due to this call alone.
  source.mark_set();
  copy = source;
  EXPECT_EQ(copy.base(), text);
  EXPECT_EQ(copy.entry(5).begin, text + 1);
  EXPECT_FALSE(copy.unset());
}

// A record with the given group spans (offsets into text; -1 for unmatched).
match_results record_of(const char* text, std::size_t length, std::initializer_list<std::pair<int, int>> groups) {
  match_results m;
  m.reset_entries(groups.size(), text, text + length);
  std::size_t i = 0;
  for (const auto& g : groups) {
    // A pair such as {0, 0} gives a matched empty group, while {-1, -1} leaves the group unmatched
    // as reset_entries made it.
    if (g.first >= 0) m.group(i) = submatch{text + g.first, text + g.second, true};
    ++i;
  }
  // Without this the held record would count as unset and take any candidate, so the rows where
  // the held record should stay would fail.
  m.mark_set();
  return m;
}

// Group spans of a record as offsets, "-" for unmatched.
std::string spans_of(const match_results& m, const char* text) {
  std::string out;
  for (std::size_t i = 0; i < m.size(); ++i) {
    const submatch& g = m.entry(static_cast<int>(i));
    out += g.matched ? std::to_string(g.begin - text) + "," + std::to_string(g.end - text) + " " : "- ";
  }
  return out;
}

TEST(match_results, keeps_the_better_leftmost_longest_match) {
  const char text[] = "abcdef";
  struct row {
    // An initializer_list does not own its elements; they live as long as rows because rows is
    // brace-initialized in place. Rows copied into a longer-lived container would dangle.
    std::initializer_list<std::pair<int, int>> held;
    std::initializer_list<std::pair<int, int>> candidate;
    bool candidate_wins;
  };
  const row rows[] = {
      {{{0, 1}}, {{0, 2}}, true},                     // longer whole match
      {{{0, 2}}, {{0, 1}}, false},                    // shorter whole match
      {{{1, 2}}, {{0, 1}}, true},                     // earlier start
      {{{0, 1}}, {{1, 3}}, false},                    // later start, however long
      {{{0, 4}, {0, 1}}, {{0, 4}, {0, 2}}, true},     // equal whole match, longer group 1
      {{{0, 4}, {0, 2}}, {{0, 4}, {0, 2}}, false},    // identical: the held record stays
      {{{0, 4}, {-1, -1}}, {{0, 4}, {0, 0}}, true},   // an unmatched group loses to a matched one
      {{{0, 4}, {2, 2}}, {{0, 4}, {-1, -1}}, false},  // and the other way round
  };
  for (std::size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE(i);
    match_results held = record_of(text, 6, rows[i].held);
    const match_results candidate = record_of(text, 6, rows[i].candidate);
    // Taken before keep_better runs, since that call may overwrite held.
    const std::string expected = spans_of(rows[i].candidate_wins ? candidate : held, text);
    held.keep_better(candidate);
    EXPECT_EQ(spans_of(held, text), expected);
  }
}

TEST(match_results, an_unset_record_takes_any_candidate) {
  const char text[] = "ab";
  match_results held;
  const match_results candidate = record_of(text, 2, {{1, 2}});
  held.keep_better(candidate);
  EXPECT_FALSE(held.unset());
  EXPECT_EQ(held.entry(0).begin, text + 1);
}

}  // namespace
