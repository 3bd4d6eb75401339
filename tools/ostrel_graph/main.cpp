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
#include "ostrel/graph/detail/dot_id.hpp"
#include "ostrel/graph/detail/vertex_ids.hpp"
#include "ostrel/graph/write_dot.hpp"
#include "ostrel/graph/write_graphml.hpp"
#include "read_input.hpp"
#include "summary.hpp"

namespace {

constexpr int exit_ok = 0;
constexpr int exit_bad_input = 1;
constexpr int exit_bad_usage = 2;

void write_graph(std::ostream& out, const ostrel_graph::command_line& request, const ostrel::attributed_graph& g) {
  switch (request.output) {
    case ostrel_graph::output_kind::json:
      ostrel_graph::write_node_link_json(out, g, request.links ? "links" : "edges");
      break;
    case ostrel_graph::output_kind::dot: ostrel::write_dot(out, g); break;
    case ostrel_graph::output_kind::graphml: ostrel::write_graphml(out, g); break;
    case ostrel_graph::output_kind::summary: break;
  }
}

std::size_t count_unspellable(const ostrel::attribute_list& attributes) {
  std::size_t count = 0;
  for (const ostrel::attribute& a : attributes)
    count += (ostrel::writer_detail::is_dot_spellable(a.name) ? 0 : 1) +
             (ostrel::writer_detail::is_dot_spellable(a.value) ? 0 : 1);
  return count;
}

// The names, values and written edge ids of g that no DOT text spells exactly
// (a backslash before a quote, a line break or the end, which only GraphML can
// carry).
std::size_t count_unspellable(const ostrel::attributed_graph& g) {
  std::size_t count = count_unspellable(g.graph_attributes());
  for (const std::string& id : ostrel::writer_detail::vertex_ids(g))
    count += ostrel::writer_detail::is_dot_spellable(id) ? 0 : 1;
  for (const ostrel::attributed_vertex& v : g.vertices()) count += count_unspellable(v.attributes);
  for (const ostrel::attributed_edge& e : g.edges()) {
    count += count_unspellable(e.attributes);
    if (ostrel::writer_detail::is_edge_id_written(e.attributes, e.id))
      count += ostrel::writer_detail::is_dot_spellable(e.id) ? 0 : 1;
  }
  return count;
}

// Every input in turn; a failing one is reported and the others still run.
int process(const ostrel_graph::command_line& request, std::ostream& out) {
  int status = exit_ok;
  for (const std::string& file : request.files) {
    const ostrel_graph::read_outcome outcome = ostrel_graph::read_input(file, request);
    if (!outcome.error.empty()) {
      std::cerr << outcome.error << '\n';
      status = exit_bad_input;
      continue;
    }
    if (request.output == ostrel_graph::output_kind::summary)
      ostrel_graph::write_summary(out, ostrel_graph::display_name(file), outcome.format, outcome.graph,
                                  outcome.seconds);
    else
      write_graph(out, request, outcome.graph);
    if (request.output == ostrel_graph::output_kind::dot) {
      const std::size_t inexact = count_unspellable(outcome.graph);
      if (inexact != 0)
        std::cerr << ostrel_graph::display_name(file) << ": warning: " << inexact
                  << (inexact == 1 ? " name or value" : " names or values")
                  << " cannot be written exactly in DOT (a backslash before a quote, a line break or the end)\n";
    }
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
  if (status != exit_ok && request.output != ostrel_graph::output_kind::summary) return status;
  std::ofstream file(request.output_path, std::ios::binary);
  file << buffer.str();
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
