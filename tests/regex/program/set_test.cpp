// Bracket sets: the byte map of push_byte_set, and the stored class_set of
// push_class_set as class_set_test matches it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "regex/support/program_dump.hpp"
#include "regex/support/program_fixture.hpp"
#include "program/class_set_test.hpp"

namespace {

namespace rd = ostrel::re_detail;
namespace so = ostrel::syntax_options;
using ostrel_test::describe_map;
using ostrel_test::hand_builder;
using ostrel_test::make_pattern;

// Fills set descriptions by hand, turns them into states through a builder, and compares the
// characters those states accept with the expected ones. Sets of single characters become a byte
// map that is compared as a whole, while sets that may hold two-character members are run against
// subjects, both as written and negated. The pattern's flags and the builder's case mode are set
// separately, and both must be in place before a set is pushed. A set with a reversed range yields
// a null state instead of an exception.
rd::set_element e(char first, char second = 0) { return rd::set_element{first, second}; }

// The lookup takes the name as a begin and end pair. The tests use the mask with patterns other
// than the one it was looked up in, so it has to mean the same in each pattern that make_pattern
// returns.
rd::class_mask mask_of(const rd::regex_pattern& pattern, const char* name) {
  return pattern.traits->lookup_class_name(name, name + std::char_traits<char>::length(name));
}

struct byte_set_row {
  const char* name;
  // Given to the pattern, whereas case_mode goes to the builder. The row for the lower class has
  // ignore_case here with the case mode off and still expects A-Za-z, so the widening of the class
  // follows this flag alone.
  ostrel::syntax_option flags;
  bool case_mode;
  rd::set_description set;
  const char* members;  // describe_map of the result, or null when the builder refuses the set
};

TEST(byte_set, members_ranges_classes_and_negation) {
  auto pattern = make_pattern();
  const rd::class_mask digit = mask_of(*pattern, "digit");
  const rd::class_mask lower = mask_of(*pattern, "lower");
  const rd::class_mask space = mask_of(*pattern, "space");
  rd::set_description members;
  members.members = {e('a'), e('c')};
  rd::set_description range;
  range.ranges = {{e('b'), e('e')}};
  rd::set_description reversed;
  reversed.ranges = {{e('e'), e('b')}};
  rd::set_description high_range;
  // The bounds have to compare as unsigned bytes: where char is signed, 0xff is -1 and this range
  // would count as reversed and be refused.
  high_range.ranges = {{e('\x7f'), e('\xff')}};
  rd::set_description digits;
  digits.mask = digit;
  rd::set_description not_space;
  not_space.negated_mask = space;
  // Copies the members a and c, so the result is every byte but those two: up to the backquote
  // (0x60), then b, then d onwards.
  rd::set_description negated = members;
  negated.negate = true;
  rd::set_description lower_class;
  lower_class.mask = lower;
  rd::set_description equivalence;
  // Matches A as well as a although neither the flag nor the case mode asks for folding, because
  // an equivalence class takes in both cases.
  equivalence.equivalences = {e('a')};
  rd::set_description upper_range;
  upper_range.ranges = {{e('A'), e('C')}};

  const byte_set_row rows[] = {
      {"members", 0, false, members, "ac"},
      {"members, case-insensitive", so::ignore_case, true, members, "ACac"},
      {"range", 0, false, range, "b-e"},
      {"reversed range", 0, false, reversed, nullptr},
      {"range of high bytes", 0, false, high_range, "\\x7f-\\xff"},
      {"range, case-insensitive: both cases of what it spans", so::ignore_case, true, upper_range, "A-Ca-c"},
      {"locale-ordered range", so::locale_ordered_ranges, false, range, "b-e"},
      {"locale-ordered reversed range", so::locale_ordered_ranges, false, reversed, nullptr},
      {"class", 0, false, digits, "0-9"},
      {"lower class widened to alpha when ignoring case", so::ignore_case, false, lower_class, "A-Za-z"},
      {"lower class", 0, false, lower_class, "a-z"},
      {"negated class", 0, false, not_space, "\\x00-\\x08\\x0e-\\x1f!-\\xff"},
      {"negated set", 0, false, negated, "\\x00-`bd-\\xff"},
      {"equivalence class", 0, false, equivalence, "Aa"},
  };
  for (const byte_set_row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh pattern for each row, since the flags differ and the pushed states belong to the
    // program being built.
    auto p = make_pattern(row.flags);
    hand_builder builder(*p);
    builder.set_case_mode(row.case_mode);
    const rd::byte_set_state* s = builder.push_byte_set(row.set);
    // A null state is the expected outcome for reversed ranges, so it is checked before the map is
    // read.
    if (row.members == nullptr) {
      EXPECT_EQ(s, nullptr);
      continue;
    }
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(describe_map(s->map, 1), row.members);
  }
}

// Matches of a class_set at the start of each subject: the length matched, 0 for none.
struct class_set_row {
  const char* subject;
  // The case handling asked for at match time, separate from the case mode the set was built with.
  bool icase;
  std::size_t plain;    // with the set as written
  std::size_t negated;  // with the set negated
};

// Runs each subject against the set twice, first as written and then negated, with a new pattern
// for each pass. The set is taken by value, so overwriting its negate field leaves the caller's
// description as it was. A failed ASSERT here returns from this helper only, not from the calling
// test.
void check_class_set(ostrel::syntax_option flags, bool case_mode, rd::set_description set,
                     const std::vector<class_set_row>& rows) {
  for (const bool negate : {false, true}) {
    auto pattern = make_pattern(flags);
    hand_builder builder(*pattern);
    builder.set_case_mode(case_mode);
    set.negate = negate;
    const rd::class_set_state* s = builder.push_class_set(set);
    ASSERT_NE(s, nullptr);
    for (const class_set_row& row : rows) {
      SCOPED_TRACE(std::string(negate ? "negated, " : "") + "subject \"" + row.subject + "\"");
      const std::string subject = row.subject;
      const char* begin = subject.data();
      // The result points behind what was matched, and equals begin when nothing matched, so the
      // difference below is the length: 2 for a two-character member, 0 for no match. A negated
      // set that accepts consumes one character, as "cx" shows with 1.
      const char* after = rd::class_set_test(*pattern, s, begin, begin + subject.size(), row.icase);
      EXPECT_EQ(static_cast<std::size_t>(after - begin), negate ? row.negated : row.plain);
    }
  }
}

// A two-character member needs both its characters: c alone is not in this set, and "chx" matches
// only its first two. The set is built without the case mode, yet "CH" and "Y" match when the test
// itself is told to ignore case, as the subject is then folded to the stored lower case.
TEST(class_set, members_of_two_characters_ranges_and_classes) {
  auto pattern = make_pattern();
  rd::set_description set;
  set.members = {e('a'), e('c', 'h')};
  set.ranges = {{e('x'), e('z')}};
  set.mask = mask_of(*pattern, "digit");
  set.has_digraph = true;
  check_class_set(0, false, set,
                  {
                      {"ch", false, 2, 0},
                      {"chx", false, 2, 0},
                      {"c", false, 0, 1},  // the text ends inside the member
                      {"cx", false, 0, 1},
                      {"a", false, 1, 0},
                      {"y", false, 1, 0},
                      {"w", false, 0, 1},
                      {"5", false, 1, 0},
                      {"!", false, 0, 1},
                      {"", false, 0, 0},  // at the end nothing matches, negated or not
                      {"CH", false, 0, 1},
                      {"CH", true, 2, 0},
                      {"Y", true, 1, 0},
                  });
}

TEST(class_set, zero_character_member_and_negated_class) {
  auto pattern = make_pattern();
  rd::set_description set;
  set.members = {e('\0'), e('l', 'l')};
  // Adds every character outside the class, so "!" matches while q, a letter that is no member,
  // does not.
  set.negated_mask = mask_of(*pattern, "alpha");
  set.has_digraph = true;
  check_class_set(0, false, set,
                  {
                      {"ll", false, 2, 0},
                      {"!", false, 1, 0},  // not alpha
                      {"q", false, 0, 1},
                  });
  // The zero character needs its own check: a row's subject is a C string and would end before it.
  // The string is built from a count and a character so that its length is 1.
  const std::string zero(1, '\0');
  auto p = make_pattern();
  hand_builder builder(*p);
  const rd::class_set_state* s = builder.push_class_set(set);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(rd::class_set_test(*p, s, zero.data(), zero.data() + 1, false), zero.data() + 1);
}

TEST(class_set, equivalence_classes_and_locale_ordered_ranges) {
  rd::set_description set;
  set.equivalences = {e('e')};
  // With locale_ordered_ranges the bounds are compared by the locale's ordering; n falls between m
  // and o, and p after them.
  set.ranges = {{e('m'), e('o')}};
  set.has_digraph = true;
  check_class_set(so::locale_ordered_ranges, false, set,
                  {
                      {"e", false, 1, 0},
                      {"E", false, 1, 0},  // same primary key
                      {"n", false, 1, 0},
                      {"p", false, 0, 1},
                  });
}

TEST(class_set, members_and_ranges_fold_with_the_case_mode) {
  rd::set_description set;
  // Written in upper case on purpose: with the case mode on, the stored member has to be folded as
  // the subject is, or "ss" and "Ss" would not match it.
  set.members = {e('S', 'S')};
  set.ranges = {{e('A'), e('C')}};
  set.has_digraph = true;
  check_class_set(so::ignore_case, true, set,
                  {
                      {"ss", true, 2, 0},
                      {"Ss", true, 2, 0},
                      {"b", true, 1, 0},
                      {"B", true, 1, 0},
                      {"d", true, 0, 1},
                  });
}

TEST(class_set, a_range_without_regard_to_case_holds_both_cases_of_what_it_spans) {
  rd::set_description set;
  set.members = {e('c', 'h')};
  // Folding only the bounds would not do. W-c would turn into w-c, which is reversed, and d (0x64)
  // lies in neither range as written, so it can match only through its other case, D (0x44). The
  // brace (0x7b) must stay out although 0x5b, which is 0x20 below it, is inside: only letters have
  // another case.
  set.ranges = {{e('\x3f'), e('\x5f')}, {e('W'), e('c')}};
  set.has_digraph = true;
  check_class_set(so::ignore_case, true, set,
                  {
                      {"W", true, 1, 0},
                      {"w", true, 1, 0},
                      {"`", true, 1, 0},
                      {"B", true, 1, 0},
                      {"d", true, 1, 0},  // D lies in the first range
                      {"1", true, 0, 1},
                      {"{", true, 0, 1},
                  });
  rd::set_description upper;
  upper.members = {e('c', 'h')};
  // The range runs from 0x40 to 0x5a. The backquote (0x60) is 0x20 above @ but is not its other
  // case, so it stays out, while z matches through Z.
  upper.ranges = {{e('@'), e('Z')}};
  upper.has_digraph = true;
  check_class_set(so::ignore_case, true, upper,
                  {
                      {"`", true, 0, 1},
                      {"z", true, 1, 0},
                      {"@", true, 1, 0},
                  });
}

TEST(class_set, reversed_range_is_refused) {
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  rd::set_description set;
  // The lower bound has two characters and sorts after a, so the order check must also cover
  // bounds of different lengths.
  set.ranges = {{e('c', 'h'), e('a')}};
  set.has_digraph = true;
  EXPECT_EQ(builder.push_class_set(set), nullptr);
}

}  // namespace
