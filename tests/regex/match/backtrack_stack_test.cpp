// backtrack_stack: records in chained blocks, and the bound of 1024 further
// blocks after the first.
#include <gtest/gtest.h>

#include "ostrel/regex/detail/limits.hpp"
#include "ostrel/regex/detail/match/backtrack_stack.hpp"
#include "ostrel/regex/detail/match/block_cache.hpp"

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

TEST(backtrack_stack, reuses_cached_blocks) {
  void* block = take_stack_block();
  return_stack_block(block);
  void* again = take_stack_block();
  EXPECT_EQ(again, block);
  return_stack_block(again);
}

}  // namespace
