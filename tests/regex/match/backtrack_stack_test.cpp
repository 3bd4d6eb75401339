// backtrack_stack: records in chained blocks, the bound of 1024 further
// blocks after the first, and discarding every record at the end of a search.
#include <gtest/gtest.h>

#include <string>

#include "ostrel/regex.hpp"
#include "limits.hpp"
#include "match/backtrack_stack.hpp"
#include "match/block_cache.hpp"

namespace {

using namespace ostrel::re_detail;

// Pushes bare records until the stack refuses one; returns how many fit and
// how many blocks were chained on the way.
struct fill_result {
  std::size_t records;
  std::size_t chained_blocks;
};

fill_result fill(backtrack_stack& stack) {
  fill_result result{0, 0};
  std::int32_t blocks_left = stack.blocks_left();
  while (stack.make_room(sizeof(bare_record))) {
    if (stack.blocks_left() != blocks_left) {
      ++result.chained_blocks;
      blocks_left = stack.blocks_left();
    }
    stack.construct(bare_record{record_kind::nesting_stop});
    ++result.records;
  }
  return result;
}

// Pops every record, giving chained blocks back; returns the block links met.
std::size_t drain(backtrack_stack& stack) {
  std::size_t links = 0;
  while (stack.top_kind() != record_kind::stack_bottom) {
    if (stack.top_kind() == record_kind::block_link) {
      stack.pop_block();
      ++links;
    } else {
      stack.pop<bare_record>();
    }
  }
  return links;
}

TEST(backtrack_stack, chains_exactly_1024_further_blocks) {
  backtrack_stack stack;
  stack.open();
  const fill_result filled = fill(stack);
  EXPECT_EQ(filled.chained_blocks, max_extra_stack_blocks);
  EXPECT_EQ(stack.blocks_left(), 0);
  // Every block holds whole records: the first one below its stack_bottom,
  // each further one below its block_link.
  const std::size_t first_block = (stack_block_size - sizeof(bare_record)) / sizeof(bare_record);
  const std::size_t further_block = (stack_block_size - sizeof(block_link_record)) / sizeof(bare_record);
  EXPECT_EQ(filled.records, first_block + max_extra_stack_blocks * further_block);

  // Unwinding gives every further block back and ends at the bottom, after
  // which the same number of records fits again.
  EXPECT_EQ(drain(stack), max_extra_stack_blocks);
  EXPECT_EQ(stack.blocks_left(), static_cast<std::int32_t>(max_extra_stack_blocks));
  EXPECT_EQ(fill(stack).records, filled.records);
  drain(stack);
  stack.close();
}

TEST(backtrack_stack, discard_leaves_only_the_bottom_and_gives_chained_blocks_back) {
  for (bool may_own_copies : {false, true}) {
    for (std::size_t records : {std::size_t{0}, std::size_t{3}, std::size_t{2000}}) {
      SCOPED_TRACE(std::to_string(records) + " records, may_own_copies " + std::to_string(may_own_copies));
      backtrack_stack stack;
      stack.open();
      for (std::size_t i = 0; i < records; ++i) {
        ASSERT_TRUE(stack.make_room(sizeof(bare_record)));
        stack.construct(bare_record{record_kind::nesting_stop});
      }
      stack.discard(may_own_copies);
      EXPECT_EQ(stack.top_kind(), record_kind::stack_bottom);
      EXPECT_EQ(stack.blocks_left(), static_cast<std::int32_t>(max_extra_stack_blocks));
      // The first block is whole again.
      EXPECT_EQ(fill(stack).records, (stack_block_size - sizeof(bare_record)) / sizeof(bare_record) +
                                         max_extra_stack_blocks *
                                             ((stack_block_size - sizeof(block_link_record)) / sizeof(bare_record)));
      drain(stack);
      stack.close();
    }
  }
}

TEST(backtrack_stack, discard_releases_the_result_copies_of_recursion_records) {
  const ostrel::regex re("a");
  ostrel::match_results held;
  held.reset_entries(1, nullptr, nullptr);
  held.share_pattern(re.pattern());
  backtrack_stack stack;
  stack.open();
  ASSERT_TRUE(stack.make_room(sizeof(recursion_return_record)));
  stack.emplace<recursion_return_record>(record_kind::recursion_return, 1, nullptr, nullptr, held, held);
  EXPECT_EQ(re.pattern().use_count(), 4);
  stack.discard(true);
  EXPECT_EQ(re.pattern().use_count(), 2);
  stack.close();
}

TEST(backtrack_stack, reuses_cached_blocks) {
  void* block = take_stack_block();
  return_stack_block(block);
  void* again = take_stack_block();
  EXPECT_EQ(again, block);
  return_stack_block(again);
}

}  // namespace
