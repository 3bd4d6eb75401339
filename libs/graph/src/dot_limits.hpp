// The DOT reader's limits, each with the reason for its value. Listed for
// users in docs/limits.md; tested at the limit and one past it in
// tests/dot/dot_parser_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_LIMITS_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_LIMITS_HPP

#include <cstddef>

namespace ostrel {
namespace read_graphviz_detail {

// Subgraph bodies open inside one another by recursion of the parser, a few
// frames per level: under 0.7 KiB a level in an optimised build and about
// 1.5 to 2 KiB with AddressSanitizer, so a 1 MiB thread stack holds about
// 1500 levels, or 500 with the sanitizer. Real files nest a handful of
// levels; 256 leaves room to spare in both. A body one level deeper is
// "Subgraphs nested too deeply", quoting its brace.
inline constexpr std::size_t max_subgraph_nesting = 256;

// The parse result numbers its records (nodes, their attributes, edges,
// attribute sets) in 32 bits, which halves its largest records. Each record
// takes at least a byte of text, so a text of up to 2^32 - 1 bytes numbers
// every record; a longer one, which would take over 10 GB to read, is
// refused with "DOT text too large" before its first byte is read.
inline constexpr std::size_t max_text_size = 0xffffffffu;

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_LIMITS_HPP
