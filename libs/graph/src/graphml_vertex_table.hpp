// The GraphML reader's table of vertices: node id to the caller's vertex
// descriptor. Ids are views into the parsed text, which outlives the table,
// so no id is copied; open addressing with linear probing keeps a lookup to
// about one cache line, which matters once a graph has millions of vertices.
// Private to graphml.cpp; tested through read_graphml.
#ifndef OSTREL_LIBS_GRAPH_SRC_GRAPHML_VERTEX_TABLE_HPP
#define OSTREL_LIBS_GRAPH_SRC_GRAPHML_VERTEX_TABLE_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ostrel/any.hpp"

namespace ostrel {
namespace graphml_detail {

class vertex_table {
 public:
  // The descriptor stored for `id`, or null.
  const any* find(std::string_view id) const noexcept {
    if (slots_.empty()) return nullptr;
    const std::uint64_t hash = hash_of(id);
    for (std::size_t at = hash & mask(); slots_[at].used; at = (at + 1) & mask())
      if (slots_[at].hash == hash && slots_[at].id == id) return &slots_[at].vertex;
    return nullptr;
  }

  // Stores `vertex` for an id that is not in the table yet; the reference
  // stays valid until the next insert.
  const any& insert(std::string_view id, any&& vertex) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    const std::uint64_t hash = hash_of(id);
    std::size_t at = hash & mask();
    while (slots_[at].used) at = (at + 1) & mask();
    slot& s = slots_[at];
    s.hash = hash;
    s.id = id;
    s.vertex = std::move(vertex);
    s.used = true;
    ++count_;
    return s.vertex;
  }

 private:
  struct slot {
    std::uint64_t hash = 0;  // of the id, compared before the id itself
    std::string_view id;     // the GraphML node id, in the parsed text
    any vertex;              // the caller's descriptor
    bool used = false;       // whether the slot holds an entry
  };

  // FNV-1a: short ids, no need for more.
  static std::uint64_t hash_of(std::string_view id) noexcept {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : id) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h ^ (h >> 29);
  }

  std::size_t mask() const noexcept { return slots_.size() - 1; }

  void grow() {
    std::vector<slot> old(slots_.empty() ? 64 : 2 * slots_.size());
    old.swap(slots_);
    for (slot& s : old) {
      if (!s.used) continue;
      std::size_t at = s.hash & mask();
      while (slots_[at].used) at = (at + 1) & mask();
      slots_[at] = std::move(s);
    }
  }

  std::vector<slot> slots_;  // a power of two of them, at most half used
  std::size_t count_ = 0;    // entries stored
};

}  // namespace graphml_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_GRAPHML_VERTEX_TABLE_HPP
