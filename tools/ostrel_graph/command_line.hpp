// The ostrel-graph command line: what the user asked for, or why the words
// given are no valid request. Tested by tests/tool/tool_parts_test.cpp.
#ifndef OSTREL_TOOLS_OSTREL_GRAPH_COMMAND_LINE_HPP
#define OSTREL_TOOLS_OSTREL_GRAPH_COMMAND_LINE_HPP

#include <string>
#include <vector>

namespace ostrel_graph {

enum class output_kind {
  summary,  // one summary per input (the default)
  json,     // NetworkX node-link JSON
  dot,      // the DOT writer
  graphml,  // the GraphML writer
};

enum class input_format {
  detect,   // from the extension, else from the content
  dot,      // forced by --from dot
  graphml,  // forced by --from graphml
};

// desired_idx that selects every top-level GraphML graph.
constexpr unsigned long long all_graphs = ~0ULL;

struct command_line {
  std::vector<std::string> files;          // "-" is standard input
  output_kind output = output_kind::summary;
  bool links = false;                      // JSON: "links" instead of "edges"
  std::string output_path;                 // empty: standard output
  input_format from = input_format::detect;
  unsigned long long graph_index = 0;      // the graph, or all_graphs
  bool quiet = false;                      // no warnings
  bool timing = true;                      // the summary's read-time line
  bool infer_types = false;                // DOT values typed by what they all parse as
  bool help = false;
  bool version = false;
};

struct parsed_command_line {
  command_line request;
  std::string error;  // empty when the words form a valid request
};

parsed_command_line parse_command_line(const std::vector<std::string>& words);

// The --help text.
const char* usage_text();

}  // namespace ostrel_graph

#endif  // OSTREL_TOOLS_OSTREL_GRAPH_COMMAND_LINE_HPP
