// Deterministic benchmark inputs: a DOT digraph and a GraphML document of
// about a requested size, the same bytes for the same size and seed on every
// machine (the generators use their own random source, never <random>'s
// distributions, whose output varies between standard libraries).
//
// Used by the benchmarks in bench/ and by the ostrel-generate command.
#ifndef OSTREL_BENCH_GENERATE_GENERATE_HPP
#define OSTREL_BENCH_GENERATE_GENERATE_HPP

#include <cstddef>
#include <cstdint>
#include <string>

namespace ostrel_bench {

inline constexpr std::uint64_t default_seed = 0x6f737472656c2026ULL;

// A digraph of at least `approx_bytes` bytes (overshooting by one statement at
// most) with graph, node and edge attribute statements, node statements with
// attribute lists, edge chains, named and anonymous subgraphs (also as edge
// ends), line, block and '#' comments, quoted strings with escapes, line
// continuations and '+' joins, numerals and HTML strings. Every construct is
// read the same way by ostrel and by Graphviz, so both parse the same graph:
// HTML strings are limited to the forms both tokenise alike (an empty-element
// tag, possibly with markup in its quoted attributes, and a CDATA section whose
// angle brackets balance), and there are no ports.
std::string generate_dot(std::size_t approx_bytes, std::uint64_t seed = default_seed);

// A digraph of at least `approx_bytes` bytes with about five edges per node:
// every node declared once with an attribute list, then edge chains of one to
// five edges between nodes drawn across the graph, most with attribute lists.
// Plain names only, no subgraphs or comments.
std::string generate_edge_heavy_dot(std::size_t approx_bytes, std::uint64_t seed = default_seed);

// A GraphML document of at least `approx_bytes` bytes (overshooting by one
// element at most): one directed top-level graph, keys of every GraphML type
// (string, int, long, float, double, boolean) for the graph, its nodes and its
// edges, some with defaults; `data` on every node and every edge, with entity
// and character references, white space to condense and CDATA sections. Nodes
// and edges interleave, and an edge names only nodes declared before it.
std::string generate_graphml(std::size_t approx_bytes, std::uint64_t seed = default_seed);

}  // namespace ostrel_bench

#endif  // OSTREL_BENCH_GENERATE_GENERATE_HPP
