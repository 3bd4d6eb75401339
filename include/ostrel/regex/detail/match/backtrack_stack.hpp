// backtrack_stack: the matcher's stack of records, kept in a chain of
// 4096-byte blocks. The first block is part of the stack object itself, so a
// search that stays within it touches neither the heap nor the shared block
// cache; every further block comes from the cache. Records are written
// downwards from the top of the current block; a record that does not fit
// starts a new block whose first record links back to the old one. At most
// max_extra_stack_blocks blocks are chained after the first, which bounds a
// search's memory; the matcher turns a refused block into error 19.
// Tested by tests/regex/match/backtrack_stack_test.cpp.
#ifndef OSTREL_REGEX_DETAIL_MATCH_BACKTRACK_STACK_HPP
#define OSTREL_REGEX_DETAIL_MATCH_BACKTRACK_STACK_HPP

#include <cstddef>
#include <cstdint>
#include <new>

#include "ostrel/regex/detail/limits.hpp"
#include "ostrel/regex/detail/match/block_cache.hpp"
#include "ostrel/regex/detail/match/stack_records.hpp"

namespace ostrel {
namespace re_detail {

class backtrack_stack {
 public:
  backtrack_stack() = default;
  backtrack_stack(const backtrack_stack&) = delete;
  backtrack_stack& operator=(const backtrack_stack&) = delete;

  // Writes the stack_bottom record at the top of the first block.
  void open() noexcept {
    base_ = first_block_;
    top_ = base_ + stack_block_size;
    blocks_left_ = static_cast<std::int32_t>(max_extra_stack_blocks);
    construct<bare_record>(bare_record{record_kind::stack_bottom});
  }

  // Ends the stack's use; only the stack_bottom record may be left, so the
  // first block is current and no chained block is held.
  void close() noexcept { base_ = top_ = nullptr; }

  bool is_open() const noexcept { return base_ != nullptr; }

  // Whether a record of size bytes can be pushed, chaining a further block when
  // the current one is full. False when no further block may be chained.
  bool make_room(std::size_t size) {
    if (static_cast<std::size_t>(top_ - base_) >= size) return true;
    return grow();
  }

  // Writes a record; make_room must have succeeded for its size.
  template <class Record>
  Record& construct(Record&& record) {
    top_ -= sizeof(Record);
    return *::new (static_cast<void*>(top_)) Record(static_cast<Record&&>(record));
  }
  template <class Record, class... Args>
  Record& emplace(Args&&... args) {
    top_ -= sizeof(Record);
    return *::new (static_cast<void*>(top_)) Record{static_cast<Args&&>(args)...};
  }

  record_kind top_kind() const noexcept { return *reinterpret_cast<const record_kind*>(top_); }
  template <class Record>
  Record& top() noexcept {
    return *reinterpret_cast<Record*>(top_);
  }
  template <class Record>
  void pop() noexcept {
    reinterpret_cast<Record*>(top_)->~Record();
    top_ += sizeof(Record);
  }

  // Unwinds a block_link: the previous block becomes current again and this
  // one goes back to the cache.
  void pop_block() noexcept {
    const block_link_record link = top<block_link_record>();
    return_stack_block(base_);
    base_ = link.previous_base;
    top_ = link.previous_top;
    ++blocks_left_;
  }

  std::int32_t blocks_left() const noexcept { return blocks_left_; }

  // Whether every record lies in the first block, so that no block_link is
  // among them.
  bool in_first_block() const noexcept { return base_ == first_block_; }

  // Drops every record above the stack_bottom at once. Only for records that
  // release nothing when popped, all in the first block.
  void drop_to_bottom() noexcept { top_ = first_block_ + stack_block_size - sizeof(bare_record); }

 private:
  bool grow() {
    if (blocks_left_ == 0) return false;
    char* block = static_cast<char*>(take_stack_block());
    --blocks_left_;
    char* previous_base = base_;
    char* previous_top = top_;
    base_ = block;
    top_ = block + stack_block_size;
    construct<block_link_record>(block_link_record{record_kind::block_link, previous_base, previous_top});
    return true;
  }

  // Aligned as a block from operator new, so records sit in it as in any other.
  alignas(std::max_align_t) char first_block_[stack_block_size];  // the block below every other
  char* base_ = nullptr;          // start of the block that holds the newest record
  char* top_ = nullptr;           // the newest record; records grow towards base_
  std::int32_t blocks_left_ = 0;  // further blocks that may still be chained
};

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_REGEX_DETAIL_MATCH_BACKTRACK_STACK_HPP
