// find_match decides some searches before it builds a matcher: an anchored
// search whose first character the start map rules out. Every search here is
// made twice, once through find_match and once through a matcher built by
// hand, and the two records must agree in every field, whichever way
// find_match took.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel/regex.hpp"
#include "ostrel/regex/detail/match/backtracking_matcher.hpp"
#include "regex/support/dot_token_patterns.hpp"

namespace {

using ostrel::match_flag;
namespace match_flags = ostrel::match_flags;
namespace so = ostrel::syntax_options;

struct pattern_case {
  const char* text;
  ostrel::syntax_option options;
};

// Patterns of every start kind: anchored at the text start (the DOT tokens
// among them), at the search start, at line starts, anywhere; with and
// without groups; one that may match empty; both rule sets.
std::vector<pattern_case> patterns() {
  std::vector<pattern_case> all;
  for (const char* text : ostrel_test::dot_token_patterns) all.push_back({text, so::perl});
  const pattern_case more[] = {
      {"\\Aa", 0},      {"\\A(a)(b)?(c)?", 0}, {"\\A(a*)", 0}, {"\\Ga", 0},  {"^a", 0},
      {"(a)|b", 0},     {"\\A(a|ab)", so::disable_perl_extensions},   {"a", so::basic},
      {"\\Aa", so::literal}, {"\\A(?i)A", 0},
  };
  all.insert(all.end(), std::begin(more), std::end(more));
  return all;
}

const char* const subjects[] = {"", "x", "a", "ab", "abc", "[label", "n1 ->", "  n", "\"s\"", "<b>", "\na"};

const match_flag flag_sets[] = {
    match_flags::none,
    match_flags::anchor_at_start,
    match_flags::skip_captures,
    match_flags::anchor_at_start | match_flags::skip_captures,
    match_flags::posix_rules,
    match_flags::anchor_at_start | match_flags::posix_rules | match_flags::skip_captures,
    match_flags::perl_rules,
    match_flags::perl_rules | match_flags::posix_rules,
    match_flags::first_is_not_text_start,
    match_flags::accept_partial,
    match_flags::anchor_at_start | match_flags::capture_history,
    match_flags::posix_rules | match_flags::capture_history,
    match_flags::continue_search,
};

// One search into results, with every observable field of the record
// afterwards written as one line, offsets counted from subject.
std::string describe_search(bool through_find_match, const ostrel::regex& re, const std::string& subject,
                            match_flag flags, ostrel::match_results& results) {
  const char* first = subject.data();
  const char* last = first + subject.size();
  auto offset = [&](const char* p) { return p == nullptr ? std::string("null") : std::to_string(p - first); };
  const long shares_before = re.pattern().use_count();
  std::string line;
  try {
    bool found = false;
    if (through_find_match) {
      found = ostrel::find_match(first, last, results, re, flags, first);
    } else {
      ostrel::re_detail::backtracking_matcher matcher(first, last, results, re.pattern(), flags, first);
      found = matcher.find();
    }
    line = found ? "found" : "failed";
  } catch (const std::exception& e) {
    line = std::string("threw ") + e.what();
  }
  line += " unset=" + std::to_string(results.unset()) + " size=" + std::to_string(results.size()) +
          " base=" + offset(results.base()) + " last_closed=" + std::to_string(results.last_closed_group()) +
          " shares+=" + std::to_string(re.pattern().use_count() - shares_before);
  if (results.unset() && results.size() == 0) return line;
  // From the suffix to the null entry, which the index past the last group gives.
  for (int i = -2; i <= static_cast<int>(results.size()); ++i) {
    const ostrel::submatch& s = results.entry(i);
    line += " [" + offset(s.begin) + "," + offset(s.end) + (s.matched ? "]" : ")");
  }
  return line;
}

// The histories a record can bring to a search: new, left by a match of a
// pattern with more groups in another text (so that the size must change),
// or left by the same search, which a continued search goes on from.
enum class history { fresh, after_wider_match, after_same_search };

void give_history(ostrel::match_results& results, history h, const ostrel::regex& re, const std::string& subject) {
  static const ostrel::regex wider("(.)(.)?(.)?(.)?");
  static const std::string wider_subject = "xyz";
  if (h == history::fresh) return;
  const ostrel::regex& earlier = h == history::after_wider_match ? wider : re;
  const std::string& text = h == history::after_wider_match ? wider_subject : subject;
  try {
    ostrel::find_match(text.data(), text.data() + text.size(), results, earlier, match_flags::none, text.data());
  } catch (const std::exception&) {
    // A search that throws leaves a valid record, which is history enough.
  }
}

TEST(search_setup, decides_every_search_as_the_matcher_does) {
  std::vector<ostrel::regex> compiled;
  std::vector<std::string> names;
  for (const pattern_case& p : patterns()) {
    compiled.emplace_back(std::string(p.text), p.options);
    names.push_back(p.text);
  }
  compiled.emplace_back();  // an empty handle: both ways must refuse it
  names.push_back("(empty handle)");
  for (std::size_t p = 0; p < compiled.size(); ++p) {
    for (const std::string subject : subjects) {
      for (match_flag flags : flag_sets) {
        for (history h : {history::fresh, history::after_wider_match, history::after_same_search}) {
          // A continued search reads the held match, which must lie in its range.
          if (flags == match_flags::continue_search && h == history::after_wider_match) continue;
          SCOPED_TRACE("/" + names[p] + "/ on \"" + subject + "\", flags " + std::to_string(flags) + ", history " +
                       std::to_string(static_cast<int>(h)));
          ostrel::match_results by_find_match;
          ostrel::match_results by_matcher;
          give_history(by_find_match, h, compiled[p], subject);
          give_history(by_matcher, h, compiled[p], subject);
          const std::string expected = describe_search(false, compiled[p], subject, flags, by_matcher);
          EXPECT_EQ(describe_search(true, compiled[p], subject, flags, by_find_match), expected);
        }
      }
    }
  }
}

// The rows below pin what a search turned away on its first character
// leaves, so that the matcher and the early decision cannot drift together.
TEST(search_setup, resets_the_record_of_a_search_turned_away_on_its_first_character) {
  const ostrel::regex name(std::string(ostrel_test::dot_token_patterns[1]), so::perl);
  const ostrel::regex pair("(.)(.)");
  const std::string earlier = "xy";
  const std::string subject = "[label";
  ostrel::match_results results;
  ASSERT_TRUE(ostrel::find_match(earlier.data(), earlier.data() + 2, results, pair, match_flags::none,
                                 earlier.data()));
  const ostrel::submatch null_before = results.entry(10);

  const char* first = subject.data();
  const char* last = first + subject.size();
  EXPECT_FALSE(ostrel::find_match(first, last, results, name, match_flags::none, first));
  EXPECT_FALSE(results.unset());  // it matched before
  EXPECT_EQ(results.size(), 2u);
  EXPECT_EQ(results.base(), first);
  EXPECT_EQ(results.last_closed_group(), 0);
  EXPECT_EQ(name.pattern().use_count(), 2);  // the record shares the pattern now
  EXPECT_EQ(pair.pattern().use_count(), 1);
  for (int i : {-2, 0, 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results.entry(i).begin, last);
    EXPECT_EQ(results.entry(i).end, last);
    EXPECT_FALSE(results.entry(i).matched);
  }
  EXPECT_EQ(results.entry(-1).begin, first);
  EXPECT_EQ(results.entry(-1).end, last);
  EXPECT_FALSE(results.entry(-1).matched);
  // The null entry is written only by a match.
  EXPECT_EQ(results.entry(10).begin, null_before.begin);
}

TEST(search_setup, leaves_a_new_record_unset_when_turned_away) {
  const ostrel::regex re("\\A(a)");
  const std::string subject = "b";
  ostrel::match_results results;
  EXPECT_FALSE(ostrel::find_match(subject.data(), subject.data() + 1, results, re, match_flags::none,
                                  subject.data()));
  EXPECT_TRUE(results.unset());
  EXPECT_EQ(results.size(), 2u);
  EXPECT_EQ(results.entry(0).begin, subject.data() + 1);
}

}  // namespace
