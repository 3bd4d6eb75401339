// read_graphml under stress: a million nodes and edges, nesting at and far
// past the depth limit on a small stack, and truncated or mutated documents,
// each of which must read or fail with one of the reader's own errors.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <utility>

#include "ostrel/graph/graphml.hpp"
#include "support/recording_graph.hpp"
#include "support/small_stack.hpp"

namespace {

// Counts what it is asked to build; vertices and edges are their numbers.
class counting_graph final : public ostrel::mutate_graph {
 public:
  std::size_t vertices = 0, edges = 0, properties = 0;
  std::size_t edge_end_sum = 0;  // sum of both ends of every edge, to check they are the right vertices

  bool is_directed_graph() const override { return true; }
  ostrel::any create_vertex() override { return vertices++; }
  std::pair<ostrel::any, bool> create_edge(ostrel::any source, ostrel::any target) override {
    edge_end_sum += ostrel::any_cast<std::size_t>(source) + ostrel::any_cast<std::size_t>(target);
    return {edges++, true};
  }
  void put_graph_property(const std::string&, const std::string&, const std::string&) override {
    ++properties;
  }
  void put_vertex_property(const std::string&, ostrel::any, const std::string&, const std::string&) override {
    ++properties;
  }
  void put_edge_property(const std::string&, ostrel::any, const std::string&, const std::string&) override {
    ++properties;
  }
};

TEST(graphml_robustness, reads_a_million_nodes_and_edges) {
  constexpr std::size_t n = 1000000;
  std::string doc =
      "<graphml><key id='w' for='edge' attr.name='w' attr.type='int'/><graph edgedefault='directed'>\n";
  doc.reserve(60 * n);
  for (std::size_t i = 0; i < n; ++i) doc += "<node id='n" + std::to_string(i) + "'/>\n";
  for (std::size_t i = 0; i < n; ++i)
    doc += "<edge source='n" + std::to_string(i) + "' target='n" + std::to_string((i + 1) % n) + "'/>\n";
  doc += "<edge source='n0' target='n1'><data key='w'>3</data></edge></graph></graphml>";
  std::istringstream in(std::move(doc));
  counting_graph g;
  ostrel::read_graphml(in, g, 0);
  EXPECT_EQ(g.vertices, n);
  EXPECT_EQ(g.edges, n + 1);
  EXPECT_EQ(g.properties, 1u);
  EXPECT_EQ(g.edge_end_sum, n * (n - 1) + 1);
}

// Past a few tens of thousands of vertices the reader looks at the start tags
// of elements ahead of the one it reads; that look must never change which
// vertices an edge joins, whatever the tags hold: ids with references, single
// quotes, white space around "=", the ends in either order or missing, and an
// edge to a node that was never declared. The document ends right after the
// last tag, so a look that ran past a tag would leave the text.
TEST(graphml_robustness, start_tags_of_every_form_in_a_large_graph) {
  constexpr std::size_t n = 40000;
  std::string doc = "<graphml><graph edgedefault='directed'>";
  for (std::size_t i = 0; i < n; ++i)
    doc += i % 3 == 0 ? "<node id = \"n" + std::to_string(i) + "\"/>" : "<node id='n" + std::to_string(i) + "'/>";
  std::size_t expected_sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t s = i, t = (7 * i + 1) % n;
    const std::string target = "n" + std::to_string(t);
    switch (i % 4) {
      case 0:
        doc += "<edge source='n" + std::to_string(s) + "' target='" + target + "'/>";
        break;
      case 1:
        doc += "<edge target=\"" + target + "\"\tsource =\n'n" + std::to_string(s) + "'></edge>";
        break;
      case 2:  // "&#110;" is "n"
        doc += "<edge source='&#110;" + std::to_string(s) + "' target='" + target + "' directed='true'/>";
        break;
      default:
        doc += "<edge source='n" + std::to_string(s) + "' target='" + target + "'><data key='k'>x</data></edge>";
        break;
    }
    expected_sum += s + t;
  }
  doc += "<edge source='new' target='n0'/></graph></graphml>";
  std::istringstream in(std::move(doc));
  counting_graph g;
  ostrel::read_graphml(in, g, 0);
  EXPECT_EQ(g.vertices, n + 1);
  EXPECT_EQ(g.edges, n + 1);
  EXPECT_EQ(g.edge_end_sum, expected_sum + n);
  EXPECT_EQ(g.properties, n / 4);
}

// The look ahead also notes the vertex numbers of the ends of edges some
// way ahead. Here each edge joins a node never declared, made as the edge is
// read, to one made long before: the vertex table fills and moves while the
// numbers of those older ends are noted for the edges ahead.
TEST(graphml_robustness, edges_that_make_most_vertices_of_a_large_graph) {
  constexpr std::size_t declared = 40000, n = 5 * declared;
  std::string doc = "<graphml><graph edgedefault='directed'>";
  for (std::size_t i = 0; i < declared; ++i) doc += "<node id='n" + std::to_string(i) + "'/>";
  std::size_t expected_sum = 0;
  // The ids are first seen in order, so the vertex of n<k> is vertex k.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t made = declared + i, older = i / 2;
    doc += "<edge source='n" + std::to_string(made) + "' target='n" + std::to_string(older) + "'/>";
    expected_sum += made + older;
  }
  doc += "</graph></graphml>";
  std::istringstream in(std::move(doc));
  counting_graph g;
  ostrel::read_graphml(in, g, 0);
  EXPECT_EQ(g.vertices, declared + n);
  EXPECT_EQ(g.edges, n);
  EXPECT_EQ(g.edge_end_sum, expected_sum);
}

std::string nested_graphs(std::size_t depth) {
  std::string doc = "<graphml>";
  for (std::size_t i = 0; i < depth; ++i)
    doc += "<graph edgedefault='directed'><node id='n" + std::to_string(i) + "'/>";
  for (std::size_t i = 0; i < depth; ++i) doc += "</graph>";
  return doc + "</graphml>";
}

TEST(graphml_robustness, deep_nesting_is_bounded_on_a_small_stack) {
  ostrel_test::run_with_stack(1 << 20, [] {
    counting_graph g;
    // graphml, 998 graphs and the innermost node: exactly the deepest allowed.
    std::istringstream at_limit(nested_graphs(998));
    ostrel::read_graphml(at_limit, g, ~0ULL);
    EXPECT_EQ(g.vertices, 998u);

    std::string deep = "<graphml>";
    for (int i = 0; i < 1000000; ++i) deep += "<graph>";
    std::istringstream in(deep);
    try {
      ostrel::read_graphml(in, g, 0);
      ADD_FAILURE() << "no error";
    } catch (const ostrel::property_tree::xml_parser::xml_parser_error& e) {
      EXPECT_STREQ(e.what(), "<unspecified file>(1): element nesting too deep");
    }
  });
}

const char* const seeds[] = {
    "<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE graphml [ <!ENTITY e 'x'> ]>\n"
    "<graphml xmlns='http://graphml.graphdrawing.org/xmlns'>\n"
    "<key id='d0' for='node' attr.name='colour' attr.type='string'><default>red</default></key>\n"
    "<key id='d1' for='edge' attr.name='w' attr.type='double'/>\n<key id='g' attr.name='t'/>\n"
    "<graph id='G' edgedefault='directed'><data key='g'>&lt;title&gt; &#x41;&#66;</data>\n"
    "<node id='a'><data key='d0'><![CDATA[ <blue> ]]></data></node><!-- comment -->\n"
    "<node id='b'/><edge source='a' target='b' directed='true'><data key='d1'>1.5</data></edge>\n"
    "<graph edgedefault='directed'><node id='c'/><edge source='c' target='a'/></graph>\n"
    "</graph><graph edgedefault='directed'><node id='z'/></graph></graphml>\n",
    "<graphml><key id='k' for='all'><default>v</default></key><graph edgedefault='undirected'>"
    "<edge source='x' target='y' directed='false'/><node id='x'><data "
    "key='k'>t</data></node></graph></graphml>",
};

// Reads `text` with each graph selection; anything but success or one of the
// reader's documented errors is a failure.
void read_or_fail_cleanly(const std::string& text) {
  for (unsigned long long idx : {0ULL, 1ULL, ~0ULL}) {
    std::istringstream in(text);
    counting_graph g;
    try {
      ostrel::read_graphml(in, g, idx);
    } catch (const ostrel::property_tree::ptree_error&) {
    } catch (const ostrel::graph_exception&) {
    }
  }
}

TEST(graphml_robustness, truncated_documents_fail_cleanly) {
  for (const std::string seed : seeds)
    for (std::size_t cut = 0; cut <= seed.size(); ++cut) read_or_fail_cleanly(seed.substr(0, cut));
}

TEST(graphml_robustness, mutated_documents_fail_cleanly) {
  const std::string interesting = "<>/&;#x'\"=!?[]- \n\0a9";
  std::mt19937 random(20261222);
  for (const std::string seed : seeds) {
    for (int round = 0; round < 2000; ++round) {
      std::string text = seed;
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = random() % text.size();
        const char c = interesting[random() % interesting.size()];
        switch (random() % 3) {
          case 0:
            text[at] = c;
            break;
          case 1:
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
            break;
          default:
            text.erase(at, 1 + random() % 8);
            break;
        }
        if (text.empty()) text = "<";
      }
      read_or_fail_cleanly(text);
    }
  }
}

// A builder that throws on its k-th call, for every k: the builder's own
// error comes out unchanged, after exactly the calls that precede it.
TEST(graphml_robustness, builder_failure_propagates_unchanged) {
  const std::string doc = seeds[0];
  std::vector<std::string> full;
  {
    std::istringstream in(doc);
    ostrel_test::recording_graph g(true);
    ostrel::read_graphml(in, g, ~0ULL);
    full = g.calls;
  }
  ASSERT_GT(full.size(), 10u);
  for (std::size_t k = 0; k < full.size(); ++k) {
    SCOPED_TRACE(k);
    std::istringstream in(doc);
    ostrel_test::recording_graph g(true);
    g.throw_on_call = static_cast<long>(k);
    EXPECT_THROW(ostrel::read_graphml(in, g, ~0ULL), ostrel_test::builder_failure);
    EXPECT_EQ(g.calls, std::vector<std::string>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(k)));
  }
}

}  // namespace
