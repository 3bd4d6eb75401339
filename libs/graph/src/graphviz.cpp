// The DOT road's entry point and output side: read_graphviz_new, the
// process-wide edge counter and the replay of a parse result into the
// caller's graph. Tested by tests/dot/build_target_graph_test.cpp and
// tests/dot/dot_parser_test.cpp.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "dot_name_order.hpp"
#include "dot_pair_set.hpp"
#include "dot_parser.hpp"
#include "dot_parsed_graph.hpp"
#include "prefetch.hpp"

namespace ostrel {
namespace read_graphviz_detail {

namespace {

std::atomic<std::uint32_t> next_edge_number{0};

// One attribute on its way to the caller: the rank of its name's text among
// all names, and for a node, which of several values of one name came last.
struct ranked_value {
  std::size_t rank;   // place of the name's text in byte order
  std::size_t order;  // later values of a node's name have higher ones
  attribute_map::name_type name;
  std::string_view value;

  bool operator<(const ranked_value& other) const noexcept {
    return rank != other.rank ? rank < other.rank : order < other.order;
  }
};

// Replays one parse. Every text argument is built in a buffer that is reused
// from call to call, and every attribute name's text once for the whole replay.
class replay {
 public:
  replay(const parsed_graph& parsed, detail::graph::mutate_graph& graph,
         detail::graph::dot_structure_builder* structure)
      : parsed_(parsed), graph_(graph), structure_(structure) {
    rank_attribute_names();
  }

  void vertices();
  void edges();
  void root_graph_attributes();
  void scopes();

 private:
  const edge_ports* edge_ports_of(const record_list<edge_ports>& ports, std::size_t edge) const;
  void rank_attribute_names();
  template <class Keyed>
  void fetch_ahead(const std::vector<Keyed>& by_name, std::size_t k) const;
  template <class Items>
  void push_items(const Items& set, std::size_t order);
  template <class Items>
  void collect_set(const Items& set);
  void collect_edge_set(std::size_t set);
  void collect_node(const parsed_node& node);
  void keep_latest_of_each_name();
  void expand(std::size_t number, const edge_product& product);
  void list_nodes(std::size_t list, std::vector<keyed_name>& nodes);
  bool admits(std::size_t source, std::size_t target);
  void deliver_edge(std::string_view source, std::string_view target, std::size_t attributes,
                    const edge_ports* ports);
  const std::string& value_text(std::string_view value) {
    value_.assign(value.data(), value.size());
    return value_;
  }

  static constexpr std::size_t no_set = static_cast<std::size_t>(-1);  // pending_ holds no set

  const parsed_graph& parsed_;
  detail::graph::mutate_graph& graph_;
  detail::graph::dot_structure_builder* structure_;  // null for a graph that takes no structure
  std::vector<std::string> names_;     // attribute names' texts, by number
  std::vector<std::size_t> ranks_;     // by number, the rank of the name's text
  std::vector<ranked_value> pending_;  // the attributes of the object being replayed
  std::string node_name_;              // the vertex being replayed
  std::string source_name_;            // the edge being replayed
  std::string target_name_;
  std::string value_;                  // the value being passed
  std::size_t collected_ = no_set;     // the edge set in pending_
  std::vector<keyed_name> sources_;    // the product being expanded
  std::vector<keyed_name> targets_;
  pair_set strict_pairs_;              // (source, target) node pairs given an edge (strict graphs)
};

void replay::rank_attribute_names() {
  const std::vector<std::string_view>& texts = parsed_.attribute_names;
  names_.assign(texts.begin(), texts.end());
  std::vector<std::size_t> by_text(texts.size());
  std::iota(by_text.begin(), by_text.end(), std::size_t{0});
  std::sort(by_text.begin(), by_text.end(), [&texts](std::size_t a, std::size_t b) { return texts[a] < texts[b]; });
  ranks_.resize(texts.size());
  for (std::size_t rank = 0; rank < by_text.size(); ++rank) ranks_[by_text[rank]] = rank;
}

// Adds the items of a set or map to pending_, each ranked as order among
// the values of its name.
template <class Items>
void replay::push_items(const Items& set, std::size_t order) {
  for (const attribute_item& item : set)
    pending_.push_back(ranked_value{ranks_[item.name()], order, item.name(), item.value()});
}

// A set holds each name once, so its own order within a rank does not matter.
template <class Items>
void replay::collect_set(const Items& set) {
  pending_.clear();
  push_items(set, 0);
  std::sort(pending_.begin(), pending_.end());
}

// The base's items, then the set's own, which win over them.
void replay::collect_edge_set(std::size_t set) {
  const attribute_set_store& sets = parsed_.attribute_sets;
  pending_.clear();
  push_items(sets[sets.base_of(set)], 0);
  push_items(sets[set], 1);
  keep_latest_of_each_name();
}

// The node's defaults, then its own items, latest last within each name.
void replay::collect_node(const parsed_node& node) {
  pending_.clear();
  push_items(parsed_.attribute_sets[node.defaults], 0);
  std::size_t order = static_cast<std::size_t>(-1);
  for (std::size_t at = node.last_item; at != 0; at = parsed_.node_items[at - 1].previous) {
    const attribute_item& item = parsed_.node_items[at - 1].item;
    pending_.push_back(ranked_value{ranks_[item.name()], order--, item.name(), item.value()});
  }
  keep_latest_of_each_name();
}

// Puts pending_ in name order and keeps, of each name, only its latest value.
void replay::keep_latest_of_each_name() {
  std::sort(pending_.begin(), pending_.end());
  const auto same_name = [](const ranked_value& a, const ranked_value& b) { return a.rank == b.rank; };
  // Keep the last of each run of one rank: unique keeps the first, so walk backwards.
  pending_.erase(pending_.begin(), std::unique(pending_.rbegin(), pending_.rend(), same_name).base());
}

// Vertices go out in name order, so the node records, names and values they
// read lie anywhere in memory. Fetching
// them some objects ahead overlaps the cache misses instead of waiting for
// each in turn, in stages, each reading only what an earlier stage fetched:
// a node record; then its name, its latest attribute and the handle of its
// defaults; then that value, the attribute before it and the defaults' items.
constexpr std::size_t record_distance = 16;
constexpr std::size_t text_distance = 8;
constexpr std::size_t value_distance = 4;

template <class Keyed>
void replay::fetch_ahead(const std::vector<Keyed>& by_name, std::size_t k) const {
  if (k + record_distance < by_name.size())
    detail::prefetch(&parsed_.nodes[by_name[k + record_distance].number]);
  if (k + text_distance < by_name.size()) {
    const parsed_node& node = parsed_.nodes[by_name[k + text_distance].number];
    node.prefetch_name();
    if (node.last_item != 0) detail::prefetch(&parsed_.node_items[node.last_item - 1]);
    parsed_.attribute_sets.prefetch_handle(node.defaults);
  }
  if (k + value_distance < by_name.size()) {
    const parsed_node& node = parsed_.nodes[by_name[k + value_distance].number];
    if (node.last_item != 0) {
      const node_attribute_item& latest = parsed_.node_items[node.last_item - 1];
      detail::prefetch(latest.item.value().data());
      if (latest.previous != 0) detail::prefetch(&parsed_.node_items[latest.previous - 1]);
    }
    detail::prefetch(parsed_.attribute_sets[node.defaults].begin());
  }
}

// Sorting compares the keys, and the names themselves only where the keys tie,
// so that most comparisons touch neither the node records nor the text.
void replay::vertices() {
  const record_list<parsed_node>& nodes = parsed_.nodes;
  struct keyed_node {
    std::uint64_t key;   // order_key of the name
    std::size_t number;  // place in nodes
  };
  std::vector<keyed_node> by_name;
  by_name.reserve(nodes.size());
  // The long names lie in the text where each node was first named: in
  // order, but too far apart for the hardware to fetch them ahead.
  for (std::size_t number = 0; number < nodes.size(); ++number) {
    if (number + text_distance < nodes.size()) nodes[number + text_distance].prefetch_name();
    by_name.push_back(keyed_node{order_key(nodes[number].name()), number});
  }
  std::sort(by_name.begin(), by_name.end(), [&nodes](const keyed_node& a, const keyed_node& b) {
    return a.key != b.key ? a.key < b.key : nodes[a.number].name() < nodes[b.number].name();
  });
  for (std::size_t k = 0; k < by_name.size(); ++k) {
    fetch_ahead(by_name, k);
    const parsed_node& node = nodes[by_name[k].number];
    const std::string_view name = node.name();
    node_name_.assign(name.data(), name.size());
    graph_.add_vertex_by_name(node_name_);
    collect_node(node);
    for (const ranked_value& item : pending_) graph_.put_vertex_attribute(names_[item.name], node_name_, value_text(item.value));
  }
}

// The edges of one statement, and runs of statements that add nothing to
// their scope's defaults, share a set, so a set already in pending_ is not
// collected and sorted again. An edge's ends are node records anywhere in
// memory, fetched some edges ahead, and then the long names, which lie
// anywhere in the text. Products come among the edges where the text had
// them.
void replay::edges() {
  const record_list<parsed_edge>& edge_list = parsed_.edge_list;
  const record_list<parsed_node>& nodes = parsed_.nodes;
  const auto& products = parsed_.products;
  std::size_t product = 0;
  for (std::size_t k = 0; k < edge_list.size(); ++k) {
    for (; product < products.size() && products[product].before == k; ++product)
      expand(product, products[product]);
    if (k + record_distance < edge_list.size()) {
      const parsed_edge& ahead = edge_list[k + record_distance];
      detail::prefetch(&nodes[ahead.source]);
      detail::prefetch(&nodes[ahead.target]);
    }
    if (k + text_distance < edge_list.size()) {
      const parsed_edge& ahead = edge_list[k + text_distance];
      nodes[ahead.source].prefetch_name();
      nodes[ahead.target].prefetch_name();
    }
    const parsed_edge& edge = edge_list[k];
    if (parsed_.is_strict && !admits(edge.source, edge.target)) continue;
    deliver_edge(nodes[edge.source].name(), nodes[edge.target].name(), edge.attributes,
                 edge_ports_of(parsed_.ports, k));
  }
  for (; product < products.size(); ++product) expand(product, products[product]);
}

// From each source to each target. The members' names lie where each node
// was first named, anywhere in the text, so the targets' are fetched some
// edges ahead.
void replay::expand(std::size_t number, const edge_product& product) {
  list_nodes(product.targets, targets_);
  if (targets_.empty()) return;
  list_nodes(product.sources, sources_);
  const edge_ports* const ports = edge_ports_of(parsed_.product_ports, number);
  for (const keyed_name& source : sources_) {
    for (std::size_t k = 0; k < targets_.size(); ++k) {
      if (k + text_distance < targets_.size()) detail::prefetch(targets_[k + text_distance].name.data());
      const keyed_name& target = targets_[k];
      if (parsed_.is_strict && !admits(source.number, target.number)) continue;
      deliver_edge(source.name, target.name, product.attributes, ports);
    }
  }
}

// The list's own nodes are in name order; those of a list with bases are
// put in order again. The node records lie anywhere in memory, so all are
// fetched before their names are read.
void replay::list_nodes(std::size_t list, std::vector<keyed_name>& nodes) {
  const auto& lists = parsed_.end_lists;
  nodes.clear();
  nodes.reserve(lists[list].size);
  for (std::size_t at = list + 1; at != 0; at = lists[at - 1].base) {
    const end_list& part = lists[at - 1];
    for (std::size_t k = part.first; k < part.first + part.count; ++k) {
      const std::size_t number = parsed_.list_nodes[k];
      detail::prefetch(&parsed_.nodes[number]);
      nodes.push_back(keyed_name{0, std::string_view(), number});
    }
  }
  for (keyed_name& node : nodes) node.name = parsed_.nodes[node.number].name();
  if (lists[list].base == 0) return;
  for (keyed_name& node : nodes) node.key = order_key(node.name);
  std::sort(nodes.begin(), nodes.end());
}

// A strict graph gives no edge from a node to itself and at most one from
// one node to another, the first.
bool replay::admits(std::size_t source, std::size_t target) {
  return source != target && strict_pairs_.insert(source, target);
}

detail::graph::dot_port port_of(const node_ref& end) {
  detail::graph::dot_port port;
  port.location.assign(end.port_location.begin(), end.port_location.end());
  port.angle = end.port_angle;
  return port;
}

// ports: the ends as written of an edge with a port, for a graph that takes
// the structure; null otherwise.
void replay::deliver_edge(std::string_view source, std::string_view target, std::size_t attributes,
                          const edge_ports* ports) {
  const int number = draw_edge_number();
  source_name_.assign(source.data(), source.size());
  target_name_.assign(target.data(), target.size());
  graph_.add_edge_by_number(number, source_name_, target_name_);
  if (attributes != collected_) {
    collect_edge_set(attributes);
    collected_ = attributes;
  }
  for (const ranked_value& item : pending_)
    graph_.put_edge_attribute(names_[item.name], number, value_text(item.value));
  if (ports != nullptr)
    structure_->put_edge_ports(number, port_of(ports->source_end), port_of(ports->target_end));
}

// The entry of an edge, or of a product, in its list of ports, when the graph
// takes the structure.
const edge_ports* replay::edge_ports_of(const record_list<edge_ports>& ports, std::size_t edge) const {
  return structure_ != nullptr ? find_edge_ports(ports, edge) : nullptr;
}



// Every scope but the root, then the root's subgraphs.
void replay::scopes() {
  const std::vector<parsed_scope>& scopes = parsed_.scopes;
  for (std::size_t number = 1; number < scopes.size(); ++number) {
    const parsed_scope& scope = scopes[number];
    structure_->add_subgraph(number, std::string(scope.name), scope.anonymous);
    if (scope.graph_attributes != nullptr) {
      collect_set(*scope.graph_attributes);
      for (const ranked_value& item : pending_)
        structure_->put_subgraph_attribute(number, names_[item.name], value_text(item.value));
    }
    for (std::string_view node : scope.nodes) structure_->add_subgraph_node(number, std::string(node));
    for (std::size_t member : scope.subgraphs) structure_->add_subgraph_member(number, member);
  }
  if (!scopes.empty())
    for (std::size_t member : scopes.front().subgraphs) structure_->add_root_member(member);
}

void replay::root_graph_attributes() {
  const attribute_map* const root = parsed_.find_graph_attributes(root_scope_name);
  if (root == nullptr) return;
  collect_set(*root);
  for (const ranked_value& item : pending_) graph_.put_graph_attribute(names_[item.name], value_text(item.value));
}

}  // namespace

int draw_edge_number() noexcept {
  const std::uint32_t drawn = next_edge_number.fetch_add(1, std::memory_order_relaxed);
  // Two's-complement reinterpretation, defined for every value since C++20 and
  // by every compiler this library supports before that.
  return static_cast<int>(drawn);
}

void build_target_graph(const parsed_graph& parsed, detail::graph::mutate_graph& graph,
                        detail::graph::dot_structure_builder* structure) {
  replay run(parsed, graph, structure);
  if (structure != nullptr) structure->put_graph_header(parsed.is_strict, std::string(parsed.graph_name));
  run.vertices();
  run.edges();
  run.root_graph_attributes();
  if (structure != nullptr) run.scopes();
  graph.finish_graph();
}

}  // namespace read_graphviz_detail

namespace detail {
namespace graph {

// The whole text is parsed before the caller's graph hears of it, so a text
// with an error anywhere leaves the graph as it was. A graph that takes the
// structure of the text says so by its type, asked once here.
bool read_graphviz_new(const std::string& text, mutate_graph* graph) {
  const bool directed = graph->is_directed_graph();
  read_graphviz_detail::parsed_graph parsed;
  auto* const structure = dynamic_cast<dot_structure_builder*>(graph);
  parsed.structure_wanted = structure != nullptr;
  read_graphviz_detail::parse_dot_text(text, parsed, directed);
  read_graphviz_detail::build_target_graph(parsed, *graph, structure);
  return true;
}

}  // namespace graph
}  // namespace detail
}  // namespace ostrel
