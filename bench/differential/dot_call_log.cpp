// ostrel-dot-call-log: every call a DOT read makes into the caller's graph,
// as text, for a set of inputs read both as an undirected and as a directed
// graph. Two builds of the reader that print the same bytes make the same
// calls in the same order, with the same errors; a change that must not alter
// what a caller sees is checked by comparing this program's output before and
// after it.
//
//   ostrel-dot-call-log FILE...
//
// Each is read into a recording graph and into one that takes the structure
// of the text as well. The inputs: each file as it is; the first 4 KB of each file mutated
// mutations_per_file times (bytes replaced, inserted and deleted, from a fixed
// seed); generated texts of several sizes and seeds; and edge statements
// between subgraphs, strict and not. Edge numbers are printed as the order in
// which the graph first saw them, since the reader's numbers are process-wide.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "generate.hpp"
#include "ostrel/graph/detail/dot_structure.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/graph/graphviz.hpp"
#include "support/dot_mutation.hpp"
#include "support/recording_graph.hpp"

namespace {

using ostrel::detail::graph::read_graphviz_new;

constexpr int mutations_per_file = 8;
constexpr std::size_t mutated_prefix = 4096;

struct named_text {
  std::string name;
  std::string text;
};

const std::vector<std::string>& calls_of(const ostrel_test::recording_graph& graph) { return graph.calls; }

// The error a read ended with, as a caller can see it.
std::string read_outcome(const std::string& text, ostrel::detail::graph::mutate_graph& graph) {
  try {
    return read_graphviz_new(text, &graph) ? "true" : "false";
  } catch (const ostrel::bad_graphviz_syntax& error) {
    return std::string("bad_graphviz_syntax ") + error.what();
  } catch (const ostrel::directed_graph_error& error) {
    return std::string("directed_graph_error ") + error.what();
  } catch (const ostrel::undirected_graph_error& error) {
    return std::string("undirected_graph_error ") + error.what();
  } catch (const std::exception& error) {
    return std::string("other error ") + error.what();
  }
}

// A recording graph that takes the structure as well, its calls written
// among the others.
class structure_recording_graph final : public ostrel::detail::graph::mutate_graph,
                                        public ostrel::detail::graph::dot_structure_builder {
 public:
  explicit structure_recording_graph(bool directed) : calls_(directed) {}

  const std::vector<std::string>& calls() const { return calls_.calls; }

  bool is_directed_graph() const override { return calls_.is_directed_graph(); }
  void add_vertex_by_name(const std::string& name) override { calls_.add_vertex_by_name(name); }
  void add_edge_by_number(const int& edge, const std::string& source, const std::string& target) override {
    calls_.add_edge_by_number(edge, source, target);
  }
  void put_vertex_attribute(const std::string& name, const std::string& node,
                            const std::string& value) override {
    calls_.put_vertex_attribute(name, node, value);
  }
  void put_edge_attribute(const std::string& name, const int& edge, const std::string& value) override {
    calls_.put_edge_attribute(name, edge, value);
  }
  void put_graph_attribute(const std::string& name, const std::string& value) override {
    calls_.put_graph_attribute(name, value);
  }
  void finish_graph() override { calls_.finish_graph(); }

  void put_graph_header(bool strict, const std::string& name) override {
    note("put_graph_header " + std::to_string(strict) + " " + name);
  }
  void put_edge_ports(const int& edge, const ostrel::detail::graph::dot_port& source,
                      const ostrel::detail::graph::dot_port& target) override {
    note("put_edge_ports " + edge_name(edge) + " " + port_text(source) + " " + port_text(target));
  }
  void add_subgraph(std::size_t subgraph, const std::string& name, bool anonymous) override {
    note("add_subgraph " + std::to_string(subgraph) + " " + name + " " + std::to_string(anonymous));
  }
  void put_subgraph_attribute(std::size_t subgraph, const std::string& name,
                              const std::string& value) override {
    note("put_subgraph_attribute " + std::to_string(subgraph) + " " + name + " " + value);
  }
  void add_subgraph_node(std::size_t subgraph, const std::string& node) override {
    note("add_subgraph_node " + std::to_string(subgraph) + " " + node);
  }
  void add_subgraph_member(std::size_t subgraph, std::size_t member) override {
    note("add_subgraph_member " + std::to_string(subgraph) + " " + std::to_string(member));
  }
  void add_root_member(std::size_t member) override { note("add_root_member " + std::to_string(member)); }

 private:
  void note(std::string line) { calls_.calls.push_back(std::move(line)); }

  // The edge's place among those received; its ports follow it closely.
  std::string edge_name(int number) const {
    const std::vector<int>& numbers = calls_.edge_numbers;
    for (std::size_t k = numbers.size(); k-- > 0;) {
      if (numbers[k] == number) return "e" + std::to_string(k);
    }
    return "e?";
  }

  static std::string port_text(const ostrel::detail::graph::dot_port& port) {
    std::string text = "(";
    for (const std::string& part : port.location) text += part + ":";
    return text + "@" + port.angle + ")";
  }

  ostrel_test::recording_graph calls_;
};

const std::vector<std::string>& calls_of(const structure_recording_graph& graph) { return graph.calls(); }

template <class Graph>
void print_read(const named_text& input, bool directed, const char* how) {
  Graph graph(directed);
  const std::string outcome = read_outcome(input.text, graph);
  std::cout << "== " << input.name << (directed ? " directed" : " undirected") << how << ": " << outcome
            << '\n';
  for (const std::string& line : calls_of(graph)) std::cout << line << '\n';
}

void print_reads(const named_text& input) {
  for (bool directed : {false, true}) {
    print_read<ostrel_test::recording_graph>(input, directed, "");
    print_read<structure_recording_graph>(input, directed, " with structure");
  }
}

std::string file_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Edge statements whose ends are subgraphs: repeated members, members named
// before and after, nested and chained ends, strict graphs that drop repeats.
const char* const subgraph_end_texts[] = {
    "digraph { {a b} -> {c d} }",
    "strict digraph { {a b a} -> {b a c} -> {a} }",
    "strict graph { {a b} -- {b a} ; a -- b; b -- a }",
    "graph { x; {a x {b c} } -- {c subgraph s {d a}} -- e [w=1]; s -- {x y} }",
    "strict digraph { a -> a; {a b} -> {a b}; subgraph s {a -> b} -> {s} }",
    "digraph { edge [c=1]; { node [k=v] a b } -> { edge [c=2] c } -> subgraph t { e f } [w=2] }",
    "digraph { subgraph s { a } subgraph s -> x; subgraph s { b } subgraph s -> x; { subgraph s c } -> "
    "subgraph s;"
    " subgraph s { d } x -> subgraph s -> subgraph s }",
    "strict digraph { subgraph s { a b } a -> b; subgraph s -> subgraph s; subgraph s { c }"
    " subgraph s -> { subgraph s } -> a; b -> a; c -> c }",
    "strict graph { x -- y; subgraph ___root___ { z } -- x; { subgraph ___root___ } -- { w }; y -- x }",
    "digraph { subgraph s { a subgraph t { b subgraph s } } subgraph t -> subgraph s; subgraph t { c }"
    " subgraph s -> subgraph t [w=1]; n0:p -> subgraph s -> n1:q }",
    "strict digraph { { a b } -> { b a } [w=1]; a -> b [w=2]; b -> a; { a } -> a; subgraph c { a b } -> "
    "subgraph c }",
};

std::vector<named_text> generated_texts() {
  std::vector<named_text> texts;
  for (std::size_t size : {2000u, 20000u, 300000u}) {
    for (std::uint64_t seed : {ostrel_bench::default_seed, std::uint64_t{7}}) {
      texts.push_back({"generated dot " + std::to_string(size) + " seed " + std::to_string(seed),
                       ostrel_bench::generate_dot(size, seed)});
    }
  }
  int k = 0;
  for (const char* text : subgraph_end_texts) texts.push_back({"subgraph ends " + std::to_string(k++), text});
  return texts;
}

}  // namespace

int main(int argc, char** argv) {
  ostrel_test::dot_mutator mutator;
  for (int k = 1; k < argc; ++k) {
    const named_text input{argv[k], file_text(argv[k])};
    print_reads(input);
    for (int m = 0; m < mutations_per_file; ++m)
      print_reads({input.name + " mutation " + std::to_string(m),
                   mutator.mutated(input.text.substr(0, mutated_prefix))});
  }
  for (const named_text& input : generated_texts()) print_reads(input);
  return 0;
}
