// write_dot: an attributed_graph as DOT text that the DOT reader reads back
// to an equal graph (for a graph read from DOT; vertex order aside, for any
// graph whose vertices have distinct names) and that Graphviz reads too.
// Header-only. Tested by tests/attributed_graph/writer_test.cpp and
// dot_round_trip_test.cpp.
//
// The header keeps strict and the graph name. The graph attributes come
// first, as one graph attribute statement; then the vertices of no subgraph
// in index order, each as a node statement with all its attributes; then the
// subgraphs, each with its graph attributes, its nested subgraphs and its
// vertices: a vertex's node statement with its attributes where it is first
// named, a bare one after that (no scope has defaults, so none reaches a
// vertex). A subgraph names first the vertices it alone holds, then those it
// shares with others, each run in index order. Graphviz's dot lays out a
// node in the first cluster that names it, and the order of first naming
// decides some layouts: with every node named at the root before the
// clusters, it fails on some graphs of record-shaped nodes that it lays out
// as written ("flat edge between adjacent nodes one of which has a record
// shape"). Then the edges in index order, with their ports. Reading the text
// back gives the same graph: the DOT reader orders the vertices by name,
// whatever the order of the statements. Vertex names (or n0, n1, ... when the
// graph has no usable names, see vertex_ids.hpp) and every name and value go
// through dot_id. DOT has no value types: the types other than string are named in
// the graph attribute graphml_types, which read_dot_text reads back (see
// attributed_graph.hpp). DOT has no edge ids: an edge id is written as
// Graphviz's "id" attribute, unless the edge has an attribute of that name
// (it then reads back as that attribute, not as an id).
#ifndef OSTREL_GRAPH_WRITE_DOT_HPP
#define OSTREL_GRAPH_WRITE_DOT_HPP

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/detail/dot_id.hpp"
#include "ostrel/graph/detail/vertex_ids.hpp"

namespace ostrel {
namespace writer_detail {

// Whether an edge's id is written, as Graphviz's "id" attribute: when it has
// one and no attribute of that name.
inline bool is_edge_id_written(const attribute_list& attributes, const std::string& edge_id) {
  return !edge_id.empty() && attributes.find("id") == nullptr;
}

// The list, led by the edge id when is_edge_id_written.
inline void write_dot_attribute_list(std::ostream& out, const attribute_list& attributes,
                                     const std::string& edge_id = std::string()) {
  const bool write_id = is_edge_id_written(attributes, edge_id);
  if (attributes.empty() && !write_id) return;
  out << " [";
  const char* separator = "";
  if (write_id) {
    out << "id=" << dot_id(edge_id);
    separator = ", ";
  }
  for (const attribute& a : attributes) {
    out << separator << dot_id(a.name) << '=' << dot_id(a.value);
    separator = ", ";
  }
  out << ']';
}

// A node statement: the vertex id, then its attributes when it has any.
inline void write_dot_node(std::ostream& out, const std::string& indent, const std::string& id,
                           const attribute_list* attributes) {
  out << indent << dot_id(id);
  if (attributes != nullptr) write_dot_attribute_list(out, *attributes);
  out << ";\n";
}

// A vertex id with its port: ":" before each part of the location, "@"
// before the angle.
inline std::string dot_end(const std::string& id, const port& p) {
  std::string text = dot_id(id);
  for (const std::string& part : p.location) text += ":" + dot_id(part);
  if (!p.angle.empty()) text += "@" + dot_id(p.angle);
  return text;
}

// The subgraphs, each written once where it is first reached, depth first;
// a subgraph reached again is opened again with an empty body (Graphviz
// takes no "subgraph NAME;" reference). With a graph to declare, a vertex's
// first node statement carries its attributes, and each subgraph names the
// vertices it alone holds first.
class dot_subgraph_writer {
 public:
  dot_subgraph_writer(std::ostream& out, const graph_structure& structure, const std::vector<std::string>& ids,
                      const attributed_graph* declared = nullptr)
      : out_(out), structure_(structure), ids_(ids), written_(structure.subgraphs.size(), false),
        declared_(declared) {
    if (declared_ == nullptr) return;
    memberships_.assign(ids.size(), 0);
    for (const subgraph& s : structure.subgraphs)
      for (std::size_t v : s.vertices)
        if (v < memberships_.size()) ++memberships_[v];
    named_.assign(ids.size(), false);
  }

  // Whether no subgraph holds vertex v (with a graph to declare).
  bool is_outside(std::size_t v) const { return memberships_[v] == 0; }
  // Whether a subgraph written so far has declared vertex v.
  bool is_named(std::size_t v) const { return named_[v]; }

  void write(std::size_t index, const std::string& indent) {
    const subgraph& s = structure_.subgraphs[index];
    if (written_[index]) {
      if (!s.name.empty()) out_ << indent << "subgraph " << dot_id(s.name) << " {}\n";
      return;
    }
    written_[index] = true;
    out_ << indent << "subgraph " << (s.name.empty() ? std::string() : dot_id(s.name) + " ") << "{\n";
    const std::string inner = indent + "  ";
    if (!s.attributes.empty()) {
      out_ << inner << "graph";
      write_dot_attribute_list(out_, s.attributes);
      out_ << ";\n";
    }
    for (std::size_t member : s.subgraphs)
      if (member < written_.size()) write(member, inner);
    if (declared_ == nullptr) {
      for (std::size_t v : s.vertices) write_dot_node(out_, inner, ids_[v], nullptr);
    } else {
      for (const bool shared : {false, true})
        for (std::size_t v : s.vertices)
          if (v < memberships_.size() && (memberships_[v] > 1) == shared) name_vertex(v, inner);
    }
    out_ << indent << "}\n";
  }

 private:
  void name_vertex(std::size_t v, const std::string& indent) {
    write_dot_node(out_, indent, ids_[v], named_[v] ? nullptr : &declared_->vertices()[v].attributes);
    named_[v] = true;
  }

  std::ostream& out_;
  const graph_structure& structure_;
  const std::vector<std::string>& ids_;
  std::vector<bool> written_;
  const attributed_graph* declared_;         // the graph whose vertices are declared; null for bare names
  std::vector<std::size_t> memberships_;     // per vertex, the subgraphs that hold it
  std::vector<bool> named_;                  // per vertex, whether a statement has declared it
};

// The graphml_types graph attribute (see attributed_graph.hpp) that names
// the type of every attribute whose type is not string; empty when there is
// none. A name given two types, or holding a line break, keeps neither.
inline std::string graphml_types_text(const attributed_graph& g) {
  std::map<std::pair<std::string, std::string>, std::string> types;  // (domain, name) to type; "" when two
  const auto note = [&types](const char* domain, const attribute_list& attributes) {
    for (const attribute& a : attributes) {
      const auto key = std::make_pair(std::string(domain), a.name);
      const auto found = types.find(key);
      if (found == types.end()) types.emplace(key, a.type);
      else if (found->second != a.type) found->second.clear();
    }
  };
  note("graph", g.graph_attributes());
  for (const attributed_vertex& v : g.vertices()) note("node", v.attributes);
  for (const attributed_edge& e : g.edges()) note("edge", e.attributes);
  std::string text;
  for (const auto& entry : types) {
    const std::string& type = entry.second;
    const std::string& name = entry.first.second;
    if (type.empty() || type == "string" || name.find('\n') != std::string::npos ||
        type.find_first_of(" \n") != std::string::npos)
      continue;
    text += (text.empty() ? "" : "\n") + entry.first.first + " " + type + " " + name;
  }
  return text;
}

// The DOT structure of g alone, as a DOT text with no edges (strict, and the
// subgraphs with their attributes and vertices named by ids), which GraphML
// carries in its dot_structure graph attribute; empty when g has neither.
inline std::string dot_structure_text(const attributed_graph& g, const std::vector<std::string>& ids) {
  const graph_structure& structure = g.structure();
  if (!structure.strict && structure.subgraphs.empty()) return std::string();
  std::ostringstream out;
  out << (structure.strict ? "strict graph {\n" : "graph {\n");
  dot_subgraph_writer subgraphs(out, structure, ids);
  for (std::size_t s : structure.root_subgraphs)
    if (s < structure.subgraphs.size()) subgraphs.write(s, "  ");
  out << "}\n";
  return out.str();
}

}  // namespace writer_detail

inline void write_dot(std::ostream& out, const attributed_graph& g) {
  using writer_detail::dot_id;
  const std::vector<std::string> ids = writer_detail::vertex_ids(g);
  const graph_structure& structure = g.structure();
  const char* edge_operator = g.directed() ? " -> " : " -- ";
  if (structure.strict) out << "strict ";
  out << (g.directed() ? "digraph" : "graph") << ' ';
  if (!structure.name.empty()) out << dot_id(structure.name) << ' ';
  out << "{\n";
  attribute_list graph_attributes = g.graph_attributes();
  const std::string types = writer_detail::graphml_types_text(g);
  if (!types.empty() && graph_attributes.find(graphml_types_attribute) == nullptr)
    graph_attributes.set(graphml_types_attribute, types, "string");
  if (!graph_attributes.empty()) {
    out << "  graph";
    writer_detail::write_dot_attribute_list(out, graph_attributes);
    out << ";\n";
  }
  writer_detail::dot_subgraph_writer subgraphs(out, structure, ids, &g);
  for (std::size_t v = 0; v < g.vertices().size(); ++v)
    if (subgraphs.is_outside(v)) writer_detail::write_dot_node(out, "  ", ids[v], &g.vertices()[v].attributes);
  for (std::size_t s : structure.root_subgraphs)
    if (s < structure.subgraphs.size()) subgraphs.write(s, "  ");
  // A structure built by hand may hold subgraphs that no walk reaches.
  for (std::size_t v = 0; v < g.vertices().size(); ++v)
    if (!subgraphs.is_outside(v) && !subgraphs.is_named(v))
      writer_detail::write_dot_node(out, "  ", ids[v], &g.vertices()[v].attributes);
  for (const attributed_edge& e : g.edges()) {
    out << "  " << writer_detail::dot_end(ids[e.source], e.source_port) << edge_operator
        << writer_detail::dot_end(ids[e.target], e.target_port);
    writer_detail::write_dot_attribute_list(out, e.attributes, e.id);
    out << ";\n";
  }
  out << "}\n";
}

inline std::string write_dot(const attributed_graph& g) {
  std::ostringstream out;
  write_dot(out, g);
  return out.str();
}

}  // namespace ostrel

#endif  // OSTREL_GRAPH_WRITE_DOT_HPP
