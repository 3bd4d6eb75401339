// Fused repeat bodies as finish_program prepares them: which generic repeats
// get one, the paths chosen by the first character, and the states and tests
// each path records.
#include <gtest/gtest.h>

#include <string>

#include "ostrel/regex.hpp"
#include "regex/support/program_dump.hpp"

namespace {

namespace rd = ostrel::re_detail;

// The first generic repeat of the compiled pattern, or null.
const rd::repeat_state* first_generic_repeat(const ostrel::regex& re) {
  for (const rd::state* s = re.pattern()->first_state; s != nullptr; s = s->next.pointer) {
    if (s->kind == rd::state_kind::repeat) return rd::as<rd::repeat_state>(s);
  }
  return nullptr;
}

// "none" without a fused body, else one "<first characters>:<states>/<tests>"
// per path, space-separated, in the order the paths were found.
std::string describe_fused(const rd::repeat_state* r) {
  if (r == nullptr) return "no generic repeat";
  if (r->fused == nullptr) return "none";
  const rd::fused_body& body = *r->fused;
  std::string text;
  for (std::uint32_t i = 0; i < body.item_count; ++i) {
    std::uint8_t map[256] = {};
    for (int c = 0; c < 256; ++c) map[c] = (body.item_of[c] & rd::fused_entry::item_mask) == i + 1 ? 1 : 0;
    if (!text.empty()) text += ' ';
    text += ostrel_test::describe_map(map, 1) + ":" + std::to_string(body.items[i].states) + "/" +
            std::to_string(body.items[i].test_count);
  }
  return text;
}

TEST(fused_repeat_body, is_prepared_for_bodies_of_character_tests) {
  struct row {
    const char* pattern;
    const char* fused;
  };
  const row rows[] = {
      // group_open, branch, the test(s), jump, group_close, loop jump.
      {R"("(?:[^"\\]|\\.)*")", R"(\x00-!#-[]-\xff:6/1 \x5c:6/2)"},
      {"(?:a|b)*c", "a:6/1 b:5/1"},         // the last alternative has no jump
      {"(?:a|b|c)+", "a:6/1 b:7/1 c:6/1"},  // a chained branch is one more state
      {"(?:ab)*", "all:4/1"},               // no branch: the literal test decides
      {"(?:a|b)*?c", "a:6/1 b:5/1"},        // lazy repeats too
      {"(?:a.b.c|x)*", "x:5/1"},            // five tests are more than a path holds
      {"(?:ab|ac|d)*", "d:6/1"},            // a could begin two paths: a record
      {"(?:(a)|b)*", "b:5/1"},              // a capture pushes a record
      {"(?:a|bc*)*", "a:6/1"},              // a repeat inside
      {"(?:a|(?i:b))*", "a:6/1"},           // a change of the case mode
      {"(?:a|$)*", "a:6/1"},                // a position test
      {R"(<(?:[^>'"]|'[^']*')*?>)", R"(\x00-!#-&(-=?-\xff:6/1)"},
      {"(?:a(?:b|c))*", "none"},    // a branch after the first character
      {"(?:a|)*", "none"},          // the empty path may follow any character
      {"a*", "no generic repeat"},  // a single-character repeat
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.pattern);
    const ostrel::regex re{std::string(r.pattern)};
    EXPECT_EQ(describe_fused(first_generic_repeat(re)), r.fused);
  }
}

TEST(fused_repeat_body, records_the_case_mode_its_group_states_set) {
  struct row {
    const char* pattern;
    ostrel::syntax_option options;
    std::int32_t group_icase;
    const char* fused;
  };
  const row rows[] = {
      {"(?:a|b)*", ostrel::syntax_options::ignore_case, 1, "Aa:6/1 Bb:5/1"},
      {"(?:a|b)*", 0, 0, "a:6/1 b:5/1"},
      {"(?:ab)*", 0, 0, "all:4/1"},  // a path of more than one character sets it too
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.pattern);
    const ostrel::regex re(std::string(r.pattern), r.options);
    const rd::repeat_state* repeat = first_generic_repeat(re);
    ASSERT_NE(repeat, nullptr);
    ASSERT_NE(repeat->fused, nullptr);
    EXPECT_EQ(repeat->fused->group_icase, r.group_icase);
    EXPECT_EQ(describe_fused(repeat), r.fused);
  }
}

// The characters whose path is passed without running its test.
std::string passed_as_is(const rd::repeat_state* r) {
  std::uint8_t map[256] = {};
  for (int c = 0; c < 256; ++c) map[c] = (r->fused->item_of[c] & rd::fused_entry::passes_as_is) != 0 ? 1 : 0;
  return ostrel_test::describe_map(map, 1);
}

TEST(fused_repeat_body, marks_the_characters_a_one_character_test_passes) {
  struct row {
    const char* pattern;
    ostrel::syntax_option options;
    const char* as_is;
  };
  const row rows[] = {
      {R"((?:[^"\\]|\\.)*)", 0, R"(\x00-!#-[]-\xff)"},  // not the escape: two tests
      {"(?:a|b)*", 0, "ab"},
      {"(?:a|b)*", ostrel::syntax_options::ignore_case, "ab"},  // A and B only pass folded
      {"(?:ab|c)*", 0, "c"},                                    // two characters
      {"(?:.|\\n)*", 0, "none"},                                // a dot depends on the search's flags
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.pattern);
    const ostrel::regex re(std::string(r.pattern), r.options);
    const rd::repeat_state* repeat = first_generic_repeat(re);
    ASSERT_NE(repeat, nullptr);
    ASSERT_NE(repeat->fused, nullptr);
    EXPECT_EQ(passed_as_is(repeat), r.as_is);
  }
}

// The characters where the repeat can only iterate and the path passes
// untested, with the states such an iteration visits.
std::string steady(const rd::repeat_state* r) {
  std::string text;
  for (unsigned states = 1; states < 256; ++states) {
    std::uint8_t map[256] = {};
    bool any = false;
    for (int c = 0; c < 256; ++c) {
      map[c] = r->fused->steady_states[c] == states ? 1 : 0;
      any = any || map[c] != 0;
    }
    if (!any) continue;
    if (!text.empty()) text += ' ';
    text += ostrel_test::describe_map(map, 1) + ":" + std::to_string(states);
  }
  return text.empty() ? "none" : text;
}

TEST(fused_repeat_body, marks_the_characters_where_iterations_run_untested) {
  struct row {
    const char* pattern;
    const char* steady;
  };
  const row rows[] = {
      {R"("(?:[^"\\]|\\.)*")", R"(\x00-!#-[]-\xff:7)"},
      {"(?:a|b)*c", "b:6 a:7"},
      {"(?:a|b)*b", "a:7"},        // b can begin the way out
      {"(?:a|b){2}c", "b:6 a:7"},  // the bound is the matcher's to check
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.pattern);
    const ostrel::regex re{std::string(r.pattern)};
    const rd::repeat_state* repeat = first_generic_repeat(re);
    ASSERT_NE(repeat, nullptr);
    ASSERT_NE(repeat->fused, nullptr);
    EXPECT_EQ(steady(repeat), r.steady);
  }
}

TEST(fused_repeat_body, is_given_to_the_first_repeats_of_a_long_program_only) {
  std::string text;
  for (std::size_t i = 0; i < rd::max_fused_repeats + 6; ++i) text += "(?:a|b)*c";
  const ostrel::regex re(text);
  std::size_t generic = 0;
  std::size_t fused = 0;
  bool gap = false;  // a repeat without a body before one with
  for (const rd::state* s = re.pattern()->first_state; s != nullptr; s = s->next.pointer) {
    if (s->kind != rd::state_kind::repeat) continue;
    ++generic;
    const bool has_body = rd::as<rd::repeat_state>(s)->fused != nullptr;
    if (has_body && generic > fused + 1) gap = true;
    if (has_body) ++fused;
  }
  EXPECT_EQ(generic, rd::max_fused_repeats + 6);
  EXPECT_EQ(fused, rd::max_fused_repeats);
  EXPECT_FALSE(gap);
}

}  // namespace
