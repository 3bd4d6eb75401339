// Fuzz target for DOT text: the whole input is read by read_graphviz_new into
// a recording graph, once as an undirected and once as a directed target.
// Only the DOT reader's documented errors are caught; anything else escaping,
// a crash or a sanitizer report is a finding. Besides not crashing, the reader
// must keep its promises: a failed read leaves the graph with nothing but the
// directedness question, a good read ends with finish_graph, and the header
// keyword can agree with at most one of the two targets.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "ostrel/regex/regex_error.hpp"
#include "support/recording_graph.hpp"

namespace {

// Larger texts only slow the search down without reaching new code.
constexpr std::size_t max_input_size = 64 * 1024;

bool read_into(const std::string& text, bool directed) {
  ostrel_test::recording_graph graph(directed);
  bool read = false;
  try {
    read = ostrel::detail::graph::read_graphviz_new(text, &graph);
  } catch (const ostrel::bad_graphviz_syntax&) {
  } catch (const ostrel::directed_graph_error&) {
  } catch (const ostrel::undirected_graph_error&) {
  } catch (const ostrel::bad_lexical_cast&) {
  } catch (const ostrel::regex_error& error) {
    // Only the matcher's limits can reach a caller: the tokenizer's patterns compile.
    ostrel_fuzz::check(error.code() == 18 || error.code() == 19,
                       "unexpected pattern error from the tokenizer");
  }
  if (!read) {
    ostrel_fuzz::check(graph.calls.size() <= 1, "a failed read reached the graph beyond is_directed_graph");
    return false;
  }
  ostrel_fuzz::check(graph.calls.front() == "is_directed_graph" && graph.calls.back() == "finish_graph",
                     "a good read does not start with is_directed_graph and end with finish_graph");
  // The counter wraps like an unsigned number, so compare in unsigned arithmetic.
  for (std::size_t k = 1; k < graph.edge_numbers.size(); ++k)
    ostrel_fuzz::check(
        static_cast<unsigned>(graph.edge_numbers[k]) == static_cast<unsigned>(graph.edge_numbers[k - 1]) + 1u,
        "edge numbers of one read are not consecutive");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > max_input_size) return -1;
  const std::string text = ostrel_fuzz::fuzz_input(data, size).take_rest();
  const bool undirected_read = read_into(text, false);
  const bool directed_read = read_into(text, true);
  ostrel_fuzz::check(!(undirected_read && directed_read), "one text read as both directed and undirected");
  return 0;
}
