// Memory for the few large arrays a reader fills once and then reads all
// over (a document's text, a table of ids): from a few megabytes up, they sit
// on 2 MB pages where the system offers them. Fresh 4 KB pages cost a fault
// each (25 000 of them for a 100 MB text), and lookups spread over a large
// table miss the translation cache on nearly every one; both make a large
// input read slower per byte than a small one. Smaller arrays come from the
// ordinary heap, as they are reused from one read to the next; so do all of
// them where large pages cannot be asked for (anywhere but Linux). A large
// block that cannot be aligned falls back to an ordinary one.
// Tested by tests/xml/large_block_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_DETAIL_LARGE_BLOCK_HPP
#define OSTREL_PROPERTY_TREE_DETAIL_LARGE_BLOCK_HPP

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ostrel {
namespace property_tree {
namespace detail {

constexpr std::size_t large_page_size = std::size_t(2) << 20;

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr bool has_large_blocks = true;
// Below two large pages, rounding up to whole pages would cost more memory
// than the faults it saves.
constexpr std::size_t large_block_threshold = 2 * large_page_size;
#else
// Without a way to ask for large pages, every block comes from the heap.
constexpr bool has_large_blocks = false;
constexpr std::size_t large_block_threshold = ~std::size_t(0);
#endif

inline bool is_large_block(std::size_t bytes) noexcept { return bytes >= large_block_threshold; }

inline void* allocate_large_block(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const std::size_t rounded = (bytes + large_page_size - 1) / large_page_size * large_page_size;
  if (void* block = std::aligned_alloc(large_page_size, rounded)) {
    madvise(block, rounded, MADV_HUGEPAGE);  // only a hint: without it the block works as well
    return block;
  }
#endif
  // Where no aligned block is to be had, an ordinary one serves, on small pages.
  if (void* block = std::malloc(bytes)) return block;
  throw std::bad_alloc();
}

inline void* allocate_block(std::size_t bytes) {
  return is_large_block(bytes) ? allocate_large_block(bytes) : ::operator new(bytes);
}

// `bytes` is the size the block was allocated with.
inline void free_block(void* block, std::size_t bytes) noexcept {
  if (is_large_block(bytes))
    std::free(block);
  else
    ::operator delete(block);
}

// A standard allocator over allocate_block, for a std::vector that grows large.
template <class T>
struct large_block_allocator {
  using value_type = T;

  large_block_allocator() noexcept = default;
  template <class U>
  large_block_allocator(const large_block_allocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

  T* allocate(std::size_t count) { return static_cast<T*>(allocate_block(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { free_block(block, count * sizeof(T)); }

  template <class U>
  bool operator==(const large_block_allocator<U>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const large_block_allocator<U>&) const noexcept {
    return false;
  }
};

}  // namespace detail
}  // namespace property_tree
}  // namespace ostrel

#endif  // OSTREL_PROPERTY_TREE_DETAIL_LARGE_BLOCK_HPP
