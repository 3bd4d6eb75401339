// Summaries of read graphs.
#include "summary.hpp"

#include <cstdio>
#include <unordered_set>

namespace ostrel_graph {
namespace {

// Prints a graph's counts and the attribute names in use. The three *_attribute_names() functions
// run collect_names() over the graph, its vertices or its edges; the set decides whether a name is
// new and the vector keeps the order, since an unordered set has none. write_summary() passes each
// list to write_name_line().
void collect_names(const ostrel::attribute_list& attributes, std::unordered_set<std::string>& seen,
                   std::vector<std::string>& names) {
  for (const ostrel::attribute& a : attributes)
    if (seen.insert(a.name).second) names.push_back(a.name);
}

void write_name_line(std::ostream& out, const char* domain, const std::vector<std::string>& names) {
  out << "  " << domain << " attributes: ";
  if (names.empty()) out << "(none)";
  const char* separator = "";
  for (const std::string& name : names) {
    // An empty name is shown as a pair of quotes, as it would otherwise vanish between two
    // separators.
    out << separator << (name.empty() ? std::string("\"\"") : name);
    separator = ", ";
  }
  out << '\n';
}

}  // namespace

std::vector<std::string> graph_attribute_names(const ostrel::attributed_graph& g) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> names;
  collect_names(g.graph_attributes(), seen, names);
  return names;
}

std::vector<std::string> vertex_attribute_names(const ostrel::attributed_graph& g) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> names;
  // One set serves all vertices, so a name that many of them carry is listed once.
  for (const ostrel::attributed_vertex& v : g.vertices()) collect_names(v.attributes, seen, names);
  return names;
}

std::vector<std::string> edge_attribute_names(const ostrel::attributed_graph& g) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> names;
  for (const ostrel::attributed_edge& e : g.edges()) collect_names(e.attributes, seen, names);
  return names;
}

void write_summary(std::ostream& out, const std::string& file_name, graph_format format,
                   const ostrel::attributed_graph& g, double read_seconds) {
  out << file_name << ": " << format_name(format) << ", " << (g.directed() ? "directed" : "undirected") << ", "
      << g.vertices().size() << (g.vertices().size() == 1 ? " vertex, " : " vertices, ") << g.edges().size()
      << (g.edges().size() == 1 ? " edge\n" : " edges\n");
  write_name_line(out, "graph", graph_attribute_names(g));
  write_name_line(out, "vertex", vertex_attribute_names(g));
  write_name_line(out, "edge", edge_attribute_names(g));
  // Zero is a valid time and is printed; a negative value means that no timing was asked for.
  if (read_seconds < 0) return;
  char time_text[32];
  // Seconds become milliseconds with three decimals: 0.01234 prints as 12.340.
  std::snprintf(time_text, sizeof time_text, "%.3f", read_seconds * 1000.0);
  out << "  read time: " << time_text << " ms\n";
}

}  // namespace ostrel_graph
