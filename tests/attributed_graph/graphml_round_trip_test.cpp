// GraphML to graph to GraphML: what the writer writes, the reader reads back
// to an equal graph. Over hand-made fixtures, generated graphs and the corpus.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "generated_graphs.hpp"
#include "ostrel/graph/attributed_graph.hpp"
#include "ostrel/graph/detail/vertex_ids.hpp"
#include "ostrel/graph/write_graphml.hpp"
#include "same_graph.hpp"
#include "support/corpus.hpp"

namespace {

using ostrel::attributed_graph;

// Asks for g's own kind and turns adoption off, because a document without edges does not report
// its kind: an edgeless graph would otherwise come back as whatever kind was tried first.
attributed_graph read_back(const attributed_graph& g) {
  std::istringstream in(ostrel::write_graphml(g));
  ostrel::read_options options;
  options.directed = g.directed();
  options.adopt_directedness = false;
  return ostrel::read_graphml_stream(in, 0, options);
}

// g as the GraphML writer writes it: texts recoded to XML's UTF-8, vertices
// named by their written ids, the DOT "id" attribute as the edge id, and no
// DOT structure but the name.
attributed_graph as_written(const attributed_graph& g) {
  using ostrel::writer_detail::xml_utf8;
  const bool latin1 = ostrel::writer_detail::has_latin1_charset(g);
  const auto recoded = [latin1](const std::string& text) {
    ostrel::writer_detail::recoding ignored;
    return xml_utf8(text, latin1, ignored);
  };
  const auto copy = [&recoded](const ostrel::attribute_list& from, const auto& set) {
    for (const ostrel::attribute& a : from) set(recoded(a.name), recoded(a.value), recoded(a.type));
  };
  attributed_graph out(g.directed());
  copy(g.graph_attributes(), [&out](const std::string& n, const std::string& v, const std::string& t) {
    out.set_graph_attribute(n, n == "charset" && ostrel::writer_detail::names_latin1(v) ? "UTF-8" : v, t);
  });
  ostrel::graphml_write_report report;
  ostrel::writer_detail::graphml_encoder encoder(latin1, report);
  const std::vector<std::string> ids = ostrel::writer_detail::written_vertex_ids(g, encoder, report);
  for (std::size_t v = 0; v < ids.size(); ++v) {
    out.add_vertex(ids[v]);
    copy(g.vertices()[v].attributes,
         [&out, v](const std::string& n, const std::string& val, const std::string& t) {
           out.set_vertex_attribute(v, n, val, t);
         });
  }
  for (const ostrel::attributed_edge& e : g.edges()) {
    const std::size_t k = out.add_edge(e.source, e.target).first;
    const ostrel::attribute* dot_id = e.id.empty() ? e.attributes.find("id") : nullptr;
    out.set_edge_id(k, recoded(dot_id != nullptr ? dot_id->value : e.id));
    copy(e.attributes, [&out, k, dot_id](const std::string& n, const std::string& val, const std::string& t) {
      if (dot_id == nullptr || n != "id") out.set_edge_attribute(k, n, val, t);
    });
    out.set_edge_ports(k, e.source_port, e.target_port);
  }
  out.structure().name = recoded(g.structure().name);
  return out;
}

void expect_round_trip(const attributed_graph& g) {
  const std::string written = ostrel::write_graphml(g);
  SCOPED_TRACE(written);
  EXPECT_TRUE(ostrel_test::same_graph(read_back(g), as_written(g)));
}

// The generator keeps its default of dot_texts off, so texts that DOT cannot spell are tried here
// too. A text can also be empty, when the generator picks zero pieces.
TEST(graphml_round_trip, texts_that_need_escaping_or_cdata) {
  ostrel_test::graph_generator generator(1);
  for (int i = 0; i < 300; ++i) {
    attributed_graph g;
    g.add_vertex();
    const std::string text = generator.text();
    // One text is used as name, value and type at once, so it has to survive both in the key's XML
    // attributes and as element content. The graph attribute below tries it as a value under a
    // plain name.
    g.set_vertex_attribute(0, text, text, text);
    g.set_graph_attribute("v", text, "string");
    SCOPED_TRACE(text);
    expect_round_trip(g);
  }
}

TEST(graphml_round_trip, generated_graphs) {
  ostrel_test::graph_generator generator(7);
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    // The vertices are left unnamed and attribute types vary, since GraphML carries types. No
    // comparison by name is needed as in the DOT test: the order of vertices and attributes must
    // come back unchanged.
    expect_round_trip(generator.graph(false));
  }
}

TEST(graphml_round_trip, reading_adopts_the_documents_directedness) {
  for (bool directed : {false, true}) {
    attributed_graph g(directed);
    g.add_vertex();
    g.add_vertex();
    g.add_edge(0, 1);
    std::istringstream in(ostrel::write_graphml(g));
    ostrel::read_options options;
    options.directed = !directed;
    EXPECT_TRUE(ostrel_test::same_graph(ostrel::read_graphml_stream(in, 0, options), as_written(g)));
  }
}

// Without an edge the reader reports no kind: the edgedefault gives it, unless
// adopting is off, when the graph keeps the kind asked for.
TEST(graphml_round_trip, a_document_without_edges_takes_its_edgedefault) {
  for (const char* edgedefault : {"directed", "undirected"}) {
    const std::string document =
        std::string("<graphml><graph edgedefault='") + edgedefault + "'><node id='a'/></graph></graphml>";
    const bool directed = std::string(edgedefault) == "directed";
    for (bool first_guess : {false, true}) {
      ostrel::read_options options;
      options.directed = first_guess;
      EXPECT_EQ(ostrel::read_graphml_text(document, 0, options).directed(), directed);
      options.adopt_directedness = false;
      EXPECT_EQ(ostrel::read_graphml_text(document, 0, options).directed(), first_guess);
    }
  }
}

// The vertices carry their node ids (an end never declared as a node too) and
// the edges their ids, in the reader's creation order, across nested graphs.
TEST(graphml_round_trip, vertices_and_edges_carry_their_ids) {
  const std::string document =
      "<graphml><graph edgedefault='directed'><node id='b'/><node id='a'/>"
      "<edge id='e1' source='a' target='c'/><graph edgedefault='directed'><node id='d'/>"
      "<edge source='d' target='b'/></graph></graph><graph edgedefault='directed'><node id='x'/></graph>"
      "</graphml>";
  const attributed_graph g = ostrel::read_graphml_text(document);
  std::vector<std::string> names;
  for (const ostrel::attributed_vertex& v : g.vertices()) names.push_back(v.name);
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "d", "c"}));
  ASSERT_EQ(g.edges().size(), 2u);
  EXPECT_EQ(g.edges()[0].id, "e1");
  EXPECT_EQ(g.edges()[1].id, "");
  EXPECT_EQ(g.find_vertex("c"), 3u);
  // Every node element comes before the ends that only edges name.
  const attributed_graph all = ostrel::read_graphml_text(document, ~0ULL);
  ASSERT_EQ(all.vertices().size(), 5u);
  EXPECT_EQ(all.vertices()[3].name, "x");
  EXPECT_EQ(all.vertices()[4].name, "c");
}

TEST(graphml_round_trip, refusing_parallel_edges_reaches_bad_parallel_edge) {
  // The second edge joins the same undirected pair as the first with its ends swapped. Neither a
  // nor b has a node element; the edges alone name them.
  const std::string document =
      "<graphml><graph edgedefault='undirected'>"
      "<edge source='a' target='b'/><edge source='b' target='a'/></graph></graphml>";
  ostrel::read_options options;
  options.parallel = ostrel::parallel_edges::refuse;
  try {
    ostrel::read_graphml_text(document, 0, options);
    FAIL() << "no error";
  } catch (const ostrel::bad_parallel_edge& e) {
    // The names follow the refused edge element, b to a, rather than the first edge.
    EXPECT_EQ(e.source_name(), "b");
    EXPECT_EQ(e.target_name(), "a");
  }
  // Under the default options both parallel edges are kept.
  EXPECT_EQ(ostrel::read_graphml_text(document).edges().size(), 2u);
}

TEST(graphml_round_trip, a_stream_that_is_not_good_is_the_readers_read_error) {
  std::istringstream in("<graphml/>");
  // The stream fails before a byte is read, so the error must come from its state and not from the
  // text. A stream has no path, hence the placeholder file name in the message.
  in.setstate(std::ios::failbit);
  try {
    ostrel::read_graphml_stream(in);
    FAIL() << "no error";
  } catch (const ostrel::property_tree::xml_parser::xml_parser_error& e) {
    EXPECT_STREQ(e.what(), "<unspecified file>: read error");
  }
}

// Every corpus document the reader accepts survives the round trip; the
// documents it refuses are the readers' business, not the writer's.
TEST(graphml_round_trip, corpus_documents) {
  const std::vector<std::string> files = ostrel_test::corpus_files("graphml");
  if (files.empty()) GTEST_SKIP() << "no GraphML corpus";
  std::size_t read = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    attributed_graph g;
    try {
      g = ostrel::read_graphml_file(file);
    } catch (const std::exception&) {
      continue;
    }
    ++read;
    EXPECT_TRUE(ostrel_test::same_graph(read_back(g), as_written(g)));
  }
  EXPECT_GT(read, files.size() / 2);
}

}  // namespace
