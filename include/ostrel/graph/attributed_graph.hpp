// attributed_graph: a ready-made in-memory graph that implements both builder
// interfaces, so that a caller who only wants the vertices, the edges and their
// attributes need not write a mutate_graph; and the functions that read a DOT
// text or file, or a GraphML stream or file, into one.
//
// Header-only: it adds nothing to the library's exported symbols, and of the
// library it calls only the two entry points; what the GraphML read takes
// from the document itself (detail/graphml_extras.hpp) is parsed with the XML
// parser's class template, instantiated in the caller's code. Tested by
// tests/attributed_graph/.
//
// Adopting the input's directedness (read_options::adopt_directedness). Both
// readers check directedness against the graph and throw directed_graph_error
// or undirected_graph_error on a mismatch. The read functions then read the
// input again into a fresh graph of the other kind, but only when the error
// came before any edge reached the graph:
//  - DOT: the header keyword is checked before anything is built, so the retry
//    is always exact: the graph takes the kind the header names.
//  - GraphML: the read functions first try the kind of the first selected
//    graph's edgedefault (read from the document itself, as are the node and
//    edge ids, see detail/graphml_layout.hpp), so that a graph without edges
//    gets that kind too. Then the first edge decides. The vertex pass does
//    not depend on directedness, so a retry after a mismatch on the first
//    edge rebuilds the same vertices and then every edge: exact. A document
//    that mixes directed and undirected edges fails on the retry (or, when
//    the first edges agreed with the kind tried first, on the first read)
//    with the error of the edge that disagrees; nothing is guessed.
#ifndef OSTREL_GRAPH_ATTRIBUTED_GRAPH_HPP
#define OSTREL_GRAPH_ATTRIBUTED_GRAPH_HPP

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <fstream>
#include <ios>
#include <istream>
#include <iterator>
#include <memory>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ostrel/any.hpp"
#include "ostrel/exception/wrapexcept.hpp"
#include "ostrel/graph/detail/dot_structure.hpp"
#include "ostrel/graph/detail/graphml_extras.hpp"
#include "ostrel/graph/detail/keyed_hash.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/graph/graphml.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "ostrel/property_tree/ptree_error.hpp"

namespace ostrel {

// The kinds of value that a GraphML attr.type declares.
enum class value_kind {
  string,   // "string", and every other type, the empty one included
  boolean,  // "boolean"
  integer,  // "int" and "long"
  real,     // "float" and "double"
};

inline value_kind declared_kind(const std::string& type) {
  if (type == "boolean") return value_kind::boolean;
  if (type == "int" || type == "long") return value_kind::integer;
  if (type == "float" || type == "double") return value_kind::real;
  return value_kind::string;
}

// A value as its declared kind. A text that does not parse as that kind has
// kind string and parsed false; only the member of its kind is meaningful.
struct typed_value {
  value_kind kind = value_kind::string;
  bool parsed = true;
  bool boolean = false;
  long long integer = 0;
  double real = 0;
};

namespace attributed_graph_detail {

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline std::string trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && is_blank(text[begin])) ++begin;
  while (end > begin && is_blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

inline std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The end of the run of decimal digits at text[from].
inline std::size_t digits_end(const std::string& text, std::size_t from) {
  while (from < text.size() && text[from] >= '0' && text[from] <= '9') ++from;
  return from;
}

inline std::size_t sign_length(const std::string& text) {
  return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// An optional sign, then digits with an optional point and digits (a digit
// on at least one side), then an optional exponent; or inf, infinity or nan.
inline bool is_real_syntax(const std::string& text) {
  std::size_t i = sign_length(text);
  const std::string word = lowered(text.substr(i));
  if (word == "inf" || word == "infinity" || word == "nan") return true;
  const std::size_t integer_end = digits_end(text, i);
  std::size_t digits = integer_end - i;
  i = integer_end;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction_end = digits_end(text, i + 1);
    digits += fraction_end - (i + 1);
    i = fraction_end;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent_end = digits_end(text, i);
    if (exponent_end == i) return false;
    i = exponent_end;
  }
  return i == text.size();
}

// from_chars over the whole text, a leading plus sign aside.
template <class Number>
bool parse_number(const std::string& text, Number& value) {
  const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(begin, end, value);
  return result.ec == std::errc() && result.ptr == end;
}

inline bool parse_integer(const std::string& text, long long& value) {
  const std::size_t sign = sign_length(text);
  return digits_end(text, sign) == text.size() && text.size() > sign && parse_number(text, value);
}

inline bool parse_real(const std::string& text, double& value) {
  return is_real_syntax(text) && parse_number(text, value);
}

inline bool parse_boolean(const std::string& text, bool& value) {
  const std::string word = lowered(text);
  if (word == "true" || word == "1") value = true;
  else if (word == "false" || word == "0") value = false;
  else return false;
  return true;
}

}  // namespace attributed_graph_detail

// The value of a text read as a kind: the text without the XML white space
// around it; booleans "true", "false", "1" and "0" in any letter case;
// integers as an optional sign and decimal digits within long long; reals as
// decimal numerals with an optional exponent, or inf, infinity or nan in any
// letter case, within double.
inline typed_value typed_value_of(const std::string& text, value_kind kind) {
  namespace d = attributed_graph_detail;
  typed_value v;
  if (kind == value_kind::string) return v;
  const std::string word = d::trimmed(text);
  bool ok = false;
  if (kind == value_kind::boolean) ok = d::parse_boolean(word, v.boolean);
  else if (kind == value_kind::integer) ok = d::parse_integer(word, v.integer);
  else ok = d::parse_real(word, v.real);
  v.kind = ok ? kind : value_kind::string;
  v.parsed = ok;
  return v;
}

// One attribute of a vertex, an edge or the graph.
struct attribute {
  std::string name;   // DOT attribute name, or the GraphML key's attr.name
  std::string value;  // the text exactly as the reader delivered it
  std::string type;   // the GraphML key's attr.type as written; "string" for DOT attributes

  value_kind declared() const { return declared_kind(type); }
  // The value as its declared kind (see typed_value_of).
  typed_value typed() const { return typed_value_of(value, declared()); }

  friend bool operator==(const attribute& a, const attribute& b) {
    return a.name == b.name && a.value == b.value && a.type == b.type;
  }
  friend bool operator!=(const attribute& a, const attribute& b) { return !(a == b); }
};

// The attributes of one object, in the order their names were first delivered.
// Delivering a name again replaces its value and type in place. Most objects
// carry a handful of attributes and are searched in order; past
// linear_search_limit a list keeps an index by name as well, so that an input
// giving one object thousands of attributes costs linear time, not quadratic.
class attribute_list {
 public:
  using const_iterator = std::vector<attribute>::const_iterator;

  attribute_list() = default;
  attribute_list(const attribute_list& other)
      : items_(other.items_), by_name_(other.by_name_ ? std::make_unique<name_index>(*other.by_name_) : nullptr) {}
  attribute_list(attribute_list&&) noexcept = default;
  attribute_list& operator=(const attribute_list& other) {
    attribute_list copy(other);
    return *this = std::move(copy);
  }
  attribute_list& operator=(attribute_list&&) noexcept = default;
  ~attribute_list() = default;

  void set(const std::string& name, const std::string& value, const std::string& type) {
    const std::size_t at = position_of(name);
    if (at != items_.size()) {
      items_[at].value = value;
      items_[at].type = type;
      return;
    }
    append(attribute{name, value, type});
  }

  // Removes the attribute of that name, when there is one; the others keep their order.
  void erase(const std::string& name) {
    const std::size_t at = position_of(name);
    if (at == items_.size()) return;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    if (by_name_) index_items();
  }

  // The attribute of that name, or null.
  const attribute* find(const std::string& name) const {
    const std::size_t at = position_of(name);
    return at == items_.size() ? nullptr : &items_[at];
  }

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  // The index only speeds up lookups: two lists are equal when their items are.
  friend bool operator==(const attribute_list& a, const attribute_list& b) { return a.items_ == b.items_; }
  friend bool operator!=(const attribute_list& a, const attribute_list& b) { return !(a == b); }

 private:
  using name_index = std::unordered_map<std::string, std::size_t, detail::keyed_string_hash>;

  static constexpr std::size_t linear_search_limit = 16;

  // Where the attribute of that name is; size() when there is none.
  std::size_t position_of(const std::string& name) const {
    if (by_name_) {
      const auto found = by_name_->find(name);
      return found == by_name_->end() ? items_.size() : found->second;
    }
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].name == name) return i;
    return items_.size();
  }

  // Adds an attribute of a new name; on failure the list is as it was.
  void append(attribute&& a) {
    if (!by_name_ && items_.size() < linear_search_limit) {
      items_.push_back(std::move(a));
      return;
    }
    if (!by_name_) index_items();
    const auto indexed = by_name_->emplace(a.name, items_.size()).first;
    try {
      items_.push_back(std::move(a));
    } catch (...) {
      by_name_->erase(indexed);
      throw;
    }
  }

  void index_items() {
    auto index = std::make_unique<name_index>();
    for (std::size_t i = 0; i < items_.size(); ++i) index->emplace(items_[i].name, i);
    by_name_ = std::move(index);
  }

  std::vector<attribute> items_;         // in order of first delivery
  std::unique_ptr<name_index> by_name_;  // name to position; null while the list is short, so short lists stay small
};

struct attributed_vertex {
  std::string name;  // the DOT node name, or the GraphML node id
  attribute_list attributes;

  friend bool operator==(const attributed_vertex& a, const attributed_vertex& b) {
    return a.name == b.name && a.attributes == b.attributes;
  }
  friend bool operator!=(const attributed_vertex& a, const attributed_vertex& b) { return !(a == b); }
};

using port = detail::graph::dot_port;

struct attributed_edge {
  std::size_t source;  // index into attributed_graph::vertices()
  std::size_t target;  // index into attributed_graph::vertices()
  std::string id;      // the GraphML edge id; empty when it has none, and for DOT
  attribute_list attributes;
  port source_port;  // DOT ports, or GraphML sourceport and targetport; empty when none
  port target_port;

  friend bool operator==(const attributed_edge& a, const attributed_edge& b) {
    return a.source == b.source && a.target == b.target && a.id == b.id && a.attributes == b.attributes &&
           a.source_port == b.source_port && a.target_port == b.target_port;
  }
  friend bool operator!=(const attributed_edge& a, const attributed_edge& b) { return !(a == b); }
};

// A subgraph of a DOT graph: its graph attributes, the vertices its own
// statements name (edge ends included) and the subgraphs its statements
// name or that were first opened in it.
struct subgraph {
  std::string name;  // as written; empty for an anonymous one
  attribute_list attributes;
  std::vector<std::size_t> vertices;   // indices into attributed_graph::vertices(), ascending
  std::vector<std::size_t> subgraphs;  // indices into graph_structure::subgraphs, ascending; every
                                       // subgraph is reached from root_subgraphs

  // A subgraph that Graphviz draws as a box: its name starts with "cluster".
  bool is_cluster() const { return name.compare(0, 7, "cluster") == 0; }

  friend bool operator==(const subgraph& a, const subgraph& b) {
    return a.name == b.name && a.attributes == b.attributes && a.vertices == b.vertices &&
           a.subgraphs == b.subgraphs;
  }
  friend bool operator!=(const subgraph& a, const subgraph& b) { return !(a == b); }
};

// What a graph file says beyond vertices, edges and attributes.
struct graph_structure {
  bool strict = false;                      // DOT: the header began with strict
  std::string name;                         // the DOT graph name, or the GraphML graph id; empty when none
  std::vector<subgraph> subgraphs;          // DOT, in the order the text first opened them
  std::vector<std::size_t> root_subgraphs;  // those of the root graph, ascending

  friend bool operator==(const graph_structure& a, const graph_structure& b) {
    return a.strict == b.strict && a.name == b.name && a.subgraphs == b.subgraphs &&
           a.root_subgraphs == b.root_subgraphs;
  }
  friend bool operator!=(const graph_structure& a, const graph_structure& b) { return !(a == b); }
};

// The DOT graph attribute in which write_dot names the GraphML types of the
// attributes, and from which read_dot_text takes them back.
constexpr const char* graphml_types_attribute = "graphml_types";

// The GraphML graph attribute in which write_graphml writes the DOT
// structure (strict, subgraphs) as a DOT text, and from which the GraphML
// read functions take it back.
constexpr const char* dot_structure_attribute = "dot_structure";

// Whether a second edge between the same two vertices is kept or refused.
// In an undirected graph a-b and b-a count as the same pair.
enum class parallel_edges {
  keep,    // every edge is added
  refuse,  // the readers fail with bad_parallel_edge on the repeated edge
};

class attributed_graph final : public mutate_graph,
                               public detail::graph::mutate_graph,
                               public detail::graph::dot_structure_builder {
 public:
  explicit attributed_graph(bool directed = false, parallel_edges parallel = parallel_edges::keep)
      : directed_(directed), parallel_(parallel) {}

  bool directed() const { return directed_; }
  parallel_edges parallel() const { return parallel_; }

  // In the order the reader created them (DOT: by name; GraphML: document order).
  const std::vector<attributed_vertex>& vertices() const { return vertices_; }
  // In the order the reader created them.
  const std::vector<attributed_edge>& edges() const { return edges_; }
  const attribute_list& graph_attributes() const { return graph_attributes_; }
  const graph_structure& structure() const { return structure_; }
  graph_structure& structure() { return structure_; }

  // Adds a vertex and returns its index. A non-empty name that no vertex has
  // yet becomes findable with find_vertex.
  std::size_t add_vertex(const std::string& name = std::string()) {
    const std::size_t v = vertices_.size();
    vertices_.push_back(attributed_vertex{name, attribute_list()});
    if (!name.empty()) by_name_.emplace(name, v);
    return v;
  }

  // Adds an edge between two existing vertices. Returns its index and true, or
  // (edges().size(), false) when the graph refuses parallel edges and already
  // has one between these ends. An index that names no vertex, here and in
  // the setters below, throws std::out_of_range.
  std::pair<std::size_t, bool> add_edge(std::size_t source, std::size_t target) {
    check_index(source, vertices_.size(), "attributed_graph: no such vertex");
    check_index(target, vertices_.size(), "attributed_graph: no such vertex");
    if (parallel_ == parallel_edges::refuse && !pairs_.insert(pair_key(source, target)).second)
      return {edges_.size(), false};
    edges_.push_back(attributed_edge{source, target, std::string(), attribute_list(), port(), port()});
    return {edges_.size() - 1, true};
  }

  // The index of the first vertex given that name, or vertices().size() when none.
  std::size_t find_vertex(const std::string& name) const {
    const auto found = by_name_.find(name);
    return found == by_name_.end() ? vertices_.size() : found->second;
  }

  void set_vertex_name(std::size_t v, const std::string& name) {
    check_index(v, vertices_.size(), "attributed_graph: no such vertex");
    const auto old = by_name_.find(vertices_[v].name);
    if (old != by_name_.end() && old->second == v) by_name_.erase(old);
    vertices_[v].name = name;
    if (!name.empty()) by_name_.emplace(name, v);
  }
  void set_edge_id(std::size_t e, const std::string& id) {
    check_index(e, edges_.size(), "attributed_graph: no such edge");
    edges_[e].id = id;
  }
  void set_edge_ports(std::size_t e, const port& source, const port& target) {
    check_index(e, edges_.size(), "attributed_graph: no such edge");
    edges_[e].source_port = source;
    edges_[e].target_port = target;
  }

  void set_vertex_attribute(std::size_t v, const std::string& name, const std::string& value,
                            const std::string& type) {
    check_index(v, vertices_.size(), "attributed_graph: no such vertex");
    vertices_[v].attributes.set(name, value, type);
  }
  void set_edge_attribute(std::size_t e, const std::string& name, const std::string& value, const std::string& type) {
    check_index(e, edges_.size(), "attributed_graph: no such edge");
    edges_[e].attributes.set(name, value, type);
  }
  void erase_vertex_attribute(std::size_t v, const std::string& name) {
    check_index(v, vertices_.size(), "attributed_graph: no such vertex");
    vertices_[v].attributes.erase(name);
  }
  void erase_edge_attribute(std::size_t e, const std::string& name) {
    check_index(e, edges_.size(), "attributed_graph: no such edge");
    edges_[e].attributes.erase(name);
  }
  void erase_graph_attribute(const std::string& name) { graph_attributes_.erase(name); }
  void set_graph_attribute(const std::string& name, const std::string& value, const std::string& type) {
    graph_attributes_.set(name, value, type);
  }

  // Equal graphs have the same kind, the same vertices and edges in the same
  // order, and the same attributes; the parallel-edge policy is not compared.
  friend bool operator==(const attributed_graph& a, const attributed_graph& b) {
    return a.directed_ == b.directed_ && a.vertices_ == b.vertices_ && a.edges_ == b.edges_ &&
           a.graph_attributes_ == b.graph_attributes_ && a.structure_ == b.structure_;
  }
  friend bool operator!=(const attributed_graph& a, const attributed_graph& b) { return !(a == b); }

  // Both builder interfaces.
  bool is_directed_graph() const override { return directed_; }

 private:
  // DOT builder interface. Values carry no type; they are stored as "string".
  void add_vertex_by_name(const std::string& name) override { vertex_named(name); }
  void add_edge_by_number(const int& number, const std::string& source, const std::string& target) override {
    const auto added = add_edge(vertex_named(source), vertex_named(target));
    if (!added.second) throw_wrapped(bad_parallel_edge(source, target));
    by_number_[number] = added.first;
  }
  void put_vertex_attribute(const std::string& name, const std::string& node, const std::string& value) override {
    set_vertex_attribute(vertex_named(node), name, value, dot_value_type());
  }
  // A number the reader never gave to add_edge_by_number names no edge; its value is dropped.
  void put_edge_attribute(const std::string& name, const int& number, const std::string& value) override {
    const auto found = by_number_.find(number);
    if (found != by_number_.end()) set_edge_attribute(found->second, name, value, dot_value_type());
  }
  void put_graph_attribute(const std::string& name, const std::string& value) override {
    set_graph_attribute(name, value, dot_value_type());
  }
  // The edge numbers are only meaningful during one read.
  void finish_graph() override { by_number_.clear(); }

  // DOT structure.
  void put_graph_header(bool strict, const std::string& name) override {
    structure_.strict = strict;
    structure_.name = name;
  }
  void put_edge_ports(const int& number, const port& source, const port& target) override {
    const auto found = by_number_.find(number);
    if (found != by_number_.end()) set_edge_ports(found->second, source, target);
  }
  // Subgraph n of the reader is structure_.subgraphs[n - 1].
  void add_subgraph(std::size_t number, const std::string& name, bool anonymous) override {
    if (structure_.subgraphs.size() < number) structure_.subgraphs.resize(number);
    structure_.subgraphs[number - 1].name = anonymous ? std::string() : name;
  }
  void put_subgraph_attribute(std::size_t number, const std::string& name,
                              const std::string& value) override {
    subgraph_numbered(number).attributes.set(name, value, dot_value_type());
  }
  void add_subgraph_node(std::size_t number, const std::string& node) override {
    subgraph_numbered(number).vertices.push_back(vertex_named(node));
  }
  void add_subgraph_member(std::size_t number, std::size_t member) override {
    subgraph_numbered(number).subgraphs.push_back(member - 1);
  }
  void add_root_member(std::size_t member) override { structure_.root_subgraphs.push_back(member - 1); }

  subgraph& subgraph_numbered(std::size_t number) {
    check_index(number - 1, structure_.subgraphs.size(), "attributed_graph: no such subgraph");
    return structure_.subgraphs[number - 1];
  }

  // GraphML builder interface; descriptors are indices.
  any create_vertex() override { return add_vertex(); }
  std::pair<any, bool> create_edge(any source, any target) override {
    const auto added = add_edge(any_cast<std::size_t>(source), any_cast<std::size_t>(target));
    return {any(added.first), added.second};
  }
  void put_graph_property(const std::string& name, const std::string& value, const std::string& type) override {
    set_graph_attribute(name, value, type);
  }
  void put_vertex_property(const std::string& name, any vertex, const std::string& value,
                           const std::string& type) override {
    set_vertex_attribute(any_cast<std::size_t>(vertex), name, value, type);
  }
  void put_edge_property(const std::string& name, any edge, const std::string& value,
                         const std::string& type) override {
    set_edge_attribute(any_cast<std::size_t>(edge), name, value, type);
  }

  static void check_index(std::size_t index, std::size_t size, const char* message) {
    if (index >= size) throw_wrapped(std::out_of_range(message));
  }

  static const std::string& dot_value_type() {
    static const std::string type = "string";
    return type;
  }

  // The vertex of a DOT node name, added on first use. The DOT reader adds
  // every vertex before naming it elsewhere; a name it did not add is added
  // rather than dropped. The empty name is a DOT name like any other.
  std::size_t vertex_named(const std::string& name) {
    const std::size_t v = find_vertex(name);
    if (v != vertices_.size()) return v;
    add_vertex(name);
    by_name_.emplace(name, v);
    return v;
  }

  std::pair<std::size_t, std::size_t> pair_key(std::size_t source, std::size_t target) const {
    if (!directed_ && target < source) std::swap(source, target);
    return {source, target};
  }

  bool directed_;
  parallel_edges parallel_;
  std::vector<attributed_vertex> vertices_;
  std::vector<attributed_edge> edges_;
  attribute_list graph_attributes_;
  graph_structure structure_;
  // vertex name to its first vertex
  std::unordered_map<std::string, std::size_t, detail::keyed_string_hash> by_name_;
  std::unordered_map<int, std::size_t> by_number_;               // DOT edge number to edge, during a read
  std::set<std::pair<std::size_t, std::size_t>> pairs_;          // ends already joined, when refusing
};

// How the read functions build their graph.
struct read_options {
  bool directed = false;            // the kind tried first
  bool adopt_directedness = true;   // on a directedness error before any edge, read again as the other kind
  parallel_edges parallel = parallel_edges::keep;
};

namespace attributed_graph_detail {

// Reads into a graph of the kind tried first and, when the reader reports the
// other kind before any edge was added, once more into a graph of that kind.
template <class Read>
attributed_graph read_adopting_directedness(const read_options& options, Read read) {
  attributed_graph first(options.directed, options.parallel);
  try {
    read(first);
    return first;
  } catch (const directed_graph_error&) {
    if (!options.adopt_directedness || options.directed || !first.edges().empty()) throw;
  } catch (const undirected_graph_error&) {
    if (!options.adopt_directedness || !options.directed || !first.edges().empty()) throw;
  }
  attributed_graph second(!options.directed, options.parallel);
  read(second);
  return second;
}

// An input stream over a text that it does not copy; the text must outlive it.
class text_stream : private std::streambuf, public std::istream {
 public:
  explicit text_stream(const std::string& text) : std::istream(this) {
    char* begin = const_cast<char*>(text.data());  // only ever read through the get area
    setg(begin, begin, begin + text.size());
  }
};

inline std::string read_whole_file(const std::string& path, const char* function) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open())
    throw_wrapped(property_tree::file_parser_error("cannot open file", path, 0),
                  OSTREL_THROW_SITE(function, __FILE__));
  std::string text;
  bool failed = false;
  try {
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {  // the file buffer's own report, for a directory say
    failed = true;
  }
  if (failed || file.bad())
    throw_wrapped(property_tree::file_parser_error("read error", path, 0), OSTREL_THROW_SITE(function, __FILE__));
  return text;
}

}  // namespace attributed_graph_detail

namespace attributed_graph_detail {

// The types a graphml_types attribute names, given to the attributes of those
// names, and the attribute itself dropped. Each of its lines is
// "DOMAIN TYPE NAME", the domain graph, node or edge.
inline void apply_graphml_types(attributed_graph& g) {
  const attribute* declared = g.graph_attributes().find(graphml_types_attribute);
  if (declared == nullptr) return;
  std::map<std::pair<std::string, std::string>, std::string> types;
  std::istringstream lines(declared->value);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) continue;
    types[{line.substr(0, first), line.substr(second + 1)}] = line.substr(first + 1, second - first - 1);
  }
  g.erase_graph_attribute(graphml_types_attribute);
  const auto retype = [&types](const char* domain, const attribute_list& attributes, const auto& set) {
    for (const attribute& a : attributes) {
      const auto found = types.find({domain, a.name});
      if (found != types.end()) set(a.name, a.value, found->second);
    }
  };
  retype("graph", attribute_list(g.graph_attributes()),
         [&g](const std::string& n, const std::string& v, const std::string& t) {
           g.set_graph_attribute(n, v, t);
         });
  for (std::size_t v = 0; v < g.vertices().size(); ++v)
    retype("node", attribute_list(g.vertices()[v].attributes),
           [&g, v](const std::string& n, const std::string& val, const std::string& t) {
             g.set_vertex_attribute(v, n, val, t);
           });
  for (std::size_t e = 0; e < g.edges().size(); ++e)
    retype("edge", attribute_list(g.edges()[e].attributes),
           [&g, e](const std::string& n, const std::string& val, const std::string& t) {
             g.set_edge_attribute(e, n, val, t);
           });
}

}  // namespace attributed_graph_detail

// Reads a DOT text. Errors are those of detail::graph::read_graphviz_new. A
// graphml_types graph attribute, as write_dot writes one, gives the
// attributes it names their types and is not kept.
inline attributed_graph read_dot_text(const std::string& text, const read_options& options = read_options()) {
  attributed_graph g = attributed_graph_detail::read_adopting_directedness(
      options, [&text](attributed_graph& into) { detail::graph::read_graphviz_new(text, &into); });
  attributed_graph_detail::apply_graphml_types(g);
  return g;
}

// Reads a DOT file; a file that cannot be opened or read throws
// property_tree::file_parser_error naming it.
inline attributed_graph read_dot_file(const std::string& path, const read_options& options = read_options()) {
  return read_dot_text(attributed_graph_detail::read_whole_file(path, "read_dot_file"), options);
}

namespace attributed_graph_detail {

// A GraphML port name as a port: its parts split at ":", an angle after
// "@" (as write_graphml joins them).
inline port port_of_text(const std::string& text) {
  port p;
  if (text.empty()) return p;
  const std::size_t at = text.find('@');
  const std::string location = text.substr(0, at);
  if (at != std::string::npos) p.angle = text.substr(at + 1);
  for (std::size_t from = 0; !location.empty();) {
    const std::size_t colon = location.find(':', from);
    p.location.push_back(location.substr(from, colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  return p;
}

// Names the vertices of g by their node ids and gives its edges their ids,
// and ports and the graph by its id, when the layout has exactly g's vertex
// and edge counts; else leaves g as it is and returns false.
inline bool apply_graphml_ids(const graphml_detail::graphml_layout& layout, attributed_graph& g) {
  if (!layout.found || layout.vertex_ids.size() != g.vertices().size() ||
      layout.edge_ids.size() != g.edges().size())
    return false;
  for (std::size_t v = 0; v < layout.vertex_ids.size(); ++v) g.set_vertex_name(v, layout.vertex_ids[v]);
  for (std::size_t e = 0; e < layout.edge_ids.size(); ++e) {
    g.set_edge_id(e, layout.edge_ids[e]);
    g.set_edge_ports(e, port_of_text(layout.edge_ports[e].first), port_of_text(layout.edge_ports[e].second));
  }
  g.structure().name = layout.graph_id;
  return true;
}

inline void set_values(attributed_graph& g, std::size_t v, const graphml_detail::delivered_values& values) {
  for (const graphml_detail::delivered_value& d : values) g.set_vertex_attribute(v, d.name, d.value, d.type);
}

// Builds the graph of the reader's g with the members of the group graphs
// (graphml_nested.hpp): the vertices and edges in reading order, each of g's
// with its attributes, the vertices it had not with the node defaults, and
// then the data of each node element inside a group graph. An edge of a
// group graph whose directed attribute disagrees with g's kind is left out
// and counted in the losses. With parallel edges refused, the repeated edge
// in reading order fails with bad_parallel_edge, as the reader's does. The
// yEd edge graphics are put in the new edge order.
class nested_members {
 public:
  nested_members(graphml_detail::graphml_scan& scan, const attributed_graph& read)
      : members_(scan.nested), extras_(scan.extras), read_(read), flat_(read.directed(), read.parallel()) {}

  attributed_graph build() {
    std::unordered_map<std::string, std::size_t> read_vertex;  // node id to its vertex in read_
    for (std::size_t v = 0; v < read_.vertices().size(); ++v) read_vertex.emplace(read_.vertices()[v].name, v);
    for (std::size_t i = 0; i < members_.vertex_ids.size(); ++i) {
      const std::string& id = members_.vertex_ids[i];
      const std::size_t v = flat_.add_vertex(id);
      index_.emplace(id, v);
      const auto found = read_vertex.find(id);
      if (found == read_vertex.end()) set_values(flat_, v, members_.node_defaults);
      else
        for (const attribute& a : read_.vertices()[found->second].attributes)
          flat_.set_vertex_attribute(v, a.name, a.value, a.type);
      set_values(flat_, v, members_.vertex_values[i]);
    }
    std::vector<graphml_detail::named_texts> graphics;
    const bool graphics_per_edge = extras_.edge_graphics.size() == members_.read_edges &&
                                   extras_.nested_edge_graphics.size() == members_.nested_edges.size();
    for (const std::size_t k : members_.edge_order) {
      const bool added = k < members_.read_edges ? add_read_edge(k) : add_nested_edge(k - members_.read_edges);
      if (added && graphics_per_edge)
        graphics.push_back(k < members_.read_edges ? extras_.edge_graphics[k]
                                                   : extras_.nested_edge_graphics[k - members_.read_edges]);
    }
    if (graphics_per_edge) extras_.edge_graphics = std::move(graphics);
    for (const attribute& a : read_.graph_attributes()) flat_.set_graph_attribute(a.name, a.value, a.type);
    flat_.structure() = read_.structure();
    return std::move(flat_);
  }

 private:
  std::size_t add_edge(const std::string& source, const std::string& target) {
    const auto added = flat_.add_edge(index_.at(source), index_.at(target));
    if (!added.second) throw_wrapped(bad_parallel_edge(source, target));
    return added.first;
  }

  bool add_read_edge(std::size_t k) {
    const attributed_edge& e = read_.edges()[k];
    const std::size_t added = add_edge(read_.vertices()[e.source].name, read_.vertices()[e.target].name);
    flat_.set_edge_id(added, e.id);
    flat_.set_edge_ports(added, e.source_port, e.target_port);
    for (const attribute& a : e.attributes) flat_.set_edge_attribute(added, a.name, a.value, a.type);
    return true;
  }

  bool add_nested_edge(std::size_t j) {
    const graphml_detail::nested_edge& e = members_.nested_edges[j];
    if (!e.directed.empty() && (e.directed == "true") != flat_.directed()) {
      ++extras_.losses.nested_edges_of_other_kind;
      return false;
    }
    const std::size_t added = add_edge(e.source, e.target);
    flat_.set_edge_id(added, e.id);
    flat_.set_edge_ports(added, port_of_text(e.source_port), port_of_text(e.target_port));
    for (const graphml_detail::delivered_value& d : e.values) flat_.set_edge_attribute(added, d.name, d.value, d.type);
    return true;
  }

  const graphml_detail::flattened_members& members_;
  graphml_detail::graphml_extras& extras_;
  const attributed_graph& read_;
  attributed_graph flat_;
  std::unordered_map<std::string, std::size_t> index_;  // node id to its vertex in flat_
};

}  // namespace attributed_graph_detail

namespace attributed_graph_detail {

// The yEd labels and geometry as ordinary attributes, where the object has
// none of that name; the empty-named values of yEd's unnamed keys dropped.
inline void apply_yed_graphics(const graphml_detail::graphml_extras& extras, attributed_graph& g) {
  static const std::string string_type = "string";
  for (std::size_t v = 0; v < g.vertices().size(); ++v) {
    if (extras.yfiles_keys_only_unnamed) g.erase_vertex_attribute(v, std::string());
    const auto found = extras.vertex_graphics.find(g.vertices()[v].name);
    if (found == extras.vertex_graphics.end()) continue;
    for (const auto& item : found->second)
      if (g.vertices()[v].attributes.find(item.first) == nullptr)
        g.set_vertex_attribute(v, item.first, item.second, string_type);
  }
  const bool graphics_per_edge = extras.edge_graphics.size() == g.edges().size();
  for (std::size_t e = 0; e < g.edges().size(); ++e) {
    if (extras.yfiles_keys_only_unnamed) g.erase_edge_attribute(e, std::string());
    if (!graphics_per_edge) continue;
    for (const auto& item : extras.edge_graphics[e])
      if (g.edges()[e].attributes.find(item.first) == nullptr)
        g.set_edge_attribute(e, item.first, item.second, string_type);
  }
}

// The DOT structure that a dot_structure graph attribute holds, as
// write_graphml writes one, with its vertices found by name; the attribute is
// not kept. A text that is no DOT, or that names a vertex g has not, is left
// as an attribute.
inline void apply_dot_structure(attributed_graph& g) {
  const attribute* text = g.graph_attributes().find(dot_structure_attribute);
  if (text == nullptr) return;
  attributed_graph structured;
  try {
    structured = read_dot_text(text->value);
  } catch (const std::exception&) {
    return;
  }
  // find_vertex knows no empty name, which a GraphML node id may be.
  const auto vertex_of = [&g](const std::string& name) {
    if (!name.empty()) return g.find_vertex(name);
    std::size_t v = 0;
    while (v < g.vertices().size() && !g.vertices()[v].name.empty()) ++v;
    return v;
  };
  graph_structure structure = structured.structure();
  for (subgraph& s : structure.subgraphs) {
    for (std::size_t& v : s.vertices) {
      v = vertex_of(structured.vertices()[v].name);
      if (v == g.vertices().size()) return;
    }
    std::sort(s.vertices.begin(), s.vertices.end());
  }
  structure.name = g.structure().name;
  g.structure() = std::move(structure);
  g.erase_graph_attribute(dot_structure_attribute);
}

// read_graphml_text, which also gives what the scan of the document found,
// filled before the read: also when the read throws.
inline attributed_graph read_graphml_scanned(const std::string& text, unsigned long long desired_idx,
                                             const read_options& options,
                                             graphml_detail::graphml_scan& scan) {
  scan = graphml_detail::scan_graphml(text, desired_idx);
  read_options first_try = options;
  if (options.adopt_directedness && scan.layout.found) first_try.directed = scan.layout.directed;
  attributed_graph g = read_adopting_directedness(first_try, [&text, desired_idx](attributed_graph& into) {
    text_stream in(text);
    read_graphml(in, into, desired_idx);
  });
  if (apply_graphml_ids(scan.layout, g) && !scan.nested.empty()) g = nested_members(scan, g).build();
  apply_yed_graphics(scan.extras, g);
  apply_dot_structure(g);
  return g;
}

}  // namespace attributed_graph_detail

// Reads graph number desired_idx of a GraphML document held in a string (all
// bits set: every top-level graph, into one graph). Errors are those of
// read_graphml. The vertices are named by their node ids and the edges carry
// their ids. With adopt_directedness, the kind tried first is that of the
// first selected graph's edgedefault, so that a graph without edges gets it too.
inline attributed_graph read_graphml_text(const std::string& text, unsigned long long desired_idx = 0,
                                          const read_options& options = read_options()) {
  graphml_detail::graphml_scan scan;
  return attributed_graph_detail::read_graphml_scanned(text, desired_idx, options, scan);
}

// As read_graphml_text, from a stream, which is read to its end first so that
// a retry can read it again.
inline attributed_graph read_graphml_stream(std::istream& in, unsigned long long desired_idx = 0,
                                            const read_options& options = read_options()) {
  if (!in.good()) {  // let the reader report the bad stream as it does
    attributed_graph g(options.directed, options.parallel);
    read_graphml(in, g, desired_idx);
    return g;
  }
  const std::string text((std::istreambuf_iterator<char>(in.rdbuf())), std::istreambuf_iterator<char>());
  return read_graphml_text(text, desired_idx, options);
}

// Reads a GraphML file; a file that cannot be opened or read throws
// property_tree::file_parser_error naming it.
inline attributed_graph read_graphml_file(const std::string& path, unsigned long long desired_idx = 0,
                                          const read_options& options = read_options()) {
  return read_graphml_text(attributed_graph_detail::read_whole_file(path, "read_graphml_file"), desired_idx, options);
}

}  // namespace ostrel

#endif  // OSTREL_GRAPH_ATTRIBUTED_GRAPH_HPP
