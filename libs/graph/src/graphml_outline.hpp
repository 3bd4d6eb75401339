// Where the elements the GraphML reader interprets sit in the text, noted
// while the XML parser checks it: the `key` and `graph` children of the root
// `graphml` element and, for every graph reached through graphs from the root,
// its `node`, `edge`, `data` and `graph` children, in document order. The
// reader then parses just those elements again, one at a time, instead of
// holding a document tree, which costs several times the text. Each element
// costs one word; a graph costs a second one that says where its inner
// entries end, so that its direct children are walked without its nested
// graphs. While it notes an element it also marks the line feeds before it,
// which the text still holds then and loses where the reader later parses it
// in place: the line of an error is counted from those marks. Private to
// graphml.cpp; tested through read_graphml (tests/graphml/).
#ifndef OSTREL_LIBS_GRAPH_SRC_GRAPHML_OUTLINE_HPP
#define OSTREL_LIBS_GRAPH_SRC_GRAPHML_OUTLINE_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ostrel/property_tree/detail/large_block.hpp"
#include "ostrel/property_tree/detail/xml_dom.hpp"
#include "ostrel/property_tree/detail/xml_text.hpp"

namespace ostrel {
namespace graphml_detail {

enum class outline_kind : std::uint8_t {
  key,    // a key declaration, a child of the root
  graph,  // a graph; the next entry is its span
  span,   // where the entries inside the graph before it end
  node,   // a node, a child of a graph
  edge,   // an edge, a child of a graph
  data,   // a data element, a child of a graph
};

class graphml_outline final : public property_tree::detail::xml_dom::element_observer {
 public:
  graphml_outline(const char* text, std::size_t size) : text_(text), open_(1, role::document) {
    line_feeds_.start(size);
  }

  bool has_root() const noexcept { return has_root_; }
  std::size_t size() const noexcept { return entries_.size(); }
  outline_kind kind(std::size_t entry) const noexcept {
    return static_cast<outline_kind>(entries_[entry] & 7);
  }
  // Offset in the text of the element's "<".
  std::size_t offset(std::size_t entry) const noexcept {
    return static_cast<std::size_t>(entries_[entry] >> 3);
  }
  // For a graph: the entry just past everything inside it.
  std::size_t end_of_graph(std::size_t graph) const noexcept { return offset(graph + 1); }
  // The entry after `entry` at the same level: past a graph's inner entries.
  std::size_t next(std::size_t entry) const noexcept {
    return kind(entry) == outline_kind::graph ? end_of_graph(entry) : entry + 1;
  }
  // The first entry inside a graph.
  static std::size_t first_inside(std::size_t graph) noexcept { return graph + 2; }

  // Marks the line feeds after the last element noted, up to `size`: once the
  // whole text is checked, so that an element inside the last one has a line.
  void mark_line_feeds_to_end(std::size_t size) noexcept { line_feeds_.mark_to_end(text_, size); }
  // The 1-based line of the byte at `offset`, as the text was before any of it was parsed in place.
  std::uint64_t line_of(std::size_t offset) const noexcept { return line_feeds_.feeds_before(offset) + 1; }

  void element_started(const char* lt, const char* name, std::size_t name_length) override {
    const role parent = open_.back();
    role mine = role::other;
    if (parent == role::document) {
      if (!has_root_ && is(name, name_length, "graphml")) {
        has_root_ = true;
        mine = role::root;
      }
    } else if (parent == role::root) {
      if (is(name, name_length, "key")) note(outline_kind::key, lt);
      if (is(name, name_length, "graph")) mine = open_graph(lt);
    } else if (parent == role::graph) {
      if (is(name, name_length, "node")) note(outline_kind::node, lt);
      if (is(name, name_length, "edge")) note(outline_kind::edge, lt);
      if (is(name, name_length, "data")) note(outline_kind::data, lt);
      if (is(name, name_length, "graph")) mine = open_graph(lt);
    }
    open_.push_back(mine);
  }

  void element_ended() override {
    if (open_.back() == role::graph) {
      entries_[open_graphs_.back() + 1] = word(outline_kind::span, entries_.size());
      open_graphs_.pop_back();
    }
    open_.pop_back();
  }

 private:
  enum class role : std::uint8_t {
    document,  // the document itself, around the top-level elements
    root,      // the first top-level graphml element
    graph,     // a graph whose children are read
    other,     // anything else: what is inside it is not read
  };

  template <std::size_t N>
  static bool is(const char* name, std::size_t length, const char (&wanted)[N]) noexcept {
    return length == N - 1 && std::memcmp(name, wanted, N - 1) == 0;
  }

  static std::uint64_t word(outline_kind kind, std::size_t value) noexcept {
    return (static_cast<std::uint64_t>(value) << 3) | static_cast<std::uint64_t>(kind);
  }

  void note(outline_kind kind, const char* lt) {
    const auto offset = static_cast<std::size_t>(lt - text_);
    line_feeds_.mark_before(text_, offset);
    entries_.push_back(word(kind, offset));
  }

  role open_graph(const char* lt) {
    open_graphs_.push_back(entries_.size());
    note(outline_kind::graph, lt);
    entries_.push_back(word(outline_kind::span, 0));  // set when the graph ends
    return role::graph;
  }

  const char* text_;                      // the text being checked, for offsets
  bool has_root_ = false;                 // whether a top-level graphml element was seen
  std::vector<role> open_;                // the role of each open element, the document first
  std::vector<std::size_t> open_graphs_;  // the entries of the graphs open around the cursor
  // offset * 8 + kind, in document order; a large document's on large pages
  std::vector<std::uint64_t, property_tree::detail::large_block_allocator<std::uint64_t>> entries_;
  property_tree::detail::line_feed_index line_feeds_;  // marked up to the element noted last
};

}  // namespace graphml_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_GRAPHML_OUTLINE_HPP
