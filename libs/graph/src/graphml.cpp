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
// graph and every error are those the tree would give.
// Tested by tests/graphml/read_graphml_test.cpp.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphml_document.hpp"
#include "graphml_id_table.hpp"
#include "graphml_outline.hpp"
#include "graphml_peek.hpp"
#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/graph/graphml.hpp"
#include "ostrel/property_tree/detail/xml_parser_read_dom.hpp"
#include "prefetch.hpp"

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
    graphml_outline outline(text.data());
    xml::detail::check_text(text, outline, std::string());
    text_ = text.data();
    text_size_ = text.size();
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
      if (!to_key_domain(for_text, domain))
        throw_wrapped(parse_error("Attribute for is not valid: " + std::string(for_text)),
                      OSTREL_THROW_SITE("run", graphml_file_text));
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
      const key_declaration& key = declaration_of(required_attribute(data, "key"));
      element_text(data, value_);
      builder_.put_graph_property(key.name, value_, key.type);
    });
  }

  void read_vertices(const graphml_outline& outline, std::size_t graph) {
    prefetcher ahead(*this, outline, graph, outline_kind::node);
    for_each_child(outline, graph, outline_kind::node, [&](std::size_t entry) {
      ahead.step();
      const dom_node& node = element(outline, entry);
      const any& vertex = descriptors_[ensure_vertex(required_attribute(node, "id"))];
      for (const dom_node* data = first_element(node, "data"); data; data = next_element(*data, "data")) {
        const key_declaration& key = declaration_of(required_attribute(*data, "key"));
        element_text(*data, value_);
        builder_.put_vertex_property(key.name, vertex, value_, key.type);
      }
    });
  }

  void read_edges(const graphml_outline& outline, std::size_t graph) {
    const bool default_directed =
        required_attribute(element(outline, graph, true), "edgedefault") == "directed";
    prefetcher ahead(*this, outline, graph, outline_kind::edge);
    for_each_child(outline, graph, outline_kind::edge, [&](std::size_t entry) {
      ahead.step();
      const dom_node& edge = element(outline, entry);
      const std::string_view source = required_attribute(edge, "source");
      const std::string_view target = required_attribute(edge, "target");
      const std::string_view flag = attribute_or_empty(edge, "directed");
      const bool directed = flag.empty() ? default_directed : flag == "true";
      if (directed != builder_.is_directed_graph()) {
        if (directed) throw_wrapped(directed_graph_error(), OSTREL_THROW_SITE("run", graphml_file_text));
        throw_wrapped(undirected_graph_error(), OSTREL_THROW_SITE("run", graphml_file_text));
      }
      handle_edge(source, target);
      for (const dom_node* data = first_element(edge, "data"); data; data = next_element(*data, "data")) {
        const key_declaration& key = declaration_of(required_attribute(*data, "key"));
        element_text(*data, value_);
        builder_.put_edge_property(key.name, last_edge_, value_, key.type);
      }
    });
  }

  // The children of one kind of a graph some way ahead of the one being
  // read. A table small enough to stay in the cache gains nothing from a
  // look ahead, so then it yields no entry.
  class lookahead {
   public:
    static constexpr std::size_t none = ~std::size_t(0);

    lookahead(const graphml_outline& outline, std::size_t graph, outline_kind kind, bool wanted, int distance)
        : outline_(outline),
          kind_(kind),
          entry_(graphml_outline::first_inside(graph)),
          end_(wanted ? outline.end_of_graph(graph) : entry_) {
      for (int i = 0; i < distance; ++i) next();
    }

    // The next entry of the kind ahead, or `none` once there is none.
    std::size_t next() noexcept {
      while (entry_ < end_ && outline_.kind(entry_) != kind_) entry_ = outline_.next(entry_);
      if (entry_ >= end_) return none;
      const std::size_t found = entry_;
      entry_ = outline_.next(entry_);
      return found;
    }

   private:
    const graphml_outline& outline_;
    const outline_kind kind_;
    std::size_t entry_;
    const std::size_t end_;
  };

  // Past a few tens of thousands of vertices neither the text nor the
  // vertex table stays in the cache, and nearly every element would wait for
  // memory again and again: for its text, for the table slots of its ids,
  // and, for an edge, for the descriptors of its ends and the holders they
  // point to, which copying a descriptor reads. Each of those fetches needs
  // the one before, so the reader starts them in stages for elements ahead
  // while it reads one: the text some kilobytes ahead and the table slots of
  // the element `distance` entries ahead, whose start tag the text fetch
  // brought in; then, for edges, the descriptors of the element whose slots
  // came in a few steps ago, and the holders of the one whose descriptors did.
  class prefetcher {
   public:
    static constexpr int distance = 12;
    static constexpr std::size_t text_ahead = 4096;

    prefetcher(const graphml_interpreter& reader, const graphml_outline& outline, std::size_t graph,
               outline_kind kind)
        : reader_(reader),
          outline_(outline),
          ahead_(outline, graph, kind, reader.vertices_.footprint() > cached_table_bytes, distance) {}

    // Called as the reader comes to each element of the kind.
    void step() noexcept {
      const std::size_t entry = ahead_.next();
      if (entry == lookahead::none) return;
      prefetch_text(outline_.offset(entry));
      ids_ahead& ids = pending_[pushed_++ % pending_size];
      ids.count = plain_ids(entry, ids.id);
      for (std::size_t i = 0; i < ids.count; ++i)
        ostrel::detail::prefetch(reader_.vertices_.lookup_start(ids.id[i]));
      if (outline_.kind(entry) != outline_kind::edge) return;
      if (pushed_ > descriptor_stage) prefetch_descriptors(pushed_before(descriptor_stage));
      if (pushed_ > holder_stage) prefetch_holders(pushed_before(holder_stage));
    }

   private:
    // A vertex table past this size no longer stays in the cache between
    // the lookups of a graph's elements.
    static constexpr std::size_t cached_table_bytes = std::size_t(1) << 20;
    static constexpr std::size_t line = 64;
    // How many steps after its slots an element's descriptors are fetched,
    // and after them its holders: about the time a fetch from memory takes.
    static constexpr std::size_t descriptor_stage = 4;
    static constexpr std::size_t holder_stage = 8;
    static constexpr std::size_t pending_size = 16;  // a power of two past holder_stage

    // The plain ids of an element ahead, as the first stage found them, and
    // the numbers of their vertices, as the second did.
    struct ids_ahead {
      std::string_view id[2];
      std::size_t count = 0;
      std::size_t number[2] = {unknown, unknown};
    };
    static constexpr std::size_t unknown = ~std::size_t(0);

    // The ids noted `steps` steps before the last.
    ids_ahead& pushed_before(std::size_t steps) noexcept {
      return pending_[(pushed_ - 1 - steps) % pending_size];
    }

    // Prefetches the text from `from` to `text_ahead` bytes past it, save
    // what an earlier step did; the elements between are not read, nor
    // fetched, when they are of another kind.
    void prefetch_text(std::size_t from) noexcept {
      const std::size_t end = std::min(from + text_ahead, reader_.text_size_);
      for (text_prefetched_ = std::max(text_prefetched_, from); text_prefetched_ < end; text_prefetched_ += line)
        ostrel::detail::prefetch(reader_.text_ + text_prefetched_);
    }

    // The ids' slots are in the cache by now; a vertex not made yet has no
    // descriptor to fetch.
    void prefetch_descriptors(ids_ahead& ids) const noexcept {
      for (std::size_t i = 0; i < ids.count; ++i) {
        const std::size_t* number = reader_.vertices_.find(ids.id[i]);
        ids.number[i] = number ? *number : unknown;
        if (number) ostrel::detail::prefetch(&reader_.descriptors_[*number]);
      }
    }

    // A descriptor is the pointer to its holder, so its bytes say where the
    // holder lies; the prefetch only reads them.
    void prefetch_holders(const ids_ahead& ids) const noexcept {
      static_assert(sizeof(any) == sizeof(const void*), "a descriptor is one pointer to its holder");
      for (std::size_t i = 0; i < ids.count; ++i) {
        if (ids.number[i] == unknown) continue;
        const void* holder;
        std::memcpy(&holder, static_cast<const void*>(&reader_.descriptors_[ids.number[i]]), sizeof holder);
        ostrel::detail::prefetch(holder);
      }
    }

    // Sets `ids` to the id of a node entry or the ends of an edge entry
    // that its start tag writes without references, and returns how many.
    std::size_t plain_ids(std::size_t entry, std::string_view (&ids)[2]) const noexcept {
      const bool is_edge = outline_.kind(entry) == outline_kind::edge;
      std::size_t count = 0;
      graphml_detail::peek_plain_attributes(
          reader_.text_ + outline_.offset(entry), [&](std::string_view name, std::string_view value) {
            if ((is_edge ? name == "source" || name == "target" : name == "id") && count < 2)
              ids[count++] = value;
          });
      return count;
    }

    const graphml_interpreter& reader_;
    const graphml_outline& outline_;
    lookahead ahead_;
    std::size_t text_prefetched_ = 0;  // offset up to which the text was prefetched
    ids_ahead pending_[pending_size];  // the ids of the last elements ahead, by step
    std::size_t pushed_ = 0;           // steps that found an element ahead
  };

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

  void handle_edge(std::string_view source_id, std::string_view target_id) {
    const std::size_t source = ensure_vertex(source_id);
    const std::size_t target = ensure_vertex(target_id);
    std::pair<any, bool> made = builder_.create_edge(descriptors_[source], descriptors_[target]);
    if (!made.second)
      throw_wrapped(bad_parallel_edge(std::string(source_id), std::string(target_id)),
                    OSTREL_THROW_SITE("handle_edge", graphml_file_text));
    last_edge_ = std::move(made.first);
    for (const key_default& d : edge_defaults_)
      builder_.put_edge_property(*d.name, last_edge_, *d.text, *d.type);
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
