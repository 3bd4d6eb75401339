// block_store: runs of values packed into large blocks that are never moved
// or reallocated, for data the DOT parse result keeps until its replay: the
// texts the caller's text does not hold verbatim (text_store: quoted strings
// whose escapes were removed, strings joined with "+") and the items of
// attribute sets. Keeping a run costs no allocation of its own, a kept run
// never moves (also when the store itself is moved), and growth never copies
// what is kept, so no moment holds it twice. Private to the library; tested
// through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_BLOCK_STORE_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_BLOCK_STORE_HPP

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

#include "dot_block_memory.hpp"

namespace ostrel {
namespace read_graphviz_detail {

template <class T>
class block_store {
 public:
  static_assert(std::is_trivially_destructible<T>::value, "kept values are never destroyed one by one");

  // A copy of [begin, end), which lives as long as the store; null when empty.
  const T* keep(const T* begin, const T* end) {
    if (begin == end) return nullptr;
    T* const at = room_for(static_cast<std::size_t>(end - begin));
    std::uninitialized_copy(begin, end, at);
    return at;
  }

 private:
  // Big enough that the blocks of a large text are few; a run of more than a
  // quarter block gets a block of its own, so a block wastes at most a quarter.
  static constexpr std::size_t block_bytes = 16 * 1024;
  static constexpr std::size_t block_size = block_bytes / sizeof(T) > 4 ? block_bytes / sizeof(T) : 4;

  // Raw memory: a block is written only as far as runs fill it.
  T* new_block(std::size_t size) { return static_cast<T*>(memory_.allocate(size * sizeof(T))); }

  T* room_for(std::size_t size) {
    if (size > block_size / 4) return new_block(size);
    if (size > left_) {
      free_ = new_block(block_size);
      left_ = block_size;
    }
    T* const at = free_;
    free_ += size;
    left_ -= size;
    return at;
  }

  block_memory memory_;        // every block, each allocated once
  T* free_ = nullptr;          // next unused value of the current block
  std::size_t left_ = 0;       // unused values from free_ on
};

class text_store {
 public:
  // A copy of text that lives as long as the store (or the store it is moved into).
  std::string_view keep(std::string_view text) {
    return std::string_view(chars_.keep(text.data(), text.data() + text.size()), text.size());
  }

 private:
  block_store<char> chars_;
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_BLOCK_STORE_HPP
