// record_list: an append-only sequence of records in fixed blocks of 64 KiB,
// for the DOT parse result's nodes, node attributes and edges. Growing never
// moves or copies a record (so no moment holds the records twice, as a
// doubling vector's would), references stay valid, and the blocks are few and
// large, where a deque's small blocks cost an allocation every few records
// and scatter them over the heap. Private to the library; tested through
// tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_RECORD_LIST_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_RECORD_LIST_HPP

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace ostrel {
namespace read_graphviz_detail {

template <class T>
class record_list {
 public:
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }

  T& operator[](std::size_t at) noexcept { return blocks_[at >> block_bits][at & block_mask]; }
  const T& operator[](std::size_t at) const noexcept { return blocks_[at >> block_bits][at & block_mask]; }
  T& back() noexcept { return (*this)[size_ - 1]; }

  void push_back(T record) {
    if ((size_ & block_mask) == 0 && (size_ >> block_bits) == blocks_.size()) blocks_.emplace_back(new T[block_size]);
    (*this)[size_] = std::move(record);
    ++size_;
  }

 private:
  // A power of two near 64 KiB of records, and at least one record.
  static constexpr std::size_t bits_for(std::size_t bytes) {
    std::size_t bits = 0;
    while ((std::size_t{2} << bits) * sizeof(T) <= bytes) ++bits;
    return bits;
  }
  static constexpr std::size_t block_bits = bits_for(64 * 1024);
  static constexpr std::size_t block_size = std::size_t{1} << block_bits;
  static constexpr std::size_t block_mask = block_size - 1;

  std::vector<std::unique_ptr<T[]>> blocks_;  // each of block_size records
  std::size_t size_ = 0;                      // records pushed
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_RECORD_LIST_HPP
