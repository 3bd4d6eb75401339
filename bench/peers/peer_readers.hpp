// The peers, each behind one function that does the whole measured work on an
// input held in memory and returns the number of vertices plus edges it read
// (1 for a successful XML parse), so that the benchmark tables show that
// ostrel and the peer read the same graph. Each function
// is compiled only when its peer's development package was found.
#ifndef OSTREL_BENCH_PEERS_PEER_READERS_HPP
#define OSTREL_BENCH_PEERS_PEER_READERS_HPP

#include <cstddef>
#include <cstdio>
#include <string>

namespace ostrel_bench {

// Graphviz's cgraph: agmemread over the text, then a visit of every attribute
// value of the root graph, of every node and of every edge (cgraph gives each
// of them a value for every declared attribute), then agclose.
std::size_t read_dot_with_cgraph(const std::string& text);
extern std::size_t visit_checksum;  // left by the last visit

// Whether cgraph reads the text without an error.
bool cgraph_reads(const std::string& text);

// Keeps cgraph's warnings and errors off the standard error stream (some corpus
// files draw warnings from it on every read).
void silence_cgraph_messages();

// igraph's GraphML reader with the C attribute handler installed, so that it
// stores every attribute.
std::size_t read_graphml_with_igraph(std::FILE* in);

// pugixml's in-place parse of a mutable NUL-terminated buffer, nothing else.
std::size_t parse_xml_with_pugixml(char* buffer, std::size_t size);

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_PEERS_PEER_READERS_HPP
