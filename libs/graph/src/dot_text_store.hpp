// text_store: the DOT reader's own copies of the texts that the caller's text
// does not hold verbatim (quoted strings whose escapes were removed, strings
// joined with "+"). Every other token, node name and attribute value is a view
// into the caller's text, which outlives the parse and the replay. Texts are
// packed into large blocks, so keeping one costs no allocation of its own, and
// a kept text never moves, also when the store itself is moved. Private to the
// library; tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_TEXT_STORE_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_TEXT_STORE_HPP

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace ostrel {
namespace read_graphviz_detail {

class text_store {
 public:
  // A copy of text that lives as long as the store (or the store it is moved into).
  std::string_view keep(std::string_view text) {
    if (text.empty()) return std::string_view();
    char* const at = room_for(text.size());
    std::memcpy(at, text.data(), text.size());
    return std::string_view(at, text.size());
  }

 private:
  // Big enough that the blocks of a large text are few; a text of more than a
  // quarter block gets a block of its own, so a block wastes at most a quarter.
  static constexpr std::size_t block_size = 64 * 1024;

  char* room_for(std::size_t size) {
    if (size > block_size / 4) {
      blocks_.emplace_back(new char[size]);
      return blocks_.back().get();
    }
    if (size > left_) {
      blocks_.emplace_back(new char[block_size]);
      free_ = blocks_.back().get();
      left_ = block_size;
    }
    char* const at = free_;
    free_ += size;
    left_ -= size;
    return at;
  }

  std::vector<std::unique_ptr<char[]>> blocks_;  // every block, each allocated once
  char* free_ = nullptr;                          // next unused byte of the current block
  std::size_t left_ = 0;                          // unused bytes from free_ on
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_TEXT_STORE_HPP
