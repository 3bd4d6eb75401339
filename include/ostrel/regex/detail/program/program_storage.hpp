// program_storage: the growable byte buffer that holds a program's states and,
// after them, a copy of the pattern text. Records start at multiples of
// state_alignment; the buffer starts at initial_program_capacity bytes and
// doubles, so it may move while a program is built: builders refer into it by
// offset. Defined in libs/regex/src/program/program_storage.cpp.
#ifndef OSTREL_REGEX_DETAIL_PROGRAM_PROGRAM_STORAGE_HPP
#define OSTREL_REGEX_DETAIL_PROGRAM_PROGRAM_STORAGE_HPP

#include <cstddef>

namespace ostrel {
namespace re_detail {

class program_storage {
 public:
  program_storage() = default;
  program_storage(const program_storage&) = delete;
  program_storage& operator=(const program_storage&) = delete;
  ~program_storage();

  // Rounds the used end up to the next multiple of state_alignment.
  void align();
  // Makes room for size more bytes at the used end and returns where they start.
  void* extend(std::size_t size);
  // Makes room for size bytes at offset, moving everything from there on up;
  // returns the start of the gap.
  void* insert(std::size_t offset, std::size_t size);

  char* data() { return start_; }
  const char* data() const { return start_; }
  std::size_t size() const { return static_cast<std::size_t>(end_ - start_); }
  std::size_t capacity() const { return static_cast<std::size_t>(capacity_end_ - start_); }
  void* at(std::size_t offset) { return start_ + offset; }
  const void* at(std::size_t offset) const { return start_ + offset; }
  std::size_t offset_of(const void* p) const {
    return static_cast<std::size_t>(static_cast<const char*>(p) - start_);
  }

 private:
  void reserve_for(std::size_t needed);

  char* start_ = nullptr;         // first byte; null before the first state
  char* end_ = nullptr;           // end of the used part
  char* capacity_end_ = nullptr;  // end of the allocation
};

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_REGEX_DETAIL_PROGRAM_PROGRAM_STORAGE_HPP
