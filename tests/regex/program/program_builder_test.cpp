// The program builder: buffer growth and alignment, literal runs, insertion
// and the builder's starting state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "regex/support/program_dump.hpp"
#include "regex/support/program_fixture.hpp"

namespace {

namespace rd = ostrel::re_detail;
using ostrel_test::dump_program;
using ostrel_test::hand_builder;
using ostrel_test::make_pattern;
using lines = std::vector<std::string>;

TEST(program_builder, buffer_starts_at_1024_bytes_and_doubles) {
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  // A new builder has no buffer; the first state allocates it.
  EXPECT_EQ(pattern->storage.capacity(), 0u);
  builder.plain(rd::state_kind::line_start);
  EXPECT_EQ(pattern->storage.capacity(), 1024u);
  while (builder.program_size() < 1500) builder.plain(rd::state_kind::line_start);
  // 1500 bytes exceed 1024 but fit in 2048. Likewise 5000 exceed 4096, so the last check finds
  // 8192.
  EXPECT_EQ(pattern->storage.capacity(), 2048u);
  while (builder.program_size() < 5000) builder.any();
  EXPECT_EQ(pattern->storage.capacity(), 8192u);
}

TEST(program_builder, states_start_at_multiples_of_eight) {
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  builder.literal("abc");  // 3 characters after the record
  const std::size_t after_literal = builder.any();
  EXPECT_EQ(after_literal % 8, 0u);
  // An offset above sizeof + 2 leaves room for all three characters between the record and the
  // next state.
  EXPECT_GT(after_literal, sizeof(rd::literal_state) + 2);
  builder.finish();
  EXPECT_EQ(dump_program(*pattern), (lines{"0 literal \"abc\"", "1 any_char 1", "2 program_end"}));
}

TEST(program_builder, literal_characters_join_the_last_literal) {
  auto pattern = make_pattern(ostrel::syntax_options::ignore_case);
  hand_builder builder(*pattern);
  builder.open(0);
  builder.push_literal_char('a');
  builder.push_literal_char('b');
  // Changing the case mode doesn't end the run, so the folded C joins a and b. A state of another
  // kind does end it: after any_char, d starts a literal of its own.
  builder.set_case_mode(true);
  builder.push_literal_char('C');  // folded
  builder.any();
  builder.push_literal_char('d');
  builder.finish();
  EXPECT_EQ(dump_program(*pattern),
            (lines{"0 group_open 0", "1 literal \"abc\"", "2 any_char 1", "3 literal \"d\"", "4 program_end"}));
}

TEST(program_builder, inserted_state_links_to_the_state_it_displaced) {
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  builder.open(0);
  const std::size_t literal = builder.literal("ab");
  builder.any();
  const std::size_t last_before = builder.last_state_offset();
  // The literal and the any_char move up by the size of the inserted record, and the last state's
  // offset has to follow. Offsets taken earlier are stale from the insertion point on: literal now
  // names the group_open.
  builder.insert_at<rd::group_state>(literal, rd::state_kind::group_open)->index = 1;
  EXPECT_EQ(builder.last_state_offset(), last_before + sizeof(rd::group_state));
  builder.close(1);
  builder.finish();
  EXPECT_EQ(dump_program(*pattern), (lines{"0 group_open 0", "1 group_open 1", "2 literal \"ab\"", "3 any_char 1",
                                           "4 group_close 1", "5 program_end"}));
}

TEST(program_builder, jumps_over_an_insertion_keep_their_target) {
  // A branch inserted before an alternative that already ends in a jump, as
  // the parser does at a vertical line.
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  builder.open(0);
  const std::size_t first = builder.literal("a");
  const std::size_t j = builder.jump();
  builder.insert_at<rd::branch_state>(first, rd::state_kind::branch);
  const std::size_t branch = first;
  // The jump moved with the insertion, so its old offset must be corrected by hand. first needs no
  // correction, as the branch now stands there.
  const std::size_t jump = j + sizeof(rd::branch_state);
  // Linked before b is added, so the branch leads to b, state 4. The jump is linked after b and
  // leads to the end, state 5.
  builder.link(branch, builder.next_offset());
  builder.literal("b");
  builder.link(jump, builder.next_offset());
  builder.finish();
  EXPECT_EQ(dump_program(*pattern),
            (lines{"0 group_open 0", "1 branch ->4", "2 literal \"a\"", "3 jump ->5", "4 literal \"b\"", "5 program_end"}));
}

TEST(program_builder, starts_with_no_back_references_and_repeat_counter_zero) {
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  EXPECT_FALSE(builder.has_back_references());
  EXPECT_EQ(builder.repeat_counter(), 0);
  // Null as long as the program has no state.
  EXPECT_EQ(builder.last_state(), nullptr);
  builder.push<rd::back_reference_state>(rd::state_kind::back_reference)->index = 1;
  EXPECT_TRUE(builder.has_back_references());
}

TEST(program_builder, repeat_ids_follow_program_order) {
  auto pattern = make_pattern();
  hand_builder builder(*pattern);
  builder.open(0);
  // This repeat gets id 0 ahead of the one inside its body, which gets 1. It stays generic because
  // its body holds group states and a repeat, while the inner one has a single literal character.
  builder.repeat_of(0, rd::unbounded_repeat, [&] {
    builder.open(1);
    builder.repeat_of(1, 3, [&] { builder.literal("a"); });
    builder.close(1);
  });
  // The false makes the repeat lazy, as the end of its line in the dump shows. Coming after both
  // others, it gets id 2.
  builder.repeat_of(2, 2, [&] { builder.any(); }, false);
  builder.finish();
  EXPECT_EQ(dump_program(*pattern),
            (lines{"0 group_open 0", "1 repeat 0..inf ->8 id=0", "2 group_open 1", "3 repeat_literal_char 1..3 ->6 id=1",
                   "4 literal \"a\"", "5 jump ->3", "6 group_close 1", "7 jump ->1", "8 repeat_any_char 2..2 ->11 id=2 lazy",
                   "9 any_char 1", "10 jump ->8", "11 program_end"}));
}

}  // namespace
