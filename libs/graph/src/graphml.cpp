// The GraphML reader: read_graphml and graphml_interpreter, which walks the
// parsed document and builds the caller's graph through mutate_graph. It
// reads the stream and parses it exactly as read_xml_internal does (options
// drop_comments | condense_whitespace), then interprets the document itself
// instead of a property tree made from it: that tree would be built only to
// be walked once, and would cost many times the text's size. The calls into
// the caller's graph and every error are those the tree would give.
// Tested by tests/graphml/read_graphml_test.cpp.
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graphml_document.hpp"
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
using graphml_detail::next_element;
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
      {"graph", key_domain::for_graph},         {"node", key_domain::for_node},
      {"edge", key_domain::for_edge},           {"hyperedge", key_domain::for_hyperedge},
      {"port", key_domain::for_port},           {"endpoint", key_domain::for_endpoint},
      {"all", key_domain::for_all},             {"graphml", key_domain::for_graphml}};
  for (const auto& name : names) {
    if (text == name.first) {
      domain = name.second;
      return true;
    }
  }
  return false;
}

class graphml_interpreter {
 public:
  explicit graphml_interpreter(mutate_graph& builder) : builder_(builder) {}

  void run(std::istream& in, unsigned long long desired_idx) {
    namespace xml = property_tree::xml_parser;
    auto document = property_tree::detail::xml_dom::dom_document::create();
    {
      property_tree::detail::xml_text text = xml::detail::read_text(in, std::string());
      // The document points into the text, so the text stays; its line index
      // is needed only for a parse error.
      xml::detail::parse_text(*document, text, xml::drop_comments | xml::condense_whitespace, std::string());
      text.lines.release();
      interpret(*document, desired_idx);
    }
  }

 private:
  // Values of the ordered maps are looked up by the text of an attribute.
  template <class Value>
  using by_id = std::map<std::string, Value, std::less<>>;

  void interpret(const dom_node& document, unsigned long long desired_idx) {
    const dom_node* root = first_element(document, "graphml");
    if (!root) property_tree::detail::throw_no_such_node(property_tree::ptree::path_type("graphml"));
    read_keys(*root);
    deliver_graph_defaults();
    std::vector<const dom_node*> graphs;
    collect_graphs(*root, desired_idx, true, graphs);
    for (const dom_node* graph : graphs) read_vertices(*graph);
    for (const dom_node* graph : graphs) read_edges(*graph);
  }

  void read_keys(const dom_node& root) {
    for (const dom_node* key = first_element(root, "key"); key; key = next_element(*key, "key")) {
      const std::string id(attribute_or_empty(*key, "id"));
      const auto* for_attribute = find_attribute(*key, "for");
      const std::string_view for_text = for_attribute ? graphml_detail::value_of(*for_attribute) : "all";
      key_domain domain;
      if (!to_key_domain(for_text, domain))
        throw_wrapped(parse_error("Attribute for is not valid: " + std::string(for_text)),
                      OSTREL_THROW_SITE("run", graphml_file_text));
      key_domains_[id] = domain;
      key_names_[id] = attribute_or_empty(*key, "attr.name");
      key_types_[id] = attribute_or_empty(*key, "attr.type");
      if (const dom_node* default_element = first_element(*key, "default"))
        element_text(*default_element, key_defaults_[id]);
    }
  }

  void deliver_graph_defaults() {
    for (const auto& entry : key_defaults_)
      if (key_domains_[entry.first] == key_domain::for_graph)
        builder_.put_graph_property(key_names_[entry.first], entry.second, key_types_[entry.first]);
  }

  // Appends to `list` the graphs of `tree` that desired_idx selects, each
  // followed by the graphs nested directly in it (depth first), and delivers
  // the data of the first selected top-level graph.
  void collect_graphs(const dom_node& tree, unsigned long long desired_idx, bool is_root,
                      std::vector<const dom_node*>& list) {
    unsigned long long counter = 0;
    for (const dom_node* graph = first_element(tree, "graph"); graph; graph = next_element(*graph, "graph")) {
      if (counter == desired_idx || desired_idx == all_graphs) {
        list.push_back(graph);
        if (is_root) deliver_graph_data(*graph);
        collect_nested_graphs(*graph, list);
        if (desired_idx != all_graphs) return;
        is_root = false;
      }
      ++counter;
    }
  }

  // The graphs nested in `top`, in the order a depth-first walk in document
  // order meets them; kept on a heap stack so that nesting costs no native stack.
  static void collect_nested_graphs(const dom_node& top, std::vector<const dom_node*>& list) {
    std::vector<const dom_node*> pending;
    push_graph_children_reversed(top, pending);
    while (!pending.empty()) {
      const dom_node* graph = pending.back();
      pending.pop_back();
      list.push_back(graph);
      push_graph_children_reversed(*graph, pending);
    }
  }

  static void push_graph_children_reversed(const dom_node& parent, std::vector<const dom_node*>& pending) {
    for (const dom_node* child = parent.last_child(); child; child = child->previous_sibling())
      if (graphml_detail::is_element(*child, "graph")) pending.push_back(child);
  }

  void deliver_graph_data(const dom_node& graph) {
    for (const dom_node* data = first_element(graph, "data"); data; data = next_element(*data, "data")) {
      const std::string_view key = required_attribute(*data, "key");
      element_text(*data, value_);
      builder_.put_graph_property(name_of_key(key), value_, type_of_key(key));
    }
  }

  void read_vertices(const dom_node& graph) {
    for (const dom_node* node = first_element(graph, "node"); node; node = next_element(*node, "node")) {
      const any& vertex = ensure_vertex(required_attribute(*node, "id"));
      for (const dom_node* data = first_element(*node, "data"); data; data = next_element(*data, "data")) {
        const std::string_view key = required_attribute(*data, "key");
        element_text(*data, value_);
        builder_.put_vertex_property(name_of_key(key), vertex, value_, type_of_key(key));
      }
    }
  }

  void read_edges(const dom_node& graph) {
    const bool default_directed = required_attribute(graph, "edgedefault") == "directed";
    for (const dom_node* edge = first_element(graph, "edge"); edge; edge = next_element(*edge, "edge")) {
      const std::string_view source = required_attribute(*edge, "source");
      const std::string_view target = required_attribute(*edge, "target");
      const std::string_view flag = attribute_or_empty(*edge, "directed");
      const bool directed = flag.empty() ? default_directed : flag == "true";
      if (directed != builder_.is_directed_graph()) {
        if (directed) throw_wrapped(directed_graph_error(), OSTREL_THROW_SITE("run", graphml_file_text));
        throw_wrapped(undirected_graph_error(), OSTREL_THROW_SITE("run", graphml_file_text));
      }
      handle_edge(source, target);
      for (const dom_node* data = first_element(*edge, "data"); data; data = next_element(*data, "data")) {
        const std::string_view key = required_attribute(*data, "key");
        element_text(*data, value_);
        builder_.put_edge_property(name_of_key(key), last_edge_, value_, type_of_key(key));
      }
    }
  }

  // The descriptor of the vertex with this GraphML id, created (with the node
  // defaults) the first time the id is seen.
  const any& ensure_vertex(std::string_view id) {
    id_.assign(id.data(), id.size());
    auto found = vertices_.find(id_);
    if (found != vertices_.end()) return found->second;
    const any& vertex = vertices_.emplace(id_, builder_.create_vertex()).first->second;
    for (const auto& entry : key_defaults_)
      if (key_domains_[entry.first] == key_domain::for_node)
        builder_.put_vertex_property(key_names_[entry.first], vertex, entry.second, key_types_[entry.first]);
    return vertex;
  }

  void handle_edge(std::string_view source_id, std::string_view target_id) {
    const any& source = ensure_vertex(source_id);
    const any& target = ensure_vertex(target_id);
    std::pair<any, bool> made = builder_.create_edge(source, target);
    if (!made.second)
      throw_wrapped(bad_parallel_edge(std::string(source_id), std::string(target_id)),
                    OSTREL_THROW_SITE("handle_edge", graphml_file_text));
    last_edge_ = std::move(made.first);
    for (const auto& entry : key_defaults_)
      if (key_domains_[entry.first] == key_domain::for_edge)
        builder_.put_edge_property(key_names_[entry.first], last_edge_, entry.second, key_types_[entry.first]);
  }

  // A key that was never declared has an empty name and type.
  const std::string& name_of_key(std::string_view key) const { return text_of(key_names_, key); }
  const std::string& type_of_key(std::string_view key) const { return text_of(key_types_, key); }
  static const std::string& text_of(const by_id<std::string>& table, std::string_view key) {
    static const std::string nothing;
    const auto found = table.find(key);
    return found == table.end() ? nothing : found->second;
  }

  mutate_graph& builder_;                 // the caller's graph
  by_id<key_domain> key_domains_;         // domain of each declared key
  by_id<std::string> key_names_;          // attr.name of each declared key
  by_id<std::string> key_types_;          // attr.type of each declared key
  by_id<std::string> key_defaults_;       // text of the default, for keys that have one
  std::unordered_map<std::string, any> vertices_;  // descriptor of each vertex, by GraphML node id
  any last_edge_;     // descriptor of the edge made last: the only one the reader hands back again
  std::string id_;    // the id being looked up, kept to spare an allocation per lookup
  std::string value_; // the text of the data element being delivered, likewise
};

}  // namespace

void read_graphml(std::istream& in, mutate_graph& g, unsigned long long desired_idx) {
  graphml_interpreter(g).run(in, desired_idx);
}

}  // namespace ostrel
