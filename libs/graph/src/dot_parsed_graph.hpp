// The DOT reader's parse result, and its replay into the caller's graph.
// Texts in it are views: of the caller's text, which outlives the parse and
// the replay, or of the result's own text_store. Attribute names are
// interned; a node holds its scope's defaults as one shared set and its own
// attributes apart, and the two are merged in name order only by the replay.
// Private to the library. Tested by tests/dot/build_target_graph_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_PARSED_GRAPH_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_PARSED_GRAPH_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dot_attribute_map.hpp"
#include "dot_attribute_sets.hpp"
#include "dot_block_store.hpp"
#include "dot_name_index.hpp"
#include "dot_record_list.hpp"
#include "ostrel/graph/detail/dot_structure.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "prefetch.hpp"

namespace ostrel {
namespace read_graphviz_detail {

// A node named in an edge statement, with the port the text attached to it.
struct node_ref {
  std::size_t node_number = 0;             // the node's place in parsed_graph::nodes
  std::string port_angle;                  // what followed "@"; empty when none
  std::vector<std::string> port_location;  // what followed ":"; zero, one or two parts
};

// The ends of an edge as the text wrote them, ports included. The caller's
// graph is not told of ports, so they are kept apart, for the edges that
// have one, and an edge record has nothing to free.
struct edge_ports {
  std::size_t edge = 0;  // the edge's place in parsed_graph::edge_list (in products, for a product's)
  node_ref source_end;
  node_ref target_end;
};

// A place in one of the parse result's lists of records. A text holds at
// most max_text_size bytes and each record takes at least one of them, so
// every place fits; 32 bits instead of 64 make the records that grow with the
// text a quarter to a half smaller.
using record_number = std::uint32_t;

// An edge names its ends by their node numbers: 12 bytes, where two views of
// their names took 40 (a third of a 20 MB edge-heavy text's parse result).
// The edges of one statement, and those of statements that add nothing to
// their scope's defaults, share one attribute set.
struct parsed_edge {
  record_number source = 0;      // the source node's place in parsed_graph::nodes
  record_number target = 0;      // the target node's
  record_number attributes = 0;  // its set in parsed_graph::attribute_sets
};

// The nodes of an edge end as its statement found them, in name order, each
// once: the node of a node end, or every node of a node statement inside a
// subgraph end, at any depth. A subgraph's later list holds only the nodes it
// gained since its earlier one and names that as its base, so that a text
// using one subgraph as an end again and again keeps its nodes once.
struct end_list {
  std::size_t base = 0;   // 1 + place in parsed_graph::end_lists of the list this one adds to; 0 for none
  std::size_t first = 0;  // its own nodes: parsed_graph::list_nodes[first, first + count), in name order
  std::size_t count = 0;
  std::size_t size = 0;   // its own nodes and all of its base's
};

// The edges between two ends of a chain of which at least one is a subgraph:
// from each source to each target, sources in name order and, for each, the
// targets in name order. The replay expands it, so the parse result grows
// with the text and not with the number of edges the ends stand for.
struct edge_product {
  std::size_t before = 0;      // its edges come before edge_list[before] and after the products before it
  std::size_t sources = 0;     // its ends' lists in parsed_graph::end_lists
  std::size_t targets = 0;
  std::size_t attributes = 0;  // the set in parsed_graph::attribute_sets all its edges share
};

// One attribute a node statement gave a node. A node's items form a chain
// from its latest back to its first, so that storing one allocates nothing.
// 20 bytes, where a 64-bit name and link made it 32.
struct node_attribute_item {
  attribute_item item;
  record_number previous;  // 1 + place of the node's item before this one; 0 for its first
};

// A node's record, 24 bytes. A name of up to 12 bytes, as nearly all are,
// is held in the record itself: the replay reaches nodes by number, in edge
// order and in name order, and reads the name where it reads the record
// instead of missing the cache again on the name's first place in the text.
// A longer name is a view of that place. Records never move (record_list),
// so a view of a name held here lives as long as the record.
struct parsed_node {
  parsed_node(std::string_view name, record_number first_defaults) noexcept
      : defaults(first_defaults), size_(static_cast<record_number>(name.size())) {
    if (name.size() <= inline_size) {
      std::copy_n(name.data(), name.size(), chars_);  // an empty name's data may be null
    } else {
      const char* const text = name.data();
      std::memcpy(chars_, &text, sizeof text);
    }
  }

  std::string_view name() const noexcept {
    if (size_ <= inline_size) return std::string_view(chars_, size_);
    const char* text;
    std::memcpy(&text, chars_, sizeof text);
    return std::string_view(text, size_);
  }
  // Whether name() is the record's own bytes, which need no fetch of their own.
  bool holds_name() const noexcept { return size_ <= inline_size; }
  // Fetches a name the record does not hold, which lies where the node was first named.
  void prefetch_name() const noexcept {
    if (!holds_name()) detail::prefetch(name().data());
  }

  record_number defaults;       // the set in parsed_graph::attribute_sets of the defaults it got when first named
  record_number last_item = 0;  // 1 + place in parsed_graph::node_items of its latest own attribute; 0 for none

 private:
  static constexpr std::size_t inline_size = 12;

  char chars_[inline_size];  // the name, or the address of a longer one
  record_number size_;
};

// The graph attributes set in one scope.
struct scope_attributes {
  std::string_view scope;    // the scope's name
  attribute_map attributes;
};

// Scope name of the root graph in graph_attributes.
inline constexpr const char* root_scope_name = "___root___";

// A scope as a caller's dot_structure_builder is told of it: the nodes its
// statements name and its subgraph statements, each once, and its graph
// attributes.
struct parsed_scope {
  std::string_view name;
  bool anonymous = false;
  const attribute_map* graph_attributes = nullptr;  // null when it set none
  std::vector<std::string_view> nodes;              // in name order
  std::vector<std::size_t> subgraphs;               // scope numbers, ascending
};

// The entry for an edge (or product) in a list of ports in edge order, or null.
const edge_ports* find_edge_ports(const record_list<edge_ports>& ports, std::size_t edge);

// The records that grow with the text are record_lists: growing one never
// copies what it holds, so the peak memory of a parse is what it keeps, not
// twice that.
struct parsed_graph {
  static constexpr std::size_t no_attributes = attribute_set_store::empty_set;

  bool is_digraph = false;                  // the header said digraph
  bool is_strict = false;                   // the header began with strict
  text_store kept_texts;                    // texts the caller's text does not hold as they are
  std::vector<std::string_view> attribute_names;  // interned attribute names, by number
  record_list<parsed_node> nodes;           // every node named, in the order first named
  record_list<node_attribute_item> node_items;    // the nodes' own attributes, in the order given
  attribute_set_store attribute_sets;       // scope defaults as nodes got them, edge statements' attributes
  record_list<parsed_edge> edge_list;       // the edges between two node ends, in recording order
  record_list<edge_ports> ports;            // of the edges with a port, in the order of edge_list
  // Most texts have few subgraph ends, if any: these lists take small blocks,
  // so that a small text's read does not touch three more 16 KiB blocks
  // (which made reading a 60-byte text with one subgraph end 5 times slower
  // where the allocator then gave its memory back after every read).
  static constexpr std::size_t product_block_bytes = 1024;
  // In recording order, among edge_list's edges by their before.
  record_list<edge_product, product_block_bytes> products;
  record_list<end_list, product_block_bytes> end_lists;     // the ends of products
  record_list<std::size_t, product_block_bytes> list_nodes;  // the end lists' own nodes, by place in nodes
  // Of the products whose node end has a port: edge is the place in
  // products, and the subgraph end has an empty node_ref.
  record_list<edge_ports> product_ports;
  // One entry per scope that has one, in the order they were made: the
  // parser makes the root's first, and a subgraph's at its first graph
  // attribute. Only the root's reaches the caller, so the entries are not
  // kept in name order.
  record_list<scope_attributes> graph_attributes;
  std::string_view graph_name;              // the header's; empty when it has none
  // Filled, after the parse, only for a caller's graph that takes the
  // structure: every scope, the root first, then in order of creation.
  bool structure_wanted = false;
  std::vector<parsed_scope> scopes;

  // The number of an attribute name, interned on first use.
  attribute_map::name_type attribute_name(std::string_view name);
  // Adds a node not named before, with the set defaults of attribute_sets.
  // Finding a node by name is the parser's business.
  std::size_t add_node(std::string_view name, std::size_t defaults);
  // Stores value under name for node, replacing what it had.
  void put_node_attribute(std::size_t node, attribute_map::name_type name, std::string_view value);
  // A new, empty entry in graph_attributes for a scope that has none.
  attribute_map& add_graph_attributes(std::string_view scope);
  // The entry of a scope in graph_attributes, or null.
  const attribute_map* find_graph_attributes(std::string_view scope) const;
  // The ends with their ports of the edge at a place in edge_list, or null
  // when neither end has a port.
  const edge_ports* ports_of(std::size_t edge) const { return find_edge_ports(ports, edge); }

 private:
  name_index attribute_index_;  // attribute_names by text
};

// Draws the next edge number of the process. The counter is unsigned 32-bit,
// advanced by one atomic fetch-and-add, and its value is handed out as int:
// numbers are distinct across any 2^32 consecutive draws and, after 2^31
// draws, continue with negative numbers instead of overflowing.
int draw_edge_number() noexcept;

// Replays a finished parse into the caller's graph: vertices in name order
// with their attributes, edges in recording order with theirs (a strict
// graph's loops and repeated pairs left out), the root graph's attributes,
// then finish_graph. Catches nothing.
// When structure is not null, it receives the header, the ports and the
// scopes that parsed.structure_wanted kept.
void build_target_graph(const parsed_graph& parsed, detail::graph::mutate_graph& graph,
                        detail::graph::dot_structure_builder* structure = nullptr);

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_PARSED_GRAPH_HPP
