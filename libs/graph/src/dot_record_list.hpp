// record_list: an append-only sequence of records in fixed blocks of 16 KiB,
// for the DOT parse result's nodes, node attributes and edges. Growing never
// moves or copies a record (so no moment holds the records twice, as a
// doubling vector's would), references stay valid, and the blocks are few and
// large, where a deque's small blocks cost an allocation every few records
// and scatter them over the heap. A block is raw memory until records are
// pushed into it, so a small text touches only the memory it fills; the
// blocks of a large list sit on large pages (see block_memory). Private to
// the library; tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_RECORD_LIST_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_RECORD_LIST_HPP

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "dot_block_memory.hpp"

namespace ostrel {
namespace read_graphviz_detail {

// block_bytes: about how much memory a block takes; lists most texts leave
// small take smaller ones, as every block a read touches is fresh memory
// once a read's blocks add up past what the allocator keeps for the next.
template <class T, std::size_t block_bytes = 16 * 1024>
class record_list {
 public:
  record_list() = default;
  record_list(const record_list&) = delete;
  record_list& operator=(const record_list&) = delete;
  ~record_list() {
    for (std::size_t at = 0; at < size_; ++at) (*this)[at].~T();
  }

  std::size_t size() const noexcept { return size_; }

  T& operator[](std::size_t at) noexcept { return block(at >> block_bits)[at & block_mask]; }
  const T& operator[](std::size_t at) const noexcept { return block(at >> block_bits)[at & block_mask]; }
  T& back() noexcept { return (*this)[size_ - 1]; }

  void push_back(T record) {
    if ((size_ & block_mask) == 0 && (size_ >> block_bits) == blocks_.size())
      blocks_.push_back(static_cast<T*>(memory_.allocate(block_size * sizeof(T))));
    ::new (static_cast<void*>(&block(size_ >> block_bits)[size_ & block_mask])) T(std::move(record));
    ++size_;
  }

 private:
  // A power of two near block_bytes of records, and at least one record.
  static constexpr std::size_t bits_for(std::size_t bytes) {
    std::size_t bits = 0;
    while ((std::size_t{2} << bits) * sizeof(T) <= bytes) ++bits;
    return bits;
  }
  static constexpr std::size_t block_bits = bits_for(block_bytes);
  static constexpr std::size_t block_size = std::size_t{1} << block_bits;
  static constexpr std::size_t block_mask = block_size - 1;

  T* block(std::size_t index) const noexcept { return blocks_[index]; }

  block_memory memory_;     // where the blocks are
  std::vector<T*> blocks_;  // each room for block_size records
  std::size_t size_ = 0;    // records pushed, in order
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_RECORD_LIST_HPP
