// ostrel-graph: summarizes DOT and GraphML files, or converts one of them to
// node-link JSON, DOT or GraphML. The whole command line is documented in
// usage_text() (command_line.cpp). Tested by tests/tool/.
#include <cstddef>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "json_writer.hpp"
#include "infer_types.hpp"
#include "losses.hpp"
#include "messages.hpp"
#include "ostrel/graph/write_dot.hpp"
#include "ostrel/graph/write_graphml.hpp"
#include "read_input.hpp"
#include "summary.hpp"

namespace {

// Turns the command line into an exit status. run() answers usage errors, help and version itself,
// then hands the request to process(), which reads each input, writes a summary or a conversion to
// the stream it is given, and sends errors and warnings to standard error. That stream is standard
// output or a memory buffer, so process() needs no knowledge of the destination. A write_notes
// object carries what the writer noticed over to the warnings.
constexpr int exit_ok = 0;
constexpr int exit_bad_input = 1;
constexpr int exit_bad_usage = 2;

void write_graph(std::ostream& out, const ostrel_graph::command_line& request,
                 const ostrel::attributed_graph& g, ostrel_graph::write_notes& notes) {
  switch (request.output) {
    case ostrel_graph::output_kind::json:
      // Just the member of notes that belongs to the chosen format is filled; the others keep
      // their defaults.
      ostrel_graph::write_node_link_json(out, g, request.links ? "links" : "edges", &notes.json);
      break;
    case ostrel_graph::output_kind::dot:
      ostrel::write_dot(out, g);
      notes.dot_unspellable = ostrel_graph::count_unspellable(g);
      break;
    case ostrel_graph::output_kind::graphml: ostrel::write_graphml(out, g, &notes.graphml); break;
    case ostrel_graph::output_kind::summary: break;
  }
}

// Every input in turn; a failing one is reported and the others still run.
int process(const ostrel_graph::command_line& request, std::ostream& out) {
  int status = exit_ok;
  for (const std::string& file : request.files) {
    ostrel_graph::read_outcome outcome = ostrel_graph::read_input(file, request);
    if (!outcome.error.empty()) {
      // The error text already begins with the input's name, unlike the warnings below, which get
      // theirs from located().
      std::cerr << outcome.error << '\n';
      status = exit_bad_input;
      continue;
    }
    // Done before the output is chosen, so a summary and a conversion both see the graph after
    // this step.
    if (request.infer_types && outcome.format == ostrel_graph::graph_format::dot)
      ostrel_graph::infer_types(outcome.graph);
    // Fresh for each input, so one file's counts do not show up in the next file's warnings.
    ostrel_graph::write_notes notes;
    if (request.output == ostrel_graph::output_kind::summary)
      ostrel_graph::write_summary(out, ostrel_graph::display_name(file), outcome.format, outcome.graph,
                                  request.timing ? outcome.seconds : -1);
    else
      write_graph(out, request, outcome.graph, notes);
    // Skips the warnings alone; a read error has been printed by now.
    if (request.quiet) continue;
    for (const std::string& warning : ostrel_graph::conversion_warnings(outcome, request.output, notes))
      std::cerr << ostrel_graph::located(ostrel_graph::display_name(file), "warning: " + warning) << '\n';
  }
  return status;
}

int run(const std::vector<std::string>& words) {
  const ostrel_graph::parsed_command_line parsed = ostrel_graph::parse_command_line(words);
  if (!parsed.error.empty()) {
    std::cerr << "ostrel-graph: " << parsed.error << "\nTry 'ostrel-graph --help'.\n";
    return exit_bad_usage;
  }
  const ostrel_graph::command_line& request = parsed.request;
  if (request.help) {
    std::cout << ostrel_graph::usage_text();
    return exit_ok;
  }
  if (request.version) {
    std::cout << "ostrel-graph " OSTREL_GRAPH_VERSION "\n";
    return exit_ok;
  }
  if (request.output_path.empty()) {
    const int status = process(request, std::cout);
    // Flushing before the test makes a failure that buffering had hidden, such as a full disk,
    // show in the stream state.
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "ostrel-graph: cannot write to standard output\n";
      return exit_bad_input;
    }
    return status;
  }
  // Written to memory first, so that a failed read leaves no partial file behind.
  std::ostringstream buffer;
  const int status = process(request, buffer);
  // A failed conversion returns before the output file is opened, so an existing file keeps its
  // content. Summaries go on, because those of the readable inputs are still useful; the nonzero
  // status is returned at the end.
  if (status != exit_ok && request.output != ostrel_graph::output_kind::summary) return status;
  std::ofstream file(request.output_path, std::ios::binary);
  file << buffer.str();
  // Closing writes out what is still buffered, so the test after it covers the whole file.
  file.close();
  if (!file) {
    std::cerr << request.output_path << ": cannot write file\n";
    return exit_bad_input;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "ostrel-graph: internal error: " << e.what() << '\n';
    return exit_bad_input;
  }
}
