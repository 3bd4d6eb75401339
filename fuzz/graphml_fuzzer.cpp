// Fuzz target for GraphML: read_graphml reads the input into a recording graph.
// The first byte picks the graph to read (desired_idx: the low two bits as an
// index, or every graph when bit 2 is set), whether the target is directed and
// whether it refuses parallel edges; the rest is the document. Only the GraphML
// reader's documented errors are caught; anything else escaping, a crash or a
// sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_input.hpp"
#include "ostrel/graph/graphml.hpp"
#include "ostrel/property_tree/ptree_error.hpp"
#include "ostrel/property_tree/xml_parser_error.hpp"
#include "support/recording_graph.hpp"

namespace {

// Larger documents only slow the search down without reaching new code.
constexpr std::size_t max_input_size = 64 * 1024;

constexpr unsigned long long every_graph = ~0ULL;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > max_input_size) return -1;
  ostrel_fuzz::fuzz_input input(data, size);
  const std::uint8_t options = input.take_byte();
  const unsigned long long desired_idx = (options & 4) != 0 ? every_graph : options & 3;
  ostrel_test::recording_graph graph((options & 8) != 0);
  graph.refuse_parallel_edges = (options & 16) != 0;
  std::istringstream stream(input.take_rest());
  try {
    ostrel::read_graphml(stream, graph, desired_idx);
  } catch (const ostrel::property_tree::xml_parser::xml_parser_error& error) {
    ostrel_fuzz::check(graph.calls.empty(), "an XML error after calls into the graph");
    ostrel_fuzz::check(error.line() >= 1, "an XML parse error without a line");
  } catch (const ostrel::property_tree::ptree_bad_path&) {
  } catch (const ostrel::parse_error&) {
  } catch (const ostrel::directed_graph_error&) {
  } catch (const ostrel::undirected_graph_error&) {
  } catch (const ostrel::bad_parallel_edge&) {
    ostrel_fuzz::check(graph.refuse_parallel_edges, "bad_parallel_edge from a graph that accepts every edge");
  }
  return 0;
}
