// name_index: the DOT parser's lookup from a text to the number it was stored
// under (a node's name to its place in the parse result, an attribute name to
// its interned number). Open addressing with linear probing. On texts with
// many nodes every lookup is a cache miss on its slot, and another on the
// stored text it compares with, so a slot keeps what decides most lookups by
// itself in 16 bytes: the text's length and a key, which for a text of up to
// eight bytes holds all of the text (no stored text is read at all) and for a
// longer one its hash; only then does the caller's record of the number give
// the text to compare. Private to the library; tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_NAME_INDEX_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_NAME_INDEX_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ostrel/property_tree/detail/large_block.hpp"
#include "prefetch.hpp"
#include "slot_hash.hpp"

namespace ostrel {
namespace read_graphviz_detail {

class name_index {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // A short text's bytes, or a longer one's keyed hash (detail::text_key).
  // Texts of different lengths never compare keys, and two short texts of
  // one length have one key only when they are equal.
  static std::uint64_t key_of(std::string_view name) noexcept { return detail::text_key(name); }

  std::size_t size() const noexcept { return count_; }

  // Starts fetching the first slot a lookup of this key reads.
  void prefetch_slot(std::uint64_t key) const noexcept {
    if (!slots_.empty()) detail::prefetch(&slots_[home_of(key)]);
  }

  // The number stored for name, whose key is key, or npos. text_of(number)
  // is the text stored under a number.
  template <class TextOf>
  std::size_t find(std::string_view name, std::uint64_t key, const TextOf& text_of) const {
    if (slots_.empty()) return npos;
    const std::uint64_t size = short_size(name.size());
    for (std::size_t at = home_of(key); !slots_[at].is_empty(); at = (at + 1) & mask()) {
      const slot& here = slots_[at];
      if (here.key != key || here.size() != size) continue;
      if (name.size() <= inline_size || text_of(here.number()) == name) return here.number();
    }
    return npos;
  }

  // Stores number for name, of this key, which is not in the index yet.
  // Numbers are below 2^40: each is the place of a record, and memory holds
  // far fewer records.
  void insert(std::string_view name, std::uint64_t key, std::size_t number) {
    if (4 * (count_ + 1) > 3 * slots_.size()) grow();
    place(slot{key, (static_cast<std::uint64_t>(number) << size_bits) | short_size(name.size())});
    ++count_;
  }

 private:
  static constexpr std::size_t inline_size = detail::text_key_bytes;  // longest text held in its key

  // The low bits of a slot's second word hold the text's length (capped:
  // a longer text compares its text anyway), the high bits its number.
  static constexpr unsigned size_bits = 24;
  static constexpr std::uint64_t size_mask = (std::uint64_t{1} << size_bits) - 1;
  static constexpr std::uint64_t empty_slot = ~std::uint64_t{0};

  static std::uint64_t short_size(std::size_t size) noexcept { return size < size_mask ? size : size_mask; }

  struct slot {
    std::uint64_t key;           // key_of the text
    std::uint64_t size_number;   // length and number, or empty_slot

    bool is_empty() const noexcept { return size_number == empty_slot; }
    std::uint64_t size() const noexcept { return size_number & size_mask; }
    std::size_t number() const noexcept { return static_cast<std::size_t>(size_number >> size_bits); }
  };

  std::size_t mask() const noexcept { return slots_.size() - 1; }

  // Multiplicative hashing spreads short texts, whose keys are their bytes,
  // over the table, by a multiplier no text can be built against.
  std::size_t home_of(std::uint64_t key) const noexcept { return hash_.home(key, bits_); }

  void place(const slot& item) noexcept {
    std::size_t at = home_of(item.key);
    while (!slots_[at].is_empty()) at = (at + 1) & mask();
    slots_[at] = item;
  }

  // Doubles the table (a power of two, at most three quarters full: two slots
  // share a cache line, so a probe past the first is nearly free) and
  // re-places every entry by its kept key, without reading a text.
  void grow() {
    bits_ = slots_.empty() ? 6 : bits_ + 1;
    slot_vector old(std::size_t{1} << bits_, slot{0, empty_slot});
    old.swap(slots_);
    for (const slot& item : old) {
      if (!item.is_empty()) place(item);
    }
  }

  // A large table sits on large pages, so that the look-ahead's fetches of
  // slots spread all over it do not each miss the translation cache.
  using slot_vector = std::vector<slot, property_tree::detail::large_block_allocator<slot>>;
  detail::slot_hash hash_;   // home slots
  slot_vector slots_;        // 2^bits_ of them, or none
  unsigned bits_ = 0;        // log2 of the table size
  std::size_t count_ = 0;    // entries placed
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_NAME_INDEX_HPP
