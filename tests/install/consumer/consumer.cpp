// Links libostrel.so only, and checks that errors thrown inside the shared
// library are caught by type here: each must reach the right handler. The
// ready-made graph and its writers, header-only over the two entry points,
// take a graph through both formats.
#include <ostrel/graph/attributed_graph.hpp>
#include <ostrel/graph/graphml.hpp>
#include <ostrel/graph/graphviz.hpp>
#include <ostrel/graph/write_dot.hpp>
#include <ostrel/graph/write_graphml.hpp>

#include <cstdio>
#include <sstream>
#include <string>

#ifdef OSTREL_CONSUMER_CXX20
#include <span>
// Checked only when the build defines OSTREL_CONSUMER_CXX20. The flags a package hands to its
// users are added to the program's own, so a lower -std among them would show here as a smaller
// __cplusplus.
static_assert(__cplusplus >= 202002L, "the package's compile flags took back the program's -std=c++20");
#endif

namespace {

// Counts what the DOT reader reports and drops the attributes, so one vertex total and one edge
// total describe the parsed text.
struct dot_graph : ostrel::detail::graph::mutate_graph {
  // The undirected_text case below depends on this answer: its text is an undirected graph offered
  // to a directed one.
  bool is_directed_graph() const override { return true; }
  // Counts calls, not distinct names. The expected 3 for "a -> b; b -> c" therefore also requires
  // that b, which is named twice, is reported once.
  void add_vertex_by_name(const std::string&) override { ++vertices; }
  void add_edge_by_number(const int&, const std::string&, const std::string&) override { ++edges; }
  void put_vertex_attribute(const std::string&, const std::string&, const std::string&) override {}
  void put_edge_attribute(const std::string&, const int&, const std::string&) override {}
  void put_graph_attribute(const std::string&, const std::string&) override {}
  void finish_graph() override {}
  int vertices = 0;
  int edges = 0;
};

struct graphml_graph : ostrel::mutate_graph {
  bool is_directed_graph() const override { return true; }
  // The handle is the count before the increment, so the first vertex gets 0 and the second gets
  // 1.
  ostrel::any create_vertex() override { return vertices++; }
  std::pair<ostrel::any, bool> create_edge(ostrel::any, ostrel::any) override { return {edges++, true}; }
  void put_graph_property(const std::string&, const std::string&, const std::string&) override {}
  void put_vertex_property(const std::string&, ostrel::any, const std::string&, const std::string&) override {}
  void put_edge_property(const std::string&, ostrel::any, const std::string&, const std::string&) override {}
  int vertices = 0;
  int edges = 0;
};

// Shared by all checks and turned into the exit status at the end of main.
int failures = 0;

// Reports a failure and returns, so one run lists every failed check instead of stopping at the
// first.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

// Handler is named by the caller and F is deduced. The catch also accepts types derived from
// Handler, which lets the same throw be tested against its bases. Each use calls f again, so each
// check parses afresh.
template <class Handler, class F>
bool throws_as(F&& f) {
  try {
    f();
  } catch (const Handler&) {
    return true;
  } catch (...) {
    // An exception whose type is not recognised on this side of the library boundary ends up here
    // and becomes a failed check rather than ending the program.
    return false;
  }
  // Returning normally is a failure too, since an exception was expected.
  return false;
}

}  // namespace

int main() {
  dot_graph dg;
  check(ostrel::detail::graph::read_graphviz_new("digraph { a -> b; b -> c }", &dg), "DOT read");
  check(dg.vertices == 3 && dg.edges == 2, "DOT graph built");

  auto bad_dot = [] {
    // A new graph for each call, because bad_dot runs four times. The edge in its text has no
    // target.
    dot_graph g;
    ostrel::detail::graph::read_graphviz_new("digraph { a -> }", &g);
  };
  check(throws_as<ostrel::bad_graphviz_syntax>(bad_dot), "bad_graphviz_syntax by type");
  check(throws_as<ostrel::graph_exception>(bad_dot), "graph_exception base");
  check(throws_as<ostrel::exception>(bad_dot), "ostrel::exception base");
  check(throws_as<ostrel::wrapexcept<ostrel::bad_graphviz_syntax>>(bad_dot), "wrapexcept<bad_graphviz_syntax>");
  auto undirected_text = [] {
    dot_graph g;
    ostrel::detail::graph::read_graphviz_new("graph { a -- b }", &g);
  };
  check(throws_as<ostrel::undirected_graph_error>(undirected_text), "undirected_graph_error by type");

  graphml_graph gg;
  std::istringstream good(
      "<graphml><graph edgedefault=\"directed\"><node id=\"a\"/><node id=\"b\"/>"
      "<edge source=\"a\" target=\"b\"/></graph></graphml>");
  ostrel::read_graphml(good, gg, 0);
  check(gg.vertices == 2 && gg.edges == 1, "GraphML graph built");

  auto bad_xml = [] {
    graphml_graph g;
    // Neither element is closed, so this is malformed XML and the error has to come from the XML
    // parser. The "bogus" key below is well-formed XML and must be refused by the GraphML reader
    // instead.
    std::istringstream in("<graphml><graph>");
    ostrel::read_graphml(in, g, 0);
  };
  check(throws_as<ostrel::property_tree::xml_parser::xml_parser_error>(bad_xml), "xml_parser_error by type");
  check(throws_as<ostrel::property_tree::file_parser_error>(bad_xml), "file_parser_error base");
  auto bad_graphml = [] {
    graphml_graph g;
    std::istringstream in("<graphml><key id=\"k\" for=\"bogus\"/></graphml>");
    ostrel::read_graphml(in, g, 0);
  };
  check(throws_as<ostrel::parse_error>(bad_graphml), "parse_error by type");

  const ostrel::attributed_graph from_dot = ostrel::read_dot_text("digraph { a -> b [w=1] }");
  const ostrel::attributed_graph through_graphml = ostrel::read_graphml_text(ostrel::write_graphml(from_dot));
  // The attribute w=1 has to survive both formats, as the final text comes from the graph that was
  // read back from GraphML.
  const std::string dot = ostrel::write_dot(through_graphml);
  check(dot.find("digraph") == 0 && dot.find("a -> b") != std::string::npos && dot.find("w=1") != std::string::npos,
        "DOT to GraphML and back through the ready-made graph");

  if (failures == 0) std::puts("consumer: all checks passed");
  // Returns 1 rather than the count, because systems that keep only eight bits of an exit status
  // would show 256 failures as 0.
  return failures == 0 ? 0 : 1;
}
