// The edge-heavy DOT generator: a digraph whose nodes each have about five
// edges, as exported dependency and call graphs do. Every node is declared once
// with an attribute list; the rest is edge chains between nodes drawn across
// the whole graph, most with attribute lists of their own. At 20 MB: about
// 130,000 nodes and 655,000 edges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "generate.hpp"
#include "random_source.hpp"

namespace ostrel_bench {
namespace {

// Bytes of text per node, which sets the node count from the requested size
// so that the edges per node stay the same at every size.
constexpr std::size_t bytes_per_node = 154;

const char* const colors[] = {"red", "blue", "gray", "black", "\"#1f77b4\"", "darkgreen"};
const char* const shapes[] = {"box", "ellipse", "circle", "diamond"};
const char* const kinds[] = {"call", "import", "data", "control"};

class edge_heavy_writer {
 public:
  edge_heavy_writer(std::size_t approx_bytes, std::uint64_t seed)
      : target_(approx_bytes), planned_nodes_(approx_bytes / bytes_per_node + 2), rng_(seed) {
    out_.reserve(approx_bytes + 4096);
  }

  std::string run() {
    out_ += "digraph deps {\n";
    out_ += "  node [shape=box, fontname=\"Helvetica\"];\n";
    out_ += "  edge [color=gray, arrowsize=0.5];\n";
    while (out_.size() + 2 < target_) {
      if (declared_ < planned_nodes_ && rng_.chance(38)) {
        node_statement();
      } else {
        edge_chain();
      }
    }
    out_ += "}\n";
    return std::move(out_);
  }

 private:
  void node_name(std::size_t k) {
    out_ += 'n';
    out_ += std::to_string(k);
  }

  void node_statement() {
    out_ += "  ";
    node_name(declared_);
    out_ += " [label=\"";
    out_ += rng_.pick(kinds);
    out_ += ' ';
    out_ += std::to_string(declared_++);
    out_ += "\", width=";
    append_decimal(out_, 50 + rng_.below(150), 2);
    if (rng_.chance(50)) {
      out_ += ", shape=";
      out_ += rng_.pick(shapes);
    }
    if (rng_.chance(30)) {
      out_ += ", color=";
      out_ += rng_.pick(colors);
    }
    out_ += "];\n";
  }

  // Two to five nodes, mostly ones declared already.
  void edge_chain() {
    out_ += "  ";
    const std::size_t hops = 1 + rng_.below(4);
    for (std::size_t i = 0; i <= hops; ++i) {
      if (i != 0) out_ += " -> ";
      node_name(rng_.below(declared_ + 16));
    }
    if (rng_.chance(80)) {
      out_ += " [weight=";
      out_ += std::to_string(1 + rng_.below(9));
      if (rng_.chance(50)) {
        out_ += ", color=";
        out_ += rng_.pick(colors);
      }
      out_ += ']';
    }
    out_ += ";\n";
  }

  std::size_t target_;         // size at which no further statement is begun
  std::size_t planned_nodes_;  // nodes to declare in all
  random_source rng_;          // every choice comes from here
  std::string out_;            // the text so far
  std::size_t declared_ = 0;   // nodes declared so far
};

}  // namespace

std::string generate_edge_heavy_dot(std::size_t approx_bytes, std::uint64_t seed) {
  return edge_heavy_writer(approx_bytes, seed).run();
}

}  // namespace ostrel_bench
