// The GraphML reader: read_graphml and graphml_interpreter, which builds the
// caller's graph through mutate_graph. It reads the stream as read_xml_internal
// does and checks the whole text with the XML parser in the mode of the options
// drop_comments | condense_whitespace, so that an XML error anywhere is
// reported before any call reaches the caller's graph. That check builds no
// tree: it only notes where the elements to interpret are (graphml_outline.hpp).
// The interpreter then parses those elements one at a time, in place, into a
// document it clears for each, and reads them as the property tree made from
// the whole document would give them: a tree (or a document tree) of the
// whole text would cost several times its size. The calls into the caller's
// graph and every error are those the tree would give; an error about an
// element also carries where that element starts (element_position), its line
// counted from the line feeds the outline marked before any parse in place.
// Tested by tests/graphml/read_graphml_test.cpp.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphml_document.hpp"
#include "graphml_id_table.hpp"
#include "graphml_outline.hpp"
#include "graphml_prefetcher.hpp"
#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/graph/graphml.hpp"
#include "ostrel/property_tree/detail/xml_parser_read_dom.hpp"

namespace ostrel {
namespace {

using graphml_detail::attribute_or_empty;
using graphml_detail::dom_node;
using graphml_detail::element_text;
using graphml_detail::find_attribute;
using graphml_detail::first_element;
using graphml_detail::graphml_outline;
using graphml_detail::next_element;
using graphml_detail::outline_kind;
using graphml_detail::required_attribute;

constexpr const char graphml_file_text[] = "libs/graph/src/graphml";
constexpr unsigned long long all_graphs = ~0ULL;

enum class key_domain {
  for_graph,      // "graph"
  for_node,       // "node"
  for_edge,       // "edge"
  for_hyperedge,  // "hyperedge"
  for_port,       // "port"
  for_endpoint,   // "endpoint"
  for_all,        // "all", and a key without a for attribute
  for_graphml,    // "graphml"
};

// The domain a `for` text names; false when it names none.
bool to_key_domain(std::string_view text, key_domain& domain) {
  static constexpr std::pair<const char*, key_domain> names[] = {
      {"graph", key_domain::for_graph}, {"node", key_domain::for_node},
      {"edge", key_domain::for_edge},   {"hyperedge", key_domain::for_hyperedge},
      {"port", key_domain::for_port},   {"endpoint", key_domain::for_endpoint},
      {"all", key_domain::for_all},     {"graphml", key_domain::for_graphml}};
  for (const auto& name : names) {
    if (text == name.first) {
      domain = name.second;
      return true;
    }
  }
  return false;
}

// What the last declaration of a key id said.
struct key_declaration {
  key_domain domain = key_domain::for_all;
  std::string name;  // attr.name
  std::string type;  // attr.type
};

// A default delivered to every new vertex or edge (or to the graph), in key id order.
struct key_default {
  const std::string* name;
  const std::string* text;
  const std::string* type;
};

class graphml_interpreter {
 public:
  explicit graphml_interpreter(mutate_graph& builder) : builder_(builder) {}

  void run(std::istream& in, unsigned long long desired_idx) {
    namespace xml = property_tree::xml_parser;
    // Every id table points into the text, so it lives to the end.
    property_tree::detail::text_bytes text = xml::detail::read_stream_text(in, std::string());
    graphml_outline outline(text.data(), text.size());
    xml::detail::check_text(text, outline, std::string());
    outline.mark_line_feeds_to_end(text.size());
    text_ = text.data();
    text_size_ = text.size();
    locator_ = graphml_detail::element_locator(text_, outline);
    interpret(outline, desired_idx);
  }

 private:
  using dom_document = property_tree::detail::xml_dom::dom_document;

  void interpret(const graphml_outline& outline, unsigned long long desired_idx) {
    if (!outline.has_root())
      property_tree::detail::throw_no_such_node(property_tree::ptree::path_type("graphml"));
    read_keys(outline);
    sort_defaults();
    for (const key_default& d : graph_defaults_) builder_.put_graph_property(*d.name, *d.text, *d.type);
    std::vector<std::size_t> graphs;
    collect_graphs(outline, desired_idx, graphs);
    const std::size_t nodes = count_nodes(outline, graphs);
    vertices_.reserve(nodes);
    descriptors_.reserve(nodes);
    for (const std::size_t graph : graphs) read_vertices(outline, graph);
    for (const std::size_t graph : graphs) read_edges(outline, graph);
  }

  // The element of an outline entry, parsed in place; it stays valid until
  // the next one is parsed. Every entry is parsed at most once, as parsing
  // rewrites it; a graph's start tag and its children are distinct entries.
  const dom_node& element(const graphml_outline& outline, std::size_t entry, bool start_tag_only = false) {
    return document_->parse_element<property_tree::detail::xml_dom::condense_text>(
        text_ + outline.offset(entry), start_tag_only);
  }

  void read_keys(const graphml_outline& outline) {
    for (std::size_t entry = 0; entry < outline.size(); entry = outline.next(entry)) {
      if (outline.kind(entry) != outline_kind::key) continue;
      const dom_node& key = element(outline, entry);
      const std::string_view id = attribute_or_empty(key, "id");
      const auto* for_attribute = find_attribute(key, "for");
      const std::string_view for_text = for_attribute ? graphml_detail::value_of(*for_attribute) : "all";
      key_domain domain;
      if (!to_key_domain(for_text, domain)) throw_bad_for(key, for_text);
      key_declaration* declared = keys_.find(id);
      if (!declared) declared = &keys_.insert(id, key_declaration());
      declared->domain = domain;
      declared->name = attribute_or_empty(key, "attr.name");
      declared->type = attribute_or_empty(key, "attr.type");
      if (const dom_node* default_element = first_element(key, "default"))
        element_text(*default_element, key_defaults_[std::string(id)]);
    }
  }

  // Splits the defaults by the domain of their key, in key id order; runs once
  // every key is read, so the pointers into the key table stay valid.
  void sort_defaults() {
    for (const auto& entry : key_defaults_) {
      const key_declaration& key = *keys_.find(entry.first);
      const key_default d{&key.name, &entry.second, &key.type};
      if (key.domain == key_domain::for_graph) graph_defaults_.push_back(d);
      if (key.domain == key_domain::for_node) node_defaults_.push_back(d);
      if (key.domain == key_domain::for_edge) edge_defaults_.push_back(d);
    }
  }

  // Appends to `list` the top-level graphs that desired_idx selects, each
  // followed by the graphs nested in it, depth first in document order (which
  // is the order of their entries inside it), and delivers the data of the
  // first selected graph.
  void collect_graphs(const graphml_outline& outline, unsigned long long desired_idx,
                      std::vector<std::size_t>& list) {
    unsigned long long counter = 0;
    bool is_root = true;
    for (std::size_t graph = 0; graph < outline.size(); graph = outline.next(graph)) {
      if (outline.kind(graph) != outline_kind::graph) continue;
      if (counter == desired_idx || desired_idx == all_graphs) {
        list.push_back(graph);
        if (is_root) deliver_graph_data(outline, graph);
        for (std::size_t inner = graphml_outline::first_inside(graph); inner < outline.end_of_graph(graph);
             ++inner)
          if (outline.kind(inner) == outline_kind::graph) list.push_back(inner);
        if (desired_idx != all_graphs) return;
        is_root = false;
      }
      ++counter;
    }
  }

  // Calls `read` with each child of `graph` of this kind, in document order.
  template <class Read>
  static void for_each_child(const graphml_outline& outline, std::size_t graph, outline_kind kind,
                             Read read) {
    const std::size_t end = outline.end_of_graph(graph);
    for (std::size_t entry = graphml_outline::first_inside(graph); entry < end; entry = outline.next(entry))
      if (outline.kind(entry) == kind) read(entry);
  }

  // The node elements of the graphs to read: about the number of vertices,
  // which edges to undeclared nodes can only raise.
  static std::size_t count_nodes(const graphml_outline& outline, const std::vector<std::size_t>& graphs) {
    std::size_t nodes = 0;
    for (const std::size_t graph : graphs)
      for_each_child(outline, graph, outline_kind::node, [&](std::size_t) { ++nodes; });
    return nodes;
  }

  void deliver_graph_data(const graphml_outline& outline, std::size_t graph) {
    for_each_child(outline, graph, outline_kind::data, [&](std::size_t entry) {
      const dom_node& data = element(outline, entry);
      const key_declaration& key = declaration_of(required_attribute(data, "key", locator_));
      element_text(data, value_);
      builder_.put_graph_property(key.name, value_, key.type);
    });
  }

  void read_vertices(const graphml_outline& outline, std::size_t graph) {
    graphml_detail::prefetcher ahead(reading_state(), outline, graph, outline_kind::node);
    for_each_child(outline, graph, outline_kind::node, [&](std::size_t entry) {
      ahead.step();
      const dom_node& node = element(outline, entry);
      const any& vertex = descriptors_[ensure_vertex(required_attribute(node, "id", locator_))];
      for (const dom_node* data = first_element(node, "data"); data; data = next_element(*data, "data")) {
        const key_declaration& key = declaration_of(required_attribute(*data, "key", locator_));
        element_text(*data, value_);
        builder_.put_vertex_property(key.name, vertex, value_, key.type);
      }
    });
  }

  void read_edges(const graphml_outline& outline, std::size_t graph) {
    const bool default_directed =
        required_attribute(element(outline, graph, true), "edgedefault", locator_) == "directed";
    graphml_detail::prefetcher ahead(reading_state(), outline, graph, outline_kind::edge);
    for_each_child(outline, graph, outline_kind::edge, [&](std::size_t entry) {
      ahead.step();
      const dom_node& edge = element(outline, entry);
      const std::string_view source = required_attribute(edge, "source", locator_);
      const std::string_view target = required_attribute(edge, "target", locator_);
      const std::string_view flag = attribute_or_empty(edge, "directed");
      const bool directed = flag.empty() ? default_directed : flag == "true";
      if (directed != builder_.is_directed_graph()) throw_directedness_error(directed, edge);
      handle_edge(edge, source, target);
      for (const dom_node* data = first_element(edge, "data"); data; data = next_element(*data, "data")) {
        const key_declaration& key = declaration_of(required_attribute(*data, "key", locator_));
        element_text(*data, value_);
        builder_.put_edge_property(key.name, last_edge_, value_, key.type);
      }
    });
  }

  // What the look-ahead reads: the text and the tables as they stand.
  graphml_detail::prefetch_sources reading_state() const noexcept {
    return {text_, text_size_, vertices_, descriptors_};
  }

  // The number of the vertex with this GraphML id, created (with the node
  // defaults) the first time the id is seen.
  std::size_t ensure_vertex(std::string_view id) {
    if (const std::size_t* known = vertices_.find(id)) return *known;
    const std::size_t number = descriptors_.size();
    descriptors_.push_back(builder_.create_vertex());
    vertices_.insert(id, std::size_t(number));
    for (const key_default& d : node_defaults_)
      builder_.put_vertex_property(*d.name, descriptors_[number], *d.text, *d.type);
    return number;
  }

  void handle_edge(const dom_node& edge, std::string_view source_id, std::string_view target_id) {
    const std::size_t source = ensure_vertex(source_id);
    const std::size_t target = ensure_vertex(target_id);
    std::pair<any, bool> made = builder_.create_edge(descriptors_[source], descriptors_[target]);
    if (!made.second) {
      const std::uint64_t offset = locator_.offset(edge);
      throw_wrapped(
          bad_parallel_edge(std::string(source_id), std::string(target_id), offset, locator_.line(offset)),
          OSTREL_THROW_SITE("handle_edge", graphml_file_text));
    }
    last_edge_ = std::move(made.first);
    for (const key_default& d : edge_defaults_)
      builder_.put_edge_property(*d.name, last_edge_, *d.text, *d.type);
  }

  [[noreturn]] void throw_bad_for(const dom_node& key, std::string_view for_text) const {
    const std::uint64_t offset = locator_.offset(key);
    throw_wrapped(
        parse_error("Attribute for is not valid: " + std::string(for_text), offset, locator_.line(offset)),
        OSTREL_THROW_SITE("run", graphml_file_text));
  }

  [[noreturn]] void throw_directedness_error(bool directed, const dom_node& edge) const {
    const std::uint64_t offset = locator_.offset(edge);
    const std::uint64_t line = locator_.line(offset);
    if (directed)
      throw_wrapped(directed_graph_error(offset, line), OSTREL_THROW_SITE("run", graphml_file_text));
    throw_wrapped(undirected_graph_error(offset, line), OSTREL_THROW_SITE("run", graphml_file_text));
  }

  // A key that was never declared has an empty name and type.
  const key_declaration& declaration_of(std::string_view id) {
    static const key_declaration undeclared;
    const key_declaration* declared = keys_.find(id);
    return declared ? *declared : undeclared;
  }

  mutate_graph& builder_;  // the caller's graph
  char* text_ = nullptr;   // the checked text; its entries are parsed in place
  std::size_t text_size_ = 0;
  graphml_detail::element_locator locator_;  // where the elements of text_ start, for errors
  std::unique_ptr<dom_document> document_ = dom_document::create();  // holds the entry parsed last
  graphml_detail::id_table<key_declaration> keys_;                   // the last declaration of each key id
  std::map<std::string, std::string> key_defaults_;  // by key id, in byte order: the text of each default
  std::vector<key_default> graph_defaults_, node_defaults_, edge_defaults_;  // key_defaults_ split by domain
  graphml_detail::id_table<std::size_t> vertices_;  // number of each vertex, by GraphML node id
  // The descriptor of each vertex by number, in the order they were made: so
  // that they are destroyed in the order the builder allocated them, which a
  // large graph's heap frees far faster than the table's scattered order.
  std::vector<any> descriptors_;
  any last_edge_;      // descriptor of the edge made last: the only one the reader hands back again
  std::string value_;  // the text of the data element being delivered, kept to spare an allocation each
};

}  // namespace

void read_graphml(std::istream& in, mutate_graph& g, unsigned long long desired_idx) {
  graphml_interpreter(g).run(in, desired_idx);
}

}  // namespace ostrel
