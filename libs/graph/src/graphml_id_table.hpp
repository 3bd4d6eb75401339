// The GraphML reader's tables by id (node ids to vertex descriptors, key ids
// to key declarations). Ids are views into the parsed text, which outlives
// every table, so no id is copied whole; open addressing with linear probing
// and the first bytes of each id kept in its slot make a lookup touch about
// one cache line, which matters once a graph has millions of vertices.
// Private to graphml.cpp; tested through read_graphml (tests/graphml/).
#ifndef OSTREL_LIBS_GRAPH_SRC_GRAPHML_ID_TABLE_HPP
#define OSTREL_LIBS_GRAPH_SRC_GRAPHML_ID_TABLE_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {
namespace graphml_detail {

template <class Value>
class id_table {
 public:
  // The value stored for `id`, or null.
  Value* find(std::string_view id) noexcept {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = hash_of(id);
    for (std::size_t at = hash & mask(); slots_[at].is_used(); at = (at + 1) & mask())
      if (slots_[at].hash == hash && slots_[at].holds(id)) return &slots_[at].value;
    return nullptr;
  }

  // Stores `value` for an id that is not in the table yet. The reference, like
  // every pointer into the table, stays valid until the next insert.
  Value& insert(std::string_view id, Value&& value) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    const std::uint64_t hash = hash_of(id);
    slot& s = slots_[free_slot(hash)];
    static const char empty_id[1] = {0};
    s.hash = hash;
    s.id = id.empty() ? empty_id : id.data();
    s.size = id.size();
    if (!id.empty()) std::memcpy(s.head, id.data(), id.size() < head_size ? id.size() : head_size);
    s.value = std::move(value);
    ++count_;
    return s.value;
  }

 private:
  static constexpr std::size_t head_size = 8;

  struct slot {
    std::uint64_t hash = 0;    // of the id, compared before the id itself
    const char* id = nullptr;  // the id's bytes, in the parsed text; null in a free slot
    std::size_t size = 0;      // of the id
    char head[head_size];      // the id's first bytes, so a short id is compared without reading the text
    Value value{};

    bool is_used() const noexcept { return id != nullptr; }

    bool holds(std::string_view other) const noexcept {
      if (other.size() != size) return false;
      const std::size_t in_head = size < head_size ? size : head_size;
      for (std::size_t i = 0; i < in_head; ++i)
        if (head[i] != other[i]) return false;
      return in_head == size || std::memcmp(id + in_head, other.data() + in_head, size - in_head) == 0;
    }
  };

  // FNV-1a, folded: ids are short, and this is enough to spread them.
  static std::uint64_t hash_of(std::string_view id) noexcept {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : id) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h ^ (h >> 29);
  }

  std::size_t mask() const noexcept { return slots_.size() - 1; }

  std::size_t free_slot(std::uint64_t hash) const noexcept {
    std::size_t at = hash & mask();
    while (slots_[at].is_used()) at = (at + 1) & mask();
    return at;
  }

  void grow() {
    std::vector<slot> old(slots_.empty() ? 64 : 2 * slots_.size());
    old.swap(slots_);
    for (slot& s : old)
      if (s.is_used()) slots_[free_slot(s.hash)] = std::move(s);
  }

  std::vector<slot> slots_;  // a power of two of them, at most half used
  std::size_t count_ = 0;    // entries stored
};

}  // namespace graphml_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_GRAPHML_ID_TABLE_HPP
