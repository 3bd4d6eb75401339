// name_index: the DOT parser's lookup from a text to the number it was stored
// under (a node's name to its place in the parse result, an attribute name to
// its interned number). Open addressing with linear probing. On texts with
// many nodes every lookup is a cache miss on its slot, and another on the
// stored text it compares with, so a slot keeps what decides most lookups by
// itself: the text's length and a key, which for a text of up to eight bytes
// is the text itself (no stored text is read at all) and for a longer one its
// hash. The viewed texts must outlive the index. Private to the library;
// tested through tests/dot/.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_NAME_INDEX_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_NAME_INDEX_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace ostrel {
namespace read_graphviz_detail {

// Asks the processor to fetch the cache line at address for a read soon.
inline void prefetch(const void* address) noexcept {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  static_cast<void>(address);
#endif
}

class name_index {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  // The bytes of a short text, zero-padded to a number, or the hash of a
  // longer one; texts of different lengths never compare keys.
  static std::uint64_t key_of(std::string_view name) noexcept {
    if (name.size() > inline_size) return std::hash<std::string_view>()(name);
    std::uint64_t key = 0;
    std::memcpy(&key, name.data(), name.size());
    return key;
  }

  // Starts fetching the first slot a lookup of this key reads.
  void prefetch_slot(std::uint64_t key) const noexcept {
    if (!slots_.empty()) prefetch(&slots_[home_of(key)]);
  }

  // The number stored for name, whose key is key, or npos.
  std::size_t find(std::string_view name, std::uint64_t key) const noexcept {
    if (slots_.empty()) return npos;
    for (std::size_t at = home_of(key); slots_[at].number != npos; at = (at + 1) & mask()) {
      const slot& here = slots_[at];
      if (here.key == key && here.size == name.size() &&
          (name.size() <= inline_size || std::memcmp(here.data, name.data(), name.size()) == 0))
        return here.number;
    }
    return npos;
  }

  // Stores number for name, of this key, which is not in the index yet.
  void insert(std::string_view name, std::uint64_t key, std::size_t number) {
    if (4 * (count_ + 1) > 3 * slots_.size()) grow();
    place(slot{key, name.data(), name.size(), number});
    ++count_;
  }

 private:
  static constexpr std::size_t inline_size = sizeof(std::uint64_t);  // longest text held in its key

  struct slot {
    std::uint64_t key;    // key_of the text
    const char* data;     // the text
    std::size_t size;     // its length
    std::size_t number;   // npos for an empty slot
  };

  std::size_t mask() const noexcept { return slots_.size() - 1; }

  // Multiplicative hashing spreads short texts, whose keys are their bytes,
  // over the table; the top bits are the best mixed.
  std::size_t home_of(std::uint64_t key) const noexcept {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits_));
  }

  void place(const slot& item) noexcept {
    std::size_t at = home_of(item.key);
    while (slots_[at].number != npos) at = (at + 1) & mask();
    slots_[at] = item;
  }

  // Doubles the table (a power of two, at most three quarters full: two slots
  // share a cache line, so a probe past the first is nearly free) and
  // re-places every entry by its kept key, without reading a text.
  void grow() {
    bits_ = slots_.empty() ? 6 : bits_ + 1;
    std::vector<slot> old(std::size_t{1} << bits_, slot{0, nullptr, 0, npos});
    old.swap(slots_);
    for (const slot& item : old) {
      if (item.number != npos) place(item);
    }
  }

  std::vector<slot> slots_;  // 2^bits_ of them, or none
  unsigned bits_ = 0;        // log2 of the table size
  std::size_t count_ = 0;    // entries placed
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_NAME_INDEX_HPP
