// Several DOT graphs in one text, and unclosed constructs.
#include "dot_input.hpp"

#include <vector>

#include "command_line.hpp"
#include "messages.hpp"

namespace ostrel_graph {
namespace {

// Splits a text that holds several DOT graphs by letting the library reader fail: its error about
// text after a graph gives the offset where the next graph begins, and the part before that offset
// is then read again on its own. read_dot_graphs repeats this from a moving start and either keeps
// the graph with the wanted index or folds the later graphs into the first.
// find_unclosed_construct stands apart from that path, as a small scanner over the raw text.
const std::string end_of_file_wanted = "Wanted end of file";

// The error e of a read of text from start, placed in the whole text.
ostrel::bad_graphviz_syntax placed(const ostrel::bad_graphviz_syntax& e, const std::string& text,
                                   std::size_t start) {
  // The reader saw only the text from start on, so its offset is relative: with start 40 and a
  // reported offset of 5 the error lies at 45, and line and column are worked out again from
  // there.
  const std::size_t offset = start + e.offset();
  const text_position at = position_of(text, offset);
  return ostrel::bad_graphviz_syntax(e.message(), offset, at.line, at.column);
}

// The graph of text that starts at start, and where the next one starts
// (npos after the last).
ostrel::attributed_graph read_one(const std::string& text, std::size_t& start) {
  const std::string rest = text.substr(start);
  try {
    ostrel::attributed_graph g = ostrel::read_dot_text(rest);
    start = std::string::npos;
    return g;
  } catch (const ostrel::bad_graphviz_syntax& e) {
    // Any other message is a real syntax error. Offset 0 is refused as a boundary too, because
    // start would not advance and the loop in read_dot_graphs would never end.
    if (e.message().compare(0, end_of_file_wanted.size(), end_of_file_wanted) != 0 || e.offset() == 0)
      throw placed(e, text, start);
    try {
      ostrel::attributed_graph g = ostrel::read_dot_text(rest.substr(0, e.offset()));
      // start moves only after the second read has succeeded, since the handler below needs the
      // old value to place its error.
      start += e.offset();
      return g;
    } catch (const ostrel::bad_graphviz_syntax& inner) {
      throw placed(inner, text, start);
    }
  }
}

// Adds the vertices, edges and subgraphs of from to into.
void merge(const ostrel::attributed_graph& from, ostrel::attributed_graph& into) {
  // Maps each vertex index of from to its index in into. Edges and subgraphs are translated
  // through it, so the vertices have to be merged first.
  std::vector<std::size_t> vertex_of(from.vertices().size());
  for (std::size_t v = 0; v < from.vertices().size(); ++v) {
    const ostrel::attributed_vertex& vertex = from.vertices()[v];
    std::size_t w = into.find_vertex(vertex.name);
    if (w == into.vertices().size()) w = into.add_vertex(vertex.name);
    for (const ostrel::attribute& a : vertex.attributes)
      into.set_vertex_attribute(w, a.name, a.value, a.type);
    vertex_of[v] = w;
  }
  for (const ostrel::attributed_edge& e : from.edges()) {
    const std::size_t k = into.add_edge(vertex_of[e.source], vertex_of[e.target]).first;
    for (const ostrel::attribute& a : e.attributes) into.set_edge_attribute(k, a.name, a.value, a.type);
    into.set_edge_ports(k, e.source_port, e.target_port);
  }
  ostrel::graph_structure& structure = into.structure();
  // Subgraph indices of from count from 0, so they are shifted by the number already in into: with
  // 3 present, member 1 becomes 4. The size must be taken before the first push_back.
  const std::size_t base = structure.subgraphs.size();
  for (ostrel::subgraph s : from.structure().subgraphs) {
    for (std::size_t& v : s.vertices) v = vertex_of[v];
    for (std::size_t& member : s.subgraphs) member += base;
    structure.subgraphs.push_back(std::move(s));
  }
  for (std::size_t root : from.structure().root_subgraphs) structure.root_subgraphs.push_back(root + base);
}

}  // namespace

dot_graphs read_dot_graphs(const std::string& text, unsigned long long index) {
  dot_graphs result;
  std::size_t start = 0;
  while (start != std::string::npos) {
    ostrel::attributed_graph g = read_one(text, start);
    const std::size_t number = result.count++;
    if (index == all_graphs) {
      if (number == 0) {
        result.graph = std::move(g);
      } else if (g.directed() != result.graph.directed()) {
        throw ostrel::bad_graphviz_syntax("graph " + std::to_string(number) + " is " +
                                          (g.directed() ? "directed" : "undirected") + ", graph 0 is not");
      } else {
        merge(g, result.graph);
      }
    } else if (number == index) {
      result.graph = std::move(g);
      result.more = start != std::string::npos;
      // Index 0 stops here, so the graphs after it are not parsed. Any other index reads on to the
      // end, which makes count the full number but also lets an error in a later graph throw.
      if (index == 0) return result;
    }
  }
  return result;
}

unclosed_construct find_unclosed_construct(const std::string& text) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const bool line_start = i == 0 || text[i - 1] == '\n';
    const char c = text[i];
    const char next = i + 1 < n ? text[i + 1] : '\0';
    const std::size_t start = i;
    if (c == '"') {
      // A backslash skips the byte after it, so an escaped quote does not close the string. A
      // backslash as the last byte carries i past n, hence the test with >= below.
      for (++i; i < n && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      if (i >= n) return {start, "quoted string"};
      ++i;
    } else if (c == '/' && next == '*') {
      const std::size_t close = text.find("*/", i + 2);
      if (close == std::string::npos) return {start, "comment"};
      i = close + 2;
    } else if ((c == '/' && next == '/') || (c == '#' && line_start)) {
      // Stops on the line break, not after it. A line comment that ends with the text counts as
      // closed.
      i = text.find('\n', i);
      if (i == std::string::npos) i = n;
    } else if (c == '<') {
      // Angle brackets nest: in "<a<b>c>" the depth runs 1, 2, 1, 0, and the string ends only at
      // the last bracket.
      long depth = 0;
      for (; i < n; ++i) {
        if (text[i] == '<') ++depth;
        if (text[i] == '>' && --depth == 0) break;
      }
      if (i >= n) return {start, "HTML string"};
      ++i;
    } else {
      ++i;
    }
  }
  return {};
}

}  // namespace ostrel_graph
