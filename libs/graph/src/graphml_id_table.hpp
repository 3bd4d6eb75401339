// The GraphML reader's tables by id (node ids to vertex descriptors, key ids
// to key declarations). Ids are views into the parsed text, which outlives
// every table, so no id is copied whole; open addressing with linear probing
// and the first bytes of each id kept in its slot make a lookup touch one
// cache line, which matters once a graph has millions of vertices. A slot is
// 32 bytes and the table is filled to 70 %, so that a large graph's table
// stays small enough to sit in the cache (and costs few fresh pages).
// Private to graphml.cpp; tested through read_graphml (tests/graphml/).
#ifndef OSTREL_LIBS_GRAPH_SRC_GRAPHML_ID_TABLE_HPP
#define OSTREL_LIBS_GRAPH_SRC_GRAPHML_ID_TABLE_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel/property_tree/detail/large_block.hpp"
#include "slot_hash.hpp"

namespace ostrel {
namespace graphml_detail {

template <class Value>
class id_table {
 public:
  // The value stored for `id`, or null.
  Value* find(std::string_view id) noexcept {
    return const_cast<Value*>(static_cast<const id_table&>(*this).find(id));
  }
  const Value* find(std::string_view id) const noexcept {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = hash_of(id);
    const std::uint64_t key = key_of(hash, id.size());
    for (std::size_t at = home_of(hash); slots_[at].is_used(); at = (at + 1) & mask())
      if (slots_[at].key == key && slots_[at].holds(id)) return &slots_[at].value;
    return nullptr;
  }

  // Where a lookup of `id` starts reading, for a prefetch (only while the
  // table is not empty).
  const void* lookup_start(std::string_view id) const noexcept { return &slots_[home_of(hash_of(id))]; }

  // The bytes of the slots, which the lookups spread over.
  std::size_t footprint() const noexcept { return slots_.size() * sizeof(slot); }

  // Makes room for `count` entries in all, so that filling the table up to
  // that many moves no entry and touches no new memory.
  void reserve(std::size_t count) {
    if (fits(count)) return;
    std::size_t size = slots_.empty() ? 64 : 2 * slots_.size();
    while (10 * count > 7 * size) size *= 2;
    rehash(size);
  }

  // Stores `value` for an id that is not in the table yet. The reference, like
  // every pointer into the table, stays valid until the next insert.
  Value& insert(std::string_view id, Value&& value) {
    if (!fits(count_ + 1)) rehash(slots_.empty() ? 64 : 2 * slots_.size());
    const std::uint64_t hash = hash_of(id);
    slot& s = slots_[free_slot(hash)];
    static const char empty_id[1] = {0};
    s.key = key_of(hash, id.size());
    s.id = id.empty() ? empty_id : id.data();
    if (!id.empty()) std::memcpy(s.head, id.data(), id.size() < head_size ? id.size() : head_size);
    s.value = std::move(value);
    ++count_;
    return s.value;
  }

 private:
  static constexpr std::size_t head_size = 8;
  // An id is shorter than the text, and no text held in memory nears 2^40
  // bytes; the 24 bits above the size keep the top of the id's hash.
  static constexpr int size_bits = 40;
  static constexpr int kept_hash_bits = 64 - size_bits;

  struct slot {
    std::uint64_t key = 0;     // the id's size, and the top bits of its hash above it
    const char* id = nullptr;  // the id's bytes, in the parsed text; null in a free slot
    char head[head_size];      // the id's first bytes, so a short id is compared without reading the text
    Value value{};

    std::size_t size() const noexcept {
      return static_cast<std::size_t>(key & ((std::uint64_t(1) << size_bits) - 1));
    }
    bool is_used() const noexcept { return id != nullptr; }

    // Whether this slot holds `other`, whose size and kept hash bits match.
    bool holds(std::string_view other) const noexcept {
      const std::size_t in_head = other.size() < head_size ? other.size() : head_size;
      for (std::size_t i = 0; i < in_head; ++i)
        if (head[i] != other[i]) return false;
      return in_head == other.size() ||
             std::memcmp(id + in_head, other.data() + in_head, other.size() - in_head) == 0;
    }
  };

  // The id's key (its bytes, or for an id of more than eight bytes its keyed
  // hash), times an odd number drawn once per process, which carries every
  // bit into the top ones that the table uses and which no document can be
  // built against: with a known one, ids that share a home slot are found
  // by trying ids.
  std::uint64_t hash_of(std::string_view id) const noexcept {
    return detail::text_key(id) * mix_.multiplier();
  }

  static std::uint64_t key_of(std::uint64_t hash, std::size_t size) noexcept {
    return (hash >> size_bits << size_bits) | static_cast<std::uint64_t>(size);
  }

  std::size_t mask() const noexcept { return slots_.size() - 1; }

  bool fits(std::size_t count) const noexcept { return 10 * count <= 7 * slots_.size(); }

  // Where an id's probe starts: the top bits of its hash, the best mixed ones.
  std::size_t home_of(std::uint64_t hash) const noexcept { return static_cast<std::size_t>(hash >> shift_); }

  std::size_t free_slot(std::uint64_t hash) const noexcept {
    std::size_t at = home_of(hash);
    while (slots_[at].is_used()) at = (at + 1) & mask();
    return at;
  }

  // Moves every entry to a table of `size` slots, a larger power of two.
  // While the table's index fits in the hash bits a slot keeps, no id is
  // read again from the text.
  void rehash(std::size_t size) {
    slot_vector old(size);
    old.swap(slots_);
    shift_ = 64 - index_bits(slots_.size());
    const bool kept_bits_suffice = 64 - shift_ <= kept_hash_bits;
    for (slot& s : old) {
      if (!s.is_used()) continue;
      const std::uint64_t hash =
          kept_bits_suffice ? s.key >> size_bits << size_bits : hash_of(std::string_view(s.id, s.size()));
      slots_[free_slot(hash)] = std::move(s);
    }
  }

  static int index_bits(std::size_t power_of_two) noexcept {
    int bits = 0;
    while ((std::size_t(1) << bits) < power_of_two) ++bits;
    return bits;
  }

  // A large graph's table lies on large pages: its lookups land all over it.
  using slot_vector = std::vector<slot, property_tree::detail::large_block_allocator<slot>>;

  detail::slot_hash mix_;    // the multiplier of hash_of
  slot_vector slots_;        // a power of two of them, at most 70 % used
  std::size_t count_ = 0;    // entries stored
  int shift_ = 64;           // 64 - log2 of the number of slots
};

}  // namespace graphml_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_GRAPHML_ID_TABLE_HPP
