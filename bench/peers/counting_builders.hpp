// Builders that count what the readers deliver and touch every text they are
// handed (its length and first byte), the cheapest graph a caller could build:
// what remains of a benchmark with them is the reader's own cost.
#ifndef OSTREL_BENCH_PEERS_COUNTING_BUILDERS_HPP
#define OSTREL_BENCH_PEERS_COUNTING_BUILDERS_HPP

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ostrel/any.hpp"
#include "ostrel/graph/graphml.hpp"
#include "ostrel/graph/graphviz.hpp"

namespace ostrel_bench {

struct delivery_counts {
  std::size_t vertices = 0;    // vertices created
  std::size_t edges = 0;       // edges created
  std::size_t properties = 0;  // attribute or property values received
  std::size_t checksum = 0;    // lengths and first bytes of every text received

  void touch(const std::string& text) {
    checksum += text.size();
    if (!text.empty()) checksum += static_cast<unsigned char>(text[0]);
  }
};

// What both DOT builders do alike: the directedness they were made with, and
// edge and graph attributes touched, not kept.
class dot_builder_base : public ostrel::detail::graph::mutate_graph {
 public:
  explicit dot_builder_base(bool directed) : directed_(directed) {}

  delivery_counts counts;

  bool is_directed_graph() const override { return directed_; }
  void put_edge_attribute(const std::string& name, const int& edge, const std::string& value) override {
    ++counts.properties;
    counts.checksum += static_cast<unsigned>(edge);
    counts.touch(name);
    counts.touch(value);
  }
  void put_graph_attribute(const std::string& name, const std::string& value) override {
    ++counts.properties;
    counts.touch(name);
    counts.touch(value);
  }
  void finish_graph() override {}

 private:
  bool directed_;
};

class counting_dot_graph final : public dot_builder_base {
 public:
  explicit counting_dot_graph(bool directed = true) : dot_builder_base(directed) {}

  void add_vertex_by_name(const std::string& name) override {
    ++counts.vertices;
    counts.touch(name);
  }
  void add_edge_by_number(const int& edge, const std::string& source, const std::string& target) override {
    ++counts.edges;
    counts.checksum += static_cast<unsigned>(edge);
    counts.touch(source);
    counts.touch(target);
  }
  void put_vertex_attribute(const std::string& name, const std::string& node, const std::string& value) override {
    ++counts.properties;
    counts.touch(name);
    counts.touch(node);
    counts.touch(value);
  }
};

// What a real graph must do at the least: each vertex name interned in a hash
// map, each edge kept as the numbers of its ends, each vertex attribute given
// to the vertex its name finds.
class interning_dot_graph final : public dot_builder_base {
 public:
  interning_dot_graph() : dot_builder_base(true) {}

  void add_vertex_by_name(const std::string& name) override {
    vertices_.emplace(name, vertices_.size());
    ++counts.vertices;
  }
  void add_edge_by_number(const int& edge, const std::string& source, const std::string& target) override {
    edges_.emplace_back(vertices_.at(source), vertices_.at(target));
    ++counts.edges;
    counts.checksum += static_cast<unsigned>(edge);
  }
  void put_vertex_attribute(const std::string& name, const std::string& node,
                            const std::string& value) override {
    ++counts.properties;
    counts.checksum += vertices_.at(node);
    counts.touch(name);
    counts.touch(value);
  }

 private:
  std::unordered_map<std::string, std::size_t> vertices_;
  std::vector<std::pair<std::size_t, std::size_t>> edges_;
};

// Vertex and edge descriptors are their creation numbers.
class counting_graphml_graph final : public ostrel::mutate_graph {
 public:
  delivery_counts counts;

  bool is_directed_graph() const override { return true; }
  ostrel::any create_vertex() override { return ostrel::any(counts.vertices++); }
  std::pair<ostrel::any, bool> create_edge(ostrel::any, ostrel::any) override {
    return {ostrel::any(counts.edges++), true};
  }
  void put_graph_property(const std::string& name, const std::string& value, const std::string& type) override {
    deliver(name, value, type);
  }
  void put_vertex_property(const std::string& name, ostrel::any, const std::string& value,
                           const std::string& type) override {
    deliver(name, value, type);
  }
  void put_edge_property(const std::string& name, ostrel::any, const std::string& value,
                         const std::string& type) override {
    deliver(name, value, type);
  }

 private:
  void deliver(const std::string& name, const std::string& value, const std::string& type) {
    ++counts.properties;
    counts.touch(name);
    counts.touch(value);
    counts.touch(type);
  }
};

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_COUNTING_BUILDERS_HPP
