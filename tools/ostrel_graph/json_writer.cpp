// Writing node-link JSON.
#include "json_writer.hpp"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ostrel/graph/detail/unicode_text.hpp"
#include "ostrel/graph/detail/vertex_ids.hpp"
#include "ostrel/graph/write_graphml.hpp"

namespace ostrel_graph {
namespace {

// Writes a graph as JSON straight to a stream and counts in a report what could not keep its form.
// write_node_link_json leads: it works out vertex ids and parallel edge keys first, because the
// multigraph flag is written before any edge, and then emits the graph attributes, the nodes and
// the edges. json_writer holds the stream, the Latin-1 choice and the report by reference, so
// stream and report must outlive it. Its string function does the escaping for names, ids and
// values alike.
void append_code_point_escape(std::string& out, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", value);
  out += buffer;
}

void append_json_character(std::string& out, unsigned long code) {
  switch (code) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\t': out += "\\t"; break;
    case '\r': out += "\\r"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    default:
      if (code < 0x20) append_code_point_escape(out, static_cast<unsigned>(code));
      else ostrel::writer_detail::append_utf8(out, code);
  }
}

// The shortest decimal spelling that reads back as value (finite).
std::string json_number(double value) {
  char buffer[32];
  // Tries 15 digits first, which keeps 0.1 as "0.1"; the sum of 0.1 and 0.2 needs all 17. With 17
  // digits every finite double reads back exactly, so the buffer is right even when the loop runs
  // out.
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

// The attribute's name in an object that already uses the names in taken.
std::string free_member_name(const std::string& name, const std::set<std::string>& taken) {
  // With "id" and "id_" both taken, the name "id" becomes "id__".
  std::string free = name;
  while (taken.count(free) != 0) free += '_';
  return free;
}

class json_writer {
 public:
  // latin1: the graph's charset names Latin-1, and every byte is read as Latin-1.
  json_writer(std::ostream& out, bool latin1, json_write_report& report)
      : out_(out), latin1_(latin1), report_(report) {}

  std::string string(const std::string& text) {
    ostrel::writer_detail::recoding changes;
    std::string out = "\"";
    // next_code_point moves i forward itself, so the loop has no step of its own.
    for (std::size_t i = 0; i < text.size();)
      append_json_character(out, ostrel::writer_detail::next_code_point(text, i, latin1_, changes));
    // Adds one for each call, however many bytes of the text were recoded.
    if (changes.latin1) ++report_.latin1_texts;
    return out + '"';
  }

  // The value as its declared type: a number or boolean where it parses as one.
  template <class Describe>
  std::string value(const ostrel::attribute& a, const Describe& owner) {
    const ostrel::typed_value v = a.typed();
    switch (v.kind) {
      case ostrel::value_kind::boolean: return v.boolean ? "true" : "false";
      case ostrel::value_kind::integer: return std::to_string(v.integer);
      case ostrel::value_kind::real:
        // JSON has no spelling for inf or nan, so those leave the switch and are written as a
        // string.
        if (std::isfinite(v.real)) return json_number(v.real);
        note_untyped(report_.non_finite, a, owner);
        break;
      case ostrel::value_kind::string:
        // A plain string is parsed and passes silently; the note is for a value that failed its
        // declared type.
        if (!v.parsed) note_untyped(report_.unparsed, a, owner);
        break;
    }
    return string(a.value);
  }

  // taken starts with the structural keys of the object and grows with each member written, so
  // that no two members share a name. first is false when such keys already stand in the object
  // and a comma is due.
  template <class Describe>
  void attributes(const ostrel::attribute_list& attributes, std::set<std::string> taken, bool first,
                  const Describe& owner) {
    for (const ostrel::attribute& a : attributes) {
      const std::string member = free_member_name(a.name, taken);
      taken.insert(member);
      out_ << (first ? "" : ", ") << string(member) << ": " << value(a, owner);
      first = false;
    }
  }

 private:
  // count is one of the two counters of the report. owner is a callable, so the description is
  // built only for the first such value.
  template <class Describe>
  void note_untyped(std::size_t& count, const ostrel::attribute& a, const Describe& owner) {
    ++count;
    if (report_.first_untyped.empty())
      report_.first_untyped =
          owner() + " attribute " + string(a.name) + ": " + string(a.value) + " is no " + a.type;
  }

  std::ostream& out_;
  bool latin1_;
  json_write_report& report_;
};

// Without direction, 3 - 1 and 1 - 3 join the same ends, so the smaller index goes first and both
// give one key in parallel_keys.
std::pair<std::size_t, std::size_t> ends_of(const ostrel::attributed_graph& g, const ostrel::attributed_edge& e) {
  if (!g.directed() && e.target < e.source) return {e.target, e.source};
  return {e.source, e.target};
}

// For each edge, the number of earlier edges between the same ends.
std::vector<std::size_t> parallel_keys(const ostrel::attributed_graph& g) {
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> seen;
  std::vector<std::size_t> keys;
  keys.reserve(g.edges().size());
  // The count is used before it is raised: edges 0-1, 0-1 and 1-2 get the keys 0, 1 and 0.
  for (const ostrel::attributed_edge& e : g.edges()) keys.push_back(seen[ends_of(g, e)]++);
  return keys;
}

}  // namespace

std::string json_string(const std::string& text) {
  json_write_report ignored;
  // Only the constructor needs a stream; string() does not write to it.
  std::ostringstream unused;
  return json_writer(unused, false, ignored).string(text);
}

void write_node_link_json(std::ostream& out, const ostrel::attributed_graph& g,
                          const std::string& edge_list_key, json_write_report* report) {
  // Stands in when the caller passes no report, so the writer can count without a null check.
  json_write_report ignored;
  json_writer json(out, ostrel::writer_detail::has_latin1_charset(g), report != nullptr ? *report : ignored);
  const std::vector<std::string> ids = ostrel::writer_detail::vertex_ids(g);
  const std::vector<std::size_t> keys = parallel_keys(g);
  // A key above 0 means that at least two edges join the same ends.
  bool multigraph = false;
  for (std::size_t key : keys) multigraph = multigraph || key > 0;

  out << "{\"directed\": " << (g.directed() ? "true" : "false") << ", \"multigraph\": "
      << (multigraph ? "true" : "false") << ", \"graph\": {";
  json.attributes(g.graph_attributes(), {}, true, [] { return std::string("graph"); });
  out << "},\n\"nodes\": [";
  for (std::size_t v = 0; v < g.vertices().size(); ++v) {
    const std::string id = json.string(ids[v]);
    out << (v == 0 ? "\n" : ",\n") << "{\"id\": " << id;
    json.attributes(g.vertices()[v].attributes, {"id"}, false, [&id] { return "node " + id; });
    out << '}';
  }
  out << "],\n" << json.string(edge_list_key) << ": [";
  for (std::size_t k = 0; k < g.edges().size(); ++k) {
    const ostrel::attributed_edge& e = g.edges()[k];
    // "key" and "id" join this set only when they are written for this edge. Otherwise an
    // attribute of that name keeps it unchanged.
    std::set<std::string> taken = {"source", "target"};
    const std::string source = json.string(ids[e.source]);
    const std::string target = json.string(ids[e.target]);
    out << (k == 0 ? "\n" : ",\n") << "{\"source\": " << source << ", \"target\": " << target;
    if (multigraph) {
      out << ", \"key\": " << keys[k];
      taken.insert("key");
    }
    if (!e.id.empty()) {
      out << ", \"id\": " << json.string(e.id);
      taken.insert("id");
    }
    json.attributes(e.attributes, taken, false,
                    [&source, &target] { return "edge " + source + " - " + target; });
    out << '}';
  }
  out << "]}\n";
}

}  // namespace ostrel_graph
