// Fuzz target for GraphML: read_graphml reads the input into a recording graph.
// The first byte picks the graph to read (desired_idx: the low two bits as an
// index, or every graph when bit 2 is set), whether the target is directed and
// whether it refuses parallel edges; the rest is the document. Only the GraphML
// reader's documented errors are caught; anything else escaping, a crash or a
// sanitizer report is a finding, and so is an error position that is not the
// "<" of an element, or whose line is not one more than the line feeds
// before it in the document as given.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "fuzz_input.hpp"
#include "ostrel/exception/element_position.hpp"
#include "ostrel/graph/graphml.hpp"
#include "ostrel/property_tree/ptree_error.hpp"
#include "ostrel/property_tree/xml_parser_error.hpp"
#include "support/recording_graph.hpp"

namespace {

// Larger documents only slow the search down without reaching new code.
constexpr std::size_t max_input_size = 64 * 1024;

constexpr unsigned long long every_graph = ~0ULL;

void check_position(const std::exception& error, const std::string& document) {
  const auto& at = dynamic_cast<const ostrel::element_position&>(error);
  if (!at.has_position()) return;
  ostrel_fuzz::check(at.offset() < document.size() && document[at.offset()] == '<',
                     "an error position that is not an element's start");
  const auto before = document.begin() + static_cast<std::ptrdiff_t>(at.offset());
  const auto feeds = static_cast<std::uint64_t>(std::count(document.begin(), before, '\n'));
  ostrel_fuzz::check(at.line() == feeds + 1, "an error line that is not the element's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > max_input_size) return -1;
  ostrel_fuzz::fuzz_input input(data, size);
  const std::uint8_t options = input.take_byte();
  const unsigned long long desired_idx = (options & 4) != 0 ? every_graph : options & 3;
  ostrel_test::recording_graph graph((options & 8) != 0);
  graph.refuse_parallel_edges = (options & 16) != 0;
  const std::string document = input.take_rest();
  std::istringstream stream(document);
  try {
    ostrel::read_graphml(stream, graph, desired_idx);
  } catch (const ostrel::property_tree::xml_parser::xml_parser_error& error) {
    ostrel_fuzz::check(graph.calls.empty(), "an XML error after calls into the graph");
    ostrel_fuzz::check(error.line() >= 1, "an XML parse error without a line");
  } catch (const ostrel::property_tree::ptree_bad_path& error) {
    check_position(error, document);
  } catch (const ostrel::parse_error& error) {
    check_position(error, document);
  } catch (const ostrel::directed_graph_error& error) {
    check_position(error, document);
  } catch (const ostrel::undirected_graph_error& error) {
    check_position(error, document);
  } catch (const ostrel::bad_parallel_edge& error) {
    ostrel_fuzz::check(graph.refuse_parallel_edges, "bad_parallel_edge from a graph that accepts every edge");
    check_position(error, document);
  }
  return 0;
}
