// The GraphML generator: a fixed key table, then nodes and edges interleaved
// (two edges per node on average) until the document reaches the requested
// size. Values mix plain text, entity and character references, white space
// that the reader condenses, and CDATA sections.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "generate.hpp"
#include "random_source.hpp"

namespace ostrel_bench {
namespace {

// Builds a GraphML text by appending to one string: run() writes the fixed opening, lets node()
// and edge() add elements until the target size is reached, then closes the document. The two
// element methods share a node counter, which supplies new ids and bounds the ids an edge may
// name. Each random choice advances a single sequence, so adding, dropping or reordering a draw
// changes the bytes that follow for a given seed.
const char* const header =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- ostrel benchmark graph -->\n"
    "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\n"
    "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
    "    xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
    "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n"
    "  <key id=\"g0\" for=\"graph\" attr.name=\"title\" attr.type=\"string\"/>\n"
    "  <key id=\"g1\" for=\"graph\" attr.name=\"version\" attr.type=\"int\"><default>1</default></key>\n"
    "  <key id=\"d0\" for=\"node\" attr.name=\"label\" attr.type=\"string\"><default>unnamed</default></key>\n"
    "  <key id=\"d1\" for=\"node\" attr.name=\"size\" attr.type=\"double\"><default>1.0</default></key>\n"
    "  <key id=\"d2\" for=\"node\" attr.name=\"rank\" attr.type=\"int\"/>\n"
    "  <key id=\"d3\" for=\"node\" attr.name=\"visible\" attr.type=\"boolean\"><default>true</default></key>\n"
    "  <key id=\"d4\" for=\"node\" attr.name=\"population\" attr.type=\"long\"/>\n"
    "  <key id=\"d5\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\"><default>1.0</default></key>\n"
    "  <key id=\"d6\" for=\"edge\" attr.name=\"relation\" attr.type=\"string\"/>\n"
    "  <key id=\"d7\" for=\"edge\" attr.name=\"capacity\" attr.type=\"float\"><default>0.5</default></key>\n"
    "  <graph id=\"G\" edgedefault=\"directed\">\n"
    "    <desc>generated for benchmarks</desc>\n"
    "    <data key=\"g0\">Benchmark &amp; peers</data>\n";

// Closes the graph and graphml elements that the header leaves open, so the two strings must
// change together.
const char* const trailer = "  </graph>\n</graphml>\n";

const char* const words[] = {"alpha", "beta", "gamma", "delta", "input", "output", "cache", "worker", "queue"};
const char* const relations[] = {"calls", "owns", "reads", "writes", "depends on"};

class graphml_writer {
 public:
  graphml_writer(std::size_t approx_bytes, std::uint64_t seed) : target_(approx_bytes), rng_(seed) {
    out_.reserve(approx_bytes + 4096);
  }

  std::string run() {
    out_ += header;
    const std::size_t trailer_size = std::char_traits<char>::length(trailer);
    // Counting the 22 bytes of the trailer here makes the finished text reach the target: for
    // 4096, elements are added while the text is shorter than 4074 bytes. A target smaller than
    // the header yields a valid graph without nodes.
    while (out_.size() + trailer_size < target_) {
      // The first two elements are nodes, chosen without a draw; edge() needs a nonzero count
      // because below(0) would divide by zero.
      if (nodes_ < 2 || rng_.chance(33)) {
        node();
      } else {
        edge();
      }
    }
    out_ += trailer;
    // A member is not moved implicitly on return. The move empties the writer, so run() serves
    // once per object.
    return std::move(out_);
  }

 private:
  // The caller appends the value and the closing tag; the key must be an id declared in the
  // header.
  void data_open(const char* key) {
    out_ += "<data key=\"";
    out_ += key;
    out_ += "\">";
  }

  void node() {
    // Ids run from n0 without gaps, so the count is also the exclusive upper bound for edge ends.
    std::size_t k = nodes_++;
    out_ += "    <node id=\"n";
    out_ += std::to_string(k);
    out_ += "\">\n      ";
    data_open("d0");
    label_text(k);
    out_ += "</data>\n      ";
    data_open("d1");
    // Three decimals give 0.000 to 99.999; a draw of 5042 becomes 5.042.
    append_decimal(out_, rng_.below(100000), 3);
    out_ += "</data>\n      ";
    data_open("d2");
    out_ += std::to_string(rng_.below(1000));
    out_ += "</data>\n";
    if (rng_.chance(30)) {
      out_ += "      ";
      data_open("d3");
      out_ += rng_.chance(50) ? "false" : "true";
      out_ += "</data>\n";
    }
    if (rng_.chance(40)) {
      out_ += "      ";
      data_open("d4");
      // Values reach 9999999999, beyond 32 bits, so this takes next() directly instead of passing
      // the bound through size_t.
      out_ += std::to_string(rng_.next() % 10000000000ULL);
      out_ += "</data>\n";
    }
    out_ += "    </node>\n";
  }

  void label_text(std::size_t k) {
    std::size_t roll = rng_.below(100);
    if (roll < 60) {
      out_ += rng_.pick(words);
      out_ += ' ';
      out_ += std::to_string(k);
    } else if (roll < 75) {
      out_ += rng_.pick(words);
      out_ += " &lt;&amp;&gt; caf&#233; &#x4e2d;";
    } else if (roll < 90) {
      out_ += "\n        ";
      out_ += rng_.pick(words);
      out_ += " \t  spread\n        over lines\n      ";
    } else {
      // Bare angle brackets and the ampersand are legal text only inside the CDATA section.
      out_ += "<![CDATA[raw <b>";
      out_ += rng_.pick(words);
      out_ += "</b> & more]]>";
    }
  }

  void edge() {
    out_ += "    <edge source=\"n";
    // Both ends are drawn independently from the declared nodes, so self-loops and parallel edges
    // can occur.
    out_ += std::to_string(rng_.below(nodes_));
    out_ += "\" target=\"n";
    out_ += std::to_string(rng_.below(nodes_));
    out_ += "\">";
    data_open("d5");
    append_decimal(out_, rng_.below(10000), 2);
    out_ += "</data>";
    if (rng_.chance(50)) {
      data_open("d6");
      out_ += rng_.pick(relations);
      out_ += "</data>";
    }
    if (rng_.chance(20)) {
      data_open("d7");
      append_decimal(out_, rng_.below(1000), 2);
      out_ += "</data>";
    }
    out_ += "</edge>\n";
  }

  std::size_t target_;     // size at which no further element is begun
  random_source rng_;      // every choice comes from here
  std::string out_;        // the document so far
  std::size_t nodes_ = 0;  // nodes declared so far
};

}  // namespace

std::string generate_graphml(std::size_t approx_bytes, std::uint64_t seed) {
  return graphml_writer(approx_bytes, seed).run();
}

}  // namespace ostrel_bench
