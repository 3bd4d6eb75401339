// write_graphml: an attributed_graph as a GraphML document that the GraphML
// reader reads back to an equal graph, and that other GraphML readers accept.
// Header-only. Tested by tests/attributed_graph/writer_test.cpp and
// round_trip_test.cpp.
//
// One key is declared per domain, attribute name and value type, in order of
// first use (graph, then node, then edge attributes); an empty name or type is
// left out of the declaration, so that it reads back empty. The document holds
// one graph; vertices are written with the ids of vertex_ids.hpp, edges with
// their id when they have one. Every attribute is written as a data element of
// its own object: defaults are never declared, so each value reads back on
// the object that had it.
//
// The reader condenses white space in character data, so a value that
// condensing would change (leading, trailing or repeated white space, or a
// tab, line feed or carriage return) is written as CDATA, which it keeps
// verbatim; every other value is written as escaped character data.
#ifndef OSTREL_GRAPH_WRITE_GRAPHML_HPP
#define OSTREL_GRAPH_WRITE_GRAPHML_HPP

#include <cstddef>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/detail/vertex_ids.hpp"

namespace ostrel {
namespace writer_detail {

inline bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the reader's white-space condensing would change text.
inline bool condensing_changes(const std::string& text) {
  if (text.empty()) return false;
  if (is_xml_space(text.front()) || is_xml_space(text.back())) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t' || text[i] == '\n' || text[i] == '\r') return true;
    if (text[i] == ' ' && text[i + 1] == ' ') return true;  // text.back() is no space
  }
  return false;
}

// Escapes the markup characters; in attribute values also quotes and the white
// space that attribute-value normalization would turn into spaces.
inline std::string xml_escaped(const std::string& text, bool in_attribute) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += in_attribute ? "&quot;" : "\""; break;
      case '\t': out += in_attribute ? "&#9;" : "\t"; break;
      case '\n': out += in_attribute ? "&#10;" : "\n"; break;
      case '\r': out += in_attribute ? "&#13;" : "\r"; break;
      default: out += c;
    }
  }
  return out;
}

// CDATA sections that hold text verbatim; a "]]>" inside is split across two.
inline std::string cdata_sections(const std::string& text) {
  std::string out = "<![CDATA[";
  std::size_t from = 0;
  for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", from)) {
    out.append(text, from, at + 2 - from);
    out += "]]><![CDATA[";
    from = at + 2;
  }
  out.append(text, from, std::string::npos);
  out += "]]>";
  return out;
}

inline std::string xml_text(const std::string& text) {
  return condensing_changes(text) ? cdata_sections(text) : xml_escaped(text, false);
}

// The declared keys: one per (domain, name, type), numbered in order of first use.
class graphml_keys {
 public:
  const std::string& id_for(const char* domain, const attribute& a) {
    const auto key = std::make_tuple(std::string(domain), a.name, a.type);
    const auto found = ids_.find(key);
    if (found != ids_.end()) return found->second;
    declared_.push_back(key);
    return ids_.emplace(key, "d" + std::to_string(ids_.size())).first->second;
  }

  void declare_all(const attributed_graph& g) {
    for (const attribute& a : g.graph_attributes()) id_for("graph", a);
    for (const attributed_vertex& v : g.vertices())
      for (const attribute& a : v.attributes) id_for("node", a);
    for (const attributed_edge& e : g.edges())
      for (const attribute& a : e.attributes) id_for("edge", a);
  }

  void write_declarations(std::ostream& out) const {
    for (const auto& key : declared_) {
      out << "  <key id=\"" << ids_.at(key) << "\" for=\"" << std::get<0>(key) << '"';
      if (!std::get<1>(key).empty()) out << " attr.name=\"" << xml_escaped(std::get<1>(key), true) << '"';
      if (!std::get<2>(key).empty()) out << " attr.type=\"" << xml_escaped(std::get<2>(key), true) << '"';
      out << "/>\n";
    }
  }

 private:
  using key_type = std::tuple<std::string, std::string, std::string>;  // domain, name, type
  std::map<key_type, std::string> ids_;
  std::vector<key_type> declared_;  // in order of first use
};

inline void write_graphml_data(std::ostream& out, graphml_keys& keys, const char* domain,
                               const attribute_list& attributes, const char* indent) {
  for (const attribute& a : attributes)
    out << indent << "<data key=\"" << keys.id_for(domain, a) << "\">" << xml_text(a.value) << "</data>\n";
}

}  // namespace writer_detail

inline void write_graphml(std::ostream& out, const attributed_graph& g) {
  using writer_detail::xml_escaped;
  writer_detail::graphml_keys keys;
  keys.declare_all(g);
  const std::vector<std::string> ids = writer_detail::vertex_ids(g);

  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n";
  keys.write_declarations(out);
  out << "  <graph id=\"G\" edgedefault=\"" << (g.directed() ? "directed" : "undirected") << "\">\n";
  writer_detail::write_graphml_data(out, keys, "graph", g.graph_attributes(), "    ");
  for (std::size_t v = 0; v < g.vertices().size(); ++v) {
    out << "    <node id=\"" << xml_escaped(ids[v], true) << '"';
    if (g.vertices()[v].attributes.empty()) {
      out << "/>\n";
      continue;
    }
    out << ">\n";
    writer_detail::write_graphml_data(out, keys, "node", g.vertices()[v].attributes, "      ");
    out << "    </node>\n";
  }
  for (const attributed_edge& e : g.edges()) {
    out << "    <edge";
    if (!e.id.empty()) out << " id=\"" << xml_escaped(e.id, true) << '"';
    out << " source=\"" << xml_escaped(ids[e.source], true) << "\" target=\"" << xml_escaped(ids[e.target], true)
        << '"';
    if (e.attributes.empty()) {
      out << "/>\n";
      continue;
    }
    out << ">\n";
    writer_detail::write_graphml_data(out, keys, "edge", e.attributes, "      ");
    out << "    </edge>\n";
  }
  out << "  </graph>\n</graphml>\n";
}

inline std::string write_graphml(const attributed_graph& g) {
  std::ostringstream out;
  write_graphml(out, g);
  return out.str();
}

}  // namespace ostrel

#endif  // OSTREL_GRAPH_WRITE_GRAPHML_HPP
