// ostrel-graph run as a program: exit status, standard output and standard
// error for summaries, conversions and failures. The inputs are the small
// files in tests/tool/data, run from that directory so that messages show
// their short names.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ostrel/graph/attributed_graph.hpp"

namespace {

// The path is joined from adjacent string literals, so OSTREL_SOURCE_DIR has to be defined as a
// quoted string. The tool runs inside this directory, but the test process does not, so tests that
// open an input themselves put data_dir in front of its name.
const std::string data_dir = OSTREL_SOURCE_DIR "/tests/tool/data";

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// the bytes as they were written.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct run_result {
  // The exit status, or -1 when the command did not exit normally.
  int status;
  std::string out;
  std::string err;
};

// Runs the tool in data_dir with the given (already shell-quoted) arguments
// and standard input text.
run_result run_tool(const std::string& arguments, const std::string& input = std::string()) {
  // The process id separates test processes that run at the same time, and the counter separates
  // the runs within one process, so no two runs share their three files.
  static int counter = 0;
  const std::string base =
      testing::TempDir() + "ostrel_graph_run_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the shell opens it as standard input.
  std::ofstream(base + ".in", std::ios::binary) << input;
  // The redirections belong to the tool's command and are opened after the cd, so the temporary
  // path must be absolute. With "&&" the tool is not started if the cd fails. The arguments go in
  // unquoted and the shell splits them, which is why callers quote the paths they pass.
  const std::string command = "cd '" + data_dir + "' && '" OSTREL_GRAPH_TOOL "' " + arguments + " <'" + base +
                              ".in' >'" + base + ".out' 2>'" + base + ".err'";
  // std::system returns a wait status, not the exit code itself, so the next line takes it apart.
  // Both output files are read there, before the loop removes them.
  const int raw = std::system(command.c_str());
  run_result result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(base + ".out"), read_file(base + ".err")};
  for (const char* suffix : {".in", ".out", ".err"}) std::remove((base + suffix).c_str());
  return result;
}

// The summary without its read-time line, which varies from run to run.
std::string without_read_time(const std::string& summary) {
  std::istringstream lines(summary);
  std::string kept, line;
  // getline strips the line break and the loop puts it back, so the kept text can be compared byte
  // for byte with lines that end in one.
  while (std::getline(lines, line))
    if (line.rfind("  read time: ", 0) != 0) kept += line + "\n";
  return kept;
}

TEST(tool_run, summaries_of_both_formats) {
  const run_result r = run_tool("small.dot small.graphml");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(without_read_time(r.out),
            "small.dot: dot, directed, 3 vertices, 3 edges\n"
            "  graph attributes: rankdir\n"
            "  vertex attributes: label, shape\n"
            "  edge attributes: weight\n"
            "small.graphml: graphml, undirected, 3 vertices, 2 edges\n"
            "  graph attributes: title\n"
            "  vertex attributes: color\n"
            "  edge attributes: weight\n");
  // The comparison above would also hold if the time were not printed, so its presence is checked
  // separately.
  EXPECT_NE(r.out.find("  read time: "), std::string::npos);
}

TEST(tool_run, graph_all_reads_every_top_level_graph_into_one) {
  const run_result r = run_tool("--graph all small.graphml");
  EXPECT_EQ(r.status, 0) << r.err;
  // The 3 vertices of the first graph and the single x of the second make 4. The second graph is
  // directed, as the conversion of graph 1 to JSON below shows, but the result keeps the direction
  // of the first. Only the start of the output is compared, because the lines after it include the
  // read time.
  EXPECT_EQ(r.out.rfind("small.graphml: graphml, undirected, 4 vertices, 2 edges\n", 0), 0u) << r.out;
}

// Each failing file gets its error, with notes where a string, comment or
// HTML string began, the line of the GraphML element at fault, the system's
// reason for a file, a hint for input in another format, and control bytes
// escaped; the other files are still read.
TEST(tool_run, failing_files_get_their_error_and_the_others_still_run) {
  struct row {
    std::string arguments;
    std::string err;
  };
  // Standard error is compared whole, so a row also shows that nothing else is reported. DOT
  // errors give line and column, GraphML errors the line only. Graph numbers count from 0: with 2
  // top-level graphs the highest is 1, and "--graph 2" fails. In the last row the same file fails
  // twice and is reported twice.
  const row rows[] = {
      {"bad_syntax.dot small.dot", "bad_syntax.dot:3:4: Invalid start token for statement (token is \"<comma> ','\")\n"},
      {"bad_markup.graphml small.dot", "bad_markup.graphml:3: expected >\n"},
      {"missing.dot small.dot", "missing.dot: No such file or directory\n"},
      {". small.dot", ".: Is a directory\n"},
      {"mixed.graphml small.dot",
       "mixed.graphml:4: read_graphviz: Tried to read an undirected graph into a directed graph.\n"
       "mixed.graphml:4: note: edge b -- c is undirected, but the first edge is directed\n"},
      {"--graph 2 small.graphml", "small.graphml: no graph 2: the document has 2 top-level graphs\n"},
      {"--graph 1 small.dot", "small.dot: no graph 1: the file has 1 graph\n"},
      {"open_string.dot",
       "open_string.dot:1:18: Invalid character (char is '\"')\n"
       "open_string.dot:1:18: note: the quoted string that starts here is never closed\n"},
      {"open_html.dot",
       "open_html.dot:4:1: Unclosed HTML string (at end of input)\n"
       "open_html.dot:2:12: note: the HTML string that starts here is never closed\n"},
      {"no_id.graphml", "no_id.graphml:3: No such node (<xmlattr>/id)\n"},
      {"no_target.graphml", "no_target.graphml:4: No such node (<xmlattr>/target)\n"},
      {"--graph all no_edgedefault.graphml", "no_edgedefault.graphml:3: No such node (<xmlattr>/edgedefault)\n"},
      {"bad_for.graphml", "bad_for.graphml:2: parse error: Attribute for is not valid: vertex\n"},
      {"zipped.dot",
       "zipped.dot:1:1: Invalid character (char is '\\x1F')\n"
       "zipped.dot: hint: gzip-compressed input: decompress it or pass it through zcat\n"},
      {"--from dot small.graphml",
       "small.graphml:1:1: Invalid contents in HTML string (char is '<')\n"
       "small.graphml: hint: looks like GraphML; try --from graphml\n"},
      {"--from graphml small.dot small.dot",
       "small.dot:1: expected <\nsmall.dot: hint: looks like DOT; try --from dot\n"
       "small.dot:1: expected <\nsmall.dot: hint: looks like DOT; try --from dot\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.arguments);
    const run_result result = run_tool(r.arguments);
    // One failing file is enough for status 1, even when another was read and summarised.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, r.err);
    // This picks the rows where small.dot follows a failing file and should succeed. The leading
    // space leaves out rows where it comes first, and the "--" test leaves out those where an
    // option makes small.dot itself fail. Finding the summary at position 0 shows that the failing
    // file wrote nothing to standard output.
    if (r.arguments.find(" small.dot") != std::string::npos && r.arguments.find("--") == std::string::npos) {
      EXPECT_EQ(result.out.find("small.dot: dot, directed"), 0u) << result.out;
    }
  }
}

// Status 2 is for a wrong command line, 1 for a file that fails. small.dot is readable, so the
// empty standard output shows that the arguments are checked before a summary or graph is written.
TEST(tool_run, bad_usage_exits_2_without_reading) {
  for (const char* arguments : {"", "--to svg small.dot", "--bogus small.dot", "--to dot small.dot small.graphml"}) {
    SCOPED_TRACE(arguments);
    const run_result r = run_tool(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Try 'ostrel-graph --help'."), std::string::npos) << r.err;
  }
}

TEST(tool_run, help_names_what_is_lost_and_version_prints_one_line) {
  const run_result help = run_tool("--help");
  EXPECT_EQ(help.status, 0);
  // Only fragments are looked for, so the wording around them can change without touching this
  // test.
  for (const char* text : {"Usage: ostrel-graph", "--to json|dot|graphml", "--links", "--graph N|all",
                           "Lost in every output", "ports", "subgraphs", "hyperedges",
                           "FILE:LINE:COLUMN:", "-oFILE", "--quiet", "--no-timing", "Exit status"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  const run_result version = run_tool("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("ostrel-graph ", 0), 0u);
}

// The name "-" has no extension to go by, and messages show it as "<stdin>". In the bad input the
// ";" is the ninth character, hence 1:9.
TEST(tool_run, standard_input_is_detected_by_content) {
  const run_result dot = run_tool("-", "graph { x -- y }");
  EXPECT_EQ(dot.status, 0) << dot.err;
  EXPECT_EQ(dot.out.rfind("<stdin>: dot, undirected, 2 vertices, 1 edge\n", 0), 0u) << dot.out;
  const run_result graphml = run_tool("-", read_file(data_dir + "/small.graphml"));
  EXPECT_EQ(graphml.out.rfind("<stdin>: graphml, undirected, 3 vertices, 2 edges\n", 0), 0u) << graphml.out;
  const run_result bad = run_tool("-", "graph { ; }");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err.rfind("<stdin>:1:9: Invalid start token for statement", 0), 0u) << bad.err;
}

TEST(tool_run, graphml_conversions_keep_node_and_edge_ids) {
  const run_result dot = run_tool("--to dot small.graphml");
  EXPECT_EQ(dot.status, 0) << dot.err;
  // DOT has no attribute types, so the graph attribute graphml_types records that the edge
  // attribute "weight" is a double. Edge ids become "id" attributes, and the nodes keep the order
  // n10, n2, late, which is not alphabetical.
  EXPECT_EQ(dot.out,
            "graph G {\n"
            "  graph [title=\"small & plain\", graphml_types=\"edge double weight\"];\n"
            "  n10 [color=red];\n"
            "  n2 [color=gray];\n"
            "  late [color=gray];\n"
            "  n10 -- n2 [id=e0, weight=1.5];\n"
            "  n2 -- late [id=e1];\n"
            "}\n");

  const run_result graphml = run_tool("--to graphml small.graphml");
  EXPECT_EQ(graphml.status, 0) << graphml.err;
  EXPECT_NE(graphml.out.find("<node id=\"late\">"), std::string::npos) << graphml.out;
  EXPECT_NE(graphml.out.find("<edge id=\"e1\" source=\"n2\" target=\"late\"/>"), std::string::npos) << graphml.out;
  std::istringstream in(graphml.out);
  std::ifstream original(data_dir + "/small.graphml");
  // The graphs are compared, not the texts, so the layout of the written file may differ from that
  // of the original.
  EXPECT_EQ(ostrel::read_graphml_stream(in), ostrel::read_graphml_stream(original));

  // Graphs count from 0, so this is the second one. It has no edges, and an empty list is written
  // as "[]" on one line.
  const run_result second = run_tool("--graph 1 --to json small.graphml");
  EXPECT_EQ(second.out,
            "{\"directed\": true, \"multigraph\": false, \"graph\": {},\n"
            "\"nodes\": [\n{\"id\": \"x\", \"color\": \"gray\"}],\n"
            "\"edges\": []}\n");
}

// Only GraphML can carry a value that ends in a backslash: the DOT output says so.
TEST(tool_run, values_dot_cannot_spell_are_reported_as_a_warning) {
  const run_result r = run_tool("--to dot backslash.graphml");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "digraph {\n  a [path=\"C:\\dir\\\\\n\"];\n}\n");
  EXPECT_EQ(r.err,
            "backslash.graphml: warning: 1 name or value cannot be written exactly in DOT (a backslash before a "
            "quote, a line break or the end)\n");
  // The same input converted to GraphML needs no warning.
  EXPECT_EQ(run_tool("--to graphml backslash.graphml").err, "");

  // An edge id is written as the edge's id attribute, so it is counted too.
  const run_result edge_id = run_tool(
      "--to dot -", "<graphml><graph edgedefault=\"directed\"><node id=\"a\"/><edge id=\"e\\\" source=\"a\" "
                    "target=\"a\"/></graph></graphml>");
  EXPECT_EQ(edge_id.status, 0);
  EXPECT_EQ(edge_id.out, "digraph {\n  a;\n  a -> a [id=\"e\\\\\n\"];\n}\n");
  EXPECT_EQ(edge_id.err,
            "<stdin>: warning: 1 name or value cannot be written exactly in DOT (a backslash before a quote, a line "
            "break or the end)\n");
}

TEST(tool_run, dot_to_json_keeps_parallel_edges_and_html) {
  const run_result r = run_tool("--to json small.dot");
  EXPECT_EQ(r.status, 0) << r.err;
  // Keys count within each pair of ends: the two a -> b edges get 0 and 1, and b -> c starts again
  // at 0. The weight is the string "2" because DOT gives it no type. An HTML value keeps its outer
  // angle brackets, so <b>A</b> comes out as <<b>A</b>>.
  EXPECT_EQ(r.out,
            "{\"directed\": true, \"multigraph\": true, \"graph\": {\"rankdir\": \"LR\"},\n"
            "\"nodes\": [\n"
            "{\"id\": \"a\", \"label\": \"<<b>A</b>>\", \"shape\": \"box\"},\n"
            "{\"id\": \"b\", \"label\": \"say \\\"b\\\"\", \"shape\": \"box\"},\n"
            "{\"id\": \"c\", \"shape\": \"box\"}],\n"
            "\"edges\": [\n"
            "{\"source\": \"a\", \"target\": \"b\", \"key\": 0, \"weight\": \"2\"},\n"
            "{\"source\": \"a\", \"target\": \"b\", \"key\": 1},\n"
            "{\"source\": \"b\", \"target\": \"c\", \"key\": 0}]}\n");
}

TEST(tool_run, output_file_is_written_only_after_a_good_read) {
  const std::string path = testing::TempDir() + "ostrel_graph_output_" + std::to_string(getpid()) + ".dot";
  // A file left by an earlier run must not pass for this run's output.
  std::remove(path.c_str());
  const run_result good = run_tool("--to dot -o '" + path + "' small.dot");
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(good.out, "");
  EXPECT_EQ(ostrel::read_dot_text(read_file(path)), ostrel::read_dot_file(data_dir + "/small.dot"));
  // The file has to be gone before the failing run, or the check that it does not exist afterwards
  // would prove nothing.
  std::remove(path.c_str());
  const run_result bad = run_tool("--to dot -o '" + path + "' bad_syntax.dot");
  EXPECT_EQ(bad.status, 1);
  EXPECT_FALSE(std::ifstream(path).is_open());
  // Here the input is good and only the output fails: the directory does not exist, and that also
  // gives status 1.
  const run_result unwritable = run_tool("--to dot -o /nonexistent/dir/g.dot small.dot");
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.err, "/nonexistent/dir/g.dot: cannot write file\n");
}

// Every conversion that drops or recodes something says so on standard error,
// one line per kind of loss; --quiet silences it and changes nothing else.
TEST(tool_run, losses_are_announced_once_per_file) {
  struct row {
    std::string arguments;
    std::string err;
  };
  // The same input can lose something in one format and nothing in another: structure.dot has
  // subgraphs, ports, strict and a name that JSON drops but the other two outputs keep.
  // titled.graphml warns only when its graphs are merged. The one row that prints summaries has
  // --no-timing, because the loud and the quiet output are compared below and the read time would
  // differ.
  const row rows[] = {
      {"--to json structure.dot",
       "structure.dot: warning: dropped 2 subgraphs (1 cluster), 2 ports, strict, graph name \"G\"\n"},
      {"--to graphml structure.dot", ""},
      {"--to dot structure.dot", ""},
      {"--to json nested.graphml",
       "nested.graphml: warning: dropped 1 node and 1 edge inside 1 nested graph, 1 hyperedge, 1 port "
       "element, "
       "the names of 1 key without attr.name\n"},
      {"--to graphml yed.graphml",
       "yed.graphml: warning: yEd graphics read as attributes: label, x, y, width, height, shape_type of 2 "
       "nodes; label of 1 edge\n"},
      {"--graph all --to graphml titled.graphml",
       "titled.graphml: warning: dropped the data of 1 graph but the first read\n"},
      {"--to graphml titled.graphml", ""},
      {"--to json typed.graphml",
       "typed.graphml: warning: 1 value is not a JSON number or boolean of its type, written as a string "
       "(first: "
       "node \"n\" attribute \"age\": \"old\" is no int)\n"},
      {"two_graphs.dot --no-timing",
       "two_graphs.dot: warning: more graphs follow graph 0; --graph N or --graph all reads them\n"},
      {"--to dot --graph all two_graphs.dot", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.arguments);
    const run_result loud = run_tool(r.arguments);
    EXPECT_EQ(loud.status, 0);
    EXPECT_EQ(loud.err, r.err);
    const run_result quiet = run_tool("--quiet " + r.arguments);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, loud.out);
  }
}

// What each output keeps: the DOT structure in DOT, ports and the name in
// GraphML, types as JSON numbers and through DOT, yEd labels and geometry.
TEST(tool_run, conversions_keep_structure_types_and_yed_graphics) {
  const run_result dot = run_tool("--to dot structure.dot");
  // The whole text is compared, and it shows what the JSON warning for the same file counts: two
  // subgraphs, of which one is a cluster, and the ports y:p and x:q.
  EXPECT_EQ(
      dot.out,
      "strict digraph G {\n  subgraph cluster_a {\n    graph [label=A];\n    x;\n    y;\n"
      "  }\n  subgraph {\n    graph [rank=same];\n    z;\n  }\n  x -> y:p;\n  x:q -> z;\n}\n");
  const run_result graphml = run_tool("--to graphml structure.dot");
  EXPECT_NE(graphml.out.find("<graph id=\"G\" edgedefault=\"directed\">"), std::string::npos) << graphml.out;
  // The port of "x:q" moves from the node name to an attribute of the edge element.
  EXPECT_NE(graphml.out.find("<edge source=\"x\" target=\"z\" sourceport=\"q\"/>"), std::string::npos);
  // DOT -> GraphML -> DOT: the structure comes back from the dot_structure attribute.
  EXPECT_EQ(run_tool("--from graphml --to dot -", graphml.out).out, dot.out);

  const run_result json = run_tool("--to json typed.graphml");
  // The types declared in the GraphML file decide the JSON form: 29 and true stand without quotes.
  EXPECT_NE(json.out.find("{\"id\": \"m\", \"age\": 29, \"flag\": true}"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"id\": \"e1\", \"weight\": 2.5}"), std::string::npos) << json.out;
  // GraphML -> DOT -> GraphML: the types come back.
  const run_result typed_dot = run_tool("--to dot typed.graphml");
  const run_result back = run_tool("--from dot --to graphml -", typed_dot.out);
  EXPECT_NE(back.out.find("attr.name=\"age\" attr.type=\"int\""), std::string::npos) << back.out;
  EXPECT_NE(back.out.find("<edge id=\"e1\" source=\"m\" target=\"n\">"), std::string::npos) << back.out;
  // The round trip through DOT is measured against a direct GraphML conversion of the same file,
  // and both are read back so that graphs are compared.
  EXPECT_EQ(ostrel::read_graphml_text(back.out),
            ostrel::read_graphml_text(run_tool("--to graphml typed.graphml").out));

  const run_result yed = run_tool("--to json yed.graphml");
  // Positions and sizes read from the yEd graphics are written as JSON strings, even where they
  // look like numbers.
  EXPECT_NE(yed.out.find(
                "{\"id\": \"n0\", \"label\": \"Start & go\", \"x\": \"10.5\", \"y\": \"-20.0\", \"width\": "
                "\"40.0\", \"height\": \"30.0\", \"shape_type\": \"ellipse\"}"),
            std::string::npos)
      << yed.out;
  EXPECT_NE(yed.out.find("\"label\": \"calls\""), std::string::npos) << yed.out;
  // The group node draws no label of its own; its member is a vertex with its own.
  EXPECT_NE(yed.out.find("{\"id\": \"n1\"},\n{\"id\": \"n1::n0\", \"label\": \"inner\""), std::string::npos)
      << yed.out;
  EXPECT_EQ(yed.out.find("\"\": "), std::string::npos)
      << yed.out;  // no attribute from the unnamed graphics keys

  // DOT values have no type of their own; --infer-types gives "w" the type int in the GraphML key.
  // The option after the file name picks the second graph.
  const run_result inferred = run_tool("--infer-types --to graphml two_graphs.dot --graph 1");
  EXPECT_NE(inferred.out.find("attr.name=\"w\" attr.type=\"int\""), std::string::npos) << inferred.out;
}

TEST(tool_run, getopt_spellings_and_standard_input_once) {
  const std::string path = testing::TempDir() + "ostrel_graph_joined_" + std::to_string(getpid()) + ".json";
  // The shell removes the quotes, so the tool receives the option and its path as one word.
  const run_result joined = run_tool("--to json -o'" + path + "' small.dot");
  EXPECT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(read_file(path), run_tool("--to json small.dot").out);
  std::remove(path.c_str());
  // Standard input can be read only once, so naming it twice is a usage error with status 2, not a
  // failing file.
  const run_result twice = run_tool("- -", "graph { a }");
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err, "ostrel-graph: standard input (-) given more than once\nTry 'ostrel-graph --help'.\n");
  const run_result untimed = run_tool("--no-timing small.dot small.graphml");
  EXPECT_EQ(untimed.out.find("read time"), std::string::npos) << untimed.out;
  // Without the read time, two runs over the same files must print exactly the same bytes.
  EXPECT_EQ(untimed.out, run_tool("--no-timing small.dot small.graphml").out);
}

}  // namespace
