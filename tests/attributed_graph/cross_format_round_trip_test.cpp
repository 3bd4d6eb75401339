// DOT -> GraphML -> DOT and GraphML -> DOT -> GraphML over every corpus file
// the readers accept. Each graph is first taken through one GraphML write and
// read (its GraphML image: texts recoded to XML's UTF-8, which ostrel-graph
// announces); the round trip through the other format then gives that image
// again, ids, ports, types and all, vertex order aside (the DOT reader sorts
// vertices by name), and a DOT graph whose texts GraphML holds as they are
// comes back whole, subgraphs and strict included.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/detail/dot_id.hpp"
#include "ostrel/graph/write_dot.hpp"
#include "ostrel/graph/write_graphml.hpp"
#include "support/corpus.hpp"

namespace {

using ostrel::attributed_graph;

using typed_attributes = std::map<std::string, std::pair<std::string, std::string>>;  // name: value, type
using port_parts = std::pair<std::vector<std::string>, std::string>;

// A key without attr.type comes back from DOT declared string, as NetworkX
// reads it: the two are one here.
typed_attributes typed(const ostrel::attribute_list& attributes) {
  typed_attributes out;
  for (const ostrel::attribute& a : attributes) out[a.name] = {a.value, a.type.empty() ? "string" : a.type};
  return out;
}

port_parts parts(const ostrel::port& p) { return {p.location, p.angle}; }

// The graph with vertices known by name, edges sorted, attributes by name.
struct named_form {
  bool directed;
  std::string name;
  typed_attributes graph;
  std::map<std::string, typed_attributes> vertices;
  std::vector<std::tuple<std::string, std::string, std::string, typed_attributes, port_parts, port_parts>>
      edges;

  bool operator==(const named_form& o) const {
    return std::tie(directed, name, graph, vertices, edges) ==
           std::tie(o.directed, o.name, o.graph, o.vertices, o.edges);
  }
};

named_form by_name(const attributed_graph& g) {
  named_form form{g.directed(), g.structure().name, typed(g.graph_attributes()), {}, {}};
  for (const ostrel::attributed_vertex& v : g.vertices()) form.vertices[v.name] = typed(v.attributes);
  for (const ostrel::attributed_edge& e : g.edges())
    form.edges.emplace_back(g.vertices()[e.source].name, g.vertices()[e.target].name, e.id,
                            typed(e.attributes), parts(e.source_port), parts(e.target_port));
  std::sort(form.edges.begin(), form.edges.end());
  return form;
}

attributed_graph via_graphml(const attributed_graph& g, ostrel::graphml_write_report* report = nullptr) {
  std::ostringstream written;
  ostrel::write_graphml(written, g, report);
  ostrel::read_options options;
  options.directed = g.directed();
  options.adopt_directedness = false;
  return ostrel::read_graphml_text(written.str(), 0, options);
}

attributed_graph via_dot(const attributed_graph& g) { return ostrel::read_dot_text(ostrel::write_dot(g)); }

bool read_corpus_file(const std::string& folder, const std::string& path, attributed_graph& g) {
  try {
    g = folder == "dot" ? ostrel::read_dot_file(path) : ostrel::read_graphml_file(path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Whether DOT spells every text of g exactly (GraphML can hold a backslash
// before a quote, a line break or the end; DOT cannot, and the tool says so).
bool dot_spells(const attributed_graph& g) {
  const auto list_spelled = [](const ostrel::attribute_list& attributes) {
    for (const ostrel::attribute& a : attributes)
      if (!ostrel::writer_detail::is_dot_spellable(a.name) ||
          !ostrel::writer_detail::is_dot_spellable(a.value))
        return false;
    return true;
  };
  if (!list_spelled(g.graph_attributes())) return false;
  for (const ostrel::attributed_vertex& v : g.vertices())
    if (!ostrel::writer_detail::is_dot_spellable(v.name) || !list_spelled(v.attributes)) return false;
  for (const ostrel::attributed_edge& e : g.edges())
    if (!ostrel::writer_detail::is_dot_spellable(e.id) || !list_spelled(e.attributes)) return false;
  return true;
}

TEST(cross_format_round_trip, every_corpus_file_through_the_other_format) {
  std::size_t checked = 0;
  for (const char* folder : {"dot", "graphml"}) {
    for (const std::string& path : ostrel_test::corpus_files(folder)) {
      attributed_graph g;
      if (!read_corpus_file(folder, path, g)) continue;
      SCOPED_TRACE(path);
      ostrel::graphml_write_report report;
      const attributed_graph image = via_graphml(g, &report);
      ASSERT_EQ(image.vertices().size(), g.vertices().size());
      ASSERT_EQ(image.edges().size(), g.edges().size());
      if (!dot_spells(image)) continue;
      ++checked;
      // GraphML -> DOT -> GraphML gives the GraphML image again.
      EXPECT_TRUE(by_name(via_graphml(via_dot(image))) == by_name(image));
      // DOT -> GraphML -> DOT gives the graph again, its structure included
      // (GraphML holds it in the dot_structure attribute), when its texts
      // went into GraphML as they were.
      if (std::string(folder) == "dot" && report.exact()) {
        const attributed_graph back = via_dot(image);
        EXPECT_TRUE(by_name(back) == by_name(g));
        EXPECT_TRUE(back.structure() == g.structure());
      }
    }
  }
  if (checked == 0) GTEST_SKIP() << "no corpus";
}

}  // namespace
