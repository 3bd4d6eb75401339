// number_set: a set of record numbers (places in a record_list) as one bit
// each. Adding a number costs a bit in a table that stays in the caches, where
// a list of them would grow by a word per addition and have to be sorted to
// drop repeats. Private to the library; tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_NUMBER_SET_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_NUMBER_SET_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel {
namespace read_graphviz_detail {

class number_set {
 public:
  void insert(std::size_t number) {
    const std::size_t word = number / word_bits;
    if (word >= words_.size()) words_.resize(word + 1);
    words_[word] |= std::uint64_t{1} << (number % word_bits);
  }

  // Calls visit(number) for each number in the set, in increasing order.
  template <class Visit>
  void for_each(const Visit& visit) const {
    for (std::size_t word = 0; word < words_.size(); ++word) {
      std::size_t number = word * word_bits;
      for (std::uint64_t bits = words_[word]; bits != 0; bits >>= 1, ++number) {
        if ((bits & 1) != 0) visit(number);
      }
    }
  }

  // Empties the set and gives its memory back.
  void release() noexcept { std::vector<std::uint64_t>().swap(words_); }

 private:
  static constexpr std::size_t word_bits = 64;

  std::vector<std::uint64_t> words_;  // bit b of word w: number w * 64 + b is in the set
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_NUMBER_SET_HPP
