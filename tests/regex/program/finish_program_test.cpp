// finish_program over programs laid out by hand the way the parser lays them
// out: the final chain, start maps, can-be-empty, start kind, the leading
// flag, look-behind widths, recursion binding and the builder's errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "error_codes.hpp"
#include "program/pattern_error.hpp"
#include "ostrel/regex/regex_error.hpp"
#include "regex/support/program_dump.hpp"
#include "regex/support/program_fixture.hpp"

namespace {

namespace ec = ostrel::re_detail::error_codes;

namespace rd = ostrel::re_detail;
namespace so = ostrel::syntax_options;
using ostrel_test::describe_map;
using ostrel_test::dump_program;
using ostrel_test::hand_builder;
using ostrel_test::make_pattern;
using kind = rd::state_kind;
using lines = std::vector<std::string>;

// The upper bound for repeats without a limit, printed as "inf" in the dumps.
constexpr std::uint64_t inf = rd::unbounded_repeat;

// An alternation of the given alternatives, laid out as the parser does:
// branch -> next alternative, the alternative, jump -> end.
void alternation(hand_builder& b, const std::vector<std::function<void()>>& alternatives) {
  // Each jump has to land behind the last alternative, whose offset is unknown until everything is
  // laid out, so the jumps are collected here and linked at the end.
  std::vector<std::size_t> jumps;
  // Covers all alternatives but the last, which needs neither a branch in front nor a jump behind.
  // For a|b the result is 1 branch ->4, 2 literal a, 3 jump ->5, 4 literal b, with 5 being
  // whatever comes next.
  for (std::size_t i = 0; i + 1 < alternatives.size(); ++i) {
    const std::size_t branch = b.branch();
    alternatives[i]();
    jumps.push_back(b.jump());
    b.link(branch, b.next_offset());
  }
  // The list must hold at least one alternative, since back() on an empty vector is undefined. An
  // alternative that lays out nothing is allowed: for a| the branch and the jump then both lead to
  // the same state.
  alternatives.back()();
  for (std::size_t j : jumps) b.link(j, b.next_offset());
}

struct program_case {
  const char* name;  // the pattern the layout stands for
  // Lays out the program from the opening of group 0 onwards. In the width and recursion tables
  // further down, the test itself opens that group, so their rows must not do so for the whole
  // pattern.
  std::function<void(hand_builder&)> build;
  // One line per state in chain order: its number, its kind, then its details, where ->4 names the
  // state it leads to. The closing program_end comes from finish, as no row lays it out.
  lines program;
  const char* first_map;
  std::uint32_t can_be_empty;
  std::uint32_t start_kind;
};

TEST(finish_program, chains_maps_and_start_kinds) {
  // Rows that differ in one detail show what each result depends on. In a| the empty alternative
  // leads straight to program_end, so the map widens to "all" and can-be-empty to 3, while a|b
  // keeps "ab" and 0.
  const program_case cases[] = {
      {"abc", [](hand_builder& b) { b.open(0), b.literal("abc"); },
       {"0 group_open 0", "1 literal \"abc\"", "2 program_end"}, "a", 0, 0},
      {"^abc", [](hand_builder& b) { b.open(0), b.plain(kind::line_start), b.literal("abc"); },
       {"0 group_open 0", "1 line_start", "2 literal \"abc\"", "3 program_end"}, "a", 0, 2},
      {"\\Aabc", [](hand_builder& b) { b.open(0), b.plain(kind::text_start), b.literal("abc"); },
       {"0 group_open 0", "1 text_start", "2 literal \"abc\"", "3 program_end"}, "a", 0, 3},
      {"\\Gabc", [](hand_builder& b) { b.open(0), b.plain(kind::search_continue), b.literal("abc"); },
       {"0 group_open 0", "1 search_continue", "2 literal \"abc\"", "3 program_end"}, "a", 0, 4},
      {"\\<a", [](hand_builder& b) { b.open(0), b.plain(kind::word_start), b.literal("a"); },
       {"0 group_open 0", "1 word_start", "2 literal \"a\"", "3 program_end"}, "a", 0, 1},
      {"(?:^a)", [](hand_builder& b) { b.open(0), b.open(0), b.plain(kind::line_start), b.literal("a"), b.close(0); },
       {"0 group_open 0", "1 group_open 0", "2 line_start", "3 literal \"a\"", "4 group_close 0", "5 program_end"},
       "a", 0, 2},
      {"a*b",
       [](hand_builder& b) {
         // repeat_of lays out the repeat, the body and the jump back to the repeat, so the exit is
         // the state after that jump: 4, the literal b.
         b.open(0);
         b.repeat_of(0, inf, [&] { b.literal("a"); });
         b.literal("b");
       },
       {"0 group_open 0", "1 repeat_literal_char 0..inf ->4 id=0 leading", "2 literal \"a\"", "3 jump ->1",
        "4 literal \"b\"", "5 program_end"},
       "ab", 0, 0},
      {"a*(b)\\1",
       [](hand_builder& b) {
         // The a* is laid out exactly as in a*b, yet its expected line lacks "leading": the mark
         // also depends on what follows the repeat, here a group and a back reference to it.
         b.open(0);
         b.repeat_of(0, inf, [&] { b.literal("a"); });
         b.open(1), b.literal("b"), b.close(1);
         b.push<rd::back_reference_state>(kind::back_reference)->index = 1;
       },
       {"0 group_open 0", "1 repeat_literal_char 0..inf ->4 id=0", "2 literal \"a\"", "3 jump ->1",
        "4 group_open 1", "5 literal \"b\"", "6 group_close 1", "7 back_reference 1", "8 program_end"},
       "ab", 0, 0},
      {"x*",
       [](hand_builder& b) {
         b.open(0);
         b.repeat_of(0, inf, [&] { b.literal("x"); });
       },
       {"0 group_open 0", "1 repeat_literal_char 0..inf ->4 id=0 leading", "2 literal \"x\"", "3 jump ->1",
        "4 program_end"},
       "all", 3, 0},
      {"a+: the whole-pattern map takes both paths of the computed repeat",
       [](hand_builder& b) {
         // The minimum is 1, so a match can only begin with a. The exit path counts all the same,
         // and as it reaches the end of the program it brings in every character and can-be-empty.
         b.open(0);
         b.repeat_of(1, inf, [&] { b.literal("a"); });
       },
       {"0 group_open 0", "1 repeat_literal_char 1..inf ->4 id=0 leading", "2 literal \"a\"", "3 jump ->1",
        "4 program_end"},
       "all", 3, 0},
      {".*", [](hand_builder& b) { b.open(0), b.repeat_of(0, inf, [&] { b.any(); }); },
       {"0 group_open 0", "1 repeat_any_char 0..inf ->4 id=0 leading", "2 any_char 1", "3 jump ->1", "4 program_end"},
       "all", 3, 0},
      {"(ab)* stays generic",
       [](hand_builder& b) {
         // The body is three states, group_open, literal and group_close, so the repeat keeps the
         // generic kind and is not marked leading either.
         b.open(0);
         b.repeat_of(0, inf, [&] { b.open(1), b.literal("ab"), b.close(1); });
         b.literal("c");
       },
       {"0 group_open 0", "1 repeat 0..inf ->6 id=0", "2 group_open 1", "3 literal \"ab\"", "4 group_close 1",
        "5 jump ->1", "6 literal \"c\"", "7 program_end"},
       "ac", 0, 0},
      {"a|b", [](hand_builder& b) { b.open(0), alternation(b, {[&] { b.literal("a"); }, [&] { b.literal("b"); }}); },
       {"0 group_open 0", "1 branch ->4", "2 literal \"a\"", "3 jump ->5", "4 literal \"b\"", "5 program_end"},
       "ab", 0, 0},
      {"a|", [](hand_builder& b) { b.open(0), alternation(b, {[&] { b.literal("a"); }, [] {}}); },
       {"0 group_open 0", "1 branch ->4", "2 literal \"a\"", "3 jump ->4", "4 program_end"}, "all", 3, 0},
      {"$a: line ends, then can-be-empty only from what follows",
       [](hand_builder& b) { b.open(0), b.plain(kind::line_end), b.literal("a"); },
       {"0 group_open 0", "1 line_end", "2 literal \"a\"", "3 program_end"}, "\\x0a\\x0c\\x0d\\x85", 0, 0},
      {"\\>", [](hand_builder& b) { b.open(0), b.plain(kind::word_end); },
       {"0 group_open 0", "1 word_end", "2 program_end"}, "\\x00-/:-@[-^`{-\\xff", 3, 0},
      {"\\Xa: the grapheme marks every character",
       [](hand_builder& b) { b.open(0), b.plain(kind::grapheme), b.literal("a"); },
       {"0 group_open 0", "1 grapheme", "2 literal \"a\"", "3 program_end"}, "all", 0, 0},
      {"\\z", [](hand_builder& b) { b.open(0), b.plain(kind::text_end); },
       {"0 group_open 0", "1 text_end", "2 program_end"}, "none", 3, 0},
      {"(?i)A: literals fold and mark both cases",
       [](hand_builder& b) {
         b.open(0);
         // The mode has to be on before the literal is laid out, because that is when A is stored
         // as a. The case_switch state pushed next is a separate record of the change inside the
         // program itself.
         b.set_case_mode(true);
         b.push<rd::case_switch_state>(kind::case_switch)->icase = true;
         b.literal("A");
         b.set_case_mode(false);
       },
       {"0 group_open 0", "1 case_switch icase", "2 literal \"a\"", "3 program_end"}, "Aa", 0, 0},
  };
  for (const program_case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh pattern for each row, declared before the builder because the builder works on it by
    // reference.
    auto pattern = make_pattern();
    hand_builder builder(*pattern);
    c.build(builder);
    builder.finish();
    EXPECT_EQ(dump_program(*pattern), c.program);
    EXPECT_EQ(describe_map(pattern->first_map, 3), c.first_map);
    EXPECT_EQ(pattern->can_be_empty, c.can_be_empty);
    EXPECT_EQ(pattern->start_kind, c.start_kind);
    EXPECT_EQ(std::string(pattern->text, pattern->text_length), "pattern");
    // The string comparison above stops at text_length, so the terminator behind the text needs a
    // check of its own.
    EXPECT_EQ(pattern->text[pattern->text_length], '\0');
  }
}

TEST(finish_program, branch_maps_tell_the_alternatives_apart) {
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  builder.open(0);
  // Taken before anything is laid out: alternation starts with its first branch, so this is the
  // offset of that branch.
  const std::size_t branch = builder.next_offset();
  // Three alternatives make two branches. The first chooses between a and everything else, and the
  // second, reached by the first one's other path, chooses between b and nothing.
  alternation(builder, {[&] { builder.literal("a"); }, [&] { builder.literal("b"); }, [] {}});
  builder.finish();
  const auto* first = rd::as<rd::branch_state>(builder.state_at(branch));
  // Bit 1 of each entry describes the path into the branch's own alternative, and bit 2 the path
  // to the remaining ones.
  EXPECT_EQ(describe_map(first->first_map, 1), "a");
  EXPECT_EQ(describe_map(first->first_map, 2), "all") << "the rest: b or empty";
  // The same two bits, one per path: only the second path can get through without consuming a
  // character, so the value is 2 and not 3.
  EXPECT_EQ(first->can_be_empty, 2u);
  // The mark that the map has been computed is kept inside the map, in its first entry, next to
  // that character's path bits.
  EXPECT_EQ(first->first_map[0] & rd::first_map_bits::map_computed, rd::first_map_bits::map_computed);
}

TEST(finish_program, repeat_reached_through_its_loop_tries_its_exit) {
  // (?:a|b?)+c: the inner branch's second path reaches the loop jump, so the
  // repeat's exit (c) counts even though the repeat needs one iteration.
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  builder.open(0);
  const std::size_t outer = builder.repeat_of(1, inf, [&] {
    builder.open(0);
    alternation(builder, {[&] { builder.literal("a"); },
                          [&] { builder.repeat_of(0, 1, [&] { builder.literal("b"); }); }});
    builder.close(0);
  });
  builder.literal("c");
  builder.finish();
  // Bit 1 stands for another round of the body and bit 2 for the exit. A round starts with a or b,
  // or passes through an empty b? to the loop jump and on to c, which gives a-c; the exit itself
  // allows c alone.
  const auto* r = rd::as<rd::repeat_state>(builder.state_at(outer));
  EXPECT_EQ(describe_map(r->first_map, 1), "a-c");
  EXPECT_EQ(describe_map(r->first_map, 2), "c");
  EXPECT_EQ(describe_map(pattern->first_map, 3), "a-c");
  // However the loop is left, c still has to be matched, so the pattern as a whole cannot be
  // empty.
  EXPECT_EQ(pattern->can_be_empty, 0u);
}

struct width_case {
  const char* name;
  // Lays out only what stands inside the look-behind. The test supplies the group before it, the
  // assertion around it and the literal c after it.
  std::function<void(hand_builder&)> body;
  std::int32_t width;  // -1: the builder's error
};

TEST(finish_program, look_behind_widths) {
  // A fixed length alone is not enough: (?:ab){2} would always take 4 characters, yet it is
  // refused, while a{2} and [ab]{3}, whose bodies are a single state, are measured.
  const width_case cases[] = {
      {"ab", [](hand_builder& b) { b.literal("ab"); }, 2},
      {"a{2}", [](hand_builder& b) { b.repeat_of(2, 2, [&] { b.literal("a"); }); }, 2},
      {"[ab]{3}.",
       [](hand_builder& b) {
         rd::set_description set;
         set.members = {{'a', 0}, {'b', 0}};
         // Three characters from the set and one from the any_char that follows: 3 + 1 = 4.
         b.repeat_of(3, 3, [&] { b.push_byte_set(set); });
         b.any();
       },
       4},
      {"a|b", [](hand_builder& b) { alternation(b, {[&] { b.literal("a"); }, [&] { b.literal("b"); }}); }, 1},
      {"(?:ab|cd)e",
       [](hand_builder& b) {
         // Both alternatives are 2 wide, so they agree on one width, and the e behind the group
         // makes it 3.
         b.open(0), alternation(b, {[&] { b.literal("ab"); }, [&] { b.literal("cd"); }}), b.close(0);
         b.literal("e");
       },
       3},
      {"(?=xyz)a: a nested look-ahead is skipped",
       [](hand_builder& b) {
         b.open(-1);
         const std::size_t j = b.jump();
         b.literal("xyz");
         b.link(j, b.close(-1));
         b.literal("a");
       },
       1},
      {"(?>ab)", [](hand_builder& b) {
         // The layout is the same as for the look-ahead above, an opening, a jump and a close, but
         // with -3 as the index the body does count: ab is part of what the assertion steps over,
         // hence 2.
         b.open(-3);
         const std::size_t j = b.jump();
         b.literal("ab");
         b.link(j, b.close(-3));
       },
       2},
      {"a|bc", [](hand_builder& b) { alternation(b, {[&] { b.literal("a"); }, [&] { b.literal("bc"); }}); }, -1},
      {"a+", [](hand_builder& b) { b.repeat_of(1, inf, [&] { b.literal("a"); }); }, -1},
      {"a{1,2}", [](hand_builder& b) { b.repeat_of(1, 2, [&] { b.literal("a"); }); }, -1},
      {"(?:ab){2}", [](hand_builder& b) { b.repeat_of(2, 2, [&] { b.open(0), b.literal("ab"), b.close(0); }); }, -1},
      {"\\1", [](hand_builder& b) { b.push<rd::back_reference_state>(kind::back_reference)->index = 1; }, -1},
      {"a{2147483647}a",
       [](hand_builder& b) {
         // The repeat alone fills the largest signed 32-bit width, so one more a would overflow
         // it. The result has to be the ordinary error, not a width that wraps to a negative
         // number.
         b.repeat_of(2147483647, 2147483647, [&] { b.literal("a"); });
         b.literal("a");
       },
       -1},
  };
  for (const width_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pattern = make_pattern();
    hand_builder builder(*pattern);
    builder.open(0);
    const std::size_t open = builder.next_offset();
    builder.look_behind(true, [&] { c.body(builder); });
    builder.literal("c");
    if (c.width < 0) {
      try {
        builder.finish();
        ADD_FAILURE() << "no error";
      } catch (const ostrel::regex_error& e) {
        EXPECT_STREQ(e.what(), "Invalid lookbehind assertion encountered in the regular expression.");
        EXPECT_EQ(e.code(), ec::bad_pattern);
        EXPECT_EQ(e.position(), 0);
        // The error is stored in the pattern as well as thrown, and the text is dropped, so a
        // pattern that failed here does not look like a finished one.
        EXPECT_EQ(pattern->status, 2);
        EXPECT_EQ(pattern->text, nullptr);
      }
      continue;
    }
    builder.finish();
    const rd::state* step = builder.state_at(open)->next.pointer->next.pointer;
    // The step is found by following two links from the opening of the look-behind. If the layout
    // ever changes, this stops the test before the cast reads a different kind of state.
    ASSERT_EQ(step->kind, kind::look_behind_step);
    EXPECT_EQ(rd::as<rd::look_behind_step_state>(step)->width, c.width);
  }
}

TEST(finish_program, look_behind_of_many_alternations_is_measured_in_linear_time) {
  // (?<=(?:a|b)(?:a|b)...): each alternation's two chains share everything after
  // it, so walking both chains of every branch would take 2^60 steps.
  constexpr int alternations = 60;
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  builder.open(0);
  const std::size_t open = builder.next_offset();
  builder.look_behind(false, [&] {
    // Both alternatives of a round meet again at its group_close, so the rest needs measuring only
    // once per round. Each round adds 1, which makes 60 in all.
    for (int i = 0; i < alternations; ++i) {
      builder.open(0);
      alternation(builder, {[&] { builder.literal("a"); }, [&] { builder.literal("b"); }});
      builder.close(0);
    }
  });
  builder.finish();
  const rd::state* step = builder.state_at(open)->next.pointer->next.pointer;
  EXPECT_EQ(rd::as<rd::look_behind_step_state>(step)->width, alternations);
}

TEST(finish_program, long_chains_of_zero_width_states_do_not_exhaust_the_stack) {
  // Each line end walks the rest of the chain in a nested walk; the walk's depth
  // limit turns the rest into "anything, possibly empty".
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  builder.open(0);
  for (int i = 0; i < 100000; ++i) builder.plain(kind::line_end);
  builder.literal("a");
  builder.finish();
  for (unsigned c : {0x0au, 0x0du, 0x0cu, 0x85u}) {
    // Asks only that the four line-end characters are present, since past the depth limit the map
    // may hold any others too. The cast makes a failure print the number instead of a character.
    EXPECT_NE(pattern->first_map[c] & 3, 0) << static_cast<int>(c);
  }
  // An exact answer would be 0, as for $a in the table above, because the final a is always
  // needed. Erring this way merely costs a search some useless attempts, whereas a map that is too
  // narrow would lose matches.
  EXPECT_NE(pattern->can_be_empty, 0u) << "the over-approximation reports can-be-empty";
}

struct recursion_case {
  const char* name;
  std::function<void(hand_builder&)> build;
  const char* error;  // null: compiles
};

TEST(finish_program, recursion_binding_and_errors) {
  const recursion_case cases[] = {
      {"(?1)(a): forward reference bound at the end",
       [](hand_builder& b) {
         // The call is laid out before group 1 exists, so its target can only be filled in once
         // the whole program is there.
         b.open(0), b.recurse(1), b.close(0);
         b.open(1), b.literal("a"), b.close(1);
       },
       nullptr},
      {"(?2)(a)",
       [](hand_builder& b) {
         // Group 2 is within the mark_count that the test sets, but no state opens it. What gets
         // refused is a call without a group to go to.
         b.open(0), b.recurse(2), b.close(0);
         b.open(1), b.literal("a"), b.close(1);
       },
       "Encountered a forward reference to a recursive sub-expression that does not exist."},
      {"(?&nobody)", [](hand_builder& b) { b.open(0), b.recurse(rd::first_name_id + 5), b.close(0); },
       "Encountered a forward reference to a recursive sub-expression that does not exist."},
      {"(?R)",
       [](hand_builder& b) {
         // Nothing stands before the call and no other path leads around it, so each call would
         // begin the next one without consuming a character.
         b.open(0), b.recurse(0);
         b.push<rd::case_switch_state>(kind::case_switch);
         b.close(0);
       },
       "Encountered an infinite recursion."},
      {"a(?R)?b",
       [](hand_builder& b) {
         b.literal("a");
         // The minimum of 0 gives a way past the call, so the recursion can end, unlike in the row
         // above.
         b.repeat_of(0, 1, [&] {
           b.open(0), b.recurse(0);
           b.push<rd::case_switch_state>(kind::case_switch);
           b.close(0);
         });
         b.literal("b");
       },
       nullptr},
      {"(?(<nobody>)a)(?1)(b)",
       [](hand_builder& b) {
         b.open(-4);
         // A condition on a name is stored as the complement of the name's id, and no group here
         // has that name. The call to group 1 further on is valid, so the error can only come from
         // the condition, as its different message confirms.
         b.push<rd::condition_test_state>(kind::condition_test)->condition = ~(rd::first_name_id + 9);
         b.literal("a");
         b.close(-4);
         b.open(0), b.recurse(1), b.close(0);
         b.open(1), b.literal("b"), b.close(1);
       },
       "Encountered a forward reference to a marked sub-expression that does not exist."},
  };
  for (const recursion_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pattern = make_pattern();
    // Room for the whole match and groups 1 and 2, the highest number that a row calls.
    pattern->mark_count = 3;
    hand_builder builder(*pattern);
    builder.open(0);
    c.build(builder);
    if (c.error == nullptr) {
      builder.finish();
      // Holds for every row that compiles, since each of them contains a call.
      EXPECT_TRUE(pattern->has_recursions);
      EXPECT_EQ(pattern->status, 0);
      continue;
    }
    try {
      builder.finish();
      ADD_FAILURE() << "no error";
    } catch (const ostrel::regex_error& e) {
      EXPECT_STREQ(e.what(), c.error);
      EXPECT_EQ(e.code(), ec::bad_pattern);
      EXPECT_EQ(e.position(), 0);
    }
  }
}

TEST(finish_program, recursion_target_becomes_the_group_open) {
  auto pattern = make_pattern();
  pattern->mark_count = 2;
  hand_builder builder(*pattern);
  builder.open(0);
  const std::size_t call = builder.recurse(1);
  const std::size_t group = builder.open(1);
  // Two repeats, because the check of repeat_link below is about the first one with an id above 0,
  // and a single repeat would only get id 0.
  builder.repeat_of(0, inf, [&] { builder.literal("a"); });
  builder.repeat_of(0, inf, [&] { builder.literal("b"); });
  builder.close(1);
  builder.finish();
  const auto* r = rd::as<rd::recurse_call_state>(builder.state_at(call));
  // The call was laid out with just the number 1. After finish it points at the group_open state
  // itself, so a matcher need not look the group up.
  EXPECT_EQ(r->target.pointer, builder.state_at(group));
  EXPECT_EQ(r->repeat_link, 0) << "the first repeat with an id above 0 is id 1";
}

TEST(finish_program, errors_recorded_without_throwing) {
  // The flag is the only difference from the a+ row of the width table: the same body that throws
  // there must now return normally and leave its error in the status.
  auto pattern = make_pattern(so::report_without_throwing);
  hand_builder builder(*pattern);
  builder.open(0);
  builder.look_behind(true, [&] { builder.repeat_of(1, inf, [&] { builder.literal("a"); }); });
  EXPECT_NO_THROW(builder.finish());
  EXPECT_EQ(pattern->status, 2);
  EXPECT_EQ(pattern->text, nullptr);
  EXPECT_EQ(pattern->text_length, 0u);
}

TEST(finish_program, does_nothing_after_an_error) {
  auto pattern = make_pattern();
  // Set before finish runs, as if an earlier step had already failed. The status must still be 8
  // afterwards, so the first error is the one reported.
  pattern->status = 8;
  hand_builder builder(*pattern);
  builder.open(0);
  builder.finish();
  // A group was opened, so there was something to chain. The null start shows that finish returned
  // before it touched the program.
  EXPECT_EQ(pattern->first_state, nullptr);
  EXPECT_EQ(pattern->status, 8);
}

TEST(finish_program, cut_verbs_are_noted) {
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  builder.open(0);
  builder.literal("a");
  // The verb stands between two literals, so it has to be noticed in the middle of the program and
  // not just at its start.
  builder.push<rd::cut_verb_state>(kind::cut_verb)->cut_kind = rd::cut_kinds::skip;
  builder.literal("b");
  builder.finish();
  EXPECT_TRUE(pattern->has_cut_verbs);
  // Shows that the two notes are independent: a cut verb alone must not make the pattern count as
  // recursive.
  EXPECT_FALSE(pattern->has_recursions);
}

}  // namespace
