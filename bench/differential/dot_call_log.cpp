// ostrel-dot-call-log: every call a DOT read makes into the caller's graph,
// as text, for a set of inputs read both as an undirected and as a directed
// graph. Two builds of the reader that print the same bytes make the same
// calls in the same order, with the same errors; a change that must not alter
// what a caller sees is checked by comparing this program's output before and
// after it.
//
//   ostrel-dot-call-log FILE...
//
// The inputs: each file as it is; the first 4 KB of each file mutated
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
#include <vector>

#include "generate.hpp"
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

// The error a read ended with, as a caller can see it.
std::string read_outcome(const std::string& text, ostrel_test::recording_graph& graph) {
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

void print_reads(const named_text& input) {
  for (bool directed : {false, true}) {
    ostrel_test::recording_graph graph(directed);
    const std::string outcome = read_outcome(input.text, graph);
    std::cout << "== " << input.name << (directed ? " directed" : " undirected") << ": " << outcome << '\n';
    for (const std::string& line : graph.calls) std::cout << line << '\n';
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
    "digraph { subgraph s { a } subgraph s -> x; subgraph s { b } subgraph s -> x; { subgraph s c } -> subgraph s;"
    " subgraph s { d } x -> subgraph s -> subgraph s }",
    "strict digraph { subgraph s { a b } a -> b; subgraph s -> subgraph s; subgraph s { c }"
    " subgraph s -> { subgraph s } -> a; b -> a; c -> c }",
    "strict graph { x -- y; subgraph ___root___ { z } -- x; { subgraph ___root___ } -- { w }; y -- x }",
    "digraph { subgraph s { a subgraph t { b subgraph s } } subgraph t -> subgraph s; subgraph t { c }"
    " subgraph s -> subgraph t [w=1]; n0:p -> subgraph s -> n1:q }",
    "strict digraph { { a b } -> { b a } [w=1]; a -> b [w=2]; b -> a; { a } -> a; subgraph c { a b } -> subgraph c }",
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
      print_reads({input.name + " mutation " + std::to_string(m), mutator.mutated(input.text.substr(0, mutated_prefix))});
  }
  for (const named_text& input : generated_texts()) print_reads(input);
  return 0;
}
