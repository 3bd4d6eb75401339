// write_graphml: an attributed_graph as a GraphML document that the GraphML
// reader reads back to an equal graph, and that other GraphML readers accept.
// Header-only. Tested by tests/attributed_graph/writer_test.cpp and
// graphml_round_trip_test.cpp.
//
// One key is declared per domain, attribute name and value type, in order of
// first use (graph, then node, then edge attributes); an empty type is left
// out of the declaration, so that it reads back empty, and an empty name is
// written as attr.name="" (NetworkX refuses a key without attr.name). Labels,
// and a vertex's x, y, width, height and shape_type, are also written as
// yEd's own graphics (keys yn and ye), which is all that yEd draws. The document holds
// one graph, whose id is the graph's name when it has one; vertices are
// written with the ids of vertex_ids.hpp, edges with their id when they have
// one and their ports as sourceport and targetport. DOT subgraphs and strict
// have no place in GraphML: they go, as a DOT text of their own, into the
// graph attribute dot_structure, which the read functions take back. Every attribute is written as a data element of
// its own object: defaults are never declared, so each value reads back on
// the object that had it.
//
// Every text goes through xml_utf8 (detail/unicode_text.hpp): the output is
// always well-formed XML 1.0 in UTF-8, and graphml_write_report says what
// could not be written exactly. The graph's charset attribute, when it names
// Latin-1, is written as "UTF-8", which the document then is. When the
// recoding makes two vertex ids equal, vertices are numbered instead.
//
// The reader condenses white space in character data, so a value that
// condensing would change (leading, trailing or repeated white space, or a
// tab, line feed or carriage return) is written as CDATA, which it keeps
// verbatim; every other value is written as escaped character data.
//
// A graph read from DOT has no edge ids: an edge attribute "id" (as the DOT
// writer writes one) is written as the edge's id instead, when the edge has no
// id of its own.
#ifndef OSTREL_GRAPH_WRITE_GRAPHML_HPP
#define OSTREL_GRAPH_WRITE_GRAPHML_HPP

#include <cstddef>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/detail/keyed_hash.hpp"
#include "ostrel/graph/detail/unicode_text.hpp"
#include "ostrel/graph/detail/vertex_ids.hpp"
#include "ostrel/graph/write_dot.hpp"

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
};

// Escapes the markup characters, and what the mode adds.
inline std::string xml_escaped(const std::string& text, escape_mode mode) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const bool line_space = c == '\t' || c == '\n' || c == '\r';
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"' && mode == escape_mode::attribute) out += "&quot;";
    else if (line_space && mode != escape_mode::text) out += "&#" + std::to_string(static_cast<int>(c)) + ";";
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
  return condensing_changes(text) ? cdata_sections(text) : xml_escaped(text, escape_mode::text);
}

// The declared keys: one per (domain, name, type), numbered in order of first use.
class graphml_keys {
 public:
  using key_type = std::tuple<std::string, std::string, std::string>;  // domain, name, type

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
      for (const attribute& a : e.attributes)
        if (!e.id.empty() || a.name != "id") id_for("edge", a);  // else it is written as the edge id
  }

  const std::vector<key_type>& declared() const { return declared_; }
  const std::string& id_of(const key_type& key) const { return ids_.at(key); }

 private:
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

// The names of what the writer could not write exactly.
struct graphml_write_report {
  std::size_t latin1_texts = 0;    // texts with bytes that are no UTF-8, read as Latin-1
  std::size_t pictured_texts = 0;  // texts with characters XML cannot hold, written as their pictures
  std::string first_inexact;       // the element of the first such text, as `node "a" attribute "label"`
  bool charset_rewritten = false;  // a Latin-1 charset attribute was written as "UTF-8"
  bool vertices_renumbered = false;  // recoded vertex ids coincided, so vertices were numbered

  bool exact() const { return latin1_texts == 0 && pictured_texts == 0 && !charset_rewritten; }
};

// Recodes every text of one document and keeps the report.
class graphml_encoder {
 public:
  graphml_encoder(bool all_latin1, graphml_write_report& report) : all_latin1_(all_latin1), report_(report) {}

  // text as it is written; element names where it is, for the report.
  template <class Describe>
  std::string text(const std::string& raw, const Describe& element) {
    recoding changes;
    std::string written = xml_utf8(raw, all_latin1_, changes);
    if (changes.latin1) ++report_.latin1_texts;
    if (changes.pictured) ++report_.pictured_texts;
    if ((changes.latin1 || changes.pictured) && report_.first_inexact.empty())
      report_.first_inexact = element();
    return written;
  }

  // text recoded, for a second copy of a text already counted.
  std::string again(const std::string& raw) const {
    recoding ignored;
    return xml_utf8(raw, all_latin1_, ignored);
  }

  // text recoded and quoted, as the report names an element by it.
  std::string quoted(const std::string& raw) const { return "\"" + again(raw) + "\""; }

 private:
  bool all_latin1_;
  graphml_write_report& report_;
};

inline bool has_latin1_charset(const attributed_graph& g) {
  const attribute* charset = g.graph_attributes().find("charset");
  return charset != nullptr && names_latin1(charset->value);
}

// The vertex ids of vertex_ids.hpp as written, numbered when recoding made two equal.
inline std::vector<std::string> written_vertex_ids(const attributed_graph& g, graphml_encoder& encoder,
                                                   graphml_write_report& report) {
  std::vector<std::string> ids = vertex_ids(g);
  std::unordered_set<std::string, detail::keyed_string_hash> seen;
  for (std::string& id : ids) {
    id = encoder.text(id, [&id, &encoder] { return "node " + encoder.quoted(id); });
    if (!seen.insert(id).second) report.vertices_renumbered = true;
  }
  if (report.vertices_renumbered) ids = numbered_vertex_ids(g.vertices().size());
  return ids;
}

// Whether some vertex or edge has a label, or a vertex geometry or shape,
// that yEd's graphics show.
inline bool has_yed_attributes(const attributed_graph& g) {
  for (const attributed_vertex& v : g.vertices())
    for (const char* name : {"label", "x", "shape_type"})
      if (v.attributes.find(name) != nullptr) return true;
  for (const attributed_edge& e : g.edges())
    if (e.attributes.find("label") != nullptr) return true;
  return false;
}

class graphml_writer {
 public:
  graphml_writer(std::ostream& out, const attributed_graph& g, graphml_write_report& report)
      : out_(out), g_(g), report_(report), encoder_(has_latin1_charset(g), report) {}

  void write() {
    ids_ = written_vertex_ids(g_, encoder_, report_);
    graph_attributes_ = g_.graph_attributes();
    const std::string structure = dot_structure_text(g_, ids_);
    if (!structure.empty() && graph_attributes_.find(dot_structure_attribute) == nullptr)
      graph_attributes_.set(dot_structure_attribute, structure, "string");
    for (const attribute& a : graph_attributes_) keys_.id_for("graph", a);
    keys_.declare_all(g_);
    yed_ = has_yed_attributes(g_);
    out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"";
    if (yed_) out_ << " xmlns:y=\"http://www.yworks.com/xml/graphml\"";
    out_ << ">\n";
    write_key_declarations();
    if (yed_)
      out_ << "  <key id=\"" << yed_node_key << "\" for=\"node\" yfiles.type=\"nodegraphics\"/>\n"
           << "  <key id=\"" << yed_edge_key << "\" for=\"edge\" yfiles.type=\"edgegraphics\"/>\n";
    out_ << "  <graph";
    if (!g_.structure().name.empty())
      out_ << " id=\"" << attribute_text(g_.structure().name, [] { return std::string("graph id"); }) << '"';
    out_ << " edgedefault=\"" << (g_.directed() ? "directed" : "undirected") << "\">\n";
    write_data("graph", graph_attributes_, "    ", [] { return std::string("graph"); }, true);
    for (std::size_t v = 0; v < g_.vertices().size(); ++v) write_vertex(v);
    for (const attributed_edge& e : g_.edges()) write_edge(e);
    out_ << "  </graph>\n</graphml>\n";
  }

 private:
  template <class Describe>
  std::string attribute_text(const std::string& raw, const Describe& element) {
    return xml_attribute(encoder_.text(raw, element));
  }

  void write_key_declarations() {
    for (const graphml_keys::key_type& key : keys_.declared()) {
      const std::string& name = std::get<1>(key);
      const std::string& type = std::get<2>(key);
      const auto element = [this, &name] { return "key " + encoder_.quoted(name); };
      out_ << "  <key id=\"" << keys_.id_of(key) << "\" for=\"" << std::get<0>(key) << '"';
      out_ << " attr.name=\"" << attribute_text(name, element) << '"';  // NetworkX refuses a key without one
      if (!type.empty()) out_ << " attr.type=\"" << attribute_text(type, element) << '"';
      out_ << "/>\n";
    }
  }

  template <class Describe>
  void write_data(const char* domain, const attribute_list& attributes, const char* indent,
                  const Describe& owner, bool graph_level, const attribute* skipped = nullptr) {
    for (const attribute& a : attributes) {
      if (&a == skipped) continue;
      const auto element = [this, &owner, &a] { return owner() + " attribute " + encoder_.quoted(a.name); };
      std::string value = encoder_.text(a.value, element);
      if (graph_level && a.name == "charset" && names_latin1(a.value)) {
        value = "UTF-8";
        report_.charset_rewritten = true;
      }
      out_ << indent << "<data key=\"" << keys_.id_for(domain, a) << "\">" << xml_text(value) << "</data>\n";
    }
  }

  void write_vertex(std::size_t v) {
    const attributed_vertex& vertex = g_.vertices()[v];
    out_ << "    <node id=\"" << xml_attribute(ids_[v]) << '"';
    if (vertex.attributes.empty()) {
      out_ << "/>\n";
      return;
    }
    out_ << ">\n";
    if (yed_) write_yed_node(vertex.attributes);
    const std::string& id = ids_[v];
    write_data("node", vertex.attributes, "      ", [&id] { return "node \"" + id + "\""; }, false);
    out_ << "    </node>\n";
  }

  void write_edge(const attributed_edge& e) {
    const std::string& source = ids_[e.source];
    const std::string& target = ids_[e.target];
    const auto element = [&source, &target] { return "edge \"" + source + "\" - \"" + target + "\""; };
    // An id the DOT writer wrote as an attribute becomes the edge id again.
    const attribute* dot_id = e.id.empty() ? e.attributes.find("id") : nullptr;
    const std::string& id = dot_id != nullptr ? dot_id->value : e.id;
    out_ << "    <edge";
    if (!id.empty()) out_ << " id=\"" << attribute_text(id, element) << '"';
    out_ << " source=\"" << xml_attribute(source) << "\" target=\"" << xml_attribute(target) << '"';
    if (!e.source_port.empty())
      out_ << " sourceport=\"" << attribute_text(graphml_port_text(e.source_port), element) << '"';
    if (!e.target_port.empty())
      out_ << " targetport=\"" << attribute_text(graphml_port_text(e.target_port), element) << '"';
    if (e.attributes.size() == (dot_id != nullptr ? 1u : 0u)) {
      out_ << "/>\n";
      return;
    }
    out_ << ">\n";
    if (yed_) write_yed_edge(e.attributes);
    write_data("edge", e.attributes, "      ", element, false, dot_id);
    out_ << "    </edge>\n";
  }

  // yEd draws only its own graphics: the label, geometry and shape
  // attributes (as the read functions name them) go there too. They come
  // before the object's data, so that a value of an unnamed key of the
  // object's own comes last and wins at the reader.
  void write_yed_node(const attribute_list& attributes) {
    const attribute* label = attributes.find("label");
    const attribute* x = attributes.find("x");
    const attribute* y = attributes.find("y");
    const attribute* shape = attributes.find("shape_type");
    if (label == nullptr && (x == nullptr || y == nullptr) && shape == nullptr) return;
    out_ << "      <data key=\"" << yed_node_key << "\"><y:ShapeNode>";
    if (x != nullptr && y != nullptr) {
      out_ << "<y:Geometry";
      for (const char* name : {"x", "y", "width", "height"})
        if (const attribute* a = attributes.find(name))
          out_ << ' ' << name << "=\"" << xml_attribute(encoder_.again(a->value)) << '"';
      out_ << "/>";
    }
    if (label != nullptr)
      out_ << "<y:NodeLabel>" << xml_escaped(encoder_.again(label->value), escape_mode::text)
           << "</y:NodeLabel>";
    if (shape != nullptr) out_ << "<y:Shape type=\"" << xml_attribute(encoder_.again(shape->value)) << "\"/>";
    out_ << "</y:ShapeNode></data>\n";
  }

  void write_yed_edge(const attribute_list& attributes) {
    const attribute* label = attributes.find("label");
    if (label == nullptr) return;
    out_ << "      <data key=\"" << yed_edge_key << "\"><y:PolyLineEdge><y:EdgeLabel>"
         << xml_escaped(encoder_.again(label->value), escape_mode::text)
         << "</y:EdgeLabel></y:PolyLineEdge></data>\n";
  }

  static constexpr const char* yed_node_key = "yn";
  static constexpr const char* yed_edge_key = "ye";

  std::ostream& out_;
  const attributed_graph& g_;
  bool yed_ = false;  // some object has an attribute that yEd's graphics show
  graphml_write_report& report_;
  graphml_encoder encoder_;
  graphml_keys keys_;
  std::vector<std::string> ids_;
  attribute_list graph_attributes_;  // the graph's, and dot_structure when it has subgraphs or strict
};

}  // namespace writer_detail

using writer_detail::graphml_write_report;

// Writes g; report, when given, says what could not be written exactly.
inline void write_graphml(std::ostream& out, const attributed_graph& g,
                          graphml_write_report* report = nullptr) {
  graphml_write_report ignored;
  writer_detail::graphml_writer(out, g, report != nullptr ? *report : ignored).write();
}

inline std::string write_graphml(const attributed_graph& g) {
  std::ostringstream out;
  write_graphml(out, g);
  return out.str();
}

}  // namespace ostrel

#endif  // OSTREL_GRAPH_WRITE_GRAPHML_HPP
