// backtrack_stack: the matcher's stack of records, kept in a chain of
// 4096-byte blocks. The first block is part of the stack object itself, so a
// search that stays within it touches neither the heap nor the shared block
// cache; every further block comes from the cache. Records are written
// downwards from the top of the current block; a record that does not fit
// starts a new block whose first record links back to the old one. At most
// max_extra_stack_blocks blocks are chained after the first, which bounds a
// search's memory; the matcher turns a refused block into error 19.
// Tested by tests/regex/match/backtrack_stack_test.cpp.
#ifndef OSTREL_LIBS_REGEX_SRC_MATCH_BACKTRACK_STACK_HPP
#define OSTREL_LIBS_REGEX_SRC_MATCH_BACKTRACK_STACK_HPP

#include <cstddef>
#include <cstdint>
#include <new>

#include "limits.hpp"
#include "match/block_cache.hpp"
#include "match/stack_records.hpp"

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

  // Pops every record above the stack_bottom without acting on it, giving
  // chained blocks back. may_own_copies says whether recursion_return
  // records, which own result copies, can be among them; when they cannot
  // and every record lies in the first block, nothing needs releasing and
  // the records are dropped at once.
  void discard(bool may_own_copies) noexcept {
    if (!may_own_copies && base_ == first_block_) {
      top_ = first_block_ + stack_block_size - sizeof(bare_record);
      return;
    }
    pop_each_record();
  }

 private:
  // Kept out of line, so that discard's common case stays a few instructions
  // wherever it is inlined.
  [[gnu::noinline]] void pop_each_record() noexcept {
    for (;;) {
      switch (top_kind()) {
        case record_kind::stack_bottom: return;
        case record_kind::saved_group: pop<saved_group_record>(); break;
        case record_kind::assertion: pop<assertion_record>(); break;
        case record_kind::alternative:
        case record_kind::lazy_repeat_step:
        case record_kind::then_scope: pop<alternative_record>(); break;
        case record_kind::repeat_counter: pop<repeat_counter_record>(); break;
        case record_kind::block_link: pop_block(); break;
        case record_kind::greedy_single_repeat:
        case record_kind::lazy_dot_repeat_slow:
        case record_kind::lazy_dot_repeat_fast:
        case record_kind::lazy_char_repeat:
        case record_kind::lazy_byte_set_repeat:
        case record_kind::lazy_class_set_repeat: pop<single_repeat_record>(); break;
        case record_kind::recursion_return: pop<recursion_return_record>(); break;
        case record_kind::case_mode: pop<case_mode_record>(); break;
        case record_kind::nesting_stop:
        case record_kind::recursion_entry:
        case record_kind::cut: pop<bare_record>(); break;
        case record_kind::then: pop<then_record>(); break;
      }
    }
  }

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

#endif  // OSTREL_LIBS_REGEX_SRC_MATCH_BACKTRACK_STACK_HPP
