// What compile records besides the program: group counts, group names and
// spans, the status kept with report_without_throwing, the handle's traits and
// its state after a failed compilation, and the nesting limit.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error_codes.hpp"
#include "ostrel/regex.hpp"
#include "ostrel/regex/find_match.hpp"
#include "limits.hpp"
#include "parse/pattern_parser.hpp"

namespace {

namespace ec = ostrel::re_detail::error_codes;

namespace so = ostrel::syntax_options;
namespace rd = ostrel::re_detail;

// Compiles small patterns and compares the bookkeeping left on the handle and its pattern() record
// with fixed numbers. Each test builds its own handles, so none depends on another's order. Two
// helpers feed them: one hashes a name given as a byte range, the form in which ids are compared
// with the recorded groups, and the other wraps a text in a chosen number of parentheses for the
// two nesting tests. Failures are read either from status() or from the thrown regex_error,
// depending on report_without_throwing.
std::int32_t id_of(const std::string& name) { return rd::name_id(name.data(), name.data() + name.size()); }

TEST(parse_options, counts_capturing_groups) {
  const struct {
    const char* pattern;
    ostrel::syntax_option flags;
    // One more than the highest group number, since the whole match counts as group 0. In
    // (a)(?|(b)|(c)(d))(e) both alternatives start at 2, the longer one reaches 3, and (e) becomes
    // 4, giving 5.
    std::size_t mark_count;
  } cases[] = {
      {"abc", 0, 1},
      {"(a)|b", 0, 2},
      {"((a)|b)c", 0, 3},
      {"(?:a)(?=b)(?>c)", 0, 1},
      {"(?|(a)|(b))", 0, 2},
      {"(a)(?|(b)|(c)(d))(e)", 0, 5},
      {"(?<n>a)(b)", 0, 3},
      {"(a)(?<n>b)", so::groups_do_not_capture, 1},
      {"\\(a\\)(b)", so::basic, 2},
      {"(a)", so::literal, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(ostrel::regex(c.pattern, c.flags).mark_count(), c.mark_count);
  }
}

TEST(parse_options, hashes_group_names_to_ids_above_group_numbers) {
  EXPECT_EQ(id_of(""), rd::first_name_id);
  EXPECT_EQ(id_of("n"), 1580694056);
  EXPECT_EQ(id_of("name"), 1237732592);
  // Bytes above 127 count as negative.
  EXPECT_EQ(id_of("\xe9t\xe9"), 2069791077);
}

// Records are kept sorted by id; records with the same id keep their order.
TEST(parse_options, records_named_groups_by_id) {
  const ostrel::regex pattern("(?<b>x)(?<a>y)(?'b'z)(?<>w)");
  const std::vector<rd::named_group>& groups = pattern.pattern()->named_groups;
  ASSERT_EQ(groups.size(), 4u);
  // Rows are {group, name id}. The groups open as b=1, a=2, b=3 and the empty name=4; sorting puts
  // the empty name first because it hashes to first_name_id, and the two b records stay as 1
  // before 3.
  const std::int32_t expected[][2] = {{4, id_of("")}, {2, id_of("a")}, {1, id_of("b")}, {3, id_of("b")}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(groups[i].group, expected[i][0]);
    EXPECT_EQ(groups[i].name_id, expected[i][1]);
  }
  const ostrel::regex uncounted("(?<a>y)", so::groups_do_not_capture);
  ASSERT_EQ(uncounted.pattern()->named_groups.size(), 1u);
  // The name is still recorded when capturing is off, but it points to group 0.
  EXPECT_EQ(uncounted.pattern()->named_groups[0].group, 0);
}

TEST(parse_options, records_group_spans_on_request) {
  const ostrel::regex pattern("a(b(c))(?:d)(?<n>e)", so::record_group_spans);
  // Entries follow group numbers, not the order of closing: the outer group closes last yet comes
  // first. (?:d) at offsets 7 to 11 leaves no entry.
  const std::vector<rd::group_span>& spans = pattern.pattern()->group_spans;
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].open, 1u);
  EXPECT_EQ(spans[0].close, 6u);
  EXPECT_EQ(spans[1].open, 3u);
  EXPECT_EQ(spans[1].close, 5u);
  EXPECT_EQ(spans[2].open, 12u);
  EXPECT_EQ(spans[2].close, 18u);
  EXPECT_TRUE(ostrel::regex("(a)").pattern()->group_spans.empty());
}

// Option groups change the flags only while they are parsed.
TEST(parse_options, restores_the_flags_passed_in) {
  const ostrel::regex pattern("(?ix)a(?-i:b)(?s)c", so::anchors_match_text_ends);
  EXPECT_EQ(pattern.pattern()->flags, so::anchors_match_text_ends);
  EXPECT_NE(pattern.pattern()->word_class_mask, 0u);
}

TEST(parse_options, keeps_the_first_error_as_status_without_throwing) {
  const struct {
    const char* pattern;
    ostrel::syntax_option flags;
    int status;
  } cases[] = {
      {"*a", 0, 13},   {"a)", 0, 8},        {"(a", 0, 8},       {"[a", 0, 7},          {"\\1", 0, 6},
      {"(?=)", 0, 20}, {"a{2,1}", 0, 10},   {"", so::basic, 17}, {"a", 3, 21},         {"(?2)", 0, 2},
      {"(?<=a+)b", 0, 2}, {"(a))(", 0, 8},  {"[z-a](", 0, 4},   {"(?(1)a|b|c)(", 0, 2}, {"\\pQ\\", 0, 4},
  };
  // Several rows hold a second mistake after the first: [z-a]( must report 4 for the range, not 8
  // for the open parenthesis.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    ostrel::regex pattern;
    ASSERT_NO_THROW(pattern.assign(c.pattern, c.pattern + std::string(c.pattern).size(),
                                   c.flags | so::report_without_throwing));
    // With report_without_throwing the failed pattern stays in the handle, so emptiness says
    // nothing about success; only status() does.
    ASSERT_FALSE(pattern.empty());
    EXPECT_EQ(pattern.status(), c.status);
  }
}

// A pattern kept with its error is not usable: a search refuses it.
TEST(parse_options, leaves_a_failed_pattern_unusable_for_searching) {
  const std::string text = "*a";
  const ostrel::regex pattern(text, so::report_without_throwing);
  ASSERT_EQ(pattern.status(), ec::bad_repeat_operand);
  const std::string subject = "aa";
  ostrel::match_results results;
  EXPECT_THROW(ostrel::find_match(subject.data(), subject.data() + subject.size(), results, pattern,
                                  ostrel::match_flag{}, subject.data()),
               std::invalid_argument);
}

TEST(parse_options, reuses_the_traits_of_the_handle) {
  ostrel::regex pattern("a");
  const auto traits = pattern.pattern()->traits;
  const std::string text = "b+";
  pattern.assign(text.data(), text.data() + text.size());
  EXPECT_EQ(pattern.pattern()->traits, traits);
}

TEST(parse_options, keeps_the_previous_pattern_when_compiling_fails) {
  ostrel::regex pattern("(a)b");
  const auto before = pattern.pattern();
  const std::string text = "(a";
  EXPECT_THROW(pattern.assign(text.data(), text.data() + text.size()), ostrel::regex_error);
  EXPECT_EQ(pattern.pattern(), before);
  EXPECT_EQ(pattern.status(), ec::ok);
  EXPECT_EQ(pattern.mark_count(), 2u);
}

std::string nested_groups(std::size_t depth, const std::string& inner = "a") {
  return std::string(depth, '(') + inner + std::string(depth, ')');
}

TEST(parse_options, bounds_the_nesting_depth) {
  const std::size_t deepest = rd::max_nesting_depth - 1;
  EXPECT_EQ(ostrel::regex(nested_groups(deepest)).mark_count(), deepest + 1);
  try {
    ostrel::regex pattern(nested_groups(deepest + 1));
    ADD_FAILURE() << "compiled";
  } catch (const ostrel::regex_error& e) {
    EXPECT_EQ(e.code(), ec::complexity);
    EXPECT_EQ(e.position(), static_cast<std::int64_t>(deepest + 1));
    EXPECT_EQ(std::string(e.what()).rfind("Exceeded nested brace limit.", 0), 0u);
  }
  // Far past the limit the error is the same, not a stack overflow.
  EXPECT_THROW(ostrel::regex(nested_groups(1000000)), ostrel::regex_error);
  EXPECT_THROW(ostrel::regex(std::string(1000000, '(')), ostrel::regex_error);
}

// \R is parsed as three nested levels of its own.
TEST(parse_options, counts_the_levels_of_a_line_break_escape) {
  const std::size_t room = rd::max_nesting_depth - 4;
  EXPECT_EQ(ostrel::regex(nested_groups(room, "\\R")).status(), ec::ok);
  try {
    ostrel::regex pattern(nested_groups(room + 1, "\\R"));
    ADD_FAILURE() << "compiled";
  } catch (const ostrel::regex_error& e) {
    EXPECT_EQ(e.code(), ec::complexity);
    EXPECT_EQ(e.position(), static_cast<std::int64_t>(room + 2));
  }
}

}  // namespace
