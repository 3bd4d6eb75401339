// block_memory: where a record_list or a block_store gets the memory of its
// blocks, all of it freed together when the store goes.
//
// The first 16 MB of a store come from the heap, block by block, so
// a small text reuses what earlier reads freed and touches only what it
// fills. Past that, blocks are cut from chunks on large pages: the records
// of a large text are then reached through a few translation entries rather
// than one per 4 KB page, and the replay's walks over them in name order run
// about a sixth faster on a 100 MB text; where the system has large pages at
// hand, one fault also takes the place of 512. Where large pages cannot be
// asked for, every block comes from the heap. Private to the library; tested
// by tests/dot/record_storage_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_BLOCK_MEMORY_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_BLOCK_MEMORY_HPP

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "ostrel/property_tree/detail/large_block.hpp"

namespace ostrel {
namespace read_graphviz_detail {

class block_memory {
 public:
  block_memory() = default;
  block_memory(block_memory&& other) noexcept
      : heap_blocks_(std::move(other.heap_blocks_)),
        heap_bytes_(other.heap_bytes_),
        chunks_(std::move(other.chunks_)),
        free_(std::exchange(other.free_, nullptr)),
        left_(std::exchange(other.left_, 0)) {}
  block_memory& operator=(block_memory&& other) noexcept {
    block_memory(std::move(other)).swap(*this);
    return *this;
  }
  ~block_memory() {
    for (void* chunk : chunks_) property_tree::detail::free_block(chunk, chunk_bytes);
  }

  // Raw memory for a block of bytes, aligned for any record, which lives as
  // long as this object (or the one it is moved into).
  void* allocate(std::size_t bytes) {
    if (heap_bytes_ < heap_bytes_before_chunks || bytes > chunk_bytes / 4) return allocate_on_heap(bytes);
    const std::size_t rounded = (bytes + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    if (rounded > left_) start_chunk();
    void* const at = free_;
    free_ += rounded;
    left_ -= rounded;
    return at;
  }

 private:
  // Chunks are large blocks from the start, so each sits on whole large pages.
  static constexpr std::size_t chunk_bytes = property_tree::detail::large_block_threshold;
  // A list that had just passed 4 MB took a chunk resident in whole large
  // pages for a few records: past 16 MB instead, the 20 MB generated text's
  // peak fell from 73 MB to 66 MB, with the 100 MB texts' times unchanged.
  static constexpr std::size_t heap_bytes_before_chunks = 4 * property_tree::detail::large_block_threshold;

  struct raw_delete {
    void operator()(void* memory) const noexcept { ::operator delete(memory); }
  };

  void swap(block_memory& other) noexcept {
    heap_blocks_.swap(other.heap_blocks_);
    std::swap(heap_bytes_, other.heap_bytes_);
    chunks_.swap(other.chunks_);
    std::swap(free_, other.free_);
    std::swap(left_, other.left_);
  }

  void* allocate_on_heap(std::size_t bytes) {
    heap_blocks_.emplace_back(::operator new(bytes));
    heap_bytes_ += bytes;
    return heap_blocks_.back().get();
  }

  // What is left of the current chunk stays unused: a block is at most a
  // quarter of a chunk, so that wastes at most a quarter.
  void start_chunk() {
    chunks_.reserve(chunks_.size() + 1);
    void* const chunk = property_tree::detail::allocate_block(chunk_bytes);
    chunks_.push_back(chunk);
    free_ = static_cast<char*>(chunk);
    left_ = chunk_bytes;
  }

  std::vector<std::unique_ptr<void, raw_delete>> heap_blocks_;  // the blocks taken from the heap
  std::size_t heap_bytes_ = 0;                                  // their bytes
  std::vector<void*> chunks_;                                   // each chunk_bytes, freed by the destructor
  char* free_ = nullptr;                                        // next unused byte of the latest chunk
  std::size_t left_ = 0;                                        // unused bytes from free_ on
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_BLOCK_MEMORY_HPP
