// TEST-ONLY: a graph that implements both builder interfaces and writes every
// call it receives as one line of text, so that a test states the expected
// call sequence as a list of lines.
//
// Lines (DOT):     is_directed_graph | add_vertex_by_name N | add_edge_by_number eK S T
//                  put_vertex_attribute A N V | put_edge_attribute A eK V
//                  put_graph_attribute A V | finish_graph
// Lines (GraphML): is_directed_graph | create_vertex vK | create_edge vS vT eK (or "refused")
//                  put_graph_property A V T | put_vertex_property A vK V T | put_edge_property A eK V T
// DOT edge numbers are process-wide, so eK is the K-th distinct number this
// graph received; the raw numbers are kept in edge_numbers.
#ifndef OSTREL_TESTS_SUPPORT_RECORDING_GRAPH_HPP
#define OSTREL_TESTS_SUPPORT_RECORDING_GRAPH_HPP

#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ostrel/graph/graphml.hpp"
#include "ostrel/graph/graphviz.hpp"

namespace ostrel_test {

// What the recording graph throws from its k-th call when asked to.
struct builder_failure : std::runtime_error {
  builder_failure() : std::runtime_error("builder failure") {}
};

class recording_graph final : public ostrel::mutate_graph, public ostrel::detail::graph::mutate_graph {
 public:
  explicit recording_graph(bool directed = false) : directed_(directed) {}

  bool refuse_parallel_edges = false;  // GraphML: create_edge answers false for a repeated pair
  long throw_on_call = -1;             // 0-based index of the call that throws builder_failure
  mutable std::vector<std::string> calls;  // one line per call received
  std::vector<int> edge_numbers;       // DOT edge numbers, in the order received

  std::string text() const {
    std::string all;
    for (const auto& line : calls) all += line + "\n";
    return all;
  }

  // Both interfaces.
  bool is_directed_graph() const override {
    record("is_directed_graph");
    return directed_;
  }

  // DOT.
  void add_vertex_by_name(const std::string& name) override { record("add_vertex_by_name " + name); }
  void add_edge_by_number(const int& edge, const std::string& source, const std::string& target) override {
    edge_index_.emplace(edge, edge_numbers.size());
    edge_numbers.push_back(edge);
    record("add_edge_by_number " + dot_edge(edge) + " " + source + " " + target);
  }
  void put_vertex_attribute(const std::string& name, const std::string& node, const std::string& value) override {
    record("put_vertex_attribute " + name + " " + node + " " + value);
  }
  void put_edge_attribute(const std::string& name, const int& edge, const std::string& value) override {
    record("put_edge_attribute " + name + " " + dot_edge(edge) + " " + value);
  }
  void put_graph_attribute(const std::string& name, const std::string& value) override {
    record("put_graph_attribute " + name + " " + value);
  }
  void finish_graph() override { record("finish_graph"); }

  // GraphML.
  ostrel::any create_vertex() override {
    const std::size_t v = vertex_count_++;
    record("create_vertex v" + std::to_string(v));
    return v;
  }
  std::pair<ostrel::any, bool> create_edge(ostrel::any source, ostrel::any target) override {
    const auto s = ostrel::any_cast<std::size_t>(source);
    const auto t = ostrel::any_cast<std::size_t>(target);
    const std::string ends = "v" + std::to_string(s) + " v" + std::to_string(t);
    if (refuse_parallel_edges && !graphml_pairs_.insert({s, t}).second) {
      record("create_edge " + ends + " refused");
      return {ostrel::any(), false};
    }
    const std::size_t e = graphml_edge_count_++;
    record("create_edge " + ends + " e" + std::to_string(e));
    return {e, true};
  }
  void put_graph_property(const std::string& name, const std::string& value, const std::string& type) override {
    record("put_graph_property " + name + " " + value + " " + type);
  }
  void put_vertex_property(const std::string& name, ostrel::any vertex, const std::string& value,
                           const std::string& type) override {
    record("put_vertex_property " + name + " v" + std::to_string(ostrel::any_cast<std::size_t>(vertex)) + " " + value +
           " " + type);
  }
  void put_edge_property(const std::string& name, ostrel::any edge, const std::string& value,
                         const std::string& type) override {
    record("put_edge_property " + name + " e" + std::to_string(ostrel::any_cast<std::size_t>(edge)) + " " + value +
           " " + type);
  }

 private:
  void record(std::string line) const {
    if (static_cast<long>(call_count_++) == throw_on_call) throw builder_failure();
    calls.push_back(std::move(line));
  }

  std::string dot_edge(int number) const {
    const auto found = edge_index_.find(number);
    if (found == edge_index_.end()) return "e?" + std::to_string(number);
    return "e" + std::to_string(found->second);
  }

  bool directed_;
  mutable std::size_t call_count_ = 0;
  std::size_t vertex_count_ = 0;
  std::size_t graphml_edge_count_ = 0;
  std::set<std::pair<std::size_t, std::size_t>> graphml_pairs_;
  std::unordered_map<int, std::size_t> edge_index_;  // DOT edge number to its K in "eK", first sighting
};

}  // namespace ostrel_test

#endif  // OSTREL_TESTS_SUPPORT_RECORDING_GRAPH_HPP
