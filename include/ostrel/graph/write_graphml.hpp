// write_graphml: an attributed_graph as a GraphML document that the GraphML
// reader reads back to an equal graph, and that other GraphML readers accept.
// Header-only. Tested by tests/attributed_graph/writer_test.cpp and
// graphml_round_trip_test.cpp.
//
// One key is declared per domain, attribute name and value type, in order of
// first use (graph, then node, then edge attributes); an empty name or type is
// left out of the declaration, so that it reads back empty. The document holds
// one graph, whose id is the graph's name when it has one; vertices are
// written with the ids of vertex_ids.hpp, edges with their id when they have
// one and their ports as sourceport and targetport. Subgraphs and strict have
// no place in GraphML and are not written. Every attribute is written as a data element of
// its own object: defaults are never declared, so each value reads back on
// the object that had it.
//
// The reader condenses white space in character data, so a value that
// condensing would change (leading, trailing or repeated white space, or a
// tab, line feed or carriage return) is written as CDATA, which it keeps
// verbatim; every other value is written as escaped character data. A value
// holding a NUL byte cannot go in CDATA: it is written with character
// references for the NUL and for every white-space byte, which the reader
// does not condense, and its final white space, which the reader would trim
// even from a reference, as CDATA (other XML readers refuse the reference to
// NUL).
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

// Which bytes besides the markup characters become references.
enum class escape_mode {
  text,       // character data: the markup characters only
  attribute,  // attribute values: also quotes, tabs and line breaks, which other readers normalize
  verbatim,   // character data kept exactly: also every white-space byte
};

// Escapes the markup characters and NUL, and what the mode adds.
inline std::string xml_escaped(const std::string& text, escape_mode mode) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const bool line_space = c == '\t' || c == '\n' || c == '\r';
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '\0') out += "&#0;";
    else if (c == '"' && mode == escape_mode::attribute) out += "&quot;";
    else if (line_space && mode != escape_mode::text) out += "&#" + std::to_string(static_cast<int>(c)) + ";";
    else if (c == ' ' && mode == escape_mode::verbatim) out += "&#32;";
    else out += c;
  }
  return out;
}

inline std::string xml_attribute(const std::string& text) { return xml_escaped(text, escape_mode::attribute); }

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
  if (text.find('\0') != std::string::npos) {
    // The reader trims a final space even when a reference wrote it.
    std::size_t tail = text.size();
    while (tail > 0 && is_xml_space(text[tail - 1])) --tail;
    const std::string head = xml_escaped(text.substr(0, tail), escape_mode::verbatim);
    return tail == text.size() ? head : head + cdata_sections(text.substr(tail));
  }
  return condensing_changes(text) ? cdata_sections(text) : xml_escaped(text, escape_mode::text);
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
      if (!std::get<1>(key).empty()) out << " attr.name=\"" << xml_attribute(std::get<1>(key)) << '"';
      if (!std::get<2>(key).empty()) out << " attr.type=\"" << xml_attribute(std::get<2>(key)) << '"';
      out << "/>\n";
    }
  }

 private:
  using key_type = std::tuple<std::string, std::string, std::string>;  // domain, name, type
  std::map<key_type, std::string> ids_;
  std::vector<key_type> declared_;  // in order of first use
};

// A port as one GraphML port name: the parts of its location joined by ":",
// then "@" and the angle; graphml_layout.hpp splits it back.
inline std::string graphml_port_text(const port& p) {
  std::string text;
  for (std::size_t i = 0; i < p.location.size(); ++i) text += (i == 0 ? "" : ":") + p.location[i];
  if (!p.angle.empty()) text += "@" + p.angle;
  return text;
}

inline void write_graphml_data(std::ostream& out, graphml_keys& keys, const char* domain,
                               const attribute_list& attributes, const char* indent) {
  for (const attribute& a : attributes)
    out << indent << "<data key=\"" << keys.id_for(domain, a) << "\">" << xml_text(a.value) << "</data>\n";
}

}  // namespace writer_detail

inline void write_graphml(std::ostream& out, const attributed_graph& g) {
  using writer_detail::xml_attribute;
  writer_detail::graphml_keys keys;
  keys.declare_all(g);
  const std::vector<std::string> ids = writer_detail::vertex_ids(g);

  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n";
  keys.write_declarations(out);
  out << "  <graph";
  if (!g.structure().name.empty()) out << " id=\"" << xml_attribute(g.structure().name) << '"';
  out << " edgedefault=\"" << (g.directed() ? "directed" : "undirected") << "\">\n";
  writer_detail::write_graphml_data(out, keys, "graph", g.graph_attributes(), "    ");
  for (std::size_t v = 0; v < g.vertices().size(); ++v) {
    out << "    <node id=\"" << xml_attribute(ids[v]) << '"';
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
    if (!e.id.empty()) out << " id=\"" << xml_attribute(e.id) << '"';
    out << " source=\"" << xml_attribute(ids[e.source]) << "\" target=\"" << xml_attribute(ids[e.target])
        << '"';
    if (!e.source_port.empty())
      out << " sourceport=\"" << xml_attribute(writer_detail::graphml_port_text(e.source_port)) << '"';
    if (!e.target_port.empty())
      out << " targetport=\"" << xml_attribute(writer_detail::graphml_port_text(e.target_port)) << '"';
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
