// The process-wide cache of free backtracking-stack blocks: a fixed array of
// slots taken and refilled with compare-and-swap, so that searches on many
// threads share blocks without a lock and a search normally allocates
// nothing. Tested by tests/regex/match/backtrack_stack_test.cpp and the
// threaded search test.
#ifndef OSTREL_LIBS_REGEX_SRC_MATCH_BLOCK_CACHE_HPP
#define OSTREL_LIBS_REGEX_SRC_MATCH_BLOCK_CACHE_HPP

namespace ostrel {
namespace re_detail {

// A free block of stack_block_size bytes, from the cache or newly allocated.
void* take_stack_block();
// Puts a block back into a free slot, or frees it when every slot is full.
void return_stack_block(void* block) noexcept;

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_MATCH_BLOCK_CACHE_HPP
