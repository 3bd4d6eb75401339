// The DOT parser over texts written for each rule: the calls it makes and
// their order, syntax errors quoting the token and its position (also while
// the token queue reads ahead), directedness, anonymous subgraph names,
// ports, and the bound on subgraph nesting.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <cstdint>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

#include "dot_limits.hpp"
#include "dot_parser.hpp"
#include "dot_token_queue.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "support/global_locale_guard.hpp"
#include "support/recording_graph.hpp"

namespace {

using ostrel::detail::graph::read_graphviz_new;
using ostrel::read_graphviz_detail::edge_ports;
using ostrel::read_graphviz_detail::max_subgraph_nesting;
using ostrel::read_graphviz_detail::max_text_size;
using ostrel::read_graphviz_detail::parse_dot_text;
using ostrel::read_graphviz_detail::parsed_graph;
using ostrel::read_graphviz_detail::token_queue;
using ostrel_test::recording_graph;
using lines = std::vector<std::string>;

// Runs DOT texts through read_graphviz_new and compares the calls a recording graph receives, or
// the error thrown, with what is expected. Two tables carry most of the grammar: one of texts that
// read well, and one of faulty texts, which is run twice, the second time behind enough nodes to
// make the token queue read ahead. Where the matter is something the caller's graph is not told,
// such as ports or subgraph scopes, the tests call parse_dot_text through the parse struct and
// look into the parsed graph.
lines read(const std::string& text, bool directed) {
  recording_graph graph(directed);
  EXPECT_TRUE(read_graphviz_new(text, &graph));
  return graph.calls;
}

// Zero times gives an empty string.
std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int k = 0; k < times; ++k) all += text;
  return all;
}

// One text that must read without error, with the calls it leads to.
struct read_case {
  const char* name;
  std::string text;
  // What the recording graph answers when asked whether it is directed. It has to agree with the
  // header's keyword, or the read ends in a directedness error instead of calls.
  bool directed;
  // Two orders meet in these lists: vertices come by byte order of their names, edges in the order
  // they were recorded. In "digraph { a -> { b; c; b -> c } -> d }" the edge b to c is e0, because
  // the braces are parsed before the chain around them is expanded.
  lines expected;  // after is_directed_graph
};

// Several cases turn on when defaults apply. A node takes the defaults of the scope where it is
// first named and keeps them: in "node defaults by scope" a is made under shape=box alone, and
// naming it again inside s adds no color, while b is made inside s and gets both. An edge takes
// the defaults of its statement's own scope, so edge [w=2] inside the braces at its end does not
// reach it.
TEST(dot_parser, builds_the_calls_in_order) {
  // A subgraph as an edge end stands for the members it has at that point: s { c a } gives two
  // edges, and three after b joins. Nodes named only in an edge statement are no members, so s { x
  // -> y } used as an end gives no edge at all. Strict compares ordered pairs: of a -- b, b -- a,
  // a -- b only the last is dropped.
  const read_case cases[] = {
      {"empty graph", "graph {}", false, {"finish_graph"}},
      {"graph name goes nowhere", "graph G {}", false, {"finish_graph"}},
      {"nodes by name", "digraph { b; a; B; 10; 9 }", true,
       {"add_vertex_by_name 10", "add_vertex_by_name 9", "add_vertex_by_name B", "add_vertex_by_name a",
        "add_vertex_by_name b", "finish_graph"}},
      {"later attribute wins", "graph { a [color=red]; a [color=blue] }", false,
       {"add_vertex_by_name a", "put_vertex_attribute color a blue", "finish_graph"}},
      {"ports dropped", "digraph { a:p1 -> b:p2:n; c@x:(1,2) -> d }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_vertex_by_name d",
        "add_edge_by_number e0 a b", "add_edge_by_number e1 c d", "finish_graph"}},
      {"subgraph graph attributes not passed", "graph { subgraph s { color=red } x=1 }", false,
       {"put_graph_attribute x 1", "finish_graph"}},
      {"graph attribute statements", "graph { graph [b=2, a=1] a=3 }", false,
       {"put_graph_attribute a 3", "put_graph_attribute b 2", "finish_graph"}},
      {"statements without separators", "graph { a b }", false,
       {"add_vertex_by_name a", "add_vertex_by_name b", "finish_graph"}},
      {"strict drops loops and repeats", "strict digraph { a -> b; a -> b; a -> a }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_edge_by_number e0 a b", "finish_graph"}},
      {"not strict keeps them", "digraph { a -> b; a -> b; a -> a }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_edge_by_number e0 a b", "add_edge_by_number e1 a b",
        "add_edge_by_number e2 a a", "finish_graph"}},
      {"strict pairs are ordered", "strict graph { a -- b; b -- a; a -- b }", false,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_edge_by_number e0 a b", "add_edge_by_number e1 b a",
        "finish_graph"}},
      {"strict ignores ports", "strict digraph { a:n -> b; a:s -> b:w }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_edge_by_number e0 a b", "finish_graph"}},
      {"subgraph ends expand", "digraph { {a b} -> {c d} }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_vertex_by_name d",
        "add_edge_by_number e0 a c", "add_edge_by_number e1 a d", "add_edge_by_number e2 b c",
        "add_edge_by_number e3 b d", "finish_graph"}},
      {"members sorted by name", "digraph { {b a} -> c }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_edge_by_number e0 a c",
        "add_edge_by_number e1 b c", "finish_graph"}},
      {"members sharing their first eight bytes sorted by the rest",
       "digraph { {\"node 800912\" \"node 800637\" \"node 8006\"} -> c }", true,
       {"add_vertex_by_name c", "add_vertex_by_name node 8006", "add_vertex_by_name node 800637",
        "add_vertex_by_name node 800912", "add_edge_by_number e0 node 8006 c", "add_edge_by_number e1 node 800637 c",
        "add_edge_by_number e2 node 800912 c", "finish_graph"}},
      {"edge statements add no members", "digraph { subgraph s { x -> y } subgraph s -> z }", true,
       {"add_vertex_by_name x", "add_vertex_by_name y", "add_vertex_by_name z", "add_edge_by_number e0 x y",
        "finish_graph"}},
      {"nested members and cycles", "digraph { subgraph s { a subgraph t { b subgraph s } } s2 -> subgraph s }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name s2", "add_edge_by_number e0 s2 a",
        "add_edge_by_number e1 s2 b", "finish_graph"}},
      {"inner statement recorded before the outer chain", "digraph { a -> { b; c; b -> c } -> d }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_vertex_by_name d",
        "add_edge_by_number e0 b c", "add_edge_by_number e1 a b", "add_edge_by_number e2 a c",
        "add_edge_by_number e3 b d", "add_edge_by_number e4 c d", "finish_graph"}},
      {"repeated members expand once",
       "digraph { subgraph s { a; b; a } subgraph t { a subgraph s } subgraph s { b; c; a; subgraph t; subgraph t } "
       "subgraph s -> x; subgraph t -> y }",
       true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_vertex_by_name x",
        "add_vertex_by_name y", "add_edge_by_number e0 a x", "add_edge_by_number e1 b x",
        "add_edge_by_number e2 c x", "add_edge_by_number e3 a y", "add_edge_by_number e4 b y",
        "add_edge_by_number e5 c y", "finish_graph"}},
      {"members repeated many times expand once",
       "digraph { subgraph s { " + repeated("b; a; subgraph t; ", 200) + "c } subgraph t { d } subgraph s -> x }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_vertex_by_name d",
        "add_vertex_by_name x", "add_edge_by_number e0 a x", "add_edge_by_number e1 b x",
        "add_edge_by_number e2 c x", "add_edge_by_number e3 d x", "finish_graph"}},
      {"a subgraph named like an earlier anonymous one is that one",
       "digraph { { a b } -> c; subgraph ___subgraph_1 -> d }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_vertex_by_name d",
        "add_edge_by_number e0 a c", "add_edge_by_number e1 b c", "add_edge_by_number e2 a d",
        "add_edge_by_number e3 b d", "finish_graph"}},
      {"an anonymous subgraph named like an earlier one is that one",
       "digraph { { a } -> b; subgraph ___subgraph_2 { x } { y } -> z }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name x", "add_vertex_by_name y",
        "add_vertex_by_name z", "add_edge_by_number e0 a b", "add_edge_by_number e1 x z",
        "add_edge_by_number e2 y z", "finish_graph"}},
      {"the root named as a subgraph has the root's members",
       "digraph { b; subgraph s { c } a; x -> subgraph ___root___ }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_vertex_by_name x",
        "add_edge_by_number e0 x a", "add_edge_by_number e1 x b", "add_edge_by_number e2 x c", "finish_graph"}},
      {"the root gains members after it ended an edge",
       "digraph { a; x -> subgraph ___root___; b; y -> subgraph ___root___ }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name x", "add_vertex_by_name y",
        "add_edge_by_number e0 x a", "add_edge_by_number e1 y a", "add_edge_by_number e2 y b", "finish_graph"}},
      {"the root re-opened and inside a subgraph",
       "digraph { subgraph ___root___ { b } a; subgraph s { subgraph ___root___ } x -> subgraph s }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name x", "add_edge_by_number e0 x a",
        "add_edge_by_number e1 x b", "finish_graph"}},
      {"a subgraph end has the members it had then, in name order with later ones",
       "digraph { subgraph s { c a } subgraph s -> x; subgraph s { b } subgraph s -> x; x -> subgraph s }",
       true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_vertex_by_name x",
        "add_edge_by_number e0 a x", "add_edge_by_number e1 c x", "add_edge_by_number e2 a x",
        "add_edge_by_number e3 b x", "add_edge_by_number e4 c x", "add_edge_by_number e5 x a",
        "add_edge_by_number e6 x b", "add_edge_by_number e7 x c", "finish_graph"}},
      {"strict drops pairs across subgraph ends and node ends alike",
       "strict digraph { a -> b; { a b } -> { b c }; b -> c; c -> c; { c } -> { c } }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_edge_by_number e0 a b",
        "add_edge_by_number e1 a c", "add_edge_by_number e2 b c", "finish_graph"}},
      {"bare reference then definition", "graph { subgraph s; subgraph s { a } }", false,
       {"add_vertex_by_name a", "finish_graph"}},
      {"node defaults by scope", "graph { node [shape=box]; a; subgraph s { node [color=red]; a; b } }", false,
       {"add_vertex_by_name a", "put_vertex_attribute shape a box", "add_vertex_by_name b",
        "put_vertex_attribute color b red", "put_vertex_attribute shape b box", "finish_graph"}},
      {"defaults reach only later nodes", "graph { a; node [shape=box] }", false,
       {"add_vertex_by_name a", "finish_graph"}},
      {"a name emptied by a line continuation", "graph { \"\\\n\" -- b }", false,
       {"add_vertex_by_name ", "add_vertex_by_name b", "add_edge_by_number e0  b", "finish_graph"}},
      {"re-opened subgraph keeps its defaults", "graph { subgraph s { node [c=1] } node [d=2] subgraph s { x } }",
       false, {"add_vertex_by_name x", "put_vertex_attribute c x 1", "finish_graph"}},
      {"a re-opened subgraph changes the defaults it kept",
       "graph { subgraph s { node [c=1] edge [w=1] } subgraph s { node [d=2] edge [v=2] x -- y } }", false,
       {"add_vertex_by_name x", "put_vertex_attribute c x 1", "put_vertex_attribute d x 2", "add_vertex_by_name y",
        "put_vertex_attribute c y 1", "put_vertex_attribute d y 2", "add_edge_by_number e0 x y",
        "put_edge_attribute v e0 2", "put_edge_attribute w e0 1", "finish_graph"}},
      {"a subgraph adds to the defaults it started from, apart from its scope",
       "graph { node [a=1]; edge [w=1]; subgraph s { node [b=2]; edge [v=2]; x -- p } y -- q; subgraph s { z -- r } }",
       false,
       {"add_vertex_by_name p", "put_vertex_attribute a p 1", "put_vertex_attribute b p 2", "add_vertex_by_name q",
        "put_vertex_attribute a q 1", "add_vertex_by_name r", "put_vertex_attribute a r 1",
        "put_vertex_attribute b r 2", "add_vertex_by_name x", "put_vertex_attribute a x 1",
        "put_vertex_attribute b x 2", "add_vertex_by_name y", "put_vertex_attribute a y 1", "add_vertex_by_name z",
        "put_vertex_attribute a z 1", "put_vertex_attribute b z 2", "add_edge_by_number e0 x p",
        "put_edge_attribute v e0 2", "put_edge_attribute w e0 1", "add_edge_by_number e1 y q",
        "put_edge_attribute w e1 1", "add_edge_by_number e2 z r", "put_edge_attribute v e2 2",
        "put_edge_attribute w e2 1", "finish_graph"}},
      {"edge defaults", "graph { edge [w=1]; a -- b [w=2]; c -- d }", false,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_vertex_by_name d",
        "add_edge_by_number e0 a b", "put_edge_attribute w e0 2", "add_edge_by_number e1 c d",
        "put_edge_attribute w e1 1", "finish_graph"}},
      {"edge defaults changed between statements", "graph { edge [w=1] a -- b edge [w=2] a -- c b -- c }", false,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_edge_by_number e0 a b",
        "put_edge_attribute w e0 1", "add_edge_by_number e1 a c", "put_edge_attribute w e1 2",
        "add_edge_by_number e2 b c", "put_edge_attribute w e2 2", "finish_graph"}},
      {"edge defaults of the statement's scope", "graph { edge [w=1] a -- { edge [w=2] b } }", false,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_edge_by_number e0 a b", "put_edge_attribute w e0 1",
        "finish_graph"}},
      {"attribute without value", "graph { a [x] }", false,
       {"add_vertex_by_name a", "put_vertex_attribute x a true", "finish_graph"}},
      {"attribute list forms", "graph { a [x=1][y=2]; b [x=1, y=2;] c [x=1 y=2 x=3] }", false,
       {"add_vertex_by_name a", "put_vertex_attribute x a 1", "put_vertex_attribute y a 2", "add_vertex_by_name b",
        "put_vertex_attribute x b 1", "put_vertex_attribute y b 2", "add_vertex_by_name c",
        "put_vertex_attribute x c 3", "put_vertex_attribute y c 2", "finish_graph"}},
      {"chain attributes on every edge", "digraph { a -> b -> c [w=1] }", true,
       {"add_vertex_by_name a", "add_vertex_by_name b", "add_vertex_by_name c", "add_edge_by_number e0 a b",
        "put_edge_attribute w e0 1", "add_edge_by_number e1 b c", "put_edge_attribute w e1 1", "finish_graph"}},
      {"quoted keyword is a name", "digraph { \"node\" -> \"a\" + \"b\" }", true,
       {"add_vertex_by_name ab", "add_vertex_by_name node", "add_edge_by_number e0 node ab", "finish_graph"}},
      {"html values", "graph { a [label=<<b>x</b>>] }", false,
       {"add_vertex_by_name a", "put_vertex_attribute label a <<b>x</b>>", "finish_graph"}},
      {"utf-8 names", "digraph { Z\xC3\xBCrich -> M\xC3\xBCnchen }", true,
       {"add_vertex_by_name M\xC3\xBCnchen", "add_vertex_by_name Z\xC3\xBCrich",
        "add_edge_by_number e0 Z\xC3\xBCrich M\xC3\xBCnchen", "finish_graph"}},
      {"keywords in any case", "STRICT DiGraph { Node [a=1] x }", true,
       {"add_vertex_by_name x", "put_vertex_attribute a x 1", "finish_graph"}},
  };
  for (const read_case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because the cases are const and the call common to them all is put in front here.
    lines expected = c.expected;
    // The caller's graph is asked for its directedness once, ahead of all other calls, so the
    // table leaves that call out.
    expected.insert(expected.begin(), "is_directed_graph");
    EXPECT_EQ(read(c.text, c.directed), expected);
  }
}

// One text that must be refused, with the exact message and the place it must name.
struct syntax_case {
  const char* name;
  std::string text;
  // Must agree with the keyword, since a mismatch would throw a directedness error before the
  // syntax error is met.
  bool directed;
  std::string message;
  // The byte offset, from 0, of the token or character that the message quotes. In "graph { a = ;
  // }" the semicolon is byte 12. For the end of the text it is the text's length, as 6 for
  // "strict".
  std::uint64_t offset;
};

// The list is built on the first call and lives until the program ends, so both tests can iterate
// over the same cases by reference.
const std::vector<syntax_case>& syntax_cases() {
  // The last three cases fix which error wins when a bad character is near. In "graph { a = ; . }"
  // the semicolon at 12 is reported although the character at 14 is invalid too: a lexical error
  // counts only once the parser gets to it. A single semicolon may end a statement, but a further
  // one is read as the start of the next, hence the error at 10 in "graph { a;; }".
  static const std::vector<syntax_case> cases = {
      {"no header", "{}", false, "Wanted \"graph\" or \"digraph\" (token is \"<left_brace> '{'\")", 0},
      {"strict alone", "strict", false, "Wanted \"graph\" or \"digraph\" (token is \"<eof> ''\")", 6},
      {"no name or brace", "graph ;", false, "Wanted a graph name or left brace (token is \"<semicolon> ';'\")", 6},
      {"name and no brace", "graph G x", false,
       "Wanted a left brace to start the graph (token is \"<identifier> 'x'\")", 8},
      {"text after graph", "graph {} x", false, "Wanted end of file (token is \"<identifier> 'x'\")", 9},
      {"unclosed graph", "graph {", false, "Invalid start token for statement (token is \"<eof> ''\")", 7},
      {"comma between statements", "graph { a, b }", false,
       "Invalid start token for statement (token is \"<comma> ','\")", 9},
      {"empty statement", "graph { a;; }", false,
       "Invalid start token for statement (token is \"<semicolon> ';'\")", 10},
      {"semicolon after brace", "graph { ; }", false,
       "Invalid start token for statement (token is \"<semicolon> ';'\")", 8},
      {"keyword statement", "graph { digraph }", false,
       "Invalid start token for statement (token is \"<digraph> 'digraph'\")", 8},
      {"no value after equal", "graph { a = ; }", false,
       "Wanted identifier as right side of = (token is \"<semicolon> ';'\")", 12},
      {"no bracket after node", "graph { node a }", false,
       "Wanted left bracket to start attribute list (token is \"<identifier> 'a'\")", 13},
      {"no attribute name", "graph { a [=1] }", false,
       "Wanted identifier as name of attribute (token is \"<equal> '='\")", 11},
      {"no attribute value", "graph { a [x=] }", false,
       "Wanted identifier as value of attribute (token is \"<right_bracket> ']'\")", 13},
      {"arrow in undirected", "graph { a -> b }", false,
       "Using -> in undirected graph (token is \"<dash-greater> '->'\")", 10},
      {"dashes in directed", "digraph { a -- b }", true,
       "Using -- in directed graph (token is \"<dash-dash> '--'\")", 12},
      {"no edge end", "graph { a -- ; }", false,
       "Wanted \"subgraph\", \"{\", or identifier to start node or subgraph (token is \"<semicolon> ';'\")", 13},
      {"anonymous reference", "graph { subgraph; }", false,
       "Subgraph reference needs a name (token is \"<semicolon> ';'\")", 16},
      {"bad port start", "graph { a:; }", false,
       "Wanted identifier or left parenthesis as start of port location (token is \"<semicolon> ';'\")", 10},
      {"bad first port element", "graph { a:(,) }", false,
       "Wanted identifier as first element of port location (token is \"<comma> ','\")", 11},
      {"no port comma", "graph { a:(1 2) }", false,
       "Wanted comma between parts of port location (token is \"<identifier> '2'\")", 13},
      {"bad second port element", "graph { a:(1,) }", false,
       "Wanted identifier as second element of port location (token is \"<right_paren> ')'\")", 13},
      {"no right parenthesis", "graph { a:(1,2 }", false,
       "Wanted right parenthesis to close port location (token is \"<right_brace> '}'\")", 15},
      {"bad compass part", "graph { a:p: }", false,
       "Wanted identifier as port location (token is \"<right_brace> '}'\")", 13},
      {"duplicate port location", "graph { a:p:n:q }", false,
       "Duplicate port location (token is \"<identifier> 'q'\")", 14},
      {"bad port angle", "graph { a@; }", false, "Wanted identifier as port angle (token is \"<semicolon> ';'\")",
       10},
      {"duplicate port angle", "graph { a@x@y }", false, "Duplicate port angle (token is \"<identifier> 'y'\")", 12},
      {"lexical error after good statements", "graph { a -- b; c -- d; . }", false,
       "Invalid character (char is '.')", 24},
      {"syntax error just before a lexical one", "graph { a = ; . }", false,
       "Wanted identifier as right side of = (token is \"<semicolon> ';'\")", 12},
      {"lexical error inside a statement", "graph { a -- b [x=.] }", false, "Invalid character (char is '.')", 18},
  };
  return cases;
}

// On one line, so the column follows from the offset; the caller's graph
// hears nothing of a text with an error.
void expect_syntax_error(const std::string& text, bool directed, const std::string& message, std::uint64_t offset) {
  recording_graph graph(directed);
  try {
    read_graphviz_new(text, &graph);
    // Records a failure without leaving the function, so the check of the calls below still runs.
    ADD_FAILURE() << "no error";
  } catch (const ostrel::bad_graphviz_syntax& error) {
    EXPECT_EQ(error.message(), message);
    // what() is the bare message. The position is available only through the accessors checked
    // next.
    EXPECT_STREQ(error.what(), message.c_str());
    EXPECT_EQ(error.offset(), offset);
    EXPECT_EQ(error.line(), 1u);
    // Columns count from 1 and offsets from 0, which makes the column offset + 1 as long as the
    // text has no line break.
    EXPECT_EQ(error.column(), offset + 1);
  }
  // The whole text is parsed before anything is replayed, so even "graph { a -- b; c -- d; . }"
  // passes on no vertex. The directedness question is asked even for "{}", which has no header at
  // all.
  EXPECT_EQ(graph.calls, lines{"is_directed_graph"});
}

TEST(dot_parser, reports_syntax_errors_quoting_the_token) {
  for (const syntax_case& c : syntax_cases()) {
    SCOPED_TRACE(c.name);
    expect_syntax_error(c.text, c.directed, c.message, c.offset);
  }
}

// Once a text has named enough nodes, the parser's tokens are read some way
// ahead of it. Every error must still be the one, at the place, that reading
// each token on demand gives: each case again, after that many nodes.
TEST(dot_parser, reports_the_same_errors_while_reading_ahead) {
  std::string many_nodes;
  // The <= makes one node more than the threshold. The nodes are written without line breaks,
  // which keeps the column check in expect_syntax_error valid.
  for (std::size_t k = 0; k <= token_queue::names_before_reading_ahead; ++k) many_nodes += "n" + std::to_string(k) + ";";
  for (const syntax_case& c : syntax_cases()) {
    const std::size_t brace = c.text.find('{');
    // Nodes can only be put inside a body, so a case is skipped when it has no brace or when its
    // error is not after the first one. "{}" fails at the brace itself and is skipped; "graph {}
    // x" fails at 9, after the brace at 6, and is run.
    if (brace == std::string::npos || brace >= c.offset) continue;  // the error comes before any body
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    // The nodes go right behind the first brace. Each brings its own semicolon, so a case that
    // opens with one, such as "graph { ; }", still finds it where a statement should start.
    text.insert(brace + 1, many_nodes);
    // Everything behind the brace moves by the length of the inserted text, and the expected
    // offset moves with it.
    expect_syntax_error(text, c.directed, c.message, c.offset + many_nodes.size());
  }
}

TEST(dot_parser, error_position_counts_lines) {
  recording_graph graph;
  try {
    read_graphviz_new("graph {\n  a -- b\n  c -> d\n}", &graph);
    FAIL() << "no error";
  } catch (const ostrel::bad_graphviz_syntax& error) {
    // The first line takes 8 bytes and the second 9, both with their line break, so the third
    // starts at 17. The arrow is 4 bytes in, at offset 21, which is column 5.
    EXPECT_EQ(error.offset(), 21u);
    EXPECT_EQ(error.line(), 3u);
    EXPECT_EQ(error.column(), 5u);
  }
}

TEST(dot_parser, checks_directedness_before_the_keyword_is_taken) {
  {
    recording_graph directed(true);
    // The exception is named for the text and not for the caller's graph: an undirected text given
    // to a directed graph throws undirected_graph_error.
    EXPECT_THROW(read_graphviz_new("graph { a -- b }", &directed), ostrel::undirected_graph_error);
    EXPECT_EQ(directed.calls, lines{"is_directed_graph"});
  }
  {
    recording_graph undirected(false);
    // The body would be an error as well, since -- is not allowed in a digraph, but the mismatch
    // in the header is found first.
    EXPECT_THROW(read_graphviz_new("digraph { a -- b }", &undirected), ostrel::directed_graph_error);
    EXPECT_EQ(undirected.calls, lines{"is_directed_graph"});
  }
  {
    // The header's keyword decides before a lexical error right after it.
    recording_graph undirected(false);
    EXPECT_THROW(read_graphviz_new("strict digraph .", &undirected), ostrel::directed_graph_error);
  }
}

// A parse result refers to its text, so the two live together.
struct parse {
  // Moves the text into the struct before parsing, so the parsed graph refers to the member and
  // not to the caller's string.
  explicit parse(std::string source, bool structure_wanted = false) : text(std::move(source)) {
    // Has to be set before the parse, which goes by it in deciding whether to keep the graph
    // attributes of scopes other than the root.
    parsed.structure_wanted = structure_wanted;
    parse_dot_text(text, parsed, false);
  }
  // Declared before parsed, so it is constructed first and destroyed last, and the text outlives
  // what refers to it.
  std::string text;
  parsed_graph parsed;
};

// The scopes with graph attributes, in the order their entries were made,
// for a graph that takes the structure: for any other, only the root's are
// kept, as only they reach the graph.
std::vector<std::string> scope_names(const parse& result) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < result.parsed.graph_attributes.size(); ++at)
    names.emplace_back(result.parsed.graph_attributes[at].scope);
  return names;
}

TEST(dot_parser, names_anonymous_subgraphs_in_order) {
  // The count goes up only for subgraphs without a name: s lies between the second and the third
  // and uses up no number. Each subgraph sets an attribute so that it gets an entry.
  const std::string text = "graph { {x=1} subgraph {y=2} subgraph s {z=3} {w=4} }";
  EXPECT_EQ(scope_names(parse(text, true)),
            (std::vector<std::string>{"___root___", "___subgraph_1", "___subgraph_2", "s", "___subgraph_3"}));
  // Without the structure wanted, the same text leaves only the root's entry, which is there
  // although the root sets no attribute itself.
  EXPECT_EQ(scope_names(parse(text)), std::vector<std::string>{"___root___"});
}

// A numeric format that puts a dot between groups of three digits, so that 1234 is written as
// 1.234.
class grouping_by_three : public std::numpunct<char> {
 protected:
  char do_thousands_sep() const override { return '.'; }
  // The string holds the byte value 3, not the digit. The last size given repeats, so larger
  // numbers are grouped in threes throughout.
  std::string do_grouping() const override { return "\3"; }
};

TEST(dot_parser, groups_anonymous_subgraph_numbers_by_the_global_locale) {
  std::string text = "graph {";
  // These subgraphs take the numbers 1 to 1233 but set nothing and so get no entry. The next one
  // is number 1234, and its entry directly follows the root's, which is why it is found at index
  // 1.
  for (int k = 0; k < 1233; ++k) text += "{}";
  text += "{x=1} }";
  EXPECT_EQ(scope_names(parse(text, true)).at(1), "___subgraph_1234");
  // The global locale belongs to the whole process, so the change made next must not outlast this
  // test.
  ostrel_test::global_locale_guard guard;
  // The locale takes ownership of the facet and deletes it with the last locale that uses it, so
  // no delete is needed here.
  std::locale::global(std::locale(std::locale::classic(), new grouping_by_three));
  EXPECT_EQ(scope_names(parse(text, true)).at(1), "___subgraph_1.234");
}

TEST(dot_parser, records_ports_without_passing_them) {
  // Edges between two single nodes go to edge_list: a -- b is 0, the same pair with ports 1, and c
  // -- d 2. A statement with a subgraph at an end goes to products, even when that subgraph has
  // one member, so { h } -- i is a product too.
  const parse result("graph { a -- b; a:(1,2)@x -- b:p:n; c -- d; { e f } -- g:s; { h } -- i }");
  const parsed_graph& parsed = result.parsed;
  ASSERT_EQ(parsed.edge_list.size(), 3u);
  EXPECT_EQ(parsed.ports_of(0), nullptr);
  EXPECT_EQ(parsed.ports_of(2), nullptr);
  // Three is past the last entry of edge_list. The lookup gives null there as well, and the
  // products' ports do not show up in it.
  EXPECT_EQ(parsed.ports_of(3), nullptr);
  ASSERT_EQ(parsed.products.size(), 2u);
  ASSERT_EQ(parsed.product_ports.size(), 1u);  // a product's node end keeps its ports
  const edge_ports& product = parsed.product_ports[0];
  // Counts within products, not on from edge_list: the statement ending in g:s is the first
  // product.
  EXPECT_EQ(product.edge, 0u);
  // the subgraph end: its members have no port
  EXPECT_TRUE(product.source_end.port_location.empty() && product.source_end.port_angle.empty());
  EXPECT_EQ(parsed.nodes[product.target_end.node_number].name(), "g");
  EXPECT_EQ(product.target_end.port_location, (std::vector<std::string>{"s"}));
  ASSERT_NE(parsed.ports_of(1), nullptr);
  const auto& source = parsed.ports_of(1)->source_end;
  const auto& target = parsed.ports_of(1)->target_end;
  // Both port forms are kept as a list of parts: (1,2) gives "1" and "2", just as p:n gives "p"
  // and "n". The angle after @ is stored apart from them.
  EXPECT_EQ(source.port_location, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(source.port_angle, "x");
  EXPECT_EQ(target.port_location, (std::vector<std::string>{"p", "n"}));
  EXPECT_TRUE(target.port_angle.empty());
}

// A subgraph that ends many edge statements, unchanged or gaining a node
// before each, keeps each of its nodes once in the parse result, which grows
// with the text and not with the edges the statements stand for.
TEST(dot_parser, keeps_a_subgraph_ends_nodes_once_however_often_it_ends_an_edge) {
  const int members = 1000;
  const int statements = 1000;
  std::string text = "graph { subgraph s {";
  for (int k = 0; k < members; ++k) text += " n" + std::to_string(k);
  // In the first thousand statements s stays unchanged, so its list of nodes can serve them all.
  text += " }" + repeated(" subgraph s -- x;", statements);
  // Here s gains one node before each statement, so every statement stands for one edge more than
  // the one before it.
  for (int k = 0; k < statements; ++k) text += " subgraph s { m" + std::to_string(k) + " } subgraph s -- x;";
  const parse result(text + " }");
  // The members s starts with, those it gains one at a time, and x: 2001 nodes.
  const std::size_t named = static_cast<std::size_t>(members + statements + 1);
  EXPECT_EQ(result.parsed.products.size(), static_cast<std::size_t>(2 * statements));
  // The bound is 2001 + 2000 = 4001 entries. The statements stand for 1,000,000 edges in the first
  // half and 1,500,500 in the second, so a list written out anew for each statement would go far
  // past it.
  EXPECT_LE(result.parsed.list_nodes.size(), named + 2 * statements);
}

// A depth of 2 gives "graph { {{a}} }". The first nested brace is at offset 8 and the others
// follow without gaps, which the offset check below relies on.
std::string nested_braces(std::size_t depth) {
  return "graph { " + std::string(depth, '{') + "a" + std::string(depth, '}') + " }";
}

TEST(dot_parser, bounds_subgraph_nesting) {
  // The bound itself is still accepted, and the node at the innermost level is read.
  const parse deepest(nested_braces(max_subgraph_nesting));
  ASSERT_EQ(deepest.parsed.nodes.size(), 1u);
  EXPECT_EQ(deepest.parsed.nodes[0].name(), "a");
  recording_graph graph;
  try {
    read_graphviz_new(nested_braces(max_subgraph_nesting + 1), &graph);
    FAIL() << "no error";
  } catch (const ostrel::bad_graphviz_syntax& error) {
    EXPECT_EQ(error.message(), "Subgraphs nested too deeply (token is \"<left_brace> '{'\")");
    // The opening braces start at offset 8 and max_subgraph_nesting of them are accepted, so the
    // refused one is that many bytes further on.
    EXPECT_EQ(error.offset(), 8 + max_subgraph_nesting);
  }
  const std::string keyword_form = "graph { " + [] {
    std::string s;
    // The <= opens one level more than allowed. None is closed, which does not matter because the
    // error comes before the end of the text. Nesting s within itself counts as a new level each
    // time.
    for (std::size_t k = 0; k <= max_subgraph_nesting; ++k) s += "subgraph s {";
    return s;
  }();
  try {
    read_graphviz_new(keyword_form, &graph);
    FAIL() << "no error";
  } catch (const ostrel::bad_graphviz_syntax& error) {
    EXPECT_EQ(error.message(), "Subgraphs nested too deeply (token is \"<left_brace> '{'\")");
    // Each "subgraph s {" is 12 bytes long with its brace at byte 11. After 8 bytes of header and
    // max_subgraph_nesting whole pieces, the refused brace is 11 bytes into the next.
    EXPECT_EQ(error.offset(), 8 + 12 * max_subgraph_nesting + 11);
  }
}

// The records are numbered in 32 bits, which a text of max_text_size bytes
// cannot outgrow. A byte more is refused before any of it is read: the text
// is address space reserved without memory, read-only past its first page.
TEST(dot_parser, refuses_a_text_past_the_size_its_records_can_number) {
  const std::size_t reserved = max_text_size + 1;
  // Anonymous pages read as zero, so everything behind the graph is zero bytes without having been
  // written.
  void* const region = mmap(nullptr, reserved, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(region, MAP_FAILED);
  char* const text = static_cast<char*>(region);
  // mprotect needs a page-aligned start, which an address from mmap is. It works on whole pages,
  // so where pages are larger than 4096 bytes the entire first page becomes writable.
  ASSERT_EQ(mprotect(region, 4096, PROT_READ | PROT_WRITE), 0);
  std::memcpy(text, "graph {}", 8);
  const auto message_for = [text](std::size_t size) -> std::string {
    // A new parsed graph for every call, so that nothing from one size is left over for the next.
    parsed_graph parsed;
    try {
      parse_dot_text(std::string_view(text, size), parsed, false);
    } catch (const ostrel::bad_graphviz_syntax& error) {
      // The refusal for size concerns no place in the text and has no position, so the offset is
      // added only where there is one.
      if (error.has_position()) return error.message() + " at " + std::to_string(error.offset());
      return error.message();
    }
    return "no error";
  };
  // At the bound the text is read, up to the zero byte after the graph.
  EXPECT_EQ(message_for(max_text_size), std::string("Invalid character (char is '") + '\0' + "') at 8");
  // There is no " at " in this message, unlike the one before: the size is refused as a whole,
  // while at the bound reading gets as far as byte 8.
  EXPECT_EQ(message_for(reserved), "DOT text too large: more than 4294967295 bytes");
  munmap(region, reserved);
}

}  // namespace
