// program_storage: growth by doubling from initial_program_capacity, insertion
// with the tail moved up. Tested by tests/regex/program/program_builder_test.cpp.
#include "ostrel/regex/detail/program/program_storage.hpp"

#include <cstring>
#include <memory>

#include "limits.hpp"

namespace ostrel {
namespace re_detail {
namespace {

// Adding multiple - 1 before the truncating division carries any remainder up: with a multiple of
// 8, 13 gives 20 / 8 * 8 = 16, while 16 stays 16.
std::size_t round_up(std::size_t n, std::size_t multiple) { return (n + multiple - 1) / multiple * multiple; }

}  // namespace

program_storage::~program_storage() { delete[] start_; }

void program_storage::align() {
  const std::size_t used = round_up(size(), state_alignment);
  reserve_for(used);
  end_ = start_ + used;
}

void* program_storage::extend(std::size_t size_needed) {
  // Sizes are carried across reserve_for as offsets, since growth moves the block and leaves
  // earlier pointers into it dangling.
  const std::size_t old_size = size();
  reserve_for(old_size + size_needed);
  end_ = start_ + old_size + size_needed;
  return start_ + old_size;
}

void* program_storage::insert(std::size_t offset, std::size_t size_needed) {
  const std::size_t old_size = size();
  extend(size_needed);
  // The ranges overlap when the tail is longer than the gap, hence memmove. offset must not exceed
  // old_size, or the unsigned length wraps.
  std::memmove(start_ + offset + size_needed, start_ + offset, old_size - offset);
  return start_ + offset;
}

void program_storage::reserve_for(std::size_t needed) {
  if (start_ != nullptr && needed <= capacity()) return;
  std::size_t new_capacity = start_ == nullptr ? initial_program_capacity : capacity();
  while (new_capacity < needed) new_capacity *= 2;
  new_capacity = round_up(new_capacity, state_alignment);
  std::unique_ptr<char[]> buffer(new char[new_capacity]);
  const std::size_t used = size();
  if (used != 0) std::memcpy(buffer.get(), start_, used);
  // Zeroing the spare part means the padding that align steps over in a fresh buffer holds zeros,
  // not leftover bytes.
  std::memset(buffer.get() + used, 0, new_capacity - used);
  delete[] start_;
  start_ = buffer.release();
  end_ = start_ + used;
  capacity_end_ = start_ + new_capacity;
}

}  // namespace re_detail
}  // namespace ostrel
