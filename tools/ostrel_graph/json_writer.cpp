// Writing node-link JSON.
#include "json_writer.hpp"

#include <cstddef>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ostrel/graph/detail/vertex_ids.hpp"

namespace ostrel_graph {
namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 when there is none.
std::size_t utf8_sequence_length(const std::string& text, std::size_t i) {
  // Plain char may be signed, and a byte above 0x7F would then be negative and miss every range
  // test below.
  const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // Has to come before the reads of the following bytes; a sequence cut off by the end of the text
  // counts as malformed.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

void append_code_point_escape(std::string& out, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", value);
  out += buffer;
}

// Consumes one character, which may be several bytes, and leaves i on the last byte used, because
// the loop in json_string adds the final step itself.
void append_json_character(std::string& out, const std::string& text, std::size_t& i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\t': out += "\\t"; break;
    case '\r': out += "\\r"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    default:
      if (c < 0x20) {
        append_code_point_escape(out, c);
      } else if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (const std::size_t length = utf8_sequence_length(text, i)) {
        out.append(text, i, length);
        i += length - 1;
      } else {
        append_code_point_escape(out, c);
      }
  }
}

// The attribute's name in an object that already uses the names in taken.
std::string free_member_name(const std::string& name, const std::set<std::string>& taken) {
  // Repeats until the name is unused: with "id" and "id_" both taken, "id" becomes "id__".
  std::string free = name;
  while (taken.count(free) != 0) free += '_';
  return free;
}

// taken is a copy, so the names added here do not reach the caller's set. first must be false when
// the object already has members, or the separating comma would be missing.
void write_attributes(std::ostream& out, const ostrel::attribute_list& attributes, std::set<std::string> taken,
                      bool first) {
  for (const ostrel::attribute& a : attributes) {
    const std::string member = free_member_name(a.name, taken);
    // Recording each written name also keeps repeated attributes apart: two called "color" come
    // out as "color" and "color_".
    taken.insert(member);
    out << (first ? "" : ", ") << json_string(member) << ": " << json_string(a.value);
    first = false;
  }
}

std::pair<std::size_t, std::size_t> ends_of(const ostrel::attributed_graph& g, const ostrel::attributed_edge& e) {
  // Putting the smaller index first makes 5 to 2 and 2 to 5 the same pair in an undirected graph;
  // a directed graph keeps them distinct.
  if (!g.directed() && e.target < e.source) return {e.target, e.source};
  return {e.source, e.target};
}

// For each edge, the number of earlier edges between the same ends.
std::vector<std::size_t> parallel_keys(const ostrel::attributed_graph& g) {
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> seen;
  std::vector<std::size_t> keys;
  keys.reserve(g.edges().size());
  // A new pair starts at zero and the postfix increment yields the count before this edge, so
  // three parallel edges get 0, 1 and 2.
  for (const ostrel::attributed_edge& e : g.edges()) keys.push_back(seen[ends_of(g, e)]++);
  return keys;
}

}  // namespace

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) append_json_character(out, text, i);
  out += '"';
  return out;
}

void write_node_link_json(std::ostream& out, const ostrel::attributed_graph& g, const std::string& edge_list_key) {
  const std::vector<std::string> ids = ostrel::writer_detail::vertex_ids(g);
  // Computed before any output because the multigraph flag stands in the header, ahead of the
  // edges it depends on.
  const std::vector<std::size_t> keys = parallel_keys(g);
  bool multigraph = false;
  for (std::size_t key : keys) multigraph = multigraph || key > 0;

  out << "{\"directed\": " << (g.directed() ? "true" : "false") << ", \"multigraph\": "
      << (multigraph ? "true" : "false") << ", \"graph\": {";
  write_attributes(out, g.graph_attributes(), {}, true);
  out << "},\n\"nodes\": [";
  for (std::size_t v = 0; v < g.vertices().size(); ++v) {
    out << (v == 0 ? "\n" : ",\n") << "{\"id\": " << json_string(ids[v]);
    write_attributes(out, g.vertices()[v].attributes, {"id"}, false);
    out << '}';
  }
  out << "],\n" << json_string(edge_list_key) << ": [";
  for (std::size_t k = 0; k < g.edges().size(); ++k) {
    const ostrel::attributed_edge& e = g.edges()[k];
    // Holds just the structural names this edge really writes. An attribute called "key" therefore
    // keeps its name unless the graph is a multigraph, and "id" keeps its name on an edge without
    // an id.
    std::set<std::string> taken = {"source", "target"};
    out << (k == 0 ? "\n" : ",\n") << "{\"source\": " << json_string(ids[e.source])
        << ", \"target\": " << json_string(ids[e.target]);
    // Once one pair of ends repeats, every edge gets a key, including those with key 0.
    if (multigraph) {
      out << ", \"key\": " << keys[k];
      taken.insert("key");
    }
    if (!e.id.empty()) {
      out << ", \"id\": " << json_string(e.id);
      taken.insert("id");
    }
    write_attributes(out, e.attributes, taken, false);
    out << '}';
  }
  out << "]}\n";
}

}  // namespace ostrel_graph
