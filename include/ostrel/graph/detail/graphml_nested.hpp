// Graphs nested inside yEd group nodes, read as ordinary members. The reader
// reads only the graphs of its list (the selected ones and the graphs
// directly inside them); a graph inside a node element it skips. yEd writes a
// group as a node with yfiles.foldertype="group" holding the graph of its
// members, and NetworkX reads those members into the graph as if they stood
// beside the group node. This walk finds them, with the values the reader
// would deliver for them, in the order that reading gives:
//  - vertices: each node element of a listed graph in document order; right
//    after a group node, the members of its first graph, the same way (its
//    nodes, each followed by its own group's members, then the ends of its
//    edges); then the ends of the listed graphs' edges, source first;
//  - edges: those of each group's graph when its nodes are done, then the
//    listed graphs' edges.
// Without group nodes this is the reader's own order. The group node keeps
// its own data. A group graph is read only when the reader would accept it
// (every node with an id, every edge with both ends, every data with a key);
// every other graph inside a node, the graphs inside a group's graph and a
// group's second graph stay unread. Tested by
// tests/attributed_graph/graphml_nested_test.cpp.
#ifndef OSTREL_GRAPH_DETAIL_GRAPHML_NESTED_HPP
#define OSTREL_GRAPH_DETAIL_GRAPHML_NESTED_HPP

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ostrel/graph/detail/graphml_layout.hpp"

namespace ostrel {
namespace graphml_detail {

// One value as the reader delivers it.
struct delivered_value {
  std::string name;   // the key's attr.name; empty for an undeclared key
  std::string value;  // the data's character data, or the key's default
  std::string type;   // the key's attr.type as written
};
using delivered_values = std::vector<delivered_value>;

// An edge element of a group's graph.
struct nested_edge {
  std::string source;
  std::string target;
  std::string id;           // empty when it has none
  std::string source_port;  // its sourceport and targetport attributes
  std::string target_port;
  std::string directed;     // its directed attribute: empty for none, then the graph's kind holds
  delivered_values values;  // the edge defaults, then its data
};

// What the read functions add to the reader's graph; empty when the
// document has no group graph to read.
struct flattened_members {
  std::size_t graphs = 0;                       // group graphs read
  std::vector<std::string> vertex_ids;          // every vertex, in reading order
  std::vector<delivered_values> vertex_values;  // per vertex: the data of its node elements in group graphs
  delivered_values node_defaults;               // for a vertex the reader did not create
  std::vector<std::size_t> edge_order;          // edge k of the reader as k, nested_edges[j] as read_edges + j
  std::size_t read_edges = 0;                   // the reader's edge count
  std::vector<nested_edge> nested_edges;

  bool empty() const { return graphs == 0; }
};

// The element text as the reader's tree holds it: its character data and
// CDATA pieces joined.
inline std::string element_text(const dom_node& element) {
  std::string text;
  for (const dom_node* c = element.first_child(); c; c = c->next_sibling())
    if (c->kind() == dom_node_kind::text_node || c->kind() == dom_node_kind::cdata_node)
      text.append(c->value(), c->value_length());
  return text;
}

// The key declarations as the reader keeps them: a later declaration of an
// id replaces its name, type and domain, and its default only when it has one.
class key_table {
 public:
  explicit key_table(const dom_node& root) {
    for (const dom_node* key : children_named(root, "key")) {
      static const char* const names[] = {"id", "for", "attr.name", "attr.type"};
      const auto found = find_attributes(*key, names);
      declared_key& declared = keys_[text_of(found[0])];
      declared.domain = text_of(found[1]);
      declared.name = text_of(found[2]);
      declared.type = text_of(found[3]);
      if (const dom_node* fallback = first_child_named(*key, "default")) {
        declared.has_default = true;
        declared.fallback = element_text(*fallback);
      }
    }
  }

  // The value a data element delivers.
  delivered_value value_of(const dom_node& data) const {
    const auto found = keys_.find(text_of(find_attributes(data, {"key"})[0]));
    if (found == keys_.end()) return delivered_value{std::string(), element_text(data), std::string()};
    return delivered_value{found->second.name, element_text(data), found->second.type};
  }

  // The defaults of the keys for domain, in key id order.
  delivered_values defaults_for(const char* domain) const {
    delivered_values values;
    for (const auto& entry : keys_)
      if (entry.second.has_default && entry.second.domain == domain)
        values.push_back(delivered_value{entry.second.name, entry.second.fallback, entry.second.type});
    return values;
  }

 private:
  struct declared_key {
    std::string domain;  // the for text
    std::string name;
    std::string type;
    bool has_default = false;
    std::string fallback;  // the default's text
  };

  std::map<std::string, declared_key> keys_;  // by id, ordered byte-wise as the reader's maps
};

inline bool is_group_node(const dom_node& node) {
  return view_of(find_attributes(node, {"yfiles.foldertype"})[0]) == "group";
}

// Whether the reader would read this element's data without error.
inline bool data_have_keys(const dom_node& element) {
  for (const dom_node* data : children_named(element, "data"))
    if (find_attributes(*data, {"key"})[0] == nullptr) return false;
  return true;
}

// Whether the reader would accept a graph's nodes and edges.
inline bool is_readable(const graph_children& graph) {
  for (const dom_node* node : graph.nodes)
    if (find_attributes(*node, {"id"})[0] == nullptr || !data_have_keys(*node)) return false;
  for (const dom_node* edge : graph.edges) {
    const auto ends = find_attributes(*edge, {"source", "target"});
    if (ends[0] == nullptr || ends[1] == nullptr || !data_have_keys(*edge)) return false;
  }
  return true;
}

// The graphs inside node elements, sorted: those read and those left out.
// Points into the parsed document.
struct nested_graphs {
  std::vector<graph_children> read;        // in the order their edges are read
  std::vector<const dom_node*> unread;     // each with all that it holds
};

class nested_reading {
 public:
  nested_reading(const dom_node& root, flattened_members& members, nested_graphs& graphs)
      : keys_(root), members_(members), graphs_(graphs) {}

  // holders: the node elements of the listed graphs that hold graph elements.
  void read(const std::vector<graph_children>& listed, const std::vector<const dom_node*>& holders) {
    bool any_group = false;
    for (const dom_node* holder : holders) any_group = any_group || group_graph(*holder) != nullptr;
    if (!any_group) {
      for (const dom_node* holder : holders) leave_unread(*holder, nullptr);
      return;
    }
    members_.node_defaults = keys_.defaults_for("node");
    edge_defaults_ = keys_.defaults_for("edge");
    for (const graph_children& graph : listed) members_.read_edges += graph.edges.size();
    for (const graph_children& graph : listed) {
      for (const dom_node* node : graph.nodes) {
        vertex(*node);
        read_group(*node);
      }
    }
    std::size_t k = 0;
    for (const graph_children& graph : listed) {
      for (const dom_node* edge : graph.edges) {
        const auto ends = find_attributes(*edge, {"source", "target"});
        vertex(view_of(ends[0]));
        vertex(view_of(ends[1]));
        members_.edge_order.push_back(k++);
      }
    }
  }

 private:
  // The graph of a group node that is read; null for any other node.
  static const dom_node* group_graph(const dom_node& node) {
    if (!is_group_node(node)) return nullptr;
    const dom_node* graph = first_child_named(node, "graph");
    return graph != nullptr && is_readable(children_of_graph(*graph)) ? graph : nullptr;
  }

  // Every graph element inside node but the one read.
  void leave_unread(const dom_node& node, const dom_node* read) {
    for (const dom_node* graph : children_named(node, "graph"))
      if (graph != read) graphs_.unread.push_back(graph);
  }

  std::size_t vertex(std::string_view id) {
    const auto added = index_.emplace(id, members_.vertex_ids.size());
    if (added.second) {
      members_.vertex_ids.emplace_back(id);
      members_.vertex_values.emplace_back();
    }
    return added.first->second;
  }
  std::size_t vertex(const dom_node& node) { return vertex(view_of(find_attributes(node, {"id"})[0])); }

  // The members of node's group graph, at any depth, each group's right
  // after its node; nesting costs heap, not stack.
  void read_group(const dom_node& node) {
    const dom_node* graph = group_graph(node);
    leave_unread(node, graph);
    if (graph == nullptr) return;
    std::vector<std::pair<graph_children, std::size_t>> open;  // a graph and its next node
    open.emplace_back(children_of_graph(*graph), 0);
    while (!open.empty()) {
      graph_children& current = open.back().first;
      std::size_t& next = open.back().second;
      if (next == current.nodes.size()) {
        close(std::move(current));
        open.pop_back();
        continue;
      }
      const dom_node& member = *current.nodes[next++];
      delivered_values& values = members_.vertex_values[vertex(member)];
      for (const dom_node* data : children_named(member, "data")) values.push_back(keys_.value_of(*data));
      const dom_node* inner = group_graph(member);
      leave_unread(member, inner);
      if (inner != nullptr) open.emplace_back(children_of_graph(*inner), 0);
    }
  }

  // A group graph whose nodes are all read: its edges, then what it holds
  // that is not read.
  void close(graph_children graph) {
    ++members_.graphs;
    for (const dom_node* edge : graph.edges) {
      static const char* const names[] = {"source", "target", "id", "sourceport", "targetport", "directed"};
      const auto found = find_attributes(*edge, names);
      vertex(view_of(found[0]));
      vertex(view_of(found[1]));
      nested_edge e{text_of(found[0]), text_of(found[1]), text_of(found[2]),
                    text_of(found[3]), text_of(found[4]), text_of(found[5]), edge_defaults_};
      for (const dom_node* data : children_named(*edge, "data")) e.values.push_back(keys_.value_of(*data));
      members_.edge_order.push_back(members_.read_edges + members_.nested_edges.size());
      members_.nested_edges.push_back(std::move(e));
    }
    graphs_.unread.insert(graphs_.unread.end(), graph.graphs.begin(), graph.graphs.end());
    graphs_.read.push_back(std::move(graph));
  }

  key_table keys_;
  flattened_members& members_;
  nested_graphs& graphs_;
  delivered_values edge_defaults_;
  std::unordered_map<std::string_view, std::size_t, keyed_view_hash> index_;  // vertex id to its place
};

}  // namespace graphml_detail
}  // namespace ostrel

#endif  // OSTREL_GRAPH_DETAIL_GRAPHML_NESTED_HPP
