// Tests of read_graphml: the exact calls into the caller's graph for
// representative documents (written as the recording graph's lines), graph
// selection, and every error with its text, throw site and the position of
// the element at fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "ostrel/graph/graphml.hpp"
#include "support/recording_graph.hpp"
#include "support/source_line.hpp"

namespace {

using ostrel_test::recording_graph;
// With all bits set the index stands for no single graph but selects all top-level graphs, in
// contrast to 0, 1 and 2, which count them in document order.
constexpr unsigned long long all_graphs = ~0ULL;

// What one read left behind. Calls and error are both kept because a read can fail midway: a node
// whose data lacks its key gives "create_vertex v0" and a ptree_bad_path in the same outcome.
struct outcome {
  std::string calls;       // the recording graph's lines
  std::string error;       // "kind: what()", empty when the read succeeded
  std::uint64_t line = 0;  // the error's element_position, when it has one
  std::uint64_t offset = 0;
  // While this is false, line and offset are expected to be 0, which is how the last row of the
  // position test tells "no element" from a real place.
  bool has_position = false;
};

// Reads text into a fresh recording graph and turns the result into plain values a test can
// compare. Six error kinds are caught; an exception of another type leaves the function and fails
// the calling test, so a new kind of error cannot pass as a known one.
outcome read(const std::string& text, unsigned long long idx, bool directed = false, bool refuse = false) {
  std::istringstream in(text);
  recording_graph g(directed);
  // Must be set before the read, since the graph consults it while edges are being created.
  g.refuse_parallel_edges = refuse;
  outcome result;
  // Shared by all the handlers. It takes std::exception by reference, so the object keeps its full
  // type for the position lookup, and the kind is passed in as text because what() alone does not
  // name the class.
  const auto note = [&result](const char* kind, const std::exception& e) {
    result.error = std::string(kind) + ": " + e.what();
    // A cast across the class hierarchy: the position is a separate base of the thrown object, not
    // part of std::exception. An error without that base gives null, and the outcome keeps its
    // zero defaults.
    const auto* at = dynamic_cast<const ostrel::element_position*>(&e);
    if (!at) return;
    result.has_position = at->has_position();
    result.line = at->line();
    result.offset = at->offset();
  };
  // The handlers name concrete kinds rather than common bases such as ptree_error, so a case also
  // checks which class was thrown and not just its text.
  try {
    ostrel::read_graphml(in, g, idx);
  } catch (const ostrel::property_tree::ptree_bad_path& e) {
    note("ptree_bad_path", e);
  } catch (const ostrel::property_tree::xml_parser::xml_parser_error& e) {
    note("xml_parser_error", e);
  } catch (const ostrel::parse_error& e) {
    note("parse_error", e);
  } catch (const ostrel::directed_graph_error& e) {
    note("directed_graph_error", e);
  } catch (const ostrel::undirected_graph_error& e) {
    note("undirected_graph_error", e);
  } catch (const ostrel::bad_parallel_edge& e) {
    note("bad_parallel_edge", e);
  }
  // Taken after the handlers, so the calls made before a throw are reported too.
  result.calls = g.text();
  return result;
}

std::string graphml(const std::string& body) {
  return "<?xml version='1.0'?>\n<graphml>" + body + "</graphml>";
}

// One row of a table test: what to read and how, then the exact calls and error expected. Both
// results are compared in full, so a failing case also pins down how far the reader got.
struct call_case {
  const char* name;
  std::string document;
  unsigned long long idx;
  // The direction the recording graph reports for itself; the reader compares the direction of an
  // edge with it.
  bool directed;
  // Makes the recording graph turn down a parallel edge instead of adding it.
  bool refuse;
  const char* calls;
  const char* error;
};

// Uses non-fatal checks, so one wrong row does not hide those after it; the trace adds the row's
// name to a failure message.
void expect_cases(const std::vector<call_case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const outcome got = read(c.document, c.idx, c.directed, c.refuse);
    EXPECT_EQ(got.calls, c.calls);
    EXPECT_EQ(got.error, c.error);
  }
}

// Key ids sort as text, not as numbers: "d10" comes before "d2" because '1' is less than '2', so
// the size default is delivered before colour although colour is declared first. The default of
// the 'all' key is not expected on a graph, vertex or edge; that key just lends its name and type
// to data that refers to it.
const std::string keys_and_defaults =
    "<key id='d2' for='node' attr.name='colour' attr.type='string'><default>red</default></key>"
    "<key id='d10' for='node' attr.name='size' attr.type='int'><default> 1 </default></key>"
    "<key id='g' for='graph' attr.name='title' attr.type='string'><default>untitled</default></key>"
    "<key id='w' for='edge' attr.name='weight' attr.type='double'><default>0.5</default></key>"
    "<key id='a' for='all' attr.name='any' attr.type='string'><default>never</default></key>";

// Defaults are put as soon as an element exists, and its own data follows as a second put on the
// same property: colour goes red, then "deep blue". Runs of white space in ordinary text shrink to
// one space and the ends are trimmed, while CDATA stays as written. Declared nodes get their
// vertices before edges are read, so in the second case u is v0 though its node comes last, and s
// and t become v1 and v2. In the byte-order case z is 0x7A and the other id starts with 0xC3,
// which a signed comparison would put first.
TEST(read_graphml, delivers_defaults_then_data_in_document_order) {
  expect_cases({
      {"defaults, key order d10 before d2, data after defaults",
       graphml(keys_and_defaults +
               "<graph edgedefault='undirected'><data key='g'>Mine</data>"
               "<node id='n1'><data key='d2'> deep \n\t blue </data><data key='a'>x</data></node>"
               "<node id='n0'/><edge source='n1' target='n0'><data key='w'>2</data></edge></graph>"),
       0, false, false,
       "put_graph_property title untitled string\n"
       "put_graph_property title Mine string\n"
       "create_vertex v0\n"
       "put_vertex_property size v0 1 int\n"
       "put_vertex_property colour v0 red string\n"
       "put_vertex_property colour v0 deep blue string\n"
       "put_vertex_property any v0 x string\n"
       "create_vertex v1\n"
       "put_vertex_property size v1 1 int\n"
       "put_vertex_property colour v1 red string\n"
       "is_directed_graph\n"
       "create_edge v0 v1 e0\n"
       "put_edge_property weight e0 0.5 double\n"
       "put_edge_property weight e0 2 double\n",
       ""},
      {"edges before their nodes create both ends, source first, with defaults",
       graphml("<key id='c' for='node' attr.name='c' attr.type='int'><default>7</default></key>"
               "<graph edgedefault='directed'><edge source='s' target='t'/><edge source='t' target='u'/>"
               "<node id='u'/></graph>"),
       0, true, false,
       "create_vertex v0\nput_vertex_property c v0 7 int\n"
       "is_directed_graph\ncreate_vertex v1\nput_vertex_property c v1 7 int\n"
       "create_vertex v2\nput_vertex_property c v2 7 int\ncreate_edge v1 v2 e0\n"
       "is_directed_graph\ncreate_edge v2 v0 e1\n",
       ""},
      {"undeclared key, repeated node id, CDATA verbatim",
       graphml("<graph edgedefault='undirected'><node id='n'><data key='nope'>v</data></node>"
               "<node id='n'><data key='nope'><![CDATA[ a  b ]]></data></node></graph>"),
       0, false, false, "create_vertex v0\nput_vertex_property  v0 v \nput_vertex_property  v0  a  b  \n",
       ""},
      {"later declaration replaces name and type, keeps the default; key without id or for",
       graphml("<key id='k' for='node' attr.name='old' attr.type='int'><default>d</default></key>"
               "<key id='k' for='node' attr.name='new' attr.type='long'/>"
               "<key attr.name='anon'><default>z</default></key>"
               "<graph edgedefault='undirected'><node id='n'><data key=''>q</data></node></graph>"),
       0, false, false,
       "create_vertex v0\nput_vertex_property new v0 d long\nput_vertex_property anon v0 q \n", ""},
      {"key ids in unsigned byte order: z before \\xC3\\xA9",
       graphml(
           "<key id='\xC3\xA9' for='node' attr.name='accent' attr.type='string'><default>1</default></key>"
           "<key id='z' for='node' attr.name='zed' attr.type='string'><default>2</default></key>"
           "<graph edgedefault='undirected'><node id='n'/></graph>"),
       0, false, false,
       "create_vertex v0\nput_vertex_property zed v0 2 string\nput_vertex_property accent v0 1 string\n", ""},
      {"graph nested in a node is not read",
       graphml("<graph edgedefault='undirected'><node id='a'><graph edgedefault='undirected'>"
               "<node id='inner'/></graph></node></graph>"),
       0, false, false, "create_vertex v0\n", ""},
  });
}

// Two top-level graphs with a desc between them, which must not count towards the index. The first
// holds a nested graph whose edge runs from its own node b to the outer node a, so both must share
// one table of ids.
const std::string two_graphs = graphml(
    "<key id='t' for='graph' attr.name='t' attr.type='string'><default>D</default></key>"
    "<graph edgedefault='undirected'><data key='t'>first</data><node id='a'/>"
    "<graph edgedefault='undirected'><data key='t'>nested</data><node id='b'/><edge source='b' "
    "target='a'/></graph>"
    "</graph>"
    "<desc/><graph edgedefault='undirected'><data key='t'>second</data><node id='c'/></graph>");

// The default of a graph key is put once per read, even for index 2, which matches no graph. The
// nested graph's data is never delivered, and with all graphs selected neither is the second
// graph's. Vertices of all selected graphs come before the first edge: a, b and c are v0, v1 and
// v2, then the edge from b to a is made as v1 to v0.
TEST(read_graphml, desired_idx_selects_top_level_graphs) {
  expect_cases({
      {"index 0: the first graph and its nested graph", two_graphs, 0, false, false,
       "put_graph_property t D string\nput_graph_property t first string\ncreate_vertex v0\ncreate_vertex "
       "v1\n"
       "is_directed_graph\ncreate_edge v1 v0 e0\n",
       ""},
      {"index 1: the second graph only", two_graphs, 1, false, false,
       "put_graph_property t D string\nput_graph_property t second string\ncreate_vertex v0\n", ""},
      {"index 2: past the last graph, defaults only", two_graphs, 2, false, false,
       "put_graph_property t D string\n", ""},
      {"all bits: both graphs, nested between them, data of the first only", two_graphs, all_graphs, false,
       false,
       "put_graph_property t D string\nput_graph_property t first string\ncreate_vertex v0\ncreate_vertex "
       "v1\n"
       "create_vertex v2\nis_directed_graph\ncreate_edge v1 v0 e0\n",
       ""},
  });
}

// Each graph's own children are read, in document order, whatever is nested
// between them; keys and graphs count only as children of the first root.
TEST(read_graphml, reads_elements_only_in_their_place) {
  // In the first case a graph's own nodes are numbered before those of the graph nested in it: a
  // and e are v0 and v1, b and d are v2 and v3, c is v4. Edges follow the same order, so a to e is
  // made before b to d although it stands later. In the second, the misplaced key with for='bogus'
  // raises no error, and the data of key k arrives without the name "hidden". The third shows that
  // the whole text is parsed before the first call.
  expect_cases({
      {"children after a nested graph belong to the outer one",
       graphml("<graph edgedefault='undirected'><node id='a'/>"
               "<graph edgedefault='undirected'><node id='b'/><graph edgedefault='undirected'><node id='c'/>"
               "</graph><node id='d'/><edge source='b' target='d'/></graph>"
               "<node id='e'/><edge source='a' target='e'/></graph>"),
       0, false, false,
       "create_vertex v0\ncreate_vertex v1\ncreate_vertex v2\ncreate_vertex v3\ncreate_vertex v4\n"
       "is_directed_graph\ncreate_edge v0 v1 e0\nis_directed_graph\ncreate_edge v2 v3 e1\n",
       ""},
      {"keys and graphs out of place, and a second root, are not read",
       graphml("<desc><key id='k' for='node' attr.name='hidden' attr.type='int'><default>1</default></key>"
               "<graph edgedefault='undirected'><node id='hidden'/></graph></desc>"
               "<graph edgedefault='undirected'><key id='k' for='bogus'/><desc><node id='no'/></desc>"
               "<node id='yes'><data key='k'>v</data></node></graph>") +
           "<graphml><key id='late' for='graph' attr.name='late' attr.type='int'><default>2</default></key>"
           "<graph edgedefault='undirected'><node id='second'/></graph></graphml>",
       all_graphs, false, false, "create_vertex v0\nput_vertex_property  v0 v \n", ""},
      {"an XML error after the last element reaches no call",
       graphml("<key id='g' for='graph' attr.name='g' attr.type='int'><default>1</default></key>"
               "<graph edgedefault='undirected'><node id='a'/></graph>") +
           "\n<!-- unclosed",
       0, false, false, "", "xml_parser_error: <unspecified file>(3): unexpected end of data"},
  });
}

// Direction is settled per edge: a directed attribute with text overrides the graph's edgedefault,
// and the result must agree with what the caller's graph reports. The comparison is exact, so
// "TRUE" counts as undirected, and so does an edgedefault other than "directed".
TEST(read_graphml, edge_direction_must_match_the_caller) {
  // A null flag leaves the attribute out, whereas an empty one writes it without a value; the
  // reader must treat the two alike. The edge is a loop on a, so the expected calls need one
  // vertex.
  const auto doc = [](const char* edgedefault, const char* flag) {
    return graphml(std::string("<graph edgedefault='") + edgedefault +
                   "'><node id='a'/><edge source='a' target='a'" +
                   (flag ? std::string(" directed='") + flag + "'" : "") + "/></graph>");
  };
  // The texts are matched whole, the read_graphviz prefix included, so callers that compare
  // messages keep working.
  const char* directed_text =
      "directed_graph_error: read_graphviz: Tried to read a directed graph into an undirected graph.";
  const char* undirected_text =
      "undirected_graph_error: read_graphviz: Tried to read an undirected graph into a directed graph.";
  // The two call lists differ in their last step. The node's vertex exists already when the edge
  // is reached, and the caller is asked for its direction before create_edge, so a mismatch stops
  // the read with the vertex left in the graph.
  const char* made = "create_vertex v0\nis_directed_graph\ncreate_edge v0 v0 e0\n";
  const char* refused = "create_vertex v0\nis_directed_graph\n";
  expect_cases({
      {"directed default into directed", doc("directed", nullptr), 0, true, false, made, ""},
      {"directed default into undirected", doc("directed", nullptr), 0, false, false, refused, directed_text},
      {"false flag in a directed graph", doc("directed", "false"), 0, true, false, refused, undirected_text},
      {"TRUE is not true", doc("directed", "TRUE"), 0, true, false, refused, undirected_text},
      {"true flag in an undirected graph", doc("undirected", "true"), 0, false, false, refused,
       directed_text},
      {"unknown edgedefault is undirected", doc("sideways", nullptr), 0, false, false, made, ""},
      {"empty flag keeps the default", doc("directed", ""), 0, true, false, made, ""},
  });
}

// The refusal comes back from create_edge as a result, and the reader turns it into an error. The
// text gives the document's ids, (x,y), not the vertices v0 and v1, and ends with a line feed. The
// first edge stays in the graph.
TEST(read_graphml, refused_parallel_edge_names_both_ids) {
  expect_cases({
      {"second equal edge",
       graphml("<graph edgedefault='undirected'><edge source='x' target='y'/><edge source='x' "
               "target='y'/></graph>"),
       0, false, true,
       "is_directed_graph\ncreate_vertex v0\ncreate_vertex v1\ncreate_edge v0 v1 e0\nis_directed_graph\n"
       "create_edge v0 v1 refused\n",
       "bad_parallel_edge: Failed to add parallel edge: (x,y)\n"},
  });
}

// The calls column shows when each fault is noticed. A bad key stops the read before anything is
// built. A node without an id makes no vertex, but data without a key is found after its node's
// vertex was created. An edge lacking an end fails before the caller is asked for its direction,
// so no is_directed_graph line appears.
TEST(read_graphml, reports_malformed_documents) {
  // Repeats the id 'a' of the graph it follows, so reading both makes a single vertex. The missing
  // edgedefault is then reported after that create_vertex call, when the edges' turn comes.
  const std::string node_graph = "<graph edgedefault='undirected'><node id='a'/></graph>";
  expect_cases({
      {"prefixed root", "<g:graphml xmlns:g='x'/>", 0, false, false, "",
       "ptree_bad_path: No such node (graphml)"},
      {"empty stream", "", 0, false, false, "", "ptree_bad_path: No such node (graphml)"},
      {"bad for", graphml("<key id='k' for='nodes'/>"), 0, false, false, "",
       "parse_error: parse error: Attribute for is not valid: nodes"},
      {"empty for", graphml("<key id='k' for=''/>"), 0, false, false, "",
       "parse_error: parse error: Attribute for is not valid: "},
      {"for is case-sensitive", graphml("<key id='k' for='Node'/>"), 0, false, false, "",
       "parse_error: parse error: Attribute for is not valid: Node"},
      {"node without id", graphml("<graph edgedefault='undirected'><node/></graph>"), 0, false, false, "",
       "ptree_bad_path: No such node (<xmlattr>/id)"},
      {"node data without key",
       graphml("<graph edgedefault='undirected'><node id='a'><data>v</data></node></graph>"), 0, false, false,
       "create_vertex v0\n", "ptree_bad_path: No such node (<xmlattr>/key)"},
      {"graph data without key", graphml("<graph edgedefault='undirected'><data>v</data></graph>"), 0, false,
       false, "", "ptree_bad_path: No such node (<xmlattr>/key)"},
      {"edge without source", graphml("<graph edgedefault='undirected'><edge target='a'/></graph>"), 0, false,
       false, "", "ptree_bad_path: No such node (<xmlattr>/source)"},
      {"edge without target", graphml("<graph edgedefault='undirected'><edge source='a'/></graph>"), 0, false,
       false, "", "ptree_bad_path: No such node (<xmlattr>/target)"},
      {"edgedefault is needed after every vertex pass", graphml("<graph><node id='a'/></graph>" + node_graph),
       all_graphs, false, false, "create_vertex v0\n",
       "ptree_bad_path: No such node (<xmlattr>/edgedefault)"},
      {"XML error", graphml("<graph>\n<node id='a'></graph>"), 0, false, false, "",
       "xml_parser_error: <unspecified file>(3): unexpected end of data"},
  });
}

// The content is well formed, so the error can come only from the stream's state. The text has no
// line number, as no character was parsed.
TEST(read_graphml, stream_not_good_is_a_read_error) {
  std::istringstream in(graphml(""));
  // The stream's exception mask is left at its default, so setting the bit does not throw here;
  // the reader is the one that has to notice it.
  in.setstate(std::ios::failbit);
  recording_graph g;
  try {
    ostrel::read_graphml(in, g, 0);
    FAIL() << "no error";
  } catch (const ostrel::property_tree::xml_parser::xml_parser_error& e) {
    EXPECT_STREQ(e.what(), "<unspecified file>: read error");
  }
}

// A copy of the error that reading `document` throws, which must be an Error.
template <class Error>
std::shared_ptr<const ostrel::exception> error_of(const std::string& document, bool directed, bool refuse) {
  // The caller chooses direction and refusal so that the document fails with exactly the wanted
  // Error; a throw of another type passes through and ends the test.
  std::istringstream in(document);
  recording_graph g(directed);
  g.refuse_parallel_edges = refuse;
  try {
    ostrel::read_graphml(in, g, 0);
  } catch (const ostrel::wrapexcept<Error>& e) {
    // The thrown object dies with the handler, so it is copied to the heap. The copy is made as
    // wrapexcept<Error>, not as the base class, so nothing is sliced off; the returned pointer
    // then gives access to the throw site through the common base.
    return std::make_shared<ostrel::wrapexcept<Error>>(e);
  }
  // Reached when the read succeeded, which for these documents is itself a failure of the test.
  throw std::runtime_error("no error");
}

// Checks function, file, line and column recorded with each error. The expected line is looked up
// in the source text instead of being written down, so code can move within the source file
// without breaking the test, but the text searched for must stay findable there.
TEST(read_graphml, errors_carry_their_throw_sites) {
  // The path on disk, used for the search. The path stored in the errors is compared separately
  // and has no extension.
  const char* file = "libs/graph/src/graphml.cpp";
  const auto line = [file](const char* needle) { return ostrel_test::source_line_of(file, needle); };
  struct row {
    const char* name;
    std::shared_ptr<const ostrel::exception> error;
    const char* function;
    const char* file_text;
    std::int32_t line;
  };
  // Directed, so it fails against an undirected caller; the next document is its mirror image and
  // needs a directed one.
  const std::string edge = graphml("<graph edgedefault='directed'><edge source='a' target='b'/></graph>");
  const std::string undirected_edge =
      graphml("<graph edgedefault='undirected'><edge source='a' target='b'/></graph>");
  // Succeeds with a graph that takes parallel edges, so its row sets refuse, and the second edge
  // raises the error.
  const std::string twice = graphml(
      "<graph edgedefault='undirected'><edge source='a' target='b'/><edge source='a' target='b'/></graph>");
  // Building this array already runs the reads, so an unexpected success or error type ends the
  // test before the first comparison. The last row differs in origin: a document without a graphml
  // root fails inside the property tree's get_child, so its site lies in that header.
  const row rows[] = {
      {"for", error_of<ostrel::parse_error>(graphml("<key for='x'/>"), false, false), "run",
       "libs/graph/src/graphml", line("OSTREL_THROW_SITE(\"run\"")},
      {"directed", error_of<ostrel::directed_graph_error>(edge, false, false), "run",
       "libs/graph/src/graphml", line("throw_wrapped(directed_graph_error(")},
      {"undirected", error_of<ostrel::undirected_graph_error>(undirected_edge, true, false), "run",
       "libs/graph/src/graphml", line("throw_wrapped(undirected_graph_error(")},
      {"parallel", error_of<ostrel::bad_parallel_edge>(twice, false, true), "handle_edge",
       "libs/graph/src/graphml", line("OSTREL_THROW_SITE(\"handle_edge\"")},
      {"missing node", error_of<ostrel::property_tree::ptree_bad_path>("<x/>", false, false), "get_child",
       "property_tree/detail/ptree_implementation",
       ostrel_test::source_line_of("include/ostrel/property_tree/detail/ptree_implementation.hpp",
                                   "OSTREL_THROW_SITE(\"get_child\"")},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_STREQ(r.error->site_function(), r.function);
    EXPECT_STREQ(r.error->site_file(), r.file_text);
    EXPECT_EQ(r.error->site_column(), 0);
    // Guards the comparison below it: a lookup that gave no real line must not match an error that
    // has no line either.
    EXPECT_GT(r.line, 0);
    EXPECT_EQ(r.error->site_line(), r.line);
  }
}

// The text before each fault holds line feeds that the reader's parse in
// place turns into spaces or NULs (a multi-line default, a line break after
// an element name, a multi-line data value with a reference): the line must
// still be that of the text as given. Lines 1-5 are the prolog and a key.
const std::string prolog_and_key =
    "<?xml version='1.0'?>\n<graphml>\n"
    "<key id='n' for='node' attr.name='note'><default>one\n   two &amp;\nthree</default></key>\n";

// A graph from the line it starts on: its start tag takes two lines and its
// node 'a' four, so `body` starts 6 lines below.
std::string graph_element(const std::string& body, const char* attributes = " edgedefault='directed'",
                          const char* id = "g") {
  return std::string("<graph id='") + id + "'\n " + attributes +
         ">\n<node\n id='a'><data key='n'>four &lt;\n\nfive </data></node>\n" + body + "</graph>\n";
}

std::string with_graph(const std::string& body) {
  return prolog_and_key + graph_element(body) + "</graphml>";
}

TEST(read_graphml, errors_give_the_line_and_offset_of_the_element_at_fault) {
  struct row {
    const char* name;
    std::string document;
    unsigned long long idx;
    bool directed;
    bool refuse;
    std::string error;   // "kind: what()"
    std::uint64_t line;  // 0: no position
    // The search takes the first match, so the marker must not occur earlier in the document. For
    // the refused edge "<edge\n" skips the first edge, which has a space after the name.
    const char* marker;  // the element's start, found in the document for its offset
  };
  const std::string no_id = "ptree_bad_path: No such node (<xmlattr>/id)";
  const std::string no_key = "ptree_bad_path: No such node (<xmlattr>/key)";
  const row rows[] = {
      {"key with a bad for",
       prolog_and_key + "<key id='k'\n for='nodes'/>\n" + graph_element("") + "</graphml>", 0, true, false,
       "parse_error: parse error: Attribute for is not valid: nodes", 6, "<key id='k'"},
      {"node without id", with_graph("<node/>\n"), 0, true, false, no_id, 12, "<node/>"},
      {"node data without key, after a multi-line value of the same node",
       with_graph("<node id='b'><data key='n'>six\n seven</data>\n<data>x</data></node>\n"), 0, true, false,
       no_key, 14, "<data>x"},
      {"graph data without key", with_graph("<data>g</data>\n"), 0, true, false, no_key, 12, "<data>g"},
      {"edge without source", with_graph("<edge\n target='a'/>\n"), 0, true, false,
       "ptree_bad_path: No such node (<xmlattr>/source)", 12, "<edge"},
      {"edge without target", with_graph("<edge source='a'/>\n"), 0, true, false,
       "ptree_bad_path: No such node (<xmlattr>/target)", 12, "<edge"},
      {"edge data without key", with_graph("<edge source='a' target='a'>\n <data>e</data></edge>\n"), 0, true,
       false, no_key, 13, "<data>e"},
      {"second graph without edgedefault, read after every vertex",
       prolog_and_key + graph_element("") + graph_element("<node id='c'/>\n", "", "h") + "</graphml>", ~0ULL,
       true, false, "ptree_bad_path: No such node (<xmlattr>/edgedefault)", 13, "<graph id='h'"},
      {"directed edge into an undirected graph", with_graph("<edge source='a' target='b'/>\n"), 0, false,
       false, "directed_graph_error: read_graphviz: Tried to read a directed graph into an undirected graph.",
       12, "<edge"},
      {"undirected edge into a directed graph",
       with_graph("<edge source='a' target='a'/>\n<edge source='a' target='b' directed='false'/>\n"), 0, true,
       false,
       "undirected_graph_error: read_graphviz: Tried to read an undirected graph into a directed graph.", 13,
       "<edge source='a' target='b'"},
      {"parallel edge refused",
       with_graph("<edge source='a' target='b'/>\n<edge\n source='a' target='b'/>\n"), 0, true, true,
       "bad_parallel_edge: Failed to add parallel edge: (a,b)\n", 13, "<edge\n"},
      {"no graphml element: no element to point at", "<x/>\n<y/>", 0, true, false,
       "ptree_bad_path: No such node (graphml)", 0, nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The calls are not compared here, as other tests cover them; this one looks at error and
    // position.
    const outcome f = read(r.document, r.idx, r.directed, r.refuse);
    EXPECT_EQ(f.error, r.error);
    EXPECT_EQ(f.has_position, r.line != 0);
    EXPECT_EQ(f.line, r.line);
    // A byte offset from 0 in the document as given, line feeds included. A row without a marker
    // expects 0, the value an outcome keeps when the error has no position.
    const std::size_t offset = r.marker ? r.document.find(r.marker) : 0;
    // A marker that is not in the document would otherwise be compared as a huge offset and blame
    // the reader for a mistake in the table.
    ASSERT_NE(offset, std::string::npos);
    EXPECT_EQ(f.offset, offset);
  }
}

}  // namespace
