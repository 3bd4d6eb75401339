// The GraphML read functions read the members of yEd group graphs as ordinary
// vertices and edges, in the order and with the values NetworkX gives them;
// every other graph inside a node stays unread and counted as lost.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "support/corpus.hpp"

namespace {

using ostrel::attributed_graph;

// Each attribute brings its own leading space, so the result can follow a vertex name or an edge
// directly, and an empty list adds nothing. Types are left out, so these tests do not compare
// them.
std::string dump(const ostrel::attribute_list& attributes) {
  std::string text;
  for (const ostrel::attribute& a : attributes) text += " " + a.name + "=" + a.value;
  return text;
}

// One line per vertex ("name a=1 b=2"), then one per edge ("s -> t #id a=1").
std::string dump(const attributed_graph& g) {
  std::string text;
  for (const ostrel::attributed_vertex& v : g.vertices()) text += v.name + dump(v.attributes) + "\n";
  for (const ostrel::attributed_edge& e : g.edges())
    text += g.vertices()[e.source].name + " -> " + g.vertices()[e.target].name +
            (e.id.empty() ? "" : " #" + e.id) + dump(e.attributes) + "\n";
  return text;
}

// The parameter keys hides the constant of that name below, so a row can pass key declarations of
// its own. The y prefix is declared on the root because the yEd graphics elements use it.
std::string document(const std::string& keys, const std::string& body, const char* kind = "directed") {
  return "<graphml xmlns='http://graphml.graphdrawing.org/xmlns' xmlns:y='http://www.yworks.com/xml/graphml'>" +
         keys + "<graph id='G' edgedefault='" + kind + "'>" + body + "</graph></graphml>";
}

// The key g has no attr.name. Its data is yEd graphics, from which the reader takes attributes
// such as label and x.
const std::string keys =
    "<key id='d' for='node' attr.name='description' attr.type='string'/>"
    "<key id='w' for='edge' attr.name='weight' attr.type='double'/>"
    "<key id='g' for='node' yfiles.type='nodegraphics'/>";

// The group node's own data goes before the inner graph, outside it, so it belongs to the group
// and not to a member.
std::string group(const std::string& id, const std::string& inside, const std::string& data = "") {
  return "<node id='" + id + "' yfiles.foldertype='group'>" + data + "<graph edgedefault='directed'>" + inside +
         "</graph></node>";
}

TEST(graphml_nested, group_members_read_in_networkx_order) {
  struct row {
    const char* name;
    std::string text;
    const char* expected;  // dump of the graph read
    const char* lost;      // the losses counted: nested graphs/nodes/edges, edges of the other kind
  };
  // The lost text holds four counts. In the row with a refused group graph, "2 3 0 0" means two
  // graphs (those of grp and g2) and three nodes (the one without an id, g2 and y). A graph left
  // unread takes everything below it along, even a nested group that could be read alone.
  const row rows[] = {
      {"members follow their group node, its edges come before the outer ones",
       document(keys, "<node id='a'/><edge id='e0' source='a' target='late'/>" +
                          group("grp", "<node id='i1'><data key='d'>in</data></node>"
                                       "<edge id='e1' source='a' target='i1'><data key='w'>2</data></edge>"
                                       "<edge source='i1' target='i2'/>",
                                "<data key='d'>the group</data>") +
                          "<node id='i2'><data key='d'>outer</data></node><node id='b'/>"),
       "a\ngrp description=the group\ni1 description=in\ni2 description=outer\nb\nlate\n"
       "a -> i1 #e1 weight=2\ni1 -> i2\na -> late #e0\n",
       "0 0 0 0"},
      {"groups inside groups, an outer edge ending deep inside",
       document(keys, group("g1", "<node id='x'/>" + group("g2", "<node id='y'><data key='d'>deep</data></node>") +
                                      "<edge source='x' target='y'/>") +
                          "<node id='z'/><edge source='z' target='y'/>"),
       "g1\nx\ng2\ny description=deep\nz\nx -> y\nz -> y\n", "0 0 0 0"},
      {"members get the node and edge defaults, the group node its own data",
       document("<key id='k' for='node' attr.name='k' attr.type='int'><default>7</default></key>"
                "<key id='e' for='edge' attr.name='e' attr.type='string'><default>E</default></key>",
                group("grp", "<node id='m'/><edge source='m' target='grp'/>", "<data key='k'>1</data>")),
       "grp k=1\nm k=7\nm -> grp e=E\n", "0 0 0 0"},
      {"a graph in a node that is no group stays unread; edge ends in it are bare vertices",
       document(keys, "<node id='net'><graph edgedefault='directed'><node id='x'><data key='d'>x</data></node>"
                      "<node id='y'/><edge source='x' target='y'/></graph></node><edge source='net' target='x'/>"),
       "net\nx\nnet -> x\n", "1 2 1 0"},
      {"a folder (a closed group) stays unread, as NetworkX leaves it",
       document(keys, "<node id='f' yfiles.foldertype='folder'><graph edgedefault='directed'><node id='x'/>"
                      "</graph></node>"),
       "f\n", "1 1 0 0"},
      {"a group graph the reader would refuse stays unread, with what it holds",
       document(keys, group("grp", "<node><data key='d'>no id</data></node>" + group("g2", "<node id='y'/>"))),
       "grp\n", "2 3 0 0"},
      {"a group's second graph and a graph inside a group graph stay unread",
       document(keys, "<node id='grp' yfiles.foldertype='group'><graph edgedefault='directed'><node id='a'/>"
                      "<graph edgedefault='directed'><node id='b'/></graph></graph>"
                      "<graph edgedefault='directed'><node id='c'/></graph></node>"),
       "grp\na\n", "2 2 0 0"},
      {"an edge of the other kind is left out and counted",
       document(keys, group("grp", "<node id='a'/><edge source='a' target='grp' directed='false'/>"
                                   "<edge source='grp' target='a' directed='true'/>")),
       "grp\na\ngrp -> a\n", "0 0 0 1"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new scan for each row, so that losses do not add up from one row to the next.
    ostrel::graphml_detail::graphml_scan scan;
    // This entry point is used instead of read_graphml_text because it hands the scan back, and
    // the loss counts are in it.
    const attributed_graph g =
        ostrel::attributed_graph_detail::read_graphml_scanned(r.text, 0, ostrel::read_options(), scan);
    EXPECT_EQ(dump(g), r.expected);
    const ostrel::graphml_detail::graphml_losses& losses = scan.extras.losses;
    // The four counts are joined into one string in the order the rows use. Nested nodes are kept
    // as a collection, so their size is taken; the others are plain numbers.
    EXPECT_EQ(std::to_string(losses.nested_graphs) + " " + std::to_string(losses.nested_nodes.size()) + " " +
                  std::to_string(losses.nested_edges) + " " + std::to_string(losses.nested_edges_of_other_kind),
              r.lost);
  }
}

// yEd draws a group as a ProxyAutoBoundsNode, whose labels NetworkX does not
// read; a member's ShapeNode gives its label and geometry, a nested edge its label.
TEST(graphml_nested, yed_graphics_of_members_and_of_the_group_node) {
  const std::string text = document(
      keys + "<key id='eg' for='edge' yfiles.type='edgegraphics'/>",
      group("grp",
            "<node id='m'><data key='g'><y:ShapeNode><y:Geometry x='1' y='2' width='3' height='4'/>"
            "<y:NodeLabel>M</y:NodeLabel></y:ShapeNode></data></node>"
            "<edge source='m' target='grp'><data key='eg'><y:PolyLineEdge><y:EdgeLabel>in</y:EdgeLabel>"
            "</y:PolyLineEdge></data></edge>",
            "<data key='g'><y:ProxyAutoBoundsNode><y:Realizers active='0'><y:GroupNode><y:NodeLabel>Group"
            "</y:NodeLabel></y:GroupNode></y:Realizers></y:ProxyAutoBoundsNode></data>") +
          "<edge source='grp' target='m'><data key='eg'><y:PolyLineEdge><y:EdgeLabel>out</y:EdgeLabel>"
          "</y:PolyLineEdge></data></edge>");
  // The bare "grp" line fixes that the label "Group" is not read. The edge inside the group comes
  // before the outer one, and both give their label.
  EXPECT_EQ(dump(ostrel::read_graphml_text(text)),
            "grp\nm label=M x=1 y=2 width=3 height=4\nm -> grp label=in\ngrp -> m label=out\n");
}

TEST(graphml_nested, refused_parallel_edge_in_reading_order) {
  const std::string text =
      document(keys, "<edge source='a' target='b'/>" + group("grp", "<node id='b'/><edge source='a' target='b'/>"));
  // Both edges run from a to b, one at the top level and one inside the group. They must count as
  // parallel although they stand in different graph elements.
  ostrel::read_options options;
  options.parallel = ostrel::parallel_edges::refuse;
  try {
    ostrel::read_graphml_text(text, 0, options);
    FAIL() << "no error";
  } catch (const ostrel::bad_parallel_edge& e) {
    EXPECT_EQ(e.source_name(), "a");
    EXPECT_EQ(e.target_name(), "b");
  }
}

// The span of the first top-level graph element's content in a document, or
// false when it cannot be found by its tags alone.
bool first_graph_content(const std::string& text, std::size_t& begin, std::size_t& end) {
  // Looks at the character after the name, so "<graphml" does not pass as "<graph". An empty
  // "<graph/>" does not pass either, which keeps the depth right because it has no closing tag.
  const auto is_graph_tag = [&text](std::size_t at, std::size_t length) {
    const char after = at + length < text.size() ? text[at + length] : '\0';
    return after == ' ' || after == '>' || after == '\t' || after == '\n' || after == '\r';
  };
  std::size_t open = text.find("<graph");
  while (open != std::string::npos && !is_graph_tag(open, 6)) open = text.find("<graph", open + 1);
  if (open == std::string::npos) return false;
  begin = text.find('>', open);
  // A graph element that closes itself has no content to move. The value of begin may already have
  // changed here, so callers must use the span only when the result is true.
  if (begin == std::string::npos || text[begin - 1] == '/') return false;
  ++begin;
  // The opening tag just passed counts as the first level; the span ends at the closing tag that
  // brings the depth back to 0.
  std::size_t depth = 1;
  // Searching for the bare word finds opening and closing tags alike, and the characters before it
  // tell them apart. Each step of 5 moves past the word just examined.
  for (std::size_t at = begin; (at = text.find("graph", at)) != std::string::npos; at += 5) {
    if (at >= 1 && text[at - 1] == '<' && is_graph_tag(at, 5)) {
      const std::size_t close = text.find('>', at);
      // Only a tag that stays open raises the depth. One ending in "/>" has no closing tag to
      // lower it again.
      if (close != std::string::npos && text[close - 1] != '/') ++depth;
    } else if (at >= 2 && text.compare(at - 2, 2, "</") == 0 && is_graph_tag(at, 5) && --depth == 0) {
      // The end is the position of "<" in the closing tag. For "<graph>x</graph>", begin is 7 and
      // "graph" is found again at 10, so end is 8 and the span holds just "x".
      end = at - 2;
      return true;
    }
  }
  return false;
}

// Differential over the corpus: a document whose first graph is moved into a
// group node reads as the document itself, the group vertex first.
TEST(graphml_nested, corpus_graph_moved_into_a_group_reads_the_same) {
  std::size_t checked = 0;
  for (const std::string& path : ostrel_test::corpus_files("graphml")) {
    // Binary mode keeps line ends and other bytes as they are in the file, so the positions found
    // in the text fit what is read.
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    attributed_graph original;
    try {
      original = ostrel::read_graphml_text(text);
    } catch (const std::exception&) {
      continue;
    }
    std::size_t begin = 0, end = 0;
    // The span is searched only when the original has vertices. A document whose graph content
    // cannot be found by its tags is left out of the comparison.
    if (original.vertices().empty() || !first_graph_content(text, begin, end)) continue;
    // The graphs inside a group graph stay unread, unlike those inside a listed graph.
    std::size_t inner_begin = 0, inner_end = 0;
    if (first_graph_content(text.substr(begin, end - begin), inner_begin, inner_end)) continue;
    SCOPED_TRACE(ostrel_test::file_name(path));
    // The content is wrapped where it stands: everything before and after it, the outer graph tags
    // included, is copied unchanged.
    const std::string moved = text.substr(0, begin) + "<node id='ostrel group' yfiles.foldertype='group'><graph>" +
                              text.substr(begin, end - begin) + "</graph></node>" + text.substr(end);
    ostrel::read_options options;
    // The inserted graph element has no edgedefault. Asking for the original's kind with adopting
    // off makes both readings directed alike.
    options.directed = original.directed();
    options.adopt_directedness = false;
    attributed_graph grouped;
    try {
      grouped = ostrel::read_graphml_text(moved, 0, options);
    } catch (const std::exception& e) {
      // The original was accepted, so a refusal of the moved text is a failure. The loop still
      // goes on to the other documents.
      ADD_FAILURE() << e.what();
      continue;
    }
    // The one extra vertex is the group node. The check must come before the next lines, which
    // need a first vertex to exist, and it ends the whole test if it fails.
    ASSERT_EQ(grouped.vertices().size(), original.vertices().size() + 1);
    EXPECT_EQ(grouped.vertices().front().name, "ostrel group");
    // Skips the group vertex; the rest must match in order as well as in names and attributes.
    EXPECT_EQ(std::vector<ostrel::attributed_vertex>(grouped.vertices().begin() + 1, grouped.vertices().end()),
              original.vertices());
    std::vector<ostrel::attributed_edge> edges = grouped.edges();
    for (ostrel::attributed_edge& e : edges) {
      // The group vertex takes index 0 and moves every other vertex up by one. An edge 1 -> 2 here
      // is 0 -> 1 in the original, so both ends are lowered before comparing.
      --e.source;
      --e.target;
    }
    EXPECT_EQ(edges, original.edges());
    ++checked;
  }
  // Without a single document compared, the test is reported as skipped and not as passed.
  if (checked == 0) GTEST_SKIP() << "no corpus";
}

}  // namespace
