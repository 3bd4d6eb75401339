// ostrel's side of the peer benchmarks: each reader over an input held in
// memory, delivering into the counting builders (which touch every text),
// returning the number of vertices plus edges, as the peers do.
#ifndef OSTREL_BENCH_PEERS_OSTREL_READERS_HPP
#define OSTREL_BENCH_PEERS_OSTREL_READERS_HPP

#include <cstddef>
#include <istream>
#include <string>

namespace ostrel_bench {

// read_graphviz_new into a counting builder of the given directedness.
std::size_t read_dot_with_ostrel(const std::string& text, bool directed = true);

// read_graphviz_new into a builder that interns the vertex names.
std::size_t read_dot_interning_with_ostrel(const std::string& text);

// read_graphml of the first graph of the stream.
std::size_t read_graphml_with_ostrel(std::istream& in);

// The same over a text in memory, read in place as a file buffer would be.
std::size_t read_graphml_text_with_ostrel(const std::string& text);

// The XML parser alone, in the mode the GraphML reader uses (comments
// dropped, character data condensed), over a mutable NUL-terminated buffer.
std::size_t parse_xml_with_ostrel(char* buffer);

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_OSTREL_READERS_HPP
