// The DOT generator: statements drawn at random, in proportions that resemble
// the exported graphs of real tools (mostly node statements with attribute
// lists and short edge chains, some clusters, some comments), until the text
// reaches the requested size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "generate.hpp"
#include "random_source.hpp"

namespace ostrel_bench {
namespace {

constexpr std::size_t max_subgraph_depth = 2;  // clusters inside clusters, no deeper

const char* const colors[] = {"red", "blue", "darkgreen", "\"#1f77b4\"", "\"#ff7f0e\"", "gray40", "black"};
const char* const shapes[] = {"box", "ellipse", "circle", "record", "diamond", "plaintext"};
const char* const styles[] = {"filled", "\"filled,bold\"", "dashed", "\"rounded,filled\"", "solid"};
const char* const words[] = {"alpha", "beta", "gamma", "delta", "input", "output", "cache", "worker", "queue"};

class dot_writer {
 public:
  dot_writer(std::size_t approx_bytes, std::uint64_t seed) : target_(approx_bytes), rng_(seed) {
    out_.reserve(approx_bytes + 4096);
  }

  std::string run() {
    out_ += "/* ostrel benchmark digraph */\n";
    out_ += "digraph G {\n";
    out_ += "  graph [rankdir=LR, fontsize=10, label=\"generated\"];\n";
    out_ += "  node [shape=box, fontname=\"Helvetica\"];\n";
    out_ += "  edge [arrowhead=vee, weight=1];\n";
    while (out_.size() + 2 < target_) statement(1);
    out_ += "}\n";
    return std::move(out_);
  }

 private:
  void statement(std::size_t depth) {
    std::size_t roll = rng_.below(100);
    if (roll < 42) {
      node_statement(depth);
    } else if (roll < 82) {
      edge_statement(depth);
    } else if (roll < 88 && depth <= max_subgraph_depth) {
      subgraph_statement(depth);
    } else if (roll < 94) {
      comment(depth);
    } else if (roll < 97) {
      default_statement(depth);
    } else {
      graph_attribute(depth);
    }
  }

  void indent(std::size_t depth) { out_.append(2 * depth, ' '); }

  void end_statement() { out_ += rng_.chance(85) ? ";\n" : "\n"; }

  // Node k is usually n<k>; some are quoted names with a space, some numerals,
  // so every kind of identifier names a node.
  void node_name(std::size_t k) {
    if (k % 17 == 5) {
      out_ += "\"node ";
      out_ += std::to_string(k);
      out_ += '"';
    } else if (k % 29 == 11) {
      out_ += std::to_string(100000 + k);
    } else {
      out_ += 'n';
      out_ += std::to_string(k);
    }
  }

  // Mostly a node seen before, sometimes a new one, so edges keep reaching
  // across the whole graph as it grows.
  void some_node() {
    if (nodes_ == 0 || rng_.chance(15)) {
      node_name(nodes_++);
    } else {
      node_name(rng_.below(nodes_));
    }
  }

  void node_statement(std::size_t depth) {
    indent(depth);
    if (nodes_ == 0 || rng_.chance(80)) {
      node_name(nodes_++);
    } else {
      node_name(rng_.below(nodes_));
    }
    out_ += ' ';
    node_attributes();
    end_statement();
  }

  void node_attributes() {
    out_ += "[label=";
    label_value();
    if (rng_.chance(60)) {
      out_ += ", color=";
      out_ += rng_.pick(colors);
    }
    if (rng_.chance(40)) {
      out_ += ", shape=";
      out_ += rng_.pick(shapes);
    }
    if (rng_.chance(30)) {
      out_ += "; style=";
      out_ += rng_.pick(styles);
    }
    if (rng_.chance(50)) {
      out_ += ", weight=";
      number();
    }
    out_ += ']';
    if (rng_.chance(10)) {
      out_ += " [tooltip=";
      joined_string();
      out_ += ']';
    }
  }

  void label_value() {
    std::size_t roll = rng_.below(100);
    if (roll < 55) {
      plain_string();
    } else if (roll < 70) {
      escaped_string();
    } else if (roll < 80) {
      joined_string();
    } else if (roll < 90) {
      html_string();
    } else {
      out_ += rng_.pick(words);
    }
  }

  void plain_string() {
    out_ += '"';
    out_ += rng_.pick(words);
    out_ += ' ';
    out_ += std::to_string(rng_.below(10000));
    out_ += '"';
  }

  // Escaped quotes, a backslash that stays, and a line continuation.
  void escaped_string() {
    out_ += "\"say \\\"";
    out_ += rng_.pick(words);
    out_ += "\\\" \\n";
    if (rng_.chance(40)) out_ += "then \\\n";
    out_ += rng_.pick(words);
    out_ += '"';
  }

  void joined_string() {
    out_ += '"';
    out_ += rng_.pick(words);
    out_ += " \" + \"";
    out_ += rng_.pick(words);
    out_ += '"';
    if (rng_.chance(30)) {
      out_ += "\n    + \"";
      out_ += std::to_string(rng_.below(1000));
      out_ += '"';
    }
  }

  void html_string() {
    switch (rng_.below(4)) {
      case 0:
        out_ += "<br/>";
        break;
      case 1:
        out_ += "<img src=\"icons/";
        out_ += rng_.pick(words);
        out_ += ".png\" scale=\"true\"/>";
        break;
      case 2:
        out_ += "<font face=\"<b>Helvetica</b>\" point-size=\"<i>";
        out_ += std::to_string(8 + rng_.below(10));
        out_ += "</i>\"/>";
        break;
      default:
        out_ += "<![CDATA[<b>";
        out_ += rng_.pick(words);
        out_ += "</b> & <i>";
        out_ += std::to_string(rng_.below(100));
        out_ += "</i>]]>";
        break;
    }
  }

  // Integers, decimals, negative values and the forms ".5" and "5.".
  void number() {
    std::size_t roll = rng_.below(10);
    if (roll < 4) {
      out_ += std::to_string(rng_.below(100));
    } else if (roll < 8) {
      append_decimal(out_, rng_.below(100000), 2);
    } else if (roll < 9) {
      out_ += "-.";
      out_ += std::to_string(1 + rng_.below(9));
    } else {
      out_ += std::to_string(rng_.below(50));
      out_ += '.';
    }
  }

  void edge_statement(std::size_t depth) {
    indent(depth);
    edge_end();
    std::size_t hops = 1 + (rng_.chance(30) ? rng_.below(3) : 0);
    for (std::size_t i = 0; i < hops; ++i) {
      out_ += " -> ";
      edge_end();
    }
    if (rng_.chance(60)) {
      out_ += " [weight=";
      number();
      if (rng_.chance(40)) {
        out_ += ", label=";
        plain_string();
      }
      if (rng_.chance(30)) {
        out_ += ", color=";
        out_ += rng_.pick(colors);
      }
      out_ += ']';
    }
    end_statement();
  }

  // A node, or now and then an anonymous subgraph of two or three nodes, which
  // stands for an edge to each of them.
  void edge_end() {
    if (!rng_.chance(5)) {
      some_node();
      return;
    }
    out_ += "{ ";
    std::size_t members = 2 + rng_.below(2);
    for (std::size_t i = 0; i < members; ++i) {
      some_node();
      out_ += ' ';
    }
    out_ += '}';
  }

  void subgraph_statement(std::size_t depth) {
    indent(depth);
    out_ += "subgraph cluster_";
    out_ += std::to_string(subgraphs_++);
    out_ += " {\n";
    indent(depth + 1);
    out_ += "label=";
    plain_string();
    out_ += ";\n";
    indent(depth + 1);
    out_ += "node [color=";
    out_ += rng_.pick(colors);
    out_ += "];\n";
    std::size_t statements = 3 + rng_.below(6);
    for (std::size_t i = 0; i < statements; ++i) statement(depth + 1);
    indent(depth);
    out_ += "}\n";
  }

  void comment(std::size_t depth) {
    switch (rng_.below(3)) {
      case 0:
        indent(depth);
        out_ += "// ";
        out_ += rng_.pick(words);
        out_ += " -> ";
        out_ += rng_.pick(words);
        out_ += " [not an edge]\n";
        break;
      case 1:
        indent(depth);
        out_ += "/* block comment: ";
        out_ += rng_.pick(words);
        out_ += "\n";
        indent(depth);
        out_ += "   spans lines; { n1 -> n2 } */\n";
        break;
      default:
        out_ += "# line comment ";
        out_ += rng_.pick(words);
        out_ += '\n';
        break;
    }
  }

  void default_statement(std::size_t depth) {
    indent(depth);
    if (rng_.chance(50)) {
      out_ += "node [fontsize=";
      out_ += std::to_string(8 + rng_.below(8));
    } else {
      out_ += "edge [penwidth=";
      number();
    }
    out_ += ']';
    end_statement();
  }

  void graph_attribute(std::size_t depth) {
    indent(depth);
    out_ += rng_.pick(words);
    out_ += '=';
    plain_string();
    end_statement();
  }

  std::size_t target_;        // size at which no further statement is begun
  random_source rng_;         // every choice comes from here
  std::string out_;           // the text so far
  std::size_t nodes_ = 0;     // node numbers handed out so far
  std::size_t subgraphs_ = 0; // cluster numbers handed out so far
};

}  // namespace

std::string generate_dot(std::size_t approx_bytes, std::uint64_t seed) {
  return dot_writer(approx_bytes, seed).run();
}

}  // namespace ostrel_bench
