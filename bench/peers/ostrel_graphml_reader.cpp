// ostrel's GraphML reader and XML parser as the peer benchmarks run them.
#include "ostrel_readers.hpp"

#include "bench_inputs.hpp"
#include "counting_builders.hpp"
#include "ostrel/graph/graphml.hpp"
#include "ostrel/property_tree/detail/xml_dom.hpp"

namespace ostrel_bench {

// Feeds GraphML from a stream, or from a text wrapped in a stream buffer, into a counting graph
// and returns its vertices plus edges; the bare XML parse builds no such graph and returns 1 once
// the parser comes back.
std::size_t read_graphml_with_ostrel(std::istream& in) {
  counting_graphml_graph graph;
  ostrel::read_graphml(in, graph, 0);
  return graph.counts.vertices + graph.counts.edges;
}

std::size_t read_graphml_text_with_ostrel(const std::string& text) {
  // Declared before the stream that reads through it, so it is destroyed after it.
  memory_streambuf buffer(text.data(), text.size());
  std::istream in(&buffer);
  return read_graphml_with_ostrel(in);
}

std::size_t parse_xml_with_ostrel(char* buffer) {
  namespace dom = ostrel::property_tree::detail::xml_dom;
  auto document = dom::dom_document::create();
  document->parse<dom::condense_text>(buffer);
  return 1;
}

}  // namespace ostrel_bench
