// find_match decides some searches before it builds a matcher: an anchored
// search whose first character the start map rules out. Every search here is
// made twice, once through find_match and once through a matcher built by
// hand, and the two records must agree in every field, whichever way
// find_match took. Both ways start from the search plan the pattern got when
// it was compiled, so the plan itself is pinned by its own table.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dot_token_texts.hpp"
#include "match/backtracking_matcher.hpp"
#include "ostrel/regex.hpp"
#include "ostrel/regex/detail/match/search_plan.hpp"
#include "search_support.hpp"

namespace {

using ostrel::match_flag;
namespace match_flags = ostrel::match_flags;
namespace so = ostrel::syntax_options;

// The skip pattern as one starred search, the form the token-search benchmark
// runs.
const char* const skip_star = R"re(\A(?:(?:\s+)|(?://.*?$)|(?:/\*.*?\*/)|(?:^#.*?$)|(?:[\\][\n]))*)re";

struct pattern_case {
  const char* text;
  ostrel::syntax_option options;
};

// Patterns of every start kind: anchored at the text start (the DOT tokens
// among them), at the search start, at line starts, anywhere; with and
// without groups; one that may match empty; both rule sets.
std::vector<pattern_case> patterns() {
  std::vector<pattern_case> all;
  for (const char* text : ostrel::read_graphviz_detail::dot_token_patterns) all.push_back({text, so::perl});
  const pattern_case more[] = {
      {"\\Aa", 0},      {"\\A(a)(b)?(c)?", 0}, {"\\A(a*)", 0}, {"\\Ga", 0},  {"^a", 0},
      {"(a)|b", 0},     {"\\A(a|ab)", so::disable_perl_extensions},   {"a", so::basic},
      {"\\Aa", so::literal}, {"\\A(?i)A", 0}, {"\\<a", 0}, {"\\A(a)(*PRUNE)b|a", 0},
      // Starred alternations at the text start, which match empty where no
      // way into them begins: the classic form of the skip pattern, a lazy
      // one, captures inside, anchors inside, and an exit that does not end
      // the pattern.
      {skip_star, so::perl},     {"\\A(?:a|b)*", 0},         {"\\A(?:\\s+|//.*?$|^#)*?", 0},
      {"\\A(?:x(a)|b|c(d))*", 0}, {"\\A(?:a|$)*", 0},        {"\\A(?:a|b)*c", 0},
      {"\\A(?:a|b){0,2}", 0},   {"\\A(?:[ab]+|\\n)*", 0},  {"\\A(?:(\\s+)|b)*", 0},
  };
  all.insert(all.end(), std::begin(more), std::end(more));
  return all;
}

const char* const subjects[] = {"", "x", "a", "ab", "abc", "[label", "n1 ->", "  n", "\"s\"", "<b>", "\na",
                                "#x", "//c\nn", "c", "xa"};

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
    match_flags::any_match_will_do | match_flags::posix_rules,
};

// One search into results, with every observable field of the record
// afterwards written as one line, offsets counted from subject.
std::string describe_search(bool through_find_match, const ostrel::regex& re, const std::string& subject,
                            match_flag flags, ostrel::match_results& results) {
  const char* first = subject.data();
  const char* last = first + subject.size();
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
  return line + " shares+=" + std::to_string(re.pattern().use_count() - shares_before) + " " +
         ostrel_test::describe_record(results, first);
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

struct plan_case {
  const char* text;
  ostrel::syntax_option options;
  match_flag default_rules;
  bool drops_any_match;
  ostrel::re_detail::start_strategy strategy;
  bool ignore_case;
};

TEST(search_setup, plans_each_pattern_from_its_syntax_start_and_verbs) {
  using ostrel::re_detail::start_strategy;
  constexpr match_flag perl = match_flags::perl_rules;
  constexpr match_flag posix = match_flags::posix_rules;
  const plan_case cases[] = {
      {"ab", 0, perl, false, start_strategy::any_position, false},
      {"\\Aab", 0, perl, false, start_strategy::text_start, false},
      {"\\Gab", 0, perl, false, start_strategy::here_only, false},
      {"(?:^ab)", 0, perl, false, start_strategy::line_starts, false},
      {"\\<ab", 0, perl, false, start_strategy::word_starts, false},
      {"ab(*PRUNE)c", 0, perl, true, start_strategy::any_position, false},
      {"a(*THEN)b|c", 0, perl, true, start_strategy::any_position, false},
      {"ab", so::ignore_case, perl, false, start_strategy::any_position, true},
      // (?i) inside the pattern changes the case mode of its states, not the
      // mode an attempt starts in.
      {"(?i)ab", 0, perl, false, start_strategy::any_position, false},
      {"ab", so::disable_perl_extensions, posix, false, start_strategy::any_position, false},
      {"ab", so::basic, posix, false, start_strategy::any_position, false},
      {"^ab", so::basic, posix, false, start_strategy::line_starts, false},
      {"ab", so::basic | so::dot_matches_newline, perl, false, start_strategy::any_position, false},
      {"a.b", so::literal, perl, false, start_strategy::any_position, false},
      {"a.b", so::literal | so::ignore_case, perl, false, start_strategy::any_position, true},
  };
  for (const plan_case& c : cases) {
    SCOPED_TRACE(std::string("/") + c.text + "/ options " + std::to_string(c.options));
    const ostrel::regex re(std::string(c.text), c.options);
    const ostrel::re_detail::search_plan& plan = re.pattern()->plan;
    EXPECT_EQ(plan.default_rules, c.default_rules);
    EXPECT_EQ(plan.dropped_flags, c.drops_any_match ? match_flags::any_match_will_do : match_flags::none);
    EXPECT_EQ(plan.strategy, c.strategy);
    EXPECT_EQ(plan.ignore_case, c.ignore_case);
  }
}

struct empty_match_case {
  const char* text;
  const char* decided;    // first characters with which a search can only match empty
  const char* undecided;  // first characters left to the matcher
};

TEST(search_setup, plans_the_first_characters_that_can_only_match_empty) {
  const empty_match_case cases[] = {
      {skip_star, "nx1;\"<", " \t\n/#\\"},
      {"\\A(?:a|b)*", "cx ", "ab"},
      {"\\A(?:a|b)*?", "cx ", "ab"},
      // A way that opens a capture before its test is left to the matcher,
      // since failing there leaves the capture's mark.
      {"\\A(?:x(a)|b|c(d))*", "ay", "xbc"},
      {"\\A(?:(a)|b)*", "", "abc"},
      {"\\A(?:(\\s+)|b)*", "", "b c"},
      {"\\A(?:a|$)*", "b", "a\n\r\f"},
      {"\\A(?:^a|\\Ab)*", "c", "ab"},
      {"\\A(?:[ab]+|\\n)*", "c", "ab\n"},
      // Not an empty match: the exit goes on, the repeat must iterate, the
      // repeat is not at the text start, or case folding is on.
      {"\\A(?:a|b)*c", "", "abcx"},
      {"\\A(?:a|b)+", "", "abcx"},
      {"(?:a|b)*", "", "abcx"},
      {"\\A(?i:a|b)*", "", "abcx"},
  };
  for (const empty_match_case& c : cases) {
    SCOPED_TRACE(std::string("/") + c.text + "/");
    const ostrel::regex re{std::string(c.text)};
    const auto& chars = re.pattern()->plan.empty_match_chars;
    for (const char* p = c.decided; *p != '\0'; ++p) EXPECT_EQ(chars[static_cast<unsigned char>(*p)], 1) << *p;
    for (const char* p = c.undecided; *p != '\0'; ++p) EXPECT_EQ(chars[static_cast<unsigned char>(*p)], 0) << *p;
  }
}

struct flags_case {
  match_flag given;
  match_flag for_perl_plan;   // with a plan of first-match rules and no cut verbs
  match_flag for_posix_plan;  // with a plan of leftmost-longest rules and cut verbs
};

TEST(search_setup, adds_the_default_rules_only_when_the_flags_name_neither) {
  using ostrel::re_detail::search_plan;
  search_plan perl_plan;
  perl_plan.default_rules = match_flags::perl_rules;
  search_plan posix_plan;
  posix_plan.default_rules = match_flags::posix_rules;
  posix_plan.dropped_flags = match_flags::any_match_will_do;
  const match_flag both = match_flags::perl_rules | match_flags::posix_rules;
  const match_flag anchored = match_flags::anchor_at_start;
  const match_flag any_match = match_flags::any_match_will_do;
  const flags_case cases[] = {
      {match_flags::none, match_flags::perl_rules, match_flags::posix_rules},
      {match_flags::perl_rules, match_flags::perl_rules, match_flags::perl_rules},
      {match_flags::posix_rules, match_flags::posix_rules, match_flags::posix_rules},
      {both, both, both},
      {anchored, anchored | match_flags::perl_rules, anchored | match_flags::posix_rules},
      {any_match, any_match | match_flags::perl_rules, match_flags::posix_rules},
      {any_match | match_flags::perl_rules, any_match | match_flags::perl_rules, match_flags::perl_rules},
  };
  for (const flags_case& c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.given));
    EXPECT_EQ(perl_plan.search_flags(c.given), c.for_perl_plan);
    EXPECT_EQ(posix_plan.search_flags(c.given), c.for_posix_plan);
  }
  EXPECT_EQ(perl_plan.strategy_for(anchored), ostrel::re_detail::start_strategy::here_only);
  EXPECT_EQ(perl_plan.strategy_for(match_flags::none), ostrel::re_detail::start_strategy::any_position);
}

// The rows below pin what a search turned away on its first character
// leaves, so that the matcher and the early decision cannot drift together.
TEST(search_setup, resets_the_record_of_a_search_turned_away_on_its_first_character) {
  const ostrel::regex name(std::string(ostrel::read_graphviz_detail::dot_token_patterns[1]), so::perl);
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
