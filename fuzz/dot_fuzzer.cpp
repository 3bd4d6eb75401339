// Fuzz target for DOT text: the whole input is read by read_graphviz_new into
// a checking graph, once as an undirected and once as a directed target.
// Only the DOT reader's documented errors are caught; anything else escaping,
// a crash or a sanitizer report is a finding. Besides not crashing, the reader
// must keep its promises: a failed read leaves the graph with nothing but the
// directedness question, a good read ends with finish_graph, and the header
// keyword can agree with at most one of the two targets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "ostrel/regex/regex_error.hpp"

namespace {

// Larger texts only slow the search down without reaching new code.
constexpr std::size_t max_input_size = 64 * 1024;

// Keeps only what the checks below need, so that a text of many edges costs
// the fuzzer no more than it costs the reader.
class checking_graph final : public ostrel::detail::graph::mutate_graph {
 public:
  explicit checking_graph(bool directed) : directed_(directed) {}

  bool is_directed_graph() const override {
    ++directedness_questions;
    ++calls;
    return directed_;
  }
  void add_vertex_by_name(const std::string&) override { record(); }
  void add_edge_by_number(const int& edge, const std::string&, const std::string&) override {
    record();
    edge_numbers.push_back(edge);
  }
  void put_vertex_attribute(const std::string&, const std::string&, const std::string&) override { record(); }
  void put_edge_attribute(const std::string&, const int&, const std::string&) override { record(); }
  void put_graph_attribute(const std::string&, const std::string&) override { record(); }
  void finish_graph() override {
    record();
    finished = true;
  }

  mutable std::size_t calls = 0;                   // every call, is_directed_graph included
  mutable std::size_t directedness_questions = 0;  // calls of is_directed_graph
  bool finished = false;                           // finish_graph was called
  bool called_after_finish = false;                // a call came after finish_graph
  std::vector<int> edge_numbers;                   // in the order received

 private:
  void record() {
    called_after_finish = called_after_finish || finished;
    ++calls;
  }

  bool directed_;
};

bool read_into(const std::string& text, bool directed) {
  checking_graph graph(directed);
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
  ostrel_fuzz::check(graph.directedness_questions == 1, "is_directed_graph not asked exactly once");
  if (!read) {
    ostrel_fuzz::check(graph.calls == 1, "a failed read reached the graph beyond is_directed_graph");
    return false;
  }
  ostrel_fuzz::check(graph.finished && !graph.called_after_finish,
                     "a good read does not end with finish_graph");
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
